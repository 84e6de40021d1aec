#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace paramorph::testsupport {

// A plant to convert in one go, made from the sample files: sister drives of one machine type
// with values and plant lines of their own (some plant lines hold '&', '<', '>', quotes and
// umlauts, one file name holds '&'), two sources the program refuses and one with a damaged
// parameter line.
struct Plant {
    std::vector<std::string> sources;  // file names in `folder`, in the order to convert them
    std::vector<std::string> refused;  // those of them that are refused
    std::string damaged;               // the one with a damaged parameter line
};

// Writes the plant into `folder` (which exists) from the sample DNL files in `sampleDnlFolder`
// (samples/dnl): `sisters` copies of conveyor.dnl, refused-empty.dnl and refused-no-r112.dnl,
// and the damaged copy. Throws std::runtime_error when a sample cannot be read.
Plant MakePlant(const std::filesystem::path& folder, const std::filesystem::path& sampleDnlFolder,
                int sisters = 30);

}  // namespace paramorph::testsupport
