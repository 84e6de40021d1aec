/*
 * Exercises the conversion log that a record carries: a status, a note and two lists of plain
 * record pointers. A Col getter creates its list on first request and hands out the same object
 * afterwards, while a Peek getter only looks and may return null. Setting a list or copying a log
 * shares the list object, so additions made through one log show up in the other, whereas status
 * and note belong to each log alone.
 */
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
    // Asking through a const log creates the list too, so code that must not bring one into being
    // has to use the Peek getter.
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
    // This record is added through a only after b took over the list, so b can see two entries
    // only if both hold the same list object.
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
    // The codes are compared as plain numbers, so renumbering the constants fails here even if the
    // comparisons by name still pass.
    EXPECT_EQ(info.ParType(), 2);
    EXPECT_EQ(info.LogText(), "note");
    EXPECT_EQ(ParTypeConverted, 1);
    EXPECT_EQ(ParTypeUserInput, 3);
    EXPECT_EQ(ParTypeDefault, 4);
    EXPECT_EQ(ParTypeReadOnly, 5);
}

// A copy keeps the status and the note, and shares the list objects (as the record it was
// copied from did); changing the copy's note or lists leaves the original as it was.
TEST(CLogInfo, CopiesShareListsAndOwnTheirNote) {
    CParameterKR3 source;
    CLogInfo original;
    original.SetParType(ParTypeConverted);
    original.SetLogText("note");
    original.ColKR3Objects()->push_back(&source);
    CLogInfo copy(original);
    EXPECT_EQ(copy.ParType(), ParTypeConverted);
    EXPECT_EQ(copy.LogText(), "note");
    EXPECT_EQ(copy.PeekColKR3Objects(), original.PeekColKR3Objects());
    // The original was never asked for this list, and copying must not create it.
    EXPECT_EQ(copy.PeekColKR4Objects(), nullptr);
    copy.SetLogText("changed");
    copy.SetColKR3Objects(nullptr);
    EXPECT_EQ(original.LogText(), "note");
    ASSERT_NE(original.PeekColKR3Objects(), nullptr);
    EXPECT_EQ(original.PeekColKR3Objects()->size(), 1u);

    CLogInfo fresh;
    fresh = original;
    EXPECT_EQ(fresh.LogText(), "note");
    fresh = CLogInfo();  // back to a record without lists or note
    EXPECT_EQ(fresh.LogText(), "");
    EXPECT_EQ(fresh.PeekColKR3Objects(), nullptr);
    EXPECT_EQ(fresh.ParType(), ParTypeNotConverted);
    fresh.SetLogText("");  // an empty note needs no block
    EXPECT_EQ(fresh.LogText(), "");
}

TEST(CLogInfo, EachTargetRecordOwnsItsOwn) {
    CParameterKR4 a;
    CParameterKR4 b;
    // A null entry will do, since only the emptiness of the other record's list is looked at.
    a.loginfo().ColKR3Objects()->push_back(nullptr);
    EXPECT_TRUE(b.loginfo().ColKR3Objects()->empty());
    EXPECT_NE(&a.loginfo(), &b.loginfo());
}

}  // namespace
}  // namespace paramorph
