// The app's start as designed: the loading screen with its name and a progress bar that
// follows the editor's load, then the editor in its place.
#include "app/design/LoadingScreen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/App.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {
namespace {

TEST(LoadingScreen, ShowsTheLoadsProgressThenGivesWayToTheEditor) {
  Engine engine{EngineOptions{.width = 540, .height = 960}};
  App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets", Settings{}, App::kLoadingScreen);
  ASSERT_NE(engine.find("Loading/Name"), nullptr);
  EXPECT_EQ(engine.find("Loading/Name")->get_component<TextView>()->text(), "BRENVALE");
  std::vector<float> widths;
  std::vector<std::string> lines;
  while (engine.screen_index() == App::kLoadingScreen && widths.size() < 60) {
    engine.frame();
    if (Node* fill = engine.find("Loading/Bar/Fill")) {
      widths.push_back(fill->rect().screen_rect().width);
      lines.push_back(engine.find("Loading/Status")->get_component<TextView>()->text());
      EXPECT_TRUE(engine.drew_last_frame());  // each step of the bar is drawn
    }
  }
  EXPECT_EQ(engine.screen_index(), App::kEditorScreen);
  EXPECT_NE(engine.find("Editor/Box"), nullptr);
  EXPECT_EQ(engine.find("Loading"), nullptr);
  // Frames of a bar that grew, with the figure under it.
  ASSERT_GE(widths.size(), 3u);
  for (std::size_t i = 1; i < widths.size(); ++i) EXPECT_GT(widths[i], widths[i - 1]) << i;
  EXPECT_EQ(lines.front(), "LOADING 0%");
  EXPECT_NE(lines.back(), lines.front());
}

TEST(LoadingScreen, ALowMemoryStartDrawsTheEditorAtHalfTheResolution) {
  Engine engine{EngineOptions{.width = 1081, .height = 1921, .memory_mb = 1500}};
  App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets", Settings{}, App::kLoadingScreen);
  ASSERT_TRUE(App::reach_editor(engine));
  engine.frame();
  EXPECT_EQ(engine.screen_width(), 540);
  EXPECT_EQ(engine.screen_height(), 960);
  EXPECT_EQ(engine.frame_buffer().width(), 540);
  // The design is laid out on the smaller screen: the top bar's next button is on it.
  Rect next = engine.find("Editor/TopBar/Next")->rect().screen_rect();
  EXPECT_LE(next.x_max(), 540);
  EXPECT_LE(next.y_max(), 960);
}

}  // namespace
}  // namespace brenvale
