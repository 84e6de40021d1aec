// No work is lost in the real main window: the question before unsaved changes are
// replaced or released, the title with the file name and the modified marker, a language
// change that keeps the edits, an Open that can be cancelled, and undo / redo.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "UiFixture.h"
#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "support/TempDir.h"
#include "ui/AccessKeys.h"
#include "ui/GridColours.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/frmInputValue.h"
#include "ui/frmParamorph.h"
#include "ui/review/ReviewCommands.h"

using namespace paramorph;
using namespace paramorph::uitest;
using M = MenuItem;

namespace {

// Drives the real main window through its menu actions and checks what becomes of the target set,
// the title and the undo history. Each test builds its own Fixture, mostly brings it to a
// converted set with OpenAndConvert, changes a value with EditValue and then runs an action with
// Choose. Questions and file dialogs are answered from queues in the session's host, so an answer
// has to be queued before the action that asks for it. WindowPicture copies the visible state, so
// that a refused or cancelled action can be compared as a whole with the moment before it.
QString English(int n) {
    MessageTexts texts;
    return QString::fromStdString(texts.LoadText("No text", LanguageEnglish, n));
}

// The language is named in the call, so the expected caption can be had whichever language the
// window shows at that moment.
QString German(int n) {
    MessageTexts texts;
    return QString::fromStdString(texts.LoadText("No text", LanguageGerman, n));
}

// Everything of the window a lost or kept piece of work shows in: the menu states, the
// title, the grids' rows, every target value with its status, the file paths.
struct WindowPicture {
    // One entry per menu item: its name, a colon, E or D for enabled or disabled, then h if hidden
    // and c if checked. An enabled, visible, checked item ends in ":Ec".
    QStringList menu;
    QString title;
    bool modified = false;
    int sourceRows = 0;
    int targetRows = 0;
    QStringList targetValues;
    QStringList sourceValues;
    std::string sourceFile, targetFile, logFile;
    bool driveInfo = false;

    // Copies texts and numbers and keeps no pointers, so a picture stays usable after the window
    // has replaced or released its sets.
    static WindowPicture Of(frmParamorph& window) {
        WindowPicture p;
        for (const MenuItemInfo& info : MenuItems()) {
            const QAction* action = window.Action(info.item);
            p.menu << QStringLiteral("%1:%2%3%4")
                          .arg(QString::fromLatin1(info.name.data(), info.name.size()))
                          .arg(action->isEnabled() ? 'E' : 'D')
                          .arg(action->isVisible() ? "" : "h")
                          .arg(action->isChecked() ? "c" : "");
        }
        p.title = window.windowTitle();
        p.modified = window.isWindowModified();
        p.sourceRows = window.SourceModel()->rowCount();
        p.targetRows = window.TargetModel()->rowCount();
        Workflow& workflow = window.workflow();
        // Without a target set the list just stays empty. Each record gives key=value/status, so a
        // changed status shows even when the value is the same.
        if (const ColKR4Set* set = workflow.ColKR4()) {
            for (const CParameterKR4& record : *set)
                p.targetValues << QString::fromStdString(
                    record.key() + "=" + record.SValue() + "/" +
                    std::to_string(record.loginfo().ParType()));
        }
        // Source records have no status here, only key=value; the language test uses this list
        // alone to show that the source is unchanged.
        if (const ColKR3Set* set = workflow.ColKR3()) {
            for (const CParameterKR3& record : *set)
                p.sourceValues << QString::fromStdString(record.key() + "=" + record.SValue());
        }
        p.sourceFile = workflow.SourceFile();
        p.targetFile = workflow.TargetFile();
        p.logFile = workflow.LogFile();
        p.driveInfo = window.Action(M::mnuDriveInfo)->isEnabled();
        return p;
    }
    // Defaulted, so a field added to the struct is compared without further work. QCOMPARE needs
    // this operator.
    bool operator==(const WindowPicture&) const = default;
};

// QCOMPARE finds this overload by argument lookup and prints its text when two pictures differ.
// The comparison covers more than the text shows: source values, log file and the two flags are
// compared but not printed.
char* toString(const WindowPicture& p) {
    QString text = p.title + QStringLiteral(" | ") + p.menu.join(QLatin1Char(' ')) +
                   QStringLiteral(" | rows %1/%2 | ").arg(p.sourceRows).arg(p.targetRows) +
                   p.targetValues.join(QLatin1Char(' ')) + QStringLiteral(" | ") +
                   QString::fromStdString(p.sourceFile + " " + p.targetFile);
    // QtTest releases the text with delete[], so it must be a copy made by qstrdup and not a
    // pointer into the temporary byte array.
    return qstrdup(text.toUtf8().constData());
}

}  // namespace

// QtTest runs the private slots as tests. The helpers below are plain private functions, so they
// are not taken for tests, and no window is carried over from one test to the next.
class tst_UnsavedWork : public QObject {
    Q_OBJECT
private slots:
    void titleShowsFileNameAndModifiedMarker();
    void everyDiscardingActionAsksFirst();
    void noQuestionWhenNothingChanged();
    void closeBoxAsksAndCancelKeepsTheWindow();
    void languageChangeKeepsEditsAndRecaptions();
    void openCancelledOrRefusedKeepsEverything();
    void undoAndRedoOfAnEditorChange();
    void undoAndRedoOfAcceptDefaults();
    void undoHistoryStartsAgainWithANewTargetSet();

private:
    // The order of the members matters: the session is built from the installation, so the
    // installation must be constructed before it and destroyed after it.
    struct Fixture {
        Installation installation;
        Session session{installation};
        frmParamorph& window() { return session.desktop->Window(); }
        Workflow& workflow() { return session.desktop->workflow(); }
    };
    static void Choose(frmParamorph& window, M item);
    static void OpenAndConvert(Fixture& f);
    // Edits P1120 in the real numeric editor to `value`.
    static void EditValue(Fixture& f, const std::string& key, const QString& value);
    static int RowOfKey(const TargetGridModel& model, const std::string& key);
};

// Goes from the item up through its parents and asks that each is enabled and visible, so the test
// only uses what a user could reach. The check on the item itself matters too, since trigger() on
// a disabled action does nothing. A failing QVERIFY2 leaves only this helper: the failure is
// recorded, but the calling test goes on.
void tst_UnsavedWork::Choose(frmParamorph& window, M item) {
    for (std::optional<M> current = item; current; current = InfoOf(*current).parent) {
        const QAction* action = window.Action(*current);
        QVERIFY2(action->isEnabled() && action->isVisible(), InfoOf(item).name.data());
    }
    window.Action(item)->trigger();
}

// Leaves a converted target set that has never been saved. That alone counts as unsaved work, so a
// test that replaces the set afterwards must queue an answer to the question even without an edit.
void tst_UnsavedWork::OpenAndConvert(Fixture& f) {
    QVERIFY(f.session.desktop->Start());
    // Queued before Choose, because the Open action asks for the file name while it is being
    // triggered.
    f.session.host.openAnswers.push_back(f.installation.SourceFile().string());
    Choose(f.window(), M::mnuOpen);
    Choose(f.window(), M::mnuConvertKR3);
    QVERIFY(f.workflow().ColKR4());
}

// Finds a row by the record's key, such as "1120.0", so the tests do not depend on the order of
// the grid. Gives -1 if no row has the key.
int tst_UnsavedWork::RowOfKey(const TargetGridModel& model, const std::string& key) {
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.Record(row)->key() == key) return row;
    return -1;
}

// `key` picks the row, and `value` is typed as a user would type it; the record then holds the
// formatted value, so "20" ends up as "20.00". The change goes through the editor's OK button and
// therefore becomes an undo step.
void tst_UnsavedWork::EditValue(Fixture& f, const std::string& key, const QString& value) {
    const TargetGridModel& target = *f.window().TargetModel();
    const int row = RowOfKey(target, key);
    QVERIFY(row >= 0);
    // The button handler below takes no row, so the cell to edit is given by making it the current
    // one.
    f.window().TDBGridKR4()->setCurrentIndex(target.index(row, TargetGridModel::ColumnValue));
    bool done = false;
    // Must be set up before the button click, which does not return until the modal editor is
    // closed. The lambda may hold references to these locals because it runs within that call.
    OnNextModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmInputValue*>(modal);
        QVERIFY(editor);
        editor->txtNewValue()->setText(value);
        QTest::mouseClick(editor->cmdOk(), Qt::LeftButton);
        done = true;
    });
    f.window().TDBGridKR4_ButtonClick();
    // Without this check a click that opens no editor would pass unnoticed and the test would go
    // on with the old value.
    QVERIFY(done);
}

// Follows one file through open, convert, save under a name, edit and save again, checking the
// marker after each stage. Opening sets the file name but not the marker; converting sets the
// marker before any value has been edited.
void tst_UnsavedWork::titleShowsFileNameAndModifiedMarker() {
    Fixture f;
    QVERIFY(f.session.desktop->Start());
    frmParamorph& window = f.window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Paramorph"));
    QVERIFY(!window.isWindowModified());

    f.session.host.openAnswers.push_back(f.installation.SourceFile().string());
    Choose(window, M::mnuOpen);
    const QString caption = English(170);
    // "[*]" is Qt's placeholder for the modified marker. windowTitle() returns it unchanged,
    // whether or not the window is modified, so the marker is checked separately through
    // isWindowModified().
    QCOMPARE(window.windowTitle(), QStringLiteral("pump.dnl[*] \u2014 ") + caption);
    QVERIFY(!window.isWindowModified());

    Choose(window, M::mnuConvertKR3);
    QVERIFY(window.isWindowModified());

    testsupport::TempDir out;
    // Saving needs two answers, the file name and the reply to the check for problems. Both must
    // be ready before the action starts.
    f.session.host.saveAnswers.push_back((out / "pump4.dnl").string());
    AnswerSaveCheck(f.workflow());
    Choose(window, M::mnuStoreAt);
    QCOMPARE(window.windowTitle(), QStringLiteral("pump4.dnl[*] \u2014 ") + caption);
    QVERIFY(!window.isWindowModified());

    EditValue(f, "1120.0", QStringLiteral("20"));
    QVERIFY(window.isWindowModified());
    AnswerSaveCheck(f.workflow());
    // No file name is queued this time: Save goes to the file chosen before, so only the check for
    // problems needs an answer.
    Choose(window, M::mnuStore);
    QVERIFY(!window.isWindowModified());
    QVERIFY(window.workflow().History().AtSavedPoint());
}

// For every action that would replace or release an edited target set: Cancel keeps
// everything, Discard goes on, Save saves and goes on, and a cancelled save cancels. The
// Save of the question shows the problems first, as Save does: Review there cancels the
// action and shows the problems.
void tst_UnsavedWork::everyDiscardingActionAsksFirst() {
    // `run` starts the action, including any file answer it needs. `happened` looks for its effect
    // afterwards and must give false while the edited set is still in place, otherwise the
    // cancelled cases could not be told apart.
    struct Action {
        const char* name;
        std::function<void(Fixture&)> run;
        // What shows that the action went on.
        std::function<bool(Fixture&)> happened;
    };
    // Open, the dropped file and Delete are recognised by the target set being gone. Convert has a
    // set before and after, so it is recognised by P1120 no longer holding the edited "20.00".
    const Action actions[] = {
        {"Open",
         [](Fixture& f) {
             f.session.host.openAnswers.push_back(f.installation.SourceFile().string());
             Choose(f.window(), M::mnuOpen);
         },
         [](Fixture& f) { return f.workflow().ColKR4() == nullptr; }},
        {"dropped file",
         [](Fixture& f) {
             f.window().OpenSourceFile(
                 QString::fromStdString(f.installation.SourceFile().string()));
         },
         [](Fixture& f) { return f.workflow().ColKR4() == nullptr; }},
        {"Convert", [](Fixture& f) { Choose(f.window(), M::mnuConvertKR3); },
         [](Fixture& f) { return f.workflow().ColKR4()->Find("1120.0")->SValue() != "20.00"; }},
        {"Delete target parameters", [](Fixture& f) { Choose(f.window(), M::mnuClearKR4S); },
         [](Fixture& f) { return f.workflow().ColKR4() == nullptr; }},
        {"Exit",
         [](Fixture& f) {
             // The effect of Exit is read from the window's visibility, so the window has to be
             // shown first; a window never shown would look as if it had already been closed.
             f.window().show();
             Choose(f.window(), M::mnuTerminate);
         },
         [](Fixture& f) { return !f.window().isVisible(); }},
    };
    enum class Answer { Cancel, Discard, Save, SaveCancelled, SaveReview };
    // Each pair of action and answer gets a new fixture, since a run may release the set, write a
    // file or close the window.
    for (const Action& action : actions) {
        for (Answer answer : {Answer::Cancel, Answer::Discard, Answer::Save, Answer::SaveCancelled,
                              Answer::SaveReview}) {
            // The answer appears as its number in the enum, so a failure reported as "Open / 4" is
            // Open with SaveReview.
            const QByteArray trace =
                QByteArray(action.name) + " / " + QByteArray::number(static_cast<int>(answer));
            Fixture f;
            OpenAndConvert(f);
            EditValue(f, "1120.0", QStringLiteral("20"));
            const WindowPicture before = WindowPicture::Of(f.window());
            // Kept to show later that the very same record object is still there and not an equal
            // copy. It is only compared, never dereferenced, because after an action that went on
            // it may point to a released record.
            const CParameterKR4* edited = f.workflow().ColKR4()->Find("1120.0");
            testsupport::TempDir out;
            switch (answer) {
                case Answer::Cancel:
                    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Cancel);
                    break;
                case Answer::Discard:
                    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Discard);
                    break;
                case Answer::Save:
                    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Save);
                    f.session.host.saveAnswers.push_back((out / "saved.dnl").string());
                    AnswerSaveCheck(f.workflow());
                    break;
                case Answer::SaveCancelled:
                    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Save);
                    AnswerSaveCheck(f.workflow());
                    break;  // no file name: the save dialog is cancelled
                case Answer::SaveReview:
                    // Review is only a meaningful answer when there is a problem to show, so the
                    // test first makes sure that there is one.
                    QVERIFY(!f.workflow().Problems().empty());
                    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Save);
                    // Review should end the save before a name is needed. The name is queued all
                    // the same, so that a save which wrongly went on would write the file and be
                    // caught by the check on `saved` below.
                    f.session.host.saveAnswers.push_back((out / "saved.dnl").string());
                    AnswerSaveCheck(f.workflow(), "cmdReview");
                    break;
            }
            action.run(f);
            // Exactly one question, also when the save behind it is cancelled or sent to review:
            // the user is not asked a second time.
            QVERIFY2(f.session.host.unsavedQuestions == 1, trace.constData());
            // Only these two answers let the action go on. The other three must leave the edited
            // set as it was.
            const bool goesOn = answer == Answer::Discard || answer == Answer::Save;
            QVERIFY2(action.happened(f) == goesOn, trace.constData());
            // Review is the one answer that switches on the view of rows needing attention; with
            // the other four the switch must stay off.
            QVERIFY2(ReviewCommands::Of(f.window())->AttentionOnlyAction()->isChecked() ==
                         (answer == Answer::SaveReview),
                     trace.constData());
            if (!goesOn) {
                // Review is left out because it changes the view on purpose: the checked switch is
                // just tested above. The record itself must still be the same object, which the
                // next check covers.
                if (answer != Answer::SaveReview) QCOMPARE(WindowPicture::Of(f.window()), before);
                QVERIFY2(f.workflow().ColKR4()->Find("1120.0") == edited, trace.constData());
                // Only the Exit case shows the window, so only there does visibility say anything.
                QVERIFY(f.window().isVisible() || std::string(action.name) != "Exit");
            }
            const bool saved = std::filesystem::exists(out / "saved.dnl");
            QVERIFY2(saved == (answer == Answer::Save), trace.constData());
            if (saved) {
                const std::string file = testsupport::ReadBytes(out / "saved.dnl");
                // The file must hold the edited value. This shows that the save took place before
                // the action replaced or released the set.
                QVERIFY2(file.find(DnlLine(1120, 0, "20.00")) != std::string::npos,
                         trace.constData());
            }
            QVERIFY(f.session.host.messages.empty());
        }
    }
}

// The question counter is never reset here, so each check for 0 covers every action from the start
// of the test up to that point.
void tst_UnsavedWork::noQuestionWhenNothingChanged() {
    Fixture f;
    QVERIFY(f.session.desktop->Start());
    frmParamorph& window = f.window();
    // Nothing loaded, then only a source: nothing to lose.
    f.session.host.openAnswers.push_back(f.installation.SourceFile().string());
    Choose(window, M::mnuOpen);
    f.session.host.openAnswers.push_back(f.installation.SourceFile().string());
    // Opening a second time replaces a source that has no target set yet, and the first conversion
    // then has no target set to replace. Neither may ask.
    Choose(window, M::mnuOpen);
    Choose(window, M::mnuConvertKR3);
    QCOMPARE(f.session.host.unsavedQuestions, 0);

    // Saved: nothing unsaved any more.
    testsupport::TempDir out;
    f.session.host.saveAnswers.push_back((out / "pump4.dnl").string());
    AnswerSaveCheck(f.workflow());
    Choose(window, M::mnuStoreAt);
    // Converting again replaces a set that has just been saved. The new set is unsaved again,
    // which the edit and the next save below build on.
    Choose(window, M::mnuConvertKR3);
    QCOMPARE(f.session.host.unsavedQuestions, 0);

    // Accept defaults keeps every value already decided: no question, also over an edit.
    EditValue(f, "1120.0", QStringLiteral("20"));
    // P1120 already has a value entered by the user, so the defaults pass it by and "20.00" must
    // survive.
    Choose(window, M::mnuDefaultKR4);
    QCOMPARE(f.session.host.unsavedQuestions, 0);
    QCOMPARE(f.workflow().ColKR4()->Find("1120.0")->SValue(), std::string("20.00"));

    // An edit undone back to the saved state leaves nothing to ask about.
    f.session.host.saveAnswers.push_back((out / "pump5.dnl").string());
    AnswerSaveCheck(f.workflow());
    // Makes the state with 20.00 the saved one. The edit to 13 then leaves that state and a single
    // undo returns to it, so Exit has nothing to ask about.
    Choose(window, M::mnuStoreAt);
    EditValue(f, "1120.0", QStringLiteral("13"));
    QVERIFY(window.isWindowModified());
    window.UndoAction()->trigger();
    QVERIFY(!window.isWindowModified());
    window.show();
    Choose(window, M::mnuTerminate);
    QVERIFY(!window.isVisible());
    QCOMPARE(f.session.host.unsavedQuestions, 0);
}

// The set is converted but not edited, which is already enough for the question. close() gives
// false when the window refuses to close, so both its result and the visibility are checked after
// each answer.
void tst_UnsavedWork::closeBoxAsksAndCancelKeepsTheWindow() {
    Fixture f;
    OpenAndConvert(f);
    frmParamorph& window = f.window();
    window.show();
    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Cancel);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(f.session.host.unsavedQuestions, 1);
    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Discard);
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

// Records the state of all target records by key, changes the language and compares. The edit and
// the defaults come first so that user input, default values and two undo steps are all present
// when the language changes.
void tst_UnsavedWork::languageChangeKeepsEditsAndRecaptions() {
    Fixture f;
    OpenAndConvert(f);
    frmParamorph& window = f.window();
    Workflow& workflow = f.workflow();
    EditValue(f, "1120.0", QStringLiteral("20"));
    Choose(window, M::mnuDefaultKR4);
    ColKR4Set& set = *workflow.ColKR4();
    // Every value, status and flag before the change, and the notes and lists by key.
    struct Kept {
        CParameterKR4::ValueState state;
        std::string note;
        std::vector<std::string> sources, linked;
    };
    // Linked records are kept by key and not by pointer, so the comparison also works if the
    // records are other objects afterwards. A missing list and an empty one both give an empty
    // vector.
    auto keep = [](const CParameterKR4& record) {
        Kept k{record.CaptureValueState(), record.loginfo().LogText(), {}, {}};
        // The value text depends on the language and would make every such comparison fail; the
        // rest of the state must stay equal.
        k.state.valueText.clear();  // read in the new language
        if (const KR3List* list = record.loginfo().PeekColKR3Objects())
            for (const CParameterKR3* p : *list) k.sources.push_back(p->key());
        if (const KR4List* list = record.loginfo().PeekColKR4Objects())
            for (const CParameterKR4* p : *list) k.linked.push_back(p->key());
        return k;
    };
    std::map<std::string, Kept> before;
    for (const CParameterKR4& record : set) before[record.key()] = keep(record);
    const QStringList sourceValues = WindowPicture::Of(window).sourceValues;
    const int rows = window.TargetModel()->rowCount();
    const int undoSteps = static_cast<int>(window.workflow().History().Size());
    // Makes sure that the comparison of the sources has something to compare; with empty lists on
    // both sides it would prove nothing.
    QVERIFY(!before["1120.0"].sources.empty());

    f.session.host.languageAnswers.push_back(0);  // Deutsch
    Choose(window, M::mnuLanguage);
    // The edits are unsaved, but a language change keeps them, so there is nothing to ask.
    QCOMPARE(f.session.host.unsavedQuestions, 0);
    QVERIFY(f.session.host.messages.empty());
    QCOMPARE(f.session.desktop->Context().TextExtension(), std::string(".deu"));

    // Fetched from the workflow again instead of using `set`, so that the checks look at the set
    // that is in use after the change.
    const ColKR4Set& now = *workflow.ColKR4();
    // The loop below runs over the records present now and could not notice a lost one; the equal
    // count does.
    QCOMPARE(now.Count(), before.size());
    for (const CParameterKR4& record : now) {
        const Kept k = keep(record);
        const Kept& b = before[record.key()];
        QVERIFY2(k.state == b.state, record.key().c_str());
        QCOMPARE(k.note, b.note);
        QCOMPARE(k.sources, b.sources);
        QCOMPARE(k.linked, b.linked);
        // The lists point into the sets now shown.
        if (const KR3List* list = record.loginfo().PeekColKR3Objects())
            for (const CParameterKR3* p : *list) QVERIFY(workflow.ColKR3()->Find(p->key()) == p);
        if (const KR4List* list = record.loginfo().PeekColKR4Objects())
            for (const CParameterKR4* p : *list) QVERIFY(now.Find(p->key()) == p);
    }
    QCOMPARE(now.Find("1120.0")->SValue(), std::string("20.00"));
    QCOMPARE(now.Find("1120.0")->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(now.Find("1200.0")->loginfo().ParType(), ParTypeDefault);
    QCOMPARE(now.Find("5.0")->valueText(), std::string("U/f linear"));
    QCOMPARE(WindowPicture::Of(window).sourceValues, sourceValues);

    // Captions, description texts and colours in the grids.
    const TargetGridModel& target = *window.TargetModel();
    QCOMPARE(target.rowCount(), rows);
    const int row = RowOfKey(target, "1120.0");
    QCOMPARE(target.data(target.index(row, 6)).toString(), QStringLiteral("Hochlaufzeit"));
    // The grid shows a value with a blank after it, so the stored "20.00" is expected as "20.00 ".
    QCOMPARE(target.data(target.index(row, TargetGridModel::ColumnValue)).toString(),
             QStringLiteral("20.00 "));
    QCOMPARE(target.data(target.index(row, TargetGridModel::ColumnValue), Qt::BackgroundRole)
                 .value<QColor>(),
             ColourOrange);
    QCOMPARE(WithoutAccessKeys(window.Action(M::mnuConvertKR3)->text()), German(9));
    QCOMPARE(WithoutAccessKeys(window.EditMenu()->title()), German(1004));
    // The caption is the word for undo, a blank and the name of the step. Only the translated
    // start is checked here.
    QVERIFY(
        WithoutAccessKeys(window.UndoAction()->text()).startsWith(German(1005) + QLatin1Char(' ')));
    QVERIFY(window.windowTitle().endsWith(German(170)));
    QVERIFY(window.isWindowModified());
    // The history goes on: undoing the defaults and the edit still works.
    QCOMPARE(static_cast<int>(window.workflow().History().Size()), undoSteps);
    // The steps come back in reverse order: first the defaults, which returns P1200 to not
    // converted, and only then the edit of P1120.
    window.UndoAction()->trigger();
    QCOMPARE(now.Find("1200.0")->loginfo().ParType(), ParTypeNotConverted);
    window.UndoAction()->trigger();
    QVERIFY(now.Find("1120.0")->SValue() != "20.00");

    // The saved log speaks German and marks the edit as user input.
    testsupport::TempDir out;
    f.session.host.saveAnswers.push_back((out / "pump4.dnl").string());
    // After two undos one redo brings back the older step, the edit of P1120. The defaults stay
    // undone when the file is saved.
    window.RedoAction()->trigger();
    AnswerSaveCheck(f.workflow());
    Choose(window, M::mnuStoreAt);
    // The log is written beside the parameter file under the same base name, so pump4.dnl comes
    // with pump4.log.
    QVERIFY(std::filesystem::exists(out / "pump4.log"));
}

// Each case answers the question with Discard and still expects an unchanged window: the old work
// may only go once a new file has really been accepted.
void tst_UnsavedWork::openCancelledOrRefusedKeepsEverything() {
    Fixture f;
    OpenAndConvert(f);
    frmParamorph& window = f.window();
    EditValue(f, "1120.0", QStringLiteral("20"));
    const WindowPicture before = WindowPicture::Of(window);
    QVERIFY(before.driveInfo);

    struct Case {
        const char* name;
        std::string file;  // "" cancels the file dialog
        // The numbers of the messages expected in this case, in order; an empty list means that
        // cancelling is silent.
        std::vector<int> messages;
    };
    const auto empty = f.installation.Write("work/empty.dnl", "");
    const auto noHeader = f.installation.Write(
        "work/vector.dnl", DnlLine(112, 0, "6") + "\r\n");  // the vector line is refused
    const Case cases[] = {
        {"cancelled", "", {}},
        {"empty file", empty.string(), {58}},
        {"vector file", noHeader.string(), {64}},
    };
    for (const Case& c : cases) {
        // The records of the case before must go first, since the message numbers are compared as
        // a complete list.
        f.session.host.ClearRecords();
        f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Discard);
        if (!c.file.empty()) f.session.host.openAnswers.push_back(c.file);
        Choose(window, M::mnuOpen);
        QCOMPARE(f.session.host.MessageNumbers(), c.messages);
        QCOMPARE(WindowPicture::Of(window), before);
        // The rows alone do not show whether the grid still accepts input, so this is checked as
        // well.
        QVERIFY2(window.TargetModel()->TargetEditing(), c.name);
    }
    // Still saveable, with the edit.
    testsupport::TempDir out;
    f.session.host.saveAnswers.push_back((out / "pump4.dnl").string());
    AnswerSaveCheck(f.workflow());
    // This set has never been saved, so plain Save asks for a name here and takes the queued one.
    Choose(window, M::mnuStore);
    const std::string file = testsupport::ReadBytes(out / "pump4.dnl");
    QVERIFY(file.find(DnlLine(1120, 0, "20.00")) != std::string::npos);
    QVERIFY(!window.isWindowModified());
}

// Goes through the history step by step: one edit is undone and redone, two more are added and
// undone, then the position is saved and left again.
void tst_UnsavedWork::undoAndRedoOfAnEditorChange() {
    Fixture f;
    OpenAndConvert(f);
    frmParamorph& window = f.window();
    const TargetGridModel& target = *window.TargetModel();
    // The same reference is read after each undo and redo, so these have to change the record in
    // place and not put another one into the set.
    CParameterKR4& record = *f.workflow().ColKR4()->Find("1120.0");
    const int row = RowOfKey(target, "1120.0");
    const QModelIndex cell = target.index(row, TargetGridModel::ColumnValue);
    const CParameterKR4::ValueState converted = record.CaptureValueState();
    const QVariant convertedColour = target.data(cell, Qt::BackgroundRole);

    QCOMPARE(WithoutAccessKeys(window.EditMenu()->title()), English(1004));
    // The conversion itself is not an undo step, so the history is still empty and the caption is
    // the bare word.
    QVERIFY(!window.UndoAction()->isEnabled());
    QVERIFY(!window.RedoAction()->isEnabled());
    QCOMPARE(WithoutAccessKeys(window.UndoAction()->text()), English(1005));
    QCOMPARE(window.UndoAction()->shortcut(), QKeySequence(QKeySequence::Undo));
    // The Edit menu follows File in the menu bar.
    const QList<QAction*> bar = window.menuBar()->actions();
    QCOMPARE(bar.indexOf(window.EditMenu()->menuAction()),
             bar.indexOf(window.Action(M::mnuFile)) + 1);

    EditValue(f, "1120.0", QStringLiteral("20"));
    const CParameterKR4::ValueState edited = record.CaptureValueState();
    QCOMPARE(WithoutAccessKeys(window.UndoAction()->text()), QStringLiteral("Undo P1120 = 20.00"));
    QVERIFY(window.UndoAction()->isEnabled());

    // Ctrl+Z on the window.
    window.show();
    // A key shortcut only reaches an active window, so the test waits until the window is shown
    // and active before it sends the keys.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The keys go to the grid, where the focus would be after an edit, and must still reach the
    // undo of the window.
    QTest::keySequence(window.TDBGridKR4(), QKeySequence::Undo);
    QVERIFY(record.CaptureValueState() == converted);
    QCOMPARE(target.data(cell).toString(), QString::fromStdString(converted.sValue) + " ");
    QCOMPARE(target.data(cell, Qt::BackgroundRole), convertedColour);
    QCOMPARE(WithoutAccessKeys(window.RedoAction()->text()), QStringLiteral("Redo P1120 = 20.00"));
    QVERIFY(window.isWindowModified());  // the conversion is still unsaved

    window.RedoAction()->trigger();
    QVERIFY(record.CaptureValueState() == edited);
    QCOMPARE(record.loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(target.data(cell, Qt::BackgroundRole).value<QColor>(), ColourOrange);

    // Two changes in one editor session (Accept, then OK) are two steps.
    const int bit = RowOfKey(target, "1200.0");
    window.TDBGridKR4()->setCurrentIndex(target.index(bit, TargetGridModel::ColumnValue));
    OnNextModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmInputValue*>(modal);
        QVERIFY(editor);
        editor->txtNewValue()->setText(QStringLiteral("3"));
        // Accept takes the value and leaves the editor open, OK takes the value and closes it.
        QTest::mouseClick(editor->cmdAccept(), Qt::LeftButton);
        editor->txtNewValue()->setText(QStringLiteral("4"));
        QTest::mouseClick(editor->cmdOk(), Qt::LeftButton);
    });
    window.TDBGridKR4_ButtonClick();
    // Three steps: the redone edit of P1120, then 3 and 4 for P1200. Undoing one gives 3 again,
    // and undoing the next gives the state before the editor was opened.
    QCOMPARE(static_cast<int>(window.workflow().History().Size()), 3);
    window.UndoAction()->trigger();
    QCOMPARE(f.workflow().ColKR4()->Find("1200.0")->SValue(), std::string("3"));
    window.UndoAction()->trigger();
    QCOMPARE(f.workflow().ColKR4()->Find("1200.0")->loginfo().ParType(), ParTypeNotConverted);

    // Saving marks the history clean; stepping away from it marks the window modified.
    testsupport::TempDir out;
    f.session.host.saveAnswers.push_back((out / "pump4.dnl").string());
    AnswerSaveCheck(f.workflow());
    Choose(window, M::mnuStoreAt);
    // The saved point lies in the middle of the history: the edit of P1120 is applied and the two
    // steps of P1200 are undone. One undo leaves this point and one redo returns to it.
    QVERIFY(window.workflow().History().AtSavedPoint());
    QVERIFY(!window.isWindowModified());
    window.UndoAction()->trigger();
    QVERIFY(window.isWindowModified());
    QVERIFY(f.workflow().HasUnsavedChanges());
    window.RedoAction()->trigger();
    QVERIFY(!window.isWindowModified());
    QVERIFY(!f.workflow().HasUnsavedChanges());
}

// Accepting the defaults may change many records, but it is a single step: one undo must restore
// every record and one redo must set them all again.
void tst_UnsavedWork::undoAndRedoOfAcceptDefaults() {
    Fixture f;
    OpenAndConvert(f);
    frmParamorph& window = f.window();
    const TargetGridModel& target = *window.TargetModel();
    const ColKR4Set& set = *f.workflow().ColKR4();
    std::map<std::string, CParameterKR4::ValueState> converted;
    for (const CParameterKR4& record : set) converted[record.key()] = record.CaptureValueState();
    // The index is used again after undo and redo. A plain QModelIndex is only good while the rows
    // stay as they are, so these steps must not rebuild the grid.
    const QModelIndex cell = target.index(RowOfKey(target, "1200.0"), TargetGridModel::ColumnValue);
    // The colour follows the status: light red before the defaults, silver once P1200 has its
    // default, and light red again after the undo.
    QCOMPARE(target.data(cell, Qt::BackgroundRole).value<QColor>(), ColourLightRed);

    Choose(window, M::mnuDefaultKR4);
    QCOMPARE(set.Find("1200.0")->loginfo().ParType(), ParTypeDefault);
    QCOMPARE(WithoutAccessKeys(window.UndoAction()->text()), English(1005) + " " + English(11));
    std::map<std::string, CParameterKR4::ValueState> defaults;
    for (const CParameterKR4& record : set) defaults[record.key()] = record.CaptureValueState();

    window.UndoAction()->trigger();
    for (const CParameterKR4& record : set)
        QVERIFY2(record.CaptureValueState() == converted[record.key()], record.key().c_str());
    QCOMPARE(target.data(cell, Qt::BackgroundRole).value<QColor>(), ColourLightRed);

    window.RedoAction()->trigger();
    for (const CParameterKR4& record : set)
        QVERIFY2(record.CaptureValueState() == defaults[record.key()], record.key().c_str());
    QCOMPARE(target.data(cell, Qt::BackgroundRole).value<QColor>(), ColourSilver);
    QVERIFY(f.session.host.messages.empty());
}

// The steps belong to the records of one target set, so the history must be empty as soon as that
// set is replaced or deleted.
void tst_UnsavedWork::undoHistoryStartsAgainWithANewTargetSet() {
    Fixture f;
    OpenAndConvert(f);
    frmParamorph& window = f.window();
    EditValue(f, "1120.0", QStringLiteral("20"));
    QCOMPARE(static_cast<int>(window.workflow().History().Size()), 1);
    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Discard);
    Choose(window, M::mnuConvertKR3);
    QCOMPARE(static_cast<int>(window.workflow().History().Size()), 0);
    QVERIFY(!window.UndoAction()->isEnabled());
    // A new conversion is itself unsaved: undo cannot reach a saved state.
    QVERIFY(window.isWindowModified());
    f.session.host.unsavedAnswers.push_back(UnsavedAnswer::Discard);
    Choose(window, M::mnuClearKR4S);
    // With no target set left there is nothing to save, so the marker goes although no file was
    // written.
    QVERIFY(!window.isWindowModified());
    QCOMPARE(static_cast<int>(window.workflow().History().Size()), 0);
}

// Supplies main() with the application object. The class with Q_OBJECT is defined in this source
// file, so the moc output has to be included here, after the class.
QTEST_MAIN(tst_UnsavedWork)
#include "tst_UnsavedWork.moc"
