#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/ParameterSet.h"
#include "model/RecordKey.h"

namespace paramorph {
namespace {

std::unique_ptr<CParameterKR4> Record(int number, int index) {
    auto p = std::make_unique<CParameterKR4>();
    p->SetIdentity(number, index);
    return p;
}

TEST(KeyedCollection, LoadOrderLookupAndDuplicates) {
    ColKR4Set set;
    EXPECT_TRUE(set.Add(Record(1000, 0)));
    EXPECT_TRUE(set.Add(Record(700, 0)));
    EXPECT_TRUE(set.Add(Record(700, 1)));
    EXPECT_FALSE(set.Add(Record(700, 0)));  // duplicate key
    EXPECT_FALSE(set.Add(nullptr));
    ASSERT_EQ(set.Count(), 3u);
    std::vector<std::string> keys;
    for (auto& p : set) keys.push_back(p.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"1000.0", "700.0", "700.1"}));
    EXPECT_EQ(set.At(2).key(), "700.1");
    EXPECT_EQ(set.Find("700.1"), &set.At(2));
    EXPECT_EQ(set.Find("700.2"), nullptr);
    EXPECT_TRUE(set.Contains(std::string_view("1000.0")));
    // Positions are those of load order; an absent key gives Count().
    EXPECT_EQ(set.PositionOf("1000.0"), 0u);
    EXPECT_EQ(set.PositionOf("700.1"), 2u);
    EXPECT_EQ(set.PositionOf("700.2"), set.Count());
    EXPECT_EQ(ColKR4Set().PositionOf("1.0"), 0u);
}

TEST(KeyedCollection, AddressesStayStable) {
    ColKR3Set set;
    auto first = std::make_unique<CParameterKR3>();
    first->SetIdentity(1, 0);
    CParameterKR3* address = first.get();
    set.Add(std::move(first));
    for (int i = 2; i < 2000; ++i) {
        auto p = std::make_unique<CParameterKR3>();
        p->SetIdentity(i, 0);
        set.Add(std::move(p));
    }
    EXPECT_EQ(set.Find("1.0"), address);
    ColKR3Set moved = std::move(set);
    EXPECT_EQ(moved.Find("1.0"), address);
    moved.Clear();
    EXPECT_EQ(moved.Count(), 0u);
    EXPECT_EQ(moved.Find("1.0"), nullptr);
}

// Records built in place across several blocks (no size known, then a size too small), mixed
// with records handed over whole: every key leads to its record, addresses stay, load order
// is kept, and duplicates are refused whichever way they come.
TEST(KeyedCollection, InPlaceRecordsAcrossBlocksAndDuplicates) {
    ColKR4Set set;
    std::vector<CParameterKR4*> addresses;
    const auto build = [&](int number, int index) {
        return set.EmplaceWith([&](CParameterKR4& r) {
            r.SetIdentity(number, index);
            r.SetText("parameter " + std::to_string(number) + " with a name beyond SSO");
        });
    };
    for (int i = 0; i < 1000; ++i) {
        CParameterKR4* stored = build(i, i % 7);
        ASSERT_NE(stored, nullptr);
        addresses.push_back(stored);
        if (i == 500) set.Reserve(600);  // less than will come: later blocks still grow
        if (i % 100 == 0) {
            ASSERT_TRUE(set.Add(Record(5000 + i, 0)));
            addresses.push_back(&set.At(set.Count() - 1));
        }
    }
    EXPECT_EQ(build(10, 3), nullptr);  // "10.3" is there
    CParameterKR4 twice;
    twice.SetIdentity(999, 999 % 7);
    twice.SetText("kept");
    EXPECT_EQ(set.Emplace(std::move(twice)), nullptr);
    EXPECT_EQ(twice.text(), "kept");  // a refused record is not moved from
    EXPECT_FALSE(set.Add(Record(5000, 0)));
    EXPECT_EQ(set.Emplace(std::move(*Record(5100, 0))), nullptr);

    ASSERT_EQ(set.Count(), addresses.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        EXPECT_EQ(&set.At(i), addresses[i]);
        EXPECT_EQ(set.Find(addresses[i]->key()), addresses[i]) << addresses[i]->key();
    }
    EXPECT_EQ(set.Find("1000.0"), nullptr);
    EXPECT_EQ(set.Find("0.1"), nullptr);
    EXPECT_EQ(set.Find(""), nullptr);

    // A fill that throws leaves nothing behind.
    EXPECT_THROW(set.EmplaceWith([](CParameterKR4& r) {
        r.SetIdentity(7000, 0);
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(set.Find("7000.0"), nullptr);
    EXPECT_EQ(set.Count(), addresses.size());

    // Moving over a filled collection releases what it held and takes the other's records.
    ColKR4Set other;
    ASSERT_NE(other.EmplaceWith([](CParameterKR4& r) { r.SetIdentity(1, 0); }), nullptr);
    other = std::move(set);
    EXPECT_EQ(other.Find("1.0"), nullptr);
    EXPECT_EQ(other.Find(addresses.back()->key()), addresses.back());
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_EQ(set.Find(addresses.back()->key()), nullptr);
    EXPECT_NE(set.EmplaceWith([](CParameterKR4& r) { r.SetIdentity(2, 0); }), nullptr);
}

}  // namespace
}  // namespace paramorph

namespace paramorph {
namespace {

// Keys are "number.index" in decimal for every number a record can be given, written digit by
// digit in the files' range and by the general conversion outside it.
TEST(RecordKey, DecimalNumberAndIndex) {
    const struct {
        std::int32_t number, index;
        const char* key;
    } cases[] = {{0, 0, "0.0"},
                 {7, 9, "7.9"},
                 {10, 10, "10.10"},
                 {99, 100, "99.100"},
                 {947, 7, "947.7"},
                 {1000, 999, "1000.999"},
                 {9999, 1, "9999.1"},
                 {10000, 0, "10000.0"},
                 {-1, 0, "-1.0"},
                 {5, -12, "5.-12"},
                 {2147483647, -2147483647 - 1, "2147483647.-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RecordKey(c.number, c.index), c.key);
        CParameterKR4 record;
        record.SetIdentity(c.number, c.index);
        EXPECT_EQ(record.key(), c.key);
    }
}

}  // namespace
}  // namespace paramorph
