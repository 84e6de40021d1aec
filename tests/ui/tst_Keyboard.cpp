// The desktop program used from the keyboard alone: each value editor opened from the target
// grid of the main window takes its choice from the keys (arrows, Home, End, typed text,
// Space, Enter, Escape); the fold signs of indexed parameters react to +, -, Space, Right,
// Left and Enter; Tab moves between the two grids; the menus carry access keys and the main
// commands have shortcuts.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "app/Workflow.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/ParameterSet.h"
#include "support/UiFixture.h"
#include "ui/AccessKeys.h"
#include "ui/TargetGridModel.h"
#include "ui/frmParamorph.h"

using namespace paramorph;

namespace {

// One step of a key sequence: a key name ("Down", "Enter", "Tab", ...) or "text:" followed
// by characters typed one after the other.
void Press(QWidget* dialog, const QString& step) {
    // On a busy machine the dialog may be shown a moment before its first field has the
    // focus: the keys go where the user's would, to the focused field.
    QVERIFY(QTest::qWaitFor([dialog] { return dialog->focusWidget() != nullptr; }, 2000));
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    if (step.startsWith(QStringLiteral("text:"))) {
        QTest::keyClicks(target, step.mid(5));
        return;
    }
    static const QMap<QString, Qt::Key> keys = {
        {QStringLiteral("Down"), Qt::Key_Down},        {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Home"), Qt::Key_Home},        {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Enter"), Qt::Key_Return},     {QStringLiteral("Esc"), Qt::Key_Escape},
        {QStringLiteral("Space"), Qt::Key_Space},      {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("PageDown"), Qt::Key_PageDown}};
    QVERIFY2(keys.contains(step), qPrintable(step));
    QTest::keyClick(target, keys.value(step));
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editorKeys_data();
    void editorKeys();
    void foldSignKeys_data();
    void foldSignKeys();
    void enterAndF2OpenTheEditor();
    void spaceDoesNotMoveTheGrid();
    void tabMovesBetweenTheGrids();
    void menusHaveAccessKeys();
    void shortcutsRunTheCommands();
    void focusGoesToTheGridACommandFilled();

private:
    CParameterKR4* Find(const QString& key) const {
        return session_->desktop->workflow().ColKR4()->Find(key.toStdString());
    }
    frmParamorph& Window() const { return session_->desktop->Window(); }

    std::unique_ptr<uitest::Installation> installation_;
    std::unique_ptr<uitest::Session> session_;
};

void KeyboardTest::init() {
    installation_ =
        std::make_unique<uitest::Installation>(uitest::Installation::Tool::Tessaro, "english");
    session_ = std::make_unique<uitest::Session>(*installation_);
    QVERIFY(session_->desktop->Start());
    Workflow& workflow = session_->desktop->workflow();
    QVERIFY(workflow.OpenFile(installation_->SourceFile().string()));
    QVERIFY(workflow.Convert());
    QVERIFY(workflow.AcceptDefaults());  // every input has a value to start from
    QVERIFY(workflow.ColKR4() != nullptr);
}

void KeyboardTest::cleanup() {
    session_.reset();
    installation_.reset();
}

void KeyboardTest::editorKeys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("value");   // the stored value afterwards ("" = unchanged)
    QTest::addColumn<bool>("userInput");  // the status became "user input"
    QTest::addColumn<bool>("stillOpen");  // the editor is still open after the steps

    // Enumeration 5 (values 0 to 27, of which 20, 21 and 27 have texts and are listed; the
    // current value 20 highlighted on opening).
    QTest::newRow("enum Down Enter")
        << "5.0" << QStringList{"Down", "Enter"} << "21" << true << false;
    QTest::newRow("enum Down Down Enter (22 to 26 have no text)")
        << "5.0" << QStringList{"Down", "Down", "Enter"} << "27" << true << false;
    QTest::newRow("enum End Up Enter")
        << "5.0" << QStringList{"End", "Up", "Enter"} << "21" << true << false;
    QTest::newRow("enum End Enter")
        << "5.0" << QStringList{"End", "Enter"} << "27" << true << false;
    QTest::newRow("enum End Home Enter")
        << "5.0" << QStringList{"End", "Home", "Enter"} << "20" << true << false;
    QTest::newRow("enum typed text")
        << "5.0" << QStringList{"text:Vec", "Enter"} << "27" << true << false;
    QTest::newRow("enum typed number")
        << "5.0" << QStringList{"text:21", "Enter"} << "21" << true << false;
    QTest::newRow("enum Enter alone") << "5.0" << QStringList{"Enter"} << "" << false << false;
    QTest::newRow("enum Down Esc") << "5.0" << QStringList{"Down", "Esc"} << "" << false << false;

    // Bit field 730 (bits 0 and 1, value 1).
    QTest::newRow("bits Space Enter")
        << "730.0" << QStringList{"Space", "Enter"} << "0000000000000000" << true << false;
    QTest::newRow("bits Down Space Enter")
        << "730.0" << QStringList{"Down", "Space", "Enter"} << "0000000000000011" << true << false;
    QTest::newRow("bits Space Space Enter")
        << "730.0" << QStringList{"Space", "Space", "Enter"} << "0000000000000001" << true << false;
    QTest::newRow("bits Space Esc")
        << "730.0" << QStringList{"Space", "Esc"} << "" << false << false;

    // Binector input 840 (wired to 722:0; outputs B 0, B 1, B 722).
    QTest::newRow("binector Home Enter")
        << "840.0" << QStringList{"Home", "Enter"} << "0:0" << true << false;
    QTest::newRow("binector Up Enter")
        << "840.0" << QStringList{"Up", "Enter"} << "1:0" << true << false;
    QTest::newRow("binector Tab Down Down Enter")
        << "840.0" << QStringList{"Tab", "Down", "Down", "Enter"} << "722:2" << true << false;
    QTest::newRow("binector Tab End Enter")
        << "840.0" << QStringList{"Tab", "End", "Enter"} << "722:15" << true << false;
    QTest::newRow("binector typed number")
        << "840.0" << QStringList{"text:1", "Enter"} << "1:0" << true << false;
    QTest::newRow("binector Enter alone")
        << "840.0" << QStringList{"Enter"} << "" << false << false;
    QTest::newRow("binector Home Esc")
        << "840.0" << QStringList{"Home", "Esc"} << "" << false << false;

    // Connector input 1070 (wired to 722:0; outputs K 0, K 1, K 722).
    QTest::newRow("connector Home Enter")
        << "1070.0" << QStringList{"Home", "Enter"} << "0:0" << true << false;
    QTest::newRow("connector Up Enter")
        << "1070.0" << QStringList{"Up", "Enter"} << "1:0" << true << false;
    QTest::newRow("connector Enter alone")
        << "1070.0" << QStringList{"Enter"} << "" << false << false;
    QTest::newRow("connector Up Esc")
        << "1070.0" << QStringList{"Up", "Esc"} << "" << false << false;

    // Numeric value 1120 (two decimals, 0 to 650).
    QTest::newRow("number typed Enter")
        << "1120.0" << QStringList{"text:33.3", "Enter"} << "33.30" << true << false;
    QTest::newRow("number Esc") << "1120.0" << QStringList{"text:99", "Esc"} << "" << false
                                << false;
}

void KeyboardTest::editorKeys() {
    QFETCH(QString, key);
    QFETCH(QStringList, steps);
    QFETCH(QString, value);
    QFETCH(bool, userInput);
    QFETCH(bool, stillOpen);

    CParameterKR4* record = Find(key);
    QVERIFY(record != nullptr);
    const std::string before = record->SValue();
    const int statusBefore = record->loginfo().ParType();
    QVERIFY(statusBefore != ParTypeUserInput);
    const int row = Window().TargetModel()->RowOf(record);
    QVERIFY(row >= 0);
    QTableView* grid = Window().TDBGridKR4();
    grid->setCurrentIndex(Window().TargetModel()->index(row, TargetGridModel::ColumnValue));

    bool ran = false;
    bool open = false;
    uitest::OnNextModal([&](QWidget* dialog) {
        ran = true;
        for (const QString& step : steps) {
            Press(dialog, step);
            if (!dialog->isVisible()) break;
        }
        open = dialog->isVisible();
        if (open) qobject_cast<QDialog*>(dialog)->done(0);
    });
    // Enter on the value cell opens the editor.
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(ran);
    QCOMPARE(open, stillOpen);
    QCOMPARE(QString::fromStdString(record->SValue()),
             value.isEmpty() ? QString::fromStdString(before) : value);
    QCOMPARE(record->loginfo().ParType() == ParTypeUserInput, userInput);
    if (!userInput) QCOMPARE(record->loginfo().ParType(), statusBefore);
}

void KeyboardTest::foldSignKeys_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("expanded");
    const int sign = TargetGridModel::ColumnFoldSign;
    const int value = TargetGridModel::ColumnValue;
    QTest::newRow("+ unfolds") << sign << QList<int>{Qt::Key_Plus} << true;
    QTest::newRow("+ - folds again") << sign << QList<int>{Qt::Key_Plus, Qt::Key_Minus} << false;
    QTest::newRow("+ + stays unfolded") << sign << QList<int>{Qt::Key_Plus, Qt::Key_Plus} << true;
    QTest::newRow("Right unfolds") << sign << QList<int>{Qt::Key_Right} << true;
    QTest::newRow("Right Left folds") << sign << QList<int>{Qt::Key_Right, Qt::Key_Left} << false;
    QTest::newRow("Space toggles") << sign << QList<int>{Qt::Key_Space} << true;
    QTest::newRow("Space Space toggles back")
        << sign << QList<int>{Qt::Key_Space, Qt::Key_Space} << false;
    QTest::newRow("Enter on the sign toggles") << sign << QList<int>{Qt::Key_Return} << true;
    QTest::newRow("+ on the value cell of the head row")
        << value << QList<int>{Qt::Key_Plus} << true;
    QTest::newRow("Right on the value cell moves on")
        << value << QList<int>{Qt::Key_Right} << false;
}

void KeyboardTest::foldSignKeys() {
    QFETCH(int, column);
    QFETCH(QList<int>, keys);
    QFETCH(bool, expanded);
    TargetGridModel* model = Window().TargetModel();
    QTableView* grid = Window().TDBGridKR4();
    CParameterKR4* head = Find(QStringLiteral("2000.0"));
    QVERIFY(head != nullptr);
    QVERIFY(!head->isExpanded());
    const int row = model->RowOf(head);
    const int rowsFolded = model->rowCount();
    grid->setCurrentIndex(model->index(row, column));
    for (int key : keys) QTest::keyClick(grid, static_cast<Qt::Key>(key));
    QCOMPARE(head->isExpanded(), expanded);
    QCOMPARE(model->rowCount(), rowsFolded + (expanded ? 2 : 0));
    QCOMPARE(model
                 ->data(model->index(row, TargetGridModel::ColumnFoldSign),
                        TargetGridModel::FoldSignRole)
                 .toInt(),
             expanded ? 102 : 101);
    // The highlight stays on the head row.
    QCOMPARE(grid->currentIndex().row(), row);
}

void KeyboardTest::enterAndF2OpenTheEditor() {
    TargetGridModel* model = Window().TargetModel();
    QTableView* grid = Window().TDBGridKR4();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2}) {
        grid->setCurrentIndex(model->index(model->RowOf(Find(QStringLiteral("1120.0"))),
                                           TargetGridModel::ColumnName));
        QString opened;
        uitest::OnNextModal([&opened](QWidget* dialog) {
            opened = dialog->objectName();
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        });
        QTest::keyClick(grid, key);
        QCOMPARE(opened, QStringLiteral("frmInputValue"));
    }
}

void KeyboardTest::spaceDoesNotMoveTheGrid() {
    for (QTableView* grid : {Window().TDBGridKR3(), Window().TDBGridKR4()}) {
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(grid->currentIndex().row(), 1);
    }
}

void KeyboardTest::tabMovesBetweenTheGrids() {
    frmParamorph& window = Window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    window.TDBGridKR3()->setFocus();
    QCOMPARE(window.focusWidget(), window.TDBGridKR3());
    QTest::keyClick(window.TDBGridKR3(), Qt::Key_Tab);
    QCOMPARE(window.focusWidget(), window.TDBGridKR4());
    QTest::keyClick(window.TDBGridKR4(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(window.focusWidget(), window.TDBGridKR3());
    // From the target grid Tab leaves it (the cells are crossed with the arrow keys).
    window.TDBGridKR4()->setCurrentIndex(window.TargetModel()->index(0, 0));
    window.TDBGridKR4()->setFocus();
    QTest::keyClick(window.TDBGridKR4(), Qt::Key_Tab);
    QVERIFY(window.focusWidget() != window.TDBGridKR4());
    QCOMPARE(window.TDBGridKR4()->currentIndex().column(), 0);
}

void KeyboardTest::menusHaveAccessKeys() {
    frmParamorph& window = Window();
    // Every menu of the menu bar and every item of each menu has a key of its own.
    QSet<QChar> barKeys;
    for (QAction* top : window.menuBar()->actions()) {
        const QChar key = AccessKeyOf(top->text());
        QVERIFY2(!key.isNull(), qPrintable(top->text()));
        QVERIFY2(!barKeys.contains(key), qPrintable(top->text()));
        barKeys.insert(key);
        QSet<QChar> itemKeys;
        for (QAction* item : top->menu()->actions()) {
            if (item->isSeparator()) continue;
            const QChar itemKey = AccessKeyOf(item->text());
            QVERIFY2(!itemKey.isNull(), qPrintable(item->text()));
            QVERIFY2(!itemKeys.contains(itemKey), qPrintable(item->text()));
            itemKeys.insert(itemKey);
        }
    }
    // The English File menu opens with Alt+F.
    QCOMPARE(window.Action(MenuItem::mnuFile)->text(), QStringLiteral("&File"));
}

void KeyboardTest::shortcutsRunTheCommands() {
    frmParamorph& window = Window();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.Action(MenuItem::mnuConvertKR3)->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(window.Action(MenuItem::mnuDefaultKR4)->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_D));
    QCOMPARE(window.Action(MenuItem::mnuShowLogFile)->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_L));
    // F1 shows the readme, as help does in every program.
    QVERIFY(window.Action(MenuItem::mnuReadMe)->shortcuts().contains(QKeySequence(Qt::Key_F1)));
    QVERIFY(window.actions().contains(window.Action(MenuItem::mnuReadMe)));

    // Convert by its key: a fresh conversion leaves 1200 waiting for input.
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(Find(QStringLiteral("1200.0"))->loginfo().ParType(), ParTypeNotConverted);
    // Accept defaults by its key: what waits for input takes its default.
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Find(QStringLiteral("1200.0"))->loginfo().ParType(), ParTypeDefault);
    // Display log file does nothing before a save (its item is disabled).
    const std::size_t shellCalls = session_->host.shellOpened.size();
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(session_->host.shellOpened.size(), shellCalls);
}

void KeyboardTest::focusGoesToTheGridACommandFilled() {
    frmParamorph& window = Window();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const std::string source = installation_->SourceFile().string();

    // Open by its key: the source grid, whichever had the focus.
    window.TDBGridKR4()->setFocus();
    session_->host.openAnswers.push_back(source);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(session_->host.openAnswers.size(), std::size_t{0});
    QCOMPARE(QApplication::focusWidget(), window.TDBGridKR3());
    // Convert by its key: the target grid.
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(QApplication::focusWidget(), window.TDBGridKR4());
    // Accept defaults from the source grid: the target grid.
    window.TDBGridKR3()->setFocus();
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), window.TDBGridKR4());
    // A cancelled Open fills nothing: the focus stays where it was.
    session_->host.openAnswers.push_back("");
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), window.TDBGridKR4());
    // A file named on the command line opens into the source grid too.
    window.OpenSourceFile(QString::fromStdString(source));
    QCOMPARE(QApplication::focusWidget(), window.TDBGridKR3());
}

QTEST_MAIN(KeyboardTest)
#include "tst_Keyboard.moc"
