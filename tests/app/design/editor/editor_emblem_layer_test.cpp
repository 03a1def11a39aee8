// The emblem as a layer in the editor as designed: a tap chooses what the gestures move (the
// text as always, or the emblem), the gestures move, scale and turn the emblem, the column
// beside the capture area tints it and sets it in front or behind, the capture area clips it,
// each change is one undo step, and the design file keeps it (a file written before it loads
// with the emblem where the design places it).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "history/DesignFile.hpp"
#include "history/EditHistory.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "support/DesignedEditor.hpp"
#include "support/TempDir.hpp"
#include "workspace/LayerMarker.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

using test_support::DesignedEditor;

DesignedEditor::Options with_emblems(const std::string& data_dir = "") {
  DesignedEditor::Options o;
  o.data_dir = data_dir;
  o.provide = [](Engine& e) { e.provide(std::make_shared<ImageFileLoader>(e.log())); };
  return o;
}

struct EmblemLayerTest : ::testing::Test {
  TempDir dir;
  std::unique_ptr<DesignedEditor> editor = std::make_unique<DesignedEditor>(with_emblems());

  Uimanager& ui() { return *Uimanager::instance; }
  Node& logo() { return editor->node("Editor/Box/Logo"); }
  Node& holder() { return editor->node("Editor/Box/TextHolder"); }
  Vec2 centre(Node& n) { return n.rect().screen_rect().center(); }
  // A point of the screen in the capture's pixels (origin bottom-left).
  Vec2 in_capture(Vec2 screen) {
    const Rect box = editor->node("Editor/Box").rect().screen_rect();
    return screen - Vec2{box.x, box.y};
  }
  void play(const GestureScript::Frames& f) { GestureScript::play(editor->engine, f); }
  void gestures_on() {
    editor->tap("Editor/Gestures/On");
    editor->frames(2);
  }
  void choose_emblem() {
    gestures_on();
    editor->tap("Editor/Box/Logo");
    editor->frames(2);
    ASSERT_EQ(ui().chosen_layer(), LogoLayer::Emblem);
  }
  // The capture area as SAVE takes it.
  TexturePtr capture() {
    TexturePtr picture;
    ui().capture([&](TexturePtr p) { picture = std::move(p); });
    editor->frames(1);
    return picture;
  }
  EditHistory& history() { return *editor->engine.find_component<EditHistory>(true); }
};

TEST_F(EmblemLayerTest, ATapChoosesTheLayerAndTheRingMarksItWhileTheGesturesAreOn) {
  auto* marker = editor->node("Editor/Box/Chosen").get_component<LayerMarker>();
  nlohmann::json dump;
  EXPECT_EQ(ui().chosen_layer(), LogoLayer::Text);
  marker->dump(dump);
  EXPECT_EQ(dump["shown"], false);  // the gestures are off at first
  Node& column = editor->node("Editor/Emblem");
  EXPECT_FALSE(column.active_self());
  choose_emblem();
  marker->dump(dump);
  EXPECT_EQ(dump["shown"], true);
  EXPECT_EQ(dump["chosen"], "emblem");
  // The emblem's controls show while it is in hand, and only then.
  EXPECT_TRUE(column.active_self());
  editor->tap("Editor/Gestures/Off");
  editor->frames(2);
  EXPECT_FALSE(column.active_self());
  gestures_on();
  EXPECT_TRUE(column.active_self());
  editor->tap("Editor/Box/TextHolder/Text");
  editor->frames(2);
  EXPECT_EQ(ui().chosen_layer(), LogoLayer::Text);
  EXPECT_FALSE(column.active_self());
  // A drag is no tap: it leaves the choice as it was.
  const Vec2 at = centre(logo());
  play(GestureScript::drag(at, at + Vec2{60, 0}, 6));
  EXPECT_EQ(ui().chosen_layer(), LogoLayer::Text);
  // The ring is an editing aid: a capture leaves it out.
  editor->tap("Editor/Box/Logo");
  editor->frames(2);
  const TexturePtr with_ring = capture();
  editor->tap("Editor/Gestures/Off");
  editor->frames(2);
  const TexturePtr without = capture();
  ASSERT_TRUE(with_ring && without);
  EXPECT_EQ(
      std::vector<std::uint8_t>(with_ring->data(), with_ring->data() + with_ring->size_bytes()),
      std::vector<std::uint8_t>(without->data(), without->data() + without->size_bytes()));
}

TEST_F(EmblemLayerTest, WithTheEmblemChosenTheGesturesMoveScaleAndTurnItAndLeaveTheText) {
  choose_emblem();
  const Vec2 text_at = holder().rect().anchored_position();
  const Vec3 text_scale = holder().rect().local_scale();
  const Quaternion text_turn = holder().rect().local_rotation();
  const Vec2 from = centre(logo());
  play(GestureScript::drag(from, from + Vec2{66, -33}, 10));
  editor->frames(2);
  // The point under the finger stays under it: the emblem's centre moved as far on screen.
  const Vec2 moved = centre(logo()) - from;
  EXPECT_NEAR(moved.x, 66, 1.5f);
  EXPECT_NEAR(moved.y, -33, 1.5f);
  const EmblemPlacement after_drag = ui().emblem_placement();
  const float side = editor->node("Editor/Box").rect().screen_rect().width;
  EXPECT_NEAR(after_drag.offset.x, 66 / side, 0.006f);
  EXPECT_NEAR(after_drag.offset.y, -33 / side, 0.006f);

  play(GestureScript::pinch(centre(logo()), 1.6f, 10));
  editor->frames(2);
  EXPECT_GT(ui().emblem_placement().scale, 1.3f);
  EXPECT_FLOAT_EQ(logo().rect().local_scale().x, ui().emblem_placement().scale);
  play(GestureScript::twist(centre(logo()), 40, 10));
  editor->frames(2);
  EXPECT_GT(ui().emblem_placement().turn, 20);
  EXPECT_LE(ui().emblem_placement().turn, 40.5f);

  EXPECT_EQ(holder().rect().anchored_position(), text_at);
  EXPECT_EQ(holder().rect().local_scale(), text_scale);
  EXPECT_EQ(holder().rect().local_rotation(), text_turn);
  // A pinch keeps the emblem within its range.
  play(GestureScript::pinch(centre(logo()), 20, 10));
  EXPECT_FLOAT_EQ(ui().emblem_placement().scale, EmblemPlacement::kLargestScale);
  play(GestureScript::pinch(centre(logo()), 0.02f, 10));
  EXPECT_FLOAT_EQ(ui().emblem_placement().scale, EmblemPlacement::kSmallestScale);
}

TEST_F(EmblemLayerTest, WithTheTextChosenTheGesturesMoveTheTextAndNotTheEmblem) {
  gestures_on();
  const Vec2 from = centre(holder());
  const Vec2 text_at = holder().rect().anchored_position();
  play(GestureScript::drag(from, from + Vec2{40, 20}, 8));
  EXPECT_NE(holder().rect().anchored_position(), text_at);
  EXPECT_EQ(ui().emblem_placement(), EmblemPlacement{});
  EXPECT_EQ(logo().rect().local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(EmblemLayerTest, ATintRecoloursTheEmblemAndFrontSetsItOverTheText) {
  const Vec2 emblem_middle = in_capture(centre(logo()));
  auto at = [](const Texture& t, Vec2 p) {
    return t.pixel(static_cast<int>(p.x), t.height() - 1 - static_cast<int>(p.y));
  };
  choose_emblem();
  const TexturePtr plain = capture();
  editor->tap("Editor/Emblem/Tints/Tint7");  // blue
  editor->frames(2);
  ASSERT_TRUE(ui().emblem_placement().tint);
  const TexturePtr blue = capture();
  ASSERT_TRUE(plain && blue);
  // The built-in emblem is warm: red over blue; tinted, its pixels are blue over red.
  int warm = 0, cool = 0, pixels = 0;
  for (int dy = -40; dy <= 40; dy += 8)
    for (int dx = -40; dx <= 40; dx += 8) {
      const Vec2 p = emblem_middle + Vec2{float(dx), float(dy)};
      const Color32 before = at(*plain, p), after = at(*blue, p);
      ++pixels;
      warm += before.r >= before.b;
      cool += after.b >= after.r;
    }
  EXPECT_EQ(warm, pixels);
  EXPECT_EQ(cool, pixels);

  // Over the text: the emblem, grown over it, hides the letters it covers.
  EmblemPlacement p = ui().emblem_placement();
  p.tint.reset();
  p.scale = 2;
  p.offset = {0, -0.3f};
  ui().place_emblem(p);
  editor->frames(1);
  const TexturePtr behind = capture();
  editor->tap("Editor/Emblem/Front");
  editor->frames(2);
  EXPECT_TRUE(ui().emblem_placement().in_front);
  EXPECT_GT(logo().sibling_index(), holder().sibling_index());
  const TexturePtr front = capture();
  ASSERT_TRUE(behind && front);
  const Vec2 text_middle = in_capture(centre(holder()));
  int differing = 0;
  for (int dx = -60; dx <= 60; dx += 4)
    differing += !(at(*behind, text_middle + Vec2{float(dx), 0}) ==
                   at(*front, text_middle + Vec2{float(dx), 0}));
  EXPECT_GT(differing, 10);
  editor->tap("Editor/Emblem/Behind");
  editor->frames(2);
  EXPECT_LT(logo().sibling_index(), holder().sibling_index());
  const TexturePtr behind_again = capture();
  EXPECT_EQ(std::vector<std::uint8_t>(behind->data(), behind->data() + behind->size_bytes()),
            std::vector<std::uint8_t>(behind_again->data(),
                                      behind_again->data() + behind_again->size_bytes()));
}

TEST_F(EmblemLayerTest, TheCaptureAreaClipsTheEmblem) {
  editor->frames(90);  // the panels come to rest
  const Rect box = editor->node("Editor/Box").rect().screen_rect();
  const Texture before = editor->engine.frame_buffer();
  EmblemPlacement p;
  p.scale = 3;
  p.offset = {0.5f, 0.5f};
  ui().place_emblem(p);
  editor->frames(2);
  const Texture& after = editor->engine.frame_buffer();
  // Nothing outside the area changed, though the emblem now reaches far past its edge.
  int changed_outside = 0, changed_inside = 0;
  for (int y = 0; y < after.height(); y += 3)
    for (int x = 0; x < after.width(); x += 3) {
      const Vec2 screen{x + 0.5f, after.height() - y - 0.5f};
      const bool inside = screen.x > box.x - 1 && screen.x < box.x_max() + 1 &&
                          screen.y > box.y - 1 && screen.y < box.y_max() + 1;
      const bool changed = !(before.pixel(x, y) == after.pixel(x, y));
      (inside ? changed_inside : changed_outside) += changed;
    }
  EXPECT_GT(changed_inside, 100);
  EXPECT_EQ(changed_outside, 0);
}

TEST_F(EmblemLayerTest, EachChangeIsOneUndoStepAndANewPictureKeepsThePlacement) {
  choose_emblem();
  const std::size_t steps = history().history().undo_count();
  editor->tap("Editor/Emblem/Tints/Tint4");
  editor->frames(2);
  const Vec2 from = centre(logo());
  play(GestureScript::drag(from, from + Vec2{50, 10}, 10));
  editor->frames(2);
  EXPECT_EQ(history().history().undo_count(), steps + 2);
  const EmblemPlacement moved = ui().emblem_placement();
  history().undo();
  EXPECT_EQ(ui().emblem_placement().offset, Vec2{});
  EXPECT_TRUE(ui().emblem_placement().tint);
  history().undo();
  EXPECT_FALSE(ui().emblem_placement().tint);
  EXPECT_FALSE(editor->node("Editor/Box/Logo").get_component<RawImageView>()->tint());
  history().redo();
  history().redo();
  EXPECT_EQ(ui().emblem_placement(), moved);
  EXPECT_EQ(logo().rect().anchored_position(),
            (Vec2{0, 22}) + moved.offset * editor->node("Editor/Box").rect().rect().width);
  // Another emblem picture: the placement stays as it is.
  editor->tap("Editor/LogoPanel/Categories/Scroll/Content/Builtin");
  editor->frames(40);
  editor->tap("Editor/LogoPanel/Assets/Scroll/Content/Asset3");
  editor->frames(3);
  EXPECT_EQ(ui().emblem_placement(), moved);
  EXPECT_EQ(logo().get_component<RawImageView>()->tint(), moved.tint);
}

TEST_F(EmblemLayerTest, ADesignFileWrittenBeforeTheLayerLoadsWithTheEmblemAsDrawnBefore) {
  editor.reset();
  {
    DesignedEditor first(with_emblems(dir.path().string()));
    for (const char* control :
         {"Editor/Gestures/On", "Editor/Box/Logo", "Editor/Emblem/Tints/Tint2"}) {
      first.tap(control);
      first.frames(2);
    }
    first.frames(3);
  }
  const std::filesystem::path file = dir / DesignFile::kFileName;
  nlohmann::json j = nlohmann::json::parse(TempDir::read_text(file));
  ASSERT_TRUE(j["present"].contains("emblem"));
  // As an older app wrote it: no "emblem" in any step.
  j["present"].erase("emblem");
  for (const char* steps : {"past", "future"})
    for (nlohmann::json& step : j[steps]) step.erase("emblem");
  TempDir::write_text(file, j.dump());
  editor = std::make_unique<DesignedEditor>(with_emblems(dir.path().string()));
  editor->frames(3);
  EXPECT_EQ(ui().emblem_placement(), EmblemPlacement{});
  EXPECT_FALSE(logo().get_component<RawImageView>()->tint());
  EXPECT_EQ(logo().rect().anchored_position(), (Vec2{0, 22}));
  EXPECT_EQ(logo().rect().local_scale(), (Vec3{1, 1, 1}));
  EXPECT_LT(logo().sibling_index(), holder().sibling_index());
  EXPECT_FALSE(std::filesystem::exists(dir / "design.json.damaged"));
}

}  // namespace
}  // namespace brenvale
