// DRUVString: copy on write, growth by increments, and the edge cases of
// popping and flushing.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "support/core/DRUVRawString.h"
#include "support/core/DRUVString.h"

namespace {

using StringTest = BalancedTest;

TEST_F(StringTest, WritingToASharedStringLeavesTheOtherHolderAlone) {
  DRUVString* a = DRUVString::New(4, 4);
  a = a->Append("abc");
  DRUVString* b = a->Copy();
  EXPECT_EQ(b, a);
  EXPECT_EQ(a->GetReferenceCount(), 2);
  b = b->Append('d');
  EXPECT_NE(b, a);
  EXPECT_STREQ(a->GetAscii(), "abc");
  EXPECT_STREQ(b->GetAscii(), "abcd");
  EXPECT_EQ(a->GetReferenceCount(), 1);

  // Flushing a shared string gives a new empty one and keeps the text for
  // the other holder.
  DRUVString* c = a->Copy();
  c = c->Flush();
  EXPECT_NE(c, a);
  EXPECT_TRUE(c->IsEmpty());
  EXPECT_STREQ(a->GetAscii(), "abc");
  for (DRUVString* s : {a, b, c}) DRUVString::Delete(s);
}

TEST_F(StringTest, GrowsByWholeIncrements) {
  DRUVString* s = DRUVString::New(4, 10);
  s = s->Append("abc");  // needs 4 bytes: fits
  EXPECT_EQ(s->GetSize(), 4);
  s = s->Append('d');  // needs 5 + 1: one increment
  EXPECT_EQ(s->GetSize(), 14);
  s = s->Append("0123456789abcdef");  // needs 22: one more increment
  EXPECT_EQ(s->GetSize(), 24);
  EXPECT_STREQ(s->GetAscii(), "abcd0123456789abcdef");
  EXPECT_EQ(s->GetLength(), 20);
  char* copy = s->CopyAscii();
  EXPECT_STREQ(copy, s->GetAscii());
  DRUVRawString::Delete(copy);
  DRUVString::Delete(s);
}

TEST_F(StringTest, PopAndFlush) {
  DRUVString* s = DRUVString::New(8, 8);
  char c = 'x';
  s = s->PopChar(c);
  EXPECT_EQ(c, '\0');
  EXPECT_TRUE(s->IsEmpty());
  s = s->PushChar('a')->PushChar('b');
  s = s->PopChar(c);
  EXPECT_EQ(c, 'b');
  EXPECT_STREQ(s->GetAscii(), "a");
  EXPECT_EQ(s->Compare("a"), 0);
  EXPECT_GT(s->Compare(nullptr), 0);
  s = s->Flush();
  EXPECT_TRUE(s->IsEmpty());
  EXPECT_STREQ(s->GetAscii(), "");
  DRUVString::Delete(s);
}

}  // namespace
