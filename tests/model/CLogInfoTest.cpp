#include <gtest/gtest.h>

#include <memory>

#include "model/CLogInfo.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"

namespace paramorph {
namespace {

TEST(CLogInfo, FreshRecord) {
    const CLogInfo info;
    EXPECT_EQ(info.ParType(), ParTypeNotConverted);
    EXPECT_EQ(info.LogText(), "");
    EXPECT_EQ(info.PeekColKR3Objects(), nullptr);  // lists are created lazily
    EXPECT_EQ(info.PeekColKR4Objects(), nullptr);
    const auto first = info.ColKR3Objects();
    const auto second = info.ColKR3Objects();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);  // the same list object
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(info.PeekColKR3Objects(), first.get());
    EXPECT_EQ(info.ColKR4Objects(), info.ColKR4Objects());
}

TEST(CLogInfo, SharedListObjects) {
    CParameterKR3 source;
    source.SetIdentity(700, 0);
    CParameterKR4 other;
    CLogInfo a;
    CLogInfo b;
    a.ColKR3Objects()->push_back(&source);
    a.ColKR4Objects()->push_back(&other);
    b.SetColKR3Objects(a.ColKR3Objects());
    b.SetColKR4Objects(a.ColKR4Objects());
    CParameterKR3 later;
    a.ColKR3Objects()->push_back(&later);
    ASSERT_EQ(b.ColKR3Objects()->size(), 2u);
    EXPECT_EQ((*b.ColKR3Objects())[0]->key(), "700.0");
    EXPECT_EQ((*b.ColKR3Objects())[1], &later);
    EXPECT_EQ((*b.ColKR4Objects())[0], &other);
    b.SetColKR3Objects(nullptr);
    EXPECT_EQ(b.PeekColKR3Objects(), nullptr);
    EXPECT_EQ(a.ColKR3Objects()->size(), 2u);
}

TEST(CLogInfo, StatusAndText) {
    CLogInfo info;
    info.SetParType(ParTypeCopied);
    info.SetLogText("note");
    EXPECT_EQ(info.ParType(), 2);
    EXPECT_EQ(info.LogText(), "note");
    EXPECT_EQ(ParTypeConverted, 1);
    EXPECT_EQ(ParTypeUserInput, 3);
    EXPECT_EQ(ParTypeDefault, 4);
    EXPECT_EQ(ParTypeReadOnly, 5);
}

TEST(CLogInfo, EachTargetRecordOwnsItsOwn) {
    CParameterKR4 a;
    CParameterKR4 b;
    a.loginfo().ColKR3Objects()->push_back(nullptr);
    EXPECT_TRUE(b.loginfo().ColKR3Objects()->empty());
    EXPECT_NE(&a.loginfo(), &b.loginfo());
}

}  // namespace
}  // namespace paramorph
