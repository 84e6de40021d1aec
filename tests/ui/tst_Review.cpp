// The review of a conversion in the main window: the check before saving, the attention
// filter and F8, problem marks, search, trace and the values that are not carried over.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "UiFixture.h"
#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "app/Review.h"
#include "app/Workflow.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "support/TempDir.h"
#include "ui/AccessKeys.h"
#include "ui/GridColours.h"
#include "ui/MainStatusBar.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/find/FindCommands.h"
#include "ui/frmParamorph.h"
#include "ui/review/ReviewCommands.h"

using namespace paramorph;
using namespace paramorph::uitest;
using M = MenuItem;

namespace {

QString English(int n) {
    MessageTexts texts;
    return QString::fromStdString(texts.LoadText("No text", LanguageEnglish, n));
}

// The sample source with a rated current the target cannot take (P1120 = P2 > 650).
std::string SourceWithTooHighCurrent() {
    std::string text = SourceDnl();
    const std::string line = DnlLine(2, 0, "12.50");
    text.replace(text.find(line), line.size(), DnlLine(2, 0, "9999.00"));
    return text;
}

void Click(QWidget* dialog, const char* button) {
    auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

class tst_Review : public QObject {
    Q_OBJECT
private slots:
    void saveWithProblemsShowsTheCheck();
    void attentionFilterMarksAndF8();
    void searchByNumberAndByWords();
    void traceHighlightsSourcesAndLinkedTargets();
    void notCarriedOverListAndLog();

private:
    static void OpenAndConvert(Session& session, const std::filesystem::path& source);
    static int RowOfKey(const TargetGridModel& model, const std::string& key);
    static std::string CurrentTargetKey(frmParamorph& window);
};

void tst_Review::OpenAndConvert(Session& session, const std::filesystem::path& source) {
    frmParamorph& window = session.desktop->Window();
    session.host.openAnswers.push_back(source.string());
    window.Action(M::mnuOpen)->trigger();
    window.Action(M::mnuConvertKR3)->trigger();
    QVERIFY(window.workflow().ColKR4() != nullptr);
}

int tst_Review::RowOfKey(const TargetGridModel& model, const std::string& key) {
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.Record(row)->key() == key) return row;
    return -1;
}

std::string tst_Review::CurrentTargetKey(frmParamorph& window) {
    const CParameterKR4* record =
        window.TargetModel()->Record(window.TDBGridKR4()->currentIndex().row());
    return record ? record->key() : std::string();
}

void tst_Review::saveWithProblemsShowsTheCheck() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation.Write("work/big.dnl", SourceWithTooHighCurrent()));
    Workflow& workflow = window.workflow();
    const std::vector<Problem> problems = workflow.Problems();
    QVERIFY(!problems.empty());

    testsupport::TempDir out;
    const std::filesystem::path target = out / "pump4.dnl";

    // Cancel: nothing is asked, nothing is written.
    QString shownText;
    OnNextModal([&](QWidget* modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("frmCheckBeforeSave"));
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        shownText = box->text() + QLatin1Char('\n') + box->informativeText();
        Click(modal, "cmdCancel");
    });
    window.Action(M::mnuStoreAt)->trigger();
    QVERIFY(shownText.contains(QString::number(problems.size())));
    QVERIFY(shownText.contains(English(1103)));  // the count per reason names "limits"
    QVERIFY(shownText.contains(QStringLiteral("P1120.0")));
    // A listed record without a value shows no " = " (the first listed rows).
    bool emptyListed = false;
    for (std::size_t i = 0; i < problems.size() && i < 8; ++i) {
        const QString key = QStringLiteral("P") + QString::fromUtf8(problems[i].key);
        if (problems[i].value.empty()) {
            emptyListed = true;
            QVERIFY(shownText.contains(key + QStringLiteral("   ")));
            QVERIFY(!shownText.contains(key + QStringLiteral(" =")));
        } else {
            QVERIFY(shownText.contains(key + QStringLiteral(" = ")));
        }
    }
    QVERIFY(emptyListed);
    QVERIFY(session.host.saveQuestions.empty());
    QVERIFY(!std::filesystem::exists(target));
    QVERIFY(!ReviewCommands::Of(window)->AttentionOnlyAction()->isChecked());

    // Review: the dialog closes, the filter is on and the first problem is selected. Each of
    // the three buttons has an access key of its own.
    QSet<QChar> keys;
    OnNextModal([&](QWidget* modal) {
        for (const char* name : {"cmdReview", "cmdSaveAnyway", "cmdCancel"}) {
            auto* button = modal->findChild<QAbstractButton*>(QString::fromLatin1(name));
            QVERIFY2(button != nullptr, name);
            keys.insert(AccessKeyOf(button->text()));
        }
        Click(modal, "cmdReview");
    });
    window.Action(M::mnuStoreAt)->trigger();
    QVERIFY(session.host.saveQuestions.empty());
    QVERIFY(ReviewCommands::Of(window)->AttentionOnlyAction()->isChecked());
    QCOMPARE(CurrentTargetKey(window), problems.front().key);
    QCOMPARE(keys.size(), 3);
    QVERIFY(!keys.contains(QChar()));

    // Save anyway: the file is written as it is, messages and all.
    session.host.saveAnswers.push_back(target.string());
    OnNextModal([&](QWidget* modal) { Click(modal, "cmdSaveAnyway"); });
    window.Action(M::mnuStoreAt)->trigger();
    QCOMPARE(session.host.saveQuestions.size(), std::size_t{1});
    QVERIFY(std::filesystem::exists(target));
    QVERIFY(testsupport::ReadBytes(target).find(DnlLine(1120, 0, "9999.00")) != std::string::npos);

    // Without problems Save goes straight on.
    ReviewCommands::Of(window)->AttentionOnlyAction()->setChecked(false);
    window.Action(M::mnuDefaultKR4)->trigger();
    CParameterKR4* current = workflow.ColKR4()->Find("1120.0");
    current->SetSValue("20.00");
    window.PutValueToKR4x(*current);
    QVERIFY(workflow.Problems().empty());
    window.Action(M::mnuStore)->trigger();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(testsupport::ReadBytes(target).find(DnlLine(1120, 0, "20.00")) != std::string::npos);
}

void tst_Review::attentionFilterMarksAndF8() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation.Write("work/big.dnl", SourceWithTooHighCurrent()));
    TargetGridModel& model = *window.TargetModel();
    const std::vector<Problem> problems = window.workflow().Problems();
    QVERIFY(problems.size() >= 2);

    // The mark of a limit problem: its own colour, a tooltip with the reason; a converted
    // value without a problem keeps the grid's background.
    const QModelIndex limits = model.index(RowOfKey(model, "1120.0"), TargetGridModel::ColumnValue);
    QCOMPARE(model.data(limits, Qt::BackgroundRole).value<QColor>(), ColourProblem);
    QVERIFY(model.data(limits, Qt::ToolTipRole).toString().contains(English(1103)));
    QVERIFY(!model.data(limits, Qt::DecorationRole).isNull());
    const QModelIndex fine = model.index(RowOfKey(model, "1121.0"), TargetGridModel::ColumnValue);
    QVERIFY(!model.data(fine, TargetGridModel::ProblemRole).isValid());
    QVERIFY(!model.data(fine, Qt::BackgroundRole).isValid());
    // A value still waiting keeps its light red.
    const QModelIndex waiting =
        model.index(RowOfKey(model, "1200.0"), TargetGridModel::ColumnValue);
    QCOMPARE(model.data(waiting, Qt::BackgroundRole).value<QColor>(), ColourLightRed);
    // A converted value that came out empty is no white cell either: it waits for a decision,
    // in the waiting colour, as its tooltip says.
    CParameterKR4* empty = window.workflow().ColKR4()->Find("1121.0");
    empty->SetValue(ParValue());
    window.PutValueToKR4x(*empty);
    QCOMPARE(model.data(fine, Qt::BackgroundRole).value<QColor>(), ColourLightRed);
    QVERIFY(model.data(fine, Qt::ToolTipRole).toString().contains(English(1101)));
    empty->SetValue(ParValue::Float64(3.0));
    window.PutValueToKR4x(*empty);
    QCOMPARE(ReviewCommands::Of(window)->ProblemCountLabel()->text(),
             English(1120).replace(QStringLiteral("|1"), QString::number(problems.size())));

    // The filter shows the problem rows only (and the head rows of problem elements).
    ReviewCommands::Of(window)->AttentionOnlyAction()->trigger();
    QVERIFY(model.AttentionOnly());
    int problemRows = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const CParameterKR4* record = model.Record(row);
        if (model.ProblemOf(record)) {
            ++problemRows;
        } else {
            QVERIFY2(model.IsHeadRow(row) && row + 1 < model.rowCount() &&
                         model.Record(row + 1)->number() == record->number(),
                     record->key().c_str());
        }
    }
    QCOMPARE(problemRows, static_cast<int>(problems.size()));
    QVERIFY(RowOfKey(model, "1121.0") < 0);

    // F8 walks the problems in set order and wraps round; Shift+F8 walks back.
    QTableView* grid = window.TDBGridKR4();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    grid->setCurrentIndex(model.index(RowOfKey(model, std::string(problems.back().key)), 0));
    for (std::size_t i = 0; i <= problems.size(); ++i) {
        QTest::keyClick(grid, Qt::Key_F8);
        QCOMPARE(QString::fromStdString(CurrentTargetKey(window)),
                 QString::fromUtf8(problems[i % problems.size()].key));
    }
    // Now on the first problem: back round to the last, then the one before it.
    QTest::keyClick(grid, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(CurrentTargetKey(window), problems.back().key);
    QTest::keyClick(grid, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(CurrentTargetKey(window), problems[problems.size() - 2].key);
    QTest::keyClick(grid, Qt::Key_F8);

    // Without the filter F8 goes the same way through all rows.
    ReviewCommands::Of(window)->AttentionOnlyAction()->trigger();
    QVERIFY(!model.AttentionOnly());
    QVERIFY(RowOfKey(model, "1121.0") >= 0);
    QCOMPARE(CurrentTargetKey(window), problems.back().key);  // the selection stays
    QTest::keyClick(grid, Qt::Key_F8);
    QCOMPARE(CurrentTargetKey(window), problems.front().key);
}

void tst_Review::searchByNumberAndByWords() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation.SourceFile());
    TargetGridModel& target = *window.TargetModel();
    SourceGridModel& source = *window.SourceModel();
    QTableView* sourceGrid = window.TDBGridKR3();

    struct Case {
        const char* text;
        bool inTarget;
        const char* key;
    };
    const Case byNumber[] = {
        {"1120", true, "1120.0"},   {"P1121", true, "1121.0"},
        {"r9", true, "9.0"},        {"2000.2", true, "2000.2"},  // a folded element: unfolded
        {"p700:1", false, "700.1"},                              // only in the source grid
    };
    for (const Case& c : byNumber) {
        QVERIFY2(FindCommands::Of(window)->FindParameter(QString::fromLatin1(c.text)), c.text);
        if (c.inTarget) {
            QCOMPARE(CurrentTargetKey(window), std::string(c.key));
        } else {
            QCOMPARE(source.Record(sourceGrid->currentIndex().row())->key(), std::string(c.key));
        }
    }
    QVERIFY(target.Record(target.RowOf(window.workflow().ColKR4()->Find("2000.0")))->isExpanded());

    // Words of the name, in both grids, next and previous with wrapping.
    QVERIFY(FindCommands::Of(window)->FindParameter(QStringLiteral("ramp-up")));
    QCOMPARE(CurrentTargetKey(window), std::string("1120.0"));
    QVERIFY(
        FindCommands::Of(window)->FindParameter(QStringLiteral("ramp-up")));  // then the source P3
    QCOMPARE(source.Record(sourceGrid->currentIndex().row())->key(), std::string("3.0"));
    QVERIFY(FindCommands::Of(window)->FindParameter(QStringLiteral("ramp-up")));  // and round again
    QCOMPARE(CurrentTargetKey(window), std::string("1120.0"));
    QVERIFY(FindCommands::Of(window)->FindParameter(QStringLiteral("ramp-up"), false));
    QCOMPARE(source.Record(sourceGrid->currentIndex().row())->key(), std::string("3.0"));
    QVERIFY(FindCommands::Of(window)->FindParameter(QStringLiteral("DOWN time")));
    QCOMPARE(CurrentTargetKey(window), std::string("1121.0"));
    QVERIFY(FindCommands::Of(window)->FindParameter(QStringLiteral("DOWN time")));
    QCOMPARE(CurrentTargetKey(window), std::string("1135.0"));

    QVERIFY(!FindCommands::Of(window)->FindParameter(QStringLiteral("no such words")));
    QVERIFY2(window.Status().Message().contains(QStringLiteral("no such words")),
             qPrintable(window.Status().Message()));

    // Ctrl+F opens the search dialog in the Edit menu; Find Next searches.
    QVERIFY(FindCommands::Of(window)->FindAction()->shortcuts().contains(
        QKeySequence(QKeySequence::Find)));
    QVERIFY(window.EditMenu()->actions().contains(FindCommands::Of(window)->FindAction()));
    OnNextModal([&](QWidget* modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("frmFind"));
        auto* field = modal->findChild<QLineEdit*>(QStringLiteral("txtFind"));
        QVERIFY(field);
        field->setText(QStringLiteral("1200"));
        Click(modal, "cmdFindNext");
        Click(modal, "cmdClose");
    });
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(CurrentTargetKey(window), std::string("1200.0"));
}

void tst_Review::traceHighlightsSourcesAndLinkedTargets() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation.SourceFile());
    TargetGridModel& target = *window.TargetModel();
    SourceGridModel& source = *window.SourceModel();
    const ColKR3Set& kr3 = *window.workflow().ColKR3();
    const ColKR4Set& kr4 = *window.workflow().ColKR4();

    // P1120 is a copy of P2.
    window.TDBGridKR4()->setCurrentIndex(target.index(RowOfKey(target, "1120.0"), 0));
    QVERIFY(source.IsTraced(kr3.Find("2.0")));
    QVERIFY(!source.IsTraced(kr3.Find("3.0")));
    QCOMPARE(window.Status().Message(),
             QStringLiteral("P1120.0 \u2190 P2.0 (") + English(1129) + QLatin1Char(')'));
    const QModelIndex traced = source.index(source.RowOf(kr3.Find("2.0")), 0);
    QCOMPARE(source.data(traced, Qt::BackgroundRole).value<QColor>(), ColourTrace);

    // P1135 is computed from the target P1121: the linked target row is highlighted.
    window.TDBGridKR4()->setCurrentIndex(target.index(RowOfKey(target, "1135.0"), 0));
    QVERIFY(target.IsTraced(kr4.Find("1121.0")));
    QVERIFY(!source.IsTraced(kr3.Find("2.0")));
    QVERIFY(window.Status().Message().contains(QStringLiteral("\u2190 P1121.0")));

    // A source row highlights every target it fed.
    window.TDBGridKR3()->setCurrentIndex(source.index(source.RowOf(kr3.Find("3.0")), 0));
    QVERIFY(target.IsTraced(kr4.Find("1121.0")));
    QVERIFY(!target.IsTraced(kr4.Find("1120.0")));
    QVERIFY(window.Status().Message().startsWith(QStringLiteral("P3.0 \u2192 ")));
}

void tst_Review::notCarriedOverListAndLog() {
    Installation installation;
    Session session(installation);
    QVERIFY(session.desktop->Start());
    frmParamorph& window = session.desktop->Window();
    OpenAndConvert(session, installation.SourceFile());

    // P700 (setpoint source, not at its default) is read by no rule; P2 is.
    const std::vector<NotCarriedOver> lost = window.workflow().NotCarriedOverList();
    std::vector<std::string> keys;
    for (const NotCarriedOver& entry : lost) keys.emplace_back(entry.key);
    QVERIFY(std::find(keys.begin(), keys.end(), "700.0") != keys.end());
    QVERIFY(std::find(keys.begin(), keys.end(), "2.0") == keys.end());

    QVERIFY(ReviewCommands::Of(window)->NotCarriedOverAction()->isEnabled());
    int rows = -1;
    QString first;
    OnNextModal([&](QWidget* modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("frmNotCarriedOver"));
        auto* table = modal->findChild<QTableWidget*>(QStringLiteral("lvwNotCarriedOver"));
        QVERIFY(table);
        rows = table->rowCount();
        // One line per row, as in the grids, and how many there are.
        QVERIFY(table->rowHeight(0) < 2 * table->fontMetrics().height());
        auto* count = modal->findChild<QLabel*>(QStringLiteral("lblCount"));
        QVERIFY(count);
        QCOMPARE(count->text(), QStringLiteral("Not carried over: %1").arg(table->rowCount()));
        first = table->item(0, 0)->text() + QLatin1Char('|') + table->item(0, 2)->text() +
                QLatin1Char('|') + table->item(0, 3)->text();
        Click(modal, "cmdClose");
    });
    ReviewCommands::Of(window)->NotCarriedOverAction()->trigger();
    QCOMPARE(rows, static_cast<int>(lost.size()));
    QCOMPARE(first, QStringLiteral("P") + QString::fromUtf8(lost[0].key) + QLatin1Char('|') +
                        QString::fromUtf8(lost[0].value) + QLatin1Char('|') +
                        QString::fromUtf8(lost[0].defaultValue));

    // The log ends with the same list under its heading.
    testsupport::TempDir out;
    session.host.saveAnswers.push_back((out / "pump4.dnl").string());
    OnNextModal([&](QWidget* modal) { Click(modal, "cmdSaveAnyway"); });
    window.Action(M::mnuStoreAt)->trigger();
    const std::string log = testsupport::ReadBytes(out / "pump4.log");
    const std::size_t heading = log.find("\r\n" + English(1100).toStdString() + "\r\n");
    QVERIFY(heading != std::string::npos);
    QVERIFY(log.find("P700.0", heading) != std::string::npos);
    QVERIFY(log.rfind("P1120.0") < heading);
}

QTEST_MAIN(tst_Review)
#include "tst_Review.moc"
