// Exports of the editor's capture area: drawn again off-screen at three times, and without its
// background as a PNG, at the sides of the places logos go, and as SVG and PDF documents, into a
// real album through the real encoders and the gallery service; the documents read back by
// rsvg-convert and poppler.
#include "export/LogoExport.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>

#include "app/design/editor/EditorControls.hpp"
#include "app/shell/App.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "screens/AnimationManager.hpp"
#include "support/TempDir.hpp"
#include "support/VectorReaders.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

TexturePtr decode_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return ImageCodec::decode(bytes).value_or(nullptr);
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

TEST_F(LogoExportTest, EachUseAndEachSideGivesASquarePictureOfThatSide) {
  struct Case {
    int side;
    std::string use;
    bool transparent;
    std::string name;
  };
  std::vector<Case> cases = {{16, "", false, "Logo 16.jpg"},
                             {1000, "", true, "Logo 1000.png"},
                             {333, "", false, "Logo 333.jpg"}};
  for (const LogoUse& use : LogoExport::kUses)
    for (bool transparent : {false, true})
      cases.push_back({use.side, use.name, transparent,
                       "Logo " + std::string(use.name) + " " + std::to_string(use.side) +
                           (transparent ? ".png" : ".jpg")});
  for (const Case& c : cases) {
    exports().export_side(c.side, c.use, c.transparent);
    finish_export();
    TexturePtr picture = decode_file(album / c.name);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->width(), c.side) << c.name;
    EXPECT_EQ(picture->height(), c.side) << c.name;
    // The PNG leaves the background out: its corner is clear; the JPEG keeps it.
    EXPECT_EQ(picture->format(), c.transparent ? PixelFormat::RGBA32 : PixelFormat::RGB24);
    if (c.transparent) {
      EXPECT_EQ(picture->pixel(0, 0).a, 0) << c.name;
    }
  }
  EXPECT_EQ(TempDir::entries(album).size(), cases.size());
}

TEST_F(LogoExportTest, TheScaleForASideGivesExactlyThatSide) {
  for (float width : {331.2f, 661.88f, 245.33334f, 100.0f, 17.3f})
    for (int side : {16, 184, 256, 512, 800, 1000, 4095, 8192})
      EXPECT_EQ(std::floor(width * LogoExport::scale_for(width, side)), side)
          << width << " " << side;
}

TEST_F(LogoExportTest, ATypedSideOutsideTheRangeIsRefusedWithAMessageAndStoresNothing) {
  engine.find("Editor/Sizes")->set_active(true);
  frames(1);
  Node& card = *engine.find("Editor/Sizes/Card");
  TextField& field = *card.find("Custom/Entry")->get_component<TextField>();
  const std::string not_a_side = "Type a size in pixels, a whole number from 16 to 8192";
  const std::pair<std::string, std::string> refused[] = {
      {"9000", "A size of 9000 pixels is outside 16 to 8192"},
      {"8193", "A size of 8193 pixels is outside 16 to 8192"},
      {"15", "A size of 15 pixels is outside 16 to 8192"},
      {"0", "A size of 0 pixels is outside 16 to 8192"},
      {"9999999", "A size of 9999999 pixels is outside 16 to 8192"},
      {"", not_a_side},
      {"abc", not_a_side},
      {"-20", not_a_side},
      {"12.5", not_a_side},
      {"5 12", not_a_side}};
  for (const auto& [typed, message] : refused) {
    field.set_text(typed);
    tap("Editor/Sizes/Card/Custom/Png");
    finish_export();
    EXPECT_EQ(card.find("Message")->get_component<TextView>()->text(), message) << typed;
    EXPECT_TRUE(card.parent()->active_self()) << typed;  // the card stays for another try
  }
  EXPECT_FALSE(std::filesystem::exists(album));
  EXPECT_FALSE(feedback().get_bool("saving"));

  field.set_text(" 640 ");
  tap("Editor/Sizes/Card/Custom/Jpg");
  finish_export();
  EXPECT_EQ(card.find("Message")->get_component<TextView>()->text(), "");
  EXPECT_FALSE(card.parent()->active_self());
  TexturePtr picture = decode_file(album / "Logo 640.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 640);
}

TEST_F(LogoExportTest, ASideOutOfRangeGivenInCodeStoresNothingAndSaysWhy) {
  for (int side : {LogoExport::kSmallestSide - 1, LogoExport::kLargestSide + 1, -5}) {
    EXPECT_EQ(exports().render_side(side, false), nullptr) << side;
    exports().export_side(side, "Discord", false);
    finish_export();
    EXPECT_EQ(engine.find("Editor/NotSaved/Why")->get_component<TextView>()->text(),
              LogoExport::side_fault(side));
  }
  EXPECT_FALSE(std::filesystem::exists(album));
}

// An SVG drawn by librsvg against the picture export of the same design, at the same size: the
// text's outlines bent by each warp mode as the quads are. The tolerance: a mean difference of
// at most 4 of 255 a channel, and at most 3% of pixels more than 64 apart (edges smoothed a
// little otherwise than the distance fields smooth them). The other mode's picture is far
// beyond it, so a bend taken wrongly would be seen.
TEST_F(LogoExportTest, AnSvgDrawsThePictureTheExportDrawsWithinASmallTolerance) {
  if (!VectorReaders::have({"rsvg-convert"}))
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  EditorControls controls(engine);
  std::vector<TexturePtr> pictures, drawn;
  const char* names[] = {"Logo.svg", "Logo 1.svg"};
  for (bool arc : {true, false}) {
    controls.set_warp_mode(arc);
    if (arc) {
      ASSERT_EQ(controls.slide(EditorControls::kBend, 14).error(), "");
    }
    frames(3);
    exports().export_vector(VectorFormat::Svg);
    finish_export();
    pictures.push_back(exports().render(false));
    drawn.push_back(VectorReaders::render_svg(album / names[pictures.size() - 1]));
    ASSERT_TRUE(pictures.back() && drawn.back());
  }
  for (std::size_t i = 0; i < 2; ++i) {
    PictureDifference same = VectorReaders::difference(*drawn[i], *pictures[i]);
    std::cout << names[i] << " against the picture: mean " << same.mean << ", far "
              << same.far_share << "\n";
    EXPECT_LE(same.mean, 4.0) << names[i];
    EXPECT_LE(same.far_share, 0.03) << names[i];
    PictureDifference other = VectorReaders::difference(*drawn[i], *pictures[1 - i]);
    EXPECT_GT(other.far_share, 0.03) << names[i];
  }
  // The text is no text: shapes only.
  EXPECT_EQ(TempDir::read_text(album / "Logo.svg").find("<text"), std::string::npos);
}

// The effects in one design each: a hard and a softened shadow, a translucent one, the glow,
// the second outline and the extrusion, then all of them at once with a tag line. The SVG of
// each is the picture export within the tolerance above, and far from the same logo drawn
// without them, so an effect left out, moved or of another size or colour is seen.
TEST_F(LogoExportTest, AnSvgDrawsTheTextEffectsAndTheTagLineAsThePictureDoes) {
  if (!VectorReaders::have({"rsvg-convert"}))
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  auto& text = *engine.find("Editor/Box/TextHolder/Text")->get_component<RichTextLabel>();
  TexturePtr plain = exports().render(false);
  ASSERT_TRUE(plain);
  TextEffects hard, soft, faint, glow, outline2, extrusion, all;
  hard.shadow = {
      .on = true, .colour = {0.1f, 0.1f, 0.7f, 1}, .angle = 300, .distance = 0.1f, .softness = 0};
  soft.shadow = {
      .on = true, .colour = {0.6f, 1, 0.2f, 1}, .angle = 315, .distance = 0.08f, .softness = 0.6f};
  faint.shadow = hard.shadow;
  faint.shadow.colour = {0.9f, 0.1f, 0.9f, 0.5f};
  glow.glow = {.on = true, .colour = {0.2f, 1, 0.9f, 1}, .size = 1, .strength = 1};
  outline2.outline2 = {.on = true, .colour = {1, 0.2f, 0.1f, 1}, .width = 0.4f};
  extrusion.extrusion = {.on = true, .colour = {0.2f, 0.9f, 0.2f, 1}, .depth = 0.2f, .angle = 250};
  all = {soft.shadow, glow.glow, outline2.outline2, extrusion.extrusion};
  struct Case {
    const char* name;
    TextEffects effects;
    std::string tagline;
  };
  const std::vector<Case> cases = {
      {"hard shadow", hard, ""},           {"soft shadow", soft, ""},
      {"translucent shadow", faint, ""},   {"glow", glow, ""},
      {"second outline", outline2, ""},    {"extrusion", extrusion, ""},
      {"all, tag line", all, "SINCE 1999"}};
  EditorControls controls(engine);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    text.set_effects(c.effects);
    if (!c.tagline.empty()) {
      ASSERT_EQ(controls.set_tagline(c.tagline).error(), "");
    }
    frames(3);
    exports().export_vector(VectorFormat::Svg);
    finish_export();
    const std::string name = i == 0 ? "Logo.svg" : "Logo " + std::to_string(i) + ".svg";
    TexturePtr picture = exports().render(false);
    TexturePtr drawn = VectorReaders::render_svg(album / name);
    ASSERT_TRUE(picture && drawn) << c.name;
    PictureDifference same = VectorReaders::difference(*drawn, *picture);
    VectorReaders::Changes effect =
        VectorReaders::difference_where_changed(*drawn, *picture, *plain);
    std::cout << c.name << ": mean " << same.mean << ", far " << same.far_share << "; over the "
              << effect.share << " of pixels the effects change: mean " << effect.difference.mean
              << ", far " << effect.difference.far_share << "\n";
    EXPECT_LE(same.mean, 4.0) << c.name;
    EXPECT_LE(same.far_share, 0.03) << c.name;
    EXPECT_GT(effect.share, 0.005) << c.name;
    EXPECT_LE(effect.difference.far_share, 0.05) << c.name;
    EXPECT_EQ(TempDir::read_text(album / name).find("<text"), std::string::npos) << c.name;
  }
}

TEST_F(LogoExportTest, APdfIsOnePageOfShapesWhoseOnlyPictureIsTheEmblem) {
  if (!VectorReaders::have({"pdfinfo", "pdftotext", "pdfimages"}))
    GTEST_SKIP() << "poppler-utils is not installed";
  exports().export_vector(VectorFormat::Pdf);
  finish_export();
  const auto pdf = album / "Logo.pdf";
  EXPECT_EQ(VectorReaders::pdf_pages(pdf), 1);
  std::string text = VectorReaders::output_of("pdftotext '" + pdf.string() + "' -");
  std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  EXPECT_EQ(text, "") << "the text must be outlines";
  std::vector<std::vector<std::string>> images = VectorReaders::pdf_images(pdf);
  // An emblem with alpha is a picture and its soft mask.
  auto pictures = std::count_if(images.begin(), images.end(), [](const auto& row) {
    return row.size() > 4 && row[2] == "image";
  });
  ASSERT_EQ(pictures, 1);
  const Texture& emblem = *engine.find("Editor/Box/Logo")->get_component<RawImageView>()->texture();
  EXPECT_EQ(images[0][3], std::to_string(emblem.width()));
  EXPECT_EQ(images[0][4], std::to_string(emblem.height()));
}

// Shapes draw the shadow with a hard edge, the second outline and the extrusion, so the emblem
// stays the page's one picture; what fades by the distance from the outline (a glow) is a
// second picture, of what it covers at the page's scale.
TEST_F(LogoExportTest, APdfOfTheEffectsHasAPictureOnlyOfWhatFades) {
  if (!VectorReaders::have({"pdfinfo", "pdftotext", "pdfimages"}))
    GTEST_SKIP() << "poppler-utils is not installed";
  auto& text = *engine.find("Editor/Box/TextHolder/Text")->get_component<RichTextLabel>();
  TextEffects hard;
  hard.shadow = {.on = true, .softness = 0};
  hard.outline2.on = hard.extrusion.on = true;
  TextEffects glowing = hard;
  glowing.glow.on = true;
  const std::pair<TextEffects, int> cases[] = {{hard, 1}, {glowing, 2}};
  int n = 0;
  for (const auto& [effects, pictures] : cases) {
    text.set_effects(effects);
    frames(3);
    exports().export_vector(VectorFormat::Pdf);
    finish_export();
    const auto pdf = album / (n++ == 0 ? "Logo.pdf" : "Logo 1.pdf");
    EXPECT_EQ(VectorReaders::pdf_pages(pdf), 1);
    std::string words = VectorReaders::output_of("pdftotext '" + pdf.string() + "' -");
    std::erase_if(words, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    EXPECT_EQ(words, "");
    std::vector<std::vector<std::string>> images = VectorReaders::pdf_images(pdf);
    EXPECT_EQ(std::count_if(images.begin(), images.end(),
                            [](const auto& row) { return row.size() > 4 && row[2] == "image"; }),
              pictures);
  }
}

TEST_F(LogoExportTest, TheFinishStepsNewButtonsExportSizesAndDocuments) {
  tap("Editor/TopBar/Next");
  frames(32);
  tap("Editor/TopBar/Next");
  frames(32);
  tap("Editor/Finish/Svg");
  finish_export();
  frames(190);
  tap("Editor/Finish/Pdf");
  finish_export();
  frames(190);
  // The first save's rate prompt has come up over the screen meanwhile.
  tap("Editor/RatePanel/Card/Close");
  frames(1);
  tap("Editor/Finish/Sizes");
  frames(1);
  ASSERT_TRUE(engine.find("Editor/Sizes")->active_self());
  tap("Editor/Sizes/Card/Steam/Png");
  finish_export();
  EXPECT_FALSE(engine.find("Editor/Sizes")->active_self());
  EXPECT_EQ(TempDir::entries(album),
            (std::vector<std::string>{"Logo Steam 184.png", "Logo.pdf", "Logo.svg"}));
}

}  // namespace
}  // namespace brenvale
