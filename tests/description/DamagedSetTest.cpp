// Damaged description files are refused when loaded, with one message naming the file and the
// record or line, instead of giving a set with wrong or missing attributes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "support/DescriptionFixture.h"

namespace paramorph {
namespace {

using testsupport::RecordingSink;

const std::filesystem::path kDevice =
    std::filesystem::path(PARAMORPH_SAMPLES_DIR) / "install" / "Tessaro" / "System" / "device";

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DescriptionBytes ReadSet(const DescriptionFileSet& files) {
    return {Read(files.IndexPath()), Read(files.DescriptionPath()), Read(files.TextPath()),
            Read(files.DefaultPath())};
}

void PutI32At(std::string& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] =
            static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

struct Case {
    const char* name;
    bool target;  // the generation-4 set, else the generation-3 set
    std::function<void(DescriptionBytes&)> damage;
    const char* file;      // the file the message names
    std::string expected;  // a part of the message after the file name
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DamagedSet : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedSet, IsRefusedWithOneMessageNamingFileAndPlace) {
    const Case& c = GetParam();
    const DescriptionFileSet files =
        c.target ? DescriptionFileSet{kDevice / "Kr4s", "kr4s_", "012", ".eng"}
                 : DescriptionFileSet{kDevice / "Krst", "krst_", "031", ".eng"};
    DescriptionBytes bytes = ReadSet(files);
    c.damage(bytes);
    RecordingSink sink;
    bool ok = false;
    if (c.target) {
        TargetDescription loader;
        TargetParameterSet set;
        ok = loader.LoadTargetSetFromBytes(files, bytes, sink, set);
        EXPECT_EQ(set.ColKR4.Count(), 0u);
    } else {
        ColKR3Set set;
        ok = LoadSourceSetFromBytes(files, bytes, sink, set);
        EXPECT_EQ(set.Count(), 0u);
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(sink.Count(), 1u);
    ASSERT_EQ(sink.texts.size(), 1u);
    const std::string& text = sink.texts[0];
    const std::string file = (files.folder / (files.Stem() + c.file)).string();
    EXPECT_EQ(text.rfind(file, 0), 0u) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    EXPECT_NE(text.find("cannot be loaded"), std::string::npos) << text;
}

const Case kCases[] = {
    {"EmptyTargetDefaultFile", true, [](DescriptionBytes& b) { b.defaults.clear(); }, ".set",
     ": the file holds no parameter line."},
    {"EmptySourceDefaultFile", false, [](DescriptionBytes& b) { b.defaults = "\r\n  \r\n"; },
     ".set", ": the file holds no parameter line."},
    {"TargetDescriptionCutShort", true, [](DescriptionBytes& b) { b.description.resize(2610); },
     ".ppp", "is 2610 bytes long, which is not a whole number of 26-byte records"},
    {"SourceDescriptionEmpty", false, [](DescriptionBytes& b) { b.description.clear(); }, ".ppp",
     "is 0 bytes long"},
    // Cut by whole records: the records that lay in the cut part are pointed at from outside.
    {"TargetDescriptionCutByWholeRecords", true,
     [](DescriptionBytes& b) { b.description.resize(b.description.size() - 26); }, ".zzz",
     "ptrPPP = 2652 lies outside kr4s_012.ppp (2652 bytes)"},
    {"PtrPPPPastTheEnd", true, [](DescriptionBytes& b) { PutI32At(b.index, 2, 2678); }, ".zzz",
     ", record at byte 0 (parameter 3): ptrPPP = 2678 lies outside kr4s_012.ppp (2678 bytes)"},
    {"NegativePtrPPP", false, [](DescriptionBytes& b) { PutI32At(b.index, 18 + 2, -26); }, ".zzz",
     ", record at byte 18 ("},
    {"NameTextPastTheEnd", false,
     [](DescriptionBytes& b) { PutI32At(b.index, 6, static_cast<int>(b.text.size()) - 31); },
     ".zzz", ": ptrParText = "},
    {"IndexTextsPastTheEnd", true,
     [](DescriptionBytes& b) {
         PutI32At(b.index, 13 * 18 + 10, static_cast<int>(b.text.size()) - 2 * 34 - 31);
     },
     ".zzz", ", record at byte 234 (parameter 304): ptrFirstIndexText = "},
    {"ValueTextsPastTheEnd", true,
     [](DescriptionBytes& b) { PutI32At(b.index, 14, static_cast<int>(b.text.size()) - 32); },
     ".zzz", ", record at byte 0 (parameter 3): ptrFirstEnumText = "},
    {"NegativeIndexTextCount", true,
     [](DescriptionBytes& b) {
         // The .ppp record of parameter 304 (index record 13).
         const auto at = static_cast<unsigned char>(b.index[13 * 18 + 2]) |
                         static_cast<unsigned char>(b.index[13 * 18 + 3]) << 8;
         b.description[at + 4] = '\xFF';
         b.description[at + 5] = '\xFF';
     },
     ".ppp", "(parameter 304): the index text count -1 is out of range"},
    {"EmptyIndexFile", false, [](DescriptionBytes& b) { b.index.resize(17); }, ".zzz",
     ": the file holds no parameter record."},
    {"UnreadableDefaultLine", true,
     [](DescriptionBytes& b) { b.defaults.insert(0, "03x0 000    1\r\n"); }, ".set",
     ", line 1: the parameter number in columns 1 to 4 is not a number."},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSet, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The intact sample sets load: the checks refuse only what is damaged.
TEST(DamagedSet, TheIntactSampleSetsLoad) {
    for (const char* version : {"010", "012"}) {
        const DescriptionFileSet files{kDevice / "Kr4s", "kr4s_", version, ".deu"};
        RecordingSink sink;
        TargetDescription loader;
        TargetParameterSet set;
        EXPECT_TRUE(loader.LoadTargetSetFromBytes(files, ReadSet(files), sink, set)) << version;
        EXPECT_EQ(sink.Count(), 0u);
    }
    const DescriptionFileSet files{kDevice / "Krst", "krst_", "031", ".ita"};
    RecordingSink sink;
    ColKR3Set set;
    EXPECT_TRUE(LoadSourceSetFromBytes(files, ReadSet(files), sink, set));
    EXPECT_EQ(sink.Count(), 0u);
}

}  // namespace
}  // namespace paramorph
