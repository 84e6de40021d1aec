// File > Save Decisions... over the sample installation (samples/): enabled while a target is
// shown, the save dialog starting beside the target, the file written with what the engineer
// decided (in the window and from a decisions file) and the message box naming it.

#include <QAction>
#include <QMenu>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Decisions.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"
#include "ui/frmParamorph.h"

using namespace paramorph;

namespace {

const std::filesystem::path kSamples = PARAMORPH_SAMPLES_DIR;

}  // namespace

// Each test gets a session of its own, already converted and without decisions, so the tests do
// not depend on their order. The temporary folder belongs to the test object and is shared by
// them.
class DecisionsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savesWhatTheEngineerDecided();
    void nothingDecidedNothingWritten();

private:
    // Brings the File menu up to date before it hands out the action, so a caller can rely on
    // isEnabled(). Callers ask again after each step, since the state is renewed by this call.
    QAction* SaveDecisions() {
        frmParamorph& window = session_->desktop->Window();
        emit window.findChild<QMenu*>(QStringLiteral("mnuFile"))->aboutToShow();
        return window.findChild<QAction*>(QStringLiteral("mnuSaveDecisions"));
    }
    Workflow& workflow() { return session_->desktop->workflow(); }

    testsupport::TempDir dir_;
    std::unique_ptr<uitest::Session> session_;
};

void DecisionsTest::init() {
    if (!std::filesystem::exists(kSamples / "tessaro.reg"))
        QSKIP("the sample installation is not in this tree");
    auto [registry, error] = RegFileRegistry::Load(kSamples / "tessaro.reg");
    QVERIFY2(registry != nullptr, error.c_str());
    session_ = std::make_unique<uitest::Session>(std::move(registry));
    QVERIFY(session_->desktop->Start());
    // The source is copied so that the names proposed beside it lie in the temporary folder and
    // not in the samples. Overwriting is needed because init() runs before each test while the
    // folder stays.
    std::filesystem::copy_file(kSamples / "dnl/conveyor.dnl", dir_ / "conveyor.dnl",
                               std::filesystem::copy_options::overwrite_existing);
    QAction* save = SaveDecisions();
    QVERIFY(save != nullptr);
    QVERIFY(!save->isEnabled());  // no target yet
    QVERIFY(workflow().OpenFile(PathText(dir_ / "conveyor.dnl")));
    // An open source is not enough; the command waits for the conversion two lines below.
    QVERIFY(!SaveDecisions()->isEnabled());
    QVERIFY(workflow().Convert());
    QVERIFY(SaveDecisions()->isEnabled());
}

void DecisionsTest::cleanup() { session_.reset(); }

void DecisionsTest::savesWhatTheEngineerDecided() {
    // The engineer sets P300.0, which waited, and P304.0, which the conversion gave; a
    // decisions file sets P309.1.
    for (const auto& [key, text] : {std::pair{"300.0", "2"}, std::pair{"304.0", "380"}}) {
        // The change is made on a copy. Its value and status are then captured and handed to the
        // workflow, which changes the record of the set itself, as the window's editor would do
        // it. The key must exist, as the result of Find() is used without a check.
        CParameterKR4 copy = *workflow().ColKR4()->Find(key);
        copy.SetSValue(text);
        copy.loginfo().SetParType(ParTypeUserInput);
        QVERIFY(workflow().ChangeTargetValue(key, copy.CaptureValueState()));
    }
    DecisionList fromFile;
    fromFile.file = "pump_decisions.json";
    fromFile.decisions = {{"309.1", "92.5", "Rated motor efficiency", ""}};
    QCOMPARE(ApplyDecisions(workflow(), fromFile).front().outcome, DecisionOutcome::Applied);

    uitest::UiScriptedHost& host = session_->host;
    // The blanks and the long dash check that the name reaches the file and the message unharmed.
    const std::string path = PathText(dir_ / "line 4 — decisions.json");
    // Cancelled: nothing is written, nothing said.
    const std::size_t messagesBefore = host.messages.size();
    // No answer is queued, so the host's save question ends as cancelled. The question is still
    // recorded, which lets the proposed name be checked: the target's name with _decisions added,
    // beside the target.
    SaveDecisions()->trigger();
    QCOMPARE(host.saveQuestions.size(), std::size_t{1});
    QCOMPARE(host.saveQuestions.back().initialName, PathText(dir_ / "conveyor_kr4_decisions.json"));
    QCOMPARE(host.messages.size(), messagesBefore);

    host.saveAnswers.push_back(path);
    SaveDecisions()->trigger();
    QCOMPARE(host.messages.size(), messagesBefore + 1);
    // Three values were set, yet two decisions are counted: 300.0 from the window and 309.1 from
    // the decisions file. 304.0 is not among those read back below.
    QCOMPARE(host.messages.back().text, "The decisions (2) were saved to " + path + ".");
    // The file is read back with the program's own reader, so this also shows that a saved file
    // can be applied again.
    const DecisionsRead read = ReadDecisionsFile(path);
    QVERIFY2(read.list.has_value(), read.error.c_str());
    QCOMPARE(read.list->targetLine, std::string("KORVEL 4 Standard"));
    QCOMPARE(read.list->targetVersion, std::string("012"));
    QVERIFY(!read.list->date.empty());
    QCOMPARE(read.list->decisions.size(), std::size_t{2});
    QCOMPARE(read.list->decisions[0].key, std::string("300.0"));
    QCOMPARE(read.list->decisions[0].value, std::string("2"));
    QCOMPARE(read.list->decisions[0].name, std::string("Select motor type"));
    QCOMPARE(read.list->decisions[1].key, std::string("309.1"));
    QCOMPARE(read.list->decisions[1].value, std::string("92.5"));
}

// The command is enabled, as init() has checked, but it answers with a message before it asks for
// a file name.
void DecisionsTest::nothingDecidedNothingWritten() {
    uitest::UiScriptedHost& host = session_->host;
    SaveDecisions()->trigger();
    QVERIFY(host.saveQuestions.empty());
    QCOMPARE(host.messages.back().number, MsgNoDecisions);
}

QTEST_MAIN(DecisionsTest)
#include "tst_Decisions.moc"
