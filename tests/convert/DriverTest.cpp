// The driver: containment of failing rules, the lists, PropagateIndices, and the equality of
// ConvertKR4S and ConvertKR4V.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ConvertFixture.h"

namespace paramorph::testing {
namespace {

// --- Sets missing ----------------------------------------------------------------------------

TEST(ConvertDriver, WithoutBothSetsNothingHappens) {
    ConvertFixture f;
    f.Source(2, "12.5", "0.0");
    f.Target({.number = 1120, .decimals = 2, .upper = "650"});
    CConvert engine;
    engine.ConvertKR4S();  // no sets at all
    engine.SetColKR4(&f.kr4);
    engine.ConvertKR4V();  // only the target set
    EXPECT_EQ(f.Status(1120), ParTypeNotConverted);
    EXPECT_EQ(f.SValue(1120), "");
    EXPECT_EQ(engine.ColKR4(), &f.kr4);
    EXPECT_EQ(engine.ColKR3(), nullptr);
}

TEST(ConvertDriver, ATargetSetWithoutP0005SkipsRule1AndRunsRule2) {
    ConvertFixture f;
    AddFullCatalogue(f, {}, {5});
    f.K3(2).SetSValue("12.5");
    f.Run();
    EXPECT_EQ(f.SValue(1120), "12.50");
    EXPECT_EQ(f.Status(1120), ParTypeCopied);
}

// The 84 targets of the catalogue, in the order of the rules.
const int kCatalogueTargets[84] = {
    5,    1120, 1121, 1135, 1130, 1131, 1132, 1133, 1040, 701,  702,  703,  1000, 700,
    3,    1031, 1080, 1082, 1091, 1210, 1200, 1134, 758,  760,  761,  757,  756,  1071,
    1092, 1093, 1094, 1058, 1059, 1060, 1061, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
    731,  1215, 1216, 1217, 2170, 1236, 1232, 1233, 335,  1800, 1300, 1310, 1312, 10,
    310,  311,  305,  304,  307,  610,  640,  350,  2011, 2010, 2014, 2000, 2009, 100,
    840,  1113, 1055, 1035, 1036, 1110, 2200, 2280, 2285, 2271, 927,  2104, 970,  3900};

// With the neutral settings of the fixture every rule converts its target without a message:
// every one of the 84 rules ran and decided.
TEST(ConvertDriver, EveryRuleOfTheCatalogueConvertsItsTarget) {
    ConvertFixture f;
    AddFullCatalogue(f);
    f.Run();
    for (const int target : kCatalogueTargets) {
        SCOPED_TRACE(target);
        const int status = f.Status(target);
        EXPECT_TRUE(status == ParTypeConverted || status == ParTypeCopied);
        EXPECT_FALSE(f.Waiting(target));
        EXPECT_FALSE(f.K4(target).BadValue()) << f.SValue(target);
        EXPECT_EQ(f.SValue(target).find("Illegal"), std::string::npos) << f.SValue(target);
        EXPECT_EQ(f.SValue(target).find("possible"), std::string::npos) << f.SValue(target);
    }
    // Each rule writes only its own target: the set holds nothing else that changed.
    int converted = 0;
    for (const CParameterKR4& record : f.kr4) {
        if (record.index() == 0 && record.loginfo().ParType() != ParTypeNotConverted) ++converted;
    }
    EXPECT_EQ(converted, 84);
}

// --- Containment -----------------------------------------------------------------------------

// Every source holds a text that is no number: every rule that compares or computes ends at
// that step, the copies still copy, and the catalogue and the propagation still run to the end.
TEST(ConvertDriver, FailingRulesEndAloneAndKeepWhatTheyDid) {
    ConvertFixture f;
    AddFullCatalogue(f);
    for (CParameterKR3& source : f.kr3) {
        source.SetSDefault("0:0");
        source.SetSValue("x");
    }
    f.K4(1135).SetSValue("7.00");  // rule 4 fails on the text copied into P1121
    f.K4(1135).SetUserInputRequested(true);
    f.Run();

    // A rule that failed at its decision: lists set and the old value kept, but it converted
    // nothing, so the target waits for a decision instead of being marked converted.
    EXPECT_EQ(f.Status(1135), ParTypeNotConverted);
    EXPECT_TRUE(f.Waiting(1135));
    EXPECT_EQ(f.SValue(1135), "7.00");
    EXPECT_EQ(f.LinkList(1135), std::vector<int>{1121});
    EXPECT_EQ(f.Status(1210), ParTypeNotConverted);
    EXPECT_TRUE(f.Waiting(1210));
    EXPECT_EQ(f.SourceList(1210), (std::vector<int>{15, 18}));
    // P1000 failed as well and waits.
    EXPECT_EQ(f.Status(1000), ParTypeNotConverted);
    EXPECT_TRUE(f.Waiting(1000));
    // Copies took the text over; the last copy rule before the propagation ran.
    EXPECT_EQ(f.K4(1061).Value(), ParValue::Text("x"));
    EXPECT_EQ(f.Status(1061), ParTypeCopied);
    // Text into the connector input P1071 needs no comparison but the one with P24: failed,
    // and waits.
    EXPECT_EQ(f.SValue(1071), "");
    EXPECT_EQ(f.Status(1071), ParTypeNotConverted);
    // The propagation ran after all these failures.
    EXPECT_EQ(f.Status(1061, 2), ParTypeCopied);
    EXPECT_EQ(f.K4(1061, 2).Value(), ParValue::Text("x"));
}

TEST(ConvertDriver, ListsAreAppendedNeverCleared) {
    ConvertFixture f;
    AddFullCatalogue(f);
    f.Run();
    f.Run();
    EXPECT_EQ(f.SourceList(1000), (std::vector<int>{6, 24, 6, 24}));
    EXPECT_EQ(f.LinkList(1000), (std::vector<int>{701, 702, 703, 701, 702, 703}));
    EXPECT_EQ(f.SourceList(1005), (std::vector<int>{45, 46, 50, 45, 46, 50}));
}

// The list entries are the records of the sets themselves.
TEST(ConvertDriver, ListsHoldTheRecordsOfTheSets) {
    ConvertFixture f;
    AddFullCatalogue(f);
    f.Run();
    const CLogInfo& log = f.K4(761).loginfo();
    ASSERT_EQ(log.ColKR3Objects()->size(), 2u);
    EXPECT_EQ((*log.ColKR3Objects())[0], &f.K3(21));
    EXPECT_EQ((*log.ColKR3Objects())[1], &f.K3(23));
    ASSERT_EQ(log.ColKR4Objects()->size(), 2u);
    EXPECT_EQ((*log.ColKR4Objects())[0], &f.K4(758));
    EXPECT_EQ((*log.ColKR4Objects())[1], &f.K4(760));
}

// A rule whose branch writes nothing, or that reads a source value the file did not give,
// marks nothing converted: its target waits, and the other indices wait for the same reason.
TEST(ConvertDriver, NoTargetIsMarkedConvertedWithoutAValue) {
    ConvertFixture f;
    CParameterKR3& unread = f.Source(2, "", "0.0");
    unread.RefuseSValue({});  // the file gave no value for P2
    f.Source(3, "5.0", "0.0");
    f.Target({.number = 1120, .decimals = 2, .upper = "650", .indices = 3});
    f.Target({.number = 1121, .decimals = 2, .upper = "650", .indices = 3});
    f.Run();
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(f.Status(1120, index), ParTypeNotConverted);
        EXPECT_TRUE(f.Waiting(1120, index));
        EXPECT_EQ(f.SValue(1120, index), "");
        // The other indices name the unread source too, so the review can say why they wait.
        EXPECT_EQ(f.SourceList(1120, index), std::vector<int>{2});
        EXPECT_EQ(f.Status(1121, index), ParTypeCopied);
        EXPECT_EQ(f.SValue(1121, index), "5.00");
    }
}

// --- PropagateIndices ------------------------------------------------------------------------

TEST(PropagateIndices, CopiesValueStatusAndSharesTheListObjects) {
    ConvertFixture f;
    f.Source(2, "12.5", "0.0");
    f.Target({.number = 1120, .decimals = 2, .upper = "650", .indices = 4});
    f.Run();
    const CLogInfo& first = f.K4(1120, 0).loginfo();
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(f.SValue(1120, index), "12.50");
        EXPECT_EQ(f.Status(1120, index), ParTypeCopied);
        EXPECT_FALSE(f.Waiting(1120, index));
        const CLogInfo& log = f.K4(1120, index).loginfo();
        EXPECT_EQ(log.ColKR3Objects().get(), first.ColKR3Objects().get());
        EXPECT_EQ(log.ColKR4Objects().get(), first.ColKR4Objects().get());
    }
    // Appending through one record shows in all of them.
    f.K4(1120, 3).loginfo().ColKR3Objects()->push_back(&f.K3(2));
    EXPECT_EQ(f.SourceList(1120, 0), (std::vector<int>{2, 2}));
    EXPECT_EQ(f.SourceList(1120, 1), (std::vector<int>{2, 2}));
    f.K4(1120, 0).loginfo().ColKR4Objects()->push_back(&f.K4(1120, 0));
    EXPECT_EQ(f.LinkList(1120, 2), std::vector<int>{1120});
}

TEST(PropagateIndices, CarriesStatus1AndTheLinks) {
    ConvertFixture f;
    AddFullCatalogue(f);
    f.K3(6).SetSValue("0");
    f.K3(24).SetSValue("1");
    f.Run();
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(f.SValue(1000, index), "21");
        EXPECT_EQ(f.Status(1000, index), ParTypeConverted);
        EXPECT_EQ(f.LinkList(1000, index), (std::vector<int>{701, 702, 703}));
        EXPECT_EQ(f.SourceList(1000, index), (std::vector<int>{6, 24}));
    }
}

// A converted index 0 followed by a parameter no rule converts: the carrying stops at the
// unconverted index-0 record; its indices keep their own values, status and lists.
TEST(PropagateIndices, StopsAtAnUnconvertedIndexZero) {
    ConvertFixture f;
    f.Source(2, "12.5", "0.0");
    f.Target({.number = 1120, .decimals = 2, .upper = "650", .indices = 2});
    f.Target({.number = 9000, .upper = "100", .indices = 3, .value = "42"});
    f.Run();
    EXPECT_EQ(f.SValue(1120, 1), "12.50");
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(f.SValue(9000, index), "42");
        EXPECT_EQ(f.Status(9000, index), ParTypeNotConverted);
        EXPECT_TRUE(f.Waiting(9000, index));
        EXPECT_TRUE(f.SourceList(9000, index).empty());
        EXPECT_NE(f.K4(9000, index).loginfo().ColKR3Objects().get(),
                  f.K4(1120, 0).loginfo().ColKR3Objects().get());
    }
}

// The P0005 fall-back sets status 0 again: nothing is carried although its lists are filled.
TEST(PropagateIndices, DoesNotCarryTheFallBackOfP0005) {
    ConvertFixture f;
    f.Source(1, "5");
    f.Target(
        {.number = 5, .format = TargetFormat::Enum, .upper = "29", .indices = 2, .value = "22"});
    f.Run();
    EXPECT_EQ(f.SourceList(5, 0), std::vector<int>{1});
    EXPECT_EQ(f.Status(5, 1), ParTypeNotConverted);
    EXPECT_TRUE(f.Waiting(5, 1));
    EXPECT_TRUE(f.SourceList(5, 1).empty());
}

// A read-only index-0 record (status 5) carries nothing, and neither does a missing source.
TEST(PropagateIndices, ReadOnlyOrUnconvertedIndexZeroCarriesNothing) {
    ConvertFixture f;
    f.Source(2, "12.5", "0.0");
    f.Target({.number = 1120, .decimals = 2, .upper = "650", .indices = 2});
    f.Target({.number = 9001, .upper = "100", .readOnly = true, .indices = 2, .value = "7"});
    f.Target({.number = 1121, .decimals = 2, .upper = "650", .indices = 2, .value = "3.00"});
    f.Run();  // no P3: rule 3 ends at its look-ups
    EXPECT_EQ(f.Status(9001, 1), ParTypeReadOnly);
    EXPECT_EQ(f.SValue(9001, 1), "7");
    EXPECT_EQ(f.Status(1121, 1), ParTypeNotConverted);
    EXPECT_EQ(f.SValue(1121, 1), "3.00");
}

// Records of a parameter whose index-0 record is missing from the set never take over the
// value of the parameter before them.
TEST(PropagateIndices, OnlyCarriesWithinOneParameter) {
    ConvertFixture f;
    f.Source(2, "12.5", "0.0");
    f.Target({.number = 1120, .decimals = 2, .upper = "650", .indices = 2});
    // P9002 with the indices 1 and 2 only, right after the converted P1120.
    for (int index = 1; index <= 2; ++index) {
        auto record = std::make_unique<CParameterKR4>();
        record->SetNumber(9002);
        record->SetIndex(index);
        record->SetKey("9002." + std::to_string(index));
        record->SetDataType2(3);
        record->SetUpperLimit(ParValue::Int32(100));
        record->SetSValue("9");
        record->SetUserInputRequested(true);
        ASSERT_TRUE(f.kr4.Add(std::move(record)));
    }
    f.Run();
    EXPECT_EQ(f.SValue(1120, 1), "12.50");
    for (int index = 1; index <= 2; ++index) {
        EXPECT_EQ(f.SValue(9002, index), "9");
        EXPECT_EQ(f.Status(9002, index), ParTypeNotConverted);
        EXPECT_TRUE(f.Waiting(9002, index));
    }
}

// --- ConvertKR4V equals ConvertKR4S ----------------------------------------------------------

struct Snapshot {
    std::string key, svalue;
    ParValue value;
    int status;
    bool waiting, bad;
    std::vector<int> sources, links;
    bool operator==(const Snapshot&) const = default;
};

std::vector<Snapshot> TakeSnapshot(const ConvertFixture& f) {
    std::vector<Snapshot> all;
    for (const CParameterKR4& r : f.kr4) {
        all.push_back({r.key(), r.SValue(), r.Value(), r.loginfo().ParType(),
                       r.UserInputRequested(), r.BadValue(), f.SourceList(r.number(), r.index()),
                       f.LinkList(r.number(), r.index())});
    }
    return all;
}

TEST(ConvertDriver, ConvertKR4VGivesExactlyWhatConvertKR4SGives) {
    // Neutral sources, then varied ones: every source drawn from values that reach the
    // branches and messages of the rules, including an empty value and a text.
    const char* values[] = {"0",  "1",  "2",  "3",  "4",  "5",   "6",   "8", "9",
                            "11", "14", "16", "20", "-1", "250", "251", ""};
    std::mt19937 random(20240613);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        ConvertFixture s;
        ConvertFixture v;
        AddFullCatalogue(s);
        AddFullCatalogue(v);
        if (round > 0) {
            for (CParameterKR3& source : s.kr3) {
                const std::size_t pick = random() % (std::size(values) + 1);
                const bool text = pick == std::size(values);
                for (ConvertFixture* f : {&s, &v}) {
                    CParameterKR3& same = f->K3(source.number());
                    if (text) {
                        same.SetSDefault("0:0");
                        same.SetSValue("x");
                    } else {
                        same.SetSDefault("0");
                        same.SetSValue(values[pick]);
                    }
                }
            }
        }
        s.Run();
        v.RunVector();
        const std::vector<Snapshot> a = TakeSnapshot(s);
        const std::vector<Snapshot> b = TakeSnapshot(v);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << a[i].key;
        // The round did convert something.
        EXPECT_TRUE(std::any_of(s.kr4.begin(), s.kr4.end(), [](const CParameterKR4& r) {
            return r.loginfo().ParType() == ParTypeConverted;
        }));
    }
}

}  // namespace
}  // namespace paramorph::testing
