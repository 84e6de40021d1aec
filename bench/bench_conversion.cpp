// Whole conversions as the command line runs them: open the source file, load both description
// sets, run the rule catalogue, write the target file and its log. Sizes from 2,500 to 40,000
// target records show how the time grows; the batch case shows that the description sets are
// loaded once per batch; the memory case reports heap bytes held per record.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "BenchInstallation.h"
#include "app/AppContext.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "cli/CliRun.h"
#include "cli/HeapTuning.h"
#include "files/Clock.h"
#include "model/Locale.h"
#include "model/UnitTable.h"
#include "support/ScriptedHost.h"

namespace {
using paramorph::bench::BenchInstallation;

BenchInstallation& Installation(int records) {
    static std::map<int, std::unique_ptr<BenchInstallation>> installations;
    auto& slot = installations[records];
    if (!slot) slot = std::make_unique<BenchInstallation>(records);
    return *slot;
}

void RunOrFail(benchmark::State& state, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    if (paramorph::cli::RunCli(args, out, err) != 0) {
        state.SkipWithError(("paramorph-cli failed: " + err.str()).c_str());
    }
}

void BM_ConvertOneFile(benchmark::State& state) {
    auto& inst = Installation(static_cast<int>(state.range(0)));
    std::filesystem::create_directories(inst.Folder() / "out");
    const auto target = (inst.Folder() / "out" / "motor.dnl").string();
    const std::vector<std::string> args = {"convert", "--registry", inst.RegistryFile().string(),
                                           "-o",      target,       inst.SourceFile().string()};
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) RunOrFail(state, args);
    getrusage(RUSAGE_SELF, &after);
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(after.ru_minflt - before.ru_minflt),
                           benchmark::Counter::kAvgIterations);
    state.counters["target_records"] = inst.TargetRecords();
    state.counters["source_records"] = inst.SourceRecords();
    state.counters["ns_per_target_record"] = benchmark::Counter(
        static_cast<double>(inst.TargetRecords()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConvertOneFile)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

// Eight source files in one run: the description sets are read once for the whole batch.
void BM_ConvertBatchOfEight(benchmark::State& state) {
    auto& inst = Installation(static_cast<int>(state.range(0)));
    std::vector<std::string> args = {"convert", "--registry", inst.RegistryFile().string(),
                                     "--output-dir", (inst.Folder() / "batch-out").string()};
    std::filesystem::create_directories(inst.Folder() / "batch-out");
    for (int i = 0; i < 8; ++i) args.push_back(inst.CopyOfSource(i).string());
    for (auto _ : state) RunOrFail(state, args);
    state.counters["files"] = 8;
    state.counters["files_per_second"] =
        benchmark::Counter(8.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConvertBatchOfEight)->Arg(20000)->Unit(benchmark::kMillisecond);

// Heap held by the workflow once the source is open and converted, per record (source and
// target records together).
void BM_MemoryPerRecord(benchmark::State& state) {
    auto& inst = Installation(static_cast<int>(state.range(0)));
    paramorph::BuildUnitTable();
    double bytesPerRecord = 0;
    for (auto _ : state) {
        const auto before = mallinfo2().uordblks;
        {
            paramorph::ScriptedHost host;
            std::string error;
            auto registry = paramorph::OpenRegistry(inst.RegistryFile().string(), error);
            if (!registry) {
                state.SkipWithError(error.c_str());
                return;
            }
            paramorph::AppContext context(host, *registry);
            paramorph::FixedLocale locale;
            paramorph::FixedClock clock(2026, 12, 13, 10, 0, 0);
            paramorph::Workflow workflow(context, locale, clock);
            if (!workflow.Initialise() || !workflow.OpenFile(inst.SourceFile().string()) ||
                !workflow.Convert()) {
                state.SkipWithError("the workflow stopped");
                return;
            }
            const auto held = mallinfo2().uordblks - before;
            bytesPerRecord =
                static_cast<double>(held) / (inst.TargetRecords() + inst.SourceRecords());
        }
    }
    state.counters["heap_bytes_per_record"] = bytesPerRecord;
}
BENCHMARK(BM_MemoryPerRecord)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The heap is set up as paramorph-cli sets it up (huge pages on Linux), so the figures are
// those of the program.
int main(int argc, char** argv) {
    paramorph::cli::RestartWithHugePageHeap(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
