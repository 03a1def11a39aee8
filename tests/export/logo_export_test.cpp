// Exports of the editor's capture area: drawn again off-screen at three times, and without its
// background as a PNG, into a real album through the real encoders and the gallery service.
#include "export/LogoExport.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "app/shell/App.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "screens/AnimationManager.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

TexturePtr decode_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return ImageCodec::decode(bytes).texture;
}

// The widths of the transitions along one row between a dark value (red at most `low`) and a
// light one (at least `high`): the pixels strictly between them, plus one.
void transition_widths(const Texture& t, int row, int low, int high, std::vector<int>& out) {
  int last_extreme = -1;  // the column of the last dark or light pixel
  bool last_light = false;
  for (int x = 0; x < t.width(); ++x) {
    int r = t.pixel(x, row).r;
    if (r > low && r < high) continue;
    bool light = r >= high;
    if (last_extreme >= 0 && light != last_light) out.push_back(x - last_extreme);
    last_extreme = x;
    last_light = light;
  }
}

double mean_transition(const Texture& t, int row0, int row1) {
  std::vector<int> widths;
  for (int y = row0; y < row1; ++y) transition_widths(t, y, 60, 200, widths);
  EXPECT_GT(widths.size(), 20u) << "no text edges in the rows measured";
  return std::accumulate(widths.begin(), widths.end(), 0.0) / static_cast<double>(widths.size());
}

// A picture made k times larger by bilinear sampling, as a viewer enlarges a screen capture.
TexturePtr enlarged(const Texture& small, int k) {
  auto out = std::make_shared<Texture>(small.width() * k, small.height() * k, PixelFormat::RGB24);
  for (int y = 0; y < out->height(); ++y)
    for (int x = 0; x < out->width(); ++x)
      out->set_pixel(x, y,
                     to_color32(small.sample((x + 0.5f) / static_cast<float>(out->width()),
                                             (y + 0.5f) / static_cast<float>(out->height()))));
  return out;
}

struct LogoExportTest : ::testing::Test {
  TempDir dir;
  std::filesystem::path album = dir / "Pictures" / "A Brenvale";
  Engine engine{EngineOptions{.width = 540, .height = 960}};
  std::shared_ptr<GallerySaver> gallery;

  void SetUp() override {
    GestureHost::install(engine);
    engine.provide(std::make_shared<ImageFileLoader>(engine.log()));  // the built-in emblem
    engine.provide(std::make_shared<Preferences>(dir.file("preferences.sqlite")));
    gallery = std::make_shared<GallerySaver>(dir / "Pictures", engine.ui_queue(), engine.log());
    engine.provide(gallery);
    App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets");
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  void tap(const std::string& path) {
    Vec2 c = engine.find(path)->rect().screen_rect().center();
    engine.post_input({InputEvent::Kind::TouchDown, 0, c});
    frames(1);
    engine.post_input({InputEvent::Kind::TouchUp, 0, c});
  }
  LogoExport& exports() { return *engine.find("Editor/Finish")->get_component<LogoExport>(); }
  Animator& feedback() { return *engine.find("Editor/SavingOverlay")->get_component<Animator>(); }
  // Runs the export's frame, waits for the file and lets its report arrive.
  void finish_export() {
    frames(1);
    gallery->wait_idle();
    frames(1);
  }
  Rect box_on_screen() { return Uimanager::RectTransformToScreenSpace(*engine.find("Editor/Box")); }
  // The rows of the capture area (top first, in pixels of a picture k times the screen) that
  // the lower half of the text's rectangle covers.
  std::pair<int, int> text_rows(int k) {
    Rect box = box_on_screen();
    Rect text = engine.find("Editor/Box/TextHolder")->rect().screen_rect();
    float top = box.y_max() - text.center().y, bottom = box.y_max() - text.y;
    return {static_cast<int>(top * k), static_cast<int>(bottom * k)};
  }
};

TEST_F(LogoExportTest, ThePngHasATransparentBackgroundAndOpaqueTextAndEmblem) {
  exports().export_transparent();
  finish_export();
  TexturePtr png = decode_file(album / "Logo.png");
  ASSERT_TRUE(png);
  ASSERT_EQ(png->format(), PixelFormat::RGBA32);
  Rect box = box_on_screen();
  EXPECT_EQ(png->width(), static_cast<int>(box.width * 3));
  // The capture area's face filled every pixel of it: none is left, at the edges above all.
  for (int x = 0; x < png->width(); ++x) {
    EXPECT_EQ(png->pixel(x, 0).a, 0) << x;
    EXPECT_EQ(png->pixel(x, png->height() - 1).a, 0) << x;
  }
  // The text's strokes are wholly opaque, and so is the emblem's middle.
  auto [row0, row1] = text_rows(3);
  int opaque_text = 0, clear = 0;
  for (int y = row0; y < row1; ++y)
    for (int x = 0; x < png->width(); ++x) {
      int a = png->pixel(x, y).a;
      opaque_text += a == 255 && png->pixel(x, y).r > 200;
      clear += a == 0;
    }
  EXPECT_GT(opaque_text, png->width() * (row1 - row0) / 10);
  EXPECT_GT(clear, png->width() * (row1 - row0) / 10);  // between and beside the letters
  Rect emblem = engine.find("Editor/Box/Logo")->rect().screen_rect();
  EXPECT_EQ(png->pixel(static_cast<int>((emblem.center().x - box.x) * 3),
                       static_cast<int>((box.y_max() - emblem.center().y) * 3))
                .a,
            255);
}

TEST_F(LogoExportTest, ExportAtThreeTimesIsSharperThanTheScreenCaptureEnlarged) {
  frames(1);
  TexturePtr screen = engine.read_pixels(box_on_screen());
  TexturePtr large = exports().render(false);
  ASSERT_TRUE(large);
  // The export keeps the fraction of a pixel that the screen capture drops.
  ASSERT_NEAR(large->width(), screen->width() * 3, 3);
  TexturePtr blown_up = enlarged(*screen, 3);
  auto [row0, row1] = text_rows(3);
  double sharp = mean_transition(*large, row0, row1);
  double blurred = mean_transition(*blown_up, row0, row1);
  // A glyph's edge is smoothed over about one pixel at any scale; an enlarged one over three.
  EXPECT_LT(sharp, 2.5);
  EXPECT_LT(sharp, blurred * 0.6) << "export " << sharp << ", enlarged capture " << blurred;
}

TEST_F(LogoExportTest, ExportsNeverReplaceAPictureAndShowTheSavingFeedback) {
  dir.write("Pictures/A Brenvale/Logo 3x.jpg", "an earlier export");
  dir.write("Pictures/A Brenvale/Logo.png", "an earlier picture");
  for (int i = 0; i < 2; ++i) {
    exports().export_large();
    EXPECT_TRUE(feedback().get_bool("saving"));
    finish_export();
    exports().export_transparent();
    finish_export();
  }
  EXPECT_EQ(TempDir::entries(album),
            (std::vector<std::string>{"Logo 1.png", "Logo 2.png", "Logo 3x 1.jpg", "Logo 3x 2.jpg",
                                      "Logo 3x.jpg", "Logo.png"}));
  EXPECT_EQ(TempDir::read_text(album / "Logo 3x.jpg"), "an earlier export");
  EXPECT_EQ(TempDir::read_text(album / "Logo.png"), "an earlier picture");
  TexturePtr jpeg = decode_file(album / "Logo 3x 1.jpg");
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width(), static_cast<int>(box_on_screen().width * 3));
  // The last picture stored is the one the gallery opens, and "saved" follows a second on.
  EXPECT_EQ(engine.service<Preferences>()->get_string("path", "null"),
            std::filesystem::canonical(album / "Logo 2.png").string());
  frames(61);
  EXPECT_TRUE(feedback().get_bool("saved"));
}

TEST_F(LogoExportTest, AnAlbumThatCannotBeMadeStoresNothingAndSaysNothingWasSaved) {
  dir.write("Pictures/A Brenvale", "a file where the album goes");
  exports().export_large();
  finish_export();
  frames(120);
  EXPECT_FALSE(feedback().get_bool("saving"));
  EXPECT_FALSE(feedback().get_bool("saved"));
  EXPECT_EQ(engine.service<Preferences>()->get_string("path", "null"), "null");
}

// The exports say why nothing was stored with the notice a save uses.
TEST_F(LogoExportTest, AnExportThatStoresNothingSaysWhy) {
  dir.write("Pictures/A Brenvale", "a file where the album goes");
  exports().export_transparent();
  finish_export();
  Node& notice = *engine.find("Editor/NotSaved");
  EXPECT_TRUE(notice.active_self());
  EXPECT_EQ(notice.find("Why")->get_component<TextView>()->text(),
            "a file is in the way of the album folder");
}

TEST_F(LogoExportTest, AScaleOutOfRangeStoresNothing) {
  for (int scale : {0, -2, LogoExport::kMaxScale + 1}) {
    exports().scale = scale;
    EXPECT_EQ(exports().render(false), nullptr) << scale;
  }
  exports().scale = 1;
  TexturePtr same = exports().render(false);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->width(), static_cast<int>(box_on_screen().width));
}

TEST_F(LogoExportTest, TheFinishStepsButtonsExport) {
  tap("Editor/TopBar/Next");
  frames(32);
  tap("Editor/TopBar/Next");
  frames(32);
  tap("Editor/Finish/Png");
  finish_export();
  frames(190);  // the saving feedback covers the screen for three seconds
  tap("Editor/Finish/Export");
  finish_export();
  EXPECT_EQ(TempDir::entries(album), (std::vector<std::string>{"Logo 3x.jpg", "Logo.png"}));
}

}  // namespace
}  // namespace brenvale
