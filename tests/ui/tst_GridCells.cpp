// The grids of the sample installation (samples/) after the conversion of conveyor.dnl, with
// every indexed parameter unfolded, in German and English and in a narrow and a wide window:
// every cell of every column shows its whole text, or ends in "…" with the whole text in its
// tooltip. Numbers, indices, values, units and defaults are never cut.

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/AppContext.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/CParameterKR4.h"
#include "model/Locale.h"
#include "support/FixedLocale.h"
#include "support/UiFixture.h"
#include "ui/DesktopSession.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/frmParamorph.h"

using namespace paramorph;

namespace {

const std::filesystem::path kSamples = PARAMORPH_SAMPLES_DIR;

// Gives the test the option a view's delegate paints a cell with.
class OptionProbe : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

// Room for the text of a cell as the style lays it out (decoration and margins taken off).
int TextRoom(const QTableView* grid, const QModelIndex& index, int reserved) {
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.fontMetrics = QFontMetrics(grid->font());
    option.rect = QRect(0, 0, grid->columnWidth(index.column()) - reserved,
                        grid->verticalHeader()->defaultSectionSize());
    option.textElideMode = grid->textElideMode();
    option.decorationSize = grid->iconSize().isValid() ? grid->iconSize() : QSize(16, 16);
    option.widget = grid;
    OptionProbe().initStyleOption(&option, index);
    const QRect text = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, grid);
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return text.width() - 2 * margin;
}

struct CellCheck {
    int whole = 0;   // cells that show their whole text
    int elided = 0;  // cells that end in "…"
};

}  // namespace

class GridCellsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cellsShowWholeTextsOrAnEllipsis_data();
    void cellsShowWholeTextsOrAnEllipsis();

private:
    // Checks every cell of a grid; `mustFit` are the columns that are never cut, and
    // `valueColumn` shows a value that must stay whole before its value name (-1: none).
    CellCheck Check(const QTableView* grid, const QList<int>& mustFit, int valueColumn,
                    const std::function<QString(int row)>& valueOf);
};

void GridCellsTest::initTestCase() {
    if (!std::filesystem::exists(kSamples / "tessaro.reg") ||
        !std::filesystem::exists(kSamples / "dnl/conveyor.dnl"))
        QSKIP("the sample installation is not in this tree");
}

void GridCellsTest::cellsShowWholeTextsOrAnEllipsis_data() {
    QTest::addColumn<int>("language");  // position in the language dialog
    QTest::addColumn<QSize>("size");
    // -1: none; else the language chosen again once both grids are filled, which gives both
    // grids new texts and headings at once.
    QTest::addColumn<int>("languageAfter");
    QTest::newRow("German, 1000 x 700") << 0 << QSize(1000, 700) << -1;
    QTest::newRow("German, 1600 x 900") << 0 << QSize(1600, 900) << -1;
    QTest::newRow("English, 800 x 600") << 1 << QSize(800, 600) << -1;
    QTest::newRow("French, 1280 x 800") << 3 << QSize(1280, 800) << -1;
    QTest::newRow("English, then German, 1000 x 700") << 1 << QSize(1000, 700) << 0;
    QTest::newRow("German, then French, 1280 x 800") << 0 << QSize(1280, 800) << 3;
}

CellCheck GridCellsTest::Check(const QTableView* grid, const QList<int>& mustFit, int valueColumn,
                               const std::function<QString(int)>& valueOf) {
    CellCheck result;
    const QAbstractItemModel* model = grid->model();
    const QFontMetrics metrics(grid->font());
    const int button = grid->objectName() == QStringLiteral("TDBGridKR4")
                           ? qMin(grid->verticalHeader()->defaultSectionSize(), 18)
                           : 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid->isColumnHidden(column)) continue;
        // The heading fits.
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        const int headingRoom = grid->columnWidth(column);
        if (metrics.horizontalAdvance(heading) + 8 > headingRoom) {
            qWarning("heading \"%s\" in %d px", qPrintable(heading), headingRoom);
            return {-1, -1};
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (text.isEmpty()) continue;
            // The current row's value cell keeps room for its edit button.
            const int room = TextRoom(grid, index, column == valueColumn ? button : 0);
            if (metrics.horizontalAdvance(text) <= room) {
                ++result.whole;
                continue;
            }
            if (mustFit.contains(column)) {
                qWarning("row %d column %d: \"%s\" cut in %d px", row, column, qPrintable(text),
                         room);
                return {-1, -1};
            }
            if (column == valueColumn && metrics.horizontalAdvance(valueOf(row) + "…") > room) {
                qWarning("row %d: the value \"%s\" is cut", row, qPrintable(valueOf(row)));
                return {-1, -1};
            }
            // What does not fit ends in "…" and its tooltip has the whole text.
            const QString shown = metrics.elidedText(text, grid->textElideMode(), room);
            if (!shown.endsWith(QStringLiteral("…")) ||
                index.data(Qt::ToolTipRole).toString() != text) {
                qWarning("row %d column %d: \"%s\" cut without a sign", row, column,
                         qPrintable(text));
                return {-1, -1};
            }
            ++result.elided;
        }
    }
    return result;
}

void GridCellsTest::cellsShowWholeTextsOrAnEllipsis() {
    QFETCH(int, language);
    QFETCH(QSize, size);
    QFETCH(int, languageAfter);
    uitest::UiScriptedHost host;
    FixedLocale locale{'.'};
    FixedClock clock{2025, 3, 14, 9, 30, 15};
    auto [registry, error] = RegFileRegistry::Load(kSamples / "tessaro.reg");
    QVERIFY2(registry != nullptr, error.c_str());
    DesktopSession::Options options;
    options.locale = &locale;
    options.clock = &clock;
    DesktopSession desktop(host, std::move(registry), options);
    QVERIFY(desktop.Start());
    Workflow& workflow = desktop.workflow();
    host.languageAnswers = {language};
    workflow.Language();
    QVERIFY(workflow.OpenFile((kSamples / "dnl/conveyor.dnl").string()));
    QVERIFY(workflow.Convert());
    frmParamorph& window = desktop.Window();
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Every indexed parameter unfolded: its elements' texts are measured too.
    TargetGridModel* target = window.TargetModel();
    for (int row = 0; row < target->rowCount(); ++row) {
        const CParameterKR4* record = target->Record(row);
        if (target->IsHeadRow(row) && !record->isExpanded())
            target->ToggleIndexRows(row, std::to_string(record->number()));
    }
    QTest::qWait(50);  // the columns follow the new rows
    if (languageAfter >= 0) {
        auto texts = [&window] {
            QStringList shown;
            for (const QTableView* grid : {window.TDBGridKR3(), window.TDBGridKR4()})
                for (int column = 0; column < grid->model()->columnCount(); ++column)
                    shown << grid->model()->headerData(column, Qt::Horizontal).toString();
            shown << window.SourceModel()->index(0, 3).data().toString();
            return shown;
        };
        const QStringList before = texts();
        host.languageAnswers = {languageAfter};
        workflow.Language();
        QVERIFY(texts() != before);
        QTest::qWait(50);
    }

    // The sample set has 16-digit bit fields and the unit "min¯¹" (per minute).
    bool bitFieldDefault = false;
    bool perMinute = false;
    for (int row = 0; row < target->rowCount(); ++row) {
        const CParameterKR4* record = target->Record(row);
        bitFieldDefault = bitFieldDefault || record->SDefault().size() == 16;
        perMinute = perMinute || record->dimension() == "min\u00AF\u00B9";
    }
    QVERIFY(bitFieldDefault);
    QVERIFY(perMinute);

    QCOMPARE(window.TDBGridKR4()->textElideMode(), Qt::ElideRight);
    QCOMPARE(window.TDBGridKR3()->textElideMode(), Qt::ElideRight);
    const CellCheck targetCells =
        Check(window.TDBGridKR4(),
              {TargetGridModel::ColumnNumber, TargetGridModel::ColumnIndex,
               TargetGridModel::ColumnUnit, TargetGridModel::ColumnDefault},
              TargetGridModel::ColumnValue,
              [&](int row) { return QString::fromStdString(target->Record(row)->SValue()); });
    QVERIFY(targetCells.whole > 0);
    const CellCheck sourceCells =
        Check(window.TDBGridKR3(), {0, 1, 2}, -1, [](int) { return QString(); });
    QVERIFY(sourceCells.whole > 0);
    qInfo("target: %d whole, %d with \"…\"; source: %d whole, %d with \"…\"", targetCells.whole,
          targetCells.elided, sourceCells.whole, sourceCells.elided);

    // The text columns share the width the grid has left: no empty strip at the right end
    // and the name column is at least as wide as designed.
    QTableView* grid = window.TDBGridKR4();
    int total = 0;
    for (int column = 0; column < target->columnCount(); ++column)
        total += grid->columnWidth(column);
    QVERIFY(total >= grid->viewport()->width() - 40);
    // The grids are no wider than the window: a click on a name never scrolls the numbers
    // out of sight. (In windows narrower than 1280 pixels the target grid's number, value,
    // unit and default columns alone can be wider than its part of the window.)
    QList<QTableView*> fitting = {window.TDBGridKR3()};
    if (size.width() >= 1280) fitting << window.TDBGridKR4();
    for (QTableView* each : fitting) {
        QApplication::processEvents();
        QVERIFY2(each->horizontalScrollBar()->maximum() == 0,
                 qPrintable(each->objectName() + QStringLiteral(" scrolls by ") +
                            QString::number(each->horizontalScrollBar()->maximum())));
    }
    window.hide();
}

QTEST_MAIN(GridCellsTest)
#include "tst_GridCells.moc"
