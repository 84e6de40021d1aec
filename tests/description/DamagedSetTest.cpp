// Damaged copies of the sample installation's description files: the load goes on where it can,
// each damaged file is named once (with the byte or line), and exactly the records whose
// description or default came from the damaged part are marked; every other record is the same as
// from the intact files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "RecordFacts.h"
#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "support/DescriptionFixture.h"

namespace paramorph {
namespace {

using testsupport::RecordingSink;

const std::filesystem::path kDevice =
    std::filesystem::path(PARAMORPH_SAMPLES_DIR) / "install" / "Tessaro" / "System" / "device";

const DescriptionFileSet kTargetFiles{kDevice / "Kr4s", "kr4s_", "012", ".eng"};
const DescriptionFileSet kSourceFiles{kDevice / "Krst", "krst_", "031", ".eng"};

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DescriptionBytes ReadSet(const DescriptionFileSet& files) {
    return {Read(files.IndexPath()), Read(files.DescriptionPath()), Read(files.TextPath()),
            Read(files.DefaultPath())};
}

std::int32_t I32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value =
            value << 8 | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

// The index file read here on its own: number, ptrPPP and ptrParText (0-based) of each record.
struct IndexEntry {
    int number;
    std::int32_t ppp;
    std::int32_t name;
};
std::vector<IndexEntry> ReadIndex(const std::string& bytes) {
    std::vector<IndexEntry> entries;
    for (std::size_t at = 0; at + 18 <= bytes.size(); at += 18) {
        const auto number = static_cast<std::int16_t>(
            static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
        entries.push_back({number, I32At(bytes, at + 2), I32At(bytes, at + 6)});
    }
    return entries;
}

int NumberOfKey(const std::string& key) { return std::stoi(key.substr(0, key.find('.'))); }

// The byte offset at which line `line` (1-based) of a default file starts.
std::size_t LineStart(const std::string& bytes, int line) {
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) at = bytes.find('\n', at) + 1;
    return at;
}

// What one load gave, record by record.
struct Loaded {
    bool ok = false;
    std::vector<std::string> keys;  // in set order
    std::set<std::string> marked;
    std::map<std::string, std::string> facts;  // key -> everything the description gave it
    std::vector<DamageEntry> damage;
    std::vector<std::string> texts;  // what the sink was told
};

std::string Facts(CParameterKR4& record) { return testing::TargetRecordFacts(record); }

std::string Facts(const CParameterKR3& record) {
    return record.text() + "|" + record.SDefault() + "|" + std::to_string(record.DataType()) + "|" +
           std::to_string(record.ReadOnly()) + "|" + std::to_string(record.isIndexed()) + "|" +
           record.dimension();
}

Loaded Load(bool target, DescriptionBytes bytes) {
    Loaded loaded;
    RecordingSink sink;
    const auto take = [&loaded](auto& record) {
        loaded.keys.push_back(record.key());
        if (record.DescriptionDamaged()) loaded.marked.insert(record.key());
        loaded.facts[record.key()] = Facts(record);
    };
    if (target) {
        TargetDescription loader;
        TargetParameterSet set;
        loaded.ok = loader.LoadTargetSetFromBytes(kTargetFiles, std::move(bytes), sink, set);
        for (CParameterKR4& record : set.ColKR4) take(record);
        loaded.damage = loader.LastDamage().Entries();
    } else {
        SourceDescription loader;
        ColKR3Set set;
        loader.OpenSourceDescriptionBytes(kSourceFiles, std::move(bytes));
        loaded.ok = loader.LoadSourceIndex(sink) && loader.LoadSourceParameters(set, sink);
        for (const CParameterKR3& record : set) {
            take(record);
            if (record.DescriptionDamaged()) {
                EXPECT_TRUE(record.BadValue()) << record.key();
            }
        }
        loaded.damage = loader.LastDamage().Entries();
    }
    EXPECT_TRUE(sink.messages.empty());
    loaded.texts = sink.texts;
    return loaded;
}

// A file named in the report: its extension, the kind and the byte or line (kAnyPlace: the
// place is not checked).
inline constexpr std::int64_t kAnyPlace = -2;
struct Named {
    const char* extension;
    DamageKind kind;
    std::int64_t place;
};

struct Case {
    const char* name;
    bool target;
    // Damages the bytes; returns what the report must name.
    std::function<std::vector<Named>(DescriptionBytes&)> damage;
    // Whether the record of a key must be marked, given the intact bytes; nothing when either is
    // right (the text file's groups of the target, worked out by the test of the whole set).
    std::function<std::optional<bool>(const std::string& key, const DescriptionBytes& intact)>
        marked;
    int addedRecords = 0;  // records more than intact (placeholders)
    // The default file was cut: one record per line left, and one for each parameter of the
    // index file that lost all its lines.
    bool countFromDefaultFile = false;
};

std::size_t CountFromDefaultFile(const DescriptionBytes& bytes) {
    std::set<int> numbers;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < bytes.defaults.size();) {
        numbers.insert(std::stoi(bytes.defaults.substr(at, 4)));
        ++lines;
        const std::size_t end = bytes.defaults.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    for (const IndexEntry& e : ReadIndex(bytes.index)) lines += numbers.count(e.number) == 0;
    return lines;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DamagedSet : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedSet, LoadsWhatItCanNamesTheFileAndMarksTheDamagedRecords) {
    const Case& c = GetParam();
    const DescriptionFileSet& files = c.target ? kTargetFiles : kSourceFiles;
    const DescriptionBytes intactBytes = ReadSet(files);
    const Loaded intact = Load(c.target, intactBytes);
    ASSERT_TRUE(intact.ok);
    ASSERT_TRUE(intact.marked.empty());

    DescriptionBytes bytes = intactBytes;
    const std::vector<Named> named = c.damage(bytes);
    const Loaded damaged = Load(c.target, bytes);

    // The load went on.
    ASSERT_TRUE(damaged.ok);
    EXPECT_EQ(damaged.keys.size(),
              c.countFromDefaultFile
                  ? CountFromDefaultFile(bytes)
                  : intact.keys.size() + static_cast<std::size_t>(c.addedRecords));

    // One report; each damaged file and kind named once, with its place.
    ASSERT_EQ(damaged.texts.size(), 1u);
    ASSERT_EQ(damaged.damage.size(), named.size()) << damaged.texts[0];
    for (const Named& n : named) {
        const std::string path = PathText(files.PathOf(n.extension));
        const auto entry =
            std::find_if(damaged.damage.begin(), damaged.damage.end(),
                         [&](const DamageEntry& e) { return e.kind == n.kind && e.path == path; });
        ASSERT_NE(entry, damaged.damage.end()) << n.extension << " " << damaged.texts[0];
        const std::int64_t place = n.place == kAnyPlace ? entry->place : n.place;
        EXPECT_EQ(entry->place, place) << n.extension;
        EXPECT_NE(damaged.texts[0].find(
                      "#" + std::to_string(kMessageFirstDamage + static_cast<int>(n.kind)) + " | " +
                      path + " | " + std::to_string(place) + " | "),
                  std::string::npos)
            << damaged.texts[0];
    }

    // Exactly the damaged records are marked; the others are what the intact files gave.
    for (const std::string& key : damaged.keys) {
        const bool isMarked = damaged.marked.count(key) != 0;
        if (const std::optional<bool> wanted = c.marked(key, intactBytes)) {
            EXPECT_EQ(isMarked, *wanted) << key;
        }
        if (!isMarked) {
            ASSERT_TRUE(intact.facts.count(key)) << key;
            EXPECT_EQ(damaged.facts.at(key), intact.facts.at(key)) << key;
        }
    }
    EXPECT_FALSE(damaged.marked.empty() && named.size() == 1 &&
                 named[0].kind != DamageKind::PartRecordAtEnd)
        << "damage that touches records marks one";
}

// Marks the records whose description record lies beyond `length` bytes of the .ppp file.
auto PppBeyond(std::size_t length) {
    return [length](const std::string& key, const DescriptionBytes& intact) -> std::optional<bool> {
        for (const IndexEntry& e : ReadIndex(intact.index)) {
            if (e.number == NumberOfKey(key)) return static_cast<std::size_t>(e.ppp) + 26 > length;
        }
        return true;
    };
}

// The lowest .ppp offset that lies beyond `length`.
std::int64_t FirstPppBeyond(const DescriptionBytes& bytes, std::size_t length) {
    std::int64_t first = -1;
    for (const IndexEntry& e : ReadIndex(bytes.index)) {
        if (static_cast<std::size_t>(e.ppp) + 26 > length && (first < 0 || e.ppp < first))
            first = e.ppp;
    }
    return first;
}

std::vector<Named> CutPpp(DescriptionBytes& b, std::size_t length) {
    std::vector<Named> named;
    if (length % 26 != 0)
        named.push_back(
            {".ppp", DamageKind::PartRecordAtEnd, static_cast<std::int64_t>(length - length % 26)});
    named.push_back({".ppp", DamageKind::BeyondEnd, FirstPppBeyond(b, length)});
    b.description.resize(length);
    return named;
}

auto Nothing() {
    return [](const std::string&, const DescriptionBytes&) -> std::optional<bool> { return false; };
}

auto Keys(std::set<std::string> keys) {
    return [keys](const std::string& key, const DescriptionBytes&) -> std::optional<bool> {
        return keys.count(key) != 0;
    };
}

auto Numbers(std::set<int> numbers) {
    return [numbers](const std::string& key, const DescriptionBytes&) -> std::optional<bool> {
        return numbers.count(NumberOfKey(key)) != 0;
    };
}

// The source's names are the only thing of the text file it reads: exactly the records whose
// name lies beyond `length` are marked. The target also reads index and value texts there.
auto NameBeyond(std::size_t length, bool exact) {
    return [length, exact](const std::string& key,
                           const DescriptionBytes& intact) -> std::optional<bool> {
        for (const IndexEntry& e : ReadIndex(intact.index)) {
            if (e.number != NumberOfKey(key)) continue;
            if (static_cast<std::size_t>(e.name) + 32 > length) return true;
            return exact ? std::optional<bool>(false) : std::nullopt;
        }
        return true;
    };
}

std::int64_t FirstNameBeyond(const DescriptionBytes& bytes, std::size_t length) {
    std::int64_t first = -1;
    for (const IndexEntry& e : ReadIndex(bytes.index)) {
        if (static_cast<std::size_t>(e.name) + 32 > length && (first < 0 || e.name < first))
            first = e.name;
    }
    return first;
}

// The numbers of the default file's lines from line `from` on.
std::set<int> NumbersFromLine(const std::string& defaults, int from) {
    std::set<int> numbers;
    const std::string rest = defaults.substr(LineStart(defaults, from));
    for (std::size_t at = 0; at + 4 <= rest.size(); at = rest.find('\n', at) + 1) {
        numbers.insert(std::stoi(rest.substr(at, 4)));
        if (rest.find('\n', at) == std::string::npos) break;
    }
    return numbers;
}

int NumberAtLine(const std::string& defaults, int line) {
    return std::stoi(defaults.substr(LineStart(defaults, line), 4));
}

std::set<int> NumbersBeforeLine(const std::string& defaults, int before) {
    return NumbersFromLine(defaults.substr(0, LineStart(defaults, before)), 1);
}

const Case kCases[] = {
    // .ppp (target 2678 bytes, 103 records; source 2080 bytes, 80 records)
    {"TargetPppOneTrailingByte", true,
     [](DescriptionBytes& b) {
         b.description += 'x';
         return std::vector<Named>{{".ppp", DamageKind::PartRecordAtEnd, 2678}};
     },
     Nothing()},
    {"TargetPppCutInsideTheLastRecord", true, [](DescriptionBytes& b) { return CutPpp(b, 2665); },
     PppBeyond(2665)},
    {"TargetPppCutByTenRecords", true, [](DescriptionBytes& b) { return CutPpp(b, 2678 - 260); },
     PppBeyond(2678 - 260)},
    {"TargetPppCutInHalf", true, [](DescriptionBytes& b) { return CutPpp(b, 1339); },
     PppBeyond(1339)},
    {"SourcePppCutToOneRecord", false, [](DescriptionBytes& b) { return CutPpp(b, 26); },
     PppBeyond(26)},
    {"SourcePppCutInsideARecord", false, [](DescriptionBytes& b) { return CutPpp(b, 1000); },
     PppBeyond(1000)},
    // Text files
    {"SourceTextCut", false,
     [](DescriptionBytes& b) {
         const std::vector<Named> named{{".eng", DamageKind::BeyondEnd, FirstNameBeyond(b, 1000)}};
         b.text.resize(1000);
         return named;
     },
     NameBeyond(1000, true)},
    {"TargetTextCutInHalf", true,
     [](DescriptionBytes& b) {
         b.text.resize(b.text.size() / 2);
         return std::vector<Named>{{".eng", DamageKind::BeyondEnd, kAnyPlace}};
     },
     NameBeyond(25874 / 2, false)},
    {"TargetTextCutByTenBytes", true,
     [](DescriptionBytes& b) {
         b.text.resize(b.text.size() - 10);
         return std::vector<Named>{{".eng", DamageKind::BeyondEnd, kAnyPlace}};
     },
     NameBeyond(25874 - 10, false)},
    // .zzz
    {"TargetIndexCutInsideItsLastRecord", true,
     [](DescriptionBytes& b) {
         // The last parameter's description is lost: its lines are parameters the index lacks.
         const int last = ReadIndex(b.index).back().number;
         const std::size_t line = b.defaults.find(std::to_string(last) + " 000");
         const auto lineNumber = static_cast<std::int64_t>(
             std::count(b.defaults.begin(), b.defaults.begin() + static_cast<std::ptrdiff_t>(line),
                        '\n') +
             1);
         b.index.resize(b.index.size() - 9);
         return std::vector<Named>{
             {".zzz", DamageKind::PartRecordAtEnd, static_cast<std::int64_t>(b.index.size() - 9)},
             {".set", DamageKind::NotInIndex, lineNumber}};
     },
     [](const std::string& key, const DescriptionBytes& intact) -> std::optional<bool> {
         return NumberOfKey(key) == ReadIndex(intact.index).back().number;
     }},
    {"SourceIndexNumberFlipped", false,
     [](DescriptionBytes& b) {
         // Record 5's number gains 0x4000: its lines lose their description, and the number the
         // index now lists has no line.
         b.index[5 * 18 + 1] = static_cast<char>(b.index[5 * 18 + 1] ^ 0x40);
         const int number = ReadIndex(ReadSet(kSourceFiles).index)[5].number;
         char head[8];
         std::snprintf(head, sizeof head, "%04d ", number);
         const std::size_t line = b.defaults.find(std::string("\n") + head);
         const auto lineNumber = static_cast<std::int64_t>(
             std::count(b.defaults.begin(),
                        b.defaults.begin() + static_cast<std::ptrdiff_t>(line) + 1, '\n') +
             1);
         return std::vector<Named>{{".set", DamageKind::NotInIndex, lineNumber},
                                   {".set", DamageKind::LastParameter, 83},
                                   {".set", DamageKind::MissingLines, 0}};
     },
     [](const std::string& key, const DescriptionBytes& intact) -> std::optional<bool> {
         const int number = ReadIndex(intact.index)[5].number;
         return NumberOfKey(key) == number || NumberOfKey(key) == (number ^ 0x4000) ||
                NumberOfKey(key) == NumberAtLine(intact.defaults, 83);
     },
     1},
    {"TargetIndexPointerFlipped", true,
     [](DescriptionBytes& b) {
         b.index[3 * 18 + 2 + 2] = static_cast<char>(b.index[3 * 18 + 2 + 2] ^ 0x10);
         return std::vector<Named>{{".ppp", DamageKind::BeyondEnd, I32At(b.index, 3 * 18 + 2)}};
     },
     [](const std::string& key, const DescriptionBytes& intact) -> std::optional<bool> {
         return NumberOfKey(key) == ReadIndex(intact.index)[3].number;
     }},
    {"TargetNegativeIndexTextCount", true,
     [](DescriptionBytes& b) {
         // The .ppp record of parameter 304 (index record 13).
         const auto at = static_cast<std::size_t>(I32At(b.index, 13 * 18 + 2));
         b.description[at + 4] = '\xFF';
         b.description[at + 5] = '\xFF';
         return std::vector<Named>{
             {".ppp", DamageKind::IndexTextCount, static_cast<std::int64_t>(at + 4)}};
     },
     Numbers({304})},
    // .set
    {"SourceSetNumberFlipped", false,
     [](DescriptionBytes& b) {
         // Line 1's number is no number: the line is not used, and its parameter (one line
         // only) comes back at the end without a default.
         // Lines are missing: the parameter of the last line (83) may have lost indices.
         b.defaults[1] = 'p';
         return std::vector<Named>{{".set", DamageKind::UnreadableLine, 1},
                                   {".set", DamageKind::LastParameter, 83},
                                   {".set", DamageKind::MissingLines, 0}};
     },
     [](const std::string& key, const DescriptionBytes& intact) -> std::optional<bool> {
         return NumberOfKey(key) == std::stoi(intact.defaults.substr(0, 4)) ||
                NumberOfKey(key) == NumberAtLine(intact.defaults, 83);
     }},
    {"TargetSetCutInHalfAtALineEnd", true,
     [](DescriptionBytes& b) {
         b.defaults.resize(LineStart(b.defaults, 124));
         return std::vector<Named>{{".set", DamageKind::LastParameter, 123},
                                   {".set", DamageKind::MissingLines, 0}};
     },
     [](const std::string& key, const DescriptionBytes& intact) -> std::optional<bool> {
         // Lines lost, and the parameter at the cut may have lost indices.
         const std::set<int> kept = NumbersBeforeLine(intact.defaults, 124);
         return kept.count(NumberOfKey(key)) == 0 ||
                NumberOfKey(key) == NumberAtLine(intact.defaults, 123);
     },
     0, true},
    {"TargetSetCutInsideALine", true,
     [](DescriptionBytes& b) {
         // Line 60 keeps number, index and 2 characters of its default.
         // When line 59 holds an earlier index of the same parameter, it is marked as well.
         std::vector<Named> named{{".set", DamageKind::LineCut, 60}};
         if (NumberAtLine(b.defaults, 59) == NumberAtLine(b.defaults, 60))
             named.push_back({".set", DamageKind::LastParameter, 60});
         named.push_back({".set", DamageKind::MissingLines, 0});
         b.defaults.resize(LineStart(b.defaults, 60) + 14);
         return named;
     },
     [](const std::string& key, const DescriptionBytes& intact) -> std::optional<bool> {
         const std::set<int> kept = NumbersBeforeLine(intact.defaults, 60);
         const int line60 = std::stoi(intact.defaults.substr(LineStart(intact.defaults, 60), 4));
         const int index60 =
             std::stoi(intact.defaults.substr(LineStart(intact.defaults, 60) + 5, 3));
         if (key == std::to_string(line60) + "." + std::to_string(index60)) return true;
         return kept.count(NumberOfKey(key)) == 0 || NumberOfKey(key) == line60;
     },
     0, true},
    {"TargetSetWithAForeignLine", true,
     [](DescriptionBytes& b) {
         b.defaults.insert(LineStart(b.defaults, 3), "9999 000    1               \r\n");
         return std::vector<Named>{{".set", DamageKind::NotInIndex, 3}};
     },
     Keys({"9999.0"}), 1},
    {"SourceSetWithAForeignLine", false,
     [](DescriptionBytes& b) {
         b.defaults += "9998 000    7               \r\n";
         return std::vector<Named>{{".set", DamageKind::NotInIndex, 84}};
     },
     Keys({"9998.0"}), 1},
    {"TargetSetWithALineTwice", true,
     [](DescriptionBytes& b) {
         const std::size_t start = LineStart(b.defaults, 10);
         const std::string line = b.defaults.substr(start, LineStart(b.defaults, 11) - start);
         b.defaults.insert(LineStart(b.defaults, 20), line);
         return std::vector<Named>{{".set", DamageKind::GivenTwice, 20}};
     },
     [](const std::string& key, const DescriptionBytes& intact) -> std::optional<bool> {
         const std::size_t start = LineStart(intact.defaults, 10);
         return key == std::to_string(std::stoi(intact.defaults.substr(start, 4))) + "." +
                           std::to_string(std::stoi(intact.defaults.substr(start + 5, 3)));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSet, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage that leaves nothing to describe still refuses the load with one message naming the file.
struct Refusal {
    const char* name;
    bool target;
    std::function<void(DescriptionBytes&)> damage;
    const char* file;
    std::string expected;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedSet : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedSet, IsRefusedWithOneMessageNamingTheFile) {
    const Refusal& c = GetParam();
    const DescriptionFileSet& files = c.target ? kTargetFiles : kSourceFiles;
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
    EXPECT_EQ(text, PathText(files.folder / (files.Stem() + c.file)) + c.expected +
                        " The parameter descriptions cannot be loaded.");
}

const Refusal kRefusals[] = {
    {"EmptyTargetDefaultFile", true, [](DescriptionBytes& b) { b.defaults.clear(); }, ".set",
     ": the file holds no parameter line."},
    {"SourceDefaultFileOfBlankLines", false, [](DescriptionBytes& b) { b.defaults = "\r\n  \r\n"; },
     ".set", ": the file holds no parameter line."},
    {"EmptySourceDescriptionFile", false, [](DescriptionBytes& b) { b.description.clear(); },
     ".ppp", ": the file holds no parameter description."},
    {"IndexFileWithoutAWholeRecord", false, [](DescriptionBytes& b) { b.index.resize(17); }, ".zzz",
     ": the file holds no parameter record."},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSet, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The intact sample sets load without a word and without a marked record.
TEST(DamagedSet, TheIntactSampleSetsLoad) {
    for (const char* version : {"010", "012"}) {
        const DescriptionFileSet files{kDevice / "Kr4s", "kr4s_", version, ".deu"};
        RecordingSink sink;
        TargetDescription loader;
        TargetParameterSet set;
        EXPECT_TRUE(loader.LoadTargetSetFromBytes(files, ReadSet(files), sink, set)) << version;
        EXPECT_EQ(sink.Count(), 0u);
        EXPECT_TRUE(loader.LastDamage().Empty());
        for (const CParameterKR4& record : set.ColKR4) EXPECT_FALSE(record.DescriptionDamaged());
    }
    const DescriptionFileSet files{kDevice / "Krst", "krst_", "031", ".ita"};
    RecordingSink sink;
    ColKR3Set set;
    EXPECT_TRUE(LoadSourceSetFromBytes(files, ReadSet(files), sink, set));
    EXPECT_EQ(sink.Count(), 0u);
    for (const CParameterKR3& record : set) EXPECT_FALSE(record.DescriptionDamaged());
}

}  // namespace
}  // namespace paramorph
