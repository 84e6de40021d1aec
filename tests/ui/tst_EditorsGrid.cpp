// The value editors opened from the target grid of the main window after a conversion of
// the test installation's source file (defaults taken over for what no rule decided): the
// editor that fits each parameter opens, shows the record's current state, and the value it
// accepts reaches the record, its status and the grid's value cell.

#include <QAbstractItemModel>
#include <QBrush>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "app/MessageTable.h"
#include "app/Workflow.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/ParameterSet.h"
#include "support/UiFixture.h"
#include "ui/TargetGridModel.h"
#include "ui/frmParamorph.h"
#include "ui/frmSelectBinector.h"
#include "ui/frmSelectBitValues.h"
#include "ui/frmSelectConnector.h"
#include "ui/frmSelectEnumValues.h"

using namespace paramorph;

using uitest::ClickRow;
using uitest::RowWithText;
using uitest::SelectedRows;

// Each test works on its own freshly converted project: init() builds the installation and session
// and takes the workflow to the point where the target grid can be edited, and cleanup() discards
// both. A test finds a record by key, checks its starting value, and hands OpenEditor() a callback
// that checks the dialog, makes a choice and closes it. It then reads the same record pointer
// again, so it relies on the editor changing the record in place. Expected values are literals
// that depend on the installation's source file and parameter data.
class EditorsGridTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void enumerationChosenReachesGridCell();
    void readOnlyEnumerationOpensViewOnly();
    void bitFieldFlipReachesGridCell();
    void binectorInputWiredToFixedSignal();
    void connectorInputWiredToFixedSource();

private:
    // Opens the editor of the record's grid row; `inDialog` runs on the modal editor and
    // must close it.
    void OpenEditor(const char* key, std::function<void(QWidget*)> inDialog);
    // Looks the record up in the current workflow's collection and hands out a plain pointer that
    // the caller must not delete. It needs the conversion done in init(), since ColKR4() is
    // dereferenced here without a check.
    CParameterKR4* Find(const char* key) const {
        return session_->desktop->workflow().ColKR4()->Find(key);
    }
    QString ValueCell(const CParameterKR4* record) const;
    QColor ValueCellColour(const CParameterKR4* record) const;

    std::unique_ptr<uitest::Installation> installation_;
    // Declared after installation_, which it is built from, so default member destruction also
    // releases the session first.
    std::unique_ptr<uitest::Session> session_;
};

// Runs before every test function. The steps build on each other: start the desktop, open the
// source, convert it, then accept the defaults. A failed QVERIFY here marks the test as failed and
// its body is not run.
void EditorsGridTest::init() {
    installation_ =
        std::make_unique<uitest::Installation>(uitest::Installation::Tool::Tessaro, "english");
    session_ = std::make_unique<uitest::Session>(*installation_);
    QVERIFY(session_->desktop->Start());
    Workflow& workflow = session_->desktop->workflow();
    QVERIFY(workflow.OpenFile(installation_->SourceFile().string()));
    QVERIFY(workflow.Convert());
    QVERIFY(workflow.AcceptDefaults());
    QVERIFY(workflow.ColKR4() != nullptr);
    // The tests open editors from grid rows, so the grid must already be in its target editing
    // state.
    QVERIFY(session_->desktop->Window().TargetModel()->TargetEditing());
}

// Runs after every test function. The session goes first because it was constructed from the
// installation.
void EditorsGridTest::cleanup() {
    session_.reset();
    installation_.reset();
}

// The callback is moved on to the fixture helper, so it is gone from this function afterwards.
// QVERIFY2 prints the key when no record matches, and returns from this helper only, not from the
// calling test.
void EditorsGridTest::OpenEditor(const char* key, std::function<void(QWidget*)> inDialog) {
    CParameterKR4* record = Find(key);
    QVERIFY2(record != nullptr, key);
    uitest::OpenTargetEditor(session_->desktop->Window(), record, std::move(inDialog));
}

QString EditorsGridTest::ValueCell(const CParameterKR4* record) const {
    return uitest::TargetValueCell(session_->desktop->Window(), record);
}

// Asks the model rather than the painted view, turning the record into its row with RowOf(). If
// the model gave no brush, value<QBrush>() would return a default one, whose colour is black, so
// the orange comparison would fail.
QColor EditorsGridTest::ValueCellColour(const CParameterKR4* record) const {
    TargetGridModel* model = session_->desktop->Window().TargetModel();
    const QVariant background = model->data(
        model->index(model->RowOf(record), TargetGridModel::ColumnValue), Qt::BackgroundRole);
    return background.value<QBrush>().color();
}

void EditorsGridTest::enumerationChosenReachesGridCell() {
    CParameterKR4* record = Find("5.0");
    QVERIFY(record != nullptr);
    // A copy of the text, because it is needed inside the dialog to find the row that should be
    // highlighted.
    const std::string before = record->SValue();
    QVERIFY(!before.empty());
    OpenEditor("5.0", [&](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectEnumValues*>(widget);
        QVERIFY(dialog != nullptr);
        QTreeWidget* list = dialog->lvwEnumValues();
        // The current value's row is highlighted.
        QCOMPARE(
            SelectedRows(list),
            QList<int>({RowWithText(list, QStringLiteral(" ") + QString::fromStdString(before))}));
        // The list shows numbers with a leading space, so the search text needs it too; the row
        // position is looked up rather than assumed to equal the value.
        const int row21 = RowWithText(list, QStringLiteral(" 21"));
        QCOMPARE(list->topLevelItem(row21)->text(1), QStringLiteral("V/f quadratic"));
        ClickRow(list, row21);
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    QCOMPARE(record->SValue(), std::string("21"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    // The cell joins the value and its enumeration text with a space, while the record itself
    // holds only "21".
    QCOMPARE(ValueCell(record), QStringLiteral("21 V/f quadratic"));
    // Orange is the background expected for a value with user input status.
    QCOMPARE(ValueCellColour(record), QColor(255, 128, 0));
}

void EditorsGridTest::readOnlyEnumerationOpensViewOnly() {
    CParameterKR4* record = Find("10.0");
    QVERIFY(record != nullptr);
    QVERIFY(record->ReadOnly());
    const std::string before = record->SValue();
    OpenEditor("10.0", [](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectEnumValues*>(widget);
        QVERIFY(dialog != nullptr);
        // View only means that the list is disabled and both storing buttons are hidden, which
        // leaves the Close button as the way out.
        QVERIFY(!dialog->lvwEnumValues()->isEnabled());
        QVERIFY(!dialog->cmdOk()->isVisible());
        QVERIFY(!dialog->cmdAccept()->isVisible());
        QCOMPARE(dialog->cmdCancel()->text(), QStringLiteral("Close"));
        QTest::mouseClick(dialog->cmdCancel(), Qt::LeftButton);
    });
    QCOMPARE(record->SValue(), before);
    // Opening and closing the editor must not turn the status into user input.
    QCOMPARE(record->loginfo().ParType(), ParTypeReadOnly);
}

void EditorsGridTest::bitFieldFlipReachesGridCell() {
    CParameterKR4* record = Find("730.0");
    QVERIFY(record != nullptr);
    QCOMPARE(record->SValue(), std::string("0000000000000001"));
    OpenEditor("730.0", [](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectBitValues*>(widget);
        QVERIFY(dialog != nullptr);
        QTreeWidget* list = dialog->lvwBitValues();
        // The list has a row for each of two bits, although the value string has 16 digits.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("1"));
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("(0:= Stop"));
        QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("1:= Run)"));
        // Row 1 stands for the second digit from the right. Clicking it flips that bit from 0 to 1
        // and leaves bit 0 set, so ...0001 becomes ...0011.
        ClickRow(list, 1);
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    QCOMPARE(record->SValue(), std::string("0000000000000011"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    // The trailing space is the separator before a text that is empty here.
    QCOMPARE(ValueCell(record), QStringLiteral("0000000000000011 "));
}

void EditorsGridTest::binectorInputWiredToFixedSignal() {
    CParameterKR4* record = Find("840.0");
    QVERIFY(record != nullptr);
    QCOMPARE(record->SValue(), std::string("722:0"));
    OpenEditor("840.0", [](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectBinector*>(widget);
        QVERIFY(dialog != nullptr);
        QTreeWidget* outputs = dialog->lvwBinectors();
        QCOMPARE(outputs->topLevelItem(0)->text(0), QStringLiteral("B 0:"));
        QCOMPARE(outputs->topLevelItem(1)->text(0), QStringLiteral("B 1:"));
        // The stored "722:0" is shown in two lists: the part before the colon selects the row "B
        // 722:", and the part after it selects row 0 of the bit list.
        QCOMPARE(SelectedRows(outputs),
                 QList<int>({RowWithText(outputs, QStringLiteral("B 722:"))}));
        QCOMPARE(dialog->lvwBitNr()->topLevelItemCount(), 16);
        QCOMPARE(dialog->lvwBitNr()->topLevelItem(0)->text(1), QStringLiteral("0:= DI 0 off"));
        QCOMPARE(SelectedRows(dialog->lvwBitNr()), QList<int>({0}));
        ClickRow(outputs, 1);
        // The text box follows the click before OK is pressed: row 1 is "B 1:", and with bit 0
        // this gives "1:0".
        QCOMPARE(dialog->txtBinectorNr()->text(), QStringLiteral("1:0"));
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    QCOMPARE(record->SValue(), std::string("1:0"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(ValueCell(record), QStringLiteral("1:0 "));
}

void EditorsGridTest::connectorInputWiredToFixedSource() {
    CParameterKR4* record = Find("1070.0");
    QVERIFY(record != nullptr);
    QCOMPARE(record->SValue(), std::string("722:0"));
    OpenEditor("1070.0", [](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectConnector*>(widget);
        QVERIFY(dialog != nullptr);
        QTreeWidget* outputs = dialog->lvwConnectors();
        QCOMPARE(outputs->topLevelItem(0)->text(1), QStringLiteral("const \"0\""));
        QCOMPARE(SelectedRows(outputs),
                 QList<int>({RowWithText(outputs, QStringLiteral("K 722:"))}));
        // The 0 after the colon in "722:0" appears as the selected row of the index list.
        QCOMPARE(SelectedRows(dialog->lvwIndex()), QList<int>({0}));
        ClickRow(outputs, 0);
        // Unlike OK in the other tests, Accept leaves the dialog open, so a second click is needed
        // to close it and end the modal run.
        QTest::mouseClick(dialog->cmdAccept(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->cmdCancel(), Qt::LeftButton);
    });
    // Accept stored the value; Cancel afterwards keeps it.
    QCOMPARE(record->SValue(), std::string("0:0"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(ValueCell(record), QStringLiteral("0:0 "));
}

QTEST_MAIN(EditorsGridTest)
#include "tst_EditorsGrid.moc"
