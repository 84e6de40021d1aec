#include <gtest/gtest.h>

#include <random>

#include "DnlBuilders.h"
#include "FilesTestSupport.h"
#include "files/SourceDnlFile.h"
#include "model/ParameterSet.h"

namespace paramorph {
namespace {

using testing::Korvel3Header;
using testing::Lines;
using testing::ParameterLine;
using testing::RecordingSink;
using testing::TempFolder;

// A small source set as the loader builds it: identity, then the default text.
ColKR3Set MakeSourceSet() {
    ColKR3Set set;
    const struct {
        int number, index;
        const char* defaultText;
    } records[] = {{3, 0, "50.00"}, {112, 0, "5"}, {700, 0, "0"}, {700, 1, "0"}, {722, 0, "722:0"}};
    for (const auto& r : records) {
        auto record = std::make_unique<CParameterKR3>();
        record->SetIdentity(r.number, r.index);
        record->SetSDefault(r.defaultText);
        set.Add(std::move(record));
    }
    return set;
}

TEST(ReadSourceValues, StoresValuesPassesOverCommentsAndBadLines) {
    auto lines = Korvel3Header();
    const std::vector<std::string> body = {
        ParameterLine(3, 0, "12.5"),
        ";a comment between parameter lines",
        ParameterLine(700, 1, "25"),
        "",                              // empty line
        "07x0|000|00|               9",  // number column not a number
        "0700|0a0|00|               9",  // index column not a number
        "700|000|00|                9",  // number does not fill its columns
        ParameterLine(700, 0, "1.5"),    // refused by the integer record
        ParameterLine(999, 0, "1"),      // not in the set: message 50
        ParameterLine(112, 0, "5"),
        "0722|000|00|  755:1",  // shorter line: what there is of columns 13 to 28
        ";comment at the end",
        "   ",  // trailing blank line
    };
    lines.insert(lines.end(), body.begin(), body.end());
    TempFolder folder;
    const auto path = folder.Write("values.dnl", Lines(lines));

    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_TRUE(ReadSourceValues(path, set, sink));

    EXPECT_EQ(set.Find("3.0")->SValue(), "12.5");
    EXPECT_EQ(set.Find("3.0")->Value(), ParValue::Float64(12.5));
    EXPECT_EQ(set.Find("700.1")->Value(), ParValue::Int32(25));
    EXPECT_FALSE(set.Find("700.1")->BadValue());
    EXPECT_EQ(set.Find("700.0")->SValue(), "1.5");
    EXPECT_TRUE(set.Find("700.0")->BadValue());
    EXPECT_TRUE(set.Find("700.0")->Value().IsEmpty());
    EXPECT_EQ(set.Find("112.0")->Value(), ParValue::Int32(5));
    EXPECT_EQ(set.Find("722.0")->Value(), ParValue::Text("755:1"));

    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].number, 50);
    EXPECT_EQ(sink.entries[0].value, "999.0");
}

TEST(ReadSourceValues, OneMessageForEveryUnexpectedLineAndThePassGoesOn) {
    TempFolder folder;
    const auto path = folder.Write(
        "values.dnl", Lines({ParameterLine(999, 0, "1"), ParameterLine(1000, 2, "1"),
                             ParameterLine(999, 0, "2"), ParameterLine(3, 0, "7.25")}));
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_TRUE(ReadSourceValues(path, set, sink));
    ASSERT_EQ(sink.entries.size(), 3u);
    EXPECT_EQ(sink.entries[0].value, "999.0");
    EXPECT_EQ(sink.entries[1].value, "1000.2");
    EXPECT_EQ(sink.entries[2].value, "999.0");
    EXPECT_EQ(set.Find("3.0")->SValue(), "7.25");
}

TEST(ReadSourceValues, ValueTextIsDecodedFromWindows1252) {
    TempFolder folder;
    // A text value with a byte outside ASCII: stored as UTF-8 in the record.
    const auto path = folder.Write("values.dnl", Lines({"0722|000|00|          \xb5"
                                                        "755:1"}));
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    ReadSourceValues(path, set, sink);
    EXPECT_EQ(set.Find("722.0")->SValue(),
              "\xc2\xb5"
              "755:1");
}

TEST(ReadSourceValues, FileGoneBetweenThePassesChangesNoRecord) {
    TempFolder folder;
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_FALSE(ReadSourceValues(folder / "gone.dnl", set, sink));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].value, "Can't open file" + (folder / "gone.dnl").string());
    for (const CParameterKR3& record : set) EXPECT_TRUE(record.SValue().empty()) << record.key();
}

TEST(ReadSourceValues, BrokenFilesDoNotStopThePass) {
    std::mt19937 random(777);
    TempFolder folder;
    for (int i = 0; i < 30; ++i) {
        static constexpr char kAlphabet[] = "0123456789|; \r\n.:-x\0\xff";
        std::string bytes(1 + random() % 20000, ' ');
        for (char& c : bytes) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
        const auto path = folder.Write("b" + std::to_string(i) + ".dnl", bytes);
        ColKR3Set set = MakeSourceSet();
        RecordingSink sink;
        EXPECT_TRUE(ReadSourceValues(path, set, sink));
        for (const auto& entry : sink.entries) EXPECT_EQ(entry.number, 50);
    }
}

}  // namespace
}  // namespace paramorph
