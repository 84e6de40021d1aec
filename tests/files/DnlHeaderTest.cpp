// The header of a DNL file: which lines belong to it, and what its device type and version
// lines say, read in the commissioning tools' fixed layout and by the lines' labels.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "DnlBuilders.h"
#include "description/CodePage1252.h"
#include "files/DnlHeader.h"
#include "files/DnlLineReader.h"

namespace paramorph {
namespace {

using testing::Korvel3Header;
using testing::Lines;
using testing::ParameterLine;

// Every line of `bytes` given to a header reader, as a caller that reads the whole file does.
struct ReadHeader {
    DnlHeader header;
    std::vector<std::size_t> taken;  // the numbers of the lines taken into the header
    std::vector<std::string> lines;  // every line of the file, as its bytes are
};

ReadHeader Read(const std::string& bytes, HeaderLayout layout) {
    DnlLineReader lines;
    lines.OpenBytes(bytes);
    DnlHeaderReader reader(layout);
    ReadHeader read;
    std::string line;
    while (lines.Next(line)) {
        if (reader.Take(lines.LineNumber(), line)) read.taken.push_back(lines.LineNumber());
        read.lines.push_back(line);
    }
    read.header = reader.Header();
    return read;
}

std::vector<std::string> Korvel4Header(std::string_view driveLine = "Standard") {
    // As this program writes it: the family name at column 15.
    return {";Date:\t21.06.2024\tTime:\t10:15:00",
            ";Device identification: no",
            ";Plant: A",
            ";Device type:\tKORVEL 4 " + std::string(driveLine),
            ";Device version:\t01.2",
            ";Options: none",
            ";Written by hand"};
}

std::vector<std::string> With(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

const std::vector<std::string> kBody = {ParameterLine(3, 0, "50.00"), ParameterLine(112, 0, "5")};

// One header and what it says. `taken` lists the numbers of the lines taken into the header.
struct HeaderCase {
    const char* what;
    std::string bytes;
    const char* taken;
    bool hasDeviceType;
    int generation;
    int driveLine;
    const char* version;
};

const char* const kAll = "1 2 3 4 5 6 7";

// The commissioning tools' layout: the device type is line 4, the version columns 18 to 21 of
// line 5.
const HeaderCase kFixedCases[] = {
    {"no header", Lines(kBody), "", false, GenerationUnknown, DriveLineNone, ""},
    {"no header: comment lines later are no header lines",
     Lines({ParameterLine(1, 0, "1"), ";x", ";y", ";Device type:  KORVEL 3 Standard",
            ";Device version: 10.4"}),
     "", false, GenerationUnknown, DriveLineNone, ""},
    {"generation 3: family at column 16", Lines(With(Korvel3Header(), kBody)), kAll, true,
     Generation3, DriveLineStandard, "104"},
    {"generation 4: family at column 15", Lines(With(Korvel4Header("Vector"), kBody)), kAll, true,
     Generation4, DriveLineVector, "012"},
    {"a KORVEL 3 device type at column 15 reads as generation 4",
     Lines({";a", ";b", ";c", ";Device type: KORVEL 3 Standard"}), "1 2 3 4", true, Generation4,
     DriveLineStandard, ""},
    {"header without version line",
     Lines({";a", ";b", ";c", ";Device type:  KORVEL 3 Standard", ParameterLine(3, 0, "1")}),
     "1 2 3 4", true, Generation3, DriveLineStandard, ""},
    {"header that ends with a parameter line before the device type",
     Lines({";a", ";b", ";c", ParameterLine(112, 0, "5"), ParameterLine(3, 0, "1")}), "1 2 3",
     false, GenerationUnknown, DriveLineNone, ""},
    // Lines are counted, not comment lines: a comment line among lines 1 to 7 is the header
    // line of its number even after a parameter line; none after line 7 is.
    {"comment lines after a parameter line, up to line 7",
     Lines({";a", ParameterLine(3, 0, "1"), ";c", ";Device type:  KORVEL 3 Vector",
            ";Device version: 10.4", ";f", ";g", ";h"}),
     "1 3 4 5 6 7", true, Generation3, DriveLineVector, "104"},
    // Columns are counted in the file's bytes (Windows-1252), as the conversion reads them.
    {"a letter beyond ASCII before the family name",
     Lines({";a", ";b", ";c", ";Ger\xE4tetyp:    KORVEL 3 Standard"}), "1 2 3 4", true, Generation3,
     DriveLineStandard, ""},
    {"damaged device type: too short for the family name",
     Lines({";a", ";b", ";c", ";Device type:  KORV", ";Device version: 10.4"}), "1 2 3 4 5", true,
     GenerationUnknown, DriveLineNone, "104"},
    {"damaged device type: another family",
     Lines({";a", ";b", ";c", ";Device type:  Korvel 3 Standard"}), "1 2 3 4", true,
     GenerationUnknown, DriveLineStandard, ""},
    {"damaged version line: cut short",
     Lines({";a", ";b", ";c", ";Device type:  KORVEL 3", ";Device version: 10."}), "1 2 3 4 5",
     true, Generation3, DriveLineNone, ""},
    {"damaged version line: no digits",
     Lines({";a", ";b", ";c", ";Device type:  KORVEL 3", ";Device version: 1x.4"}), "1 2 3 4 5",
     true, Generation3, DriveLineNone, ""},
    {"short header lines: a lone \";\" is a header line", Lines({";", ";", ";", ";", ";"}),
     "1 2 3 4 5", true, GenerationUnknown, DriveLineNone, ""},
};

// By label: the lines may stand anywhere in the header, however long it is.
const HeaderCase kLabelledCases[] = {
    {"device type at line 2, version at line 3",
     Lines({";Date: 1", ";Device type:\tKORVEL 4 Standard", ";Device version:\t10.4",
            ParameterLine(3, 0, "1")}),
     "1 2 3", true, Generation4, DriveLineStandard, "104"},
    {"KORVEL 3 anywhere in the device type, version from all its digits",
     Lines({";Device type: KORVEL 3 Vector", ";Device version: V 1.0.4"}), "1 2", true, Generation3,
     DriveLineVector, "104"},
    {"the header ends with the first parameter line",
     Lines({";a", ParameterLine(3, 0, "1"), ";Device type:\tKORVEL 4 Standard"}), "1", false,
     GenerationUnknown, DriveLineNone, ""},
    {"a device type after line 7 still counts",
     Lines({";1", ";2", ";3", ";4", ";5", ";6", ";7", ";8", ";Device type:\tKORVEL 4 Vector",
            ParameterLine(3, 0, "1")}),
     "1 2 3 4 5 6 7 8 9", true, Generation4, DriveLineVector, ""},
    {"no header", Lines({ParameterLine(3, 0, "1"), ";Device type: KORVEL 3"}), "", false,
     GenerationUnknown, DriveLineNone, ""},
    {"a later version line without a version keeps the earlier one",
     Lines({";Device version: 10.4", ";Device version: none"}), "1 2", false, GenerationUnknown,
     DriveLineNone, "104"},
};

std::string NumberList(const std::vector<std::size_t>& numbers) {
    std::string text;
    for (const std::size_t n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

void CheckCases(std::span<const HeaderCase> cases, HeaderLayout layout) {
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadHeader read = Read(c.bytes, layout);
        const DnlHeader& h = read.header;
        EXPECT_EQ(h.present, !c.bytes.empty() && c.bytes.front() == ';');
        EXPECT_EQ(NumberList(read.taken), c.taken);
        EXPECT_EQ(h.hasDeviceType, c.hasDeviceType);
        EXPECT_EQ(h.generation, c.generation);
        EXPECT_EQ(h.driveLine, c.driveLine);
        EXPECT_EQ(h.version, c.version);
        EXPECT_EQ(h.NamesOtherDevice(), c.hasDeviceType && c.generation == GenerationUnknown);
        // The lines kept are the lines taken that have a place among the seven, as UTF-8.
        for (std::size_t n = 1; n <= kHeaderLineCount; ++n) {
            const bool kept =
                std::find(read.taken.begin(), read.taken.end(), n) != read.taken.end();
            EXPECT_EQ(h.lines[n - 1], kept ? Cp1252ToUtf8(read.lines[n - 1]) : std::string())
                << "line " << n;
        }
    }
}

TEST(DnlHeader, FixedLayoutReadsLinesFourAndFiveByTheirColumns) {
    CheckCases(kFixedCases, HeaderLayout::FixedLines);
}

TEST(DnlHeader, LabelledLayoutFindsDeviceTypeAndVersionByTheirLabels) {
    CheckCases(kLabelledCases, HeaderLayout::Labelled);
}

// The version of a version line stands at columns 18 to 21: "10.4" gives "104".
TEST(DnlHeader, VersionOfVersionLine) {
    EXPECT_EQ(VersionOfVersionLine(";Device version:\t10.4"), "104");
    EXPECT_EQ(VersionOfVersionLine(";Device version: 98.9 and more"), "989");
    EXPECT_EQ(VersionOfVersionLine(";Device version:  10.4"), "");  // one column late
    EXPECT_EQ(VersionOfVersionLine(""), "");
}

}  // namespace
}  // namespace paramorph
