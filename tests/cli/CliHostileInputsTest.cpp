// paramorph-cli on hostile inputs, each a small edit of a sample file, a sample description file
// or the registry: the exit status, the message naming the file and line, and no value that
// cannot be read written into the target file or its log.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CliTestSupport.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;

const fs::path kSamples(PARAMORPH_SAMPLES_DIR);

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The sample file with the value field (columns 13 to 28) of line `lineNumber` replaced.
std::string WithValue(std::string dnl, int lineNumber, const std::string& value) {
    std::size_t start = 0;
    for (int i = 1; i < lineNumber; ++i) start = dnl.find("\r\n", start) + 2;
    const std::size_t end = dnl.find("\r\n", start);
    const std::string field =
        value.size() >= 16 ? value : std::string(16 - value.size(), ' ') + value;
    dnl.replace(start + 12, end - start - 12, field);
    return dnl;
}

struct Case {
    const char* name;
    // Edits the copies in the run folder: conveyor.dnl, tessaro.reg, install/...
    std::function<void(const fs::path& folder)> edit;
    int status;
    std::vector<std::string> messages;  // each must appear in the standard error
    std::string notWritten;             // must appear in neither target file nor log ("": none)
    bool saved;                         // the target file is written
};

const fs::path kKrst = fs::path("install/Tessaro/System/device/Krst");
const fs::path kKr4s = fs::path("install/Tessaro/System/device/Kr4s");

std::string Sample() { return ReadBytes(kSamples / "dnl" / "conveyor.dnl"); }

auto Value(int line, std::string value) {
    return [line, value](const fs::path& folder) {
        Write(folder / "conveyor.dnl", WithValue(Sample(), line, value));
    };
}

const std::string kBadValue = " cannot be read for this parameter and is not used.";

const Case kCases[] = {
    {"OverflowingDecimal",
     Value(37, "1e309"),
     0,
     {"conveyor.dnl, line 37: the value \"1e309\" of parameter 41.0" + kBadValue},
     "1e309",
     true},
    {"NotANumber",
     Value(37, "NaN"),
     0,
     {"conveyor.dnl, line 37: the value \"NaN\" of parameter 41.0" + kBadValue},
     "NaN",
     true},
    {"Infinite",
     Value(62, "inf"),
     0,
     {"conveyor.dnl, line 62: the value \"inf\" of parameter 82.0" + kBadValue},
     "inf",
     true},
    {"TwentyDigits",
     Value(62, "12345678901234567890"),
     0,
     {"conveyor.dnl, line 62: the value \"12345678901234567890\" of parameter 82.0 runs past "
      "its 16-character field and is not used."},
     "1234567890123456",
     true},
    {"DecimalComma",
     Value(62, "1,395"),
     0,
     {"conveyor.dnl, line 62: the value \"1,395\" of parameter 82.0" + kBadValue},
     "1,395",
     true},
    {"DigitGrouping",
     Value(62, "1.395,00"),
     0,
     {"conveyor.dnl, line 62: the value \"1.395,00\" of parameter 82.0" + kBadValue},
     "1.395,00",
     true},
    {"NulBytes",
     Value(41, std::string("\0\0-2", 4)),
     0,
     {"conveyor.dnl, line 41: the value \"?\?-2\" of parameter 45.0" + kBadValue},
     std::string("\0", 1),
     true},
    {"KeyGivenTwice",
     [](const fs::path& folder) {
         Write(folder / "conveyor.dnl", Sample() + "0045|000|00|               3\r\n");
     },
     0,
     {"conveyor.dnl, line 91: parameter 45.0 is given a second time (first in "
      "line 41); the value of line 91 is used."},
     "",
     true},
    {"ManyUnknownKeys",
     [](const fs::path& folder) {
         std::string dnl = Sample();
         for (int i = 0; i < 25; ++i)
             dnl += "0999|" + std::string(i < 10 ? "00" : "0") + std::to_string(i) +
                    "|00|               1\r\n";
         Write(folder / "conveyor.dnl", dnl);
     },
     0,
     {"conveyor.dnl, line 91: DNL file read contains unexpected PNO = 999.0 !",
      "conveyor.dnl, line 110: DNL file read contains unexpected PNO = 999.19 !",
      "conveyor.dnl: … and 5 more lines like this."},
     "",
     true},
    {"ByteOrderMark",
     [](const fs::path& folder) { Write(folder / "conveyor.dnl", "\xEF\xBB\xBF" + Sample()); },
     0,
     {},
     "",
     true},
    {"EmptyTargetDefaultFile",
     [](const fs::path& folder) { Write(folder / kKr4s / "kr4s_012.set", ""); },
     1,
     {"kr4s_012.set: the file holds no parameter line. The parameter descriptions cannot be "
      "loaded."},
     "",
     false},
    {"EmptySourceDefaultFile",
     [](const fs::path& folder) { Write(folder / kKrst / "krst_031.set", ""); },
     1,
     {"krst_031.set: the file holds no parameter line."},
     "",
     false},
    {"DescriptionCutShort",
     [](const fs::path& folder) { fs::resize_file(folder / kKr4s / "kr4s_012.ppp", 2610); },
     0,
     // The load goes on; the file is named, and the parameters it lost need attention.
     {"kr4s_012.ppp, byte 2600: the file ends inside a record (2610 bytes long)",
      "kr4s_012.ppp, byte 2600: the file is 2610 bytes long, but parameter 2280 is described "
      "from this byte on",
      ": Warning: P2280.0 (PI proportional gain): description file damaged"},
     "",
     true},
    {"PtrPPPPastTheEnd",
     [](const fs::path& folder) {
         std::string index = ReadBytes(folder / kKr4s / "kr4s_012.zzz");
         index[2] = '\x76';  // 2678, the length of the .ppp
         index[3] = '\x0A';
         index[4] = index[5] = '\0';
         Write(folder / kKr4s / "kr4s_012.zzz", index);
     },
     0,
     {"kr4s_012.ppp, byte 2678: the file is 2678 bytes long, but parameter 3 is described from "
      "this byte on",
      ": Warning: P3.0 (User access level): description file damaged"},
     "",
     true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CliHostileInputs : public ::testing::TestWithParam<Case> {};

TEST_P(CliHostileInputs, ReportedAndNoWrongValueWritten) {
    const Case& c = GetParam();
    TempDir dir;
    fs::copy(kSamples / "install", dir / "install", fs::copy_options::recursive);
    fs::copy_file(kSamples / "tessaro.reg", dir / "tessaro.reg");
    Write(dir / "conveyor.dnl", Sample());
    c.edit(dir.Path());

    const RunResult run = RunCliIn(
        dir.Path(), {"convert", "--registry", "tessaro.reg", "-o", "out.dnl", "conveyor.dnl"});
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& message : c.messages)
        EXPECT_NE(run.err.find(message), std::string::npos) << message << "\nin:\n" << run.err;
    if (c.messages.empty()) {
        // Nothing but the review's warnings about the sample's own open values.
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(line.find(": Warning: "), std::string::npos) << line;
    }
    EXPECT_EQ(fs::exists(dir / "out.dnl"), c.saved);
    if (!c.saved) return;
    const std::string target = ReadBytes(dir / "out.dnl");
    const std::string log = ReadBytes(dir / "out.log");
    // The target file has its header like the sample's (a byte order mark hides nothing).
    EXPECT_EQ(target.rfind(";", 0), 0u);
    if (!c.notWritten.empty()) {
        EXPECT_EQ(target.find(c.notWritten), std::string::npos);
        // The log shows the source value as read beside the targets made from it, but never as a
        // converted value.
        std::size_t start = 0;
        while (start < log.size()) {
            const std::size_t end = std::min(log.find("\r\n", start), log.size());
            const std::string_view line(log.data() + start, end - start);
            if (line.starts_with("C :")) {
                EXPECT_EQ(line.find(c.notWritten), line.npos) << line;
            }
            start = end + 2;
        }
    }
    // Nothing the file held reaches the files written as a control character.
    for (const std::string* bytes : {&target, &log}) {
        for (const char ch : *bytes) {
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte >= 0x20 || ch == '\r' || ch == '\n' || ch == '\t') << int(byte);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliHostileInputs, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every value of the sample unreadable (but the drive type's): hundreds of targets wait. Each kind
// of warning lists its first 20 lines and counts the rest in one line; --json still lists every
// record, and the counts of the two agree. A target without a value shows no " = ".
TEST(CliHostileWarnings, EachKindListsTwentyLinesAndCountsTheRest) {
    TempDir dir;
    fs::copy(kSamples / "install", dir / "install", fs::copy_options::recursive);
    fs::copy_file(kSamples / "tessaro.reg", dir / "tessaro.reg");
    // Every value but r112 unreadable: most targets wait for a source value that was not read.
    std::string dnl = Sample();
    for (std::size_t start = 0; start < dnl.size();) {
        const std::size_t end = std::min(dnl.find("\r\n", start), dnl.size());
        const bool parameterLine = end - start >= 28 && dnl[start + 4] == '|';
        if (parameterLine && dnl.compare(start, 4, "0112") != 0)
            dnl.replace(start + 12, 16, std::string(15, ' ') + "x");
        start = end + 2;
    }
    Write(dir / "conveyor.dnl", dnl);
    // The rule branches as they are: 82 rule messages stand where values belong.
    fs::copy_file(kSamples / "dnl" / "rule-branches.dnl", dir / "rule-branches.dnl");

    const struct {
        const char* source;
        const char* jsonReason;
        const char* text;
    } kinds[] = {{"conveyor.dnl", "bad source value", "source value could not be read"},
                 {"rule-branches.dnl", "message", "rule message instead of a value"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.text);
        const RunResult run = RunCliIn(dir.Path(), {"convert", "--registry", "tessaro.reg",
                                                    "--json", "-o", "out.dnl", kind.source});
        ASSERT_EQ(run.status, 0) << run.err;
        std::size_t inJson = 0;
        const std::string jsonKey = std::string("\"reason\": \"") + kind.jsonReason + "\"";
        for (std::size_t at = run.out.find(jsonKey); at != std::string::npos;
             at = run.out.find(jsonKey, at + 1))
            ++inJson;
        ASSERT_GT(inJson, 20u) << run.out;

        std::size_t listed = 0;
        std::istringstream lines(run.err);
        const std::string prefix = std::string(kind.source) + ": Warning: P";
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(prefix) && line.ends_with(std::string("): ") + kind.text))
                ++listed;
            EXPECT_EQ(line.find(" =  ("), std::string::npos) << line;
        }
        EXPECT_EQ(listed, 20u);
        const std::string more = std::string(kind.source) + ": Warning: " + kind.text + ": … and " +
                                 std::to_string(inJson - 20) + " more lines like this.\n";
        EXPECT_NE(run.err.find(more), std::string::npos) << more << "in:\n" << run.err;
        // The value pass summarises its own report the same way.
        if (std::string_view(kind.source) == "conveyor.dnl") {
            EXPECT_NE(run.err.find("… and "), std::string::npos) << run.err;
        }
    }
}

// A registry path that is no registry file ends the run with one message naming it, never with
// an abort.
TEST(CliHostileRegistry, FolderAndDeviceAreRefusedWithOneMessage) {
    TempDir dir;
    fs::create_directory(dir / "folder.reg");
    Write(dir / "conveyor.dnl", Sample());
    for (const char* registry : {"folder.reg", "/dev/zero"}) {
        SCOPED_TRACE(registry);
        RunResult run = RunCliIn(dir.Path(), {"convert", "--registry", registry, "conveyor.dnl"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("Cannot read the registry file " + std::string(registry) + ": ", 0),
                  0u)
            << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        run = RunCliIn(dir.Path(), {"convert", "conveyor.dnl"}, {{"PARAMORPH_REGISTRY", registry}});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(registry), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace paramorph
