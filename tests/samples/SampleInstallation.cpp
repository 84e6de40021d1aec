/*
 * Turns short names such as "krst_031" or "conveyor.dnl" into paths and parsed sources below the
 * samples folder, so that the tests hold no paths of their own. Every path starts at SamplesDir,
 * and DeviceFolder adds the device folder for FilesOf and InstalledVersions. Problems in
 * DeviceFolder and LoadSource are recorded as test failures, but a value is still returned, so
 * callers go on running and have to check what they got.
 */
#include "SampleInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support/TempDir.h"

namespace paramorph::samples {

std::filesystem::path SamplesDir() { return std::filesystem::path(PARAMORPH_SAMPLES_DIR); }

// An unknown prefix fails the test without ending it; the caller goes on with the path "unknown".
std::filesystem::path DeviceFolder(std::string_view prefix) {
    const auto device = SamplesDir() / "install" / "Tessaro" / "System" / "device";
    if (prefix == "krst_") return device / "Krst";
    if (prefix == "kr4s_") return device / "Kr4s";
    ADD_FAILURE() << "no sample device folder for the prefix " << prefix;
    return device / "unknown";
}

std::vector<std::filesystem::path> SourceFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SamplesDir() / "sources")) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    // directory_iterator promises no order, so sorting makes the result the same on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// On a read error the source comes back empty, which is why tests assert that it has parameters
// before they compare anything.
descgen::DescriptionSource LoadSource(std::string_view stem) {
    descgen::DescriptionSource source;
    const auto path = SamplesDir() / "sources" / (std::string(stem) + ".txt");
    std::string text;
    try {
        text = testsupport::ReadBytes(path);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return source;
    }
    descgen::SourceError error;
    if (!descgen::ParseDescriptionSource(text, source, error)) {
        ADD_FAILURE() << descgen::FormatSourceError(path.string(), error);
    }
    return source;
}

// The first five characters are the prefix and the rest is the version: "kr4s_012" gives "kr4s_"
// and "012". A shorter stem makes substr(5) throw.
DescriptionFileSet FilesOf(std::string_view stem, std::string_view textExtension) {
    const std::string prefix(stem.substr(0, 5));
    return DescriptionFileSet{DeviceFolder(prefix), prefix, std::string(stem.substr(5)),
                              std::string(textExtension)};
}

std::filesystem::path DnlFile(std::string_view name) { return SamplesDir() / "dnl" / name; }

// Both ends are included and gaps are skipped: with files 010 and 012 and a lastVersion of 12 the
// result is "010", "012".
std::vector<std::string> InstalledVersions(std::string_view prefix, int lastVersion) {
    std::vector<std::string> versions;
    for (int n = 0; n <= lastVersion; ++n) {
        char version[16];
        std::snprintf(version, sizeof version, "%03d", n);
        if (std::filesystem::is_regular_file(DeviceFolder(prefix) /
                                             (std::string(prefix) + version + ".set"))) {
            versions.emplace_back(version);
        }
    }
    return versions;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace paramorph::samples
