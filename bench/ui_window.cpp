// How quickly the desktop program's main window opens and how responsive it is, over the
// sample installation and over one grown to 20,000 target records: Open, Convert, the
// attention filter, Next Problem, Find and Find Next, Page Down on the target grid
// (offscreen; each step includes painting the window).
//   QT_QPA_PLATFORM=offscreen bench_ui_window
// The window is expected to open in well under a second, and each step at 20,000 records to
// take less than 100 ms.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchInstallation.h"
#include "UiBenchMain.h"
#include "app/BatchHost.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "model/UnitTable.h"
#include "ui/DesktopSession.h"
#include "ui/HostEvents.h"
#include "ui/SourceGridModel.h"
#include "ui/TargetGridModel.h"
#include "ui/find/FindCommands.h"
#include "ui/frmParamorph.h"
#include "ui/review/ReviewCommands.h"

namespace {

using namespace paramorph;

const std::string kSamples = PARAMORPH_SAMPLES_DIR;
const std::string kRegistry = kSamples + "/tessaro.reg";
const std::string kSource = kSamples + "/dnl/conveyor.dnl";

// Answers without asking anybody (version dialogs take the preselected version, file dialogs
// are cancelled) and shows every message on stderr.
class BenchHost : public BatchHost, public HostEvents {
public:
    void Notify(WorkflowEvent event) override { Forward(event); }

protected:
    void Shown(const std::string&, const std::string& line) override {
        std::fprintf(stderr, "message: %s\n", line.c_str());
    }
};

std::unique_ptr<Registry> LoadRegistry(benchmark::State& state) {
    RegistryResult<RegFileRegistry> read = RegFileRegistry::Load(kRegistry);
    if (!read.registry) state.SkipWithError(read.error.c_str());
    return std::move(read.registry);
}

// Processes pending events and renders the window as the screen would show it.
void Paint(frmParamorph& window) {
    QApplication::processEvents();
    QPixmap picture = window.grab();
    benchmark::DoNotOptimize(picture);
}

void BM_WindowOpen(benchmark::State& state) {
    BenchHost host;
    for (auto _ : state) {
        std::unique_ptr<Registry> registry = LoadRegistry(state);
        if (!registry) return;
        DesktopSession session(host, std::move(registry), {});
        if (!session.Start()) {
            state.SkipWithError("no commissioning tool found");
            return;
        }
        Paint(session.Window());
    }
}
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSourceFile(benchmark::State& state) {
    BenchHost host;
    std::unique_ptr<Registry> registry = LoadRegistry(state);
    if (!registry) return;
    DesktopSession session(host, std::move(registry), {});
    if (!session.Start()) return state.SkipWithError("no commissioning tool found");
    for (auto _ : state) {
        if (!session.workflow().OpenFile(kSource))
            return state.SkipWithError("the sample file was refused");
        Paint(session.Window());
    }
    state.counters["source_rows"] = static_cast<double>(session.workflow().ColKR3()->Count());
}
BENCHMARK(BM_OpenSourceFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Convert(benchmark::State& state) {
    BenchHost host;
    std::unique_ptr<Registry> registry = LoadRegistry(state);
    if (!registry) return;
    DesktopSession session(host, std::move(registry), {});
    if (!session.Start() || !session.workflow().OpenFile(kSource))
        return state.SkipWithError("no source set");
    for (auto _ : state) {
        if (!session.workflow().Convert()) return state.SkipWithError("Convert stopped");
        Paint(session.Window());
    }
    state.counters["target_rows"] = session.Window().TargetModel()->rowCount();
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond)->UseRealTime();

// The installation grown to at least `records` target records (and as many source records),
// made once for all the large cases.
const bench::BenchInstallation& LargeInstallation(int records) {
    static std::unique_ptr<bench::BenchInstallation> installation;
    if (!installation || installation->TargetRecords() < records)
        installation = std::make_unique<bench::BenchInstallation>(records);
    return *installation;
}

// A started window over the large installation, its source file open (and converted when
// `convert`); null, with the benchmark skipped, when any step fails.
struct LargeWindow {
    BenchHost host;
    std::unique_ptr<DesktopSession> session;

    LargeWindow(benchmark::State& state, bool convert) {
        const bench::BenchInstallation& installation =
            LargeInstallation(static_cast<int>(state.range(0)));
        auto [registry, error] = RegFileRegistry::Load(installation.RegistryFile());
        if (!registry) {
            state.SkipWithError(error.c_str());
            return;
        }
        session = std::make_unique<DesktopSession>(host, std::move(registry));
        if (!session->Start() || !session->workflow().OpenFile(installation.SourceFile().string()))
            Fail(state, "no source set");
        else if (convert && !session->workflow().Convert())
            Fail(state, "Convert stopped");
        else
            Paint(session->Window());
    }
    void Fail(benchmark::State& state, const char* why) {
        session.reset();
        state.SkipWithError(why);
    }
    frmParamorph& Window() const { return session->Window(); }
    TargetGridModel& Target() const { return *session->Window().TargetModel(); }
};

void Counters(benchmark::State& state, const LargeWindow& window) {
    state.counters["target_records"] = static_cast<double>(
        window.session->workflow().ColKR4() ? window.session->workflow().ColKR4()->Count() : 0);
    state.counters["target_rows"] = window.Target().rowCount();
}

// Opening the source file of the large installation again (the grid of the source set filled).
void BM_OpenSourceFileLarge(benchmark::State& state) {
    LargeWindow window(state, false);
    if (!window.session) return;
    const std::string source = LargeInstallation(0).SourceFile().string();
    for (auto _ : state) {
        if (!window.session->workflow().OpenFile(source))
            return state.SkipWithError("the source file was refused");
        Paint(window.Window());
    }
    state.counters["source_rows"] = window.Window().SourceModel()->rowCount();
}
BENCHMARK(BM_OpenSourceFileLarge)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Convert on a large set: the window is busy (hourglass) for as long as this takes, so it is
// the longest time the window does not answer.
void BM_ConvertLarge(benchmark::State& state) {
    LargeWindow window(state, false);
    if (!window.session) return;
    for (auto _ : state) {
        if (!window.session->workflow().Convert()) return state.SkipWithError("Convert stopped");
        Paint(window.Window());
    }
    Counters(state, window);
}
BENCHMARK(BM_ConvertLarge)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// View > Needs Attention Only turned on (range(1) 1) or off (0); the other step, which
// brings the grid back, is not timed.
void BM_AttentionFilterLarge(benchmark::State& state) {
    LargeWindow window(state, true);
    if (!window.session) return;
    QAction* filter = ReviewCommands::Of(window.Window())->AttentionOnlyAction();
    const bool on = state.range(1) != 0;
    const int all = window.Target().rowCount();
    int filtered = 0;
    auto toggle = [&] {
        filter->trigger();
        Paint(window.Window());
    };
    for (auto _ : state) {
        if (!on) {
            state.PauseTiming();
            toggle();
            state.ResumeTiming();
        }
        toggle();
        state.PauseTiming();
        filtered = on ? window.Target().rowCount() : filtered;
        if (on) toggle();
        state.ResumeTiming();
    }
    if (window.Window().AttentionOnly() || window.Target().rowCount() != all ||
        (on && filtered == all))
        return state.SkipWithError("the filter did not change the rows");
    Counters(state, window);
    if (on) state.counters["filtered_rows"] = filtered;
}
BENCHMARK(BM_AttentionFilterLarge)
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Triggers `action` once per iteration and paints; the selected row of the target grid must
// have moved down.
void TriggerEachIteration(benchmark::State& state, const LargeWindow& window, QAction* action) {
    for (auto _ : state) {
        action->trigger();
        Paint(window.Window());
    }
    if (window.Window().TDBGridKR4()->currentIndex().row() <= 0)
        return state.SkipWithError("the selection did not move");
    Counters(state, window);
}

// Next Problem (F8) from the selected row, with the filter off: the next problem may be an
// element of a folded parameter, which is unfolded for it.
void BM_NextProblemLarge(benchmark::State& state) {
    LargeWindow window(state, true);
    if (!window.session) return;
    TriggerEachIteration(state, window, ReviewCommands::Of(window.Window())->NextProblemAction());
}
BENCHMARK(BM_NextProblemLarge)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Find: a new query each time (a name's words, then a parameter number), whose first hit lies
// far down the target set.
void BM_FindLarge(benchmark::State& state) {
    LargeWindow window(state, true);
    if (!window.session) return;
    FindCommands& find = *FindCommands::Of(window.Window());
    int last = 0;  // the last filler parameter's number
    for (const CParameterKR4& record : *window.session->workflow().ColKR4())
        last = std::max(last, record.number());
    const QStringList queries = {QStringLiteral("filler parameter %1").arg(last),
                                 QStringLiteral("P%1.7").arg(last - 1)};
    int round = 0;
    for (auto _ : state) {
        const QString& query = queries[round++ % queries.size()];
        if (!find.FindParameter(query)) return state.SkipWithError("nothing found");
        Paint(window.Window());
    }
    Counters(state, window);
}
BENCHMARK(BM_FindLarge)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Find Next (F3) after a query with many hits all over the set, in parameters folded at first.
void BM_FindNextLarge(benchmark::State& state) {
    LargeWindow window(state, true);
    if (!window.session) return;
    FindCommands& find = *FindCommands::Of(window.Window());
    // "data set 4" is in every filler's element names: many hits, all over the set.
    if (!find.FindParameter(QStringLiteral("data set 4"))) return state.SkipWithError("no hit");
    TriggerEachIteration(state, window, find.FindNextAction());
}
BENCHMARK(BM_FindNextLarge)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Page Down on the target grid, as the key reaches the grid, from the top to the bottom and
// over again; all filler parameters unfolded first, so that the grid holds every record.
void BM_PageDownLarge(benchmark::State& state) {
    LargeWindow window(state, true);
    if (!window.session) return;
    TargetGridModel& model = window.Target();
    for (int row = model.rowCount() - 1; row >= 0; --row)
        if (model.IsHeadRow(row) && !model.Record(row)->isExpanded())
            model.ToggleIndexRows(row, std::to_string(model.Record(row)->number()));
    QTableView* grid = window.Window().TDBGridKR4();
    grid->setFocus();
    window.Window().SelectTargetRow(0);
    Paint(window.Window());
    const int rows = model.rowCount();
    for (auto _ : state) {
        if (grid->currentIndex().row() >= rows - 1) window.Window().SelectTargetRow(0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        QApplication::sendEvent(grid, &release);
        Paint(window.Window());
    }
    if (grid->currentIndex().row() <= 0) return state.SkipWithError("Page Down did not move");
    Counters(state, window);
}
BENCHMARK(BM_PageDownLarge)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnfoldAndFoldAll(benchmark::State& state) {
    BenchHost host;
    std::unique_ptr<Registry> registry = LoadRegistry(state);
    if (!registry) return;
    DesktopSession session(host, std::move(registry), {});
    if (!session.Start() || !session.workflow().OpenFile(kSource) || !session.workflow().Convert())
        return state.SkipWithError("no target set");
    TargetGridModel& model = *session.Window().TargetModel();
    for (auto _ : state) {
        // Unfold every indexed parameter from the bottom up, then fold them again.
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = model.rowCount() - 1; row >= 0; --row) {
                if (model.IsHeadRow(row))
                    model.ToggleIndexRows(row, std::to_string(model.Record(row)->number()));
            }
        }
        Paint(session.Window());
    }
}
BENCHMARK(BM_UnfoldAndFoldAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return paramorph::bench::RunUiBenchmarks(argc, argv); }
