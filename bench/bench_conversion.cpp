// Whole conversions as the command line runs them: open the source file, load both description
// sets, run the rule catalogue, write the target file and its log. Sizes from 2,500 to 40,000
// target records show how the time grows; the batch case shows that the description sets are
// loaded once per batch; the memory case reports heap bytes held per target record.
//
// The process cases start paramorph-cli itself, as a user does, and beside it `cat` copying
// the bytes the conversion reads (source file, both default files, index and description
// files, the text files of the language) into one output file: the floor of any program that
// reads those files and writes a result. Both run in turn, one after the other, so that a
// change in the machine's load hits both; the counters give the medians and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "BenchInstallation.h"
#include "app/AppContext.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "cli/CliRun.h"
#include "files/Clock.h"
#include "model/Locale.h"
#include "model/RecordMemory.h"
#include "model/UnitTable.h"
#include "support/FixedLocale.h"
#include "support/ScriptedHost.h"

namespace {
using paramorph::bench::BenchInstallation;

BenchInstallation& Installation(int records, int indicesPerParameter = 50) {
    static std::map<std::pair<int, int>, std::unique_ptr<BenchInstallation>> installations;
    auto& slot = installations[{records, indicesPerParameter}];
    if (!slot) slot = std::make_unique<BenchInstallation>(records, indicesPerParameter);
    return *slot;
}

extern "C" char** environ;

// A finished child process: wall time, processor time (user and system) and peak resident
// memory.
struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0;
    double maxRssKiB = 0;
    bool ok = false;
};

// Runs `args` (args[0] searched on PATH) with standard output into `stdoutFile` and standard
// error into the same name with ".err" added, and waits.
ChildRun RunProcess(const std::vector<std::string>& args, const std::string& stdoutFile) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string stderrFile = stdoutFile + ".err";
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.maxRssKiB = static_cast<double>(usage.ru_maxrss);
            const auto seconds = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
            };
            run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The program under test: the one built beside the benchmark, or the one PARAMORPH_BENCH_CLI
// names (to compare two builds on the same installation).
std::string CliPath() {
    const char* other = std::getenv("PARAMORPH_BENCH_CLI");
    return other != nullptr && *other != '\0' ? other : PARAMORPH_CLI_PATH;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The files a conversion of the bench installation reads, for the floor.
std::vector<std::string> InputFiles(const BenchInstallation& inst) {
    const auto device = inst.Folder() / "install" / "Tessaro" / "System" / "device";
    std::vector<std::string> files = {inst.SourceFile().string()};
    for (const char* set : {"Krst/krst_031", "Kr4s/kr4s_012"}) {
        for (const char* extension : {".set", ".zzz", ".ppp", ".eng"})
            files.push_back((device / (std::string(set) + extension)).string());
    }
    return files;
}

// paramorph-cli against `cat` of its input, alternating, whole processes.
// Arguments: target records, indices per filler parameter (the shape of the set: 50 gives about
// 400 parameters of 50 indices at 20,000 records, 10 about 2,000 of 10).
void BM_ProcessVersusCatFloor(benchmark::State& state) {
    auto& inst = Installation(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto out = inst.Folder() / "process-out";
    std::filesystem::create_directories(out);
    std::vector<std::string> cat = {"cat"};
    double inputBytes = 0;
    for (const std::string& file : InputFiles(inst)) {
        cat.push_back(file);
        inputBytes += static_cast<double>(std::filesystem::file_size(file));
    }
    const std::vector<std::string> convert = {CliPath(),
                                              "convert",
                                              "--registry",
                                              inst.RegistryFile().string(),
                                              "-o",
                                              (out / "motor.dnl").string(),
                                              inst.SourceFile().string()};
    const std::string catOut = (out / "floor.out").string();
    const std::string cliOut = (out / "stdout.txt").string();
    std::vector<double> catSeconds, cliSeconds, catCpu, cliCpu;
    double cliRss = 0;
    for (auto _ : state) {
        const ChildRun floor = RunProcess(cat, catOut);
        const ChildRun run = RunProcess(convert, cliOut);
        if (!floor.ok || !run.ok) {
            state.SkipWithError("cat or paramorph-cli failed");
            return;
        }
        catSeconds.push_back(floor.seconds);
        cliSeconds.push_back(run.seconds);
        catCpu.push_back(floor.cpuSeconds);
        cliCpu.push_back(run.cpuSeconds);
        cliRss = std::max(cliRss, run.maxRssKiB);
        state.SetIterationTime(run.seconds);
    }
    const ChildRun baseline = RunProcess({CliPath(), "--version"}, cliOut);
    const double catMedian = Median(catSeconds), cliMedian = Median(cliSeconds);
    state.counters["cat_ms"] = catMedian * 1e3;
    state.counters["cli_ms"] = cliMedian * 1e3;
    state.counters["ratio_to_cat"] = catMedian > 0 ? cliMedian / catMedian : 0;
    // Processor time: less dependent on what else the machine runs.
    state.counters["cat_cpu_ms"] = Median(catCpu) * 1e3;
    state.counters["cli_cpu_ms"] = Median(cliCpu) * 1e3;
    state.counters["input_MiB"] = inputBytes / (1 << 20);
    state.counters["peak_rss_MiB"] = cliRss / 1024;
    state.counters["baseline_rss_MiB"] = baseline.maxRssKiB / 1024;
    state.counters["target_records"] = inst.TargetRecords();
}
BENCHMARK(BM_ProcessVersusCatFloor)
    ->Args({2500, 50})
    ->Args({20000, 50})
    ->Args({20000, 10})
    ->Args({40000, 50})
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A batch of N files in one paramorph-cli process against N processes with one file each,
// per file.
void BM_BatchVersusSeparateProcesses(benchmark::State& state) {
    auto& inst = Installation(static_cast<int>(state.range(0)));
    const int files = static_cast<int>(state.range(1));
    const auto out = inst.Folder() / "batch-versus";
    std::filesystem::create_directories(out);
    std::vector<std::string> sources;
    for (int i = 0; i < files; ++i) sources.push_back(inst.CopyOfSource(i).string());
    std::vector<std::string> batch = {CliPath(),      "convert",
                                      "--registry",   inst.RegistryFile().string(),
                                      "--output-dir", out.string()};
    batch.insert(batch.end(), sources.begin(), sources.end());
    const std::string stdoutFile = (out / "stdout.txt").string();
    double batchSeconds = 0, separateSeconds = 0;
    for (auto _ : state) {
        const ChildRun one = RunProcess(batch, stdoutFile);
        double separate = 0;
        bool ok = one.ok;
        for (const std::string& source : sources) {
            const ChildRun run =
                RunProcess({CliPath(), "convert", "--registry", inst.RegistryFile().string(),
                            "--output-dir", out.string(), source},
                           stdoutFile);
            ok = ok && run.ok;
            separate += run.seconds;
        }
        if (!ok) {
            state.SkipWithError("paramorph-cli failed");
            return;
        }
        batchSeconds = one.seconds;
        separateSeconds = separate;
        state.SetIterationTime(one.seconds);
    }
    state.counters["files"] = files;
    state.counters["batch_ms_per_file"] = batchSeconds * 1e3 / files;
    state.counters["separate_ms_per_file"] = separateSeconds * 1e3 / files;
    state.counters["speedup"] = batchSeconds > 0 ? separateSeconds / batchSeconds : 0;
}
BENCHMARK(BM_BatchVersusSeparateProcesses)
    ->Args({2500, 500})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

// Heap held by the workflow once the source is open and converted, per target record (the
// source set's records included in what is held).
void BM_MemoryPerRecord(benchmark::State& state) {
    auto& inst = Installation(static_cast<int>(state.range(0)));
    paramorph::BuildUnitTable();
    double bytesPerRecord = 0;
    for (auto _ : state) {
        // The heap's own count plus the record blocks in mappings of their own.
        const auto heldNow = [] {
            const struct mallinfo2 info = mallinfo2();
            return info.uordblks + info.hblkhd + paramorph::RecordMemoryInUse();
        };
        const auto before = heldNow();
        {
            paramorph::ScriptedHost host;
            auto [registry, error] = paramorph::OpenRegistry(inst.RegistryFile().string());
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
            const auto held = heldNow() - before;
            bytesPerRecord = static_cast<double>(held) / inst.TargetRecords();
        }
    }
    state.counters["heap_bytes_per_target_record"] = bytesPerRecord;
}
BENCHMARK(BM_MemoryPerRecord)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
