// The editor as designed, through an editing session (emblem chosen, text typed, sliders
// dragged, presets, colours, the text dragged and pinched, steps changed), drawn where it
// changed and drawn whole: every frame's picture must be the same both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "app/shell/App.hpp"
#include "app/shell/Settings.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"
#include "platform/services/media/ImageFileLoader.hpp"

namespace brenvale {
namespace {

// A digest of every byte of the frame buffer.
std::uint64_t picture_digest(const Texture& t) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  const auto* words = reinterpret_cast<const std::uint32_t*>(t.data());
  for (std::size_t i = 0; i < t.size_bytes() / 4; ++i) h = (h ^ words[i]) * 0x100000001b3ull;
  return h;
}

struct Session {
  // Each frame's picture, and how many frames drew only part of the screen.
  std::vector<std::uint64_t> pictures;
  int partial_frames = 0;
  // Frames that drew in the second after the session settled.
  int drawn_when_idle = 0;
};

class EditingSession {
 public:
  explicit EditingSession(bool partial)
      : engine_({.width = 540, .height = 960, .partial_redraw = partial}) {
    AdsManager::reset_statics();
    engine_.provide<AdSdk>(network_);
    engine_.provide(network_);  // the banners are drawn in the kept layer, over the screen
    engine_.provide(std::make_shared<ImageFileLoader>(engine_.log()));  // the built-in emblems
    engine_.add_poller<SimulatedAdNetwork>(
        network_, [this](SimulatedAdNetwork& n) { n.poll(engine_.clock().time()); });
    GestureHost::install(engine_);
    Settings settings;
    settings.ad_unit_centre_banner = "centre";
    settings.ad_unit_bottom_banner = "bottom";
    App::install_screens(engine_, BRENVALE_SOURCE_DIR "/assets", settings);
  }
  ~EditingSession() { AdsManager::reset_statics(); }

  Session run() {
    frames(90);  // the panels slide in and the first banner fills
    tap("Editor/LogoPanel/Categories/Scroll/Content/Builtin");
    frames(40);
    tap("Editor/LogoPanel/Assets/Scroll/Content/Asset2");
    frames(20);
    type("Dragon");
    tap("Editor/TextPanel/Apply");
    frames(3);
    tap("Editor/TopBar/Next");
    frames(32);
    tap("Editor/Styling/WarpHeader");
    frames(15);
    for (float v : {-12.0f, -11.5f, -4.0f, 7.25f, 19.0f}) slide("Bend", v);
    slide("Width", 1.3f);
    slide("Height", 0.7f);
    tap("Editor/Styling/ColourHeader");
    frames(15);
    tap("Editor/Styling/ColourDrop/Colours/Swatch9");
    frames(2);
    tap("Editor/Styling/LayoutHeader");
    frames(15);
    tap("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Neon");
    frames(20);
    Vec2 text = engine_.find("Editor/Box/TextHolder")->rect().screen_rect().center();
    play(GestureScript::drag(text, text + Vec2{37, -21}, 8));
    play(GestureScript::pinch(text, 1.4f, 8));
    frames(30);  // the gesture hint fades
    tap("Editor/TopBar/Next");
    frames(90);
    const std::size_t drawn = session_.pictures.size();
    frames(30);
    session_.drawn_when_idle = static_cast<int>(session_.pictures.size() - drawn);
    return std::move(session_);
  }

  // The emblem as a layer: chosen by a tap (its ring shown), dragged, pinched and turned,
  // tinted, set over the text and back under it, undone.
  Session run_layers() {
    frames(90);
    tap("Editor/Gestures/On");
    frames(3);
    tap("Editor/Box/Logo");
    frames(3);
    Vec2 at = engine_.find("Editor/Box/Logo")->rect().screen_rect().center();
    play(GestureScript::drag(at, at + Vec2{41, -27}, 8));
    play(GestureScript::pinch(at, 1.5f, 8));
    play(GestureScript::twist(at, 25, 8));
    tap("Editor/Emblem/Tints/Tint5");
    frames(2);
    tap("Editor/Emblem/Front");
    frames(2);
    tap("Editor/Box/TextHolder/Text");
    frames(2);
    tap("Editor/Emblem/Behind");
    frames(2);
    tap("Editor/History/Undo");
    frames(2);
    tap("Editor/Gestures/Off");
    frames(30);
    return std::move(session_);
  }

 private:
  void frame() {
    engine_.frame();
    if (!engine_.drew_last_frame()) return;
    session_.pictures.push_back(picture_digest(engine_.frame_buffer()));
    long long redrawn = 0;
    for (const PixelBounds& r : engine_.redrawn_last_frame()) redrawn += r.area();
    if (redrawn < 540LL * 960) ++session_.partial_frames;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void play(const GestureScript::Frames& f) {
    for (const auto& events : f) {
      for (const InputEvent& e : events) engine_.post_input(e);
      frame();
    }
  }
  void tap(const std::string& path) {
    Node* n = engine_.find(path);
    ASSERT_NE(n, nullptr) << path;
    Vec2 c = n->rect().screen_rect().center();
    play({{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
  }
  void type(const std::string& text) {
    tap("Editor/TextPanel/Entry");
    for (int i = 0; i < 12; ++i) play({{{InputEvent::Kind::Backspace}}});
    play({{{InputEvent::Kind::Text, 0, {}, text}}});
  }
  void slide(const std::string& row, float value) {
    Node* n = engine_.find("Editor/Styling/WarpDrop/Warp/" + row + "/Slider");
    ASSERT_NE(n, nullptr) << row;
    n->get_component<Slider>()->set_value(value);
    frames(2);
  }

  Engine engine_;
  std::shared_ptr<SimulatedAdNetwork> network_ = std::make_shared<SimulatedAdNetwork>();
  Session session_;
};

TEST(EditorPartialRedraw, EveryFrameOfAnEditingSessionIsTheWholeRedrawsPicture) {
  const Session partial = EditingSession(true).run();
  const Session whole = EditingSession(false).run();
  ASSERT_EQ(partial.pictures.size(), whole.pictures.size());
  for (std::size_t i = 0; i < partial.pictures.size(); ++i)
    ASSERT_EQ(partial.pictures[i], whole.pictures[i]) << "drawn frame " << i;
  // Most of the session's frames change only part of the screen.
  EXPECT_GT(partial.partial_frames, static_cast<int>(partial.pictures.size()) / 2);
  EXPECT_EQ(whole.partial_frames, 0);
}

TEST(EditorPartialRedraw, TheEmblemLayersEditsDrawAsAWholeRedrawDoes) {
  const Session partial = EditingSession(true).run_layers();
  const Session whole = EditingSession(false).run_layers();
  ASSERT_EQ(partial.pictures.size(), whole.pictures.size());
  for (std::size_t i = 0; i < partial.pictures.size(); ++i)
    ASSERT_EQ(partial.pictures[i], whole.pictures[i]) << "drawn frame " << i;
  EXPECT_GT(partial.partial_frames, static_cast<int>(partial.pictures.size()) / 2);
}

// Rows laid out again every frame once kept the idle editor drawing every frame.
TEST(EditorPartialRedraw, AnIdleEditorDrawsNothing) {
  EXPECT_EQ(EditingSession(true).run().drawn_when_idle, 0);
}

}  // namespace
}  // namespace brenvale
