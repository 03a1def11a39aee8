// Plain text drawing: colour and alignment in the rectangle.
#include "platform/engine/ui/TextView.hpp"

#include <gtest/gtest.h>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/TextLayout.hpp"

namespace brenvale {
namespace {

// The screen columns (origin left) that hold any pixel other than the black background.
std::pair<int, int> ink_columns(const Engine& engine) {
  TexturePtr shot = engine.read_pixels({0, 0, 200, 200});
  int lo = 200, hi = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (shot->pixel(x, y) != Color32{0, 0, 0, 255}) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

class TextViewDrawing : public ::testing::TestWithParam<TextAlign> {};

TEST_P(TextViewDrawing, InkSitsAtTheAlignedSideInTheColour) {
  EngineOptions options;
  options.width = options.height = 200;
  Engine engine(options);
  TextView* view = nullptr;
  engine.register_screen(0, "t", [&](Node& root) {
    Node& n = root.create_child("Text");
    n.rect().place({0.5f, 0.5f}, {0, 0}, {160, 80});  // x from 20 to 180
    view = &n.add_component<TextView>();
    view->set_text("II");
    view->set_font_size(60);
    view->set_color({0, 1, 0, 1});
    view->set_align(GetParam());
  });
  engine.set_clear_color({0, 0, 0, 1});
  engine.load_screen(0);
  engine.frame();
  auto [lo, hi] = ink_columns(engine);
  ASSERT_LE(lo, hi) << "nothing drawn";
  switch (GetParam()) {
    case TextAlign::Left:
      EXPECT_NEAR(lo, 25, 6);
      break;
    case TextAlign::Center:
      EXPECT_NEAR((lo + hi) * 0.5, 100, 3);
      break;
    case TextAlign::Right:
      EXPECT_NEAR(hi, 175, 6);
      break;
  }
  TexturePtr row = engine.read_pixels({0, 100, 200, 1});
  bool pure = false;
  for (int x = lo; x <= hi; ++x) pure = pure || row->pixel(x, 0) == Color32{0, 255, 0, 255};
  EXPECT_TRUE(pure) << "the stems are filled with the view's colour";
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextViewDrawing,
                         ::testing::Values(TextAlign::Left, TextAlign::Center, TextAlign::Right));

// Draws text in a view 120 units wide at the middle of a 200 x 200 screen.
TexturePtr drawn(const std::string& text, bool elides, float size = 20, float smallest = 1) {
  EngineOptions options;
  options.width = options.height = 200;
  Engine engine(options);
  engine.register_screen(0, "t", [&](Node& root) {
    Node& n = root.create_child("Text");
    n.rect().place({0.5f, 0.5f}, {0, 0}, {120, 40});  // x from 40 to 160
    auto& view = n.add_component<TextView>();
    view.set_text(text);
    view.set_font_size(size);
    view.set_elides(elides);
    view.set_smallest_scale(smallest);
  });
  engine.set_clear_color({0, 0, 0, 1});
  engine.load_screen(0);
  engine.frame();
  return engine.read_pixels({0, 0, 200, 200});
}

std::vector<std::uint8_t> bytes(const TexturePtr& t) {
  return {t->data(), t->data() + t->size_bytes()};
}

// An eliding view draws its text cut in the middle when it is too wide, as a view given the
// cut text draws it, inside its width; a text that fits is drawn as it is.
TEST(TextViewEliding, ALongTextIsDrawnCutInTheMiddleInsideTheView) {
  const std::string name = "Logo made for the club of the night 12.jpg";
  Engine fonts({.width = 8, .height = 8});
  const std::string cut = elide_middle(shape_text(fonts.fonts().default_font(), name), 20, 120);
  ASSERT_NE(cut, name);
  TexturePtr eliding = drawn(name, true);
  EXPECT_EQ(bytes(eliding), bytes(drawn(cut, false)));
  EXPECT_NE(bytes(eliding), bytes(drawn(name, false)));
  for (int y = 0; y < 200; ++y)
    for (int x : {0, 39, 161, 199})
      EXPECT_EQ(eliding->pixel(x, y), (Color32{0, 0, 0, 255})) << x << ", " << y;
  EXPECT_EQ(bytes(drawn("Logo.png", true)), bytes(drawn("Logo.png", false)));
}

// A shrinking view draws a text a little too wide whole, at the size that fits the view; one far
// too wide at its smallest size, then cut; one that fits as it is.
TEST(TextViewEliding, ATooWideTextIsDrawnSmallerBeforeItIsCut) {
  Engine fonts({.width = 8, .height = 8});
  const auto width_of = [&](const std::string& text) {
    return widest_line(shape_text(fonts.fonts().default_font(), text), 20);
  };
  const std::string little = "Night Wolves Club";
  const float natural = width_of(little);
  ASSERT_GT(natural, 120);
  ASSERT_LT(natural, 120 / 0.5f);
  EXPECT_EQ(bytes(drawn(little, true, 20, 0.5f)),
            bytes(drawn(little, false, 20 * (120 / natural))));

  const std::string far = "Logo made for the club of the night 12";
  ASSERT_GT(width_of(far), 120 / 0.5f);
  const std::string cut = elide_middle(shape_text(fonts.fonts().default_font(), far), 10, 120);
  EXPECT_EQ(bytes(drawn(far, true, 20, 0.5f)), bytes(drawn(cut, false, 10)));

  EXPECT_EQ(bytes(drawn("Logo", true, 20, 0.5f)), bytes(drawn("Logo", false)));
}

}  // namespace
}  // namespace brenvale
