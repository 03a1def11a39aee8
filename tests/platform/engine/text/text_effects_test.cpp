// The logo text's effects in the pixels: where a shadow falls, how a glow fades, how deep an
// extrusion reaches and how it darkens, and what a transparent picture keeps of them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"

namespace brenvale {
namespace {

constexpr int kSide = 300;
constexpr float kEm = 160;  // the label's size: local units are screen pixels here
constexpr float kPi = 3.14159265f;

struct Centroid {
  float x = 0, y = 0;
  int count = 0;
};

// A black 300 x 300 screen with an "I" of DejaVu Sans Bold at its centre, red, in a holder
// node (so that a transparent picture of the holder keeps the label).
class TextEffectsTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine.register_screen(0, "t", [this](Node& root) {
      Node& holder = root.create_child("Holder");
      holder.rect().stretch();
      Node& n = holder.create_child("Label");
      n.rect().place({0.5f, 0.5f}, {0, 0}, {280, 280});
      label = &n.add_component<RichTextLabel>();
      label->set_font(engine.fonts().load(FontLibrary::kDefaultFontPath).value_or(nullptr));
      label->set_font_size(kEm);
      label->set_color_gradient(gradient);
      label->set_text("I");
    });
    engine.load_screen(0);
    engine.set_clear_color({0, 0, 0, 1});
  }

  TexturePtr shot() { return engine.read_pixels({0, 0, kSide, kSide}); }
  // The colour at a screen point (origin bottom-left).
  static Color32 at(const Texture& t, int x, int y) { return t.pixel(x, t.height() - 1 - y); }
  // The centre of the pixels that pass is, in the picture's own pixels, y up.
  static Centroid centroid(const Texture& t, const std::function<bool(Color32)>& is) {
    Centroid c;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (is(at(t, x, y))) c.x += x + 0.5f, c.y += y + 0.5f, ++c.count;
    if (c.count) c.x /= static_cast<float>(c.count), c.y /= static_cast<float>(c.count);
    return c;
  }
  void draw(const TextEffects& e) {
    label->set_effects(e);
    engine.frame();
  }

  Engine engine{[] {
    EngineOptions o;
    o.width = kSide;
    o.height = kSide;
    return o;
  }()};
  RichTextLabel* label = nullptr;
  ColorGradientPtr gradient = std::make_shared<ColorGradient>(ColorGradient::solid({1, 0, 0, 1}));
};

bool red(Color32 c) {
  return c.r > 128 && c.g < 60;
}
bool green(Color32 c) {
  return c.g > 128 && c.r < 60;
}

TEST_F(TextEffectsTest, AHardShadowIsTheTextMovedByItsDistanceAlongItsAngle) {
  draw({});
  const Centroid face = centroid(*shot(), red);
  ASSERT_GT(face.count, 500);
  // The face made clear, so that the whole shadow shows.
  *gradient = ColorGradient::solid({1, 0, 0, 0});
  struct Case {
    float angle, distance;
  } cases[] = {{0, 0.1f}, {90, 0.1f}, {225, 0.15f}, {315, 0.05f}, {180, 0.5f}};
  for (const Case& c : cases) {
    TextEffects e;
    e.shadow = {true, {0, 1, 0, 1}, c.angle, c.distance, 0};
    draw(e);
    const Centroid shadow = centroid(*shot(), green);
    EXPECT_NEAR(shadow.count, face.count, face.count * 0.03f) << c.angle;
    const float length = c.distance * kEm;
    EXPECT_NEAR(shadow.x - face.x, std::cos(c.angle * kPi / 180) * length, 0.5f) << c.angle;
    EXPECT_NEAR(shadow.y - face.y, std::sin(c.angle * kPi / 180) * length, 0.5f) << c.angle;
  }
}

TEST_F(TextEffectsTest, ASoftShadowSpreadsTheSameInkWiderWithPartialCover) {
  *gradient = ColorGradient::solid({1, 0, 0, 0});
  auto partial = [this] {
    TexturePtr t = shot();
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += at(*t, x, y).g > 10 && at(*t, x, y).g < 245;
    return n;
  };
  TextEffects e;
  e.shadow = {true, {0, 1, 0, 1}, 0, 0.1f, 0};
  draw(e);
  const int hard = partial();
  e.shadow.softness = 1;
  draw(e);
  EXPECT_GT(partial(), hard * 4) << "a soft edge is many pixels wide, a hard one one";
}

TEST_F(TextEffectsTest, AGlowFadesFromTheEdgeToNothingAsTheSquareOfTheDistance) {
  TextEffects e;
  e.glow = {true, {0, 1, 0, 1}, 1, 1};
  draw(e);
  TexturePtr t = shot();
  const Centroid face = centroid(*t, red);
  const int row = static_cast<int>(face.y);
  int edge = 0;  // the face's first column from the left
  while (edge < kSide && !red(at(*t, edge, row))) ++edge;
  ASSERT_LT(edge, kSide);
  // The glow reaches from the face's edge as far as the field does: the spread less a
  // texel, and the face's inset by half the material's band (0.2 spreads): 7.8 texels of
  // 2.5 pixels.
  const float reach = 7.8f * kEm / 64;
  float last = 2;
  for (int k = 2; k < 18; k += 3) {
    const float t_k = (k - 0.5f) / reach;
    const float expected = (1 - t_k) * (1 - t_k);
    const float seen = at(*t, edge - k, row).g / 255.0f;
    EXPECT_NEAR(seen, expected, 0.08f) << k << " pixels out";
    EXPECT_LT(seen, last) << "falls off steadily";
    last = seen;
  }
  EXPECT_EQ(at(*t, edge - static_cast<int>(reach) - 3, row).g, 0) << "nothing past its reach";
}

TEST_F(TextEffectsTest, AnExtrusionReachesItsDepthAndDarkensTowardItsEnd) {
  struct Case {
    float depth;
  } cases[] = {{0.1f}, {0.2f}, {0.35f}};
  for (const Case& c : cases) {
    TextEffects e;
    e.extrusion = {true, {0, 0, 1, 1}, c.depth, 270};
    draw(e);
    TexturePtr t = shot();
    const Centroid face = centroid(*t, red);
    const int column = static_cast<int>(face.x);
    int bottom = static_cast<int>(face.y);  // the face's lowest row in its middle column
    while (bottom > 0 && red(at(*t, column, bottom - 1))) --bottom;
    int end = bottom;
    while (end > 0 && at(*t, column, end - 1).b > 60) --end;
    EXPECT_NEAR(bottom - end, c.depth * kEm, 1.5f) << c.depth;
    const float near_shade = at(*t, column, bottom - 2).b / 255.0f;
    const float far_shade = at(*t, column, end + 1).b / 255.0f;
    EXPECT_GT(near_shade, 0.9f);
    EXPECT_NEAR(far_shade, TextExtrusion::kEndShade, 0.06f);
  }
}

TEST_F(TextEffectsTest, ASecondOutlineLiesOutsideTheFirstAndWidensWithItsWidth) {
  MaterialPtr m = label->material();
  m->set_color("_OutlineColor", {1, 1, 1, 1});
  m->set_float("_OutlineWidth", 0.2f);
  auto count = [this](TextEffects e) {
    draw(e);
    return centroid(*shot(), green).count;
  };
  TextEffects e;
  e.outline2 = {true, {0, 1, 0, 1}, 0.1f};
  const int thin = count(e);
  e.outline2.width = 0.3f;
  const int wide = count(e);
  EXPECT_GT(thin, 100);
  EXPECT_GT(wide, thin * 2);
  const Centroid white = centroid(*shot(), [](Color32 c) { return c.r > 200 && c.g > 200; });
  EXPECT_GT(white.count, 100) << "the first outline stays over the second";
}

TEST_F(TextEffectsTest, ATransparentPictureKeepsTheSoftShadowsPartialAlphaAtEveryScale) {
  TextEffects e;
  e.shadow = {true, {0, 0, 0, 1}, 315, 0.1f, 1};
  draw(e);
  for (float scale : {1.0f, 3.0f}) {
    TexturePtr p =
        engine.render_offscreen(*engine.find("Holder"), {{0, 0, kSide, kSide}, scale, true});
    ASSERT_TRUE(p);
    int clear = 0, partial = 0, opaque = 0;
    for (int y = 0; y < p->height(); ++y)
      for (int x = 0; x < p->width(); ++x) {
        const std::uint8_t a = p->pixel(x, y).a;
        (a == 0 ? clear : a == 255 ? opaque : partial) += 1;
      }
    EXPECT_GT(clear, p->width() * p->height() / 2) << "no background";
    EXPECT_GT(opaque, 0);
    EXPECT_GT(partial, static_cast<int>(400 * scale * scale)) << "the soft shadow's alpha";
    // The shadow's offset grows with the picture: the ink's centre moves down and right.
    const Centroid ink = centroid(*p, [](Color32 c) { return c.a > 0 && c.r < 20; });
    const Centroid face = centroid(*p, red);
    const float length = 0.1f * kEm * scale * std::sqrt(0.5f);
    EXPECT_GT(ink.x - face.x, length * 0.5f) << scale;
    EXPECT_LT(ink.y - face.y, -length * 0.5f) << scale;
  }
}

TEST_F(TextEffectsTest, EffectsOffDrawExactlyWhatTheTextDrewBefore) {
  draw({});
  TexturePtr before = shot();
  TextEffects e;
  e.glow.on = true;
  draw(e);
  draw({});
  TexturePtr after = shot();
  ASSERT_EQ(before->size_bytes(), after->size_bytes());
  EXPECT_EQ(std::memcmp(before->data(), after->data(), before->size_bytes()), 0);
}

}  // namespace
}  // namespace brenvale
