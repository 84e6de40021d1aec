// A plant of many drives (copies of the conveyor sample) converted in the plant window and by
// paramorph-cli: the time per drive, and the window's longest stall while the plant window
// converts (a timer that should fire every 5 ms measures the longest gap between its ticks).
//   QT_QPA_PLATFORM=offscreen bench_ui_plant [--benchmark_filter=...]
// The window is expected never to stall for more than 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "UiBenchMain.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "model/UnitTable.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "ui/DesktopSession.h"
#include "ui/HostEvents.h"
#include "ui/frmParamorph.h"
#include "ui/plant/PlantWindow.h"

namespace {

using namespace paramorph;
namespace fs = std::filesystem;

const fs::path kSamples = PARAMORPH_SAMPLES_DIR;

// Takes its answers from ScriptedHost, with nothing scripted here, and passes workflow events on
// through Forward.
class BenchHost : public ScriptedHost, public HostEvents {
public:
    void Notify(WorkflowEvent event) override { Forward(event); }
};

// `count` copies of the conveyor sample in `folder`, and an empty output folder beside it.
std::vector<std::string> MakePlant(const fs::path& folder, int count) {
    fs::create_directories(folder / "plant");
    fs::create_directories(folder / "out");
    std::vector<std::string> sources;
    for (int i = 0; i < count; ++i) {
        // The running number gives each copy its own name, so that `count` files can lie in one
        // folder.
        const fs::path file = folder / "plant" / ("drive" + std::to_string(i) + ".dnl");
        fs::copy_file(kSamples / "dnl/conveyor.dnl", file, fs::copy_options::overwrite_existing);
        sources.push_back(testsupport::Utf8(file));
    }
    return sources;
}

// The copies, the session and the window are made once, before the loop, and stay out of the
// reported time.
void BM_PlantWindow(benchmark::State& state) {
    const int drives = static_cast<int>(state.range(0));
    testsupport::TempDir dir;
    PlantRequest request;
    request.sources = MakePlant(dir.Path(), drives);
    request.outputFolder = testsupport::Utf8(dir.Path() / "out");
    // Declared before the session that is given it, so it is destroyed after the session.
    BenchHost host;
    auto [registry, error] = RegFileRegistry::Load(kSamples / "tessaro.reg");
    // SkipWithError only marks the run as failed and does not leave the function, hence the
    // return.
    if (!registry) return state.SkipWithError(error.c_str());
    DesktopSession session(host, std::move(registry), {});
    if (!session.Start()) return state.SkipWithError("no commissioning tool found");
    PlantWindow& plant = PlantWindow::Of(session.Window());
    qint64 longestStall = 0;
    int rowsAtStall = 0;  // where in the run the longest stall ended
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        // restart() returns the time since the last tick and begins the next gap in one call.
        // Ticks at 5, 10, 95 and 100 ms give gaps of 5, 5, 85 and 5, so 85 is kept. The normal
        // interval is part of the figure: about 5 means no stall at all.
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        QSignalSpy done(&plant, &PlantWindow::ConversionDone);
        QElapsedTimer whole;
        whole.start();
        // Started ahead of Start(), so that any time Start() itself blocks counts towards the
        // first gap.
        sinceTick.start();
        ticker.start();
        plant.Start(request);
        // The wait runs an event loop on this thread, without which the ticker could not fire. It
        // gives up after 600,000 ms, ten minutes.
        if (!done.wait(600000)) return state.SkipWithError("the plant did not finish");
        seconds = whole.elapsed() / 1000.0;
        // UseManualTime makes this the reported time, so it must be set in each iteration.
        state.SetIterationTime(seconds);
    }
    state.counters["drives"] = plant.Model().rowCount();
    // The elapsed time spread over the drives: 20 s for 500 drives would be 40 ms each.
    state.counters["ms_per_drive"] = seconds * 1000.0 / drives;
    state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
    state.counters["rows_at_longest_stall"] = rowsAtStall;
}
// The same 500 drives as the command line case below, which makes the two ms_per_drive figures
// comparable.
BENCHMARK(BM_PlantWindow)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// All drives go to a single process, so its start-up is in the measured time but is shared out
// over the drives.
void BM_PlantCommandLine(benchmark::State& state) {
    const int drives = static_cast<int>(state.range(0));
    testsupport::TempDir dir;
    const std::vector<std::string> sources = MakePlant(dir.Path(), drives);
    QStringList arguments{QStringLiteral("convert"), QStringLiteral("--registry"),
                          QString::fromStdString(testsupport::Utf8(kSamples / "tessaro.reg")),
                          QStringLiteral("--output-dir"),
                          QString::fromStdString(testsupport::Utf8(dir.Path() / "out"))};
    // The source files follow the options as plain arguments, one per drive.
    for (const std::string& source : sources) arguments << QString::fromStdString(source);
    double seconds = 0;
    for (auto _ : state) {
        QProcess cli;
        // With both outputs sent to the null device, no time goes into passing the program's
        // messages back through pipes.
        cli.setStandardOutputFile(QProcess::nullDevice());
        cli.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer whole;
        whole.start();
        cli.start(QStringLiteral(PARAMORPH_CLI_PATH), arguments);
        // Also false when the program could not be started. Returning destroys `cli`, which kills
        // a process that is still running.
        if (!cli.waitForFinished(600000))
            return state.SkipWithError("paramorph-cli did not finish");
        seconds = whole.elapsed() / 1000.0;
        state.SetIterationTime(seconds);
    }
    state.counters["ms_per_drive"] = seconds * 1000.0 / drives;
}
BENCHMARK(BM_PlantCommandLine)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

// RunUiBenchmarks creates the QApplication before any benchmark runs; the windows, timers and
// event loops above depend on it.
int main(int argc, char** argv) { return paramorph::bench::RunUiBenchmarks(argc, argv); }
