#pragma once

#include <filesystem>
#include <string>

namespace paramorph::bench {

// A commissioning-tool installation in a temporary folder, grown from the sample installation
// to a chosen number of target records: the sample's own parameters plus filler parameters
// with 50 indices each, on the source side the same number of filler records with values in
// the source file. Removed with everything in it when the object goes.
class BenchInstallation {
public:
    // Filler parameters of `indicesPerParameter` indices each grow the sample to `targetRecords`.
    explicit BenchInstallation(int targetRecords, int indicesPerParameter = 50);
    ~BenchInstallation();
    BenchInstallation(const BenchInstallation&) = delete;
    BenchInstallation& operator=(const BenchInstallation&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path RegistryFile() const { return folder_ / "tessaro.reg"; }
    std::filesystem::path SourceFile() const { return folder_ / "motor.dnl"; }
    // A copy of the source file under another name, for batches.
    std::filesystem::path CopyOfSource(int n) const;
    int TargetRecords() const { return targetRecords_; }
    int SourceRecords() const { return sourceRecords_; }
    int IndicesPerParameter() const { return indicesPerParameter_; }

private:
    std::filesystem::path folder_;
    int targetRecords_ = 0;
    int sourceRecords_ = 0;
    int indicesPerParameter_ = 50;
};

}  // namespace paramorph::bench
