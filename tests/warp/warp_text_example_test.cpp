#include "warp/WarpTextExample.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

// A label with the warp engine on its node, as the editor has it.
struct WarpFixture : ::testing::Test {
  std::unique_ptr<TestScreen> screen;
  RichTextLabel* label = nullptr;
  WarpTextExample* warp = nullptr;

  void make(const std::string& text, bool wrap = true) {
    screen = std::make_unique<TestScreen>(
        [&](Node& c) {
          Node& n = c.create_child("Logo");
          n.rect().place({0.5f, 0.5f}, {0, 0}, {360, 120});
          auto& l = n.add_component<RichTextLabel>();
          l.set_text(text);
          l.set_font_size(60);
          auto& w = n.add_component<WarpTextExample>();
          w.wrapcurv = std::make_shared<KeyframeCurve>(
              std::vector<Keyframe>{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
          w.wraptype = wrap;
        },
        400, 300);
    label = screen->node("Logo").get_component<RichTextLabel>();
    warp = screen->node("Logo").get_component<WarpTextExample>();
  }

  // The unbent quads, from a rebuild.
  TextInfo fresh() {
    label->force_mesh_update();
    return label->text_info();
  }
};

// The bend of one character's four corners, computed here in double precision.
std::array<Vec3, 4> expected_bend(const TextInfo& info, int i, const KeyframeCurve& curve,
                                  double scale, bool wrap) {
  const auto& ch = info.characters[i];
  const auto& v = info.meshes[ch.material_index].vertices;
  const Bounds& b = info.meshes[0].bounds;
  // The curve is sampled in floats, as the app does: the slope over 0.0001 of the width
  // depends on their rounding. The geometry after it is done here in doubles.
  float min_x = b.min.x, w = b.max.x - b.min.x;
  std::array<Vec3, 4> q;
  float mid = (v[ch.vertex_index].x + v[ch.vertex_index + 2].x) * 0.5f;
  float x0 = (mid - min_x) / w, x1 = x0 + 0.0001f;
  double y0 = curve.evaluate(x0) * static_cast<float>(scale);
  double y1 = curve.evaluate(x1) * static_cast<float>(scale);
  double angle = std::atan2(y1 - y0, double(min_x) + double(w) * double(x1) - double(mid));
  int half = info.character_count / 2;
  for (int k = 0; k < 4; ++k) {
    Vec3 p = v[ch.vertex_index + k];
    double x = p.x - mid, y = p.y - ch.baseline;
    if (wrap) {
      double rx = x * std::cos(angle) - y * std::sin(angle);
      double ry = x * std::sin(angle) + y * std::cos(angle) + y0;
      x = rx, y = ry;
    }
    x += double(mid), y += double(ch.baseline);
    if (!wrap) {
      double corner[4] = {y1, y1 + 0.05, y1, y1 - 0.05};
      if (i > half) corner[1] = y1 - 0.05, corner[3] = y1 + 0.05;
      y *= i == half ? y0 : corner[k];
    }
    q[k] = {static_cast<float>(x), static_cast<float>(y), p.z};
  }
  return q;
}

// The app takes the slope's angle as an arccos in floats, which is coarse for gentle slopes:
// a few thousandths of a unit on a 60-unit glyph. A wrong bend is off by whole units.
constexpr double kTolerance = 0.02;

void expect_bent(const TextInfo& before, const TextInfo& after, const KeyframeCurve& curve,
                 double scale, bool wrap) {
  ASSERT_EQ(before.character_count, after.character_count);
  for (int i = 0; i < before.character_count; ++i) {
    const auto& ch = before.characters[i];
    if (!ch.visible) continue;
    auto want = expected_bend(before, i, curve, scale, wrap);
    const auto& got = after.meshes[ch.material_index].vertices;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(got[ch.vertex_index + k].x, want[k].x, kTolerance)
          << "char " << i << " corner " << k;
      EXPECT_NEAR(got[ch.vertex_index + k].y, want[k].y, kTolerance)
          << "char " << i << " corner " << k;
    }
  }
}

TEST_F(WarpFixture, BendsMatchAnIndependentComputationInBothModes) {
  struct Case {
    const char* text;
    bool wrap;
    float scale;
  } cases[] = {{"AB CD", true, 30}, {"AB CD", false, 3}, {"X", true, 30},         {"X", false, 3},
               {"WAVE", true, 0},   {"WAVE", true, -25}, {"LOGO TEXT", false, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.wrap ? " wrap " : " deform ") + std::to_string(c.scale));
    make(c.text, c.wrap);
    warp->CurveScale = c.scale;
    if (!c.wrap) warp->deform = warp->wrapcurv;  // the same arch in both modes
    TextInfo before = fresh();
    warp->startcurving();  // bends at once, inside the call
    expect_bent(before, label->text_info(), *warp->VertexCurve, c.scale, c.wrap);
  }
}

TEST_F(WarpFixture, TheSpaceKeepsItsIndexAndSplitsTheHalvesInDeformMode) {
  make("AB CD", false);
  warp->deform = warp->wrapcurv;
  warp->CurveScale = 3;
  TextInfo before = fresh();
  ASSERT_EQ(before.character_count, 5);
  EXPECT_FALSE(before.characters[2].visible);
  warp->startcurving();
  const auto& after = label->text_info();
  // First half: the top-left corner gains 0.05 on the factor, the second half loses it.
  auto factor = [&](int i, int corner) {
    const auto& ch = before.characters[i];
    return after.meshes[0].vertices[ch.vertex_index + corner].y /
           before.meshes[0].vertices[ch.vertex_index + corner].y;
  };
  EXPECT_NEAR(factor(0, 1) - factor(0, 0), 0.05, 1e-3);
  EXPECT_NEAR(factor(4, 1) - factor(4, 0), -0.05, 1e-3);
}

TEST_F(WarpFixture, ZeroScaleInWrapModeLeavesTheTextFlat) {
  make("FLAT");
  warp->CurveScale = 0;
  TextInfo before = fresh();
  warp->startcurving();
  const auto& after = label->text_info().meshes[0].vertices;
  for (std::size_t k = 0; k < after.size(); ++k) {
    EXPECT_NEAR(after[k].x, before.meshes[0].vertices[k].x, 1e-3);
    EXPECT_NEAR(after[k].y, before.meshes[0].vertices[k].y, 1e-3);
  }
}

TEST_F(WarpFixture, NothingChangedMeansNoRebend) {
  make("IDLE");
  screen->frames(3);
  auto& v = label->text_info().meshes[0].vertices;
  v[0].x += 1000;                       // a rebend would rebuild this away
  warp->CurveScale = warp->CurveScale;  // the value it has
  screen->frames(3);
  EXPECT_GT(label->text_info().meshes[0].vertices[0].x, 500);
}

TEST_F(WarpFixture, NewTextRebendsWithoutStartcurving) {
  make("ONE");
  screen->frames(2);
  label->set_text("TWO WORDS");
  screen->frames(1);
  EXPECT_FALSE(label->properties_changed());
  TextInfo bent = label->text_info();
  TextInfo before = fresh();
  expect_bent(before, bent, *warp->VertexCurve, warp->CurveScale, true);
}

TEST_F(WarpFixture, ScaleChangeRebendsInTheNextFrame) {
  make("SCALE");
  screen->frames(2);
  warp->CurveScale = 40;
  screen->frames(1);
  TextInfo bent = label->text_info();
  expect_bent(fresh(), bent, *warp->VertexCurve, 40, true);
}

TEST_F(WarpFixture, EmptyLabelIsNotBentAndTheTaskWaits) {
  make("");
  screen->frames(3);
  EXPECT_EQ(warp->task_count(), 1u);
  EXPECT_EQ(label->text_info().character_count, 0);
}

TEST_F(WarpFixture, DeformIsTheVeryCurveVertexCurveHeldAtScreenStart) {
  make("START");
  CurvePtr held = warp->VertexCurve;
  screen->frames(1);  // starts: deform := VertexCurve, then a task takes a copy
  EXPECT_EQ(warp->deform, held);
  EXPECT_NE(warp->VertexCurve, held);
  EXPECT_EQ(warp->VertexCurve->length(), 3u);  // the task runs on a copy of wrapcurv's arch
  warp->VertexCurve->add_key(0.1f, 5);
  EXPECT_EQ(warp->wrapcurv->length(), 3u);
  EXPECT_EQ(held->length(), 5u);
}

TEST_F(WarpFixture, StartcurvingReplacesTheRunningTask) {
  make("TASK");
  screen->frames(1);
  warp->startcurving();
  warp->startcurving();
  EXPECT_EQ(warp->task_count(), 1u);
}

// Edits the label in a frame task started after the warp task's, so in the task step it
// resumes after the warp task has checked the flag; captures the frame at its end, as a save
// would.
class LateEdit : public Cloneable<LateEdit> {
 public:
  std::string type_name() const override { return "LateEdit"; }
  void start(std::function<void(RichTextLabel&)> edit) {
    start_task(run(node().get_component<RichTextLabel>(), std::move(edit)));
  }
  bool flag_before_edit = true;
  TexturePtr capture;

 private:
  FrameTask run(Handle<RichTextLabel> label, std::function<void(RichTextLabel&)> edit) {
    co_await NextFrame{};
    flag_before_edit = label->properties_changed();
    edit(*label);
    co_await EndOfFrame{};
    capture = engine()->read_pixels({0, 0, 400, 300});
  }
};

bool same_pixels(const Texture& a, const Texture& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.size_bytes(), b.data(), b.data() + b.size_bytes());
}

TEST_F(WarpFixture, AChangeAfterTheWarpChecksIsDrawnAndCapturedBent) {
  struct Case {
    const char* what;
    std::function<void(RichTextLabel&)> edit;
  } cases[] = {
      {"text", [](RichTextLabel& l) { l.set_text("LATE TEXT"); }},
      {"size", [](RichTextLabel& l) { l.set_font_size(48); }},
      {"colours",
       [](RichTextLabel& l) {
         l.set_color_gradient(std::make_shared<ColorGradient>(ColorGradient::solid({0, 1, 0, 1})));
       }},
      {"live again",
       [](RichTextLabel& l) {
         l.node().set_active(false);
         l.node().set_active(true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make("EARLY");
    warp->CurveScale = 30;
    screen->frames(2);
    auto& late = screen->node("Logo").add_component<LateEdit>();
    late.start(c.edit);  // begun between frames: it resumes in the second frame from here
    screen->frames(2);
    ASSERT_FALSE(late.flag_before_edit) << "the warp task had checked before the edit";
    ASSERT_TRUE(late.capture);
    TextInfo drawn = label->text_info();
    expect_bent(fresh(), drawn, *warp->VertexCurve, 30, true);
    // The picture of the same label bent by a fresh warp task.
    warp->startcurving();
    screen->frames(1);
    TexturePtr bent = screen->engine.read_pixels({0, 0, 400, 300});
    EXPECT_TRUE(same_pixels(*late.capture, *bent)) << "the captured frame was not bent";
  }
}

TEST(WarpTextExample, CopyAnimationCurveCopiesKeysNotEndRules) {
  KeyframeCurve c({{0, 1, 0, 0}, {1, 2, 0, 0}});
  c.post_wrap = WrapMode::Loop;
  CurvePtr copy = WarpTextExample::CopyAnimationCurve(c);
  EXPECT_EQ(copy->post_wrap, WrapMode::Clamp);
  c.add_key(0.5f, 9);
  EXPECT_EQ(copy->length(), 2u);
  EXPECT_NEAR(WarpTextExample::default_curve()->evaluate(0.125f), 1, 1e-6);
}

}  // namespace
}  // namespace brenvale
