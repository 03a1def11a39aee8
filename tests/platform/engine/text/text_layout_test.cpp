// Text a person may type: bidirectional order, Arabic joining, the fallback chain and control
// characters, laid out in a display font that has Latin only.
#include "platform/engine/text/TextLayout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/Utf8.hpp"
#include "platform/engine/text/FontLibrary.hpp"

namespace brenvale {
namespace {

constexpr const char* kBebas = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";

// A text shaped and placed in Bebas Neue at 64 units an em in a wide box.
struct Layout {
  ShapedText shaped;
  std::vector<PlacedChar> placed;

  // The middle of character i's quad, as the warp engine takes it.
  float mid_x(std::size_t i) const { return (placed[i].corners[0].x + placed[i].corners[2].x) / 2; }
  const ShapedChar& at(std::size_t i) const { return shaped.chars[i]; }
  // True when the characters [first, last] stand left to right (step > 0) or right to left.
  bool ordered(std::size_t first, std::size_t last, int step) const {
    for (std::size_t i = first; i < last; ++i)
      if ((mid_x(i + 1) - mid_x(i)) * step <= 0) return false;
    return true;
  }
};

class TextLayoutTest : public ::testing::Test {
 public:
  Layout lay(const std::u32string& text) {
    std::string utf8;
    for (char32_t c : text) utf8 += Utf8::encode(c);
    Layout out{shape_text(font, utf8), {}};
    out.placed = place_text(out.shaped, 64, {-1000, -100, 2000, 200}, LineAlign::Center);
    return out;
  }

  // The glyph the font gives c standing alone.
  std::uint32_t isolated_glyph(char32_t c) { return lay(std::u32string(1, c)).at(0).shaped.glyph; }

  FontLibrary library;
  FontAssetPtr font = library.load(kBebas).value_or(nullptr);
};

TEST_F(TextLayoutTest, EveryScriptReadsInItsDirection) {
  struct Case {
    const char* what;
    std::u32string text;
    std::function<void(const Layout&)> check;
  };
  const std::vector<Case> cases = {
      {"Latin", U"ABC", [](const Layout& l) { EXPECT_TRUE(l.ordered(0, 2, +1)); }},
      {"Hebrew", U"שלום",
       [](const Layout& l) {
         EXPECT_TRUE(l.ordered(0, 3, -1)) << "the first letter stands rightmost";
         EXPECT_EQ(l.at(0).material, 1) << "DejaVu Sans draws what Bebas lacks";
       }},
      {"Hebrew, then Latin: the line is right to left", U"שלום ABC",
       [](const Layout& l) {
         EXPECT_TRUE(l.ordered(0, 3, -1));
         EXPECT_TRUE(l.ordered(5, 7, +1));
         EXPECT_LT(l.mid_x(7), l.mid_x(3)) << "ABC stands left of the Hebrew word";
       }},
      {"Latin, Hebrew and digits", U"ABC שלום 123",
       [](const Layout& l) {
         EXPECT_TRUE(l.ordered(0, 2, +1));
         EXPECT_TRUE(l.ordered(4, 7, -1));
         EXPECT_TRUE(l.ordered(9, 11, +1)) << "numbers read left to right";
         // In a left-to-right line, numbers after Hebrew stay with it, on its left.
         EXPECT_LT(l.mid_x(2), l.mid_x(9));
         EXPECT_LT(l.mid_x(11), l.mid_x(7));
       }},
      {"Arabic joins", U"ببب",
       [this](const Layout& l) {
         EXPECT_TRUE(l.ordered(0, 2, -1));
         const std::uint32_t alone = isolated_glyph(U'ب');
         for (std::size_t i = 0; i < 3; ++i)
           EXPECT_NE(l.at(i).shaped.glyph, alone) << "letter " << i << " is not joined";
         EXPECT_NE(l.at(0).shaped.glyph, l.at(1).shaped.glyph) << "initial and medial forms";
         EXPECT_NE(l.at(1).shaped.glyph, l.at(2).shaped.glyph) << "medial and final forms";
       }},
      {"Arabic words and a space", U"شمس عليكم",
       [](const Layout& l) {
         EXPECT_TRUE(l.ordered(0, 2, -1));
         EXPECT_TRUE(l.ordered(4, 8, -1));
         EXPECT_LT(l.mid_x(4), l.mid_x(2)) << "the second word stands left of the first";
       }},
      {"lines are ordered one by one", U"ABC\nשלום",
       [](const Layout& l) {
         EXPECT_TRUE(l.ordered(0, 2, +1));
         EXPECT_TRUE(l.ordered(4, 7, -1));
         EXPECT_LT(l.placed[4].baseline, l.placed[0].baseline);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout l = lay(c.text);
    ASSERT_EQ(l.shaped.chars.size(), c.text.size()) << "one entry per character";
    for (std::size_t i = 0; i < c.text.size(); ++i)
      EXPECT_TRUE(l.at(i).visible || c.text[i] == U' ' || c.text[i] == U'\n') << i;
    c.check(l);
  }
}

TEST_F(TextLayoutTest, LamAlefKeepsAnEntryForEachLetterAndDrawsOnce) {
  Layout l = lay(U"سلا");  // seen, lam, alef: lam-alef may ligate even with ligatures off
  ASSERT_EQ(l.shaped.chars.size(), 3u);
  int drawn = 0;
  for (std::size_t i = 1; i < 3; ++i) drawn += l.at(i).visible ? 1 : 0;
  EXPECT_GE(drawn, 1);
  EXPECT_GT(l.mid_x(0), l.mid_x(1)) << "seen stands right of lam";
  for (std::size_t i = 1; i < 3; ++i)
    EXPECT_TRUE(l.at(i).visible || l.at(i).shaped.advance == 0) << "merged: takes no room";
}

TEST_F(TextLayoutTest, NoTypedCharacterDrawsAsABox) {
  const std::u32string texts[] = {
      U"中文字体", U"日本語のかな", U"한국어", U"😀🎉🚀👍",   U"★♥☂⚽", U"हिन्दी", U"ไทย",
      U"Ελληνικά", U"Русский",      U"€£¥₹",   U"❤️", U"ᚠᛇᚻ",  U"ꀀꀁ",  U"İstanbul",
  };
  for (const std::u32string& text : texts) {
    Layout l = lay(text);
    ASSERT_EQ(l.shaped.chars.size(), text.size());
    int visible = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const ShapedChar& c = l.at(i);
      if (!c.visible) continue;
      ++visible;
      EXPECT_NE(c.shaped.glyph, 0u) << Utf8::encode(text[i]) << " in " << Utf8::encode(text[0])
                                    << "... draws the missing-glyph box";
      EXPECT_TRUE(l.shaped.font_of(c.material).has_character(c.character));
    }
    EXPECT_GT(visible, 0);
  }
}

TEST_F(TextLayoutTest, VariationSelectorStaysWithItsEmojiAndDrawsNothing) {
  Layout l = lay(U"❤️A");  // U+2764 U+FE0F, then A
  ASSERT_EQ(l.shaped.chars.size(), 3u);
  EXPECT_TRUE(l.at(0).visible);
  EXPECT_FALSE(l.at(1).visible);
  EXPECT_EQ(l.at(1).material, l.at(0).material);
  EXPECT_EQ(l.at(2).material, 0);
  EXPECT_LT(l.mid_x(0), l.mid_x(2));
}

TEST(TypedText, ControlCharactersAreDroppedAndTheLineBreakKept) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"DEL",
       "AB\x7F"
       "C",
       "ABC"},
      {"C0 controls", std::string("A\x01\x02\x1B[0mB\x00", 9) + "C", "A[0mBC"},
      {"C1 controls",
       "A\xC2\x85"
       "B\xC2\x9F",
       "AB"},
      {"a tab is a space", "A\tB", "A B"},
      {"CR LF is one line break", "A\r\nB", "A\nB"},
      {"malformed UTF-8",
       "A\xFF"
       "B\xC3",
       "A\xEF\xBF\xBD"
       "B\xEF\xBF\xBD"},
      {"format characters stay",
       "\xE2\x80\x8F"
       "A\xE2\x80\x8D",
       "\xE2\x80\x8F"
       "A\xE2\x80\x8D"},
      {"typed text as it is", "Logo \xD7\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80",
       "Logo \xD7\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(typed_text(c.in), c.out) << c.what;
}

TEST_F(TextLayoutTest, ControlCharactersLeftInTheTextDrawNothingAndTakeNoRoom) {
  Layout with = lay(U"A\u007FB");
  Layout without = lay(U"AB");
  ASSERT_EQ(with.shaped.chars.size(), 3u);
  EXPECT_FALSE(with.at(1).visible);
  EXPECT_EQ(with.at(1).shaped.advance, 0);
  EXPECT_FLOAT_EQ(with.mid_x(2) - with.mid_x(0), without.mid_x(1) - without.mid_x(0));
}

// A name cut to a width keeps its start and its end around "…" and fits; one that fits, or
// an empty one, stays whole; a width below even "…" leaves "…" alone.
TEST_F(TextLayoutTest, ElidingInTheMiddleKeepsBothEndsAndFits) {
  const float size = 20;
  auto width_of = [&](const std::string& t) { return widest_line(shape_text(font, t), size); };
  const std::string name = "THE NIGHT WOLVES CLUB LOGO 12.PNG";
  const float whole = width_of(name);
  struct Case {
    std::string text;
    float width;
    std::string expected;  // empty: only the general rules
  } cases[] = {
      {name, whole, name}, {name, whole + 50, name}, {"", 10, ""},
      {name, 1, "\u2026"}, {name, whole * 0.5f, ""}, {name, whole - 1, ""},
  };
  for (const Case& c : cases) {
    const std::string cut = elide_middle(shape_text(font, c.text), size, c.width);
    SCOPED_TRACE(c.text + " in " + std::to_string(c.width) + ": " + cut);
    if (!c.expected.empty() || c.text.empty()) {
      EXPECT_EQ(cut, c.expected);
      continue;
    }
    EXPECT_LE(width_of(cut), c.width + 0.5f);
    const std::size_t dots = cut.find("\u2026");
    ASSERT_NE(dots, std::string::npos);
    const std::string head = cut.substr(0, dots), tail = cut.substr(dots + 3);
    EXPECT_TRUE(name.starts_with(head));
    EXPECT_TRUE(name.ends_with(tail));
    EXPECT_GE(head.size(), tail.size());
    EXPECT_LE(head.size() - tail.size(), 1u);
    EXPECT_FALSE(tail.empty());
  }
}

// Letter spacing puts its ems between each two characters of a line that take room, spaces
// among them, so each advance grows or shrinks by it, whichever way the line reads; the line
// stays centred, a mark keeps its place on its letter, and no spacing lays out as before.
TEST_F(TextLayoutTest, LetterSpacingMovesEachCharacterByItsEmsAndAMarkWithItsLetter) {
  const float size = 64;
  const Rect box{-1000, -100, 2000, 200};
  auto spaced = [&](const std::u32string& text, float spacing) {
    Layout out = lay(text);
    out.placed = place_text(out.shaped, size, box, LineAlign::Center, spacing);
    return out;
  };
  struct Case {
    const char* what;
    std::u32string text;
    int step;  // +1 left to right, -1 right to left
    int mark;  // the index of a mark on the character before it; -1 for none
  } cases[] = {
      {"two words", U"AB CD", 1, -1},
      {"an accent as a mark", U"Ne\u0301X", 1, 2},
      {"Hebrew with a vowel mark", U"\u05E9\u05DC\u05B8\u05D5\u05DD", -1, 2},
  };
  for (const Case& c : cases)
    for (float spacing : {-0.2f, 0.25f, 1.0f}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(spacing));
      const Layout flat = lay(c.text);
      const Layout wide = spaced(c.text, spacing);
      const std::size_t n = c.text.size();
      int room = 0;
      for (std::size_t i = 0; i < n; ++i) room += flat.at(i).shaped.advance != 0;
      EXPECT_NEAR(widest_line(wide.shaped, size, spacing) - widest_line(flat.shaped, size),
                  spacing * size * static_cast<float>(room - 1), 1e-3);
      // Between two neighbours that take room, one spacing more (or less).
      for (std::size_t i = 0; i + 1 < n; ++i) {
        if (static_cast<int>(i) + 1 == c.mark || static_cast<int>(i) == c.mark) continue;
        const float grew =
            (wide.mid_x(i + 1) - wide.mid_x(i)) - (flat.mid_x(i + 1) - flat.mid_x(i));
        EXPECT_NEAR(grew, c.step * spacing * size, 1e-3) << "after character " << i;
      }
      // The line as a whole stays where it was centred.
      EXPECT_NEAR(wide.mid_x(0) + wide.mid_x(n - 1), flat.mid_x(0) + flat.mid_x(n - 1), 1e-3);
      if (c.mark < 0) continue;
      const auto m = static_cast<std::size_t>(c.mark);
      ASSERT_EQ(flat.at(m).shaped.advance, 0) << "a mark takes no room";
      ASSERT_TRUE(flat.at(m).visible);
      EXPECT_NEAR(wide.placed[m].corners[0].x - wide.placed[m - 1].corners[0].x,
                  flat.placed[m].corners[0].x - flat.placed[m - 1].corners[0].x, 1e-3)
          << "the mark left its letter";
    }
  // No spacing is the layout as it always was, to the bit.
  const Layout flat = lay(U"NO SPACING");
  const Layout none = spaced(U"NO SPACING", 0);
  for (std::size_t i = 0; i < flat.placed.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(none.placed[i].corners[k].x, flat.placed[i].corners[k].x);
      EXPECT_EQ(none.placed[i].corners[k].y, flat.placed[i].corners[k].y);
    }
}

TEST(FontLibrary, TheChainFallsBackOnlyForwardSoNoTwoFontsHoldEachOther) {
  FontLibrary library;
  FontAssetPtr bebas = library.load(kBebas).value_or(nullptr);
  ASSERT_TRUE(bebas);
  const std::vector<FontAssetPtr>& chain = bebas->fallbacks();
  ASSERT_GE(chain.size(), 4u) << "DejaVu, FreeSans, Droid Sans Fallback, Symbola, Unifont";
  EXPECT_EQ(chain.front()->path(), FontLibrary::kFallbackFontPath);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i]->fallbacks().size(), chain.size() - i - 1) << chain[i]->path();
    EXPECT_EQ(library.load(chain[i]->path()).value_or(nullptr), chain[i]) << "one asset per file";
  }
}

}  // namespace
}  // namespace brenvale
