#include "platform/regularfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Reading a regular file whole: every byte, up to the limit and not past it, in a buffer no
// larger than the file. A control file of 100,000 entries takes about 13 MB, and a buffer that
// grew on the last read would double its capacity for as long as the program runs.
class TstRegularFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWholeFileInItsOwnSize_data();
    void readsWholeFileInItsOwnSize();
};

void TstRegularFile::readsWholeFileInItsOwnSize_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");

    constexpr qint64 limit = qint64(64) << 20;
    QTest::newRow("empty") << qsizetype(0) << limit << true;
    QTest::newRow("one byte") << qsizetype(1) << limit << true;
    QTest::newRow("a chunk less one") << qsizetype(65535) << limit << true;
    QTest::newRow("a chunk") << qsizetype(65536) << limit << true;
    QTest::newRow("a chunk and one") << qsizetype(65537) << limit << true;
    QTest::newRow("13 MB, a large control file") << qsizetype(13240344) << limit << true;
    QTest::newRow("exactly the limit") << qsizetype(100000) << qint64(100000) << true;
    QTest::newRow("one past the limit") << qsizetype(100001) << qint64(100000) << false;
}

void TstRegularFile::readsWholeFileInItsOwnSize()
{
    QFETCH(qsizetype, size);
    QFETCH(qint64, limit);
    QFETCH(bool, read);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Scenery.ini"));
    QByteArray written(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        written[i] = char('a' + i % 23);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(written), qint64(size));
    file.close();

    QString reason;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, limit, &reason);
    QCOMPARE(bytes.has_value(), read);
    if (!read) {
        QVERIFY(reason.contains(QString::number(limit)));
        return;
    }
    QVERIFY(*bytes == written);
    QVERIFY2(
        bytes->capacity() <= size + 1,
        qPrintable(
            QStringLiteral("%1 bytes held for a file of %2").arg(bytes->capacity()).arg(size)));
}

QTEST_GUILESS_MAIN(TstRegularFile)
#include "tst_regularfile.moc"
