// The real main window over a commissioning tool installation in a temporary folder, driven
// through its menu with a scripted host (file dialogs answer given paths, message boxes are
// recorded); the value editor is the real dialog.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QtTest>
#include <fstream>

#include "UiFixture.h"
#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "model/ValueFormat.h"
#include "support/TempDir.h"
#include "ui/AccessKeys.h"
#include "ui/GridColours.h"
#include "ui/Picture.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/Twips.h"
#include "ui/frmInputValue.h"
#include "ui/frmParamorph.h"
#include "ui/frmReadMe.h"
#include "ui/frmSelectLanguage.h"

using namespace paramorph;
using namespace paramorph::uitest;
using M = MenuItem;

namespace {

std::string ReadFile(const std::filesystem::path& path) { return testsupport::ReadBytes(path); }

// Expected captions are looked up by message number in a text table created here, not taken from
// the window, so a check such as German(170) compares the window with the table and not with
// itself.
QString German(int n) {
    MessageTexts texts;
    return QString::fromStdString(texts.LoadText("No text", LanguageGerman, n));
}

QString English(int n) {
    MessageTexts texts;
    return QString::fromStdString(texts.LoadText("No text", LanguageEnglish, n));
}

}  // namespace

// Each test builds its own Installation and Session, so no state passes from one to the next. Menu
// commands and dialogs run to their end inside the triggering call. Whatever they will need, a
// scripted file answer or a handler for the next modal dialog, must therefore be set up before the
// trigger, and results can be checked straight after it.
class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void startWithoutToolShowsMessage51InGermanAndNoWindow();
    void startShowsPictureAndInitialMenuStates();
    void openConvertEditSave();
    void foldAndUnfoldIndexedParameter();
    void cellColoursFollowStatusAndDisplayType();
    void readOnlyPlainParameterGivesMessage63();
    void valueButtonAndKeyboardOpenTheEditor();
    void languageChangeRecaptionsAndKeepsTheEdits();
    void onlyTargetViewAndDeleteAndReopen();
    void sourceFileOpenedDirectlyAsByOpen();
    void readmeInTheCurrentLanguage();
    void driveInformationShowsHeaderLines();
    void droppedFileOpensAndExitCloses();
    void sampleInstallationEndToEnd();

private:
    // Chooses a menu item the way a user can: only when it and its menus are enabled and
    // visible in the window.
    static void Choose(frmParamorph& window, M item);
    static bool Reachable(frmParamorph& window, M item);
    static void OpenAndConvert(Session& session, const Installation& installation);
    static int RowOfKey(const TargetGridModel& model, const std::string& key);
    static void ClickCell(QTableView* grid, int row, int column);
};

// An enabled item inside a disabled or hidden menu cannot be chosen by a user, so the item's own
// state is not enough. The walk starts at the item and follows the parent given by InfoOf until
// there is none; one disabled or invisible action on the way decides the result.
bool tst_MainWindow::Reachable(frmParamorph& window, M item) {
    for (std::optional<M> current = item; current; current = InfoOf(*current).parent) {
        const QAction* action = window.Action(*current);
        if (!action->isEnabled() || !action->isVisible()) return false;
    }
    return true;
}

// QVERIFY2 returns from the function it stands in. For an unreachable item the failure is recorded
// under the item's name and trigger() is not called, but the calling test carries on with its next
// line.
void tst_MainWindow::Choose(frmParamorph& window, M item) {
    QVERIFY2(Reachable(window, item), InfoOf(item).name.data());
    window.Action(item)->trigger();
}

// Needs a successful Start() first, because Open cannot be chosen before it. The path is queued
// before Open is triggered, since the scripted host answers the file dialog while the command
// runs. Afterwards the source set is loaded and the target set converted, with indexed parameters
// folded.
void tst_MainWindow::OpenAndConvert(Session& session, const Installation& installation) {
    frmParamorph& window = session.desktop->Window();
    session.host.openAnswers.push_back(installation.SourceFile().string());
    Choose(window, M::mnuOpen);
    Choose(window, M::mnuConvertKR3);
}

int tst_MainWindow::RowOfKey(const TargetGridModel& model, const std::string& key) {
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.Record(row)->key() == key) return row;
    return -1;
}

// The cell is scrolled into view first, because the rectangle of a cell outside the visible part
// would put the click beside the viewport. The click goes to the viewport, not to the view:
// visualRect is in viewport coordinates, and item views take their mouse input there.
void tst_MainWindow::ClickCell(QTableView* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void tst_MainWindow::startWithoutToolShowsMessage51InGermanAndNoWindow() {
    Installation installation(Installation::Tool::None);
    Session session(installation);
    // The window object exists even when the start fails, so the next line can ask it for its
    // visibility; it just must not have been shown.
    QVERIFY(!session.desktop->Start());
    QVERIFY(!session.desktop->Window().isVisible());
    // Comparing the whole list also proves that no second message followed the first.
    QCOMPARE(session.host.MessageNumbers(), std::vector<int>{51});
    // In German, with the registry read and how to name another one.
    const std::string& text = session.host.messages[0].text;
    // rfind with start position 0 can match only at the very beginning, so this tests for a
    // prefix. What follows the opening bracket depends on the installation and is not compared
    // here.
    QVERIFY2(text.rfind("Tessaro oder Omnivo nicht installiert. Konvertierung nicht möglich!\n(",
                        0) == 0,
             text.c_str());
    QVERIFY2(text.find("--registry DATEI") != std::string::npos, text.c_str());
}

void tst_MainWindow::startShowsPictureAndInitialMenuStates() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    QVERIFY(window.isVisible());
    QVERIFY(session.host.messages.empty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Paramorph"));
    QVERIFY(window.Picture1()->isVisible());
    QVERIFY(!window.TDBGridKR3()->isVisible());
    QVERIFY(!window.TDBGridKR4()->isVisible());
    QCOMPARE(window.Picture1()->Copyright(), English(282));

    // The tool is set to English: the interface speaks English.
    QCOMPARE(WithoutAccessKeys(window.Action(M::mnuFile)->text()), QStringLiteral("File"));
    QCOMPARE(WithoutAccessKeys(window.Action(M::mnuOpen)->text()),
             QStringLiteral("Open (KORVEL 3 File)..."));
    QCOMPARE(WithoutAccessKeys(window.Action(M::mnuReadMe)->text()), QStringLiteral("Read.me"));
    QCOMPARE(WithoutAccessKeys(window.findChild<QMenu*>(QStringLiteral("mnuFile"))->title()),
             QStringLiteral("File"));

    struct Expected {
        M item;
        bool reachable;
    };
    // Before a file is open, only Open, Exit, the language choice, the readme and the version
    // information can be reached. A new menu item that depends on loaded data belongs here with
    // false.
    const Expected expected[] = {
        {M::mnuOpen, true},          {M::mnuStore, false},       {M::mnuStoreAt, false},
        {M::mnuTerminate, true},     {M::mnuConvertKR3, false},  {M::mnuDefaultKR4, false},
        {M::mnuKR4ParOnly, false},   {M::mnuShowLogFile, false}, {M::mnuLanguage, true},
        {M::mnuStartTessaro, false}, {M::mnuDriveInfo, false},   {M::mnuReadMe, true},
        {M::mnuVersionInfo, true},
    };
    for (const Expected& e : expected)
        QVERIFY2(Reachable(window, e.item) == e.reachable, InfoOf(e.item).name.data());
    // Reachable is false for a disabled item as well as for a hidden one, so the table above
    // cannot tell the two apart. These two must be hidden at the start; opening a file later shows
    // mnuStartTessaro, still disabled.
    QVERIFY(!window.Action(M::mnuStartTessaro)->isVisible());
    QVERIFY(!window.Action(M::mnuLine2)->isVisible());
    // The picture sits 500 twips from the left and 250 from the top.
    const double dpi = LogicalDpi(&window);
    // A twip is 1/1440 inch, so the expected pixels depend on the screen. At 96 dpi, 500 twips are
    // about 33 pixels and 250 twips about 17. Fixed pixel numbers would fail on a screen with
    // another resolution.
    QCOMPARE(window.Picture1()->pos(), QPoint(TwipsToPixels(500, dpi), TwipsToPixels(250, dpi)));
    // Only the presence of a shortcut is required; which keys are used is left open.
    QVERIFY(!window.Action(M::mnuOpen)->shortcut().isEmpty());
    QVERIFY(!window.Action(M::mnuStore)->shortcut().isEmpty());
    QVERIFY(!window.Action(M::mnuStoreAt)->shortcut().isEmpty());
    QVERIFY(!window.Action(M::mnuTerminate)->shortcut().isEmpty());
}

// Follows one file through the whole program and checks the menu after each step: opening enables
// the conversion, converting enables saving and deleting, and saving enables the log file and
// mnuStartTessaro.
void tst_MainWindow::openConvertEditSave() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    Workflow& workflow = session.desktop->workflow();

    session.host.openAnswers.push_back(installation.SourceFile().string());
    Choose(window, M::mnuOpen);
    // The description may be evaluated even when the check passes, so the conditional keeps
    // messages[0] from being read in an empty list.
    QVERIFY2(session.host.messages.empty(),
             session.host.messages.empty() ? "" : session.host.messages[0].text.c_str());
    // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced, so
    // it is part of the expected text whether or not there are unsaved changes.
    QCOMPARE(window.windowTitle(), QStringLiteral("pump.dnl[*] \u2014 ") + English(170));
    QVERIFY(!window.Picture1()->isVisible());
    QVERIFY(window.TDBGridKR3()->isVisible());
    QVERIFY(window.TDBGridKR4()->isVisible());
    const SourceGridModel& source = *window.SourceModel();
    // The source grid does not fold: it has one row for each record of the set, indexed ones such
    // as 700.1 included.
    QCOMPARE(source.rowCount(), static_cast<int>(workflow.ColKR3()->Count()));
    QCOMPARE(source.rowCount(), 9);
    QCOMPARE(source.data(source.index(7, 0)).toString(), QStringLiteral("700.1"));
    QCOMPARE(source.data(source.index(1, 0)).toString(), QStringLiteral("2"));
    QCOMPARE(source.data(source.index(1, 1)).toString(), QStringLiteral("12.50"));
    QCOMPARE(source.headerData(0, Qt::Horizontal).toString(), QStringLiteral("PNo"));
    QCOMPARE(window.SourceGridCaption()->text(), QStringLiteral("KORVEL 3  Standard parameter"));
    QVERIFY(Reachable(window, M::mnuConvertKR3));
    QVERIFY(Reachable(window, M::mnuDefaultKR4));
    QVERIFY(Reachable(window, M::mnuKR4ParOnly));
    QVERIFY(Reachable(window, M::mnuDriveInfo));
    // Opening alone creates no target set, so there is nothing to save or delete until the
    // conversion has run.
    QVERIFY(!Reachable(window, M::mnuStore));
    QVERIFY(!Reachable(window, M::mnuClearKR4S));
    // Visible but disabled is the state between opening and saving; the item becomes reachable
    // further down, once a target file has been written.
    QVERIFY(window.Action(M::mnuStartTessaro)->isVisible());
    QVERIFY(!window.Action(M::mnuStartTessaro)->isEnabled());
    QCOMPARE(window.TargetModel()->rowCount(), 0);

    Choose(window, M::mnuConvertKR3);
    const TargetGridModel& target = *window.TargetModel();
    // Every record but the elements 1 and 2 of the folded P2000.
    QCOMPARE(target.rowCount(), static_cast<int>(workflow.ColKR4()->Count()) - 2);
    QVERIFY(target.TargetEditing());
    QCOMPARE(window.TargetGridCaption()->text(), QStringLiteral("KORVEL 4 Standard parameter"));
    QCOMPARE(target.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Index text"));
    QCOMPARE(target.headerData(2, Qt::Horizontal).toString(), QString());
    QVERIFY(Reachable(window, M::mnuStore));
    QVERIFY(Reachable(window, M::mnuStoreAt));
    QVERIFY(Reachable(window, M::mnuClearKR4S));
    QVERIFY(!Reachable(window, M::mnuShowLogFile));
    QCOMPARE(window.TDBGridKR4()->currentIndex().row(), 0);

    // Edit P1120: a value above the limit is refused in the dialog, then 12.5 is accepted
    // (normalised to two decimals) and OK closes the dialog.
    const int row = RowOfKey(target, "1120.0");
    QVERIFY(row >= 0);
    // The reference stays valid through the edit because the dialog changes the record in place.
    // The checks after the dialog read the new value through it.
    CParameterKR4& record = *workflow.ColKR4()->Find("1120.0");
    // A copy, since the record itself changes below. It serves to show that the refused value left
    // the record untouched.
    const std::string converted = record.SValue();
    window.TDBGridKR4()->setCurrentIndex(target.index(row, TargetGridModel::ColumnValue));
    // A failed check inside the handler returns from the handler only, not from the test. The flag
    // is set on its last line, so it proves that the dialog opened and that the handler ran to its
    // end.
    bool checked = false;
    // Must be registered before the button is pressed: the call that opens the dialog does not
    // return until the dialog is closed, so nothing after it could operate the dialog. Capturing
    // by reference is fine because the handler runs while this function is still active.
    OnNextModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmInputValue*>(modal);
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QString::fromStdString("P1120  " + record.text()));
        QCOMPARE(editor->lblCurrentValue()->text(), QString::fromStdString(converted));
        editor->txtNewValue()->setText(QStringLiteral("700"));
        // OK closes the dialog only if the value is accepted. With 700 the dialog stays open,
        // names the fault, and the record keeps its converted value.
        QTest::mouseClick(editor->cmdOk(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->lblFaultText()->text(),
                 QStringLiteral("Value > Max"));  // English interface
        QCOMPARE(record.SValue(), converted);
        editor->txtNewValue()->setText(QStringLiteral("12.5"));
        // Accept takes the value but leaves the dialog open. Both fields then show the normalised
        // 12.50 and the fault text of the refused attempt is gone, so the OK that follows finds a
        // valid value.
        QTest::mouseClick(editor->cmdAccept(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->txtNewValue()->text(), QStringLiteral("12.50"));
        QCOMPARE(editor->lblCurrentValue()->text(), QStringLiteral("12.50"));
        QCOMPARE(editor->lblFaultText()->text(), QString());
        QTest::mouseClick(editor->cmdOk(), Qt::LeftButton);
        checked = true;
    });
    window.TDBGridKR4_ButtonClick();
    QVERIFY(checked);
    QCOMPARE(record.SValue(), std::string("12.50"));
    QCOMPARE(record.loginfo().ParType(), ParTypeUserInput);
    // The grid shows the value with one blank after it, while the record holds 12.50 without it.
    // Compare cell texts with the blank and record values without.
    QCOMPARE(target.data(target.index(row, TargetGridModel::ColumnValue)).toString(),
             QStringLiteral("12.50 "));
    QCOMPARE(target.data(target.index(row, TargetGridModel::ColumnValue), Qt::BackgroundRole)
                 .value<QColor>(),
             ColourOrange);

    // Save as: the file and its log are written; the log marks the edit as user input.
    testsupport::TempDir out;
    const std::filesystem::path saved = out / "pump4.dnl";
    // The file name and the save check are both prepared before the menu item is chosen, because
    // the whole save runs inside that call.
    session.host.saveAnswers.push_back(saved.string());
    AnswerSaveCheck(workflow);
    Choose(window, M::mnuStoreAt);
    QVERIFY(std::filesystem::exists(saved));
    const std::string file = ReadFile(saved);
    // The expected line is built from number, index and value, here 1120, 0 and the normalised
    // 12.50, so it shows that the edited value and not the converted one reached the file.
    QVERIFY2(file.find(DnlLine(1120, 0, "12.50")) != std::string::npos, file.c_str());
    const std::string logFile = workflow.LogFile();
    QVERIFY(!logFile.empty());
    const std::string log = ReadFile(logFile);
    QVERIFY2(log.find("UI:") != std::string::npos, log.c_str());
    QVERIFY(Reachable(window, M::mnuShowLogFile));
    QVERIFY(Reachable(window, M::mnuStartTessaro));
    Choose(window, M::mnuShowLogFile);
    // The list must hold this one path and nothing else, so neither the conversion nor the save
    // may have opened anything by itself.
    QCOMPARE(session.host.shellOpened, std::vector<std::string>{logFile});

    // Save again goes to the same file without asking.
    const std::size_t questions = session.host.saveQuestions.size();
    AnswerSaveCheck(workflow);
    Choose(window, M::mnuStore);
    QCOMPARE(session.host.saveQuestions.size(), questions);
    QVERIFY(session.host.messages.empty());
}

void tst_MainWindow::foldAndUnfoldIndexedParameter() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation);
    TargetGridModel& target = *window.TargetModel();
    // The row count with everything folded is the base for all later checks. P2000 has the
    // elements 0, 1 and 2; element 0 is the head row and always on show, so unfolding adds two
    // rows.
    const int rows = target.rowCount();
    // This row number can be used through the whole test, because the elements appear below the
    // head at head + 1 and head + 2 and do not move the head itself.
    const int head = RowOfKey(target, "2000.0");
    QVERIFY(head >= 0);
    QCOMPARE(target.data(target.index(head, 1)).toString(), QStringLiteral("0"));
    QVERIFY(!target.data(target.index(head, 6)).toString().isEmpty());
    // The fold sign is read through a role of its own: 101 while the parameter is folded and 102
    // while it is unfolded.
    QCOMPARE(target
                 .data(target.index(head, TargetGridModel::ColumnFoldSign),
                       TargetGridModel::FoldSignRole)
                 .toInt(),
             101);

    // A click elsewhere in the head row does not fold.
    ClickCell(window.TDBGridKR4(), head, 0);
    QCOMPARE(target.rowCount(), rows);

    ClickCell(window.TDBGridKR4(), head, TargetGridModel::ColumnFoldSign);
    QCOMPARE(target.rowCount(), rows + 2);
    QCOMPARE(target.Record(head + 1)->key(), std::string("2000.1"));
    QCOMPARE(target.Record(head + 2)->key(), std::string("2000.2"));
    // The text in column 6 stands in the head row only and stays empty for the elements; what
    // tells them apart is their index text in column 7.
    QCOMPARE(target.data(target.index(head + 1, 6)).toString(), QString());
    QCOMPARE(target.data(target.index(head + 2, 7)).toString(), QStringLiteral("Set 2"));
    QCOMPARE(target
                 .data(target.index(head, TargetGridModel::ColumnFoldSign),
                       TargetGridModel::FoldSignRole)
                 .toInt(),
             102);

    // The sign column of an element row does nothing.
    ClickCell(window.TDBGridKR4(), head + 1, TargetGridModel::ColumnFoldSign);
    QCOMPARE(target.rowCount(), rows + 2);

    // Accept defaults refills the grid: the parameter stays unfolded.
    Choose(window, M::mnuDefaultKR4);
    QCOMPARE(target.rowCount(), rows + 2);

    ClickCell(window.TDBGridKR4(), head, TargetGridModel::ColumnFoldSign);
    QCOMPARE(target.rowCount(), rows);
    QCOMPARE(target
                 .data(target.index(head, TargetGridModel::ColumnFoldSign),
                       TargetGridModel::FoldSignRole)
                 .toInt(),
             101);

    // A new conversion starts folded.
    ClickCell(window.TDBGridKR4(), head, TargetGridModel::ColumnFoldSign);
    Choose(window, M::mnuConvertKR3);
    // The click before the conversion had unfolded P2000, so the grid stood at rows + 2. Being
    // back at rows shows that the conversion folded it, unlike accepting the defaults, which keeps
    // it open.
    QCOMPARE(target.rowCount(), rows);
}

void tst_MainWindow::cellColoursFollowStatusAndDisplayType() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation);
    const TargetGridModel& target = *window.TargetModel();
    const ColKR4Set& set = *session.desktop->workflow().ColKR4();
    // Looks the row up on every call, so it stays right when the grid is refilled between two
    // checks. The key must belong to a row on show.
    auto colour = [&](const char* key, int column) {
        return target.data(target.index(RowOfKey(target, key), column), Qt::BackgroundRole)
            .value<QColor>();
    };
    // Read-only: light yellow everywhere, value cell included.
    QCOMPARE(colour("9.0", 0), ColourLightYellow);
    QCOMPARE(colour("9.0", TargetGridModel::ColumnValue), ColourLightYellow);
    // No rule reached P1200: its value cell is light red, the rest light green.
    QCOMPARE(set.Find("1200.0")->loginfo().ParType(), ParTypeNotConverted);
    QCOMPARE(colour("1200.0", TargetGridModel::ColumnValue), ColourLightRed);
    QCOMPARE(colour("1200.0", 6), ColourLightGreen);
    // A converted value keeps the grid's own background.
    QVERIFY(set.Find("1120.0")->loginfo().ParType() == ParTypeConverted ||
            set.Find("1120.0")->loginfo().ParType() == ParTypeCopied);
    // When the model supplies no colour, the conversion yields an invalid QColor, and the view
    // then paints its usual background. An invalid colour is therefore the expected result here
    // and not an error.
    QVERIFY(!colour("1120.0", TargetGridModel::ColumnValue).isValid());
    // Signal inputs.
    QCOMPARE(colour("840.0", 0), ColourCyan);
    QCOMPARE(colour("1070.0", 0), ColourLightCyan);
    // Accept defaults: what waited for input turns silver.
    Choose(window, M::mnuDefaultKR4);
    // The status of the record itself changes from not converted to default, and the silver
    // follows from it; the command does more than recolour the cell.
    QCOMPARE(set.Find("1200.0")->loginfo().ParType(), ParTypeDefault);
    QCOMPARE(colour("1200.0", TargetGridModel::ColumnValue), ColourSilver);
    // Source grid: read-only P112 light yellow, others light green.
    const SourceGridModel& source = *window.SourceModel();
    // The expectation comes from each record's own read-only flag, so the loop would also pass if
    // no record were read-only. The fixed check of row 5 after it makes sure that the light yellow
    // case really occurs.
    for (int row = 0; row < source.rowCount(); ++row) {
        const QColor expected =
            source.Record(row)->ReadOnly() ? ColourLightYellow : ColourLightGreen;
        QCOMPARE(source.data(source.index(row, 2), Qt::BackgroundRole).value<QColor>(), expected);
    }
    QCOMPARE(source.data(source.index(5, 0), Qt::BackgroundRole).value<QColor>(),
             ColourLightYellow);
}

void tst_MainWindow::readOnlyPlainParameterGivesMessage63() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation);
    const TargetGridModel& target = *window.TargetModel();
    window.TDBGridKR4()->setCurrentIndex(
        target.index(RowOfKey(target, "9.0"), TargetGridModel::ColumnValue));
    window.TDBGridKR4_ButtonClick();
    // The message goes to the scripted host, which records it and does not wait, so the call
    // returns at once and no modal window may be left.
    QCOMPARE(session.host.MessageNumbers(), std::vector<int>{63});
    QCOMPARE(session.host.messages[0].text, std::string("No input possible!"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // A read-only enumeration opens its selector (view only) instead of the message.
    window.TDBGridKR4()->setCurrentIndex(
        target.index(RowOfKey(target, "10.0"), TargetGridModel::ColumnValue));
    QString opened;
    OnNextModal([&](QWidget* modal) {
        opened = modal->objectName();
        modal->close();
    });
    window.TDBGridKR4_ButtonClick();
    QCOMPARE(opened, QStringLiteral("frmSelectEnumValues"));
    // Still the one message from the first half of the test: opening the selector added none.
    QCOMPARE(session.host.messages.size(), std::size_t{1});
}

void tst_MainWindow::valueButtonAndKeyboardOpenTheEditor() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation);
    const TargetGridModel& target = *window.TargetModel();
    QTableView* grid = window.TDBGridKR4();

    struct Case {
        const char* key;
        const char* dialog;
    };
    // One parameter for each kind of value, with the dialog expected for it: plain number,
    // enumeration, bit values, binector input and connector input. A new kind of editor needs a
    // line here.
    const Case cases[] = {
        {"1200.0", "frmInputValue"},      {"5.0", "frmSelectEnumValues"},
        {"730.0", "frmSelectBitValues"},  {"840.0", "frmSelectBinector"},
        {"1070.0", "frmSelectConnector"},
    };
    for (const Case& c : cases) {
        const int row = RowOfKey(target, c.key);
        QVERIFY2(row >= 0, c.key);
        const QModelIndex value = target.index(row, TargetGridModel::ColumnValue);
        // Only the current row has the button, so the row has to be made current before the click,
        // and it has to be in view for its rectangle to be usable.
        grid->setCurrentIndex(value);
        grid->scrollTo(value);
        QString opened;
        OnNextModal([&](QWidget* modal) {
            // The handler notes which dialog came up and closes it straight away; otherwise the
            // mouse click that opened it would not return.
            opened = modal->objectName();
            modal->close();
        });
        // The button at the right end of the current row's value cell.
        const QRect cell = grid->visualRect(value);
        // Aims 4 pixels left of the cell's right edge at half its height. For a cell at x 200 with
        // width 100 and height 20, the right edge is 299, so the click lands at x 295, 10 pixels
        // below the top.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          cell.topRight() + QPoint(-4, cell.height() / 2));
        QCOMPARE(opened, QString::fromLatin1(c.dialog));
    }

    // F2 on the grid opens the editor of the current row too.
    grid->setCurrentIndex(target.index(RowOfKey(target, "1200.0"), 0));
    QString opened;
    OnNextModal([&](QWidget* modal) {
        opened = modal->objectName();
        modal->close();
    });
    QTest::keyClick(grid, Qt::Key_F2);
    QCOMPARE(opened, QStringLiteral("frmInputValue"));

    // Without a target set the button opens nothing.
    Choose(window, M::mnuClearKR4S);
    QVERIFY(!target.TargetEditing());
    // No handler is registered, because no dialog may appear. With the target set deleted, the
    // call has to return without opening anything.
    window.TDBGridKR4_ButtonClick();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void tst_MainWindow::languageChangeRecaptionsAndKeepsTheEdits() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    Workflow& workflow = session.desktop->workflow();
    OpenAndConvert(session, installation);
    // An edit that the language change keeps.
    CParameterKR4* edited = workflow.ColKR4()->Find("1200.0");
    // The value is set directly on the record, without the dialog. The status is set with it, so
    // that the record looks as it does after an edit through the dialog, which also leaves the
    // user input status.
    edited->SetSValue("4");
    edited->loginfo().SetParType(ParTypeUserInput);
    // Taken before the change so that the rebuilt grid can be compared with it.
    const int rows = window.TargetModel()->rowCount();

    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmSelectLanguage*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->cboSelectLanguage()->currentText(), QStringLiteral("English"));
        // The position in the list decides the language, here and in the readme test, where 4
        // selects Italian. Changing the order of the list means changing these numbers too.
        dialog->cboSelectLanguage()->setCurrentIndex(0);  // Deutsch
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    Choose(window, M::mnuLanguage);

    const AppContext& context = session.desktop->Context();
    QCOMPARE(context.TextExtension(), std::string(".deu"));
    QCOMPARE(context.UiLanguageId(), LanguageGerman);
    QCOMPARE(WithoutAccessKeys(window.Action(M::mnuFile)->text()), QStringLiteral("Datei"));
    QCOMPARE(WithoutAccessKeys(window.Action(M::mnuConvertKR3)->text()), German(9));
    QCOMPARE(window.windowTitle(), QStringLiteral("pump.dnl[*] \u2014 ") + German(170));
    QCOMPARE(window.SourceGridCaption()->text(), QStringLiteral("KORVEL 3  Standard - Parameter"));
    QCOMPARE(window.SourceModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("PNr"));
    QCOMPARE(window.TargetModel()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Dim"));
    QCOMPARE(window.Picture1()->Copyright(), German(282));
    // Both sets were rebuilt with German description texts; the edit is kept.
    const TargetGridModel& target = *window.TargetModel();
    QCOMPARE(target.rowCount(), rows);
    const int row = RowOfKey(target, "1120.0");
    QCOMPARE(target.data(target.index(row, 6)).toString(), QStringLiteral("Hochlaufzeit"));
    QCOMPARE(window.SourceModel()->data(window.SourceModel()->index(1, 3)).toString(),
             QStringLiteral("Nennstrom"));
    // The record is looked up again. The language change rebuilds both sets, so the pointer taken
    // before it must not be used any more.
    QCOMPARE(workflow.ColKR4()->Find("1200.0")->SValue(), std::string("4"));
    QCOMPARE(workflow.ColKR4()->Find("1200.0")->loginfo().ParType(), ParTypeUserInput);
    // The rebuild has to run silently: it may neither ask for a version again nor report anything.
    QVERIFY(session.host.versionQuestions.empty());
    QVERIFY(session.host.messages.empty());
    QVERIFY(target.TargetEditing());
}

void tst_MainWindow::onlyTargetViewAndDeleteAndReopen() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    // A known size makes the window wide enough for both grids side by side; at 96 dpi, 1200
    // pixels are 18000 twips.
    window.resize(1200, 800);
    OpenAndConvert(session, installation);
    const double dpi = LogicalDpi(&window);
    QVERIFY(window.TDBGridKR4()->x() > window.TDBGridKR3()->x() + window.TDBGridKR3()->width());

    Choose(window, M::mnuKR4ParOnly);
    QVERIFY(window.Action(M::mnuKR4ParOnly)->isChecked());
    QVERIFY(!window.TDBGridKR3()->isVisible());
    QVERIFY(window.TDBGridKR4()->isVisible());
    QCOMPARE(window.TDBGridKR4()->x(), TwipsToPixels(100, dpi));
    // With the target grid alone, its width is the window width less 300 twips, for example 11700
    // for 12000. The frame counts as part of the width, hence frameGeometry() and not width().
    QCOMPARE(window.CurrentLayout().targetGrid.width,
             PixelsToTwips(window.frameGeometry().width(), dpi) - 300);

    // Opening again clears the mark, shows the source grid and deletes the target set.
    session.host.openAnswers.push_back(installation.SourceFile().string());
    // The test opens the file a second time while a target set exists and the target-only view is
    // on, so every check below is about state that opening has to reset.
    Choose(window, M::mnuOpen);
    QVERIFY(!window.Action(M::mnuKR4ParOnly)->isChecked());
    QVERIFY(window.TDBGridKR3()->isVisible());
    QCOMPARE(window.TargetModel()->rowCount(), 0);
    QVERIFY(!window.TargetModel()->TargetEditing());
    QVERIFY(!Reachable(window, M::mnuStore));
    QVERIFY(!Reachable(window, M::mnuClearKR4S));

    // Delete target parameters keeps Save reachable.
    Choose(window, M::mnuConvertKR3);
    QVERIFY(window.TargetModel()->rowCount() > 0);
    Choose(window, M::mnuClearKR4S);
    QCOMPARE(window.TargetModel()->rowCount(), 0);
    // An emptied target set can still be saved, whereas after opening a file Save stays blocked
    // until a conversion. An empty grid alone therefore does not decide whether Save is enabled.
    QVERIFY(Reachable(window, M::mnuStore));
    QVERIFY(!Reachable(window, M::mnuClearKR4S));

    // A refused file: the message names it, and the window stays as it was: the previous
    // set can still be converted and saved.
    const auto empty = installation.Write("work/empty.dnl", "");
    session.host.openAnswers.push_back(empty.string());
    Choose(window, M::mnuOpen);
    QCOMPARE(session.host.MessageNumbers(), std::vector<int>{58});
    QVERIFY(Reachable(window, M::mnuConvertKR3));
    QVERIFY(Reachable(window, M::mnuStore));
    QCOMPARE(window.SourceModel()->rowCount(), 9);
}

void tst_MainWindow::sourceFileOpenedDirectlyAsByOpen() {
    Installation installation;
    Session session(installation);
    // The window is used here before Start() on purpose, to show that an early call is ignored and
    // does no harm to the same call made later.
    frmParamorph& window = session.desktop->Window();
    // Before the initialisation Open cannot be chosen: nothing happens.
    window.OpenSourceFile(QString::fromStdString(installation.SourceFile().string()));
    QCOMPARE(window.SourceModel()->rowCount(), 0);
    QVERIFY(session.desktop->Start());
    window.OpenSourceFile(QString::fromStdString(installation.SourceFile().string()));
    QCOMPARE(window.SourceModel()->rowCount(), 9);
    QVERIFY(session.host.openFilters.empty());  // no dialog was needed
    QVERIFY(Reachable(window, M::mnuConvertKR3));
}

void tst_MainWindow::readmeInTheCurrentLanguage() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    testsupport::TempDir folder;
    // Two lines with CR LF endings must give exactly two entries: the line ends are not part of
    // the text, and the last one adds no empty entry.
    testsupport::WriteBytes(folder / "readme.eng", "First line\r\nSecond line\r\n");
    // Points the window to the temporary folder, so the readme shown is the one written above and
    // does not depend on what is installed.
    window.SetProgramFolder(QString::fromStdString(folder.Path().string()));

    QStringList lines;
    QString button;
    // Used for both languages. It copies what the dialog shows into the variables outside, since
    // the dialog is closed when the checks run.
    auto read = [&](QWidget* modal) {
        auto* dialog = qobject_cast<frmReadMe*>(modal);
        QVERIFY(dialog);
        // Without clearing, the lines of the English run would still be there in the Italian one,
        // and the check for an empty list would fail.
        lines.clear();
        for (int i = 0; i < dialog->lstReadme()->count(); ++i)
            lines << dialog->lstReadme()->item(i)->text();
        button = dialog->cmdClose()->text();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Paramorph"));
        QTest::mouseClick(dialog->cmdClose(), Qt::LeftButton);
    };
    OnNextModal(read);
    Choose(window, M::mnuReadMe);
    QCOMPARE(lines, (QStringList{QStringLiteral("First line"), QStringLiteral("Second line")}));
    QCOMPARE(button, English(903));

    // Italian: readme.ita is missing, the list stays empty and the button speaks Italian.
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmSelectLanguage*>(modal);
        QVERIFY(dialog);
        dialog->cboSelectLanguage()->setCurrentIndex(4);
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    Choose(window, M::mnuLanguage);
    OnNextModal(read);
    Choose(window, M::mnuReadMe);
    QVERIFY(lines.isEmpty());
    MessageTexts texts;
    QCOMPARE(button, QString::fromStdString(texts.LoadText("No text", LanguageItalian, 903)));
    QVERIFY(session.host.messages.empty());
}

void tst_MainWindow::driveInformationShowsHeaderLines() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    session.host.openAnswers.push_back(installation.SourceFile().string());
    Choose(window, M::mnuOpen);
    QStringList entries;
    OnNextModal([&](QWidget* modal) {
        // The list is found by its object name, so the test needs no access to the dialog's class.
        auto* list = modal->findChild<QListWidget*>(QStringLiteral("lstDriveInfo"));
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        QCOMPARE(modal->windowTitle(), English(260));
        modal->close();
    });
    Choose(window, M::mnuDriveInfo);
    // The size is checked before single entries are read; if it is wrong, the test returns here
    // and does not index past the end. Seven entries also show that the handler filled the list.
    QCOMPARE(entries.size(), 7);
    QCOMPARE(entries[0], QStringLiteral("Date: 01.02.2025 Time: 10:11:12"));
    QCOMPARE(entries[2], QStringLiteral("Drive: Pump 4"));
}

void tst_MainWindow::droppedFileOpensAndExitCloses() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    // Imitates what Qt does for a real drag: the window first gets the enter event, and the drop
    // follows only if it accepted that one. The result tells whether the window was willing to
    // take the files.
    auto drop = [&](const QList<QUrl>& urls) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 60), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent dropped(QPointF(20, 60), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        if (accepted) QApplication::sendEvent(&window, &dropped);
        // The events only refer to the data and do not own it, so it is deleted here, after the
        // last event that uses it.
        delete data;
        return accepted;
    };
    const QUrl source =
        QUrl::fromLocalFile(QString::fromStdString(installation.SourceFile().string()));
    // A folder or two files are not taken.
    QVERIFY(!drop({QUrl::fromLocalFile(QString::fromStdString(installation.Root().string()))}));
    QVERIFY(!drop({source, source}));
    // The refused drags must not have loaded anything, not even the first of the two files.
    QCOMPARE(window.SourceModel()->rowCount(), 0);
    QVERIFY(drop({source}));
    QCOMPARE(window.SourceModel()->rowCount(), 9);
    QVERIFY(Reachable(window, M::mnuConvertKR3));

    Choose(window, M::mnuTerminate);
    QVERIFY(!window.isVisible());
}

void tst_MainWindow::sampleInstallationEndToEnd() {
    const std::filesystem::path samples = PARAMORPH_SAMPLES_DIR;
    // Both the registry file and the drive file are needed. If one is missing, the test is
    // reported as skipped and not as failed, so the other tests remain usable without the samples.
    if (!std::filesystem::exists(samples / "tessaro.reg") ||
        !std::filesystem::exists(samples / "dnl/conveyor.dnl"))
        QSKIP("the sample installation is not there");
    // On failure the registry is empty and the second value holds the reason, which becomes the
    // failure text. After the move into the session, registry must not be used again.
    auto [registry, error] = RegFileRegistry::Load(samples / "tessaro.reg");
    QVERIFY2(registry, error.c_str());
    Session session(std::move(registry));
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    Workflow& workflow = session.desktop->workflow();

    session.host.openAnswers.push_back((samples / "dnl/conveyor.dnl").string());
    Choose(window, M::mnuOpen);
    QVERIFY(session.host.messages.empty());
    QCOMPARE(window.SourceModel()->rowCount(), static_cast<int>(workflow.ColKR3()->Count()));
    QVERIFY(window.SourceModel()->rowCount() > 0);
    Choose(window, M::mnuConvertKR3);
    const TargetGridModel& target = *window.TargetModel();
    QVERIFY(target.rowCount() > 0);
    // Right after a conversion every indexed parameter is folded and only its element 0 is on
    // show. Counting the other elements gives the number of missing rows: a parameter with the
    // indices 0, 1 and 2 adds 2.
    int hidden = 0;
    for (const CParameterKR4& record : *workflow.ColKR4())
        if (record.isIndexed() && record.index() != 0) ++hidden;
    QCOMPARE(target.rowCount(), static_cast<int>(workflow.ColKR4()->Count()) - hidden);

    // Unfold the first indexed parameter by its fold sign.
    int head = -1;
    // Stops at the first head row with more than one element; a parameter with just one would add
    // no rows when unfolded, and the check below would show nothing.
    for (int row = 0; row < target.rowCount() && head < 0; ++row)
        if (target.IsHeadRow(row) && target.Record(row)->indexCount() > 1) head = row;
    QVERIFY(head >= 0);
    // indexCount() includes element 0, which is the head row itself, so an index count of 3 gives
    // two new rows.
    const int elements = target.Record(head)->indexCount() - 1;
    const int rows = target.rowCount();
    ClickCell(window.TDBGridKR4(), head, TargetGridModel::ColumnFoldSign);
    QCOMPARE(target.rowCount(), rows + elements);

    // Edit the first writable plain number within its limits.
    CParameterKR4* edited = nullptr;
    // The conditions pick a record that opens the plain value dialog: writable, neither
    // enumeration nor bit values, and no signal input. It must be an integer with a lower limit,
    // because that limit is what gets entered.
    for (int row = 0; row < target.rowCount() && !edited; ++row) {
        CParameterKR4* record = target.Record(row);
        if (!record->ReadOnly() && record->ParType2() == ParType2Plain && !record->IsBinectorIn() &&
            !record->IsConnectorIn() && record->DataType() == FormatInteger &&
            !record->SLowerLimitText().empty())
            edited = record;
    }
    QVERIFY(edited);
    window.TDBGridKR4()->setCurrentIndex(
        target.index(target.RowOf(edited), TargetGridModel::ColumnValue));
    // The limit itself is entered, so the test also shows that the lower limit belongs to the
    // allowed range.
    const QString lower = QString::fromStdString(edited->SLowerLimitText());
    OnNextModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmInputValue*>(modal);
        QVERIFY(editor);
        editor->txtNewValue()->setText(lower);
        QTest::mouseClick(editor->cmdOk(), Qt::LeftButton);
    });
    window.TDBGridKR4_ButtonClick();
    QCOMPARE(QString::fromStdString(edited->SValue()), lower);
    QCOMPARE(
        target.data(target.index(target.RowOf(edited), TargetGridModel::ColumnValue)).toString(),
        lower + " ");

    testsupport::TempDir out;
    session.host.saveAnswers.push_back((out / "conveyor4.dnl").string());
    AnswerSaveCheck(workflow);
    Choose(window, M::mnuStore);  // no name yet: Save asks for one
    QCOMPARE(session.host.saveQuestions.size(), std::size_t{1});
    const std::string saved = ReadFile(out / "conveyor4.dnl");
    // The line is built from the record's own value, not from the cell text, which carries a blank
    // at its end.
    QVERIFY(saved.find(DnlLine(edited->number(), edited->index(), edited->SValue())) !=
            std::string::npos);
    QVERIFY(std::filesystem::exists(workflow.LogFile()));
    QVERIFY(session.host.messages.empty());
}

// Creates the QApplication that widgets and events need before the tests run; a main function
// without an application object would not do here.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
