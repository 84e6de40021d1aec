/*
 * Makes a folder of DNL files by patching copies of one sample in memory and writing each under
 * its own name. The plant line and two parameter values follow from the loop index alone, so the
 * same samples and count give the same plant. The damaged copy and the refused samples are then
 * placed among the sisters, and the order of `sources` is the order to convert.
 */
#include "support/PlantFixture.h"

#include <cstdio>
#include <string_view>

#include "support/TempDir.h"

namespace paramorph::testsupport {

namespace {

namespace fs = std::filesystem;

// The value field of a parameter line ends at column 28: the value right-aligned in 16 columns
// after "NNNN|III|00|".
void SetValue(std::string& dnl, std::string_view linePrefix, std::string_view value) {
    // The newline ties the match to the start of a line; it is also why the field begins one
    // character further on.
    const std::size_t at = dnl.find(std::string("\n") + std::string(linePrefix));
    if (at == std::string::npos) throw std::runtime_error("no line " + std::string(linePrefix));
    const std::size_t field = at + 1 + linePrefix.size();
    const std::size_t end = dnl.find('\r', field);
    // The minimum keeps the unsigned subtraction from wrapping. "41.00" gets 11 spaces, while a
    // value over 16 characters gets none and widens the field.
    std::string padded(16 - std::min<std::size_t>(16, value.size()), ' ');
    padded += value;
    dnl.replace(field, end - field, padded);
}

// Header line 3 ";Plant: TEXT" (TEXT in Windows-1252, as the tools write it).
void SetPlantLine(std::string& dnl, std::string_view text) {
    const std::size_t at = dnl.find(";Plant:");
    const std::size_t end = dnl.find('\r', at);
    dnl.replace(at, end - at, ";Plant: " + std::string(text));
}

// The plant line of sister `i` (Windows-1252: \xF6 is o-umlaut, \xFC u-umlaut, \xE4 a-umlaut).
std::string PlantLineOf(int i) {
    switch (i % 4) {
        case 0:
            return "F\xF6rderband " + std::to_string(i) + " & Co <Halle B>";
        case 1:
            // The literal is split after \xFC because 'd' is a hex digit and would be read as part
            // of the escape.
            return "K\xFChlung " + std::to_string(i) +
                   ", \"S\xFC"
                   "d\"";
        case 2:
            return "S\xE4ge " + std::to_string(i) + " <script>alert(1)</script>";
        default:
            return "Line " + std::to_string(i) + ", Hall A";
    }
}

std::string SisterName(int i) {
    char name[40];
    std::snprintf(name, sizeof name, i == 7 ? "belt&co-%02d.dnl" : "conveyor-%02d.dnl", i);
    return name;
}

}  // namespace

Plant MakePlant(const fs::path& folder, const fs::path& sampleDnlFolder, int sisters) {
    const std::string conveyor = ReadBytes(sampleDnlFolder / "conveyor.dnl");
    Plant plant;
    for (int i = 1; i <= sisters; ++i) {
        std::string dnl = conveyor;
        SetPlantLine(dnl, PlantLineOf(i));
        // Runs from 40 to 59 and the next value from 1 to 9, so a pair of values first repeats
        // after 180 sisters.
        SetValue(dnl, "0013|000|00|", std::to_string(40 + i % 20) + ".00");
        SetValue(dnl, "0005|000|00|", std::to_string(1 + i % 9) + ".00");
        plant.sources.push_back(SisterName(i));
        WriteBytes(folder / plant.sources.back(), dnl);
        // With 30 sisters the damaged file follows number 15. With fewer than two there is none,
        // and `damaged` stays empty.
        if (i == sisters / 2) {
            // The damaged one stands among the sisters.
            std::string damaged = conveyor;
            SetPlantLine(damaged, "Damaged & broken");
            SetValue(damaged, "0004|000|00|", "0.5?x&<");
            plant.damaged = "damaged.dnl";
            plant.sources.push_back(plant.damaged);
            WriteBytes(folder / plant.damaged, damaged);
        }
    }
    for (const char* name : {"refused-empty.dnl", "refused-no-r112.dnl"}) {
        fs::copy_file(sampleDnlFolder / name, folder / name, fs::copy_options::overwrite_existing);
        // With 30 sisters there are 31 sources, so the first name goes to position 31 / 3 = 10.
        // The second goes to 32 / 3 = 10 as well, in front of the first, so the two stand in
        // reverse order compared with `refused`.
        plant.sources.insert(plant.sources.begin() + static_cast<long>(plant.sources.size() / 3),
                             name);
        plant.refused.push_back(name);
    }
    return plant;
}

}  // namespace paramorph::testsupport
