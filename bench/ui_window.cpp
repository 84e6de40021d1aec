// How quickly the desktop program's main window opens and how responsive Open and Convert
// are, over the sample installation (offscreen; each step includes painting the window).
//   QT_QPA_PLATFORM=offscreen bench_ui_window
// The window is expected to open in well under a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchInstallation.h"
#include "UiBenchMain.h"
#include "app/BatchHost.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "model/UnitTable.h"
#include "ui/DesktopSession.h"
#include "ui/HostEvents.h"
#include "ui/TargetGridModel.h"
#include "ui/frmParamorph.h"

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

// Convert on a large set: the window is busy (hourglass) for as long as this takes, so it is
// the longest time the window does not answer. Installation grown to state.range(0) target
// records (and as many source records).
void BM_ConvertLarge(benchmark::State& state) {
    static std::unique_ptr<bench::BenchInstallation> installation;
    if (!installation || installation->TargetRecords() < state.range(0))
        installation = std::make_unique<bench::BenchInstallation>(static_cast<int>(state.range(0)));
    BenchHost host;
    auto [registry, error] = RegFileRegistry::Load(installation->RegistryFile());
    if (!registry) return state.SkipWithError(error.c_str());
    DesktopSession session(host, std::move(registry), {});
    if (!session.Start() || !session.workflow().OpenFile(installation->SourceFile().string()))
        return state.SkipWithError("no source set");
    for (auto _ : state) {
        if (!session.workflow().Convert()) return state.SkipWithError("Convert stopped");
        Paint(session.Window());
    }
    state.counters["target_records"] = installation->TargetRecords();
    state.counters["target_rows"] = session.Window().TargetModel()->rowCount();
}
BENCHMARK(BM_ConvertLarge)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
