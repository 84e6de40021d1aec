#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorkflowFixture.h"
#include "app/EditHistory.h"
#include "model/CParameterKR4.h"

namespace paramorph {
namespace {

// A step that names itself; its changes are not looked at by the history.
TargetValueChanges Change(const std::string& key) { return {{key, {}, {}}}; }

std::vector<std::string> Walk(EditHistory& history, const std::string& moves) {
    std::vector<std::string> seen;
    for (const char move : moves) {
        const EditHistory::Step* step = move == 'u' ? history.Undo() : history.Redo();
        seen.push_back(step ? step->description : "-");
    }
    return seen;
}

TEST(EditHistory, UndoAndRedoWalkTheStepsInOrder) {
    EditHistory history;
    EXPECT_EQ(history.NextUndo(), nullptr);
    EXPECT_EQ(history.NextRedo(), nullptr);
    history.Record(Change("1.0"), "a");
    history.Record(Change("2.0"), "b");
    history.Record(Change("3.0"), "c");
    EXPECT_EQ(Walk(history, "uuuurrrr"),
              (std::vector<std::string>{"c", "b", "a", "-", "a", "b", "c", "-"}));
    EXPECT_EQ(history.Position(), 3u);
    // A new step after undoing drops what could have been redone.
    Walk(history, "uu");
    history.Record(Change("4.0"), "d");
    EXPECT_EQ(history.Size(), 2u);
    EXPECT_EQ(history.NextRedo(), nullptr);
    EXPECT_EQ(Walk(history, "uu"), (std::vector<std::string>{"d", "a"}));
}

// Modified is "away from the saved position": undo and redo reach it again, a new step
// recorded after undoing past it makes it unreachable, and a set never saved is modified
// from the start.
TEST(EditHistory, TheSavedPositionDecidesWhatIsModified) {
    struct Case {
        const char* name;
        bool startsSaved;
        int stepsBeforeSave;  // -1: never saved
        std::string moves;    // u / r
        bool recordAfter;
        bool atSaved;
    } cases[] = {
        {"empty, nothing to save", true, -1, "", false, true},
        {"new set never saved", false, -1, "", false, false},
        {"new set, undo cannot reach a save", false, -1, "", true, false},
        {"saved after two steps", false, 2, "", false, true},
        {"one undo from the save", false, 2, "u", false, false},
        {"undo and redo back to the save", false, 2, "ur", false, true},
        {"undone to the start of a saved set", true, 0, "", false, true},
        {"saved, undone, new step", false, 2, "u", true, false},
        {"saved, new step, undone to it", false, 2, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditHistory history;
        history.Clear(c.startsSaved);
        for (int i = 0; i < c.stepsBeforeSave; ++i) history.Record(Change("1.0"), "x");
        if (c.stepsBeforeSave >= 0) history.MarkSaved();
        Walk(history, c.moves);
        if (c.recordAfter) history.Record(Change("2.0"), "y");
        EXPECT_EQ(history.AtSavedPoint(), c.atSaved);
    }
    // A step recorded after the save and undone again is back at the save.
    EditHistory history;
    history.Clear(false);
    history.Record(Change("1.0"), "x");
    history.MarkSaved();
    history.Record(Change("2.0"), "y");
    EXPECT_FALSE(history.AtSavedPoint());
    history.Undo();
    EXPECT_TRUE(history.AtSavedPoint());
}

}  // namespace

namespace apptest {

// The document takes every edit as a step with its old and new state; undo and redo put the
// states back in the records, and the question about unsaved work follows the saved position.
TEST_F(WorkflowTest, EditsAreStepsOfTheDocumentsHistory) {
    StartAndOpen();
    ASSERT_TRUE(workflow->Convert());
    const std::string target = (inst->folder / "motor4.dnl").string();
    ASSERT_TRUE(workflow->SaveTo(target));
    const CParameterKR4::ValueState converted = Target("1120.0").CaptureValueState();

    ASSERT_TRUE(Edit("1120.0", "20.00"));
    EXPECT_FALSE(Edit("1120.0", "20.00"));  // the same value again is no step
    EXPECT_TRUE(workflow->HasUnsavedChanges());
    ASSERT_EQ(workflow->History().Size(), 1u);
    EXPECT_EQ(workflow->History().NextUndo()->description, "P1120 = 20.00");
    EXPECT_EQ(Target("1120.0").SValue(), "20.00");
    EXPECT_EQ(Target("1120.0").loginfo().ParType(), ParTypeUserInput);
    EXPECT_FALSE(workflow->ChangeTargetValue("9999.0", converted));  // no such record

    ASSERT_TRUE(workflow->Undo());
    EXPECT_TRUE(Target("1120.0").CaptureValueState() == converted);
    EXPECT_FALSE(workflow->HasUnsavedChanges());
    EXPECT_FALSE(workflow->Undo());
    ASSERT_TRUE(workflow->Redo());
    EXPECT_EQ(Target("1120.0").SValue(), "20.00");
    EXPECT_TRUE(workflow->HasUnsavedChanges());
    EXPECT_FALSE(workflow->Redo());

    // What is saved is what the records hold after the steps.
    ASSERT_TRUE(workflow->SaveTo(target));
    EXPECT_FALSE(workflow->HasUnsavedChanges());
    EXPECT_NE(ReadAll(target).find(DnlLine(1120, 0, "20.00")), std::string::npos);

    // A new target set starts a new history; releasing the set leaves nothing to save.
    host.unsavedAnswers = {UnsavedAnswer::Discard};
    ASSERT_TRUE(Edit("1120.0", "30.00"));
    ASSERT_TRUE(workflow->Convert());
    EXPECT_EQ(workflow->History().Size(), 0u);
    EXPECT_TRUE(workflow->HasUnsavedChanges());
    host.unsavedAnswers = {UnsavedAnswer::Discard};
    ASSERT_TRUE(workflow->DeleteTargetParameters());
    EXPECT_FALSE(workflow->HasUnsavedChanges());
    EXPECT_FALSE(workflow->Undo());
}

}  // namespace apptest
}  // namespace paramorph
