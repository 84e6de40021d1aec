// The plant window over the sample installation (samples/): a small plant converted with its
// table filled as results arrive, a larger one cancelled midway (what was written is whole,
// the rest untouched), the attention filter, and a drive opened from the table in the main
// window.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Decisions.h"
#include "app/Registry.h"
#include "app/Review.h"
#include "app/Workflow.h"
#include "files/ConversionLog.h"
#include "model/CLogInfo.h"
#include "model/Utf8Path.h"
#include "support/FixedLocale.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"
#include "ui/AccessKeys.h"
#include "ui/DesktopSession.h"
#include "ui/frmParamorph.h"
#include "ui/plant/PlantWindow.h"

using namespace paramorph;
namespace fs = std::filesystem;

namespace {

const fs::path kSamples = PARAMORPH_SAMPLES_DIR;

// `count` copies of the conveyor sample as drive01.dnl, drive02.dnl, ... in `folder`, and the
// refused sample files given; the sources in order.
std::vector<std::string> MakePlant(const fs::path& folder, int count,
                                   std::initializer_list<const char*> refused = {}) {
    fs::create_directories(folder);
    std::vector<std::string> sources;
    const std::string conveyor = testsupport::ReadBytes(kSamples / "dnl/conveyor.dnl");
    for (int i = 1; i <= count; ++i) {
        const fs::path file =
            folder / (std::string(i < 10 ? "drive0" : "drive") + std::to_string(i) + ".dnl");
        testsupport::WriteBytes(file, conveyor);
        sources.push_back(testsupport::Utf8(file));
    }
    for (const char* name : refused) {
        fs::copy_file(kSamples / "dnl" / name, folder / name);
        sources.push_back(testsupport::Utf8(folder / name));
    }
    return sources;
}

// Decisions for every parameter a converted conveyor sample leaves waiting.
DecisionList ConveyorDecisions() {
    DecisionList list;
    list.file = "conveyor-decisions.json";
    const std::pair<const char*, const char*> values[] = {
        {"300.0", "1"},     {"309.0", "90.0"}, {"309.1", "90.0"},  {"309.2", "90.0"},
        {"704.0", "1"},     {"704.1", "1"},    {"704.2", "1"},     {"759.0", "10.00"},
        {"759.1", "10.00"}, {"971.0", "0"},    {"2150.0", "5.00"}, {"2150.1", "5.00"},
        {"2150.2", "5.00"}};
    for (const auto& [key, value] : values) list.decisions.push_back({key, value, {}, {}});
    return list;
}

}  // namespace

class PlantTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void convertsASmallPlant();
    void cancelStopsBeforeTheNextDrive();
    void attentionOnlyShowsDrivesNotSavedClean();
    void aDriveOpensInTheMainWindowAndTheTableStays();
    void decisionsDecideForEveryDriveAndTheOpenedOne();

private:
    // Starts `request` in the plant window and waits until it is over; false on a timeout.
    bool RunPlant(PlantRequest request, bool* stopped = nullptr);
    PlantWindow& Plant() { return PlantWindow::Of(session_->desktop->Window()); }

    std::unique_ptr<uitest::Session> session_;
    std::unique_ptr<testsupport::TempDir> dir_;
};

void PlantTest::init() {
    if (!fs::exists(kSamples / "tessaro.reg")) QSKIP("the sample installation is not in this tree");
    auto [registry, error] = RegFileRegistry::Load(kSamples / "tessaro.reg");
    QVERIFY2(registry != nullptr, error.c_str());
    session_ = std::make_unique<uitest::Session>(std::move(registry));
    QVERIFY(session_->desktop->Start());
    dir_ = std::make_unique<testsupport::TempDir>();
    fs::create_directories(dir_->Path() / "out");
}

void PlantTest::cleanup() {
    session_.reset();
    dir_.reset();
}

bool PlantTest::RunPlant(PlantRequest request, bool* stopped) {
    PlantWindow& plant = Plant();
    QSignalSpy done(&plant, &PlantWindow::ConversionDone);
    if (!plant.Start(std::move(request))) return false;
    if (!done.wait(120000)) return false;
    if (stopped) *stopped = done.front().front().toBool();
    return true;
}

void PlantTest::convertsASmallPlant() {
    // The command is in the File menu and opens the window's setup.
    auto* command =
        session_->desktop->Window().findChild<QAction*>(QStringLiteral("mnuConvertPlant"));
    QVERIFY(command != nullptr);
    QCOMPARE(WithoutAccessKeys(command->text()), QStringLiteral("Convert Plant..."));

    PlantRequest request;
    request.sources = MakePlant(dir_->Path() / "plant", 4, {"refused-empty.dnl"});
    request.outputFolder = testsupport::Utf8(dir_->Path() / "out");
    QSignalSpy rows(&Plant().Model(), &QAbstractItemModel::rowsInserted);
    bool stopped = true;
    QVERIFY(RunPlant(request, &stopped));
    QVERIFY(!stopped);
    // One row per drive as it came, in the order of the sources.
    QCOMPARE(rows.size(), 5);
    const PlantTableModel& model = Plant().Model();
    QCOMPARE(model.rowCount(), 5);
    for (int row = 0; row < 4; ++row) {
        const BatchFileResult& file = model.File(row);
        QCOMPARE(file.source, request.sources[static_cast<std::size_t>(row)]);
        QCOMPARE(file.outcome, BatchOutcome::Saved);
        QVERIFY(fs::exists(PathFromUtf8(file.target)));
        QCOMPARE(LogFileName(PathFromUtf8(file.target)), PathFromUtf8(file.log));
        QCOMPARE(model.data(model.index(row, PlantTableModel::Source), Qt::DisplayRole).toString(),
                 QStringLiteral("drive0%1.dnl").arg(row + 1));
        // The drive as its header names it.
        QCOMPARE(model.data(model.index(row, PlantTableModel::Plant), Qt::DisplayRole).toString(),
                 QStringLiteral("F\u00f6rderband 3, Halle B"));
        QCOMPARE(model.data(model.index(row, PlantTableModel::Version), Qt::DisplayRole).toString(),
                 QStringLiteral("3.1"));
        // The saved drives waited for decisions: they need attention.
        QCOMPARE(model.data(model.index(row, PlantTableModel::Result), Qt::DisplayRole).toString(),
                 QStringLiteral("saved, needs attention"));
        QCOMPARE(
            model.data(model.index(row, PlantTableModel::Problems), Qt::DisplayRole).toULongLong(),
            file.problemCount);
    }
    QCOMPARE(model.File(4).outcome, BatchOutcome::NotConverted);
    QCOMPARE(model.data(model.index(4, PlantTableModel::Result), Qt::DisplayRole).toString(),
             QStringLiteral("refused"));
    QVERIFY(
        !model.data(model.index(4, PlantTableModel::Reason), Qt::DisplayRole).toString().isEmpty());
    QVERIFY(!fs::exists(dir_->Path() / "out/refused-empty.dnl"));
    QCOMPARE(Plant().SummaryLabel()->text(),
             QStringLiteral("5 drives: 4 saved, 4 need attention, 1 refused or not saved"));
    // The main window's own document was not touched.
    QVERIFY(session_->desktop->workflow().SourceFile().empty());
}

void PlantTest::cancelStopsBeforeTheNextDrive() {
    PlantRequest request;
    request.sources = MakePlant(dir_->Path() / "plant", 60);
    request.outputFolder = testsupport::Utf8(dir_->Path() / "out");
    PlantWindow& plant = Plant();
    // Cancel as soon as the first drive is in the table.
    connect(&plant.Model(), &QAbstractItemModel::rowsInserted, &plant,
            [&plant] { plant.Cancel(); });
    bool stopped = false;
    QVERIFY(RunPlant(request, &stopped));
    QVERIFY(stopped);
    const int converted = plant.Model().rowCount();
    QVERIFY(converted >= 1);
    QVERIFY(converted < 60);
    QVERIFY(plant.Progress()->isHidden());
    // Every drive in the table was saved whole (its log belongs to it); no other source got a
    // target.
    const std::string stoppedText =
        QStringLiteral("Stopped after %1 of 60 drives").arg(converted).toStdString();
    QVERIFY(plant.findChild<QLabel*>(QStringLiteral("lblProgress"))
                ->text()
                .toStdString()
                .starts_with(stoppedText));
    for (std::size_t i = 0; i < request.sources.size(); ++i) {
        const fs::path target = dir_->Path() / "out" / PathFromUtf8(request.sources[i]).filename();
        if (static_cast<int>(i) < converted) {
            QCOMPARE(plant.Model().File(static_cast<int>(i)).outcome, BatchOutcome::Saved);
            QCOMPARE(CheckLogOfTarget(target).match, LogMatch::Matches);
        } else {
            QVERIFY2(!fs::exists(target), target.string().c_str());
            QVERIFY(!fs::exists(LogFileName(target)));
        }
    }
}

void PlantTest::attentionOnlyShowsDrivesNotSavedClean() {
    PlantRequest request;
    request.sources = MakePlant(dir_->Path() / "plant", 2, {"refused-no-r112.dnl"});
    request.outputFolder = testsupport::Utf8(dir_->Path() / "out");
    request.acceptDefaults = true;  // what stays open takes its default: saved clean
    QVERIFY(RunPlant(request));
    QTableView* table = Plant().Table();
    QCOMPARE(table->model()->rowCount(), 3);
    auto* attentionOnly = Plant().findChild<QCheckBox*>(QStringLiteral("chkAttentionOnly"));
    attentionOnly->setChecked(true);
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, PlantTableModel::Source).data().toString(),
             QStringLiteral("refused-no-r112.dnl"));
    attentionOnly->setChecked(false);
    QCOMPARE(table->model()->rowCount(), 3);
    // Sorting by problems puts the refused drive (no counts) first, as numbers sort.
    table->sortByColumn(PlantTableModel::Converted, Qt::DescendingOrder);
    QCOMPARE(table->model()->index(2, PlantTableModel::Source).data().toString(),
             QStringLiteral("refused-no-r112.dnl"));
}

void PlantTest::aDriveOpensInTheMainWindowAndTheTableStays() {
    PlantRequest request;
    request.sources = MakePlant(dir_->Path() / "plant", 3);
    request.outputFolder = testsupport::Utf8(dir_->Path() / "out");
    QVERIFY(RunPlant(request));
    PlantWindow& plant = Plant();
    QVERIFY(plant.OpenDrive(1));
    Workflow& workflow = session_->desktop->workflow();
    QCOMPARE(workflow.SourceFile(), request.sources[1]);
    // With the versions the batch took: nobody is asked, and the window's own choice stays.
    QVERIFY(session_->host.versionQuestions.empty());
    QCOMPARE(workflow.Context().TargetVersion(), plant.Model().File(1).drive.targetVersion);
    QVERIFY(workflow.Context().PreferredTargetVersion().empty());
    QVERIFY(workflow.ColKR4() != nullptr);
    // Converted as in the batch: the same problems as its row says.
    QCOMPARE(workflow.Problems().size(), plant.Model().File(1).problemCount);
    QCOMPARE(plant.Model().rowCount(), 3);
    // Enter on a row opens it too (the engineer's way through the table).
    plant.Table()->setCurrentIndex(plant.Table()->model()->index(2, 0));
    emit plant.Table()->activated(plant.Table()->currentIndex());
    QCOMPARE(workflow.SourceFile(), request.sources[2]);
}

void PlantTest::decisionsDecideForEveryDriveAndTheOpenedOne() {
    PlantRequest request;
    request.sources = MakePlant(dir_->Path() / "plant", 3);
    request.outputFolder = testsupport::Utf8(dir_->Path() / "out");
    request.strict = true;  // saved only when nothing waits any more
    request.decisions = ConveyorDecisions();
    QVERIFY(RunPlant(request));
    const PlantTableModel& model = Plant().Model();
    QCOMPARE(model.rowCount(), 3);
    for (const BatchFileResult& file : model.Files()) {
        QCOMPARE(file.outcome, BatchOutcome::Saved);
        QCOMPARE(file.problemCount, std::size_t{0});
        QCOMPARE(file.StatusCount(ParTypeUserInput), 13);
        QCOMPARE(file.decisions.size(), std::size_t{13});
    }
    QCOMPARE(Plant().SummaryLabel()->text(),
             QStringLiteral("3 drives: 3 saved, 0 need attention, 0 refused or not saved"));
    // The drive opened for review holds the same decisions, as one step the engineer can undo.
    QVERIFY(Plant().OpenDrive(0));
    Workflow& workflow = session_->desktop->workflow();
    QVERIFY(workflow.Problems().empty());
    QVERIFY(workflow.Undo());
    QCOMPARE(workflow.Problems().size(), std::size_t{13});
}

QTEST_MAIN(PlantTest)
#include "tst_Plant.moc"
