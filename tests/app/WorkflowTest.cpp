// The conversion workflow: menu states after each step, the sets it builds, saving and
// the language change.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "WorkflowFixture.h"
#include "files/TargetFileSaver.h"
#include "model/Utf8Path.h"

namespace paramorph::apptest {
namespace {

using M = MenuItem;

// Menu states (see MenuSnapshot) at the points of the workflow.
constexpr std::string_view kNoTool =
    "File:D Open:D Store:D StoreAt:D Terminate:E Convert:D ConvertKR3:D DefaultKR4:D ClearKR4S:D "
    "View:D "
    "KR4ParOnly:E ShowLogFile:E Extras:E Language:E StartTessaro:Dh Info:E DriveInfo:D ReadMe:E "
    "VersionInfo:E";
// Differs from kNoTool in two entries only, File and Open, which go from D to E. A start that
// finds its tool therefore offers nothing more than opening a file.
constexpr std::string_view kStarted =
    "File:E Open:E Store:D StoreAt:D Terminate:E Convert:D ConvertKR3:D DefaultKR4:D ClearKR4S:D "
    "View:D "
    "KR4ParOnly:E ShowLogFile:E Extras:E Language:E StartTessaro:Dh Info:E DriveInfo:D ReadMe:E "
    "VersionInfo:E";
// Against kStarted an opened source turns Convert, ConvertKR3, DefaultKR4, View and DriveInfo to
// E. ShowLogFile goes the other way, from E to D, because there is no log for this source yet, and
// StartTessaro is D without the h. Store, StoreAt and ClearKR4S stay D until a target set exists.
constexpr std::string_view kSourceShown =
    "File:E Open:E Store:D StoreAt:D Terminate:E Convert:E ConvertKR3:E DefaultKR4:E ClearKR4S:D "
    "View:E "
    "KR4ParOnly:E ShowLogFile:D Extras:E Language:E StartTessaro:D Info:E DriveInfo:E ReadMe:E "
    "VersionInfo:E";
// Adds Store, StoreAt and ClearKR4S to kSourceShown. ShowLogFile and StartTessaro remain D: both
// work on written files, and a set that is merely shown has none.
constexpr std::string_view kTargetShown =
    "File:E Open:E Store:E StoreAt:E Terminate:E Convert:E ConvertKR3:E DefaultKR4:E ClearKR4S:E "
    "View:E "
    "KR4ParOnly:E ShowLogFile:D Extras:E Language:E StartTessaro:D Info:E DriveInfo:E ReadMe:E "
    "VersionInfo:E";
// Adds ShowLogFile and StartTessaro to kTargetShown. A later failed save or an edit does not take
// these two back, so the tests also use this string after a refused Save As.
constexpr std::string_view kSaved =
    "File:E Open:E Store:E StoreAt:E Terminate:E Convert:E ConvertKR3:E DefaultKR4:E ClearKR4S:E "
    "View:E "
    "KR4ParOnly:E ShowLogFile:E Extras:E Language:E StartTessaro:E Info:E DriveInfo:E ReadMe:E "
    "VersionInfo:E";
// Differs from kSaved in ClearKR4S alone. Store and StoreAt stay E without a target set, which is
// what lets the headers be saved on their own after a delete.
constexpr std::string_view kSavedThenDeleted =
    "File:E Open:E Store:E StoreAt:E Terminate:E Convert:E ConvertKR3:E DefaultKR4:E ClearKR4S:D "
    "View:E "
    "KR4ParOnly:E ShowLogFile:E Extras:E Language:E StartTessaro:E Info:E DriveInfo:E ReadMe:E "
    "VersionInfo:E";

// Puts the whole menu into one string, so a step that changes an item it should leave alone fails
// the comparison even if the test does not name that item.
std::string Snapshot(const Workflow& workflow) { return MenuSnapshot(workflow.Menu()); }

// The registry text holds nothing but its heading line, so no tool can be found in it. Initialise
// then returns false after one message, and the menu stays at kNoTool. With no tool there is no
// tool language to follow, and the message comes in German.
TEST_F(WorkflowTest, NoToolEndsTheProgramWithMessage51InGerman) {
    inst = std::make_unique<Installation>(Installation::Tool::Tessaro);
    auto empty =
        RegFileRegistry::Parse("Windows Registry Editor Version 5.00\r\n", "r.reg", {}).registry;
    // Replaces the fixture's usual context by one on the empty registry. The context has to be
    // built before the workflow, which takes it by dereferencing the pointer.
    context = std::make_unique<AppContext>(host, *empty);
    workflow = std::make_unique<Workflow>(*context, locale, clock);
    EXPECT_FALSE(workflow->Initialise());
    EXPECT_EQ(host.MessageNumbers(), std::vector<int>{51});
    // rfind with start position 0 can match at the beginning only, so this checks how the text
    // starts and leaves the rest of it open. The name r.reg given to Parse comes back in the
    // second line of the message.
    EXPECT_EQ(
        host.messages[0].text.rfind(
            "Tessaro oder Omnivo nicht installiert. Konvertierung nicht möglich!\n(r.reg)\n", 0),
        0u)
        << host.messages[0].text;
    EXPECT_EQ(Snapshot(*workflow), kNoTool);
}

// The tool is set to French and no file is opened. The interface captions, the log markers and the
// extension of the description texts must all follow that one setting as soon as Initialise has
// run.
TEST_F(WorkflowTest, StartUpStateAndCaptionsInTheToolsLanguage) {
    ASSERT_TRUE(Start(Installation::Tool::Tessaro, "French"));
    EXPECT_EQ(Snapshot(*workflow), kStarted);
    const MenuState& menu = workflow->Menu();
    EXPECT_EQ(menu.windowCaption, "Paramorph");
    EXPECT_EQ(menu[M::mnuFile].caption, "Fichier");
    EXPECT_EQ(menu[M::mnuStore].caption, "Enregistrer (fichier KORVEL 4 Standard)");
    EXPECT_EQ(menu[M::mnuReadMe].caption, "Read.me");
    EXPECT_EQ(menu.sourceColumnCaptions[0], "N° P");
    // An empty heading is a proper value for this column. The check on index 7 below shows that
    // the target headings were loaded.
    EXPECT_EQ(menu.targetColumnCaptions[2], "");
    EXPECT_EQ(menu.targetColumnCaptions[7], "Texte d'indice");
    EXPECT_EQ(workflow->CurrentLogTexts().markerDefault, "RU:");
    EXPECT_EQ(menu.startPictureText, "Copyright © 2026 les développeurs de Paramorph");
    EXPECT_TRUE(menu.startPictureVisible);
    EXPECT_FALSE(menu.sourceGridVisible);
    EXPECT_EQ(context->TextExtension(), ".fra");
    // Usable is asked beside the snapshot because it is the question the program puts before
    // running a command; here it must refuse the conversion and allow Open.
    EXPECT_FALSE(menu.Usable(M::mnuConvertKR3));
    EXPECT_TRUE(menu.Usable(M::mnuOpen));
    EXPECT_TRUE(host.messages.empty());
}

// Two separate fallbacks meet here: for a language that is not known the description texts fall
// back to English, the interface to German. The two must not be merged into one setting, as the
// last two checks see both at once.
TEST_F(WorkflowTest, UnknownToolLanguageGivesEnglishTextsAndAGermanInterface) {
    ASSERT_TRUE(Start(Installation::Tool::Tessaro, "portuguese"));
    EXPECT_EQ(context->TextExtension(), ".eng");
    EXPECT_EQ(context->UiLanguageId(), LanguageGerman);
    EXPECT_EQ(workflow->Menu()[M::mnuFile].caption, "Datei");
    inst->AddStandardVersions();
    ASSERT_TRUE(workflow->OpenFile(inst->File("motor.dnl", SourceDnl())));
    // The parameter's name comes from the English description file, while the grid caption on the
    // next line has the German wording "Standard - Parameter". In an English interface that
    // caption ends in "Standard parameter".
    EXPECT_EQ(Source("2.0").text(), "Rated current");
    EXPECT_EQ(workflow->Menu().sourceGridCaption, "KORVEL 3  Standard - Parameter");
}

// The range limits only the search through the description files. The same version 104 is accepted
// when the file's own header names it, as in the tests that use StartAndOpen.
TEST_F(WorkflowTest, SourceWithoutHeaderAndWithoutAnyVersionInRange) {
    ASSERT_TRUE(Start());
    inst->AddStandardVersions();  // source 104 only: beyond the range of the search
    EXPECT_FALSE(workflow->OpenFile(inst->File("plain.dnl", SourceDnlWithoutHeader())));
    EXPECT_EQ(host.MessageNumbers(), std::vector<int>{62});
    // No version was found, so the name in the message has nothing between "krst_" and ".zzz".
    EXPECT_EQ(host.messages[0].value, (inst->SourceFolder() / "krst_.zzz").string());
    // With no candidate there is nothing to choose from, so the version dialog must not come up
    // with an empty list.
    EXPECT_TRUE(host.versionQuestions.empty());
    EXPECT_FALSE(workflow->Menu().Usable(M::mnuConvertKR3));
}

// Open fills the source side alone. Both grids become visible, but ColKR4 stays null and editing
// stays off until a conversion or the defaults build a target set.
TEST_F(WorkflowTest, OpenLoadsTheSourceSideAndSetsTheLineCaptions) {
    StartAndOpen();
    EXPECT_EQ(Snapshot(*workflow), kSourceShown);
    const MenuState& menu = workflow->Menu();
    EXPECT_EQ(menu.windowCaption, "Paramorph: Convert KORVEL 3 Standard to KORVEL 4 Standard");
    // The source caption has two blanks before "Standard" and the target caption has one. The
    // comparison is exact, so tidying up the caption text breaks this test.
    EXPECT_EQ(menu.sourceGridCaption, "KORVEL 3  Standard parameter");
    EXPECT_EQ(menu.targetGridCaption, "KORVEL 4 Standard parameter");
    EXPECT_TRUE(menu[M::mnuLine2].visible);
    EXPECT_FALSE(menu.startPictureVisible);
    EXPECT_TRUE(menu.sourceGridVisible);
    EXPECT_TRUE(menu.targetGridVisible);
    EXPECT_FALSE(menu.targetEditing);
    EXPECT_TRUE(workflow->SourceLoaded());
    EXPECT_FALSE(workflow->TargetShown());
    EXPECT_EQ(workflow->DriveLine(), DriveLineStandard);
    EXPECT_FALSE(workflow->NoHeader());
    EXPECT_EQ(context->SourceVersion(), "104");
    // The source prefix already ends in the version from the file's header, 104. The target prefix
    // is still the bare "kr4s_", because the target version is settled by the first Convert and
    // not by Open.
    EXPECT_EQ(workflow->SourcePrefix(), "krst_104");
    EXPECT_EQ(workflow->TargetPrefix(), "kr4s_");
    EXPECT_EQ(context->HostKind(), HostTessaro);
    EXPECT_EQ(context->SourceHeader()[2], ";Drive: Pump 4");
    EXPECT_EQ(Source("2.0").SValue(), "12.50");
    EXPECT_EQ(Source("2.0").text(), "Rated current");
    EXPECT_EQ(workflow->ColKR4(), nullptr);
    // A depth of zero together with at least one call shows that the busy state was entered and
    // left again. A return path that skips the leaving would keep the depth above zero.
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_GT(host.busyCalls, 0);
}

TEST_F(WorkflowTest, OpenThroughTheDialog) {
    ASSERT_TRUE(Start());
    inst->AddStandardVersions();
    // The scripted host hands out queued answers in place of dialogs, so an answer has to be in
    // the queue before the call that asks for it.
    host.openAnswers = {inst->File("motor.dnl", SourceDnl())};
    EXPECT_TRUE(workflow->Open());
    // The filter is made of pairs, a label and its pattern, separated by bars: "KR3 (*.dnl)" with
    // "*.dnl", then "*.*" with itself.
    EXPECT_EQ(host.openFilters, std::vector<std::string>{"KR3 (*.dnl)|*.dnl|*.*|*.*"});
    EXPECT_EQ(Snapshot(*workflow), kSourceShown);
}

// Three source versions are on disk and two of them are offered, in ascending order. The chosen
// one goes into the context and into the source prefix, just as a version from a header would.
TEST_F(WorkflowTest, SourceWithoutHeaderTakesItsVersionFromTheDescriptionFiles) {
    ASSERT_TRUE(Start());
    inst->AddSourceVersion("003");
    inst->AddSourceVersion("050");
    inst->AddSourceVersion("104");  // beyond the source range: never offered
    inst->AddTargetVersion("012");
    host.versionAnswers = {"003"};
    ASSERT_TRUE(workflow->OpenFile(inst->File("plain.dnl", SourceDnlWithoutHeader())));
    // The missing header is remembered after the version has been chosen. The answer supplies the
    // version only; it does not make up a header.
    EXPECT_TRUE(workflow->NoHeader());
    ASSERT_EQ(host.versionQuestions.size(), 1u);
    EXPECT_EQ(host.versionQuestions[0].candidates, (std::vector<std::string>{"003", "050"}));
    EXPECT_EQ(context->SourceVersion(), "003");
    EXPECT_EQ(workflow->SourcePrefix(), "krst_003");
    // Without a header there is nothing to show as drive information.
    EXPECT_FALSE(workflow->Menu()[M::mnuDriveInfo].enabled);
}

// A header may be there and still end before the line with the version. Three header lines are not
// enough, so the version is searched as if there were no header. No answer is queued because 012
// is the single candidate.
TEST_F(WorkflowTest, HeaderWithoutVersionLineAlsoTakesTheVersionFromTheDescriptionFiles) {
    ASSERT_TRUE(Start());
    inst->AddSourceVersion("012");
    inst->AddTargetVersion("012");
    const std::string dnl =
        ";Date:\r\n;Device identification: no\r\n;Drive\r\n" + SourceDnlWithoutHeader();
    ASSERT_TRUE(workflow->OpenFile(inst->File("short.dnl", dnl)));
    EXPECT_EQ(context->SourceVersion(), "012");
    EXPECT_TRUE(host.messages.empty());
}

// Convert fills the target side from the loaded source. The checks cover the different ends a
// parameter can come to: copied with a value, left open as not converted, and read-only. It also
// settles the target version, which Open had left undecided.
TEST_F(WorkflowTest, ConvertBuildsAFreshTargetSetAndEnablesSaving) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    EXPECT_TRUE(workflow->TargetShown());
    EXPECT_TRUE(workflow->Menu().targetEditing);
    EXPECT_EQ(workflow->Origin(), TargetOrigin::Converted);
    EXPECT_EQ(context->TargetVersion(), "012");
    EXPECT_EQ(Target("1120.0").SValue(), "12.50");
    EXPECT_EQ(Target("1120.0").loginfo().ParType(), ParTypeCopied);
    EXPECT_EQ(Target("1135.0").SValue(), "1.50");
    EXPECT_EQ(Target("5.0").valueText(), "V/f linear");
    EXPECT_EQ(Target("1200.0").loginfo().ParType(), ParTypeNotConverted);
    EXPECT_EQ(Target("9.0").loginfo().ParType(), ParTypeReadOnly);
    // The date and time come from the clock passed to the workflow, so the header can be compared
    // as a fixed text.
    EXPECT_EQ(workflow->TargetHeader()[0], ";Date:\t04.03.2026\tTime:\t05:06:07");
    // The version is written with a point before its last digit: 012 becomes "01.2".
    EXPECT_EQ(workflow->TargetHeader()[4], ";Device version:\t01.2");
    // The source lists start with their two fixed entries.
    ASSERT_NE(workflow->BinectorSources(), nullptr);
    EXPECT_EQ(workflow->BinectorSources()->At(0).key(), "0.0");
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(WorkflowTest, ConvertTwiceReplacesTheSetAndItsEdits) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    // This pointer belongs to the first set and must not be used after the second Convert, which
    // replaces that set. The checks below look the record up again by its key.
    CParameterKR4* first = &Target("1200.0");
    first->SetSValue("4");
    first->loginfo().SetParType(ParTypeUserInput);
    ASSERT_EQ(first->SValue(), "4");
    ASSERT_TRUE(workflow->Convert());  // the unsaved conversion is discarded (asked first)
    EXPECT_EQ(host.unsavedQuestions, 1);
    // An empty value together with ParTypeNotConverted is the state of a parameter nobody has
    // decided yet. Both must come back, since the value and its mark are set separately above.
    EXPECT_EQ(Target("1200.0").SValue(), "");
    EXPECT_EQ(Target("1200.0").loginfo().ParType(), ParTypeNotConverted);
    // The second run starts from fresh records: the lists hold one entry, not two.
    ASSERT_NE(Target("1120.0").loginfo().PeekColKR3Objects(), nullptr);
    EXPECT_EQ(Target("1120.0").loginfo().PeekColKR3Objects()->size(), 1u);
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
}

// The candidates are listed in ascending order and the last of them, 100, is preselected. The
// answer 012 shows that the choice made in the dialog counts and not the preselection.
TEST_F(WorkflowTest, SeveralTargetVersionsAskWithTheHighestPreselected) {
    ASSERT_TRUE(Start());
    inst->AddStandardVersions();
    inst->AddTargetVersion("010");
    inst->AddTargetVersion("100");
    ASSERT_TRUE(workflow->OpenFile(inst->File("motor.dnl", SourceDnl())));
    // Queued after OpenFile because the target version is asked for by Convert. The source version
    // was read from the header without a question.
    host.versionAnswers = {"012"};
    ASSERT_TRUE(workflow->Convert());
    ASSERT_EQ(host.versionQuestions.size(), 1u);
    EXPECT_EQ(host.versionQuestions[0].kind, VersionKind::Target);
    EXPECT_EQ(host.versionQuestions[0].candidates, (std::vector<std::string>{"010", "012", "100"}));
    EXPECT_EQ(host.versionQuestions[0].preselected, "100");
    EXPECT_EQ(context->TargetVersion(), "012");
}

// Cancel in a version dialog stops the Open or Convert that asked: the file, the target
// set with its edits and the versions in use stay as they were, without a message.
TEST_F(WorkflowTest, CancelledVersionDialogLeavesEverythingAsItWas) {
    ASSERT_TRUE(Start());
    inst->AddStandardVersions();
    inst->AddTargetVersion("100");
    ASSERT_TRUE(workflow->OpenFile(inst->File("motor.dnl", SourceDnl())));
    host.versionAnswers = {"012"};
    ASSERT_TRUE(workflow->Convert());
    // Kept to compare addresses later. Finding the same record at the same address proves that the
    // set was not rebuilt, which equal values alone would not show.
    CParameterKR4* edited = workflow->ColKR4()->Find("1120.0");
    ASSERT_NE(edited, nullptr);
    ASSERT_TRUE(Edit("1120.0", "20.00"));

    host.versionAnswers = {""};  // Cancel in the target version dialog
    EXPECT_FALSE(workflow->Convert());
    // One question came from the successful Convert and one from the cancelled one. The version in
    // use is no reason to skip the dialog on the next Convert.
    EXPECT_EQ(host.versionQuestions.size(), 2u);
    EXPECT_EQ(workflow->ColKR4()->Find("1120.0"), edited);
    EXPECT_EQ(edited->SValue(), "20.00");
    EXPECT_TRUE(workflow->HasUnsavedChanges());
    EXPECT_EQ(context->TargetVersion(), "012");
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);

    // A source file without a header asks for the source version; Cancel keeps the file
    // that is open (and its target set).
    inst->AddSourceVersion("003");
    inst->AddSourceVersion("050");
    const std::string before = context->SourceVersion();
    // Discard only allows the step to go on. As the step then stops at the version dialog, the
    // edited set must still be there; it may be dropped only once the new file has been taken.
    host.unsavedAnswers = {UnsavedAnswer::Discard};
    host.versionAnswers = {""};
    EXPECT_FALSE(workflow->OpenFile(inst->File("plain.dnl", SourceDnlWithoutHeader())));
    EXPECT_FALSE(workflow->NoHeader());
    EXPECT_EQ(context->SourceVersion(), before);
    EXPECT_EQ(workflow->ColKR4()->Find("1120.0"), edited);
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    EXPECT_TRUE(host.messages.empty());
}

// With no target set yet, AcceptDefaults builds one itself and gives every record its default. The
// origin becomes Defaults, which a later language change relies on to build the same kind of set
// again.
TEST_F(WorkflowTest, AcceptDefaultsOnAFreshSourceGivesTheWholeSetItsDefaults) {
    StartAndOpen();
    ASSERT_TRUE(workflow->AcceptDefaults());
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    EXPECT_EQ(workflow->Origin(), TargetOrigin::Defaults);
    for (CParameterKR4& record : *workflow->ColKR4()) {
        // Adds the key to the output of a failed check, as the loop runs over the whole set.
        SCOPED_TRACE(record.key());
        EXPECT_EQ(record.SValue(), record.SDefault());
        // Read-only records get their default as a value too, but keep their own mark, so they are
        // not taken for parameters that were decided by accepting defaults.
        EXPECT_EQ(record.loginfo().ParType(), record.ReadOnly() ? ParTypeReadOnly : ParTypeDefault);
    }
    EXPECT_EQ(Target("5.0").valueText(), "V/f linear");
    EXPECT_EQ(Target("2000.2").SValue(), "60.00");
    EXPECT_EQ(Target("9.0").SValue(), "120");
    // A target set built from defaults gets a header of its own. There is no earlier conversion it
    // could have come from.
    EXPECT_EQ(workflow->TargetHeader()[3], ";Device type:\tKORVEL 4 Standard");
}

TEST_F(WorkflowTest, AcceptDefaultsAfterAConversionFillsOnlyWhatStayedOpen) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    // A copy, not a reference, so that the comparison at the end sees a header that was changed in
    // place.
    const HeaderLines header = workflow->TargetHeader();
    ASSERT_TRUE(workflow->AcceptDefaults());
    EXPECT_EQ(Target("1120.0").SValue(), "12.50");
    EXPECT_EQ(Target("1120.0").loginfo().ParType(), ParTypeCopied);
    EXPECT_EQ(Target("1200.0").SValue(), "0");
    EXPECT_EQ(Target("1200.0").loginfo().ParType(), ParTypeDefault);
    EXPECT_EQ(Target("2000.1").SValue(), "50.00");
    EXPECT_EQ(Target("9.0").SValue(), "120");
    EXPECT_EQ(Target("9.0").loginfo().ParType(), ParTypeReadOnly);
    // Filling the gaps does not turn the set into one of defaults. Its origin still says that it
    // came from the source file.
    EXPECT_EQ(workflow->Origin(), TargetOrigin::Converted);
    EXPECT_EQ(workflow->TargetHeader(), header);  // the conversion's header stays
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
}

// The first Save has no target file and therefore asks as Save As does. From then on Save writes
// to the last name that was saved successfully, whether that came from Save or from Save As.
TEST_F(WorkflowTest, SaveAsksForANameOnceThenWritesTheSameFilesAgain) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    const std::string target = (inst->folder / "out/motor4.dnl").string();
    // The folder must exist before the save, which does not create missing folders.
    inst->folder.MakeFolder("out");
    host.saveAnswers = {target};
    ASSERT_TRUE(workflow->Save());
    ASSERT_EQ(host.saveQuestions.size(), 1u);
    EXPECT_EQ(host.saveQuestions[0].filter, "KR4 (*.dnl)|*.dnl|*.*|*.*");
    // The dialog proposes the source's name with "_kr4" in the source's folder.
    EXPECT_EQ(host.saveQuestions[0].initialName, (inst->folder / "work/motor_kr4.dnl").string());
    EXPECT_EQ(workflow->TargetFile(), target);
    // The log goes beside the target under the same name with the extension .log, so choosing the
    // target's name settles the log's name as well.
    EXPECT_EQ(workflow->LogFile(), (inst->folder / "out/motor4.log").string());
    EXPECT_EQ(Snapshot(*workflow), kSaved);
    const std::string bytes = ReadAll(target);
    EXPECT_EQ(bytes.rfind(";Date:\t04.03.2026\tTime:\t05:06:07\r\n", 0), 0u);
    // One parameter line: number 1120, index 000, then 00 and the value, set to the right in a
    // field of 16 characters. 12.50 takes five of them and eleven blanks come before it.
    EXPECT_NE(bytes.find("1120|000|00|           12.50\r\n"), std::string::npos);

    // Save again: no dialog, same files; Save As asks with the current name.
    ASSERT_TRUE(workflow->Save());
    EXPECT_EQ(host.saveQuestions.size(), 1u);
    const std::string other = (inst->folder / "out/other.dnl").string();
    host.saveAnswers = {other};
    ASSERT_TRUE(workflow->SaveAs());
    ASSERT_EQ(host.saveQuestions.size(), 2u);
    EXPECT_EQ(host.saveQuestions[1].initialName, target);
    EXPECT_EQ(workflow->TargetFile(), other);
    // Writes to other.dnl now, still without a third question. Save follows the name taken over by
    // Save As and not the first one.
    ASSERT_TRUE(workflow->Save());
    EXPECT_EQ(host.saveQuestions.size(), 2u);

    workflow->ShowLogFile();
    workflow->StartTessaro();
    EXPECT_EQ(host.shellOpened,
              (std::vector<std::string>{(inst->folder / "out/other.log").string(), other}));
}

// A log that is not the target's (a save killed between its renames, the target changed since)
// is said to be so, naming both files, before the log or the target is opened; both still open.
TEST_F(WorkflowTest, OpeningALogOfAnotherSaveSaysSo) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    inst->folder.MakeFolder("out");
    const std::string target = (inst->folder / "out/motor4.dnl").string();
    const std::string log = (inst->folder / "out/motor4.log").string();
    ASSERT_TRUE(workflow->SaveTo(target));
    // Drops whatever the earlier steps reported, so that the next check speaks for ShowLogFile
    // alone.
    host.messages.clear();
    workflow->ShowLogFile();
    EXPECT_TRUE(host.messages.empty());

    // Adds a line behind the workflow's back, so the target no longer matches what its log belongs
    // to. The stream is a temporary and is closed at the end of the statement, so the bytes are on
    // disk before the log is opened.
    std::ofstream(target, std::ios::binary | std::ios::app) << "9999|000|00|               1\r\n";
    workflow->ShowLogFile();
    workflow->StartTessaro();
    ASSERT_EQ(host.messages.size(), 2u);
    for (const ScriptedHost::Shown& shown : host.messages) {
        EXPECT_NE(shown.text.find(target), std::string::npos) << shown.text;
        EXPECT_NE(shown.text.find(log), std::string::npos) << shown.text;
    }
    // The first log entry is the opening of the matching pair, the second the one after the
    // change. The message does not stand in the way of opening.
    EXPECT_EQ(host.shellOpened, (std::vector<std::string>{log, log, target}));
}

// Save As onto the source file (or with the log onto it) is turned down while the name is
// chosen: the dialog asks again, the check before the save runs once, and the source stays.
TEST_F(WorkflowTest, SaveAsOntoTheSourceIsRefusedInTheDialog) {
    // A source named "motor.log": the target "motor.txt" would put its log over it.
    ASSERT_TRUE(Start());
    inst->AddStandardVersions();
    const std::string renamedSource = inst->File("work/motor.log", SourceDnl());
    ASSERT_TRUE(workflow->OpenFile(renamedSource));
    ASSERT_TRUE(workflow->Convert());
    int checks = 0;
    // The check returns true to let the save go on. It holds a reference to the local counter, so
    // no save may run through this workflow once the test body has ended.
    workflow->SetSaveCheck([&checks] {
        ++checks;
        return true;
    });
    const std::string before = ReadAll(renamedSource);
    const std::string logOverSource = (inst->folder / "work/motor.txt").string();
    const std::string target = (inst->folder / "work/motor_kr4.dnl").string();
    host.messages.clear();
    host.saveQuestions.clear();
    // Three answers for one Save As: the source itself, a name whose log would be the source
    // (motor.txt gives motor.log), and at last a name that touches neither.
    host.saveAnswers = {renamedSource, logOverSource, target};
    ASSERT_TRUE(workflow->SaveAs());
    // Two names were refused and one accepted, yet the check ran once: refused names never get as
    // far as the save.
    EXPECT_EQ(checks, 1);
    ASSERT_EQ(host.saveQuestions.size(), 3u);
    // Each new question starts with the name just refused.
    EXPECT_EQ(host.saveQuestions[1].initialName, renamedSource);
    EXPECT_EQ(host.saveQuestions[2].initialName, logOverSource);
    // Both refusals name the source file (the second through the log's name).
    ASSERT_EQ(host.messages.size(), 2u);
    for (const ScriptedHost::Shown& shown : host.messages) {
        EXPECT_EQ(shown.number, kMessageSameAsSource);
        // Compares the files and not the spelling of their paths, as the same file can be written
        // in more than one way. The value in the message is UTF-8 and has to be turned into a path
        // first.
        EXPECT_TRUE(std::filesystem::equivalent(PathFromUtf8(shown.value), renamedSource))
            << shown.text;
    }
    // Byte for byte as before: neither refused name has written anything, not even a log.
    EXPECT_EQ(ReadAll(renamedSource), before);
    EXPECT_EQ(workflow->TargetFile(), target);
}

// The next drive's Save As starts in the folder the last one was saved to; Start Tessaro
// where no program opens DNL files says so.
TEST_F(WorkflowTest, SaveAsStartsInTheLastSaveFolderAndStartWithoutProgramSaysSo) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    inst->folder.MakeFolder("out");
    ASSERT_TRUE(workflow->SaveTo((inst->folder / "out/motor4.dnl").string()));
    const std::string second = inst->File("work/pump.dnl", SourceDnl());
    ASSERT_TRUE(workflow->OpenFile(second));
    // The folder is that of the last save, out, although this source lies in work. The name still
    // comes from the source: pump.dnl gives pump_kr4.dnl.
    EXPECT_EQ(workflow->ProposedTargetFile(), (inst->folder / "out/pump_kr4.dnl").string());

    ASSERT_TRUE(workflow->Convert());
    ASSERT_TRUE(workflow->SaveTo((inst->folder / "out/pump4.dnl").string()));
    host.messages.clear();
    // Makes the host report that the file could not be opened, as on a machine without a program
    // for it. The user then gets a message naming the file.
    host.shellOpens = false;
    workflow->StartTessaro();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].number, MsgNoProgramForFile);
    EXPECT_NE(host.messages[0].text.find((inst->folder / "out/pump4.dnl").string()),
              std::string::npos);
}

// No save answer is queued, which the scripted host treats as Cancel. The target and log names are
// set only by a save that went through, so they stay empty and the menu stays at kTargetShown.
TEST_F(WorkflowTest, CancelledSaveWritesNothingAndChangesNothing) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    EXPECT_FALSE(workflow->Save());
    EXPECT_EQ(workflow->TargetFile(), "");
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    // Nothing to open yet.
    workflow->ShowLogFile();
    workflow->StartTessaro();
    EXPECT_TRUE(host.shellOpened.empty());
}

// A save under a new name fails after an earlier one succeeded. The names, the menu and the files
// of the earlier save must survive, so that Save, ShowLogFile and StartTessaro still work on
// good.dnl.
TEST_F(WorkflowTest, FailedSaveLeavesTheStateAsBefore) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    const std::string good = (inst->folder / "good.dnl").string();
    ASSERT_TRUE(workflow->SaveTo(good));
    const std::string before = ReadAll(good);
    // A folder in the way of the target file.
    const std::string blocked = inst->folder.MakeFolder("blocked.dnl").string();
    host.saveAnswers = {blocked};
    EXPECT_FALSE(workflow->SaveAs());
    EXPECT_EQ(workflow->TargetFile(), good);
    EXPECT_EQ(workflow->LogFile(), (inst->folder / "good.log").string());
    EXPECT_EQ(Snapshot(*workflow), kSaved);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("blocked"), std::string::npos) << host.messages[0].text;
    EXPECT_EQ(ReadAll(good), before);
}

// The counterpart with no earlier save to fall back on: both names stay empty, and ShowLogFile and
// StartTessaro stay disabled, since no file was written that they could open.
TEST_F(WorkflowTest, FailedSaveBeforeAnySaveKeepsTheSaveItemsAsTheyWere) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    EXPECT_FALSE(workflow->SaveTo((inst->folder / "no/such/folder/x.dnl").string()));
    EXPECT_EQ(workflow->TargetFile(), "");
    EXPECT_EQ(workflow->LogFile(), "");
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    EXPECT_EQ(host.messages.size(), 1u);
}

// Deleting the target set leaves the target file name in place, so the next Save overwrites the
// same file without asking. What is left to write is the header of each file.
TEST_F(WorkflowTest, DeleteThenSaveWritesOnlyTheHeaders) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    const std::string target = (inst->folder / "motor4.dnl").string();
    ASSERT_TRUE(workflow->SaveTo(target));
    workflow->DeleteTargetParameters();
    EXPECT_EQ(Snapshot(*workflow), kSavedThenDeleted);
    // Null, not an empty set. Code that reaches for the target set after a delete has to test the
    // pointer.
    EXPECT_EQ(workflow->ColKR4(), nullptr);
    EXPECT_FALSE(workflow->TargetShown());
    EXPECT_FALSE(workflow->Menu().targetEditing);
    ASSERT_TRUE(workflow->Save());
    const std::string bytes = ReadAll(target);
    // Seven line ends are the seven header lines. The next check looks for "|00|", which a
    // parameter line has between its index and its value.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 7);
    EXPECT_EQ(bytes.find("|00|"), std::string::npos);
    const std::string log = ReadAll(inst->folder / "motor4.log");
    EXPECT_NE(log.find("Target = " + target + "\r\n\r\n"), std::string::npos);
    EXPECT_EQ(log.find("P1120"), std::string::npos);
}

// Deleting does not lead back to the state before the conversion: Store and StoreAt stay enabled
// here, while kSourceShown has them disabled. Only the next Open resets them.
TEST_F(WorkflowTest, DeleteAfterAConversionThenOpenAgain) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    workflow->DeleteTargetParameters();
    EXPECT_EQ(
        Snapshot(*workflow),
        "File:E Open:E Store:E StoreAt:E Terminate:E Convert:E ConvertKR3:E DefaultKR4:E "
        "ClearKR4S:D View:E "
        "KR4ParOnly:E ShowLogFile:D Extras:E Language:E StartTessaro:D Info:E DriveInfo:E ReadMe:E "
        "VersionInfo:E");
    // Opening the file that is already open is a full Open, not a step that is skipped.
    ASSERT_TRUE(workflow->OpenFile(workflow->SourceFile()));
    EXPECT_EQ(Snapshot(*workflow), kSourceShown);
}

TEST_F(WorkflowTest, OpeningASecondFileDeletesTheTargetSetFirst) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    ASSERT_TRUE(workflow->SaveTo((inst->folder / "motor4.dnl").string()));
    // Forgets the events of the first Open, so that the order checked below is that of the second
    // one.
    host.events.clear();
    ASSERT_TRUE(workflow->OpenFile(inst->File("second.dnl", SourceDnl())));
    EXPECT_EQ(workflow->ColKR4(), nullptr);
    EXPECT_FALSE(workflow->TargetShown());
    // The old target name goes with the old set. If it stayed, the next Save would write the new
    // drive over the file of the previous one without asking.
    EXPECT_EQ(workflow->TargetFile(), "");
    EXPECT_EQ(Snapshot(*workflow), kSourceShown);
    // The target grid was emptied before the new source set was shown.
    auto cleared =
        std::find(host.events.begin(), host.events.end(), WorkflowEvent::TargetGridCleared);
    auto filled =
        std::find(host.events.begin(), host.events.end(), WorkflowEvent::SourceGridFilled);
    ASSERT_NE(cleared, host.events.end());
    EXPECT_LT(cleared, filled);
}

// Opens that stop leave everything as it was: the sets, the menus, the file paths and the
// drive setting; the previous set can still be converted and saved.
TEST_F(WorkflowTest, OpenThatStopsAfterAConversionChangesNothing) {
    struct Case {
        const char* name;
        std::string content;
        // The whole list is compared, so a second message after the first also fails the case.
        std::vector<int> messages;
        bool removeSourceFiles;  // description files of the source missing
        bool removeFolders;      // device folders missing
    } cases[] = {
        {"empty file", "", {58}, false, false},
        {"not a KORVEL 3 file",
         ";a\r\n;b\r\n;c\r\n;Device type: KORVEL 3\r\n" + DnlLine(112, 0, "5") + "\r\n",
         {59},
         false,
         false},
        {"vector line", DnlLine(112, 0, "6") + "\r\n", {64}, false, false},
        {"no r112", DnlLine(1, 0, "6") + "\r\n", {60}, false, false},
        {"source description missing", SourceDnl(), {62}, true, false},
        {"device folders missing", SourceDnl(), {53}, false, true},
    };
    // Each round starts over with StartAndOpen, so the description files and folders removed for
    // one case are in place again for the next. The two files made of a single parameter line
    // differ in what they lack: 112 with the value 6 gives message 64, no 112 at all gives message
    // 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ClearRecords();
        StartAndOpen();
        ASSERT_TRUE(workflow->Convert());
        ASSERT_TRUE(workflow->SaveTo((inst->folder / "motor4.dnl").string()));
        // Edited after the save on purpose: the set has a target file and also a change that is
        // not in it, and both must outlive the refused file.
        ASSERT_TRUE(Edit("1200.0", "4"));
        ColKR4Set* shownTarget = workflow->ColKR4();
        ColKR3Set* shownSource = workflow->ColKR3();
        const std::string sourceFile = workflow->SourceFile();
        // A copy taken before the refused file is tried. Reading the new file already yields a
        // version, folders and header of its own, which must not stay in the context when the Open
        // stops.
        const DriveSetting drive = context->Drive();
        const std::string menu = Snapshot(*workflow);
        const std::string caption = workflow->Menu().windowCaption;
        if (c.removeSourceFiles) std::filesystem::remove(inst->SourceFolder() / "krst_104.ppp");
        if (c.removeFolders) std::filesystem::remove_all(inst->TargetFolder());
        const std::string file = inst->File("refused.dnl", c.content);
        // Cleared after the preparation, so that the messages and the one question counted below
        // belong to the refused Open.
        host.ClearRecords();
        EXPECT_FALSE(workflow->OpenFile(file));
        EXPECT_EQ(host.MessageNumbers(), c.messages);
        EXPECT_EQ(host.unsavedQuestions, 1);  // Discard: the file still is not taken
        EXPECT_EQ(Snapshot(*workflow), menu);
        EXPECT_EQ(workflow->Menu().windowCaption, caption);
        EXPECT_EQ(workflow->ColKR4(), shownTarget);
        EXPECT_EQ(workflow->ColKR3(), shownSource);
        EXPECT_EQ(workflow->SourceFile(), sourceFile);
        EXPECT_EQ(workflow->TargetFile(), (inst->folder / "motor4.dnl").string());
        EXPECT_EQ(context->SourceFolder(), drive.sourceFolder);
        EXPECT_EQ(context->TargetFolder(), drive.targetFolder);
        EXPECT_EQ(context->SourceVersion(), drive.sourceVersion);
        EXPECT_EQ(context->SourceHeader(), drive.sourceHeader);
        EXPECT_TRUE(workflow->HasUnsavedChanges());
        EXPECT_EQ(Target("1200.0").SValue(), "4");
        EXPECT_EQ(host.busyDepth, 0);
    }
}

// A source file that cannot be read again when its values are loaded: the load stops with
// the reader's message instead of showing (and converting) a set without the file's values.
// A language change does not read the file again: it carries the values read at Open over.
TEST_F(WorkflowTest, SourceThatCannotBeReadAgainStopsTheLoad) {
    struct Case {
        const char* name;
        bool throughLanguageChange;
    } cases[] = {{"reload", false}, {"language change", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ClearRecords();
        // Loads the file once in full, so both cases start with values in memory and differ only
        // in how the missing file is met.
        StartAndOpen();
        ASSERT_TRUE(workflow->Convert());
        ASSERT_EQ(Source("2.0").SValue(), "12.50");
        const ColKR3Set* loaded = workflow->ColKR3();
        std::filesystem::remove(workflow->SourceFile());
        host.ClearRecords();
        if (c.throughLanguageChange) {
            // Index 1 is English, the language in use, so the texts stay the same and what is
            // tested is the carrying over of the values.
            EXPECT_TRUE(workflow->ChangeLanguage(1));
            EXPECT_EQ(Source("2.0").SValue(), "12.50");
            EXPECT_FALSE(Source("2.0").BadValue());
            EXPECT_TRUE(workflow->Menu().Usable(M::mnuStoreAt));
            EXPECT_TRUE(host.messages.empty());
        } else {
            // Calls the load directly, without the checks that Open makes first, so the missing
            // file is met by the reader itself.
            EXPECT_FALSE(workflow->LoadSourceSide());
            EXPECT_EQ(workflow->ColKR3(), loaded);  // the loaded values stay
            EXPECT_EQ(Source("2.0").SValue(), "12.50");
            ASSERT_EQ(host.messages.size(), 1u);
            // The reader's message names the file.
            EXPECT_EQ(host.messages[0].text.rfind("Can't open file", 0), 0u);
            EXPECT_NE(host.messages[0].text.find(workflow->SourceFile()), std::string::npos);
        }
        // Checked for both ways: the load that stops has to leave the busy state just as the one
        // that goes through.
        EXPECT_EQ(host.busyDepth, 0);
    }
}

// The question about unsaved changes comes before the file dialog and is answered with Discard
// here. Cancel in the file dialog after it must still leave the target set and its unsaved state
// alone.
TEST_F(WorkflowTest, CancelledOpenChangesNothing) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    EXPECT_FALSE(workflow->Open());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.openFilters.size(), 1u);
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    EXPECT_NE(workflow->ColKR4(), nullptr);
    EXPECT_TRUE(workflow->HasUnsavedChanges());
}

// The other order of refusal: Cancel at the question ends the command before a file dialog is
// shown. An empty filter list proves that the dialog was never asked for.
TEST_F(WorkflowTest, OpenAskedToKeepTheChangesShowsNoFileDialog) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    host.unsavedAnswers = {UnsavedAnswer::Cancel};
    EXPECT_FALSE(workflow->Open());
    EXPECT_TRUE(host.openFilters.empty());
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
}

// The check for the device folders runs before anything of the file is taken over, so a refused
// first file leaves the state right after the start, including the short window caption.
TEST_F(WorkflowTest, MissingDeviceFoldersStopTheOpenWithTheirMessage) {
    ASSERT_TRUE(Start());
    std::filesystem::remove_all(inst->TargetFolder());
    EXPECT_FALSE(workflow->OpenFile(inst->File("motor.dnl", SourceDnl())));
    EXPECT_EQ(host.MessageNumbers(), std::vector<int>{53});
    // Not taken: the window stays as it was.
    EXPECT_EQ(workflow->Menu().windowCaption, "Paramorph");
    EXPECT_EQ(workflow->SourceFile(), "");
    EXPECT_FALSE(workflow->SourceLoaded());
    EXPECT_EQ(Snapshot(*workflow), kStarted);
}

// Which steps leave changes that are not saved yet.
TEST_F(WorkflowTest, UnsavedChangesFollowTheSteps) {
    StartAndOpen();
    EXPECT_FALSE(workflow->HasUnsavedChanges());
    ASSERT_TRUE(workflow->Convert());
    EXPECT_TRUE(workflow->HasUnsavedChanges());
    ASSERT_TRUE(workflow->SaveTo((inst->folder / "motor4.dnl").string()));
    EXPECT_FALSE(workflow->HasUnsavedChanges());
    ASSERT_TRUE(workflow->AcceptDefaults());  // what stayed open takes its default
    EXPECT_TRUE(workflow->HasUnsavedChanges());
    // Accepting the defaults is one entry in the history, however many records it fills, and so it
    // is undone as one step.
    ASSERT_EQ(workflow->History().Size(), 1u);
    ASSERT_TRUE(workflow->SaveTo((inst->folder / "motor4.dnl").string()));
    ASSERT_TRUE(workflow->AcceptDefaults());  // nothing left to decide
    // A step that changes nothing adds no entry and does not make the saved set count as changed.
    // Otherwise the user would be asked about changes that do not exist.
    EXPECT_EQ(workflow->History().Size(), 1u);
    EXPECT_FALSE(workflow->HasUnsavedChanges());
    EXPECT_TRUE(workflow->DeleteTargetParameters());
    // With the set gone there is nothing left to save, so the delete itself is not an unsaved
    // change.
    EXPECT_FALSE(workflow->HasUnsavedChanges());
    ASSERT_TRUE(workflow->AcceptDefaults());  // a new set at its defaults
    EXPECT_TRUE(workflow->HasUnsavedChanges());
    // Each step above that replaces or drops a set met one that was just saved, or none at all, so
    // the question never came up.
    EXPECT_EQ(host.unsavedQuestions, 0);
}

// Save in the question saves first; a cancelled or failed save stops the step.
TEST_F(WorkflowTest, SaveInTheQuestionSavesFirstAndAFailedSaveStops) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    Target("1200.0").SetSValue("4");
    // Kept to tell by its address whether a stopped step has left the set alone.
    ColKR4Set* shown = workflow->ColKR4();
    host.unsavedAnswers = {UnsavedAnswer::Save};  // no file name: the save is cancelled
    EXPECT_FALSE(workflow->DeleteTargetParameters());
    EXPECT_EQ(workflow->ColKR4(), shown);
    EXPECT_EQ(host.saveQuestions.size(), 1u);

    // The answers are used up by the question that takes them, so every step needs its own.
    host.unsavedAnswers = {UnsavedAnswer::Save};
    host.saveAnswers = {(inst->folder / "missing" / "motor4.dnl").string()};  // cannot be written
    EXPECT_FALSE(workflow->Convert());
    EXPECT_EQ(workflow->ColKR4(), shown);
    EXPECT_TRUE(workflow->HasUnsavedChanges());

    host.unsavedAnswers = {UnsavedAnswer::Save};
    host.saveAnswers = {(inst->folder / "motor4.dnl").string()};
    EXPECT_TRUE(workflow->Convert());
    // The saved file holds the edited 4, while the new set has the parameter open again. That
    // order, first the save and then the replacement, is what keeps the edit from being lost.
    EXPECT_NE(ReadAll(inst->folder / "motor4.dnl").find(DnlLine(1200, 0, "4")), std::string::npos);
    EXPECT_EQ(Target("1200.0").SValue(), "");
    EXPECT_EQ(host.unsavedQuestions, 3);
}

// The new set is loaded completely before it takes the place of the old one. When a description
// file is missing, Convert stops with message 62 and the old set stays, even though the question
// was answered with Discard.
TEST_F(WorkflowTest, MissingTargetDescriptionLeavesThePreviousTargetSet) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    ColKR4Set* shown = workflow->ColKR4();
    std::filesystem::remove(inst->TargetFolder() / "kr4s_012.eng");
    EXPECT_FALSE(workflow->Convert());
    ASSERT_EQ(host.MessageNumbers(), std::vector<int>{62});
    EXPECT_EQ(host.messages[0].value, (inst->TargetFolder() / "kr4s_012.eng").string());
    EXPECT_EQ(workflow->ColKR4(), shown);
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    EXPECT_EQ(host.busyDepth, 0);
}

// Runs the whole way to a successful save, the point where StartTessaro would otherwise become
// usable. Without Tessaro both the item and its separator line stay hidden.
TEST_F(WorkflowTest, OnlyOmnivoNeverShowsStartTessaro) {
    ASSERT_TRUE(Start(Installation::Tool::Omnivo));
    inst->AddStandardVersions();
    ASSERT_TRUE(workflow->OpenFile(inst->File("motor.dnl", SourceDnl())));
    ASSERT_TRUE(workflow->Convert());
    ASSERT_TRUE(workflow->SaveTo((inst->folder / "motor4.dnl").string()));
    EXPECT_EQ(context->HostKind(), HostOmnivo);
    EXPECT_FALSE(workflow->Menu()[M::mnuStartTessaro].visible);
    EXPECT_FALSE(workflow->Menu()[M::mnuLine2].visible);
    EXPECT_FALSE(workflow->Menu().Usable(M::mnuStartTessaro));
}

TEST_F(WorkflowTest, TargetOnlyViewIsUndoneByTheNextOpen) {
    StartAndOpen();
    workflow->ToggleKR4ParOnly();
    EXPECT_TRUE(workflow->Menu()[M::mnuKR4ParOnly].checked);
    EXPECT_FALSE(workflow->Menu().sourceGridVisible);
    workflow->ToggleKR4ParOnly();
    EXPECT_FALSE(workflow->Menu()[M::mnuKR4ParOnly].checked);
    EXPECT_TRUE(workflow->Menu().sourceGridVisible);
    // Leaves the view switched on, so that the Open below has something to undo.
    workflow->ToggleKR4ParOnly();
    ASSERT_TRUE(workflow->OpenFile(workflow->SourceFile()));
    EXPECT_FALSE(workflow->Menu()[M::mnuKR4ParOnly].checked);
    EXPECT_TRUE(workflow->Menu().sourceGridVisible);
}

// A language change loads both sets again in the new language and carries the values over. It must
// take the version chosen before, since asking again could lead to a set with other parameters.
TEST_F(WorkflowTest, LanguageChangeKeepsTheTargetValuesWithoutAskingForVersions) {
    ASSERT_TRUE(Start());
    inst->AddStandardVersions();
    // A second target version makes Convert ask. With only one on disk the check that no second
    // dialog appears would prove nothing.
    inst->AddTargetVersion("010");
    ASSERT_TRUE(workflow->OpenFile(inst->File("motor.dnl", SourceDnl())));
    host.versionAnswers = {"012"};
    ASSERT_TRUE(workflow->Convert());
    ASSERT_EQ(host.versionQuestions.size(), 1u);
    Target("1200.0").SetSValue("3");
    ASSERT_EQ(Target("1200.0").SValue(), "3");

    // The number is the position in the language list, counted from zero: 0 is German, 1 English,
    // 2 Spanish and 4 Italian in these tests.
    host.languageAnswers = {2};  // Espanol
    workflow->Language();
    EXPECT_EQ(host.languageQuestions, std::vector<int>{1});  // English preselected
    EXPECT_EQ(host.versionQuestions.size(), 1u);             // no second dialog
    EXPECT_EQ(context->TextExtension(), ".esp");
    EXPECT_EQ(context->UiLanguageId(), LanguageSpanish);
    EXPECT_EQ(context->TargetVersion(), "012");
    EXPECT_FALSE(workflow->LanguageChanging());
    EXPECT_EQ(Target("1200.0").SValue(), "3");  // the edit is kept
    EXPECT_EQ(host.unsavedQuestions, 0);
    EXPECT_EQ(Target("1200.0").text(), "Rearranque al vuelo");
    // The text of the chosen value is looked up anew in the new language. A copy of the old text
    // would still read "V/f linear".
    EXPECT_EQ(Target("5.0").valueText(), "U/f lineal");
    EXPECT_EQ(Source("2.0").text(), "Corriente nominal");
    EXPECT_EQ(Source("2.0").SValue(), "12.50");
    const MenuState& menu = workflow->Menu();
    EXPECT_EQ(menu.windowCaption, "Paramorph: Convertir KORVEL 3 Standard a KORVEL 4 Standard");
    EXPECT_EQ(menu[M::mnuConvertKR3].caption, "Convertir KORVEL 3 Standard a KORVEL 4 Standard");
    EXPECT_EQ(workflow->CurrentLogTexts().markerDefault, "AF:");
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.busyDepth, 0);

    // The log of the next save speaks the new language.
    ASSERT_TRUE(workflow->SaveTo((inst->folder / "motor4.dnl").string()));
    const std::string log = ReadAll(inst->folder / "motor4.log");
    EXPECT_EQ(log.rfind("Paramorph: Convertir KORVEL 3 Standard a KORVEL 4 Standard\r\n", 0), 0u);
    EXPECT_NE(log.find("NC: P1200.0"), std::string::npos);
}

TEST_F(WorkflowTest, LanguageDialogCancelledChangesNothing) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    Target("1200.0").SetSValue("3");
    workflow->Language();  // no answer queued: Cancel
    EXPECT_EQ(context->TextExtension(), ".eng");
    EXPECT_EQ(Target("1200.0").SValue(), "3");
}

// The set is rebuilt by its origin: one made of defaults stays one of defaults and is not replaced
// by a conversion of the source. The value and the mark stay the same, only the texts change.
TEST_F(WorkflowTest, LanguageChangeRebuildsADefaultsSetAsDefaults) {
    StartAndOpen();
    ASSERT_TRUE(workflow->AcceptDefaults());
    workflow->ChangeLanguage(0);
    EXPECT_EQ(workflow->Origin(), TargetOrigin::Defaults);
    EXPECT_EQ(Target("1120.0").SValue(), "10.00");
    EXPECT_EQ(Target("1120.0").loginfo().ParType(), ParTypeDefault);
    EXPECT_EQ(Target("1120.0").text(), "Hochlaufzeit");
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
}

// The new language takes effect only after its description texts have been loaded. If one file is
// missing, the change stops as a whole and no part of the window is left speaking the other
// language.
TEST_F(WorkflowTest, LanguageWithoutDescriptionTextsChangesNothing) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    Target("1200.0").SetSValue("3");
    ColKR4Set* shownTarget = workflow->ColKR4();
    ColKR3Set* shownSource = workflow->ColKR3();
    // One missing file on the source side is enough, although the target side has its Italian
    // texts.
    std::filesystem::remove(inst->SourceFolder() / "krst_104.ita");
    EXPECT_FALSE(workflow->ChangeLanguage(4));
    EXPECT_EQ(host.MessageNumbers(), std::vector<int>{62});
    // The message speaks the language still in use.
    EXPECT_EQ(host.messages[0].text.rfind("Cannot open file", 0), 0u) << host.messages[0].text;
    EXPECT_EQ(context->TextExtension(), ".eng");
    EXPECT_EQ(workflow->ColKR3(), shownSource);
    EXPECT_EQ(workflow->ColKR4(), shownTarget);
    EXPECT_EQ(Target("1200.0").SValue(), "3");
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    EXPECT_EQ(workflow->Menu()[M::mnuFile].caption, "File");
    EXPECT_EQ(host.busyDepth, 0);
}

// The description files changed on disk so that the new language's set holds other
// parameters: the values cannot be carried over, the set is converted again - after the
// question, which can keep everything as it was.
TEST_F(WorkflowTest, LanguageChangeWithOtherParametersAsksAndConvertsAgain) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    Target("1200.0").SetSValue("3");
    ColKR4Set* shown = workflow->ColKR4();
    const std::filesystem::path set = inst->TargetFolder() / "kr4s_012.set";
    std::string lines = ReadAll(set);
    // The number may or may not have a blank before it, so both forms are tried. The line end in
    // the search text ties the match to the start of a line.
    const std::size_t p1200 =
        lines.find("\n 1200") != std::string::npos ? lines.find("\n 1200") : lines.find("\n1200");
    ASSERT_NE(p1200, std::string::npos) << lines;
    // Removes the line with its own line end and keeps the one before it. With p1200 at 10 and the
    // next line end at 30, 20 characters go from 11 on, the last of them the one at 30.
    lines.erase(p1200 + 1, lines.find('\n', p1200 + 1) - p1200);
    std::ofstream(set, std::ios::binary | std::ios::trunc) << lines;
    // The index file no longer lists it either (else the default file would be a cut one).
    const std::filesystem::path zzz = inst->TargetFolder() / "kr4s_012.zzz";
    std::string index = ReadAll(zzz);
    // The index is walked in records of 18 bytes, and the condition at + 18 <= size leaves out an
    // incomplete rest.
    for (std::size_t at = 0; at + 18 <= index.size(); at += 18) {
        // The number stands in the first two bytes with the low one first: B0 and 04 give 0x04B0,
        // which is 1200.
        if (index[at] == '\xB0' && index[at + 1] == '\x04') {  // 1200
            index.erase(at, 18);
            break;
        }
    }
    std::ofstream(zzz, std::ios::binary | std::ios::trunc) << index;

    host.unsavedAnswers = {UnsavedAnswer::Cancel};
    EXPECT_FALSE(workflow->ChangeLanguage(0));
    EXPECT_EQ(host.unsavedQuestions, 1);
    EXPECT_EQ(context->TextExtension(), ".eng");
    EXPECT_EQ(workflow->ColKR4(), shown);
    EXPECT_EQ(Target("1200.0").SValue(), "3");
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);

    host.unsavedAnswers = {UnsavedAnswer::Discard};
    EXPECT_TRUE(workflow->ChangeLanguage(0));
    EXPECT_EQ(context->TextExtension(), ".deu");
    EXPECT_EQ(workflow->ColKR4()->Find("1200.0"), nullptr);
    EXPECT_EQ(Target("1120.0").text(), "Hochlaufzeit");
    EXPECT_EQ(Target("1120.0").loginfo().ParType(), ParTypeCopied);
    EXPECT_EQ(Snapshot(*workflow), kTargetShown);
    // The values could not be carried over, so this is a new conversion that has not been saved.
    EXPECT_TRUE(workflow->HasUnsavedChanges());
}

// The source values are carried over to the set in the new language by key: the description
// files may have changed on disk since the file was read (here the default file lists its
// parameters in another order), and no value may land on another parameter.
TEST_F(WorkflowTest, LanguageChangeCarriesSourceValuesOverByKey) {
    StartAndOpen();
    std::map<std::string, std::string> before;
    // Taken by key before the change. The records themselves belong to the set that the language
    // change replaces.
    for (const CParameterKR3& record : *workflow->ColKR3()) before[record.key()] = record.SValue();
    ASSERT_GT(before.size(), 2u);
    std::filesystem::path set;
    for (const auto& entry : std::filesystem::directory_iterator(inst->SourceFolder()))
        if (entry.path().extension() == ".set") set = entry.path();
    ASSERT_FALSE(set.empty());
    std::string lines = ReadAll(set);
    // Moves the first line to the end of the file, which shifts the position of every other
    // parameter by one. Values carried over by position would then land on the wrong records.
    const std::size_t firstEnd = lines.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    std::string first = lines.substr(0, firstEnd + 1);
    lines.erase(0, firstEnd + 1);
    // The last line may lack its line end, and the moved line would then run into it. "a", "b"
    // without an end becomes "b", "a", each with its own.
    if (!lines.empty() && lines.back() != '\n') lines += "\r\n";
    lines += first;
    std::ofstream(set, std::ios::binary | std::ios::trunc) << lines;

    ASSERT_TRUE(workflow->ChangeLanguage(0));
    EXPECT_EQ(context->TextExtension(), ".deu");
    for (const auto& [key, value] : before) EXPECT_EQ(Source(key).SValue(), value) << key;
}

// With no sets to rebuild, the change comes down to the captions. It must neither look for
// description files nor report a missing one.
TEST_F(WorkflowTest, LanguageChangeWithoutAFileOnlyChangesCaptions) {
    ASSERT_TRUE(Start());
    workflow->ChangeLanguage(0);
    EXPECT_EQ(workflow->Menu()[M::mnuFile].caption, "Datei");
    EXPECT_EQ(workflow->Menu().windowCaption, "Paramorph");
    EXPECT_EQ(Snapshot(*workflow), kStarted);
    EXPECT_TRUE(host.messages.empty());
}

// A batch keeps each description set once and hands every conversion a fresh copy; the
// results are those of loading from the files each time.
TEST_F(WorkflowTest, KeptDescriptionSetsGiveTheSameFilesAsLoadingEachTime) {
    // The option makes this workflow keep its description sets. The second one below runs without
    // it on the same files and serves as the measure.
    ASSERT_TRUE(Start(Installation::Tool::Tessaro, "english", WorkflowOptions{true}));
    inst->AddStandardVersions();
    // A host of its own keeps the messages and answers of the two workflows apart. Registry,
    // locale and clock are shared, so the date lines in the files are equal too.
    ScriptedHost plainHost;
    AppContext plainContext(plainHost, *inst->registry);
    Workflow plain(plainContext, locale, clock);
    ASSERT_TRUE(plain.Initialise());

    // A parameter line has 28 characters and two for its line end, so 2 * 30 cuts off the last two
    // lines. Lines for 51 and 112 take their place, which gives the second drive values of its
    // own.
    const std::string other = SourceDnl().substr(0, SourceDnl().size() - 2 * 30) +
                              DnlLine(51, 0, "9") + "\r\n" + DnlLine(112, 0, "5") + "\r\n";
    const std::vector<std::string> sources = {inst->File("a.dnl", SourceDnl()),
                                              inst->File("b.dnl", other),
                                              inst->File("c.dnl", SourceDnl())};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i]);
        const std::string kept = (inst->folder / ("kept" + std::to_string(i) + ".dnl")).string();
        const std::string loaded =
            (inst->folder / ("loaded" + std::to_string(i) + ".dnl")).string();
        ASSERT_TRUE(workflow->OpenFile(sources[i]));
        ASSERT_TRUE(workflow->Convert());
        // Only the middle drive takes the defaults. If they reached the kept set, the third drive,
        // which has the same source as the first, would come out with them.
        if (i == 1) {
            ASSERT_TRUE(workflow->AcceptDefaults());
        }
        ASSERT_TRUE(workflow->SaveTo(kept));
        ASSERT_TRUE(plain.OpenFile(sources[i]));
        ASSERT_TRUE(plain.Convert());
        if (i == 1) {
            ASSERT_TRUE(plain.AcceptDefaults());
        }
        ASSERT_TRUE(plain.SaveTo(loaded));
        EXPECT_EQ(ReadAll(kept), ReadAll(loaded));
        std::string keptLog = ReadAll(inst->folder / ("kept" + std::to_string(i) + ".log"));
        std::string loadedLog = ReadAll(inst->folder / ("loaded" + std::to_string(i) + ".log"));
        // The log names its own target file, which differs between the two workflows, so both
        // texts are cut from that point to their end before they are compared. A log without the
        // entry makes erase throw, and the test fails.
        const auto strip = [](std::string& log) { log.erase(log.find("Target = ")); };
        strip(keptLog);
        strip(loadedLog);
        EXPECT_EQ(keptLog, loadedLog);
    }
    EXPECT_EQ(Target("701.0").SValue(), "12");
    // Three drives, one load on each side with the option, against three on each side without it.
    EXPECT_EQ(workflow->Cache().SourceLoads(), 1);
    EXPECT_EQ(workflow->Cache().TargetLoads(), 1);
    EXPECT_EQ(plain.Cache().SourceLoads(), 3);
    EXPECT_EQ(plain.Cache().TargetLoads(), 3);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(WorkflowTest, KeptSetIsNeverHandedOutItself) {
    ASSERT_TRUE(Start(Installation::Tool::Tessaro, "english", WorkflowOptions{true}));
    inst->AddStandardVersions();
    ASSERT_TRUE(workflow->OpenFile(inst->File("a.dnl", SourceDnl())));
    ASSERT_TRUE(workflow->Convert());
    // Changes the set that was handed out, once in a value and once in a list of pointers to other
    // records. If it were the kept set itself or shared its lists, both would show up in the next
    // conversion.
    Target("1200.0").SetSValue("5");
    Target("1120.0").loginfo().ColKR4Objects()->push_back(&Target("1200.0"));
    ASSERT_TRUE(workflow->Convert());
    EXPECT_EQ(Target("1200.0").SValue(), "");
    EXPECT_EQ(Target("1120.0").loginfo().ColKR3Objects()->size(), 1u);
    // The lists of a copy must start empty. Pointers taken over from another set would lead to
    // records that are gone once that set is replaced.
    EXPECT_TRUE(Target("1120.0").loginfo().ColKR4Objects()->empty());
    EXPECT_EQ(workflow->Cache().TargetLoads(), 1);
    // A language is a set of its own.
    workflow->ChangeLanguage(0);
    // The second load on each side is the German one. Taking the kept English set would be faster
    // but leave the old texts in place.
    EXPECT_EQ(workflow->Cache().TargetLoads(), 2);
    EXPECT_EQ(workflow->Cache().SourceLoads(), 2);
    EXPECT_EQ(Target("1120.0").text(), "Hochlaufzeit");
    EXPECT_EQ(Target("5.0").valueText(), "U/f linear");
}

}  // namespace
}  // namespace paramorph::apptest

namespace paramorph::apptest {

// The decimal separator belongs to each workflow (found from its locale at Initialise): two
// workflows side by side, one in a locale with the decimal comma, each keep their own. A DNL
// file carries the full stop whatever the locale: both refuse a comma in the file's value
// field and name it, and take the file's other values.
TEST_F(WorkflowTest, EachWorkflowKeepsItsOwnLocalesSeparator) {
    StartAndOpen();
    std::string dnl = SourceDnl();
    const std::string written = DnlLine(2, 0, "12.50");
    const std::size_t at = dnl.find(written);
    ASSERT_NE(at, std::string::npos);
    // The new line has the same width as the old one, so only the value field changes and the rest
    // of the file keeps its place.
    dnl.replace(at, written.size(), DnlLine(2, 0, "12,75"));
    const std::string file = inst->File("work/comma.dnl", dnl);

    FixedLocale commaLocale{',', "dd.MM.yyyy", "HH:mm:ss"};
    // Shares the host and the registry with the fixture's workflow, so the separator is the one
    // thing in which the two differ.
    AppContext commaContext(host, *inst->registry);
    Workflow comma(commaContext, commaLocale, clock);
    ASSERT_TRUE(comma.Initialise());
    EXPECT_EQ(comma.DecimalSeparator(), ',');
    EXPECT_EQ(workflow->DecimalSeparator(), '.');

    // The fixture's workflow comes second, after the other one has read the file. If the separator
    // were shared, the one set up last would decide for both.
    for (Workflow* each : {&comma, workflow.get()}) {
        SCOPED_TRACE(each == &comma ? "comma" : "full stop");
        host.ClearRecords();
        ASSERT_TRUE(each->OpenFile(file));
        // A value that cannot be read marks its own record and does not stop the Open: the file is
        // accepted and parameter 3.0 still gets its 3.
        EXPECT_TRUE(each->ColKR3()->Find("2.0")->BadValue());
        EXPECT_EQ(each->ColKR3()->Find("3.0")->Value(), ParValue::Float64(3.0));
        ASSERT_FALSE(host.messages.empty());
        EXPECT_NE(host.messages.back().text.find("12,75"), std::string::npos);
    }
}

}  // namespace paramorph::apptest
