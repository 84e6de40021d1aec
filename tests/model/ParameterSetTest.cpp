#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ParameterSet.h"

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

}  // namespace
}  // namespace paramorph
