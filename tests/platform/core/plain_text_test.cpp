// ASCII case leaves other bytes as they are; a case-blind comparison needs the same length.
#include "platform/core/PlainText.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

TEST(PlainText, CaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(PlainText::upper("outline2 \xC3\xA9 [x]"), "OUTLINE2 \xC3\xA9 [X]");
  // '@' is the byte just before 'A', so a range check that is off by one would change it. The
  // bytes of É are above 0x7F and must pass through.
  EXPECT_EQ(PlainText::lower("Wolves \xC3\x89 @Z"), "wolves \xC3\x89 @z");
}

TEST(PlainText, SameIgnoringCaseWantsEveryByte) {
  EXPECT_TRUE(PlainText::same_ignoring_case("Builtin", "bUILTIN"));
  EXPECT_TRUE(PlainText::same_ignoring_case("", ""));
  EXPECT_FALSE(PlainText::same_ignoring_case("Builtin", "Builtins"));
  EXPECT_FALSE(PlainText::same_ignoring_case("Builti", "Builtin"));
  // These are é and É: equal length, and a pair only under Unicode case rules, so they count as
  // different here.
  EXPECT_FALSE(PlainText::same_ignoring_case("\xC3\xA9", "\xC3\x89"));
}

TEST(PlainText, NumbersAndListsReadAsAPersonWritesThem) {
  EXPECT_EQ(PlainText::number(0.5f), "0.5");
  EXPECT_EQ(PlainText::number(3), "3");
  EXPECT_EQ(PlainText::number(-0.2f), "-0.2");
  // An empty list gives an empty string, with no stray separator.
  EXPECT_EQ(PlainText::listed({}), "");
  EXPECT_EQ(PlainText::listed({"a"}), "a");
  EXPECT_EQ(PlainText::listed({"a", "b", "c"}), "a, b, c");
}

}  // namespace
}  // namespace brenvale
