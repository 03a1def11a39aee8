// Capture, save and share of the capture area: real album and share folders, the real JPEG
// and PNG encoders, the real preferences store; the fake Android for the DCIM lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/engine/gesture/PinchGestureRecognizer.hpp"
#include "platform/engine/ui/CanvasScaler.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "platform/services/system/ScreenCapture.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "screens/AnimationManager.hpp"
#include "support/EditorFixture.hpp"
#include "support/FakeAndroid.hpp"
#include "support/JpegFrame.hpp"
#include "support/ShareTargets.hpp"
#include "support/TempDir.hpp"
#include "support/TestScreen.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

constexpr Color32 kLeft{220, 30, 40, 255};
constexpr Color32 kRight{30, 60, 210, 255};

Color to_colour(Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TexturePtr decode_file(const std::filesystem::path& path) {
  return ImageCodec::decode(read_bytes(path)).value_or(nullptr);
}

// The largest difference of any channel between two pictures of one size.
int largest_difference(const Texture& a, const Texture& b) {
  EXPECT_EQ(a.width(), b.width());
  EXPECT_EQ(a.height(), b.height());
  int worst = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      Color32 p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return worst;
}

// One run of the app on a temporary data folder and album: the capture area (left half red,
// right half blue) on a canvas of a given scale, the workspace and the panel flow.
struct SaveWorld {
  SaveWorld(const TempDir& dir, float canvas_scale = 1, Vec2 box_size = {300.7f, 200.2f})
      : engine({.width = 480, .height = 854, .data_dir = (dir / "data").string()}),
        pictures(dir / "Pictures"),
        album(pictures / "A Brenvale"),
        share_folder(dir / "data" / "TempCashe"),
        handoff(dir / "data" / "Shared") {
    std::filesystem::create_directories(dir / "data");
    engine.provide(std::make_shared<Preferences>((dir / "data" / "preferences.sqlite").string()));
    engine.provide(std::make_shared<GallerySaver>(pictures, engine.ui_queue(), engine.log()));
    engine.provide(std::make_shared<ScreenCapture>(
        engine.tasks(), engine.ui_queue(), engine.log(), dir / "data",
        [this](Rect r) { return engine.read_pixels(r); }, [this] { return now; }));
    // The launcher records what it was asked to start, as the program would be given it.
    ShareSheet::Targets targets = test_support::working_share_targets(handoff);
    targets.launch = [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return Result<void>{};
    };
    auto sheet = std::make_shared<ShareSheet>(engine.ui_queue(), engine.log(), std::move(targets));
    engine.provide(sheet);
    engine.register_screen(1, "save",
                           [=, this](Node& root) { build(root, canvas_scale, box_size); });
    engine.load_screen(1);
    now.tm_hour = 14, now.tm_min = 5, now.tm_sec = 9, now.tm_mday = 3, now.tm_mon = 1;
    now.tm_year = 124;
    frames(1);
  }
  ~SaveWorld() {
    // The background writers finish before the folders go.
    gallery().wait_idle();
    engine.service<ScreenCapture>()->wait_idle();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Lets the background writers finish and the UI thread hear of it.
  void settle() {
    gallery().wait_idle();
    engine.service<ScreenCapture>()->wait_idle();
    frames(1);
  }
  // A save carried through to the album: the picture stored, or null.
  TexturePtr saved_picture() {
    ui->save();
    frames(1);
    settle();
    return decode_file(album / "Logo.jpg");
  }
  GallerySaver& gallery() { return *engine.service<GallerySaver>(); }
  ShareSheet& sheet() { return *engine.service<ShareSheet>(); }
  Preferences& prefs() { return *engine.service<Preferences>(); }
  // The frame's pixels of the capture area, as the capture reads them.
  TexturePtr box_pixels() {
    return engine.read_pixels(Uimanager::RectTransformToScreenSpace(*ui->box));
  }
  std::size_t log_count(const std::string& text) {
    auto lines = engine.log().lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }));
  }

  Engine engine;
  std::filesystem::path pictures;
  std::filesystem::path album;
  std::filesystem::path share_folder;
  std::filesystem::path handoff;
  std::vector<std::vector<std::string>> launched;
  std::tm now{};
  Uimanager* ui = nullptr;
  AnimationManager* an = nullptr;

 private:
  void build(Node& root, float canvas_scale, Vec2 box_size) {
    Node& canvas = root.create_child("Canvas");
    canvas.add_component<Canvas>().set_scale_factor(canvas_scale);
    Node& box = canvas.create_child("Box");
    box.rect().place({0.5f, 0.5f}, {0, 0}, box_size);
    box.add_component<ImageView>().set_color(to_colour(kRight));
    Node& left = box.create_child("Left");
    left.rect().set_anchors({0, 0}, {0.5f, 1});
    left.rect().set_size_delta({0, 0});
    left.add_component<ImageView>().set_color(to_colour(kLeft));
    ui = &canvas.create_child("Workspace").add_component<Uimanager>();
    ui->box = &box;
    ui->store_link = "https://store.example/brenvale?id=1";
    an = &canvas.create_child("Flow").add_component<AnimationManager>();
  }
};

struct UimanagerSave : ::testing::Test {
  void SetUp() override {
    Uimanager::reset_statics();
    AnimationManager::reset_statics();
  }
  TempDir dir;
};

TEST_F(UimanagerSave, CaptureSizeIsTruncatedAndACanvasScaledByTwoDoublesIt) {
  struct Case {
    float scale;
    Vec2 size;
    int width, height;
  };
  for (Case c : {Case{1, {300.7f, 200.2f}, 300, 200}, Case{2, {150, 100}, 300, 200},
                 Case{2, {100.4f, 60.3f}, 200, 120}}) {
    SCOPED_TRACE(c.scale);
    TempDir run;
    Uimanager::reset_statics();
    AnimationManager::reset_statics();
    SaveWorld w(run, c.scale, c.size);
    TexturePtr saved = w.saved_picture();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), c.width);
    EXPECT_EQ(saved->height(), c.height);
  }
}

TEST_F(UimanagerSave, TheJpegHoldsTheCapturedPixelsWithoutAlpha) {
  SaveWorld w(dir);
  w.ui->save();
  w.frames(1);
  TexturePtr drawn = w.box_pixels();
  w.settle();
  TexturePtr saved = decode_file(w.album / "Logo.jpg");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->format(), PixelFormat::RGB24);
  // Baseline, every component at full resolution (4:4:4).
  const test_support::JpegFrame frame = test_support::jpeg_frame(read_bytes(w.album / "Logo.jpg"));
  EXPECT_EQ(frame.marker, 0xC0);
  ASSERT_EQ(frame.components.size(), 3u);
  for (const auto& c : frame.components) EXPECT_EQ(c.horizontal * 10 + c.vertical, 11) << c.id;
  // Quality 100, 4:4:4: only the edge between the halves strays, and a little.
  EXPECT_LE(largest_difference(*saved, *drawn), 24);
  Color32 left = saved->pixel(40, 100), right = saved->pixel(260, 100);
  EXPECT_NEAR(left.r, kLeft.r, 3);
  EXPECT_NEAR(left.b, kLeft.b, 3);
  EXPECT_NEAR(right.r, kRight.r, 3);
  EXPECT_NEAR(right.b, kRight.b, 3);
}

// The gesture hint lies over the capture area until the first gesture; it is an editing aid,
// not part of the logo, so a save leaves it out and shows it again after.
TEST_F(UimanagerSave, TheGestureHintIsLeftOutOfThePictureAndComesBack) {
  SaveWorld w(dir);
  Node& hint = w.ui->box->create_child("Hint");
  hint.rect().place({0.5f, 0.5f}, {0, 0}, {100, 50});
  hint.add_component<ImageView>().set_color({1, 1, 1, 1});
  w.ui->gesturtuto = &hint;
  w.frames(1);
  TexturePtr saved = w.saved_picture();
  ASSERT_TRUE(saved);
  Color32 middle = saved->pixel(saved->width() / 2 + 20, saved->height() / 2);
  EXPECT_NEAR(middle.b, kRight.b, 3) << "the hint was saved";
  EXPECT_NEAR(middle.g, kRight.g, 3) << "the hint was saved";
  EXPECT_TRUE(hint.active_self());
}

// The gestures-on dot in the capture area's corner is an editing aid too: out of the picture
// while the gestures are on, back after; with the gestures off it stays hidden.
TEST_F(UimanagerSave, TheGesturesOnDotIsLeftOutOfThePictureAndComesBackOnlyIfShown) {
  for (bool gestures_on : {true, false}) {
    TempDir run;
    SaveWorld w(run);
    Node& dot = w.ui->box->create_child("Dot");
    dot.rect().place({0.5f, 0.5f}, {60, 0}, {40, 40});
    dot.add_component<ImageView>().set_color({1, 0.56f, 0.13f, 1});
    dot.set_active(gestures_on);
    w.ui->fingergestue_gameobject = &dot;
    w.frames(1);
    TexturePtr saved = w.saved_picture();
    ASSERT_TRUE(saved);
    Color32 at_dot = saved->pixel(saved->width() / 2 + 60, saved->height() / 2);
    EXPECT_NEAR(at_dot.r, kRight.r, 3) << "the dot was saved, gestures on: " << gestures_on;
    EXPECT_NEAR(at_dot.b, kRight.b, 3) << "the dot was saved, gestures on: " << gestures_on;
    EXPECT_EQ(dot.active_self(), gestures_on);
  }
}

TEST_F(UimanagerSave, SaveLogsAndTellsThePanelFlowThePathWhichItRecords) {
  SaveWorld w(dir);
  w.ui->save();
  EXPECT_TRUE(w.ui->saved);
  EXPECT_EQ(w.ui->an, Handle<AnimationManager>(w.an));
  EXPECT_TRUE(w.engine.log().contains("saved"));
  w.frames(1);
  EXPECT_EQ(w.log_count("Permission result: Granted"), 1u);
  w.settle();
  EXPECT_EQ(w.prefs().get_string("path", "null"), (w.album / "Logo.jpg").string());
}

TEST_F(UimanagerSave, TwoSavesInOneFrameGiveTwoFilesAndTwoSavedCalls) {
  SaveWorld w(dir);
  w.prefs().set_string("path", "before");
  w.ui->save();
  w.ui->save();
  w.frames(1);
  w.settle();
  EXPECT_EQ(TempDir::entries(w.album), (std::vector<std::string>{"Logo 1.jpg", "Logo.jpg"}));
  EXPECT_EQ(w.log_count("Permission result: Granted"), 2u);
  // The second Saved is the last: its path is the one recorded.
  EXPECT_EQ(w.prefs().get_string("path", "null"), (w.album / "Logo 1.jpg").string());
  // An earlier logo is never replaced: a third save adds a third file.
  w.ui->save();
  w.frames(1);
  w.settle();
  EXPECT_EQ(TempDir::entries(w.album).size(), 3u);
}

TEST_F(UimanagerSave, PermissionDeniedStoresNothingAndKeepsPath) {
  SaveWorld w(dir);
  w.prefs().set_string("path", "/earlier/Logo.jpg");
  // A file where the album folder should be: the album cannot be made.
  std::filesystem::create_directories(w.pictures);
  TempDir::write_text(w.album, "not a folder");
  w.ui->save();
  w.frames(1);
  w.settle();
  EXPECT_EQ(w.log_count("Permission result: Denied"), 1u);
  w.frames(120);
  EXPECT_EQ(w.prefs().get_string("path", "null"), "/earlier/Logo.jpg");
}

TEST_F(UimanagerSave, ACaptureAreaSmallerThanOnePixelStoresNothing) {
  for (Vec2 size : {Vec2{0.6f, 50}, Vec2{50, 0}, Vec2{0, 0}}) {
    SCOPED_TRACE(size.x);
    TempDir run;
    Uimanager::reset_statics();
    AnimationManager::reset_statics();
    SaveWorld w(run, 1, size);
    std::size_t before = w.engine.log().size();
    w.ui->save();
    w.frames(1);
    w.settle();
    EXPECT_FALSE(std::filesystem::exists(w.album / "Logo.jpg"));
    EXPECT_EQ(w.log_count("Permission result: Granted"), 0u);
    // "saved", then the one line about the capture area.
    auto lines = w.engine.log().lines_since(before);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].text.find("nothing is stored"), std::string::npos);
    EXPECT_EQ(w.prefs().get_string("path", "null"), "null");
  }
}

TEST_F(UimanagerSave, ScreenCanvasRatioAndFitSize) {
  SaveWorld w(dir);
  EXPECT_EQ(w.ui->ScreenCanvasRatio(), 1.0f);  // no canvas scaler
  w.engine.find("Canvas")->add_component<CanvasScaler>().set_reference_resolution({960, 1708});
  w.ui->canvasScaler.reset();
  EXPECT_FLOAT_EQ(w.ui->ScreenCanvasRatio(), 0.5f);
  Vec2 fit = w.ui->GetRectTransformFitSize(*w.ui->box);
  EXPECT_FLOAT_EQ(fit.x, 300.7f * 0.5f);
  EXPECT_FLOAT_EQ(fit.y, 200.2f * 0.5f);
}

TEST_F(UimanagerSave, ScreenSpaceTwoCountsFromTheTopAndHonoursThePivot) {
  SaveWorld w(dir, 1, {100, 50});
  Node& box = *w.ui->box;
  box.rect().place({0, 0}, {40, 60}, {100, 50}, {0, 0});  // bottom-left at (40, 60)
  Rect r = Uimanager::RectTransformToScreenSpace2(box);
  EXPECT_FLOAT_EQ(r.x, 40);
  EXPECT_FLOAT_EQ(r.y, 854 - 60 - 50);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 50);
  // The first form treats the pivot as the centre.
  Rect centre = Uimanager::RectTransformToScreenSpace(box);
  EXPECT_FLOAT_EQ(centre.x, 40 - 50);
  EXPECT_FLOAT_EQ(centre.y, 60 - 25);
}

TEST_F(UimanagerSave, ExternalStoragePathIsTheDcimFolderOnAndroidAndTheDataFolderElsewhere) {
  SaveWorld w(dir);
  EXPECT_EQ(w.ui->GetAndroidExternalStoragePath(), w.engine.data_dir());  // no bridge
  auto android = std::make_shared<FakeAndroid>();
  w.engine.provide<AndroidBridge>(android);
  EXPECT_EQ(w.ui->GetAndroidExternalStoragePath(), "/storage/emulated/0/DCIM");
  EXPECT_EQ(android->live_objects(), 0);
  android->android = false;
  std::size_t calls = android->calls().size();
  EXPECT_EQ(w.ui->GetAndroidExternalStoragePath(), w.engine.data_dir());
  EXPECT_EQ(android->calls().size(), calls);
  android->android = true;
  android->fail("get_absolute_path", "java.lang.SecurityException");
  EXPECT_EQ(w.ui->GetAndroidExternalStoragePath(), w.engine.data_dir());
  EXPECT_EQ(android->live_objects(), 0);
}

// Share.

TEST_F(UimanagerSave, ShareTextIsExactToTheByte) {
  SaveWorld w(dir);
  EXPECT_EQ(w.ui->share_text(),
            std::string("Logo made with :   ") + '\x08' + " https://store.example/brenvale?id=1");
}

TEST_F(UimanagerSave, ShareOpensTheSheetWithTheTextAndThePngAndClearsAfterIt) {
  SaveWorld w(dir);
  w.ui->share();
  w.frames(1);
  w.settle();
  auto file = w.share_folder / "logo_02-05-09_03-02-24.png";
  ASSERT_EQ(w.sheet().requests().size(), 1u);
  const ShareRecord& r = w.sheet().requests()[0];
  EXPECT_EQ(r.text, w.ui->share_text());
  EXPECT_EQ(r.files, std::vector<std::string>{file.string()});
  EXPECT_EQ(w.ui->savedpath, file.string());
  TexturePtr png = decode_file(file);
  ASSERT_TRUE(png);
  EXPECT_EQ(largest_difference(*png, *w.box_pixels()), 0);
  // No save before: the panel flow hears nothing, but the next share will tell it.
  EXPECT_EQ(w.prefs().get_string("path", "null"), "null");
  EXPECT_TRUE(w.ui->saved);
  w.sheet().choose(ShareChoice::Cancel);
  w.frames(1);
  EXPECT_TRUE(std::filesystem::is_directory(w.share_folder));
  EXPECT_TRUE(TempDir::entries(w.share_folder).empty());
}

// The share folder is cleared when focus returns and when the share is answered; the viewer
// or file manager, started before either, reads its file after both.
TEST_F(UimanagerSave, OpenAndShowInFolderGetAFileThatOutlivesTheSharesCleanUp) {
  for (ShareChoice choice : {ShareChoice::OpenFile, ShareChoice::ShowInFolder}) {
    TempDir run;
    SaveWorld w(run);
    w.ui->share();
    w.frames(1);
    w.settle();
    const std::string captured = TempDir::read_text(w.ui->savedpath);
    w.engine.post_focus(true);  // back from another window while the chooser is open
    w.frames(1);
    w.sheet().choose(choice);
    w.frames(2);
    EXPECT_TRUE(TempDir::entries(w.share_folder).empty()) << share_target_name(choice);
    ASSERT_EQ(w.launched.size(), 1u) << share_target_name(choice);
    std::filesystem::path given = w.launched[0][1];
    std::filesystem::path file =
        choice == ShareChoice::OpenFile ? given : given / "logo_02-05-09_03-02-24.png";
    EXPECT_EQ(file.parent_path().parent_path(), w.handoff);
    EXPECT_EQ(TempDir::read_text(file), captured) << share_target_name(choice);
  }
}

TEST_F(UimanagerSave, AShareAfterASaveReportsTheTemporaryPath) {
  SaveWorld w(dir);
  w.ui->save();
  w.frames(1);
  w.settle();
  w.ui->savewithshare();
  w.frames(1);
  w.settle();
  EXPECT_EQ(w.prefs().get_string("path", "null"),
            (w.share_folder / "logo_02-05-09_03-02-24.png").string());
  EXPECT_EQ(w.log_count("saved"), 2u);
}

TEST_F(UimanagerSave, AFailedShareCaptureIsNeitherSharedNorRecorded) {
  SaveWorld w(dir);
  w.ui->save();
  w.frames(1);
  w.settle();
  std::string stored = w.prefs().get_string("path", "null");
  // A file where the share folder should be: the capture cannot be written.
  std::filesystem::remove_all(w.share_folder);
  TempDir::write_text(w.share_folder, "not a folder");
  w.ui->share();
  w.frames(1);
  w.settle();
  EXPECT_TRUE(w.sheet().requests().empty());
  EXPECT_EQ(w.prefs().get_string("path", "null"), stored);
  EXPECT_EQ(w.ui->savedpath, "");
  EXPECT_TRUE(w.engine.log().contains("share: the capture for sharing could not be written"));
}

TEST_F(UimanagerSave, TwoSharesInDifferentSecondsAreBothClearedWhenFocusReturns) {
  SaveWorld w(dir);
  w.ui->share();
  w.frames(1);
  w.now.tm_sec = 10;
  w.ui->share();
  w.frames(1);
  w.settle();
  EXPECT_EQ(TempDir::entries(w.share_folder),
            (std::vector<std::string>{"logo_02-05-09_03-02-24.png", "logo_02-05-10_03-02-24.png"}));
  w.engine.post_focus(false);
  w.frames(1);
  EXPECT_EQ(TempDir::entries(w.share_folder).size(), 2u);
  w.engine.post_focus(true);
  w.frames(1);
  EXPECT_TRUE(TempDir::entries(w.share_folder).empty());
}

TEST_F(UimanagerSave, StartUpMakesAndEmptiesTheShareFolder) {
  std::filesystem::create_directories(dir / "data" / "TempCashe");
  TempDir::write_text(dir / "data" / "TempCashe" / "logo_old.png", "left from a run");
  SaveWorld w(dir);
  EXPECT_TRUE(std::filesystem::is_directory(w.share_folder));
  EXPECT_TRUE(TempDir::entries(w.share_folder).empty());
}

TEST_F(UimanagerSave, StartUpNeverEmptiesAFolderThatTheShareFolderLinksTo) {
  std::filesystem::path canary = dir.write("elsewhere/canary.png", "kept");
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directory_symlink(canary.parent_path(), dir / "data" / "TempCashe");
  SaveWorld w(dir);
  EXPECT_EQ(TempDir::read_text(canary), "kept");
  EXPECT_FALSE(std::filesystem::is_symlink(w.share_folder));
  EXPECT_TRUE(std::filesystem::is_directory(w.share_folder));
}

TEST_F(UimanagerSave, TakeScreenshotAndSaveshareSharesTheStoredFile) {
  SaveWorld w(dir);
  w.ui->start_task(w.ui->TakeScreenshotAndSaveshare());
  w.frames(1);
  w.settle();
  ASSERT_EQ(w.sheet().requests().size(), 1u);
  EXPECT_EQ(w.sheet().requests()[0].files,
            std::vector<std::string>{(w.album / "Logo.jpg").string()});
  EXPECT_EQ(w.sheet().requests()[0].text, w.ui->share_text());
}

TEST_F(UimanagerSave, StarsharingSavesThenSharesTheLastAnnouncedFileWithoutText) {
  SaveWorld w(dir);
  w.ui->share();
  w.frames(1);
  w.settle();
  std::string announced = w.ui->savedpath;
  w.ui->start_task(w.ui->starsharing());
  w.frames(1);
  w.settle();
  w.frames(90);
  ASSERT_EQ(w.sheet().requests().size(), 2u);
  EXPECT_EQ(w.sheet().requests()[1].text, "");
  EXPECT_EQ(w.sheet().requests()[1].files, std::vector<std::string>{announced});
  EXPECT_TRUE(std::filesystem::exists(w.album / "Logo.jpg"));
}

// A save while a gesture has the text faded captures it opaque, and the fade comes back.
struct UimanagerSaveFaded : test_support::EditorFixture {};

TEST_F(UimanagerSaveFaded, ACaptureDuringAGestureIsTakenOpaque) {
  TempDir dir;
  auto& s = *screen;
  s.engine.provide(
      std::make_shared<GallerySaver>(dir / "Pictures", s.engine.ui_queue(), s.engine.log()));
  s.ui->box->rect().place({0.5f, 0.5f}, {0, 40}, {240, 100});
  s.ui->Activategesture();
  Vec2 at = s.screen_point(s.textrect().anchored_position());
  auto pinch = GestureScript::pinch(at, 1.3f, 12, 200);
  std::size_t i = 0;
  for (; i < pinch.size() / 2; ++i) {
    for (const InputEvent& e : pinch[i]) s.engine.post_input(e);
    s.engine.frame();
  }
  ASSERT_TRUE(s.ui->scaleGesture->executing());
  ASSERT_EQ(s.text_preset->top_left.a, 0.2f);
  // The save comes before the gesture's report of the same frame, as a tap's click does.
  s.ui->save();
  for (const InputEvent& e : pinch[i++]) s.engine.post_input(e);
  s.engine.frame();
  EXPECT_EQ(s.text_preset->top_left.a, 0.2f);  // faded again for the frames after
  s.engine.service<GallerySaver>()->wait_idle();
  TexturePtr saved = decode_file(dir / "Pictures" / "A Brenvale" / "Logo.jpg");
  ASSERT_TRUE(saved);
  auto brightest_red = [](const Texture& t) {
    int red = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) red = std::max<int>(red, t.pixel(x, y).r);
    return red;
  };
  EXPECT_GT(brightest_red(*saved), 200);
  // The next frame draws the faded text: a capture of it would have been dim.
  for (const InputEvent& e : pinch[i++]) s.engine.post_input(e);
  s.engine.frame();
  TexturePtr faded = s.engine.read_pixels(Uimanager::RectTransformToScreenSpace(*s.ui->box));
  EXPECT_LT(brightest_red(*faded), 150);
  for (; i < pinch.size(); ++i) {
    for (const InputEvent& e : pinch[i]) s.engine.post_input(e);
    s.engine.frame();
  }
  EXPECT_EQ(s.text_preset->top_left.a, 1.0f);
}

}  // namespace
}  // namespace brenvale
