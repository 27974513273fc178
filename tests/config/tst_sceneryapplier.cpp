/*
 * Checks the code that switches scenery objects between the active ".bgl" and the inactive ".bg_"
 * file name and writes their check states into the control file. Each test builds a fresh program
 * folder with prepare, which writes the control file, loads it into the shared tree and normalises
 * it. toggle then plays the user's clicks, and apply runs TSceneryApplier over the shared state
 * and tree. The helpers sceneryFiles, states and entries read the folder and the control file back
 * from disk for comparison. Some tests call TSceneryFiles::ProcessFile directly to check one
 * object's outcome, failures and dry-run bookkeeping, and one checks how a long failure message is
 * cut.
 */
#include "checkstate/checktreemodel.h"
#include "config/inifile.h"
#include "config/languagetexts.h"
#include "config/sceneryapplier.h"
#include "config/sceneryloader.h"
#include "config/staterecords.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/testfilesystem.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A control file with one object, a group of two and a switch, all read as checked.
const char *const Example = R"([Szenerie]
tower=Tower
[Gruppen]
cars=Autos
[cars]
Checked=cars_state
Show=1
car_a=A
car_b=B
[Schalter]
season=Jahreszeit
[season]
Checked=season_state
summer=Sommer
winter=Winter
[Checked]
tower=1
cars_state=1
season_state=1
)";

} // namespace

// The helpers all work on the three members at the end of the class, and each test that uses them
// calls prepare first so they point into a new folder.
class TestSceneryApplier : public QObject
{
    Q_OBJECT

private:
    // A fresh program folder with the control file and the given scenery files ("x.bgl";
    // names ending in "/" are folders).
    void prepare(const QByteArray &ini, const QStringList &files)
    {
        // Replacing the optional destroys the previous QTemporaryDir, which removes its folder, so
        // every row starts from an empty program folder.
        FDir.emplace();
        QVERIFY(QDir(FDir->path()).mkpath(u"Scenery"_s));
        for (const QString &name : files) {
            // A file in a sub-folder needs that folder listed before it, as in "airport/" before
            // "airport/TOWER.bg_", since QFile::open creates no missing parent folders.
            if (name.endsWith(u'/')) {
                QVERIFY(QDir(FDir->path()).mkpath(u"Scenery/"_s + name));
                continue;
            }
            // After a rename the file keeps its old content, so sceneryFiles reports x.bgl renamed
            // to x.bg_ as "x.bg_:x.bgl".
            QFile file(FDir->filePath(u"Scenery/"_s + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8()); // the content tells where a file came from
        }
        // appliesTree checks that this file survives keys that climb out of Scenery, and the link
        // rows of switchesOnlyWhatIsSafe point at it as "../outside.bgl".
        QFile outside(FDir->filePath(u"outside.bgl"_s)); // beside the Scenery folder
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        // The state is reset so that Scenery names the control file of this folder; the control
        // file lies in the program folder, one level above the Scenery folder.
        FState = TSceneryState();
        FState.Scenery = FDir->filePath(u"XXXX.ini"_s);
        QFile control(FState.Scenery);
        QVERIFY(control.open(QIODevice::WriteOnly));
        // An empty ini, as the ProcessFile tests pass, leaves an empty control file; those tests
        // never use the tree.
        control.write(ini);
        control.close();
        // The control file is closed just before, so its content is on disk when the loader reads
        // it.
        TSceneryLoader(FState, FTree).ReadIni();
        FTree.NormaliseStates(); // the tree has been shown before the user applies
    }

    // The user clicks the check boxes of these nodes, by absolute index.
    void toggle(const QList<int> &indices)
    {
        // Clicks run in list order, each toggling one node by its position in the whole tree; with
        // Example, {0, 1} unchecks the tower and then the cars group.
        for (int index : indices)
            FTree.ToggleCheckState(FTree.Item(index));
    }

    // A new applier is built over the current state and tree on every call, so a second call sees
    // whatever the first left behind; a control file that cannot be written surfaces as
    // EIniFileException, not in the returned list.
    QList<TRenameFailure> apply() { return TSceneryApplier(FState, FTree).Apply(); }

    // Every file below Scenery/ as "name:content", sorted.
    QStringList sceneryFiles() const
    {
        QStringList files;
        const QString root = FDir->filePath(u"Scenery"_s);
        // QDir::Files leaves folders out of the list but still walks into them, so a file below a
        // sub-folder appears as "airport/TOWER.bgl:airport/TOWER.bg_".
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // An unreadable file turns the whole result into one line naming it, so the comparison
            // fails and shows the path.
            if (!file.open(QIODevice::ReadOnly))
                return {u"unreadable "_s + path};
            files << QDir(root).relativeFilePath(path) + u':' + QString::fromUtf8(file.readAll());
        }
        // Sorting makes the list independent of the order in which the file system returns
        // entries.
        files.sort();
        return files;
    }

    // The state section as "key=value" lines in file order.
    QStringList states() const
    {
        // The file is read anew on each call, so the result shows what apply wrote to disk, not
        // what the tree holds.
        const TIniFile ini(FState.Scenery);
        QStringList keys, lines;
        // Keys come in file order, so a key added by apply shows after the existing ones, as in
        // the row expecting "a=1", "b=0".
        ini.ReadSection(u"Checked"_s, keys);
        for (const QString &key : keys)
            lines << key + u'=' + ini.ReadString(u"Checked"_s, key, QString());
        return lines;
    }

    // Creates entries below Scenery/ (a leading "../" reaches beside it): "name" a file,
    // "name/" a folder, "name -> target" a symbolic link, "name|" a pipe.
    void makeEntries(const QStringList &entries)
    {
        const QDir scenery(FDir->filePath(u"Scenery"_s));
        for (const QString &entry : entries) {
            // " -> " splits a link's name from its target; the target text is kept as written.
            const qsizetype arrow = entry.indexOf(u" -> "_s);
            const QString name = arrow < 0 ? entry : entry.left(arrow);
            // cleanPath resolves a leading "../", so "../elsewhere/victim.bgl" lands in the
            // program folder beside Scenery.
            const QString path = QDir::cleanPath(scenery.filePath(name));
            // The parent is created first, which makes folders such as "../elsewhere" that no
            // entry names on its own.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            if (arrow >= 0) {
                // The target is stored as given, relative to the link's own folder, so "x.bg_ ->
                // gone" makes a dangling link and "sub -> ../elsewhere" points out of Scenery.
                QVERIFY(QFile::link(entry.mid(arrow + 4), path));
            } else if (name.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(path));
            } else if (name.endsWith(u'|')) {
#ifndef Q_OS_WIN
                // The trailing "|" is dropped from the name, and 0600 lets only the owner read and
                // write the pipe. On Windows no pipe is made, and the test that uses pipes is
                // skipped there.
                QCOMPARE(::mkfifo(QFile::encodeName(path.chopped(1)).constData(), 0600), 0);
#endif
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                // The content equals the name, so entries lists such a file without a "was" part
                // until it is renamed.
                file.write(name.toUtf8());
            }
        }
    }

    // Every entry of the temporary folder in the form makeEntries takes, relative to Scenery/,
    // links not followed; the content of a file when it is not its own name.
    QStringList entries() const
    {
        QStringList found;
        const QDir scenery(FDir->filePath(u"Scenery"_s));
        // The whole temporary folder is walked, not only Scenery, so entries outside it show with
        // a "../" prefix; QDir::System is needed for pipes to be listed.
        QDirIterator it(FDir->path(), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            QString name = scenery.relativeFilePath(path);
            // These skip the control file and the file prepare puts beside Scenery; "." is Scenery
            // itself, which the walk reaches as an entry of the program folder.
            if (name == u"../XXXX.ini" || name == u"../outside.bgl" || name == u".")
                continue;
            // The link test must come first, since isDir and isFile look through a link to its
            // target.
            if (info.isSymLink()) {
                // The target is shown relative to Scenery, so a link made as "x.bg_ ->
                // ../outside.bgl" reads back in the same form.
                name += u" -> "_s + scenery.relativeFilePath(info.symLinkTarget());
            } else if (info.isDir()) {
                name += u'/';
            } else if (!info.isFile()) {
                name += u'|';
            } else {
                QFile file(path);
                // A file that cannot be opened reads as "?", which then shows as "was ?".
                const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : "?";
                // A renamed file shows its old name, e.g. "real/tower.bg_ was real/tower.bgl".
                if (content != name.toUtf8())
                    name += u" was "_s + QString::fromUtf8(content);
            }
            found << name;
        }
        found.sort();
        return found;
    }

    // Optional so prepare can replace the folder per row; it stays empty until the first prepare,
    // which every test except longFailureListIsCut calls before touching it.
    std::optional<QTemporaryDir> FDir;
    // FState carries the control file path and FTree the loaded nodes; both are handed to the
    // loader and to every applier.
    TSceneryState FState;
    TCheckTreeModel FTree;

private Q_SLOTS:
    // Each slot ending in _data supplies rows to the slot of the same name without the suffix,
    // which QTest runs once per row.
    void processFile_data();
    void processFile();
    void switchesOnlyWhatIsSafe_data();
    void switchesOnlyWhatIsSafe();
    void dryRunSeesItsOwnRenames();
    void appliesTree_data();
    void appliesTree();
    void applyingTwiceRenamesNothing();
    void failedRenamesAreListed_data();
    void failedRenamesAreListed();
    void unsavableControlFileRenamesNothing();
    void interruptedApplyCanBeUndone();
    void longFailureListIsCut();
};

void TestSceneryApplier::processFile_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    // With both forms present nothing is renamed and the file list stays as it was; processFile
    // expects one failure of cause rcBothForms for these rows.
    const QStringList both{u"x.bg_:x.bg_"_s, u"x.bgl:x.bgl"_s}; // reported as a failure
    // Each row is one call: activating with only "x.bg_" renames it to x.bgl, giving
    // "x.bgl:x.bg_"; when the wanted form already exists or neither exists, the folder is
    // unchanged and no failure is reported.
    QTest::newRow("activate, active exists")
        << true << QStringList{u"x.bgl"_s} << QStringList{u"x.bgl:x.bgl"_s};
    QTest::newRow("activate, both exist") << true << QStringList{u"x.bgl"_s, u"x.bg_"_s} << both;
    QTest::newRow("activate, inactive exists")
        << true << QStringList{u"x.bg_"_s} << QStringList{u"x.bgl:x.bg_"_s};
    QTest::newRow("activate, neither exists") << true << QStringList() << QStringList();
    QTest::newRow("deactivate, inactive exists")
        << false << QStringList{u"x.bg_"_s} << QStringList{u"x.bg_:x.bg_"_s};
    QTest::newRow("deactivate, both exist") << false << QStringList{u"x.bgl"_s, u"x.bg_"_s} << both;
    QTest::newRow("deactivate, active exists")
        << false << QStringList{u"x.bgl"_s} << QStringList{u"x.bg_:x.bgl"_s};
    QTest::newRow("deactivate, neither exists") << false << QStringList() << QStringList();
    // Key "x" matches "X.BGL"; the rename keeps the base name found on disk and writes the new
    // extension as ".bg_", giving "X.bg_".
    QTest::newRow("letter case ignored, real base name kept")
        << false << QStringList{u"X.BGL"_s} << QStringList{u"X.bg_:X.BGL"_s};
}

void TestSceneryApplier::processFile()
{
    QFETCH(bool, active);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    // The control file stays empty because these rows never read the tree, only TSceneryFiles on
    // the program folder.
    prepare({}, files);
    // It is given the program folder; the paths it reports begin with "Scenery/", as the dry-run
    // test shows.
    TSceneryFiles scenery(FDir->path());
    scenery.ProcessFile(TSceneryFiles::ActivePath(u"x"_s), active);
    QCOMPARE(sceneryFiles(), expected);
    // The only rows with two files are the both-forms rows, so the file count decides the expected
    // failure count.
    const bool bothForms = files.size() == 2;
    QCOMPARE(scenery.Failures().size(), bothForms ? 1 : 0);
    if (bothForms)
        QCOMPARE(scenery.Failures().first().Cause, rcBothForms);
}

void TestSceneryApplier::switchesOnlyWhatIsSafe_data()
{
    // Action and form are compared as int with the ra and ff enumerators, so the rows store them
    // converted.
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("form"); // as found before any rename
    QTest::addColumn<QStringList>("after"); // empty: as before
    QTest::addColumn<QString>("failure"); // the line of the failure list, in English

    // Any entry of the other name is a form of the object: it is never replaced, and the user is
    // told to remove one of the two.
    const QString BothForms
        = u"the file exists in both forms (.bgl and .bg_); one of them must be removed"_s;
    // Deactivating x.bgl while a dangling link holds x.bg_: the link counts as the other form, so
    // nothing moves and the failure names the entry that would have been renamed.
    QTest::newRow("dangling link holds the other name")
        << u"x"_s << false << QStringList{u"x.bgl"_s, u"x.bg_ -> gone"_s} << int(raLeft)
        << int(ffBothForms) << QStringList() << u"Scenery/x.bgl: "_s + BothForms;
    // Here the active name is taken by a link to a folder, and the real file x.bg_, the one that
    // would be renamed, is reported.
    QTest::newRow("link to a folder holds the other name")
        << u"x"_s << true << QStringList{u"x.bg_"_s, u"dir/"_s, u"x.bgl -> dir"_s} << int(raLeft)
        << int(ffBothForms) << QStringList() << u"Scenery/x.bg_: "_s + BothForms;
    QTest::newRow("pipe holds the other name")
        << u"x"_s << false << QStringList{u"x.bgl"_s, u"x.bg_|"_s} << int(raLeft)
        << int(ffBothForms) << QStringList() << u"Scenery/x.bgl: "_s + BothForms;
    QTest::newRow("folder holds the other name")
        << u"x"_s << false << QStringList{u"x.bgl"_s, u"x.bg_/"_s} << int(raLeft)
        << int(ffBothForms) << QStringList() << u"Scenery/x.bgl: "_s + BothForms;

    // Only a file, or a link to one, is an object's form; anything else under its name is left.
    QTest::newRow("pipe alone under the name")
        << u"x"_s << false << QStringList{u"x.bgl|"_s} << int(raLeft) << int(ffMissing)
        << QStringList() << QString();
    QTest::newRow("folder alone under the name")
        << u"x"_s << false << QStringList{u"x.bgl/"_s} << int(raLeft) << int(ffMissing)
        << QStringList() << QString();
    QTest::newRow("dangling link alone under the name")
        << u"x"_s << false << QStringList{u"x.bgl -> gone"_s} << int(raLeft) << int(ffMissing)
        << QStringList() << QString();
    QTest::newRow("link to a folder alone under the name")
        << u"x"_s << true << QStringList{u"dir/"_s, u"x.bg_ -> dir"_s} << int(raLeft)
        << int(ffMissing) << QStringList() << QString();

    // Containment is decided on the folder the system reaches, not on the key's text.
    QTest::newRow("folder link leading out of Scenery")
        << u"sub\\victim"_s << false
        << QStringList{u"../elsewhere/victim.bgl"_s, u"sub -> ../elsewhere"_s} << int(raLeft)
        << int(ffOutsideScenery) << QStringList() << QString();
    // Here the link stays inside Scenery, so the file it leads to is renamed in its real folder
    // and the link is kept.
    QTest::newRow("folder link within Scenery")
        << u"sub\\tower"_s << false
        << QStringList{u"real/"_s, u"real/tower.bgl"_s, u"sub -> real"_s} << int(raRenamed)
        << int(ffActive)
        << QStringList{u"real/"_s, u"real/tower.bg_ was real/tower.bgl"_s, u"sub -> real"_s}
        << QString();
    // The entry is renamed, not what it points to: a link stays a link to the same file.
    QTest::newRow("file link: only the link is renamed")
        << u"x"_s << false << QStringList{u"x.bgl -> ../outside.bgl"_s} << int(raRenamed)
        << int(ffActive) << QStringList{u"x.bg_ -> ../outside.bgl"_s} << QString();

    // The target system cannot tell these names apart: which one is meant is unknown.
    QTest::newRow("letter case: two inexact candidates")
        << u"Tower"_s << false << QStringList{u"tower.bgl"_s, u"TOWER.BGL"_s} << int(raRenameFailed)
        << int(ffAmbiguous) << QStringList()
        << u"Scenery/Tower.bgl: several names differ only in letter case: Scenery/TOWER.BGL, Scenery/tower.bgl"_s;
    // An exact match does not settle the choice: a second name that differs only in letter case
    // still makes the object ambiguous.
    QTest::newRow("letter case: the exact name and a variant")
        << u"tower"_s << false << QStringList{u"tower.bgl"_s, u"Tower.bgl"_s} << int(raRenameFailed)
        << int(ffAmbiguous) << QStringList()
        << u"Scenery/tower.bgl: several names differ only in letter case: Scenery/Tower.bgl, Scenery/tower.bgl"_s;
    // Ambiguity among inactive forms is reported under the key's active path as well.
    QTest::newRow("letter case: the other form twice")
        << u"tower"_s << true << QStringList{u"tower.bg_"_s, u"Tower.bg_"_s} << int(raRenameFailed)
        << int(ffAmbiguous) << QStringList()
        << u"Scenery/tower.bgl: several names differ only in letter case: Scenery/Tower.bg_, Scenery/tower.bg_"_s;
    // The ambiguity can lie in a folder on the way; the candidates listed are then the folders,
    // and the key's backslash shows as "/" in the failure.
    QTest::newRow("letter case: two folders")
        << u"Airport\\tower"_s << false
        << QStringList{u"airport/"_s, u"AIRPORT/"_s, u"airport/tower.bgl"_s} << int(raRenameFailed)
        << int(ffAmbiguous) << QStringList()
        << u"Scenery/Airport/tower.bgl: several names differ only in letter case: Scenery/AIRPORT, Scenery/airport"_s;

    // Letter case is ignored beyond ASCII: the upper-case key finds the lower-case file, which
    // keeps its own spelling when renamed.
    QTest::newRow("letter case: accented letters")
        << u"\u00c4RGER"_s << false << QStringList{u"\u00e4rger.bgl"_s} << int(raRenamed)
        << int(ffActive) << QStringList{u"\u00e4rger.bg_ was \u00e4rger.bgl"_s} << QString();
    QTest::newRow("letter case: Cyrillic letters")
        << u"\u0411\u0430\u0448\u043d\u044f"_s << false
        << QStringList{u"\u0431\u0430\u0448\u043d\u044f.bgl"_s} << int(raRenamed) << int(ffActive)
        << QStringList{u"\u0431\u0430\u0448\u043d\u044f.bg_ was \u0431\u0430\u0448\u043d\u044f.bgl"_s}
        << QString();
    // Two names that differ only in the case of non-Latin letters are ambiguous just like ASCII
    // ones.
    QTest::newRow("letter case: Cyrillic twins")
        << u"\u0431\u0430\u0448\u043d\u044f"_s << false
        << QStringList{u"\u0431\u0430\u0448\u043d\u044f.bgl"_s,
                       u"\u0411\u0410\u0428\u041d\u042f.bgl"_s}
        << int(raRenameFailed) << int(ffAmbiguous) << QStringList()
        << u"Scenery/\u0431\u0430\u0448\u043d\u044f.bgl: several names differ only in letter case: "
           u"Scenery/\u0411\u0410\u0428\u041d\u042f.bgl, Scenery/\u0431\u0430\u0448\u043d\u044f.bgl"_s;

    // Half of a surrogate pair has no file name here; it must not stand for another name.
    QTest::newRow("name the system cannot take")
        << u"bad\xd800"_s << false << QStringList{u"bad?.bgl"_s, u"bad\xfffd.bgl"_s}
        << int(raRenameFailed) << int(ffBadName) << QStringList()
        << u"Scenery/bad\xd800.bgl: the name cannot be used as a file name on this system"_s;
}

void TestSceneryApplier::switchesOnlyWhatIsSafe()
{
#ifdef Q_OS_WIN
    // QSKIP returns from the test, so none of the rest runs on Windows.
    QSKIP("links, pipes and names that differ only in letter case need a POSIX file system");
#endif
    QFETCH(QString, key);
    QFETCH(bool, active);
    QFETCH(QStringList, before);
    QFETCH(int, action);
    QFETCH(int, form);
    QFETCH(QStringList, after);
    QFETCH(QString, failure);
    prepare({}, {});
    makeEntries(before);
    // With an empty "after" the expectation is the folder as read before processing, so the row
    // requires that nothing changed.
    const QStringList expected = after.isEmpty() ? entries() : after;

    TSceneryFiles scenery(FDir->path());
    scenery.ProcessFile(TSceneryFiles::ActivePath(key), active);
    // One ProcessFile call yields exactly one outcome, whether the file was renamed, left or
    // failed.
    QCOMPARE(scenery.Outcomes().size(), 1);
    QCOMPARE(int(scenery.Outcomes().first().Action), action);
    QCOMPARE(int(scenery.Outcomes().first().Form), form);
    QCOMPARE(entries(), expected);
    QStringList failures;
    for (const TRenameFailure &refused : scenery.Failures())
        failures << refused.FileName + u": "_s + RenameFailureReason(1, refused);
    QCOMPARE(failures, failure.isEmpty() ? QStringList() : QStringList{failure});
}

// A dry run renames nothing, yet every later lookup sees the folder as the renames before it
// would leave it.
void TestSceneryApplier::dryRunSeesItsOwnRenames()
{
    prepare({}, {u"x.bgl"_s});
    TSceneryFiles scenery(FDir->path(), true);
    scenery.ProcessFile(TSceneryFiles::ActivePath(u"x"_s), false);
    // The second key differs in letter case; it finds the x.bg_ that the first call would have
    // made, so its form is inactive and its target keeps the base name found, x, not X.
    scenery.ProcessFile(TSceneryFiles::ActivePath(u"X"_s), true);
    QCOMPARE(scenery.Outcomes().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const TFileOutcome &outcome = scenery.Outcomes().at(i);
        QCOMPARE(int(outcome.Action), int(raRenamed));
        QCOMPARE(int(outcome.Form), int(i == 0 ? ffActive : ffInactive));
        // To is the name after the rename, given relative to the program folder.
        QCOMPARE(outcome.To, i == 0 ? u"Scenery/x.bg_"_s : u"Scenery/x.bgl"_s);
    }
    // The folder still holds only the original active file.
    QCOMPARE(sceneryFiles(), QStringList{u"x.bgl:x.bgl"_s});
}

void TestSceneryApplier::appliesTree_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("expectedFiles");
    QTest::addColumn<QStringList>("expectedStates");

    // Absolute indices: 0 tower, 1 cars, 2 car_a, 3 car_b, 4 season, 5 summer, 6 winter.
    const QByteArray example = Example;
    // The loaded states check every node, so from all-inactive files the tower and both cars are
    // activated, while the switch, stored as 1, activates winter and leaves summer inactive.
    const QStringList inactive{u"car_a.bg_"_s, u"car_b.bg_"_s, u"summer.bg_"_s, u"tower.bg_"_s,
                               u"winter.bg_"_s};
    QTest::newRow("everything checked as loaded")
        << example << inactive << QList<int>()
        << QStringList{u"car_a.bgl:car_a.bg_"_s, u"car_b.bgl:car_b.bg_"_s,
                       u"summer.bg_:summer.bg_"_s, u"tower.bgl:tower.bg_"_s,
                       u"winter.bgl:winter.bg_"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=1"_s};
    // Unchecking the tower deactivates it; unchecking the group deactivates car_a, while car_b,
    // already inactive, is left as it is.
    QTest::newRow("object and group unchecked by the user")
        << example << QStringList{u"tower.bgl"_s, u"car_a.bgl"_s, u"car_b.bg_"_s}
        << QList<int>{0, 1}
        << QStringList{u"car_a.bg_:car_a.bgl"_s, u"car_b.bg_:car_b.bg_"_s, u"tower.bg_:tower.bgl"_s}
        << QStringList{u"tower=0"_s, u"cars_state=0"_s, u"season_state=1"_s};
    // The tower is unchecked but both of its forms exist, so only its state changes and
    // appliesTree expects the one failure.
    QTest::newRow("object with both files: state written, nothing renamed, reported")
        << example << QStringList{u"tower.bgl"_s, u"tower.bg_"_s} << QList<int>{0}
        << QStringList{u"tower.bg_:tower.bg_"_s, u"tower.bgl:tower.bgl"_s}
        << QStringList{u"tower=0"_s, u"cars_state=1"_s, u"season_state=1"_s};
    // The control file stores one state per group: a member's click acts on the whole group.
    QTest::newRow("group: a member's click switches the whole group")
        << QByteArray(example).replace("cars_state=1", "cars_state=0")
        << QStringList{u"car_a.bg_"_s, u"car_b.bg_"_s} << QList<int>{2}
        << QStringList{u"car_a.bgl:car_a.bg_"_s, u"car_b.bgl:car_b.bg_"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=1"_s};
    // A switch has exactly one alternative picked: the stored one, or the one the user picks.
    QTest::newRow("switch read as 0 and untouched: nothing renamed")
        << QByteArray(example).replace("season_state=1", "season_state=0")
        << QStringList{u"summer.bgl"_s, u"winter.bg_"_s} << QList<int>()
        << QStringList{u"summer.bgl:summer.bgl"_s, u"winter.bg_:winter.bg_"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=0"_s};
    // With state 1 the second alternative, winter, is the picked one; it is already active and
    // summer already inactive, so nothing moves.
    QTest::newRow("switch read as 1 and untouched: nothing renamed")
        << example << QStringList{u"summer.bg_"_s, u"winter.bgl"_s} << QList<int>()
        << QStringList{u"summer.bg_:summer.bg_"_s, u"winter.bgl:winter.bgl"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=1"_s};
    // The stored state already picks summer but the files show winter active; after the click on
    // summer the state stays 0 and the files are brought in line with it.
    QTest::newRow("switch: the user checks alternative 0 only")
        << QByteArray(example).replace("season_state=1", "season_state=0")
        << QStringList{u"summer.bg_"_s, u"winter.bgl"_s} << QList<int>{5}
        << QStringList{u"summer.bgl:summer.bg_"_s, u"winter.bg_:winter.bgl"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=0"_s};
    // Clicking the other alternative moves the pick and the state from 1 to 0 and swaps which file
    // is active.
    QTest::newRow("switch: the user moves from alternative 1 to 0")
        << example << QStringList{u"summer.bg_"_s, u"winter.bgl"_s} << QList<int>{5}
        << QStringList{u"summer.bgl:summer.bg_"_s, u"winter.bg_:winter.bgl"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=0"_s};
    // Clicking the alternative that is already picked changes neither the files nor the state.
    QTest::newRow("switch: the picked alternative cannot be unchecked on its own")
        << example << QStringList{u"summer.bg_"_s, u"winter.bgl"_s} << QList<int>{6}
        << QStringList{u"summer.bg_:summer.bg_"_s, u"winter.bgl:winter.bgl"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=1"_s};
    // Clicking the switch's own box moves the pick from winter to summer.
    QTest::newRow("switch: its own box swaps the pick")
        << example << QStringList{u"summer.bg_"_s, u"winter.bgl"_s} << QList<int>{4}
        << QStringList{u"summer.bgl:summer.bg_"_s, u"winter.bg_:winter.bgl"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=0"_s};
    // The third alternative keeps its file as found; only summer and winter follow state 1.
    QTest::newRow("switch with three alternatives: only two take part")
        << QByteArray(example).replace("winter=Winter", "winter=Winter\nspring=Frühling")
        << QStringList{u"summer.bgl"_s, u"winter.bg_"_s, u"spring.bgl"_s} << QList<int>()
        << QStringList{u"spring.bgl:spring.bgl"_s, u"summer.bg_:summer.bgl"_s,
                       u"winter.bgl:winter.bg_"_s}
        << QStringList{u"tower=1"_s, u"cars_state=1"_s, u"season_state=1"_s};
    // The extension is appended to the whole key, so "hangar.old" becomes hangar.old.bg_ and keeps
    // ".old".
    QTest::newRow("key with a dot of its own")
        << QByteArray("[Szenerie]\nhangar.old=Alt\n[Checked]\nhangar.old=1\n")
        << QStringList{u"hangar.old.bgl"_s} << QList<int>{0}
        << QStringList{u"hangar.old.bg_:hangar.old.bgl"_s} << QStringList{u"hangar.old=0"_s};
    // Without a [Checked] section the object ends up checked, so TOWER.bg_ under "airport" is
    // activated and a state line is added under the key as written, backslash included.
    QTest::newRow("key with a sub-folder, letter case ignored")
        << QByteArray("[Szenerie]\nAirport\\Tower=Turm\n")
        << QStringList{u"airport/"_s, u"airport/TOWER.bg_"_s} << QList<int>()
        << QStringList{u"airport/TOWER.bgl:airport/TOWER.bg_"_s}
        << QStringList{u"Airport\\Tower=1"_s};
    // The state is written even though there is no file to rename.
    QTest::newRow("missing file: state written all the same")
        << QByteArray("[Szenerie]\nradar=Radar\n") << QStringList() << QList<int>{0}
        << QStringList() << QStringList{u"radar=0"_s};
    // The new key b goes into [Checked] after a, even though [Other] follows that section in the
    // file.
    QTest::newRow("new state key appended to its section")
        << QByteArray("[Szenerie]\na=A\nb=B\n[Checked]\na=1\n[Other]\nx=1\n")
        << QStringList{u"a.bgl"_s, u"b.bgl"_s} << QList<int>{1}
        << QStringList{u"a.bgl:a.bgl"_s, u"b.bg_:b.bgl"_s} << QStringList{u"a=1"_s, u"b=0"_s};

    // Faults the tool mends.
    QTest::newRow("key climbing out of the scenery folder is never renamed")
        << QByteArray("[Szenerie]\n..\\outside=Draussen\nsub\\..\\inner=Drinnen\n")
        << QStringList{u"inner.bgl"_s, u"sub/"_s} << QList<int>{0, 1}
        << QStringList{u"inner.bg_:inner.bgl"_s}
        << QStringList{u"..\\outside=0"_s, u"sub\\..\\inner=0"_s};
    {
        // On Windows these names open a device, a drive or a file's hidden stream; there they
        // cannot even be created, elsewhere they are plain files that stay as they are.
        QStringList files{u"sub/"_s};
#ifndef Q_OS_WIN
        // These names are created only off Windows; the row then expects them unchanged after the
        // clicks uncheck every object.
        files << u"con.bgl"_s << u"LPT1.txt.bgl"_s << u"sub/x:y.bgl"_s;
#endif
        // Expected files are built from the list itself, skipping folders, since every file keeps
        // its name and content.
        QStringList expected;
        for (const QString &file : files) {
            if (!file.endsWith(u'/'))
                expected << file + u':' + file;
        }
        expected.sort();
        // All four states are written even though no file is renamed; "C:\\Windows\\win" has no
        // file at all.
        QTest::newRow("key naming a device, a drive or a stream is never renamed")
            << QByteArray("[Szenerie]\ncon=Konsole\nLPT1.txt=Drucker\nsub\\x:y=Strom\n"
                          "C:\\Windows\\win=Laufwerk\n")
            << files << QList<int>{0, 1, 2, 3} << expected
            << QStringList{u"con=0"_s, u"LPT1.txt=0"_s, u"sub\\x:y=0"_s, u"C:\\Windows\\win=0"_s};
    }
    // The switch has no Checked entry: x ends inactive and y active, and the state is written
    // under an empty key with value 1.
    QTest::newRow("switch without a state key is applied like a group without one")
        << QByteArray("[Schalter]\ns=S\n[s]\nx=X\ny=Y\n[Szenerie]\n")
        << QStringList{u"x.bgl"_s, u"y.bg_"_s} << QList<int>{}
        << QStringList{u"x.bg_:x.bgl"_s, u"y.bgl:y.bg_"_s} << QStringList{u"=1"_s};
    // s has only x and state 0, so x is activated; t, with state 1, activates v and deactivates u,
    // and s's single alternative does not reach into t's nodes.
    QTest::newRow("switch with one alternative reads no other node")
        << QByteArray("[Schalter]\ns=S\nt=T\n[s]\nChecked=s\nx=X\n[t]\nChecked=t\nu=U\nv=V\n"
                      "[Checked]\ns=0\nt=1\n")
        << QStringList{u"x.bg_"_s, u"u.bgl"_s, u"v.bg_"_s} << QList<int>()
        << QStringList{u"u.bg_:u.bgl"_s, u"v.bgl:v.bg_"_s, u"x.bgl:x.bg_"_s}
        << QStringList{u"s=0"_s, u"t=1"_s};
}

void TestSceneryApplier::appliesTree()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, files);
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, expectedFiles);
    QFETCH(QStringList, expectedStates);
    prepare(ini, files);
    toggle(clicks);
    // Only failures come back from apply; the files and states are then read back from disk.
    const QList<TRenameFailure> failures = apply();
    // Only an object whose files exist in both forms is reported.
    const bool bothForms = files.contains(u"tower.bgl"_s) && files.contains(u"tower.bg_"_s);
    QCOMPARE(failures.size(), bothForms ? 1 : 0);
    QCOMPARE(sceneryFiles(), expectedFiles);
    QCOMPARE(states(), expectedStates);
    // In no row may a key that climbs out of Scenery reach this file.
    QVERIFY(QFile::exists(FDir->filePath(u"outside.bgl"_s)));
}

void TestSceneryApplier::applyingTwiceRenamesNothing()
{
    prepare(Example, {u"tower.bg_"_s, u"car_a.bg_"_s, u"car_b.bgl"_s, u"summer.bgl"_s});
    // The tower and car_a are checked but still inactive, so the first apply has renames to do
    // before the second is compared with it.
    toggle({4, 5});
    QVERIFY(apply().isEmpty());
    const QStringList files = sceneryFiles();
    // The control file's bytes after the first apply, to compare with those after the second.
    const QByteArray control = [&] {
        QFile file(FState.Scenery);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // A rename changes the folder; compare its modification time to the finest step.
    const auto folderTime = [&] { return FileStamp(FDir->filePath(u"Scenery"_s)); };
    // An unchanged time shows that the second apply renamed nothing in Scenery.
    const auto before = folderTime();
    QVERIFY(apply().isEmpty());
    QCOMPARE(folderTime(), before);
    QCOMPARE(sceneryFiles(), files);
    QFile file(FState.Scenery);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The second apply leaves the control file byte for byte as the first one wrote it.
    QCOMPARE(file.readAll(), control);
}

void TestSceneryApplier::failedRenamesAreListed_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("a file that cannot be renamed") << false;
    QTest::newRow("read-only scenery folder") << true;
}

void TestSceneryApplier::failedRenamesAreListed()
{
    QFETCH(bool, readOnlyFolder);
    if (readOnlyFolder && !PermissionBitsApply())
        QSKIP("file permissions do not stop root, and Windows folders have none");
    // After the click below, tower.bgl must be deactivated and car_a.bg_ activated; car_b.bgl is
    // already active and needs no rename.
    prepare(Example, {u"tower.bgl"_s, u"car_a.bg_"_s, u"car_b.bgl"_s});
    const QString scenery = FDir->filePath(u"Scenery"_s);
    const QString tower = FDir->filePath(u"Scenery/tower.bgl"_s);
    // Without write permission on Scenery no entry in it can be renamed; otherwise only tower.bgl
    // is made immutable, and the row is skipped where the file system cannot do that.
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(scenery, QFile::ReadOwner | QFile::ExeOwner));
    else if (!SetImmutable(tower, true))
        QSKIP("this file system cannot make a file immutable");
    // The guard runs on every way out, a failed QCOMPARE included, so the folder can be deleted
    // later; it restores write permission in both rows and clears the immutable flag only in the
    // row that set it.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(scenery, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!readOnlyFolder)
            SetImmutable(tower, false);
    });
    toggle({0});

    const QList<TRenameFailure> failures = apply();
    QStringList failed;
    for (const TRenameFailure &failure : failures) {
        QVERIFY(!failure.Reason.isEmpty());
        // Every failure carries a reason text and the cause rcRefused.
        QCOMPARE(failure.Cause, rcRefused);
        failed << failure.FileName;
    }
    // Failures come in tree order: the tower before the group's car_a.
    if (readOnlyFolder)
        QCOMPARE(failed, (QStringList{u"Scenery/tower.bgl"_s, u"Scenery/car_a.bg_"_s}));
    else
        QCOMPARE(failed, QStringList{u"Scenery/tower.bgl"_s});
    // The others went on; the states were written before any rename.
    QCOMPARE(sceneryFiles().contains(u"car_a.bgl:car_a.bg_"_s), !readOnlyFolder);
    // tower=0 is saved even though its rename failed.
    QCOMPARE(states(), (QStringList{u"tower=0"_s, u"cars_state=1"_s, u"season_state=1"_s}));
}

void TestSceneryApplier::unsavableControlFileRenamesNothing()
{
    // After the click the tower needs deactivating and car_a activating, so any rename would show
    // in the files if apply went on.
    prepare(Example, {u"tower.bgl"_s, u"car_a.bg_"_s});
    toggle({0});
    // The control file turns into something that cannot be written between load and apply.
    QVERIFY(QFile::remove(FState.Scenery));
    // A folder under the control file's name cannot be written as a file.
    QVERIFY(QDir().mkdir(FState.Scenery));
    // QFAIL is reached only if apply returns normally.
    try {
        apply();
        QFAIL("no error raised");
    } catch (const EIniFileException &error) {
        // The message carries the path with native separators.
        QCOMPARE(error.Message(),
                 QStringLiteral("In %1 kann nicht geschrieben werden")
                     .arg(QDir::toNativeSeparators(FState.Scenery)));
    }
    // Both files keep their names: the failed write stops apply before any rename.
    QCOMPARE(sceneryFiles(), (QStringList{u"car_a.bg_:car_a.bg_"_s, u"tower.bgl:tower.bgl"_s}));
}

// Apply stops at a state key the file cannot hold; the states before it are saved and their
// files switched, and so is the copy of the states before, so that undo can take them back.
void TestSceneryApplier::interruptedApplyCanBeUndone()
{
    // The group's state key begins with "[", which apply cannot store; the tower comes before it
    // and is switched, while the group's x.bgl is never reached.
    prepare("[Szenerie]\ntower=Tower\n[Gruppen]\nbad=Kaputt\n[bad]\nChecked=[bad\nx=X\n"
            "[Checked]\ntower=0\n",
            {u"tower.bg_"_s, u"x.bgl"_s});
    // The click turns the tower from 0 to 1.
    toggle({0});
    QVERIFY_THROWS_EXCEPTION(EIniFileException, apply());
    QCOMPARE(states(), QStringList{u"tower=1"_s});
    QCOMPARE(sceneryFiles(), (QStringList{u"tower.bgl:tower.bg_"_s, u"x.bgl:x.bgl"_s}));

    {
        // The reader lives only in this block, so it is gone before the next apply writes the
        // file.
        const TIniFile ini(FState.Scenery);
        QVERIFY(TStateRecords::CanUndo(ini));
        // Loading the previous states sets the tower back to 0 in the tree before the second
        // apply.
        TSceneryLoader(FState, FTree).LoadStates(ini, TStateRecords::Previous);
    }
    // The second apply stops at the same key, yet the tower's state and file go back.
    QVERIFY_THROWS_EXCEPTION(EIniFileException, apply());
    QCOMPARE(states(), QStringList{u"tower=0"_s});
    QCOMPARE(sceneryFiles(), (QStringList{u"tower.bg_:tower.bg_"_s, u"x.bgl:x.bgl"_s}));
}

// A message box has no scroll bar: thousands of failures must not make it taller than the screen.
void TestSceneryApplier::longFailureListIsCut()
{
    QList<TRenameFailure> failures;
    // A thousand failures, far more than the message lists.
    for (int i = 0; i < 1000; ++i)
        failures.append({u"Scenery/object%1.bgl"_s.arg(i), u"Permission denied"_s, rcRefused});
    // The message's lines are split on CRLF, the separator it uses.
    const QStringList lines = RenameFailureMessage(1, failures).split(u"\r\n"_s);
    QCOMPARE(lines.size(), 1 + 20 + 1 + 2); // head, 20 files, the count, blank line, advice
    // Index 0 is the head, so index 20 is the twentieth name, object19, shown with native
    // separators.
    QCOMPARE(lines.at(20),
             QDir::toNativeSeparators(u"Scenery/object19.bgl"_s) + u": Permission denied"_s);
    // The rest, 1000 minus 20, is counted rather than listed.
    QCOMPARE(lines.at(21), u"… and 980 more"_s);
}

// Runs the tests without a GUI application; the moc include is required because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSceneryApplier)
#include "tst_sceneryapplier.moc"
