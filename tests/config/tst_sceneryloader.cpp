/*
 * Tests of TSceneryLoader that write a control file into a temporary directory, let the loader
 * read it into a TCheckTreeModel, and compare the result with expected values. The result checked
 * is a text dump of the tree, the TScenObj entries on the top-level nodes, or the settings left in
 * TSceneryState. Each test sets TSceneryState::Scenery to the written path, builds a loader over
 * that state and a tree, and calls ReadIni, in some tests with a language. ReadEntries is checked
 * against the entries ReadIni attaches. All tests share FDir and one file name, so each written
 * fixture replaces the one before.
 */
#include "checkstate/checktreemodel.h"
#include "config/inifile.h"
#include "config/sceneryloader.h"
#include "config/scenobj.h"
#include "tests/support/workedexample.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One line per node in absolute-index order: indentation by level, text, "=" and the state
// (255 for a node that has none yet).
QStringList dump(const TCheckTreeModel &tree)
{
    QStringList lines;
    for (int i = 0; i < tree.Count(); ++i) {
        const TCheckTreeNode *node = tree.Item(i);
        // Two spaces per level, so a child such as Tankwagen in state 2 dumps as "  Tankwagen =2",
        // while a top-level node gets no indent.
        lines << QString(node->Level() * 2, u' ') + node->Text() + u" ="_s
                + QString::number(tree.GetItemState(i));
    }
    return lines;
}

} // namespace

class TestSceneryLoader : public QObject
{
    Q_OBJECT

private:
    QString writeControlFile(const QByteArray &text)
    {
        // The name is the same on every call, so a later fixture overwrites an earlier one, even
        // within one test.
        const QString path = FDir.filePath(QStringLiteral("XXXX.ini"));
        QFile file(path);
        // qFatal ends the whole test run, not just the current test, when the file cannot be
        // written.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the fixture");
        // Windows-1252 with CRLF, as control files are shipped.
        file.write(QByteArray(text).replace("\n", "\r\n"));
        return path;
    }

    // Created with the test object and removed when it is destroyed; every test writes into it.
    QTemporaryDir FDir;

private Q_SLOTS:
    void loadsTree_data();
    void loadsTree();
    void attachesEntriesAndReadsSettings();
    void entryCaptionIsTheListedOne_data();
    void entryCaptionIsTheListedOne();
    void entriesWithoutTreeAreTheTreesEntries_data();
    void entriesWithoutTreeAreTheTreesEntries();
    void equalChildCaptionsAreOneCopy();
    void captionsStayRightPastTheSharedTable();
    void reloadReplacesTree();
    void nodeWithoutStateIsUncheckedOnceNormalised();
};

void TestSceneryLoader::loadsTree_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected");

    // toLatin1 turns the worked example into single-byte text; any character outside Latin-1 would
    // become '?'.
    const QByteArray example = WorkedExampleControlFile.toLatin1();
    QTest::newRow("worked example, German")
        << example << QStringList{u"Hangar Nord =2"_s, u"Tower =1"_s,   u"[Grp] Fahrzeuge =2"_s,
                                  u"  Tankwagen =2"_s, u"  Bus =2"_s,   u"[Sw] Jahreszeit =3"_s,
                                  u"  Sommer =1"_s,    u"  Winter =2"_s};
    const QStringList english{u"Hangar north =2"_s, u"Tower =1"_s,   u"[Grp] Vehicles =2"_s,
                              u"  Tankwagen =2"_s,  u"  Bus =2"_s,   u"[Sw] Season =3"_s,
                              u"  Sommer =1"_s,     u"  Winter =2"_s};
    // Only the Language value changes: the captions of top-level entries and of group and switch
    // headings become English, while member and alternative captions stay German.
    QTest::newRow("English") << QByteArray(example).replace("Language=german", "Language=english")
                             << english;
    // Surrounding spaces and capital letters in the value still select English.
    QTest::newRow("ENGLISH in capitals")
        << QByteArray(example).replace("Language=german", "Language= ENGLISH ") << english;
    // A word the loader does not know falls back to German for both captions and the objects
    // listed.
    QTest::newRow("unknown language keeps German and its objects")
        << QByteArray(example).replace("Language=german", "Language=french")
        << QStringList{u"Hangar Nord =2"_s, u"Tower =1"_s,   u"[Grp] Fahrzeuge =2"_s,
                       u"  Tankwagen =2"_s, u"  Bus =2"_s,   u"[Sw] Jahreszeit =3"_s,
                       u"  Sommer =1"_s,    u"  Winter =2"_s};
    // A switch picks exactly the stored alternative; its own box shows one of two.
    QTest::newRow("switch read as 0")
        << QByteArray(example).replace("season=1", "season=0")
        << QStringList{u"Hangar Nord =2"_s, u"Tower =1"_s,   u"[Grp] Fahrzeuge =2"_s,
                       u"  Tankwagen =2"_s, u"  Bus =2"_s,   u"[Sw] Jahreszeit =3"_s,
                       u"  Sommer =2"_s,    u"  Winter =1"_s};
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("settings only") << QByteArray("[Settings]\nLanguage=german\n") << QStringList();

    // The captions are written as Latin-1 bytes, and the expected dump holds the same umlauts, so
    // the file is read in that encoding.
    QTest::newRow("umlauts in captions")
        << QString::fromUtf8("[Szenerie]\nhs=Hangar Süd\nbw=Bäume & Straßen\n").toLatin1()
        << QStringList{QString::fromUtf8("Hangar Süd =2"), QString::fromUtf8("Bäume & Straßen =2")};
    // Per this row, "0x1", "abc", an empty value and a missing key all leave state 2; "2" and "-1"
    // give 255, which dumps as a node with no state; "0" gives 1, also with spaces around it.
    QTest::newRow("state values") << QByteArray(
        "[Szenerie]\na=A\nb=B\nc=C\nd=D\ne=E\nf=F\ng=G\nh=H\n"
        "[Checked]\na=0x1\nb=abc\nc=\nd=2\ne=-1\ng=0\nh= 0 \n")
                                  << QStringList{u"A =2"_s,   u"B =2"_s, u"C =2"_s, u"D =255"_s,
                                                 u"E =255"_s, u"F =2"_s, u"G =1"_s, u"H =1"_s};
    // A key with an empty value still makes a row, whose dumped text is just " =1".
    QTest::newRow("empty caption is kept")
        << QByteArray("[Szenerie]\nx=\n[Checked]\nx=0\n") << QStringList{u" =1"_s};

    // With Show=0 the group becomes one plain row without the "[Grp] " prefix and without members,
    // still taking its state from k=0.
    QTest::newRow("group hidden with Show=0")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\nChecked=k\nShow=0\na=A\nb=B\n[Checked]\nk=0\n")
        << QStringList{u"Autos =1"_s};
    // Show is recognised in any spelling of its letters.
    QTest::newRow("group hidden with Show in another spelling")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\nChecked=k\nsHOW=0\na=A\n[Checked]\nk=0\n")
        << QStringList{u"Autos =1"_s};
    // Only 0 hides a group in these rows; 2 and a non-number both keep the heading and its
    // members.
    QTest::newRow("group shown with Show=2")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\nChecked=k\nShow=2\na=A\n")
        << QStringList{u"[Grp] Autos =2"_s, u"  A =2"_s};
    QTest::newRow("group shown with Show=no")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\nShow=no\na=A\n")
        << QStringList{u"[Grp] Autos =2"_s, u"  A =2"_s};
    // A group whose section holds only its settings keeps its heading but has no children.
    QTest::newRow("group of only Checked and Show")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\nChecked=k\nShow=1\n")
        << QStringList{u"[Grp] Autos =2"_s};
    // A section with no keys at all, or no section, makes a plain row in the default state 2, as a
    // hidden group does.
    QTest::newRow("group section without keys")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\n[Checked]\n") << QStringList{u"Autos =2"_s};
    QTest::newRow("group section missing")
        << QByteArray("[Gruppen]\ng=Autos\n") << QStringList{u"Autos =2"_s};
    // The keys still set the state here (Autos is 1 from k=0), yet because they are not spelled
    // exactly Checked and Show, they also appear as the members k and 1.
    QTest::newRow("setting keys in other spelling are members")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\nchecked=k\nshow=1\na=A\n[Checked]\nk=0\n")
        << QStringList{u"[Grp] Autos =1"_s, u"  k =1"_s, u"  1 =1"_s, u"  A =1"_s};
    // A state outside those read as 1 or 2 leaves the group and each member at 255.
    QTest::newRow("group state 5 leaves it without state")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\nChecked=k\na=A\nb=B\n[Checked]\nk=5\n")
        << QStringList{u"[Grp] Autos =255"_s, u"  A =255"_s, u"  B =255"_s};
    // Without a Checked key the group looks up the empty key in [Checked].
    QTest::newRow("group without Checked uses the empty state key")
        << QByteArray("[Gruppen]\ng=Autos\n[g]\na=A\n[Checked]\n=0\n")
        << QStringList{u"[Grp] Autos =1"_s, u"  A =1"_s};

    // k=0 picks the first alternative X, which dumps as 2, the second as 1 and the third as 255;
    // the switch heading shows 3.
    QTest::newRow("switch with three alternatives")
        << QByteArray("[Schalter]\ns=Boden\n[s]\nChecked=k\nx=X\ny=Y\nz=Z\n[Checked]\nk=0\n")
        << QStringList{u"[Sw] Boden =3"_s, u"  X =2"_s, u"  Y =1"_s, u"  Z =255"_s};
    // Its rows are the alternatives Apply switches: "Checked" in any spelling is none of them.
    QTest::newRow("switch whose Checked key is spelled otherwise")
        << QByteArray("[Schalter]\ns=Boden\n[s]\nchecked=k\nx=X\ny=Y\n[Checked]\nk=0\n")
        << QStringList{u"[Sw] Boden =3"_s, u"  X =2"_s, u"  Y =1"_s};
    // Show=0 in a switch section is an ordinary alternative, kept in key order before X.
    QTest::newRow("switch knows no Show key")
        << QByteArray("[Schalter]\ns=Boden\n[s]\nShow=0\nx=X\n")
        << QStringList{u"[Sw] Boden =3"_s, u"  0 =1"_s, u"  X =2"_s};
    // Whatever the order of the sections, rows come as objects, then groups, then switches; a
    // group without a section is a plain row, and a switch without one is a heading with state 255
    // and no children.
    QTest::newRow("kinds in fixed order: objects, groups, switches")
        << QByteArray("[Schalter]\ns=S\n[Gruppen]\ng=G\n[Szenerie]\no=O\n")
        << QStringList{u"O =2"_s, u"G =2"_s, u"[Sw] S =255"_s};
}

void TestSceneryLoader::loadsTree()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);

    TSceneryState state;
    state.Scenery = writeControlFile(ini);
    TCheckTreeModel tree;
    // The loader is a temporary; the tree and the state keep what ReadIni filled in.
    TSceneryLoader(state, tree).ReadIni();
    QCOMPARE(dump(tree), expected);
}

void TestSceneryLoader::attachesEntriesAndReadsSettings()
{
    TSceneryState state;
    state.Scenery = writeControlFile(WorkedExampleControlFile.toLatin1());
    TCheckTreeModel tree;
    TSceneryLoader(state, tree).ReadIni();

    // German gives 0 and English gives 1, as the second read of this test shows.
    QCOMPARE(state.Language, 0);
    QCOMPARE(state.URL, u"https://scenery.example.net/"_s);
    QStringList entries;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        const TCheckTreeNode *node = tree.TopLevelItem(i);
        // Each top-level node must carry a TScenObj; Name takes the node's text and returns the
        // caption without the prefix the tree added.
        const TScenObj *entry = node->DataAs<TScenObj>();
        QVERIFY(entry);
        entries << entry->Name(node->Text()) + u'|' + entry->FileName + u'|'
                + FileTypeText(entry->FileType);
    }
    QCOMPARE(entries,
             (QStringList{u"Hangar Nord|hangar_n|Scenery"_s, u"Tower|tower|Scenery"_s,
                          u"Fahrzeuge|grp_cars|Group"_s, u"Jahreszeit|sw_season|Switch"_s}));
    // Absolute index 3 is Tankwagen, the first member of the Fahrzeuge group.
    QVERIFY(!tree.Item(3)->DataAs<TScenObj>()); // children carry no entry

    // Rereading with the same state object: a file without a URL puts DefaultHomePage back instead
    // of keeping the earlier URL.
    state.Scenery = writeControlFile("[Settings]\nLanguage=english\n");
    TSceneryLoader(state, tree).ReadIni();
    QCOMPARE(state.Language, 1);
    QCOMPARE(state.URL, DefaultHomePage);
}

void TestSceneryLoader::entryCaptionIsTheListedOne_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("text"); // of the entry's node
    QTest::addColumn<QString>("caption");

    // Captions that look like a prefix: only the one the tree put in front is not the caption.
    QTest::newRow("hidden group") << QByteArray("[Gruppen]\ng=[Grp] Autos\n[g]\nShow=0\na=A\n")
                                  << u"[Grp] Autos"_s << u"[Grp] Autos"_s;
    // The tree adds "[Grp] " even when the caption already starts with it, and Name removes just
    // that one copy.
    QTest::newRow("shown group") << QByteArray("[Gruppen]\ng=[Grp] Autos\n[g]\na=A\n")
                                 << u"[Grp] [Grp] Autos"_s << u"[Grp] Autos"_s;
    QTest::newRow("switch") << QByteArray("[Schalter]\ns=[Sw] Boden\n[s]\nx=X\n")
                            << u"[Sw] [Sw] Boden"_s << u"[Sw] Boden"_s;
    // A plain object gets no prefix, so its caption comes back whole even when it looks like one.
    QTest::newRow("object") << QByteArray("[Szenerie]\no=[Grp] O\n") << u"[Grp] O"_s
                            << u"[Grp] O"_s;
}

void TestSceneryLoader::entryCaptionIsTheListedOne()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, text);
    QFETCH(QString, caption);

    TSceneryState state;
    state.Scenery = writeControlFile(ini);
    TCheckTreeModel tree;
    TSceneryLoader(state, tree).ReadIni();
    const TCheckTreeNode *node = tree.TopLevelItem(0);
    QCOMPARE(node->Text(), text);
    QCOMPARE(node->DataAs<TScenObj>()->Name(node->Text()), caption);
}

void TestSceneryLoader::entriesWithoutTreeAreTheTreesEntries_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<std::optional<qint32>>("language");

    // The same kinds are listed under German and English section names with different keys, so the
    // chosen language decides which entries are read.
    const QByteArray both = "[Szenerie]\na=A\nb=B\n[Scenery]\nb=B\n[Gruppen]\ng=G\n[Groups]\nh=H\n"
                            "[Schalter]\ns=S\n[Switches]\nt=T\nu=U\n";
    QTest::newRow("stored language") << both << std::optional<qint32>();
    QTest::newRow("stored English")
        << "[Settings]\nLanguage=eNGLISH\n" + both << std::optional<qint32>();
    QTest::newRow("stored word unknown")
        << "[Settings]\nLanguage=french\n" + both << std::optional<qint32>();
    // A language passed in overrides the word stored in the file.
    QTest::newRow("language chosen")
        << "[Settings]\nLanguage=german\n" + both << std::optional<qint32>(lgEnglish);
    // Keys differing only in case, a hidden group and a group without a section must come out the
    // same from both reads.
    QTest::newRow("keys listed twice, hidden and empty groups")
        << QByteArray("[Szenerie]\na=A\nA=A2\n[Gruppen]\ng=G\ne=E\n[g]\nShow=0\nm=M\n")
        << std::optional<qint32>();
}

void TestSceneryLoader::entriesWithoutTreeAreTheTreesEntries()
{
    QFETCH(QByteArray, ini);
    QFETCH(std::optional<qint32>, language);

    TSceneryState state;
    state.Scenery = writeControlFile(ini);
    TCheckTreeModel tree;
    TSceneryLoader(state, tree).ReadIni(language);
    QStringList loaded;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        const TScenObj *entry = tree.TopLevelItem(i)->DataAs<TScenObj>();
        loaded << FileTypeText(entry->FileType) + u' ' + entry->FileName;
    }

    // A separate state and an empty tree show that ReadEntries sets Language as ReadIni does and
    // adds no nodes.
    TSceneryState other;
    other.Scenery = state.Scenery;
    TCheckTreeModel untouched;
    // The same file ReadIni read, opened on its own and handed to ReadEntries.
    const TIniFile file(state.Scenery);
    QStringList read;
    for (const TScenObj &entry : TSceneryLoader(other, untouched).ReadEntries(file, language))
        read << FileTypeText(entry.FileType) + u' ' + entry.FileName;
    QCOMPARE(read, loaded);
    QCOMPARE(other.Language, state.Language);
    QCOMPARE(untouched.Count(), 0);
}

// Sceneries repeat the captions of alternatives and members in many sections: each is kept once.
void TestSceneryLoader::equalChildCaptionsAreOneCopy()
{
    TSceneryState state;
    state.Scenery = writeControlFile("[Gruppen]\ng=G\nh=H\n[g]\na=Bus\n[h]\nb=Bus\nc=Tankwagen\n"
                                     "[Schalter]\ns=S\nt=T\n[s]\nx=Sommer\ny=Winter\n"
                                     "[t]\nx=Sommer\ny=Winter\n");
    TCheckTreeModel tree;
    TSceneryLoader(state, tree).ReadIni();
    QCOMPARE(dump(tree),
             (QStringList{u"[Grp] G =2"_s, u"  Bus =2"_s, u"[Grp] H =2"_s, u"  Bus =2"_s,
                          u"  Tankwagen =2"_s, u"[Sw] S =3"_s, u"  Sommer =1"_s, u"  Winter =2"_s,
                          u"[Sw] T =3"_s, u"  Sommer =1"_s, u"  Winter =2"_s}));
    const auto text
        = [&](int group, int child) { return tree.TopLevelItem(group)->Item(child)->Text(); };
    // isSharedWith holds only when both strings use the same data, so equal text in two copies
    // would fail.
    QVERIFY(text(0, 0).isSharedWith(text(1, 0)));
    QVERIFY(text(2, 0).isSharedWith(text(3, 0)));
    QVERIFY(text(2, 1).isSharedWith(text(3, 1)));
}

// More distinct captions than the table of shared ones holds: it starts afresh on the way, and
// every row still shows its own caption, a repeat still as one copy.
void TestSceneryLoader::captionsStayRightPastTheSharedTable()
{
    // Member m gets caption "Teil m/2": m0 and m1 both get "Teil 0", so each of the 1,250 captions
    // appears on two neighbouring rows.
    constexpr int Members = 2500; // each caption twice in a row: 1,250 distinct ones
    QByteArray members;
    for (int m = 0; m < Members; ++m)
        members += "m" + QByteArray::number(m) + "=Teil " + QByteArray::number(m / 2) + "\n";
    TSceneryState state;
    state.Scenery = writeControlFile("[Gruppen]\ng=G\n[g]\n" + members);
    TCheckTreeModel tree;
    TSceneryLoader(state, tree).ReadIni();
    const TCheckTreeNode *group = tree.TopLevelItem(0);
    QCOMPARE(group->Count(), Members);
    for (int m = 0; m < Members; ++m) {
        QCOMPARE(group->Item(m)->Text(), u"Teil "_s + QString::number(m / 2));
        // Every odd member repeats the caption of the member just before it.
        if (m % 2 == 1)
            QVERIFY(group->Item(m)->Text().isSharedWith(group->Item(m - 1)->Text()));
    }
}

void TestSceneryLoader::reloadReplacesTree()
{
    TSceneryState state;
    state.Scenery = writeControlFile(WorkedExampleControlFile.toLatin1());
    TCheckTreeModel tree;
    TSceneryLoader loader(state, tree);
    loader.ReadIni();
    // Changes item 0 only in the tree, without writing to the file.
    tree.ToggleCheckState(tree.Item(0)); // an unapplied change
    loader.ReadIni();
    // Still the worked example's 8 nodes, not 16, so the first load's nodes were removed; the
    // toggled state is read back from the file as well.
    QCOMPARE(tree.Count(), 8);
    QCOMPARE(tree.GetItemState(0), csChecked);
}

void TestSceneryLoader::nodeWithoutStateIsUncheckedOnceNormalised()
{
    TSceneryState state;
    state.Scenery = writeControlFile("[Szenerie]\na=A\n[Checked]\na=7\n");
    TCheckTreeModel tree;
    TSceneryLoader(state, tree).ReadIni();
    // State 7 loads as 255, a node without a state.
    QCOMPARE(int(tree.GetItemState(0)), 255);
    tree.NormaliseStates();
    QCOMPARE(tree.GetItemState(0), csUnchecked);
}

// Runs the tests with a core application, without a GUI.
QTEST_GUILESS_MAIN(TestSceneryLoader)
#include "tst_sceneryloader.moc"
