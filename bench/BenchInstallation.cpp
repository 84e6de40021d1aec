/*
 * Builds on disk what a conversion needs: two description sets, a source file and a registry file.
 * The constructor does the work in one pass: both sample descriptions are parsed, topped up by
 * AddFillers and written out, and the number of fillers added on the source side then decides how
 * many value lines the source file gets. Those lines must repeat the numbering AddFillers used,
 * from 5000 upwards with indices from 0. The file helpers report failure by throwing
 * std::runtime_error, which passes out of the constructor.
 */
#include "BenchInstallation.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "DescriptionSource.h"

namespace paramorph::bench {
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, line ends included, on every platform.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A failed open is caught by the check at the end too, because writing to an unopened stream sets
// its fail state.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

descgen::DescriptionSource ParseSample(const std::string& name) {
    const fs::path path = fs::path(PARAMORPH_SAMPLES_DIR) / "sources" / name;
    descgen::DescriptionSource source;
    descgen::SourceError error;
    if (!descgen::ParseDescriptionSource(ReadFile(path), source, error))
        throw std::runtime_error(descgen::FormatSourceError(path.string(), error));
    return source;
}

// Filler parameters numbered from `first`, `indices` indices each, until `records` records are
// added.
int AddFillers(descgen::DescriptionSource& source, int first, int records, int indices) {
    // `indices` must be at least 1, since `added` grows only in the inner loop. 120 records at 50
    // indices give 5000 and 5001 with 50 each and 5002 with the remaining 20.
    int added = 0;
    for (int number = first; added < records; ++number) {
        descgen::ParameterSource p;
        p.number = number;
        p.typeCode = descgen::kTypeFloat;
        p.decimals = 2;
        p.lowerLimit = 0.0;
        p.upperLimit = 1000.0;
        p.quantity = 4;  // seconds
        p.name = descgen::SameText("Filler parameter " + std::to_string(number));
        for (int i = 0; i < indices && added < records; ++i, ++added)
            p.indices.push_back({i, "1.50", descgen::SameText("Data set " + std::to_string(i))});
        source.parameters.push_back(std::move(p));
    }
    return added;
}

// Counts in the same unit as the `records` of AddFillers, so the constructor can subtract one from
// the other.
int CountRecords(const descgen::DescriptionSource& source) {
    int n = 0;
    for (const auto& p : source.parameters)
        n += p.indexed() ? static_cast<int>(p.indices.size()) : 1;
    return n;
}

void Write(const descgen::DescriptionSource& source, const fs::path& folder) {
    std::string error;
    if (!descgen::WriteDescriptionFiles(source, folder, error)) throw std::runtime_error(error);
}

}  // namespace

BenchInstallation::BenchInstallation(int targetRecords, int indicesPerParameter)
    : indicesPerParameter_(indicesPerParameter) {
    std::random_device rd;
    // The random number keeps apart the folders of installations that exist at the same time.
    folder_ = fs::temp_directory_path() / ("paramorph-bench-" + std::to_string(rd()));
    fs::create_directories(folder_);

    const fs::path device = folder_ / "install" / "Tessaro" / "System" / "device";
    auto target = ParseSample("kr4s_012.txt");
    const int sampleTarget = CountRecords(target);
    // A sample that already has more records than asked for gets no fillers, so TargetRecords()
    // can exceed the request. A sample of 300 grown to 2500 would get 2200.
    AddFillers(target, 5000, std::max(0, targetRecords - sampleTarget), indicesPerParameter);
    targetRecords_ = CountRecords(target);
    Write(target, device / "Kr4s");

    auto source = ParseSample("krst_031.txt");
    const int sampleSource = CountRecords(source);
    // Worked out from the source sample's own size, so the two sides can differ in fillers; the
    // value lines below need this count.
    const int sourceFillers =
        AddFillers(source, 5000, std::max(0, targetRecords - sampleSource), indicesPerParameter);
    sourceRecords_ = CountRecords(source);
    Write(source, device / "Krst");

    // The sample source file, with a value line for every filler record (before r112, which the
    // sample keeps last).
    std::string dnl = ReadFile(fs::path(PARAMORPH_SAMPLES_DIR) / "dnl" / "conveyor.dnl");
    std::string fillerLines;
    // One line is 30 bytes: 9 digits, 3 bars, a value padded to 16 and the line end.
    fillerLines.reserve(static_cast<std::size_t>(sourceFillers) * 30);
    char line[64];
    for (int k = 0; k < sourceFillers; ++k) {
        // Division and remainder recover what AddFillers assigned: at 50 indices, record 119 is
        // parameter 5002, index 19. The values run from 0.25 to 996.25 and start over, which stays
        // inside the fillers' limits of 0 and 1000.
        std::snprintf(line, sizeof line, "%04d|%03d|00|%16s\r\n", 5000 + k / indicesPerParameter,
                      k % indicesPerParameter, std::to_string(k % 997).append(".25").c_str());
        fillerLines += line;
    }
    dnl += fillerLines;
    WriteFile(SourceFile(), dnl);

    // InstallDir and SysPath spell the same folders as `device` above, so a change to one needs
    // the other.
    WriteFile(RegistryFile(),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx]\r\n"
              "\"InstallDir\"=\"install\\\\Tessaro\"\r\n"
              "\"SysPath\"=\"System\"\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2."
              "0\\Applications\\tsqappx\\Language]\r\n"
              "\"Current\"=\"english\"\r\n");
}

BenchInstallation::~BenchInstallation() {
    // PARAMORPH_BENCH_KEEP keeps the installation, to time the programs on it from outside.
    if (std::getenv("PARAMORPH_BENCH_KEEP")) {
        std::fprintf(stderr, "kept %s\n", folder_.string().c_str());
        return;
    }
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

// Calling again with the same `n` overwrites the earlier copy, so benchmarks sharing one
// installation can reuse the numbers.
fs::path BenchInstallation::CopyOfSource(int n) const {
    const fs::path copy = folder_ / "batch" / ("motor" + std::to_string(n) + ".dnl");
    fs::create_directories(copy.parent_path());
    fs::copy_file(SourceFile(), copy, fs::copy_options::overwrite_existing);
    return copy;
}

}  // namespace paramorph::bench
