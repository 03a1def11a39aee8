#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/text/FontAsset.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

// A picture with holes and soft edges, as an emblem has.
TexturePtr emblem_texture() {
  auto t = std::make_shared<Texture>(48, 40, PixelFormat::RGBA32);
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) {
      auto v = [](int n) { return static_cast<std::uint8_t>(n & 255); };
      int ring = (x - 24) * (x - 24) + (y - 20) * (y - 20);
      t->set_pixel(x, y, {v(x * 5), v(y * 6), v(x * y), v(ring < 300 ? 255 : ring < 400 ? 90 : 0)});
    }
  return t;
}

// Every kind of drawing the engine does: gradient and bordered panels, a textured emblem
// scaled and turned, the logo text with an outline, plain text, a slider, a button, a
// clipping scroll view and a panel kept across loads over it all.
void build_scene(Node& canvas) {
  Node& bg = canvas.create_child("Background");
  bg.rect().stretch();
  bg.add_component<ImageView>().set_color({0.2f, 0.3f, 0.5f, 1});
  bg.get_component<ImageView>()->set_gradient_bottom(Color{0.05f, 0.1f, 0.2f, 1});

  Node& emblem = canvas.create_child("Emblem");
  emblem.rect().place({0.5f, 0.5f}, {-20, 30}, {173.3f, 151.7f});
  emblem.add_component<RawImageView>().set_texture(emblem_texture());
  Node& turned = canvas.create_child("Turned");
  turned.rect().place({0.5f, 0.5f}, {90, -40}, {97, 61});
  turned.rect().set_local_euler({0, 0, 17});
  turned.add_component<RawImageView>().set_texture(emblem_texture());

  Node& text = canvas.create_child("Logo");
  text.rect().place({0.5f, 0.5f}, {3.3f, 21.7f}, {260, 70});
  text.rect().set_local_euler({0, 0, -6});
  auto& label = text.add_component<RichTextLabel>();
  label.set_font_size(41.5f);
  label.set_text("Brenvale");

  Node& card = canvas.create_child("Card");
  card.rect().place({0.5f, 0.5f}, {-120, -90}, {120, 50});
  auto& panel = card.add_component<ImageView>();
  panel.set_color({1, 1, 1, 0.6f});
  panel.set_corner_radius(14);
  panel.set_border(3, {0.9f, 0.4f, 0.1f, 1});
  Node& caption = card.create_child("Caption");
  caption.rect().stretch();
  caption.add_component<TextView>().set_text("SAVE 42");
  card.add_component<Button>();

  Node& slider = canvas.create_child("Slider");
  slider.rect().place({0.5f, 0.5f}, {40, -120}, {200, 28});
  slider.add_component<Slider>().set_value(0.3f);

  Node& list = canvas.create_child("List");
  list.rect().place({0.5f, 0.5f}, {140, 80}, {90, 120});
  list.add_component<ImageView>().set_color({0, 0, 0, 0.3f});
  auto& scroll = list.add_component<ScrollView>();
  Node& content = list.create_child("Content");
  content.rect().place({0.5f, 1}, {0, 0}, {90, 300}, {0.5f, 1});
  for (int i = 0; i < 6; ++i) {
    Node& row = content.create_child("Row" + std::to_string(i));
    row.rect().place({0.5f, 1}, {0, -25.0f - 50 * i}, {80, 40});
    row.add_component<ImageView>().set_color({0.1f * i, 0.8f, 0.3f, 1});
    Node& t = row.create_child("T");
    t.rect().stretch();
    t.add_component<TextView>().set_text("row " + std::to_string(i));
  }
  scroll.set_content(&content);
}

// The same scene in two engines: one draws only what changed, the other every frame whole.
struct TwoWays {
  TestScreen partial{build_scene, 420, 320, true};
  TestScreen full{build_scene, 420, 320, false};

  TwoWays() { frames(1); }
  void both(const std::function<void(TestScreen&)>& change) {
    change(partial);
    change(full);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      partial.frames(1);
      full.frames(1);
      ASSERT_EQ(partial.engine.drew_last_frame(), full.engine.drew_last_frame());
      ASSERT_TRUE(same_pixels()) << "frame " << frame_count_;
      ++frame_count_;
    }
  }
  bool same_pixels() const {
    const Texture& a = partial.engine.frame_buffer();
    const Texture& b = full.engine.frame_buffer();
    return a.size_bytes() == b.size_bytes() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
  }
  // Pixels the partial engine drew again in its last frame.
  long long redrawn() const {
    long long area = 0;
    for (const PixelBounds& r : partial.engine.redrawn_last_frame()) area += r.area();
    return area;
  }
  long long screen() const { return 420LL * 320; }

  int frame_count_ = 0;
};

struct Change {
  const char* name;
  friend void PrintTo(const Change& p, std::ostream* os) { *os << p.name; }
  std::function<void(TestScreen&)> apply;
  int frames;
};

class PartialRedraw : public ::testing::TestWithParam<Change> {};

TEST_P(PartialRedraw, DrawsWhatAWholeRedrawDraws) {
  TwoWays scene;
  scene.both(GetParam().apply);
  scene.frames(GetParam().frames);
  // Then it goes on from the picture it left: a small change after it is right too.
  scene.both([](TestScreen& s) { s.node("Slider").get_component<Slider>()->set_value(0.8f); });
  scene.frames(2);
}

const Change kChanges[] = {
    {"SliderMoved",
     [](TestScreen& s) { s.node("Slider").get_component<Slider>()->set_value(0.55f); }, 1},
    {"LogoTextEdited",
     [](TestScreen& s) { s.node("Logo").get_component<RichTextLabel>()->set_text("Brenval"); }, 1},
    {"CaptionEdited",
     [](TestScreen& s) { s.node("Card/Caption").get_component<TextView>()->set_text("SAVED"); }, 1},
    {"EmblemMoved",
     [](TestScreen& s) {
       s.node("Emblem").rect().set_anchored_position({-31.4f, 12.9f});
     },
     1},
    {"LogoTurned",
     [](TestScreen& s) {
       s.node("Logo").rect().set_local_euler({0, 0, 11});
     },
     1},
    {"CardMovedWithItsCaption",
     [](TestScreen& s) {
       s.node("Card").rect().set_anchored_position({-100.5f, -70});
     },
     1},
    {"EmblemHidden", [](TestScreen& s) { s.node("Emblem").set_active(false); }, 1},
    {"CardRemoved", [](TestScreen& s) { s.node("Card").destroy(); }, 2},
    {"NodeAdded",
     [](TestScreen& s) {
       Node& n = s.node("Emblem").create_child("Badge");
       n.rect().place({0, 0}, {10, 10}, {30, 30});
       n.add_component<ImageView>().set_color({1, 0, 0, 0.7f});
     },
     1},
    {"OrderChanged", [](TestScreen& s) { s.node("Emblem").set_parent(s.node("Card")); }, 1},
    {"Tween", [](TestScreen& s) { s.engine.tweens().move_anchored_x(s.node("Turned"), -60, 0.2f); },
     16},
    {"ListScrolled",
     [](TestScreen& s) {
       s.node("List").get_component<ScrollView>()->set_content_offset({0, 37.5f});
     },
     1},
    {"MaterialOutlineChangedInPlace",
     [](TestScreen& s) {
       const MaterialPtr& m = s.node("Logo").get_component<RichTextLabel>()->material();
       m->set_color("_OutlineColor", {0, 0, 0, 1});
       m->set_float("_OutlineWidth", 0.3f);
     },
     1},
    {"PictureChangedInPlace",
     [](TestScreen& s) {
       // Pixels written into the texture it shows; the view is told its picture changed.
       auto& view = *s.node("Emblem").get_component<RawImageView>();
       Texture& t = const_cast<Texture&>(*view.texture());
       for (int x = 0; x < t.width(); ++x) t.set_pixel(x, 20, {255, 255, 0, 255});
       view.node().changed();
     },
     1},
    {"ClearColourChanged",
     [](TestScreen& s) {
       s.set_clear({1, 0, 1, 1});
       s.node("Background").set_active(false);
     },
     1},
    {"ScreenResized", [](TestScreen& s) { s.engine.set_screen_size(300, 200); }, 1},
};

INSTANTIATE_TEST_SUITE_P(EveryChange, PartialRedraw, ::testing::ValuesIn(kChanges),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PartialRedrawArea, ASliderMoveDrawsAgainOnlyAroundTheSlider) {
  TwoWays scene;
  scene.both([](TestScreen& s) { s.node("Slider").get_component<Slider>()->set_value(0.6f); });
  scene.frames(1);
  EXPECT_GT(scene.redrawn(), 0);
  EXPECT_LT(scene.redrawn(), scene.screen() / 8);
}

TEST(PartialRedrawArea, AnIdleFrameDrawsNothing) {
  TwoWays scene;
  scene.frames(3);
  EXPECT_FALSE(scene.partial.engine.drew_last_frame());
}

TEST(PartialRedrawArea, AKeptPanelOverTheScreenIsDrawnOnceOverTheFreshPicture) {
  // The kept layer is drawn over each drawn frame after the screen; a translucent panel drawn
  // again over itself would darken, so beneath it the screen is drawn again first.
  TwoWays scene;
  scene.both([](TestScreen& s) {
    Node& top = s.engine.screen_root().create_child("Banner");
    top.rect().place({0, 0}, {210, 20}, {380, 40});
    top.add_component<ImageView>().set_color({0, 0, 0, 0.5f});
    s.engine.keep_across_loads(top);
  });
  scene.frames(1);
  for (float v : {0.1f, 0.2f, 0.3f}) {
    scene.both([v](TestScreen& s) { s.node("Slider").get_component<Slider>()->set_value(v); });
    scene.frames(1);
  }
  scene.both([](TestScreen& s) {
    s.engine.find("Banner")->rect().set_anchored_position({200, 60});
  });
  scene.frames(1);
}

// The rectangles (screen pixels, origin bottom-left) a frame buffer that keeps only a part of
// the screen is tried with: through the emblems, the turned text and the clipping list, at
// fractional corners, across the screen's edge, and none.
const Rect kKeptAreas[] = {
    {120.7f, 95.2f, 180.9f, 140.3f},
    {250, 150, 120, 130},
    {-30, 280, 100, 90},
    {0, 0, 420, 320},
    {200, 100, 0, 50},
};

TEST(KeptArea, HoldsWhatTheWholeScreenDrawsThereAndNothingElse) {
  for (const Rect& area : kKeptAreas) {
    SCOPED_TRACE(::testing::Message()
                 << area.x << "," << area.y << " " << area.width << " x " << area.height);
    TestScreen whole{build_scene, 420, 320};
    TestScreen part{build_scene, 420, 320};
    part.engine.keep_only(area);
    const PixelBounds kept = Renderer::read_area(area, 320).intersection({0, 0, 420, 320});
    // A banner kept across loads lies over it: the part, kept for a capture, goes without it.
    Node& banner = part.engine.screen_root().create_child("Banner");
    banner.rect().place({0, 0}, {200, 150}, {400, 300});
    banner.add_component<ImageView>().set_color({0, 0, 0, 0.5f});
    part.engine.keep_across_loads(banner);
    for (int step = 0; step < 3; ++step) {
      whole.frames(1);
      part.frames(1);
      ASSERT_TRUE(part.engine.drew_last_frame());
      const TexturePtr a = whole.engine.read_pixels(area);
      const TexturePtr b = part.engine.read_pixels(area);
      ASSERT_EQ(a->size_bytes(), b->size_bytes());
      EXPECT_TRUE(std::equal(a->data(), a->data() + a->size_bytes(), b->data())) << "step " << step;
      // The frame buffer is the kept part (a pixel when there is none).
      EXPECT_EQ(part.engine.frame_buffer().size_bytes(),
                static_cast<std::size_t>(std::max(kept.area(), 1LL)) * 4);
      // Drawn again where it changed, still as the whole screen is.
      auto edit = [step](TestScreen& s) {
        s.node("Logo").get_component<RichTextLabel>()->set_text(step ? "Bren" : "Brenvale!");
        s.node("Turned").rect().set_local_euler({0, 0, 17.0f + 9 * step});
      };
      edit(whole);
      edit(part);
    }
  }
}

// The kept part handed over is the picture read_pixels reads there (its RGB), and only that
// part is: another rectangle, or a second taking, gets none.
TEST(KeptArea, TheKeptPartIsHandedOverAsReadPixelsReadsIt) {
  const Rect area{120.7f, 95.2f, 180.9f, 140.3f};
  TestScreen part{build_scene, 420, 320};
  part.engine.keep_only(area);
  part.frames(1);
  const TexturePtr read = part.engine.read_pixels(area);
  EXPECT_FALSE(part.engine.take_pixels({130, 95, 170, 140}));
  std::optional<Texture> taken = part.engine.take_pixels(area);
  ASSERT_TRUE(taken);
  ASSERT_EQ(taken->width(), read->width());
  ASSERT_EQ(taken->height(), read->height());
  for (int y = 0; y < read->height(); ++y)
    for (int x = 0; x < read->width(); ++x) {
      Color32 c = taken->pixel(x, y);
      c.a = 255;
      ASSERT_EQ(c, read->pixel(x, y)) << x << "," << y;
    }
  EXPECT_FALSE(part.engine.take_pixels(area));
  EXPECT_EQ(part.engine.frame_buffer().size_bytes(), 4u);
}

TEST(KeptArea, AnEngineWithoutAWholeFrameBufferHoldsNoPixelUntilToldWhich) {
  Engine engine({.width = 640, .height = 480, .whole_frame_buffer = false});
  EXPECT_EQ(engine.frame_buffer().size_bytes(), 4u);
  engine.set_screen_size(800, 600);
  EXPECT_EQ(engine.frame_buffer().size_bytes(), 4u);
  engine.keep_only({10, 20, 30, 40});
  EXPECT_EQ(engine.frame_buffer().width(), 30);
  EXPECT_EQ(engine.frame_buffer().height(), 40);
}

}  // namespace
}  // namespace brenvale
