// The value editors over the target grid of the sample installation (samples/) after the
// conversion of its sample file conveyor.dnl: for the first editable parameter of each kind
// shown in the grid, the editor opens on the record's current state and the value it
// accepts reaches the record, its status and the grid's value cell.

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Registry.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/Locale.h"
#include "model/ParameterSet.h"
#include "model/ValueFormat.h"
#include "support/FixedLocale.h"
#include "support/UiFixture.h"
#include "ui/DesktopSession.h"
#include "ui/TargetGridModel.h"
#include "ui/frmParamorph.h"
#include "ui/frmSelectBinector.h"
#include "ui/frmSelectBitValues.h"
#include "ui/frmSelectConnector.h"
#include "ui/frmSelectEnumValues.h"

using namespace paramorph;

namespace {

// The root of the sample files comes in as a macro set by the build, and every sample path below
// is joined onto it.
const std::filesystem::path kSamples = PARAMORPH_SAMPLES_DIR;

}  // namespace

using uitest::ClickRow;
using uitest::RowWithText;
using uitest::SelectedRows;

// All slots share one desktop, filled once by initTestCase, and each edits the converted set in
// place, so an accepted value stays for the slots that run later. This works because the four
// predicates exclude each other: enumeration, bit field, plain binector input, and plain connector
// input that is no binector input. A new slot needs a predicate that is just as separate, or must
// allow for values already changed.
class EditorsSamplesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void enumeration();
    void bitField();
    void binectorInput();
    void connectorInput();

private:
    // The first record shown in the target grid that `fits`; null when there is none.
    CParameterKR4* FirstShown(const std::function<bool(const CParameterKR4&)>& fits) const;
    // `inDialog` gets the open dialog as a plain widget. A QVERIFY or QCOMPARE that fails inside
    // it returns from the lambda only, so the checks after OpenEditor in the slot still run.
    void OpenEditor(CParameterKR4* record, std::function<void(QWidget*)> inDialog);
    QString ValueCell(const CParameterKR4* record) const;

    // The desktop is given the host and pointers to the locale and the clock, so these three stand
    // before desktop_: members are destroyed in reverse order and the desktop goes first.
    uitest::UiScriptedHost host_;
    FixedLocale locale_{'.'};
    FixedClock clock_{2025, 3, 14, 9, 30, 15};
    std::unique_ptr<DesktopSession> desktop_;
};

void EditorsSamplesTest::initTestCase() {
    // Looked up before Load, so that a tree without the samples skips the tests instead of failing
    // them. A skip in initTestCase keeps the other slots from running, and they may therefore use
    // desktop_ without a null check.
    if (!std::filesystem::exists(kSamples / "tessaro.reg") ||
        !std::filesystem::exists(kSamples / "dnl/conveyor.dnl"))
        QSKIP("the sample installation is not in this tree");
    auto [registry, error] = RegFileRegistry::Load(kSamples / "tessaro.reg");
    QVERIFY2(registry != nullptr, error.c_str());
    DesktopSession::Options options;
    options.locale = &locale_;
    options.clock = &clock_;
    // The registry is moved away here, so its null check has to come before this line.
    desktop_ = std::make_unique<DesktopSession>(host_, std::move(registry), options);
    // Each step builds on the one before. A failed QVERIFY returns at once and Qt Test then runs
    // none of the slots, so no editor is tried on a half-filled desktop.
    QVERIFY(desktop_->Start());
    Workflow& workflow = desktop_->workflow();
    QVERIFY(workflow.OpenFile((kSamples / "dnl/conveyor.dnl").string()));
    QVERIFY(workflow.Convert());
    QVERIFY(workflow.ColKR4() != nullptr);
    QVERIFY(desktop_->Window().TargetModel()->TargetEditing());
}

void EditorsSamplesTest::cleanupTestCase() { desktop_.reset(); }

CParameterKR4* EditorsSamplesTest::FirstShown(
    const std::function<bool(const CParameterKR4&)>& fits) const {
    // Searches the rows of the model and not the whole set, so elements of a folded parameter are
    // no candidates. The first match in grid order wins, and the caller does not own the record.
    const TargetGridModel* model = desktop_->Window().TargetModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        CParameterKR4* record = model->Record(row);
        if (record && fits(*record)) return record;
    }
    return nullptr;
}

void EditorsSamplesTest::OpenEditor(CParameterKR4* record, std::function<void(QWidget*)> inDialog) {
    // Logged before the dialog opens: the samples decide which record is picked, and a failing run
    // should name it with its old value.
    qInfo("editing P%s, value \"%s\"", record->key().c_str(), record->SValue().c_str());
    uitest::OpenTargetEditor(desktop_->Window(), record, std::move(inDialog));
}

QString EditorsSamplesTest::ValueCell(const CParameterKR4* record) const {
    return uitest::TargetValueCell(desktop_->Window(), record);
}

void EditorsSamplesTest::enumeration() {
    // Two lines are needed to have another value to choose, and has_value() is what permits the
    // dereference of ToInt32() below.
    CParameterKR4* record = FirstShown([](const CParameterKR4& r) {
        return r.ParType2() == ParType2Enumeration && !r.ReadOnly() && r.numberOfEnumLines() >= 2 &&
               r.Value().ToInt32().has_value();
    });
    QVERIFY2(record != nullptr, "the sample target set has an editable enumeration");
    const int current = *record->Value().ToInt32();
    // Differs from the current value and is a listed row in each case: 0 gives 1, while 1 or 5
    // gives 0.
    const int other = current == 0 ? 1 : 0;
    QString otherText;
    OpenEditor(record, [&](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectEnumValues*>(widget);
        QVERIFY(dialog != nullptr);
        QTreeWidget* list = dialog->lvwEnumValues();
        QCOMPARE(list->topLevelItemCount(), record->numberOfEnumLines());
        // Rows stand for values, so value 2 expects row 2 selected. A value past the last row has
        // no row to compare.
        if (current < list->topLevelItemCount())
            QCOMPARE(SelectedRows(list), QList<int>({current}));
        QCOMPARE(list->topLevelItem(other)->text(0), QStringLiteral(" %1").arg(other));
        // Kept outside the lambda because the record and the grid cell are compared with it after
        // the dialog has closed.
        otherText = list->topLevelItem(other)->text(1);
        ClickRow(list, other);
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    QCOMPARE(record->Value().ToInt32(), std::optional<std::int32_t>(other));
    QCOMPARE(QString::fromStdString(record->valueText()), otherText);
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(ValueCell(record), QString::number(other) + QStringLiteral(" ") + otherText);
}

void EditorsSamplesTest::bitField() {
    CParameterKR4* record = FirstShown([](const CParameterKR4& r) {
        // A bit field carries two enum lines for each described bit, so two lines are the least
        // that give the dialog a row.
        return r.ParType2() == ParType2BitField && !r.ReadOnly() && r.numberOfEnumLines() >= 2;
    });
    QVERIFY2(record != nullptr, "the sample target set has an editable bit field");
    // Copied before the edit, since the expected result is worked out from it. A record without a
    // value counts as having all bits clear.
    const std::int32_t before = record->Value().ToInt32().value_or(0);
    const int described = record->numberOfEnumLines() / 2;
    OpenEditor(record, [&](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectBitValues*>(widget);
        QVERIFY(dialog != nullptr);
        QTreeWidget* list = dialog->lvwBitValues();
        QCOMPARE(list->topLevelItemCount(), described);
        for (int bit = 0; bit < described; ++bit)
            QCOMPARE(list->topLevelItem(bit)->text(1),
                     QString::number(IsBitSet(before, bit) ? 1 : 0));
        // One click on a row flips its bit, whatever it was before, so the test need not know the
        // starting state.
        ClickRow(list, 0);
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    // Bit 0 flipped; bits above the described ones are gone.
    const std::int32_t mask =
        described >= 31 ? -1 : static_cast<std::int32_t>((1u << described) - 1);
    // With 4 described bits the mask is 15, and a value of 37 (100101) becomes 36 and then 4. From
    // 31 bits on the mask is -1, which also avoids shifting a 32-bit 1 by 32 places.
    const std::int32_t expected = (before ^ 1) & mask;
    QCOMPARE(record->Value().ToInt32(), std::optional<std::int32_t>(expected));
    QCOMPARE(record->SValue(), IntToBitString(expected));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(ValueCell(record),
             QString::fromStdString(IntToBitString(expected)) + QStringLiteral(" "));
}

void EditorsSamplesTest::binectorInput() {
    CParameterKR4* record = FirstShown([](const CParameterKR4& r) {
        return r.IsBinectorIn() && !r.ReadOnly() && r.ParType2() == ParType2Plain;
    });
    QVERIFY2(record != nullptr, "the sample target set has a binector input");
    // A copy, because the record's own text is replaced when the dialog is accepted.
    const std::string before = record->SValue();
    OpenEditor(record, [&](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectBinector*>(widget);
        QVERIFY(dialog != nullptr);
        QTreeWidget* outputs = dialog->lvwBinectors();
        QVERIFY(outputs->topLevelItemCount() >= 3);
        QCOMPARE(outputs->topLevelItem(0)->text(0), QStringLiteral("B 0:"));
        QCOMPARE(outputs->topLevelItem(1)->text(0), QStringLiteral("B 1:"));
        QCOMPARE(dialog->txtBinectorNr()->text(), QString::fromStdString(before));
        // A value such as "722:3" has to select the row "B 722:". Without a colon, or when that
        // number is not listed, there is no row to expect and the check is left out.
        const auto colon = before.find(':');
        if (colon != std::string::npos) {
            const int listed = RowWithText(
                outputs, QStringLiteral("B ") + QString::fromStdString(before.substr(0, colon)) +
                             QStringLiteral(":"));
            if (listed >= 0) QCOMPARE(SelectedRows(outputs), QList<int>({listed}));
        }
        // Row 1 is the fixed entry "B 1:", which offers a single bit. OK therefore yields "1:0"
        // without a click in the bit list.
        ClickRow(outputs, 1);
        QCOMPARE(dialog->lvwBitNr()->topLevelItemCount(), 1);
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    QCOMPARE(record->SValue(), std::string("1:0"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(ValueCell(record), QStringLiteral("1:0 "));
}

void EditorsSamplesTest::connectorInput() {
    // Binector inputs are excluded explicitly, so that this slot cannot pick the record that the
    // binector slot has edited.
    CParameterKR4* record = FirstShown([](const CParameterKR4& r) {
        return r.IsConnectorIn() && !r.IsBinectorIn() && !r.ReadOnly() &&
               r.ParType2() == ParType2Plain;
    });
    QVERIFY2(record != nullptr, "the sample target set has a connector input");
    OpenEditor(record, [&](QWidget* widget) {
        auto* dialog = qobject_cast<frmSelectConnector*>(widget);
        QVERIFY(dialog != nullptr);
        QTreeWidget* outputs = dialog->lvwConnectors();
        QVERIFY(outputs->topLevelItemCount() >= 3);
        QCOMPARE(outputs->topLevelItem(0)->text(0), QStringLiteral("K 0:"));
        QCOMPARE(outputs->topLevelItem(1)->text(0), QStringLiteral("K 1:"));
        // Every output row names an index-0 element of a connector output.
        for (int row = 2; row < outputs->topLevelItemCount(); ++row)
            QVERIFY(outputs->topLevelItem(row)->text(0).startsWith(QStringLiteral("K ")));
        // Row 0 is the fixed entry "K 0:" with a single index, so accepting it gives "0:0" with no
        // choice of index.
        ClickRow(outputs, 0);
        QCOMPARE(dialog->lvwIndex()->topLevelItemCount(), 1);
        QTest::mouseClick(dialog->cmdOk(), Qt::LeftButton);
    });
    QCOMPARE(record->SValue(), std::string("0:0"));
    QCOMPARE(record->loginfo().ParType(), ParTypeUserInput);
    QCOMPARE(ValueCell(record), QStringLiteral("0:0 "));
}

QTEST_MAIN(EditorsSamplesTest)
#include "tst_EditorsSamples.moc"
