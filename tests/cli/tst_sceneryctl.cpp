/*
 * Runs the built sceneryctl program as a child process and checks what it prints, the status it
 * ends with and what it leaves on disk. Most tests fill a fresh TProgramFolder with a control file
 * and scenery files through prepare(), take a snapshot(), run sceneryctl() and compare its stdout
 * lines, stderr text and exit code, then compare the snapshot again where nothing may change. The
 * exit codes the tests expect are 0 for success, 1 for disagreements and refused or failed
 * changes, and 2 for usage errors. applyMatchesWindow also drives the program's window on a twin
 * folder and demands the same control file and file names. Tests whose conditions a system cannot
 * make (FIFOs, file-size limits, immutable files) skip themselves there.
 */
#include "config/inifile.h"
#include "platform/folderlock.h"
#include "platform/regularfile.h"
#include "tests/support/programfolder.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/releasedfifo.h"
#include "tests/support/testfilesystem.h"
#include "tests/support/workedexample.h"
#include "ui/scenform1.h"
#include "widgets/rzchecktree.h"
#include "widgets/rztoolbarbutton.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <unistd.h>
#endif
#include <QScopeGuard>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The scenery files in the forms the worked example's states give them.
const QStringList AgreeingFiles{u"hangar_n.bgl"_s, u"tower.bg_"_s,         u"car_a.bgl"_s,
                                u"car_b.bgl"_s,    u"ground_summer.bg_"_s, u"ground_winter.bgl"_s};

// Result of one run of the program; the tests compare these fields directly, so an unexpected
// failure shows up as a wrong ExitCode together with the reason held in Err.
struct TRun
{
    // Stays -1 when the program did not end normally, so any test expecting 0, 1 or 2 fails on it.
    int ExitCode = -1;
    QStringList Out; // stdout, one entry per line
    // All of stderr as one string with CR LF turned into LF, or the description of an abnormal
    // end.
    QString Err;
};

// With a file-size limit (POSIX), the command runs as a user's shell would start it: the limit
// set, and the signal of a write beyond it at its default, which ends the process.
TRun sceneryctl(const QStringList &arguments, qint64 fileSizeLimit = -1)
{
    // Holds its own process, so each call starts a fresh program with the test's environment.
    QProcess process;
#ifndef Q_OS_WIN
    // A negative limit, the default, applies none. The modifier runs in the child between fork and
    // exec, so the limit and the signal setting reach only sceneryctl and never the test process
    // itself.
    if (fileSizeLimit >= 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            // Soft and hard limit get the same value, so the program cannot raise its own soft
            // limit to escape the test.
            const struct rlimit limit = {rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // An ignored signal stays ignored across exec; without this reset a test runner that
            // ignores SIGXFSZ would hide whether sceneryctl handles the signal by itself.
            std::signal(SIGXFSZ, SIG_DFL);
        });
    }
#else
    // Windows has no such limit, so the argument is only marked as used.
    Q_UNUSED(fileSizeLimit);
#endif
    // The program's path comes from the SC_SCENERYCTL string macro; the arguments are passed as
    // they are, with no shell in between.
    process.start(QStringLiteral(SC_SCENERYCTL), arguments);
    TRun run;
    // A program that did not start or did not end by itself leaves exit code -1; what happened
    // goes to Err, so that a failing comparison says it.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        // The exit code is printed in hexadecimal from its unsigned value, so -1 reads as
        // 0xffffffff and 255 as 0xff, which keeps large status values readable.
        run.Err = u"did not end normally: "_s + process.errorString() + u" (exit code 0x"_s
            + QString::number(uint(process.exitCode()), 16) + u')';
        // Out stays empty and ExitCode stays -1.
        return run;
    }
    // Only read after a normal exit, where the code is the program's own.
    run.ExitCode = process.exitCode();
    // Lines end in CR LF on Windows, as its text output does.
    const auto text = [](const QByteArray &bytes) {
        // Replacing CR LF before splitting makes the expected line lists the same on every system;
        // a lone CR is left where it is.
        return QString::fromUtf8(bytes).replace(u"\r\n"_s, u"\n"_s);
    };
    // SkipEmptyParts drops the empty piece after the final newline and any blank lines, so
    // "a\n\nb\n" becomes {"a", "b"}; the exact list comparisons in the tests rely on this.
    run.Out = text(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Err is kept whole, not split, so tests compare it with the full text including its final
    // newline.
    run.Err = text(process.readAllStandardError());
    return run;
}

// Runs the program in this folder: "-C" and the folder path come first, the test's options and
// command follow.
TRun sceneryctl(const TProgramFolder &folder, const QStringList &arguments)
{
    return sceneryctl(QStringList{u"-C"_s, folder.Path()} + arguments);
}

// Joins the output lines again and parses them as one document; invalid JSON or a top-level array
// gives an empty object, so later value lookups yield empty values and the comparisons fail
// instead of crashing.
QJsonObject json(const TRun &run)
{
    return QJsonDocument::fromJson(run.Out.join(u'\n').toUtf8()).object();
}

// What a command may change: the control file's bytes and the scenery file names.
QString snapshot(const TProgramFolder &folder)
{
    // Hex keeps every byte of the control file, CR LF included, comparable as text; the bar
    // separates it from the scenery file names, which are joined in the order SceneryFiles gives
    // them.
    return QString::fromLatin1(folder.ReadControlFile().toHex()) + u'|'
        + folder.SceneryFiles().join(u',');
}

// Writes the control file first, then adds each named scenery file; the tests choose which forms
// exist through the files list.
void prepare(TProgramFolder &folder, const QString &controlFile, const QStringList &files)
{
    folder.WriteControlFile(controlFile);
    folder.AddSceneryFiles(files);
}

// The worked example's four stored states, "hangar_n tower cars season", as in "1 0 1 1".
QString storedStates(const TProgramFolder &folder)
{
    // Reads the control file fresh from disk each time, so it sees what the last run wrote.
    const TIniFile ini(folder.ControlFile());
    QStringList values;
    // The four keys of the worked example, in the order the rows of undoAndRestore_data write
    // their states.
    for (const QString &key : {u"hangar_n"_s, u"tower"_s, u"cars"_s, u"season"_s})
        values << ini.ReadString(u"Checked"_s, key, u"(none)"_s);
    return values.join(u' ');
}

// The scenery files of the worked example in the forms these stored states give them.
QStringList filesOf(const QString &states)
{
    // Needs four space-separated words; fewer would index past the list.
    const QStringList value = states.split(u' ');
    // True gives the active form .bgl, false the inactive form .bg_.
    const auto form
        = [](const QString &name, bool active) { return name + (active ? u".bgl"_s : u".bg_"_s); };
    // The cars state rules both car files, and the season switch makes ground_winter active at 1
    // and ground_summer active at 0. For "0 0 1 0" this gives hangar_n.bg_, tower.bg_, car_a.bgl,
    // car_b.bgl, ground_summer.bgl and ground_winter.bg_.
    QStringList files{
        form(u"hangar_n"_s, value[0] == u"1"),      form(u"tower"_s, value[1] == u"1"),
        form(u"car_a"_s, value[2] == u"1"),         form(u"car_b"_s, value[2] == u"1"),
        form(u"ground_summer"_s, value[3] == u"0"), form(u"ground_winter"_s, value[3] == u"1")};
    // Sorted to match the sorted lists that SceneryFiles is compared with elsewhere in these
    // tests.
    files.sort();
    return files;
}

// Clicks the check box of the node at this absolute index, as the user does.
void clickCheckBox(TRzCheckTree &tree, int index)
{
    // The absolute index counts every node in tree order, children included, as listed above
    // applyMatchesWindow_data's rows; IndexOf turns that node into the view's model index.
    const QModelIndex item = tree.IndexOf(tree.Items().Item(index));
    // Brings the row into the viewport, so the click position computed next lies on the visible
    // check box.
    tree.scrollTo(item);
    // Clicks the centre of the check area with no modifier keys, so only the check state changes,
    // as a plain user click does.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.CheckArea(item).center());
}

} // namespace

// Each slot ending in _data fills the table of rows for the slot of the same name without it;
// QtTest runs that slot once per row.
class TestSceneryCtl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpAndVersion_data();
    void helpAndVersion();
    void list_data();
    void list();
    void check_data();
    void check();
    void jsonForScripts();
    void lint_data();
    void lint();
    void lintDemo();
    void dryRunChangesNothingAndForetellsApply();
    void applyMatchesWindow_data();
    void applyMatchesWindow();
    void namesIgnoreLetterCase_data();
    void namesIgnoreLetterCase();
    void usageErrorsChangeNothing_data();
    void usageErrorsChangeNothing();
    void refusedRenameIsListed_data();
    void refusedRenameIsListed();
    void unwritableControlFile_data();
    void unwritableControlFile();
    void undoAndRestore_data();
    void undoAndRestore();
    void undoAndRestoreAsJson();
    void undoAndRestoreInUnwritableFolder_data();
    void undoAndRestoreInUnwritableFolder();
    void sceneryBusyChangesNothing();
    void fileSizeLimitIsReported();
    void controlFileNamedWithoutWorkingFolder();
    void folderLinkLeadingOut_data();
    void folderLinkLeadingOut();
    void sceneryBesideControlFile_data();
    void sceneryBesideControlFile();
    void controlCharactersAreShownEscaped_data();
    void controlCharactersAreShownEscaped();
    void controlFileThatIsNoRegularFile_data();
    void controlFileThatIsNoRegularFile();
};

// The version row expects the exact version string; the help row only checks that the exit status
// is documented.
void TestSceneryCtl::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("version") << u"--version"_s << u"sceneryctl 2.0.0.0"_s;
    QTest::newRow("help documents the exit status") << u"--help"_s << u"Exit status: 0 success"_s;
}

void TestSceneryCtl::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    // No folder is needed: both options end the program before any control file is looked for.
    const TRun run = sceneryctl({option});
    QCOMPARE(run.ExitCode, 0);
    // On failure the whole output is printed, so a changed text shows at once.
    QVERIFY2(run.Out.join(u'\n').contains(expected), qPrintable(run.Out.join(u'\n')));
}

// The stored language is replaced in the worked example's control file; captions follow the
// language, while the children's texts (Tankwagen, Bus, Sommer, Winter) are the same in both
// lists.
void TestSceneryCtl::list_data()
{
    QTest::addColumn<QString>("storedLanguage");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    // The group shows [x] with both children checked; the switch shows [-] with one of its two
    // alternatives checked.
    const QStringList german{u"[x] Hangar Nord  (hangar_n)"_s,
                             u"[ ] Tower  (tower)"_s,
                             u"[x] [Grp] Fahrzeuge  (grp_cars)"_s,
                             u"    [x] Tankwagen"_s,
                             u"    [x] Bus"_s,
                             u"[-] [Sw] Jahreszeit  (sw_season)"_s,
                             u"    [ ] Sommer"_s,
                             u"    [x] Winter"_s};
    const QStringList english{u"[x] Hangar north  (hangar_n)"_s,
                              u"[ ] Tower  (tower)"_s,
                              u"[x] [Grp] Vehicles  (grp_cars)"_s,
                              u"    [x] Tankwagen"_s,
                              u"    [x] Bus"_s,
                              u"[-] [Sw] Season  (sw_season)"_s,
                              u"    [ ] Sommer"_s,
                              u"    [x] Winter"_s};
    QTest::newRow("stored german") << u"german"_s << QStringList() << german;
    // "English" with a capital letter still selects English captions: the stored word is matched
    // without regard to letter case.
    QTest::newRow("stored English, any letter case") << u"English"_s << QStringList() << english;
    // A --language option wins over the stored language for this run.
    QTest::newRow("--language english over stored german")
        << u"german"_s << QStringList{u"--language"_s, u"english"_s} << english;
    QTest::newRow("--language german over stored english")
        << u"english"_s << QStringList{u"--language"_s, u"german"_s} << german;
}

void TestSceneryCtl::list()
{
    QFETCH(QString, storedLanguage);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    TProgramFolder folder;
    // Only the Language line of the example changes; all six files agree with the states.
    prepare(folder,
            QString(WorkedExampleControlFile)
                .replace(u"Language=german"_s, u"Language="_s + storedLanguage),
            AgreeingFiles);
    const QString before = snapshot(folder);

    // Options come before the command word here, so "list" is the last argument.
    const TRun run = sceneryctl(folder, arguments + QStringList{u"list"_s});
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, expected);
    QCOMPARE(snapshot(folder), before); // not even the language is written
}

void TestSceneryCtl::check_data()
{
    QTest::addColumn<QString>("controlFile");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("changedLines"); // replace the agreeing line of the same key
    QTest::addColumn<int>("exitCode");

    // Removes every copy of from and appends the names in to; an empty to just removes the file.
    const auto replaced = [](QStringList files, const QString &from, const QStringList &to) {
        files.removeAll(from);
        return files + to;
    };
    QTest::newRow("everything agrees")
        << WorkedExampleControlFile << AgreeingFiles << QStringList() << 0;
    // car_b belongs to the group, so the line names the group as its source.
    QTest::newRow("missing file")
        << WorkedExampleControlFile << replaced(AgreeingFiles, u"car_b.bgl"_s, {})
        << QStringList{u"DIFFERS  car_b: missing, expected active  (group grp_cars)"_s} << 1;
    // Both forms of tower exist; the expected form stays inactive because tower's state is 0.
    QTest::newRow("both forms present")
        << WorkedExampleControlFile << AgreeingFiles + QStringList{u"tower.bgl"_s}
        << QStringList{u"DIFFERS  tower: both forms present, expected inactive  (object tower)"_s}
        << 1;
#ifndef Q_OS_WIN // Windows file names ignore letter case: such twins cannot exist there
    // Car_A.bgl and car_a.bgl differ only in letter case, and both are listed, sorted, in the one
    // line.
    QTest::newRow("names differing only in letter case")
        << WorkedExampleControlFile << AgreeingFiles + QStringList{u"Car_A.bgl"_s}
        << QStringList{u"DIFFERS  car_a: several names differ only in letter case: "
                       u"Scenery/Car_A.bgl, Scenery/car_a.bgl, expected active  (group grp_cars)"_s}
        << 1;
#endif
    QTest::newRow("state disagrees")
        << WorkedExampleControlFile
        << replaced(AgreeingFiles, u"hangar_n.bgl"_s, {u"hangar_n.bg_"_s})
        << QStringList{u"DIFFERS  hangar_n: inactive, expected active  (object hangar_n)"_s} << 1;
    // A name in another letter case still agrees and keeps status 0, but its line names the actual
    // file.
    QTest::newRow("letter-case variant agrees and is named")
        << WorkedExampleControlFile
        << replaced(AgreeingFiles, u"ground_winter.bgl"_s, {u"Ground_Winter.bgl"_s})
        << QStringList{u"ok       ground_winter: active, letter case differs: "
                       u"Scenery/Ground_Winter.bgl  (switch sw_season)"_s}
        << 0;
    // The switch value 0 makes ground_summer expected active and ground_winter expected inactive,
    // so both files differ and two DIFFERS lines replace two ok lines.
    QTest::newRow("switch value 0 makes alternative 0 the active one")
        << QString(WorkedExampleControlFile).replace(u"season=1"_s, u"season=0"_s) << AgreeingFiles
        << QStringList{u"DIFFERS  ground_summer: inactive, expected active  (switch sw_season)"_s,
                       u"DIFFERS  ground_winter: active, expected inactive  (switch sw_season)"_s}
        << 1;
    // The replaced text ends in a newline, so the whole cars line goes and no longer key that
    // merely starts with it; with no state the group counts as 1 and its files agree.
    QTest::newRow("missing state counts as 1")
        << QString(WorkedExampleControlFile).replace(u"cars=1\n"_s, QString()) << AgreeingFiles
        << QStringList() << 0;
    // A state of 5 matches neither form, so the file differs whatever form it has.
    QTest::newRow("state other than 0 and 1 agrees with nothing")
        << QString(WorkedExampleControlFile).replace(u"tower=0\n"_s, u"tower=5\n"_s)
        << AgreeingFiles
        << QStringList{u"DIFFERS  tower: inactive, state 5 of \"tower\" names no form  "
                       u"(object tower)"_s}
        << 1;
}

void TestSceneryCtl::check()
{
    QFETCH(QString, controlFile);
    QFETCH(QStringList, files);
    QFETCH(QStringList, changedLines);
    QFETCH(int, exitCode);
    TProgramFolder folder;
    prepare(folder, controlFile, files);
    const QString before = snapshot(folder);

    // The six agreeing lines in the order the program checks the example's files; the status
    // column is nine characters wide.
    QStringList expected{u"ok       hangar_n: active  (object hangar_n)"_s,
                         u"ok       tower: inactive  (object tower)"_s,
                         u"ok       car_a: active  (group grp_cars)"_s,
                         u"ok       car_b: active  (group grp_cars)"_s,
                         u"ok       ground_summer: inactive  (switch sw_season)"_s,
                         u"ok       ground_winter: active  (switch sw_season)"_s};
    for (const QString &line : changedLines) {
        // "ok       " and "DIFFERS  " both take nine characters, so the key runs from position 9
        // up to the colon: "DIFFERS  car_b: missing, …" gives "car_b".
        const QString key = line.mid(9, line.indexOf(u':') - 9);
        for (QString &agreeing : expected) {
            // The changed line takes the place of the agreeing line with the same key, so the
            // order of the expected lines stays that of the program.
            if (agreeing.startsWith(u"ok       "_s + key + u':'))
                agreeing = line;
        }
    }
    // Only DIFFERS lines count as differing: the letter-case row gives "6 agree, 0 differ", the
    // switch row "4 agree, 2 differ".
    const qsizetype differing = changedLines.filter(u"DIFFERS"_s).size();
    expected << u"6 files: %1 agree, %2 differ"_s.arg(6 - differing).arg(differing);

    const TRun run = sceneryctl(folder, {u"check"_s});
    QCOMPARE(run.Out, expected);
    QCOMPARE(run.ExitCode, exitCode);
    // check only reads: the folder must be byte for byte as before.
    QCOMPARE(snapshot(folder), before);
}

void TestSceneryCtl::jsonForScripts()
{
    TProgramFolder folder;
    // Only two of the six files exist, one of them in another letter case, so check cannot agree.
    prepare(folder, WorkedExampleControlFile, {u"hangar_n.bg_"_s, u"Tower.bg_"_s});

    // The language is the stored one; entry 2 is the group, as in the text list.
    const QJsonObject list = json(sceneryctl(folder, {u"--json"_s, u"list"_s}));
    QCOMPARE(list.value(u"language"_s).toString(), u"german"_s);
    const QJsonObject group = list.value(u"entries"_s).toArray().at(2).toObject();
    QCOMPARE(group.value(u"key"_s).toString(), u"grp_cars"_s);
    QCOMPARE(group.value(u"kind"_s).toString(), u"group"_s);
    QCOMPARE(group.value(u"text"_s).toString(), u"[Grp] Fahrzeuge"_s);
    QCOMPARE(group.value(u"state"_s).toString(), u"checked"_s);
    // Children sit in their own array under the group; the second one is Bus.
    QCOMPARE(group.value(u"children"_s).toArray().at(1).toObject().value(u"text"_s).toString(),
             u"Bus"_s);

    // --json is accepted after the command word as well as before it.
    const TRun checkRun = sceneryctl(folder, {u"check"_s, u"--json"_s});
    QCOMPARE(checkRun.ExitCode, 1);
    const QJsonObject check = json(checkRun);
    QCOMPARE(check.value(u"agree"_s).toBool(), false);
    const QJsonArray files = check.value(u"files"_s).toArray();
    QCOMPARE(files.size(), 6);
    // Files come in the same order as the text lines: hangar_n first, found inactive while its
    // state wants it active.
    const QJsonObject hangar = files.at(0).toObject();
    QCOMPARE(hangar.value(u"form"_s).toString(), u"inactive"_s);
    QCOMPARE(hangar.value(u"expected"_s).toString(), u"active"_s);
    QCOMPARE(hangar.value(u"agrees"_s).toBool(), false);
    // Tower.bg_ agrees with tower's inactive state; the flag marks the letter-case difference and
    // inactiveName gives the name as it is on disk.
    const QJsonObject tower = files.at(1).toObject();
    QCOMPARE(tower.value(u"agrees"_s).toBool(), true);
    QCOMPARE(tower.value(u"letterCaseVariant"_s).toBool(), true);
    QCOMPARE(tower.value(u"inactiveName"_s).toString(), u"Scenery/Tower.bg_"_s);

    const QJsonObject dryRun = json(
        sceneryctl(folder, {u"apply"_s, u"--dry-run"_s, u"--json"_s, u"--on"_s, u"tower"_s}));
    QCOMPARE(dryRun.value(u"dryRun"_s).toBool(), true);
    // State values are strings, here "1" for tower, the second state.
    QCOMPARE(dryRun.value(u"states"_s).toArray().at(1).toObject(),
             (QJsonObject{{u"key"_s, u"tower"_s}, {u"value"_s, u"1"_s}}));
    // The rename keeps the letter case of the file found on disk: Tower.bg_ becomes Tower.bgl.
    const QJsonObject rename = dryRun.value(u"files"_s).toArray().at(1).toObject();
    QCOMPARE(rename.value(u"action"_s).toString(), u"rename"_s);
    QCOMPARE(rename.value(u"from"_s).toString(), u"Scenery/Tower.bg_"_s);
    QCOMPARE(rename.value(u"to"_s).toString(), u"Scenery/Tower.bgl"_s);
}

void TestSceneryCtl::lint_data()
{
    QTest::addColumn<QString>("controlFile");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("readmes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("exitCode");

    // Both readmes are created in the clean rows, so only the control file and files can cause
    // findings.
    const QStringList readmes{u"liesmich.html"_s, u"readme.html"_s};
    QTest::newRow("clean") << WorkedExampleControlFile << AgreeingFiles << readmes
                           << QStringList{u"0 errors, 0 warnings, 0 information"_s} << 0;
    // The appended line lands in the example's last section, [Checked], as the finding's text
    // shows; information alone still ends with 0.
    QTest::newRow("information alone is clean")
        << WorkedExampleControlFile + u"old_tower=1\n"_s << AgreeingFiles << readmes
        << QStringList{u"information [Checked] old_tower: no entry uses this state key: it is "
                       u"kept as it is"_s,
                       u"0 errors, 0 warnings, 1 information"_s}
        << 0;
    // Without readme.html a warning is given, and any warning makes the exit status 1.
    QTest::newRow("a warning fails")
        << WorkedExampleControlFile << AgreeingFiles << QStringList{u"liesmich.html"_s}
        << QStringList{u"warning     readme.html: readme.html is missing beside the control "
                       u"file: the information window shows no readme in English"_s,
                       u"0 errors, 1 warning, 0 information"_s}
        << 1;
    // mid(1) drops hangar_n.bgl, the first of AgreeingFiles, so neither form of hangar_n exists.
    QTest::newRow("an error fails")
        << WorkedExampleControlFile << AgreeingFiles.mid(1) << readmes
        << QStringList{u"error       [Szenerie] hangar_n: neither Scenery/hangar_n.bgl nor "
                       u"Scenery/hangar_n.bg_ exists"_s,
                       u"1 error, 0 warnings, 0 information"_s}
        << 1;
}

void TestSceneryCtl::lint()
{
    QFETCH(QString, controlFile);
    QFETCH(QStringList, files);
    QFETCH(QStringList, readmes);
    QFETCH(QStringList, expected);
    QFETCH(int, exitCode);
    TProgramFolder folder;
    prepare(folder, controlFile, files);
    // Each readme is created empty; QFile closes it when the loop body ends.
    for (const QString &name : readmes) {
        QFile readme(folder.FilePath(name));
        QVERIFY(readme.open(QIODevice::WriteOnly));
    }
    // Taken after the readmes exist, so only changes made by lint could alter it.
    const QString before = snapshot(folder);

    const TRun run = sceneryctl(folder, {u"lint"_s});
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Out, expected);
    QCOMPARE(run.ExitCode, exitCode);
    QCOMPARE(snapshot(folder), before);
}

// The demo lints clean but for the file it leaves out on purpose, in text and in JSON.
void TestSceneryCtl::lintDemo()
{
    // Runs against the demo folder named by the SC_DEMO_DIR string macro, not a temporary copy;
    // lint only reads it.
    const QStringList demo{u"-C"_s, QStringLiteral(SC_DEMO_DIR)};
    const TRun text = sceneryctl(demo + QStringList{u"lint"_s});
    QCOMPARE(text.Out,
             (QStringList{u"error       [Szenerie] radar: neither Scenery/radar.bgl nor "
                          u"Scenery/radar.bg_ exists"_s,
                          u"1 error, 0 warnings, 0 information"_s}));
    QCOMPARE(text.ExitCode, 1);
    // The same finding in German, including the German counts line.
    const TRun german = sceneryctl(demo + QStringList{u"--language"_s, u"german"_s, u"lint"_s});
    QCOMPARE(german.Out,
             (QStringList{u"Fehler      [Szenerie] radar: weder Scenery/radar.bgl noch "
                          u"Scenery/radar.bg_ existiert"_s,
                          u"1 Fehler, 0 Warnungen, 0 Hinweise"_s}));
    QCOMPARE(german.ExitCode, 1);

    const TRun run = sceneryctl(demo + QStringList{u"--json"_s, u"lint"_s});
    QCOMPARE(run.ExitCode, 1);
    const QJsonObject result = json(run);
    // The default true makes a missing "clean" key fail the comparison instead of passing as
    // false.
    QCOMPARE(result.value(u"clean"_s).toBool(true), false);
    QCOMPARE(result.value(u"errors"_s).toInt(), 1);
    QCOMPARE(result.value(u"warnings"_s).toInt(), 0);
    const QJsonArray findings = result.value(u"findings"_s).toArray();
    QCOMPARE(findings.size(), 1);
    const QJsonObject finding = findings.at(0).toObject();
    QCOMPARE(finding.value(u"level"_s).toString(), u"error"_s);
    QCOMPARE(finding.value(u"kind"_s).toString(), u"file-missing"_s);
    QCOMPARE(finding.value(u"section"_s).toString(), u"Szenerie"_s);
    QCOMPARE(finding.value(u"key"_s).toString(), u"radar"_s);
}

void TestSceneryCtl::dryRunChangesNothingAndForetellsApply()
{
    TProgramFolder folder;
    // A stored word the window would rewrite as "english": the command line never writes it.
    prepare(folder,
            QString(WorkedExampleControlFile).replace(u"Language=german"_s, u"Language=English"_s),
            {u"hangar_n.bgl"_s, u"tower.bg_"_s, u"car_a.bgl"_s, u"car_a.bg_"_s, u"car_b.bgl"_s,
             u"ground_summer.bgl"_s, u"ground_winter.bgl"_s});
    // "Tower" names the object tower in another letter case; the state is still written under
    // tower.
    const QStringList arguments{u"apply"_s, u"--off"_s, u"hangar_n"_s, u"--on"_s,
                                u"Tower"_s, u"--off"_s, u"grp_cars"_s};
    const QString before = snapshot(folder);

    // --dry-run may follow the other options; status 0 because a dry run refuses nothing.
    const TRun dryRun = sceneryctl(folder, arguments + QStringList{u"--dry-run"_s});
    QCOMPARE(dryRun.Err, QString());
    QCOMPARE(dryRun.ExitCode, 0);
    // The dry run wrote neither the control file nor any name.
    QCOMPARE(snapshot(folder), before);
    // The switch's value 1 picks its second alternative: only the first one's file changes.
    QCOMPARE(
        dryRun.Out,
        (QStringList{u"would write [Checked] hangar_n=0"_s, u"would write [Checked] tower=1"_s,
                     u"would write [Checked] cars=0"_s, u"would write [Checked] season=1"_s,
                     u"would rename Scenery/hangar_n.bgl -> Scenery/hangar_n.bg_"_s,
                     u"would rename Scenery/tower.bg_ -> Scenery/tower.bgl"_s,
                     u"would skip Scenery/car_a.bgl: both forms present"_s,
                     u"would rename Scenery/car_b.bgl -> Scenery/car_b.bg_"_s,
                     u"would rename Scenery/ground_summer.bgl -> Scenery/ground_summer.bg_"_s}));

    // The real run does what the dry run told.
    const TRun applied = sceneryctl(folder, arguments);
    // car_a exists in both forms: reported, so the command ends with status 1.
    QCOMPARE(applied.ExitCode, 1);
    // Turns each foretold line into the line apply prints for it.
    QStringList foretold;
    for (QString line : dryRun.Out) {
        // Removes the six characters of "would ", e.g. "would rename Scenery/tower.bg_ ->
        // Scenery/tower.bgl" becomes "rename Scenery/tower.bg_ -> …", then "renamed …".
        line.remove(0, 6); // "would "
        foretold << line.replace(u"write "_s, u"wrote "_s)
                        .replace(u"rename "_s, u"renamed "_s)
                        .replace(u"skip "_s, u"skipped "_s);
    }
    QCOMPARE(applied.Out, foretold);
    // Both forms of car_a are still there; every other file now has the form the new states give
    // it.
    QCOMPARE(folder.SceneryFiles(),
             (QStringList{u"car_a.bg_"_s, u"car_a.bgl"_s, u"car_b.bg_"_s, u"ground_summer.bg_"_s,
                          u"ground_winter.bgl"_s, u"hangar_n.bg_"_s, u"tower.bgl"_s}));
    // apply keeps the stored word's letter case and writes CR LF line ends.
    QVERIFY(folder.ReadControlFile().contains("Language=English\r\n"));
}

void TestSceneryCtl::applyMatchesWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each index is clicked once, in the order given.
    QTest::addColumn<QList<int>>("clicks"); // absolute indices of the window's check boxes

    // Absolute indices: 0 hangar_n, 1 tower, 2 grp_cars, 3 car_a, 4 car_b, 5 sw_season,
    // 6 ground_summer, 7 ground_winter.
    QTest::newRow("loaded states applied as they are") << QStringList() << QList<int>();
    // Clicks 0 and 2 uncheck hangar_n and the whole cars group, as the options do.
    QTest::newRow("object and group unchecked")
        << QStringList{u"--off"_s, u"hangar_n"_s, u"--off"_s, u"grp_cars"_s} << QList<int>{0, 2};
    // Click 1 checks tower; click 6, ground_summer, selects the switch's alternative 0.
    QTest::newRow("object checked, switch to alternative 0")
        << QStringList{u"--on"_s, u"tower"_s, u"--switch"_s, u"sw_season=0"_s} << QList<int>{1, 6};
    // The window needs the same clicks as for the lower-case names, showing that the options
    // ignore letter case.
    QTest::newRow("names in another letter case")
        << QStringList{u"--off"_s, u"HANGAR_N"_s, u"--switch"_s, u"Sw_Season=1"_s}
        << QList<int>{0, 7};
}

void TestSceneryCtl::applyMatchesWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, clicks);
    // Several files disagree with the stored states 1 0 1 1 (car_b.bg_, ground_summer.bgl,
    // ground_winter.bg_), so even the row without changes renames files.
    const QStringList files{u"hangar_n.bgl"_s, u"tower.bg_"_s,         u"car_a.bgl"_s,
                            u"car_b.bg_"_s,    u"ground_summer.bgl"_s, u"ground_winter.bg_"_s};
    // Two identical folders, one changed by the command and one by the window, so their results
    // can be compared.
    TProgramFolder byCommand, byWindow;
    prepare(byCommand, WorkedExampleControlFile, files);
    prepare(byWindow, WorkedExampleControlFile, files);

    const TRun run = sceneryctl(byCommand, QStringList{u"apply"_s} + arguments);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.ExitCode, 0);

    // The window runs against a recording platform for the byWindow folder; the recorded calls are
    // checked after Apply.
    TRecordingPlatform platform(byWindow.ExeName());
    TScenForm1 form(platform);
    form.show();
    // Clicks reach the tree only once the window is shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Expanded so that children such as car_a and ground_summer have check boxes to click.
    form.RzCheckTree1->expandAll();
    for (int index : clicks)
        clickCheckBox(*form.RzCheckTree1, index);
    QTest::mouseClick(form.btnApplyObj, Qt::LeftButton);
    // The window made no call that the recording platform records.
    QCOMPARE(platform.Calls, QStringList());

    // The control files must match byte for byte, and the scenery names must match too.
    QCOMPARE(byCommand.ReadControlFile(), byWindow.ReadControlFile());
    QCOMPARE(byCommand.SceneryFiles(), byWindow.SceneryFiles());
}

// An object and a group whose names differ only in letter case, and a name beyond ASCII.
const QString FoldedNamesControlFile = uR"([Settings]
Language=german
[Szenerie]
Ärger=Ärger
tower=Tower
[Gruppen]
Tower=Türme
[Tower]
Checked=towers
mast=Mast
[Checked]
Ärger=1
tower=1
towers=1
)"_s;

void TestSceneryCtl::namesIgnoreLetterCase_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QString>("err");

    // ärger and ÄRGER name the same entry, even beyond ASCII; the two identical changes do not
    // conflict, and the state is written under the key as stored, Ärger.
    QTest::newRow("one entry named twice, letter case differs")
        << QStringList{u"--off"_s, u"ärger"_s, u"--off"_s, u"ÄRGER"_s} << 0
        << QStringList{u"would write [Checked] Ärger=0"_s, u"would write [Checked] tower=1"_s,
                       u"would write [Checked] towers=1"_s,
                       u"would rename Scenery/Ärger.bgl -> Scenery/Ärger.bg_"_s}
        << QString();
    // TOWER matches the object tower and the group Tower at once; the group's state key is towers,
    // and its member mast is renamed with it.
    QTest::newRow("one name for an object and a group")
        << QStringList{u"--off"_s, u"TOWER"_s} << 0
        << QStringList{u"would write [Checked] Ärger=1"_s, u"would write [Checked] tower=0"_s,
                       u"would write [Checked] towers=0"_s,
                       u"would rename Scenery/tower.bgl -> Scenery/tower.bg_"_s,
                       u"would rename Scenery/mast.bgl -> Scenery/mast.bg_"_s}
        << QString();
    // --on tower and --off Tower reach the same entries with opposite changes; the message names
    // the option that conflicts, and the usage error ends with 2 and no output.
    QTest::newRow("object and group on and off")
        << QStringList{u"--on"_s, u"tower"_s, u"--off"_s, u"ärger"_s, u"--off"_s, u"Tower"_s} << 2
        << QStringList() << u"sceneryctl: conflicting changes for Tower\n"_s;
}

void TestSceneryCtl::namesIgnoreLetterCase()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    TProgramFolder folder;
    // All three entries start active, matching their states of 1.
    prepare(folder, FoldedNamesControlFile, {u"Ärger.bgl"_s, u"tower.bgl"_s, u"mast.bgl"_s});

    // Every row is a dry run, so the folder needs no reset between rows.
    const TRun run = sceneryctl(folder, QStringList{u"apply"_s, u"--dry-run"_s} + arguments);
    QCOMPARE(run.Err, err);
    QCOMPARE(run.ExitCode, exitCode);
    QCOMPARE(run.Out, out);
}

void TestSceneryCtl::usageErrorsChangeNothing_data()
{
    QTest::addColumn<QString>("extraFile"); // besides the control file and the scenery files
    QTest::addColumn<bool>("removeControlFile");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // A valid change before the unknown name is not applied either: the whole command is refused.
    QTest::newRow("unknown name, after a valid one")
        << QString() << false
        << QStringList{u"apply"_s, u"--off"_s, u"tower"_s, u"--on"_s, u"radar"_s}
        << u"sceneryctl: unknown name: radar\n"_s;
    QTest::newRow("--on on a switch")
        << QString() << false << QStringList{u"apply"_s, u"--on"_s, u"sw_season"_s}
        << u"sceneryctl: sw_season is a switch: use --switch sw_season=0 or =1\n"_s;
    QTest::newRow("--switch on a group")
        << QString() << false << QStringList{u"apply"_s, u"--switch"_s, u"grp_cars=1"_s}
        << u"sceneryctl: grp_cars is not a switch\n"_s;
    QTest::newRow("--switch with a value other than 0 and 1")
        << QString() << false << QStringList{u"apply"_s, u"--switch"_s, u"sw_season=2"_s}
        << u"sceneryctl: --switch wants NAME=0 or NAME=1, not sw_season=2\n"_s;
    // The later spelling, TOWER, is the one the message names.
    QTest::newRow("the same entry on and off")
        << QString() << false
        << QStringList{u"apply"_s, u"--on"_s, u"tower"_s, u"--off"_s, u"TOWER"_s}
        << u"sceneryctl: conflicting changes for TOWER\n"_s;
    QTest::newRow("changes outside apply")
        << QString() << false << QStringList{u"list"_s, u"--off"_s, u"tower"_s}
        << u"sceneryctl: --on, --off and --switch belong to apply\n"_s;
    QTest::newRow("changes with undo")
        << QString() << false << QStringList{u"undo"_s, u"--on"_s, u"tower"_s}
        << u"sceneryctl: --on, --off and --switch belong to apply\n"_s;
    QTest::newRow("--dry-run outside apply, undo and restore")
        << QString() << false << QStringList{u"check"_s, u"--dry-run"_s}
        << u"sceneryctl: --dry-run belongs to apply, undo and restore\n"_s;
    QTest::newRow("--dry-run with lint")
        << QString() << false << QStringList{u"lint"_s, u"--dry-run"_s}
        << u"sceneryctl: --dry-run belongs to apply, undo and restore\n"_s;
    QTest::newRow("unknown command")
        << QString() << false << QStringList{u"show"_s}
        << u"sceneryctl: unknown command: show (list, check, apply, undo, restore or lint)\n"_s;
    // This message comes in a different wording from the program's own, with a capital letter and
    // quotes.
    QTest::newRow("unknown option") << QString() << false << QStringList{u"apply"_s, u"--force"_s}
                                    << u"sceneryctl: Unknown option 'force'.\n"_s;
    QTest::newRow("unknown language")
        << QString() << false << QStringList{u"--language"_s, u"french"_s, u"list"_s}
        << u"sceneryctl: unknown language: french (german or english)\n"_s;
    // %folder stands for the absolute folder path and is replaced by the test.
    QTest::newRow("no control file") << QString() << true << QStringList{u"list"_s}
                                     << u"sceneryctl: no control file (*.ini) in %folder\n"_s;
    QTest::newRow("several control files, named")
        << u"other.ini"_s << false << QStringList{u"apply"_s}
        << u"sceneryctl: several control files in %folder: other.ini, XXXX.ini; "
           u"choose one with --control\n"_s;
    QTest::newRow("several control files, one name with an escape sequence")
        << u"other\x1b[31m.ini"_s << false << QStringList{u"apply"_s}
        << u"sceneryctl: several control files in %folder: other\\u001b[31m.ini, XXXX.ini; "
           u"choose one with --control\n"_s;
    // The named file is resolved inside the folder given with -C.
    QTest::newRow("missing control file named")
        << QString() << false << QStringList{u"--control"_s, u"none.ini"_s, u"apply"_s}
        << u"sceneryctl: no such control file: %folder/none.ini\n"_s;
}

void TestSceneryCtl::usageErrorsChangeNothing()
{
    QFETCH(QString, extraFile);
    QFETCH(bool, removeControlFile);
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
#ifdef Q_OS_WIN
    // 0x1b is the escape character this one row puts into a file name.
    if (extraFile.contains(QChar(0x1b)))
        QSKIP("Windows file names cannot hold control characters");
#endif
    TProgramFolder folder;
    // Two files only: usage errors end before any file is looked at.
    prepare(folder, WorkedExampleControlFile, {u"hangar_n.bg_"_s, u"tower.bgl"_s});
    // The extra file is created empty; only its name matters.
    if (!extraFile.isEmpty()) {
        QFile extra(folder.FilePath(extraFile));
        QVERIFY(extra.open(QIODevice::WriteOnly));
    }
    // The control file goes after the scenery files were added, so only it is missing.
    if (removeControlFile)
        QVERIFY(QFile::remove(folder.ControlFile()));
    // Taken after the extra file and the removal, so only the run itself could alter it.
    const QString before = snapshot(folder);

    const TRun run = sceneryctl(folder, arguments);
    // %folder becomes the absolute path, and on Windows every separator, including the one before
    // none.ini, becomes a backslash.
    QCOMPARE(run.Err,
             QDir::toNativeSeparators(
                 QString(error).replace(u"%folder"_s, QDir(folder.Path()).absolutePath())));
    // Usage errors end with 2, print nothing on stdout and change nothing.
    QCOMPARE(run.ExitCode, 2);
    QCOMPARE(run.Out, QStringList());
    QCOMPARE(snapshot(folder), before);
}

void TestSceneryCtl::refusedRenameIsListed_data()
{
    QTest::addColumn<bool>("heldOpen");
    QTest::addColumn<QString>("reason"); // empty: the system's own words
    QTest::newRow("a file that cannot be renamed") << false << QString();
    // Windows refuses to rename a file that another program (the simulator) holds open.
    QTest::newRow("held open by another program")
        << true << u"in use by another program (the simulator?)"_s;
}

void TestSceneryCtl::refusedRenameIsListed()
{
    QFETCH(bool, heldOpen);
    QFETCH(QString, reason);
#ifndef Q_OS_WIN
    if (heldOpen)
        QSKIP("Only Windows refuses to rename a file that another program holds open");
#endif
    TProgramFolder folder;
    // hangar_n.bgl is to be turned off, and car_a.bg_ is renamed to active by the stored state of
    // cars, so there is a second rename that must still happen.
    prepare(folder, WorkedExampleControlFile, {u"hangar_n.bgl"_s, u"car_a.bg_"_s});
    // An open file shares reading and writing but not deletion, as the simulator's do.
    QFile held(folder.FilePath(u"Scenery/hangar_n.bgl"_s));
    // On Windows the file is held open; elsewhere it is made immutable instead, and a file system
    // that cannot do that skips the row.
    if (heldOpen)
        QVERIFY(held.open(QIODevice::ReadOnly));
    else if (!SetImmutable(held.fileName(), true))
        QSKIP("this file system cannot make a file immutable");
    // Clears the immutable mark when the test leaves, even after a failed check, so the temporary
    // folder can be removed; it runs in both rows.
    const auto restore = qScopeGuard([&] { SetImmutable(held.fileName(), false); });

    const TRun run = sceneryctl(folder, {u"apply"_s, u"--off"_s, u"hangar_n"_s});
    // The summary goes to stderr, the refused rename with its reason to stdout.
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Err, u"sceneryctl: 1 file(s) could not be renamed\n"_s);
    const QString refusal = u"could not rename Scenery/hangar_n.bgl -> Scenery/hangar_n.bg_: "_s;
    const QStringList refused = run.Out.filter(refusal);
    QCOMPARE(refused.size(), 1);
    // With no fixed reason, only checks that some text follows the colon.
    if (reason.isEmpty())
        QVERIFY(refused.first().size() > refusal.size()); // the system's reason follows
    else
        QCOMPARE(refused.first(), refusal + reason);
    // The other entries went on, and the states were written.
    QVERIFY(run.Out.contains(u"renamed Scenery/car_a.bg_ -> Scenery/car_a.bgl"_s));
    // The states were written even though a rename failed.
    QVERIFY(folder.ReadControlFile().contains("hangar_n=0\r\n"));
}

void TestSceneryCtl::unwritableControlFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("errorPrefix");
    QTest::newRow("apply") << QStringList{u"apply"_s, u"--off"_s, u"hangar_n"_s}
                           << u"sceneryctl: cannot write the control file: "_s;
    // A dry run foretells the failure instead of the writes and renames Apply would not do.
    QTest::newRow("dry run") << QStringList{u"apply"_s, u"--off"_s, u"hangar_n"_s, u"--dry-run"_s}
                             << u"sceneryctl: apply would stop: "_s;
}

void TestSceneryCtl::unwritableControlFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, errorPrefix);
    TProgramFolder folder;
    prepare(folder, WorkedExampleControlFile, {u"hangar_n.bgl"_s, u"tower.bg_"_s});
    // Taken while the folder is still writable.
    const QString before = snapshot(folder);
    // The whole folder is made unwritable, so the control file cannot be replaced inside it.
    if (!folder.SetWritable(false))
        QSKIP("this file system cannot make a folder immutable");
    const auto restore = qScopeGuard([&] { folder.SetWritable(true); });

    const TRun run = sceneryctl(folder, arguments);
    QCOMPARE(run.ExitCode, 1);
    // The same message text appears in the text and the JSON output; only the prefix before it
    // differs between apply and a dry run.
    const QString error = u"In %1 kann nicht geschrieben werden"_s.arg(
        QDir::toNativeSeparators(folder.ControlFile()));
    QCOMPARE(run.Err, errorPrefix + error + u'\n');
    // Nothing was printed on stdout, so no state counts as written.
    QCOMPARE(run.Out, QStringList()); // no state was written
    const TRun asJson = sceneryctl(folder, arguments + QStringList{u"--json"_s});
    QCOMPARE(asJson.ExitCode, 1);
    // An empty states array: the JSON run wrote no state either.
    QCOMPARE(json(asJson).value(u"states"_s).toArray(), QJsonArray());
    QCOMPARE(json(asJson).value(u"error"_s).toString(), error);
    // Neither run changed the control file or any name.
    QCOMPARE(snapshot(folder), before);
}

void TestSceneryCtl::undoAndRestore_data()
{
    QTest::addColumn<QList<QStringList>>("before"); // commands run first, each must succeed
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out"); // lines the output must hold
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("states"); // hangar_n tower cars season, afterwards

    // Shipped: 1 0 1 1.
    const QStringList offHangar{u"apply"_s, u"--off"_s, u"hangar_n"_s};
    const QStringList summer{u"apply"_s, u"--switch"_s, u"sw_season=0"_s};
    const QStringList undo{u"undo"_s};
    const QStringList restore{u"restore"_s};
    const QString nothingToUndo
        = u"sceneryctl: nothing to undo: no apply has changed a state of this scenery yet\n"_s;

    // offHangar gives 0 0 1 1 and summer 0 0 1 0; undo goes back to before summer, writing
    // season=1 and making ground_winter active again.
    QTest::newRow("undo the last of two applies")
        << QList<QStringList>{offHangar, summer} << undo << 0
        << QStringList{u"wrote [Checked] season=1"_s,
                       u"renamed Scenery/ground_winter.bg_ -> Scenery/ground_winter.bgl"_s}
        << QString() << u"0 0 1 1"_s;
    // An undo is itself undone by the next undo, which brings back 0 0 1 0.
    QTest::newRow("undo twice: the undone apply again")
        << QList<QStringList>{offHangar, summer, undo} << undo << 0 << QStringList() << QString()
        << u"0 0 1 0"_s;
    // The apply without changes keeps the undo point of offHangar, so undo returns to the shipped
    // 1 0 1 1.
    QTest::newRow("an apply that changes nothing keeps the undo")
        << QList<QStringList>{offHangar, {u"apply"_s}} << undo << 0 << QStringList() << QString()
        << u"1 0 1 1"_s;
    // After four applies, restore goes back to the shipped 1 0 1 1; the lines checked are three of
    // those it prints.
    QTest::newRow("restore after several applies")
        << QList<QStringList>{offHangar,
                              {u"apply"_s, u"--on"_s, u"tower"_s},
                              summer,
                              {u"apply"_s, u"--off"_s, u"grp_cars"_s}}
        << restore << 0
        << QStringList{u"wrote [Checked] hangar_n=1"_s, u"wrote [Checked] tower=0"_s,
                       u"renamed Scenery/car_a.bg_ -> Scenery/car_a.bgl"_s}
        << QString() << u"1 0 1 1"_s;
    // Undo after restore brings back the states from before the restore, 0 0 1 0.
    QTest::newRow("a restore is undone like an apply")
        << QList<QStringList>{offHangar, summer, restore} << undo << 0 << QStringList() << QString()
        << u"0 0 1 0"_s;
    // Nothing differs from the shipped states, so restore succeeds without lines to check.
    QTest::newRow("restore before any apply")
        << QList<QStringList>() << restore << 0 << QStringList() << QString() << u"1 0 1 1"_s;
    // The dry run tells the undo but the states stay 0 0 1 1.
    QTest::newRow("undo, dry run")
        << QList<QStringList>{offHangar} << QStringList{u"undo"_s, u"--dry-run"_s} << 0
        << QStringList{u"would write [Checked] hangar_n=1"_s,
                       u"would rename Scenery/hangar_n.bg_ -> Scenery/hangar_n.bgl"_s}
        << QString() << u"0 0 1 1"_s;
    QTest::newRow("restore, dry run")
        << QList<QStringList>{offHangar, summer} << QStringList{u"restore"_s, u"--dry-run"_s} << 0
        << QStringList{u"would write [Checked] season=1"_s,
                       u"would rename Scenery/ground_summer.bgl -> Scenery/ground_summer.bg_"_s}
        << QString() << u"0 0 1 0"_s;
    // Without any apply, undo ends with 1 and the message on stderr.
    QTest::newRow("nothing to undo before any apply")
        << QList<QStringList>() << undo << 1 << QStringList() << nothingToUndo << u"1 0 1 1"_s;
    QTest::newRow("nothing to undo after an apply that changed nothing")
        << QList<QStringList>{{u"apply"_s}} << undo << 1 << QStringList() << nothingToUndo
        << u"1 0 1 1"_s;
    QTest::newRow("nothing to undo, dry run")
        << QList<QStringList>() << QStringList{u"undo"_s, u"--dry-run"_s} << 1 << QStringList()
        << nothingToUndo << u"1 0 1 1"_s;
}

// Undo takes the states from before the last apply that changed one, restore those the scenery
// was shipped with; both apply them at once, files included, as apply does.
void TestSceneryCtl::undoAndRestore()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    QFETCH(QString, states);
    TProgramFolder folder;
    // The files agree with the shipped states before any command runs.
    prepare(folder, WorkedExampleControlFile, filesOf(u"1 0 1 1"_s));
    for (const QStringList &command : before) {
        const TRun run = sceneryctl(folder, command);
        // On failure the message names the preparing command and its stderr.
        QVERIFY2(run.ExitCode == 0, qPrintable(command.join(u' ') + u": "_s + run.Err));
    }
    // Taken after the preparing commands, so it holds the state the tested command starts from.
    const QString earlier = snapshot(folder);

    const TRun run = sceneryctl(folder, arguments);
    QCOMPARE(run.Err, err);
    QCOMPARE(run.ExitCode, exitCode);
    // Each listed line must appear; other lines may surround it.
    for (const QString &line : out)
        QVERIFY2(run.Out.contains(line), qPrintable(run.Out.join(u'\n')));
    QCOMPARE(storedStates(folder), states);
    // After every row the file names agree with the stored states.
    QCOMPARE(folder.SceneryFiles(), filesOf(states));
    // A failed or dry run must leave the folder byte for byte as it was.
    if (exitCode != 0 || arguments.contains(u"--dry-run"_s))
        QCOMPARE(snapshot(folder), earlier);
}

void TestSceneryCtl::undoAndRestoreAsJson()
{
    TProgramFolder folder;
    prepare(folder, WorkedExampleControlFile, filesOf(u"1 0 1 1"_s));
    // Nothing to undo yet: a script that asked for JSON reads the error as JSON.
    const TRun nothing = sceneryctl(folder, {u"undo"_s, u"--json"_s});
    // Status 1 with the error in JSON, not on stderr alone.
    QCOMPARE(nothing.ExitCode, 1);
    QCOMPARE(json(nothing).value(u"error"_s).toString(),
             u"nothing to undo: no apply has changed a state of this scenery yet"_s);
    // After this apply, both undo and restore would set hangar_n back to 1.
    QCOMPARE(sceneryctl(folder, {u"apply"_s, u"--off"_s, u"hangar_n"_s}).ExitCode, 0);

    // The first state and the first file action are hangar_n's for both commands.
    for (const QString &command : {u"undo"_s, u"restore"_s}) {
        const TRun run = sceneryctl(folder, {command, u"--dry-run"_s, u"--json"_s});
        QCOMPARE(run.ExitCode, 0);
        const QJsonObject result = json(run);
        QCOMPARE(result.value(u"dryRun"_s).toBool(), true);
        QCOMPARE(result.value(u"states"_s).toArray().first().toObject(),
                 (QJsonObject{{u"key"_s, u"hangar_n"_s}, {u"value"_s, u"1"_s}}));
        QCOMPARE(result.value(u"files"_s).toArray().first().toObject().value(u"action"_s),
                 u"rename"_s);
    }
    const TRun run = sceneryctl(folder, {u"undo"_s, u"--json"_s});
    QCOMPARE(run.ExitCode, 0);
    // A real run reports dryRun as false.
    QCOMPARE(json(run).value(u"dryRun"_s).toBool(), false);
    QCOMPARE(json(run).value(u"files"_s).toArray().first().toObject().value(u"to"_s),
             u"Scenery/hangar_n.bgl"_s);
    // The undo put hangar_n back to the shipped 1 0 1 1.
    QCOMPARE(storedStates(folder), u"1 0 1 1"_s);
}

void TestSceneryCtl::undoAndRestoreInUnwritableFolder_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("undo") << u"undo"_s;
    QTest::newRow("restore") << u"restore"_s;
}

// Undo and restore go through Apply: a control file that cannot be written stops them before
// any file is renamed, with apply's message.
void TestSceneryCtl::undoAndRestoreInUnwritableFolder()
{
    QFETCH(QString, command);
    TProgramFolder folder;
    prepare(folder, WorkedExampleControlFile, filesOf(u"1 0 1 1"_s));
    // The apply gives undo something to take back and restore something to put back.
    QCOMPARE(sceneryctl(folder, {u"apply"_s, u"--off"_s, u"hangar_n"_s}).ExitCode, 0);
    const QString before = snapshot(folder);
    // Made unwritable only after the apply, so both undo and restore have work they cannot do.
    if (!folder.SetWritable(false))
        QSKIP("this file system cannot make a folder immutable");
    const auto restore = qScopeGuard([&] { folder.SetWritable(true); });

    const TRun run = sceneryctl(folder, {command});
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(
        run.Err,
        u"sceneryctl: cannot write the control file: In %1 kann nicht geschrieben werden\n"_s.arg(
            QDir::toNativeSeparators(folder.ControlFile())));
    // Nothing on stdout: no state was written and no file renamed.
    QCOMPARE(run.Out, QStringList());
    QCOMPARE(snapshot(folder), before);
}

// While another instance holds the scenery's lock, apply changes nothing and says why; reading
// commands and a dry run still work. Once the lock is released, apply goes through.
void TestSceneryCtl::sceneryBusyChangesNothing()
{
    TProgramFolder folder;
    prepare(folder, WorkedExampleControlFile, {u"hangar_n.bgl"_s, u"tower.bg_"_s});
    const QString before = snapshot(folder);
    const QStringList apply{u"apply"_s, u"--off"_s, u"hangar_n"_s};
    {
        // The lock is held by this test process until the end of the block.
        TFolderLock other(folder.Path());
        QVERIFY(other.TryLock());
        // Every changing command is refused the same way while the lock is held.
        const QList<QStringList> commands{apply, {u"undo"_s}, {u"restore"_s}};
        for (const QStringList &command : commands) {
            const TRun run = sceneryctl(folder, command);
            QCOMPARE(run.ExitCode, 1);
            QCOMPARE(
                run.Err,
                u"sceneryctl: another program is changing this scenery; nothing was changed\n"_s);
            QCOMPARE(snapshot(folder), before);
        }
        // A dry run and list only read, so the lock does not stop them.
        QCOMPARE(sceneryctl(folder, apply + QStringList{u"--dry-run"_s}).ExitCode, 0);
        QCOMPARE(sceneryctl(folder, {u"list"_s}).ExitCode, 0);
    }
    // The lock was released at the end of the block.
    QCOMPARE(sceneryctl(folder, apply).ExitCode, 0);
    QVERIFY(snapshot(folder) != before);
}

// A write beyond the user's file-size limit is an error like a full disk, not a silent death.
void TestSceneryCtl::fileSizeLimitIsReported()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no per-process file-size limit");
#endif
    TProgramFolder folder;
    prepare(folder, WorkedExampleControlFile, AgreeingFiles);
    const QString before = snapshot(folder);
    // The limit is half the control file's size, e.g. 300 bytes for a 600-byte file, so writing
    // the control file has to pass it.
    const TRun run
        = sceneryctl(QStringList{u"-C"_s, folder.Path(), u"apply"_s, u"--off"_s, u"hangar_n"_s},
                     folder.ReadControlFile().size() / 2);
    QCOMPARE(run.ExitCode, 1);
    // Reported as a write error in the status text, with status 1.
    QVERIFY2(run.Err.contains(u"kann nicht geschrieben werden"_s), qPrintable(run.Err));
    // The failed write left the old control file and every name unchanged.
    QCOMPARE(snapshot(folder), before);
}

// A control file named with its full path needs no working folder: a deleted one is no error.
void TestSceneryCtl::controlFileNamedWithoutWorkingFolder()
{
#ifdef Q_OS_WIN
    QSKIP("Windows does not let a folder in use be deleted");
#else
    TProgramFolder folder;
    prepare(folder, WorkedExampleControlFile, AgreeingFiles);
    // A parent folder that outlives the removed one, so the test leaves nothing behind.
    QTemporaryDir parent;
    const QByteArray gone = QFile::encodeName(parent.filePath(u"gone"_s));
    QVERIFY(QDir().mkpath(parent.filePath(u"gone"_s)));
    QProcess process;
    // The child changes into the folder and removes it, so sceneryctl starts in a working folder
    // that no longer exists; if chdir fails, nothing is removed.
    process.setChildProcessModifier([gone] {
        if (::chdir(gone.constData()) == 0)
            ::rmdir(gone.constData());
    });
    // No -C: the control file is named by its full path alone.
    process.start(QStringLiteral(SC_SCENERYCTL),
                  {u"--control"_s, folder.ControlFile(), u"apply"_s, u"--off"_s, u"hangar_n"_s});
    QVERIFY(process.waitForFinished(-1));
    // Nothing on stderr: the missing working folder caused no error.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    // The apply did its work: hangar_n is now inactive.
    QVERIFY(folder.SceneryFiles().contains(u"hangar_n.bg_"_s));
#endif
}

void TestSceneryCtl::folderLinkLeadingOut_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedLine");
    // The key holds a backslash, sub\victim, and names a file in the folder beneath Scenery.
    QTest::newRow("check") << QStringList{u"check"_s}
                           << u"DIFFERS  sub\\victim: outside the Scenery folder, expected active  "
                              u"(object sub\\victim)"_s;
    QTest::newRow("apply") << QStringList{u"apply"_s, u"--off"_s, u"sub\\victim"_s}
                           << u"skipped Scenery/sub\\victim.bgl: outside the Scenery folder"_s;
}

// A folder inside Scenery that is a link to a folder elsewhere leads out of it: the key's text
// alone does not show that.
void TestSceneryCtl::folderLinkLeadingOut()
{
#ifdef Q_OS_WIN
    QSKIP("symbolic links need rights that Windows users seldom have");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedLine);
    // elsewhere only provides the folder the link leads to.
    TProgramFolder folder, elsewhere;
    // A minimal control file with one object whose state is 1.
    prepare(folder, u"[Szenerie]\nsub\\victim=Opfer\n[Checked]\nsub\\victim=1\n"_s, {});
    elsewhere.AddSceneryFiles({u"victim.bgl"_s});
    // Scenery/sub becomes a link to elsewhere's Scenery folder, where victim.bgl lives.
    QVERIFY(QFile::link(elsewhere.FilePath(u"Scenery"_s), folder.FilePath(u"Scenery/sub"_s)));

    const TRun run = sceneryctl(folder, arguments);
    QVERIFY2(run.Out.contains(expectedLine), qPrintable(run.Out.join(u'\n')));
    // The file outside was not renamed by either command.
    QCOMPARE(elsewhere.SceneryFiles(), QStringList{u"victim.bgl"_s});
}

void TestSceneryCtl::sceneryBesideControlFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedLine");
    QTest::addColumn<QStringList>("expectedFiles");
    // apply turns hangar_n off in the control file's own folder; tower.bg_ stays as it was.
    QTest::newRow("apply") << QStringList{u"apply"_s, u"--off"_s, u"hangar_n"_s} << 0
                           << u"renamed Scenery/hangar_n.bgl -> Scenery/hangar_n.bg_"_s
                           << QStringList{u"hangar_n.bg_"_s, u"tower.bg_"_s};
    // check finds hangar_n active beside the control file and ends with 1 because the example's
    // other files are missing there.
    QTest::newRow("check") << QStringList{u"check"_s} << 1
                           << u"ok       hangar_n: active  (object hangar_n)"_s
                           << QStringList{u"hangar_n.bgl"_s, u"tower.bg_"_s};
}

// A control file named in another folder brings its own Scenery folder, whatever -C says.
void TestSceneryCtl::sceneryBesideControlFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedLine);
    QFETCH(QStringList, expectedFiles);
    TProgramFolder folder, elsewhere;
    prepare(folder, WorkedExampleControlFile, {u"hangar_n.bgl"_s, u"tower.bg_"_s});
    // A file of the same name in the other form, which must stay untouched.
    elsewhere.AddSceneryFiles({u"hangar_n.bg_"_s});
    // Without its control file, elsewhere could not serve as the folder on its own.
    QFile::remove(elsewhere.ControlFile());

    // -C names elsewhere, while --control names the file in folder.
    const TRun run
        = sceneryctl(elsewhere, QStringList{u"--control"_s, folder.ControlFile()} + arguments);
    QCOMPARE(run.Err, QString());
    QVERIFY2(run.Out.contains(expectedLine), qPrintable(run.Out.join(u'\n')));
    QCOMPARE(run.ExitCode, exitCode); // the other files of the example are missing
    QCOMPARE(folder.SceneryFiles(), expectedFiles);
    // elsewhere's hangar_n.bg_ was neither renamed nor looked at as the file to change.
    QCOMPARE(elsewhere.SceneryFiles(), QStringList{u"hangar_n.bg_"_s});
}

void TestSceneryCtl::controlCharactersAreShownEscaped_data()
{
    QTest::addColumn<QString>("caption"); // of hangar_n in the control file
    QTest::addColumn<QString>("shown");
    // A control file must not be able to drive the terminal (clear it, retitle it, recolour it).
    QTest::newRow("escape sequence") << u"Hangar \x1b[2JNord"_s << u"Hangar \\u001b[2JNord"_s;
    // DEL (0x7f) is escaped like the C0 controls.
    QTest::newRow("bell and delete") << u"Hangar\x07\x7fNord"_s << u"Hangar\\u0007\\u007fNord"_s;
    QTest::newRow("tab") << u"Hangar\tNord"_s << u"Hangar\\tNord"_s;
    // U+009B is a C1 control read from the UTF-8 file; it is escaped too.
    QTest::newRow("C1 control from a UTF-8 file")
        << u"Hangar \u009b2JNord"_s << u"Hangar \\u009b2JNord"_s;
    // Letters and signs beyond ASCII are printed as they are.
    QTest::newRow("letters and signs stay") << u"Hängar № 1 ✈"_s << u"Hängar № 1 ✈"_s;
}

void TestSceneryCtl::controlCharactersAreShownEscaped()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    TProgramFolder folder;
    // Files are added first, then the control file is written here directly, as UTF-8 with CR LF
    // line ends.
    folder.AddSceneryFiles(AgreeingFiles);
    QFile file(folder.ControlFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(WorkedExampleControlFile)
                   .replace(u"hangar_n=Hangar Nord"_s, u"hangar_n="_s + caption)
                   .replace(u"\n"_s, u"\r\n"_s)
                   .toUtf8());
    file.close();

    const TRun run = sceneryctl(folder, {u"list"_s});
    QCOMPARE(run.ExitCode, 0);
    // value(0) gives an empty string when nothing was printed, so that case fails the comparison
    // too; the first line is hangar_n's.
    QCOMPARE(run.Out.value(0), u"[x] "_s + shown + u"  (hangar_n)"_s);
}

void TestSceneryCtl::controlFileThatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Opening a FIFO for reading waits for a writer: the command would hang.
    QTest::newRow("FIFO") << u"FIFO"_s << u"not a regular file"_s;
    QTest::newRow("link to a device") << u"device"_s << u"not a regular file"_s;
    // The accessor reads a file larger than its limit as empty: that is no empty tree.
    QTest::newRow("larger than the accessor reads")
        << u"large"_s << u"larger than %1 bytes"_s.arg(MaxControlFileSize);
}

void TestSceneryCtl::controlFileThatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TProgramFolder folder;
    prepare(folder, WorkedExampleControlFile, AgreeingFiles);
    const QByteArray content = folder.ReadControlFile();
    // Only the FIFO row creates one; it lives until the end of the test.
    std::optional<TReleasedFifo> fifo;
    if (kind == u"large") {
        // Sparse: the size counts, not the bytes written.
        QFile file(folder.ControlFile());
        // One byte beyond MaxControlFileSize, so the size check refuses it before a single byte is
        // read.
        QVERIFY(file.resize(MaxControlFileSize + 1));
    } else {
#ifdef Q_OS_WIN
        QSKIP("Windows has neither FIFOs nor devices in its file system");
#endif
        // Removed first, so a FIFO or link can take its name.
        QVERIFY(QFile::remove(folder.ControlFile()));
        if (kind == u"FIFO")
            QVERIFY(fifo.emplace(folder.ControlFile(), content).Created());
        else
            QVERIFY(QFile::link(u"/dev/zero"_s, folder.ControlFile()));
    }

    const TRun run = sceneryctl(folder, {u"list"_s});
    // The path is the absolute one of XXXX.ini, the folder's control file, followed by the reason
    // that platform/regularfile.cpp gives.
    QCOMPARE(
        run.Err,
        u"sceneryctl: cannot read the control file %1: %2\n"_s.arg(
            QDir::toNativeSeparators(QDir(folder.Path()).absoluteFilePath(u"XXXX.ini"_s)), reason));
    // A control file that cannot be read is a failure, status 1, not a usage error.
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QStringList());
}

// QTEST_MAIN makes the application object the window tests need and runs every slot.
QTEST_MAIN(TestSceneryCtl)
#include "tst_sceneryctl.moc"
