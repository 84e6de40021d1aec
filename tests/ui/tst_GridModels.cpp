// The table models behind the two parameter grids: folding, cell texts and colours, and the
// model contract checked by QAbstractItemModelTester.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "model/CLogInfo.h"
#include "model/ParameterSet.h"
#include "model/ValueFormat.h"
#include "ui/GridColours.h"
#include "ui/LegendDialog.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/UiText.h"

using namespace paramorph;

namespace {

// Adds one record with texts made from its numbers, so that cells can be told apart: 200, 1 gives
// "Name 200" and "Index 1". The set takes ownership, so the raw pointer is taken before the move,
// and the returned reference is good only while the set keeps the record. `indexCount` is given
// for the index-0 record alone; elements leave it at 0.
CParameterKR4& AddKR4(ColKR4Set& set, int number, int index, bool indexed, int indexCount = 0) {
    auto record = std::make_unique<CParameterKR4>();
    record->SetIdentity(number, index);
    record->SetIsIndexed(indexed);
    record->SetIndexCount(indexCount);
    record->SetText("Name " + std::to_string(number));
    record->SetIndexText("Index " + std::to_string(index));
    record->SetDimension("V");
    CParameterKR4* raw = record.get();
    set.Add(std::move(record));
    return *raw;
}

// 100 plain; 200.0..200.2 indexed; 300 plain.
void BuildTargetSet(ColKR4Set& set) {
    // Five records that make three rows when folded. The count of 3 at 200.0 includes index 0
    // itself, so unfolding adds two rows.
    AddKR4(set, 100, 0, false);
    AddKR4(set, 200, 0, true, 3);
    AddKR4(set, 200, 1, true);
    AddKR4(set, 200, 2, true);
    AddKR4(set, 300, 0, false);
}

// An invalid variant and an empty text both come back as an empty string, so a check for QString()
// means "shows nothing" and does not tell the two apart.
QString Cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.data(model.index(row, column), role).toString();
}

}  // namespace

// Each slot builds its own set and model, so the slots share no state and can run alone. The
// models work on the records of the set they are given, not on copies: a slot may change a record
// after Fill and see it in the cells. For that reason the set is declared before the model and
// outlives it.
class tst_GridModels : public QObject {
    Q_OBJECT
private slots:
    void sourceRowsShowKeyForIndexedParametersOnly();
    void sourceRowColourFollowsReadOnly();
    void sourceValueNotReadIsMarked();
    void targetFoldedRowsAndToggle();
    void targetToggleWithMissingIndexKeepsNeighbours();
    void targetToggleIgnoresRowsThatAreNotHeads();
    void targetRefillKeepsFoldState();
    void targetCellColours_data();
    void targetCellColours();
    void legendSaysWhatTheGridsPaint();
    void targetValueCellText();
    void targetFoldSignAndLockedRoles();
    void modelsPassTheModelTester();
};

void tst_GridModels::sourceRowsShowKeyForIndexedParametersOnly() {
    ColKR3Set set;
    // Indexed records show number and index, as in "700.2", while the plain one shows "5" alone.
    // Parameter 5 is added last and is expected in the last row, so the rows follow the order of
    // the set and are not sorted by number.
    for (int i = 0; i < 3; ++i) {
        auto record = std::make_unique<CParameterKR3>();
        record->SetIdentity(700, i);
        record->SetIsIndexed(true);
        record->SetSDefault("0");
        record->SetSValue(std::to_string(10 + i));
        record->SetDimension("Hz");
        record->SetText("Frequency");
        set.Add(std::move(record));
    }
    auto plain = std::make_unique<CParameterKR3>();
    plain->SetIdentity(5, 0);
    plain->SetText("Plain");
    set.Add(std::move(plain));

    SourceGridModel model;
    model.Fill(&set);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(Cell(model, 0, 0), QStringLiteral("700.0"));
    QCOMPARE(Cell(model, 2, 0), QStringLiteral("700.2"));
    QCOMPARE(Cell(model, 2, 1), QStringLiteral("12"));
    QCOMPARE(Cell(model, 2, 2), QStringLiteral("Hz"));
    QCOMPARE(Cell(model, 2, 3), QStringLiteral("Frequency"));
    QCOMPARE(Cell(model, 3, 0), QStringLiteral("5"));
    // The address is compared, since the model has to hand out the set's own record. One row past
    // the end gives null.
    QCOMPARE(model.Record(3), &set.At(3));
    QVERIFY(model.Record(4) == nullptr);
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
}

void tst_GridModels::sourceRowColourFollowsReadOnly() {
    ColKR3Set set;
    // Parameter 10 is writable and 11 is read-only. The loop over all four columns shows that the
    // colour belongs to the row and not to the value cell.
    for (int i = 0; i < 2; ++i) {
        auto record = std::make_unique<CParameterKR3>();
        record->SetIdentity(10 + i, 0);
        record->SetReadOnly(i == 1);
        set.Add(std::move(record));
    }
    SourceGridModel model;
    model.Fill(&set);
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(model.data(model.index(0, column), Qt::BackgroundRole).value<QColor>(),
                 ColourLightGreen);
        QCOMPARE(model.data(model.index(1, column), Qt::BackgroundRole).value<QColor>(),
                 ColourLightYellow);
    }
}

// A source value that was not read as written shows as a problem cell whose tooltip says why;
// the row's other cells keep their colour.
void tst_GridModels::sourceValueNotReadIsMarked() {
    ColKR3Set set;
    for (int i = 0; i < 2; ++i) {
        auto record = std::make_unique<CParameterKR3>();
        record->SetIdentity(20 + i, 0);
        record->SetSDefault("0");
        record->SetSValue("7");
        set.Add(std::move(record));
    }
    // Both records were given "7"; only the refusal makes the second differ, so the colour and the
    // tooltip must come from it.
    set.At(1).RefuseSValue({});  // the file gave no value
    SourceGridModel model;
    model.Fill(&set);
    QCOMPARE(model.data(model.index(0, 1), Qt::BackgroundRole).value<QColor>(), ColourLightGreen);
    QCOMPARE(model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>(), ColourProblem);
    QCOMPARE(model.data(model.index(1, 3), Qt::BackgroundRole).value<QColor>(), ColourLightGreen);
    QCOMPARE(model.data(model.index(1, 1), Qt::ToolTipRole).toString(), UiText(1107));
    // A value that was read has itself as tooltip, so the message appears only where there is a
    // problem.
    QCOMPARE(model.data(model.index(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("7"));
}

void tst_GridModels::targetFoldedRowsAndToggle() {
    ColKR4Set set;
    BuildTargetSet(set);
    TargetGridModel model;
    model.Fill(&set);
    // 200.1 and 200.2 are hidden until their head row is unfolded, which leaves three of the five
    // records.
    QCOMPARE(model.rowCount(), 3);  // 100, 200.0, 300
    QCOMPARE(Cell(model, 1, TargetGridModel::ColumnIndex), QStringLiteral("0"));
    QCOMPARE(Cell(model, 1, 6), QStringLiteral("Name 200"));
    QCOMPARE(Cell(model, 1, 7), QStringLiteral("Index 0"));
    QCOMPARE(Cell(model, 0, TargetGridModel::ColumnIndex), QString());
    QCOMPARE(Cell(model, 0, 7), QString());

    // Attached after Fill, so that they count the signals of the toggles alone.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QVERIFY(model.ToggleIndexRows(1, "200"));
    QCOMPARE(inserted.count(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and the last new row. With the head in row 1
    // and two elements below it, that is 2 and 3, sent as one insertion.
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(inserted.at(0).at(2).toInt(), 3);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.Record(2), set.Find("200.1"));
    QCOMPARE(model.Record(3), set.Find("200.2"));
    QCOMPARE(model.Record(4), set.Find("300.0"));
    QCOMPARE(Cell(model, 2, 6), QString());  // element rows carry no name
    QCOMPARE(Cell(model, 2, 7), QStringLiteral("Index 1"));
    // Unfolding marks the elements as well as the head, and folding has to clear the mark on both.
    QVERIFY(set.Find("200.0")->isExpanded());
    QVERIFY(set.Find("200.2")->isExpanded());

    QVERIFY(model.ToggleIndexRows(1, "200"));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.Record(2), set.Find("300.0"));
    QVERIFY(!set.Find("200.0")->isExpanded());
    QVERIFY(!set.Find("200.1")->isExpanded());
}

void tst_GridModels::targetToggleWithMissingIndexKeepsNeighbours() {
    // indexCount 4 but index 2 is not in the set: unfolding shows the two that exist and
    // folding removes exactly those, never the next parameter's row.
    ColKR4Set set;
    // The head announces four indices, but only 0, 1 and 3 are added.
    AddKR4(set, 200, 0, true, 4);
    AddKR4(set, 200, 1, true);
    AddKR4(set, 200, 3, true);
    AddKR4(set, 300, 0, false);
    TargetGridModel model;
    model.Fill(&set);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.ToggleIndexRows(0, "200"));
    // Two rows plus the two elements found make four. Going by the announced count would expect
    // five.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.Record(2), set.Find("200.3"));
    // Only the two rows that were inserted may go. Removing three, as the count of 4 suggests,
    // would take 300.0 with them.
    QVERIFY(model.ToggleIndexRows(0, "200"));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.Record(1), set.Find("300.0"));
}

// A toggle needs a row that is a head and a number that belongs to it. If either is wrong it
// returns false and changes neither the rows nor the marks in the records.
void tst_GridModels::targetToggleIgnoresRowsThatAreNotHeads() {
    ColKR4Set set;
    BuildTargetSet(set);
    TargetGridModel model;
    model.Fill(&set);
    QVERIFY(!model.ToggleIndexRows(0, "100"));  // a parameter without indices has nothing to fold
    QVERIFY(!set.Find("100.0")->isExpanded());
    // While 200 is folded, row 2 holds 300.0.
    QVERIFY(!model.ToggleIndexRows(2, "200"));  // row 2 is not the head row of 200
    // Row 1 is a head row, but of 200, so the number does not match.
    QVERIFY(!model.ToggleIndexRows(1, "999"));
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(!set.Find("200.0")->isExpanded());
}

void tst_GridModels::targetRefillKeepsFoldState() {
    ColKR4Set set;
    BuildTargetSet(set);
    TargetGridModel model;
    model.Fill(&set);
    QVERIFY(model.ToggleIndexRows(1, "200"));
    // The second Fill finds 200 still marked as expanded in its records and shows its elements at
    // once: five rows, not three.
    model.Fill(&set);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.Record(3), set.Find("200.2"));
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    // The records are still marked as expanded here, but a cleared model has no row 1 and must
    // refuse.
    QVERIFY(!model.ToggleIndexRows(1, "200"));
}

// Two rules are crossed here: the status colours the value cell and the display type colours the
// other cells. Display type 1 is the exception, as it paints the whole row yellow whatever the
// status.
void tst_GridModels::targetCellColours_data() {
    QTest::addColumn<int>("displayType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QColor>("valueColour");  // invalid: the grid's own background
    QTest::addColumn<QColor>("otherColour");
    // A default QColor is invalid, and the same comes out of value<QColor>() when the model
    // returns no colour, so the two compare equal.
    const QColor none;
    QTest::newRow("normal not converted")
        << 0 << ParTypeNotConverted << ColourLightRed << ColourLightGreen;
    QTest::newRow("normal converted") << 0 << ParTypeConverted << none << ColourLightGreen;
    QTest::newRow("normal copied") << 0 << ParTypeCopied << none << ColourLightGreen;
    QTest::newRow("normal user input") << 0 << ParTypeUserInput << ColourOrange << ColourLightGreen;
    QTest::newRow("normal default") << 0 << ParTypeDefault << ColourSilver << ColourLightGreen;
    // The read-only status alone does not turn the row yellow; that takes display type 1.
    QTest::newRow("normal status 5") << 0 << ParTypeReadOnly << none << ColourLightGreen;
    QTest::newRow("binector input") << 2 << ParTypeConverted << none << ColourCyan;
    QTest::newRow("connector input") << 3 << ParTypeUserInput << ColourOrange << ColourLightCyan;
    QTest::newRow("read-only any status")
        << 1 << ParTypeNotConverted << ColourLightYellow << ColourLightYellow;
    QTest::newRow("read-only user input")
        << 1 << ParTypeUserInput << ColourLightYellow << ColourLightYellow;
    // An unknown display type leaves the other cells uncoloured, yet the status still colours the
    // value cell.
    QTest::newRow("unknown display type") << 7 << ParTypeDefault << ColourSilver << none;
}

void tst_GridModels::targetCellColours() {
    QFETCH(int, displayType);
    QFETCH(int, status);
    QFETCH(QColor, valueColour);
    QFETCH(QColor, otherColour);
    ColKR4Set set;
    CParameterKR4& plain = AddKR4(set, 100, 0, false);
    CParameterKR4& head = AddKR4(set, 200, 0, true, 2);
    AddKR4(set, 200, 1, true);
    // A plain row and a head row get the same state, since both must be coloured alike outside the
    // fold sign column. 200.1 stays folded away, so there are two rows to check.
    for (CParameterKR4* record : {&plain, &head}) {
        record->SetDisplayType(displayType);
        record->loginfo().SetParType(status);
    }
    TargetGridModel model;
    model.Fill(&set);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(model.data(model.index(row, TargetGridModel::ColumnValue), Qt::BackgroundRole)
                     .value<QColor>(),
                 valueColour);
        // Columns 2 and 3 are missing on purpose: the fold sign is checked below and the value
        // cell above.
        for (int column : {0, 1, 4, 5, 6, 7})
            QCOMPARE(model.data(model.index(row, column), Qt::BackgroundRole).value<QColor>(),
                     otherColour);
    }
    // The fold sign cell of a head row is silver whatever the record; other rows colour it
    // like any other cell.
    QCOMPARE(model.data(model.index(1, TargetGridModel::ColumnFoldSign), Qt::BackgroundRole)
                 .value<QColor>(),
             ColourSilver);
    QCOMPARE(model.data(model.index(0, TargetGridModel::ColumnFoldSign), Qt::BackgroundRole)
                 .value<QColor>(),
             otherColour);
}

// Every colour the grids paint is the one of the legend line that says what it means.
void tst_GridModels::legendSaysWhatTheGridsPaint() {
    auto legendColour = [](int message) {
        for (const LegendLine& line : LegendLines())
            if (line.message == message) return line.colour;
        return QColor(Qt::transparent);  // no such line: never a cell colour
    };
    ColKR4Set set;
    struct Case {
        int status;
        ParValue value;
        int displayType;
        int legendValue;  // the line of the value cell
        int legendName;   // the line of the number and name cells
    };
    // The expected colours are looked up through the message number of a legend line and not
    // written as constants. A change to the grid's colour or to the legend's alone therefore fails
    // here.
    const std::vector<Case> cases = {
        {ParTypeConverted, ParValue::Int32(5), DisplayTypePlain, 1151, 1158},
        {ParTypeNotConverted, ParValue(), DisplayTypeBinectorIn, 1152, 1159},
        // A rule left it empty: it waits as well.
        {ParTypeConverted, ParValue(), DisplayTypeConnectorIn, 1152, 1160},
        {ParTypeUserInput, ParValue::Int32(5), DisplayTypePlain, 1153, 1158},
        {ParTypeDefault, ParValue::Int32(5), DisplayTypePlain, 1154, 1158},
        {ParTypeConverted, ParValue::Int32(900), DisplayTypePlain, 1155, 1158},  // above 100
        {ParTypeConverted, ParValue::Int32(5), DisplayTypeReadOnly, 1156, 1156},
    };
    int number = 100;
    // Each case becomes one unindexed record with its own number, so case i is found in row i of
    // the model.
    for (const Case& c : cases) {
        CParameterKR4& record = AddKR4(set, number++, 0, false);
        record.SetDataType(FormatInteger);
        record.SetLowerLimit(ParValue::Int32(0));
        record.SetUpperLimit(ParValue::Int32(100));
        record.SetValue(c.value);
        record.loginfo().SetParType(c.status);
        record.SetDisplayType(c.displayType);
    }
    TargetGridModel model;
    model.Fill(&set);
    for (int row = 0; row < static_cast<int>(cases.size()); ++row) {
        const Case& c = cases[static_cast<std::size_t>(row)];
        QCOMPARE(model.data(model.index(row, TargetGridModel::ColumnValue), Qt::BackgroundRole)
                     .value<QColor>(),
                 legendColour(c.legendValue));
        QCOMPARE(model.data(model.index(row, TargetGridModel::ColumnNumber), Qt::BackgroundRole)
                     .value<QColor>(),
                 legendColour(c.legendName));
        // The warning sign where the legend shows one.
        const bool sign =
            std::any_of(LegendLines().begin(), LegendLines().end(), [&](const LegendLine& line) {
                return line.message == c.legendValue && line.warningSign;
            });
        // Compared in both directions: a cell with a sign that its legend line lacks fails just
        // like a missing sign.
        QCOMPARE(!model.data(model.index(row, TargetGridModel::ColumnValue), Qt::DecorationRole)
                      .isNull(),
                 sign);
    }

    // The source grid: a value read, a value that could not be.
    ColKR3Set source;
    for (int i = 0; i < 2; ++i) {
        auto record = std::make_unique<CParameterKR3>();
        record->SetIdentity(20 + i, 0);
        record->SetSValue("7");
        source.Add(std::move(record));
    }
    // Refused with a text this time, where the earlier test passes an empty one; both have to give
    // the problem colour.
    source.At(1).RefuseSValue("abc");
    SourceGridModel sourceModel;
    sourceModel.Fill(&source);
    QCOMPARE(sourceModel.data(sourceModel.index(0, 1), Qt::BackgroundRole).value<QColor>(),
             legendColour(1163));
    QCOMPARE(sourceModel.data(sourceModel.index(1, 1), Qt::BackgroundRole).value<QColor>(),
             legendColour(1164));
}

void tst_GridModels::targetValueCellText() {
    ColKR4Set set;
    CParameterKR4& numeric = AddKR4(set, 100, 0, false);
    numeric.SetDataType2(1);
    numeric.SetValue(ParValue::Int32(42));
    CParameterKR4& enumeration = AddKR4(set, 101, 0, false);
    enumeration.SetDataType2(1);
    enumeration.SetValue(ParValue::Int32(2));
    enumeration.SetValueText("Ramp");
    enumeration.SetSDefault("0");
    TargetGridModel model;
    model.Fill(&set);
    // The cell is the value, a space and the value text. The space stays when the text is empty,
    // so "42 " is right and "42" is not.
    QCOMPARE(Cell(model, 0, TargetGridModel::ColumnValue), QStringLiteral("42 "));
    QCOMPARE(Cell(model, 1, TargetGridModel::ColumnValue), QStringLiteral("2 Ramp"));
    QCOMPARE(Cell(model, 1, 5), QStringLiteral("0"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    numeric.SetValue(ParValue::Int32(7));
    // Changing the record sends no signal; views learn of it only through RefreshRow. The single
    // dataChanged has row 0 as both its first and last row, so no other row is repainted.
    model.RefreshRow(0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 0);
    QCOMPARE(Cell(model, 0, TargetGridModel::ColumnValue), QStringLiteral("7 "));
    QCOMPARE(model.RowOf(&enumeration), 1);
}

void tst_GridModels::targetFoldSignAndLockedRoles() {
    ColKR4Set set;
    BuildTargetSet(set);
    // Locks 300, which is in row 2 now and in row 4 once 200 is unfolded.
    set.Find("300.0")->SetDisplayType(1);
    TargetGridModel model;
    model.Fill(&set);
    // This is a plain index, not a persistent one. It can be used again after the toggle only
    // because the new rows go in below row 1.
    const QModelIndex sign = model.index(1, TargetGridModel::ColumnFoldSign);
    QCOMPARE(model.data(sign, TargetGridModel::FoldSignRole).toInt(), 101);
    QVERIFY(!model.data(sign, Qt::DecorationRole).value<QPixmap>().isNull());
    QCOMPARE(model.data(sign, Qt::DecorationRole).value<QPixmap>().size(), QSize(11, 13));
    QVERIFY(
        !model.data(model.index(0, TargetGridModel::ColumnFoldSign), TargetGridModel::FoldSignRole)
             .isValid());
    model.ToggleIndexRows(1, "200");
    // The sign goes from 101 when folded to 102 when unfolded. Rows that cannot be folded return
    // an invalid variant, not some third number.
    QCOMPARE(model.data(sign, TargetGridModel::FoldSignRole).toInt(), 102);
    // An element row has no fold sign.
    QVERIFY(
        !model.data(model.index(2, TargetGridModel::ColumnFoldSign), TargetGridModel::FoldSignRole)
             .isValid());
    QVERIFY(model.data(model.index(4, 0), TargetGridModel::LockedRole).toBool());
    QVERIFY(!model.data(model.index(0, 0), TargetGridModel::LockedRole).toBool());
}

void tst_GridModels::modelsPassTheModelTester() {
    ColKR4Set set;
    BuildTargetSet(set);
    TargetGridModel target;
    // Attached while the model is still empty, so that it watches each change from the first Fill
    // on. In QtTest mode a broken model rule is reported as a test failure, which is why this slot
    // has no checks of its own.
    QAbstractItemModelTester targetTester(&target,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    target.Fill(&set);
    target.ToggleIndexRows(1, "200");
    // Row 2 is the element 200.1 at this point, so a row that exists only while unfolded is
    // refreshed too.
    target.RefreshRow(2);
    target.SetTargetEditing(true);
    target.SetCaptions(
        {"PNo", "Ind", "", "Parameter value", "Unit", "Default", "Name", "Index text"});
    // Folds 200 again, so that the tester sees a removal as well as the insertion above.
    target.ToggleIndexRows(1, "200");
    target.Clear();
    // Filling after Clear checks that the model can be used again with the same set.
    target.Fill(&set);

    ColKR3Set sourceSet;
    auto record = std::make_unique<CParameterKR3>();
    record->SetIdentity(1, 0);
    sourceSet.Add(std::move(record));
    SourceGridModel source;
    QAbstractItemModelTester sourceTester(&source,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The source model has no folding, so filling, new headings and clearing are the changes to
    // watch here.
    source.Fill(&sourceSet);
    source.SetCaptions({"PNo", "Parameter value", "Unit", "Name"});
    source.Clear();
}

QTEST_MAIN(tst_GridModels)
#include "tst_GridModels.moc"
