// The saved-logo gallery on a small screen of its own: a real album folder of real PNG files,
// the real preferences store, loader and share sheet; the fake Android for the phone's album.
#include "gallery/MyCreationManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "gallery/setcreation.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "screens/Backevent.hpp"
#include "support/FakeAndroid.hpp"
#include "support/GalleryFolders.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLink = "https://store.example/brenvale";
// The boxes the pictures are shown in, in pixels (the canvas draws at its own size).
constexpr float kTileSide = 100;
// Fitting keeps the picture's shape, so the longer side meets the box and the shorter one follows
// from it.
constexpr float kLargeSide = 400;

// Whether some line of the log starts with start.
bool logged_starting(const DebugLog& log, const std::string& start) {
  // Held in a local so that begin() and end() below belong to the same container.
  auto lines = log.lines();
  // rfind with position 0 tries a match at the start of the line alone, so the text elsewhere in a
  // line does not count.
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& l) { return l.text.rfind(start, 0) == 0; });
}

// One run of the app on a temporary data folder and pictures folder.
struct GalleryWorld {
  // The services must be in place before load_screen, which runs build() and with it creates the
  // components that ask for them. The album path is worked out here but the folder is not made, so
  // a test starts without one until it saves something.
  explicit GalleryWorld(const TempDir& dir, std::shared_ptr<FakeAndroid> android = nullptr)
      : engine({.width = 480, .height = 854, .data_dir = (dir / "data").string()}),
        album(test_support::album_below(dir.path())) {
    test_support::provide_gallery_services(engine, dir.path());
    // Goes in after the gallery services and before the screen exists; without a fake the engine
    // keeps what it was given.
    if (android) engine.provide<AndroidBridge>(android);
    // The lambda keeps this, so a world must stay where it was constructed; the fixture therefore
    // emplaces it and does not move one in.
    engine.register_screen(1, "gallery", [this](Node& root) { build(root); });
    engine.load_screen(1);
    frames(1);
  }

  // Pictures being decoded are finished before each frame, so a test can count frames exactly and
  // does not depend on how fast the machine decodes.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      test_support::finish_pictures(engine);
      engine.frame();
    }
  }
  // Sixty frames make a second. Rounding matters because the product may fall just short of a
  // whole number: 0.2 s must give 12 frames, not 11.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
  // The path must exist, as the result is dereferenced unchecked. Hidden nodes are found too:
  // Panel and Nothing are looked up here while inactive.
  Node& node(const std::string& path) { return *engine.find("Canvas/" + path); }
  Preferences& prefs() { return *engine.service<Preferences>(); }
  ShareSheet& sheet() { return *engine.service<ShareSheet>(); }
  std::size_t tiles() { return node("Panel/Content").child_count(); }
  Node& tile(std::size_t i) { return *node("Panel/Content").child(i); }
  // Null once the gallery has been closed, although the tile itself is still there; tile_names()
  // reads through it and so needs an open gallery.
  TexturePtr tile_texture(std::size_t i) {
    return tile(i).get_component<RawImageView>()->texture();
  }
  TexturePtr shown() { return gallery->showim->texture(); }
  bool shown_flag(const char* name) { return node(name).active_self(); }
  // A tap on the gallery's button: listfiles inside the next frame, as a click runs it.
  void listfiles() {
    engine.ui_queue().post([this] { gallery->listfiles(); });
    frames(1);
  }
  // listfiles and the frames its load needs (the pictures' decoding, a tile a frame, the
  // panel), and more.
  void open(int frames_after = 0) {
    // With three files listfiles() takes one frame, then 3 + 2 follow: one for each tile, one for
    // the panel, and one more by which the large picture is in place. Files that get skipped are
    // counted as well, which just waits longer.
    listfiles();
    frames(static_cast<int>(entries_in_album()) + 2 + frames_after);
  }
  std::size_t entries_in_album() {
    // With the error code a missing album gives an end iterator and so a count of 0, where the
    // plain form would throw. Sub-folders are counted too.
    std::error_code ec;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(album, ec), fs::directory_iterator()));
  }
  // A picture of one colour in the album; "path" names it, as a save would.
  fs::path save_picture(const std::string& name, Color32 colour, bool record = true) {
    // At 6 x 4 the picture is smaller than both boxes, so tests using it see no scaling. Each
    // recorded save overwrites "path", which ends up naming the last one.
    fs::path file = test_support::write_picture(album, name, colour, 6, 4);
    if (record) prefs().set_string("path", file.string());
    return file;
  }
  // A picture of width x height, a JPEG or a PNG by its name, as the latest save.
  fs::path save_large(const std::string& name, Color32 colour, int width, int height) {
    fs::path file = test_support::write_picture(album, name, colour, width, height,
                                                fs::path(name).extension() == ".jpg");
    prefs().set_string("path", file.string());
    return file;
  }
  // Taps on tiles, inside the next frame, as clicks run.
  void click(std::vector<std::size_t> tile_indexes) {
    // One queued task makes all the taps, so two indexes mean two taps within the same frame. The
    // indexes are copied into it because it runs later, inside frames(1).
    engine.ui_queue().post([this, tile_indexes] {
      for (std::size_t i : tile_indexes) tile(i).get_component<Button>()->click();
    });
    frames(1);
  }
  // Runs at once, with no frame passing, so a test can close the gallery between two frames. The
  // node lies beside Canvas, out of reach of node().
  void back() { engine.find("Backevent")->get_component<Backevent>()->back(); }
  // The album's files as the file system lists them.
  std::vector<std::string> listing() {
    // The order is whatever the file system gives, neither by name nor by time, so tests compare
    // the tiles with this list and not with a fixed one. The album must exist, or the iterator
    // throws.
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(album))
      if (entry.is_regular_file()) out.push_back(entry.path().string());
    return out;
  }
  std::vector<std::string> tile_names() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < tiles(); ++i) out.push_back(tile_texture(i)->name);
    return out;
  }

  Engine engine;
  fs::path album;
  // Set by build() and owned by its node, so it is good for as long as the screen stays loaded.
  MyCreationManager* gallery = nullptr;

 private:
  void build(Node& root) {
    Node& canvas = root.create_child("Canvas");
    canvas.add_component<Canvas>();
    root.create_child("Backevent").add_component<Backevent>();
    Node& templates = canvas.create_child("Templates");
    // The parent is switched off and not the tile, so the template stays out of sight while its
    // own active flag remains set for the tiles made from it.
    templates.set_active(false);
    Node& tile = templates.create_child("Tile");
    tile.rect().place({0.5f, 0.5f}, {}, {kTileSide, kTileSide});
    tile.add_component<RawImageView>();
    tile.add_component<Button>();
    Node& panel = canvas.create_child("Panel");
    // Panel, Loading and Nothing all start hidden, so whichever is seen active later was switched
    // on by the gallery.
    panel.set_active(false);
    Node& content = panel.create_child("Content");
    Node& show = panel.create_child("Show");
    show.rect().place({0.5f, 0.5f}, {}, {kLargeSide, kLargeSide});
    auto& big = show.add_component<RawImageView>();
    Node& loading = canvas.create_child("Loading");
    loading.set_active(false);
    Node& label = canvas.create_child("Nothing");
    label.set_active(false);
    // Added last, when every node it refers to exists, and wired by hand before the constructor
    // runs its first frame.
    gallery = &canvas.create_child("Gallery").add_component<MyCreationManager>();
    gallery->img = &tile;
    gallery->mycreationpanel = &panel;
    gallery->loadingpanel = &loading;
    gallery->imagcontenttransform = &content;
    gallery->showim = &big;
    gallery->labeltext = &label;
    gallery->store_link = kLink;
    gallery->install_data_path = "/opt/brenvale/share";
  }
};

// STATUS and lastfilepath are static and outlive a world, so they are reset before each test.
// Several tests count on it: they expect STARTPANEL or an empty path without having set either.
struct MyCreationManagerTest : ::testing::Test {
  void SetUp() override {
    Backevent::reset_statics();
    MyCreationManager::reset_statics();
  }
  // Made on first use, so a test that needs a fake Android can build its own world on dir without
  // a second engine running on the same data folder.
  GalleryWorld& w() {
    if (!world) world.emplace(dir);
    return *world;
  }
  // Declared before world and therefore destroyed after it: the folder is still there while the
  // engine shuts down.
  TempDir dir;
  std::optional<GalleryWorld> world;
};

TEST_F(MyCreationManagerTest, NothingSavedShowsTheMessageForTwoSecondsAndOpensNothing) {
  // A value other than the one a reset leaves, so the last check can tell an untouched STATUS from
  // one set back to the start.
  Backevent::STATUS = Backevent::FONTCREATION;
  w().listfiles();
  EXPECT_TRUE(w().engine.log().contains("null"));
  EXPECT_TRUE(w().shown_flag("Nothing"));
  // The two waits close in on the limit from both sides: with two seconds the message is still up
  // after 1.9 and gone after 2.1.
  w().seconds(MyCreationManager::kFailedSeconds - 0.1);
  EXPECT_TRUE(w().shown_flag("Nothing"));
  w().seconds(0.2);
  EXPECT_FALSE(w().shown_flag("Nothing"));
  EXPECT_FALSE(w().shown_flag("Panel"));
  EXPECT_FALSE(w().shown_flag("Loading"));
  EXPECT_EQ(Backevent::STATUS, Backevent::FONTCREATION);
}

// "path" is set, but the album holds nothing to show: the tiles go, nothing else happens.
TEST_F(MyCreationManagerTest, AnAlbumWithoutFilesOpensNothingAndLeavesThePanelState) {
  struct Case {
    const char* name;
    // A plain function pointer is enough since the lambdas below capture nothing; each puts the
    // album into its state after it has been removed.
    void (*make)(const fs::path& album);
    bool error;  // the folder could not be listed
  };
  const Case cases[] = {
      {"empty album", [](const fs::path& a) { fs::create_directories(a); }, false},
      {"album deleted", [](const fs::path&) {}, true},
      {"only a sub-folder", [](const fs::path& a) { fs::create_directories(a / "old"); }, false},
  };
  for (const Case& c : cases) {
    TempDir run;
    GalleryWorld g(run);
    g.save_picture("Logo.jpg", {9, 9, 9, 255});
    g.open();  // a tile from an earlier opening, to be removed
    ASSERT_EQ(g.tiles(), 1u) << c.name;
    // Hidden by hand and not through back(), so STATUS still says MYCREATION and has to be put
    // back on the next line.
    g.node("Panel").set_active(false);
    Backevent::STATUS = Backevent::STARTPANEL;
    fs::remove_all(g.album);
    c.make(g.album);
    // Errors are looked for from here on, which leaves the lines of the first, successful opening
    // out of the check.
    std::size_t lines = g.engine.log().size();
    g.open(3);
    EXPECT_EQ(g.tiles(), 0u) << c.name;
    EXPECT_FALSE(g.shown_flag("Panel")) << c.name;
    EXPECT_FALSE(g.shown_flag("Loading")) << c.name;
    EXPECT_FALSE(g.shown_flag("Nothing")) << c.name;
    EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL) << c.name;
    bool errors = false;
    for (const LogLine& l : g.engine.log().lines_since(lines)) errors |= l.error;
    EXPECT_EQ(errors, c.error) << c.name;
  }
}

TEST_F(MyCreationManagerTest, ThreeFilesGiveThreeTilesInListingOrderOneAFrameBehindTheOverlay) {
  w().save_picture("Logo 1.jpg", {200, 0, 0, 255});
  w().save_picture("Logo.jpg", {0, 200, 0, 255});
  w().save_picture("Logo 2.jpg", {0, 0, 200, 255});
  // Read after the saves and before the opening, as a new file may change the order of the
  // listing.
  std::vector<std::string> order = w().listing();
  ASSERT_EQ(order.size(), 3u);

  w().listfiles();
  EXPECT_TRUE(w().shown_flag("Loading"));
  EXPECT_FALSE(w().shown_flag("Panel"));
  EXPECT_EQ(w().tiles(), 0u);  // the pictures are decoded in the background meanwhile
  w().frames(1);
  EXPECT_EQ(w().tiles(), 1u);
  w().frames(1);
  EXPECT_EQ(w().tiles(), 2u);
  EXPECT_TRUE(w().shown_flag("Loading"));
  w().frames(1);
  EXPECT_EQ(w().tiles(), 3u);
  // All three tiles exist, yet the state changes a frame later, together with the panel and the
  // overlay.
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  w().frames(1);
  EXPECT_FALSE(w().shown_flag("Loading"));
  EXPECT_TRUE(w().shown_flag("Panel"));
  EXPECT_EQ(Backevent::STATUS, Backevent::MYCREATION);

  std::vector<std::string> names;
  for (const auto& path : order) names.push_back(fs::path(path).filename().string());
  EXPECT_EQ(w().tile_names(), names);
  // The same texture object, not a copy: a 6 x 4 picture is already whole in its tile, so the
  // large view has nothing bigger to load.
  EXPECT_EQ(w().shown(), w().tile_texture(0));
  EXPECT_EQ(MyCreationManager::lastfilepath, order[0]);
  EXPECT_TRUE(w().engine.log().contains("/opt/brenvale/share"));
  EXPECT_TRUE(w().engine.log().contains((w().album / "Logo 2.jpg").string()));

  // Sharing at once sends the first tile's file; after a tap on the second, the second's.
  w().gallery->share();
  // Clicked directly, without a frame, so the picture and the shared file must both change within
  // the click itself.
  w().tile(1).get_component<Button>()->click();
  EXPECT_EQ(w().shown(), w().tile_texture(1));
  w().gallery->share();
  const auto& requests = w().sheet().requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].files, std::vector<std::string>{order[0]});
  EXPECT_EQ(requests[1].files, std::vector<std::string>{order[1]});
  EXPECT_EQ(requests[1].text, Uimanager::share_text(kLink));
}

TEST_F(MyCreationManagerTest, AFileThatIsNoPictureIsSkippedWithALogLine) {
  w().save_picture("Logo.jpg", {200, 0, 0, 255});
  dir.write("Pictures/A Brenvale/notes.txt", "not a picture");
  // An empty file with a picture's name shows that the contents decide what is skipped, not the
  // extension.
  dir.write("Pictures/A Brenvale/Logo 1.jpg", "");
  w().open();
  EXPECT_EQ(w().tile_names(), std::vector<std::string>{"Logo.jpg"});
  EXPECT_EQ(w().shown()->name, "Logo.jpg");
  // The chosen file is the first one that became a tile, even if the folder lists a skipped one
  // before it.
  EXPECT_EQ(MyCreationManager::lastfilepath, (w().album / "Logo.jpg").string());
  for (const char* name : {"notes.txt", "Logo 1.jpg"})
    EXPECT_TRUE(
        logged_starting(w().engine.log(), "gallery: skipped " + (w().album / name).string()))
        << name;
}

// Nothing but pictures that do not decode: as an album without files, nothing opens.
TEST_F(MyCreationManagerTest, AnAlbumOfNothingButNonPicturesOpensNothing) {
  // Set by hand because no picture is saved here; without it the opening would end early with the
  // message for nothing saved.
  w().prefs().set_string("path", (w().album / "Logo.jpg").string());
  dir.write("Pictures/A Brenvale/notes.txt", "not a picture");
  w().open(2);
  EXPECT_EQ(w().tiles(), 0u);
  EXPECT_FALSE(w().shown_flag("Panel"));
  EXPECT_FALSE(w().shown_flag("Loading"));
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  EXPECT_TRUE(MyCreationManager::lastfilepath.empty());
}

TEST_F(MyCreationManagerTest, TheFilePathNamesMayBeGoneTheAlbumIsStillListed) {
  fs::path first = w().save_picture("Logo.jpg", {200, 0, 0, 255});
  w().save_picture("Logo 1.jpg", {0, 200, 0, 255});
  // The second save overwrote "path", so it is pointed back at the first file before that one is
  // removed.
  w().prefs().set_string("path", first.string());
  fs::remove(first);
  w().open();
  EXPECT_EQ(w().tile_names(), std::vector<std::string>{"Logo 1.jpg"});
  EXPECT_EQ(Backevent::STATUS, Backevent::MYCREATION);
}

TEST_F(MyCreationManagerTest, ReopeningRebuildsEveryTileOnceAndReleasesTheOldTextures) {
  w().save_picture("Logo.jpg", {200, 0, 0, 255});
  w().save_picture("Logo 1.jpg", {0, 200, 0, 255});
  w().open();
  ASSERT_EQ(w().tiles(), 2u);
  // Weak pointers watch the textures without keeping them alive; a TexturePtr here would make the
  // expired() checks below fail.
  std::weak_ptr<Texture> old_first = w().tile_texture(0);
  std::weak_ptr<Texture> old_second = w().tile_texture(1);
  // Hiding the panel alone lets go of nothing, so it is the reopening that has to release the old
  // pictures.
  w().node("Panel").set_active(false);
  w().save_picture("Logo 2.jpg", {0, 0, 200, 255});
  w().open();
  EXPECT_EQ(w().tiles(), 3u);
  auto names = w().tile_names();
  // The new file may land anywhere in the listing, so the names are compared sorted. A space sorts
  // before a dot, which puts "Logo.jpg" last.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Logo 1.jpg", "Logo 2.jpg", "Logo.jpg"}));
  EXPECT_TRUE(old_first.expired());
  EXPECT_TRUE(old_second.expired());

  // Emptied outside the app: the next opening shows nothing and holds no picture either.
  std::weak_ptr<Texture> shown = w().shown();
  // Shows that there was a picture to release; an empty pointer would count as expired and prove
  // nothing.
  ASSERT_FALSE(shown.expired());
  w().node("Panel").set_active(false);
  // listing() is complete before the loop starts, so no file is removed from under a directory
  // iterator.
  for (const auto& file : w().listing()) fs::remove(file);
  w().open();
  EXPECT_EQ(w().tiles(), 0u);
  EXPECT_TRUE(shown.expired());
}

TEST_F(MyCreationManagerTest, ASecondOpeningWhileLoadingStartsAfreshWithoutDuplicates) {
  w().save_picture("Logo.jpg", {200, 0, 0, 255});
  w().save_picture("Logo 1.jpg", {0, 200, 0, 255});
  w().save_picture("Logo 2.jpg", {0, 0, 200, 255});
  w().listfiles();
  // Two frames give two of the three tiles, so the second opening below meets a load that is half
  // done.
  w().frames(2);
  ASSERT_EQ(w().tiles(), 2u);
  w().listfiles();
  EXPECT_EQ(w().tiles(), 0u);
  // More than the four frames a load of three needs, so tiles still coming from the first load
  // would show up as duplicates.
  w().frames(10);
  std::vector<std::string> names;
  for (const auto& path : w().listing()) names.push_back(fs::path(path).filename().string());
  EXPECT_EQ(w().tile_names(), names);
  EXPECT_EQ(w().gallery->task_count(), 0u);
  EXPECT_EQ(Backevent::STATUS, Backevent::MYCREATION);
}

// The message of a first opening goes when a second one finds a saved logo.
TEST_F(MyCreationManagerTest, AnOpeningEndsTheMessageOfTheOneBefore) {
  w().listfiles();
  ASSERT_TRUE(w().shown_flag("Nothing"));
  w().save_picture("Logo.jpg", {200, 0, 0, 255});
  w().open();
  EXPECT_FALSE(w().shown_flag("Nothing"));
  EXPECT_TRUE(w().shown_flag("Panel"));
  // Runs past the time of the first message, so a timer left over from it would have fired by now.
  w().seconds(3);
  EXPECT_FALSE(w().shown_flag("Nothing"));
}

TEST_F(MyCreationManagerTest, SharingWithNothingChosenSharesTheTextAlone) {
  w().gallery->share();
  const auto& requests = w().sheet().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].files.empty());
  EXPECT_EQ(requests[0].text, Uimanager::share_text(kLink));
  auto lines = w().engine.log().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().error);
}

TEST_F(MyCreationManagerTest, SetTextureShowsThePictureAndMakesItTheOneToShare) {
  auto picture = std::make_shared<Texture>(2, 2);
  // No file is made at this path: the picture comes from the caller and the path is merely
  // recorded.
  w().gallery->setTexture(picture, "/somewhere/Logo 7.jpg");
  EXPECT_EQ(w().shown(), picture);
  EXPECT_EQ(MyCreationManager::lastfilepath, "/somewhere/Logo 7.jpg");
}

TEST_F(MyCreationManagerTest, IsDirectoryEmptyCountsFilesAndFolders) {
  dir.write("a/file", "x");
  fs::create_directories(dir / "b" / "sub");
  fs::create_directories(dir / "c");
  EXPECT_FALSE(w().gallery->IsDirectoryEmpty((dir / "a").string()));
  // A sub-folder alone makes a folder count as not empty, while a folder that does not exist
  // counts as empty.
  EXPECT_FALSE(w().gallery->IsDirectoryEmpty((dir / "b").string()));
  EXPECT_TRUE(w().gallery->IsDirectoryEmpty((dir / "c").string()));
  EXPECT_TRUE(w().gallery->IsDirectoryEmpty((dir / "missing").string()));
}

TEST_F(MyCreationManagerTest, OffAndroidTheStoragePathIsTheDataFolderUnlogged) {
  // A saved logo changes nothing here: off Android the answer is the data folder, not the path of
  // the latest file.
  w().save_picture("Logo.jpg", {1, 2, 3, 255});
  std::size_t lines = w().engine.log().size();
  EXPECT_EQ(w().gallery->GetAndroidExternalStoragePath(), (dir / "data").string());
  EXPECT_EQ(w().engine.log().size(), lines);
}

TEST_F(MyCreationManagerTest, OnAndroidTheAlbumIsInDcimAndThePathIsLogged) {
  auto android = std::make_shared<FakeAndroid>();
  android->external_storage = (dir / "storage").string();
  GalleryWorld g(dir, android);
  // Redirected before the save, so that save_picture writes into the phone's album and open()
  // counts its entries there.
  g.album = dir / "storage" / "DCIM" / "A Brenvale";
  g.save_picture("Logo 3.jpg", {1, 2, 3, 255});
  std::string expected = (g.album / "Logo 3.jpg").string();
  EXPECT_EQ(g.gallery->GetAndroidExternalStoragePath(), expected);
  EXPECT_TRUE(g.engine.log().contains(expected));
  // Every Java object taken for the lookup has been given back.
  EXPECT_EQ(android->live_objects(), 0);
  g.open();
  EXPECT_EQ(g.tile_names(), std::vector<std::string>{"Logo 3.jpg"});
}

TEST_F(MyCreationManagerTest, AFailedAndroidLookupOpensNothing) {
  auto android = std::make_shared<FakeAndroid>();
  android->fail("get_absolute_path", "java.lang.SecurityException: no storage");
  GalleryWorld g(dir, android);
  // With a path recorded the opening gets as far as the lookup that fails, instead of stopping at
  // the message for nothing saved.
  g.prefs().set_string("path", "/storage/DCIM/A Brenvale/Logo.jpg");
  g.open(2);
  EXPECT_FALSE(g.shown_flag("Panel"));
  EXPECT_FALSE(g.shown_flag("Loading"));
  EXPECT_TRUE(g.engine.log().contains(
      "GetAndroidExternalStoragePath: java.lang.SecurityException: no storage"));
  // The objects are given back on the failing way out as well.
  EXPECT_EQ(android->live_objects(), 0);
}

TEST_F(MyCreationManagerTest, AGalleryTileFillsThePathOfItsChooser) {
  // Added to the template before the opening, as the tiles are made from it and carry its
  // components.
  w().gallery->img->add_component<setcreation>();
  fs::path file = w().save_picture("Logo.jpg", {200, 0, 0, 255});
  w().open();
  ASSERT_EQ(w().tiles(), 1u);
  EXPECT_EQ(w().tile(0).get_component<setcreation>()->PATH, file.string());
}

// How near a picture's middle is to a colour, channel by channel (JPEG is lossy).
::testing::AssertionResult looks(const TexturePtr& picture, Color32 colour) {
  if (!picture) return ::testing::AssertionFailure() << "no picture";
  // Away from the edges, with whole-number halves: a 100 x 67 picture is read at 50, 33.
  const Color32 c = picture->pixel(picture->width() / 2, picture->height() / 2);
  // The channels widen to int before the subtraction, so a difference below zero does not wrap;
  // the largest of the three decides.
  const int off =
      std::max({std::abs(c.r - colour.r), std::abs(c.g - colour.g), std::abs(c.b - colour.b)});
  if (off <= 4) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "middle is " << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// A missing picture gives 0 x 0, so a comparison fails with readable numbers instead of
// dereferencing null.
std::pair<int, int> size_of(const TexturePtr& picture) {
  return picture ? std::pair{picture->width(), picture->height()} : std::pair{0, 0};
}

// A tile holds its picture at the tile's size, never the whole file; the large view gets the
// file decoded again at its own size, or whole when it is smaller than that.
TEST_F(MyCreationManagerTest, TilesHoldTheirPicturesAtTileSizeAndTheLargeViewAtItsOwn) {
  struct Case {
    const char* name;
    int width, height;
    std::pair<int, int> tile, large;
  };
  // For 600 x 400 the tile scales by 100/600, giving a height of 66.7, rounded to 67; the large
  // view scales by 400/600 and gets 267. A 300 x 200 file is shrunk for its tile but shown whole,
  // and 40 x 80 fits both boxes and is never enlarged.
  const Case cases[] = {
      {"Logo.jpg", 600, 400, {100, 67}, {400, 267}},
      {"Logo.png", 600, 400, {100, 67}, {400, 267}},
      {"Logo 3x.jpg", 1080, 1080, {100, 100}, {400, 400}},
      {"Logo 1.jpg", 300, 200, {100, 67}, {300, 200}},
      {"Logo 1.png", 40, 80, {40, 80}, {40, 80}},
  };
  const Color32 colour{30, 140, 220, 255};
  for (const Case& c : cases) {
    // A folder for each case keeps the album at one file, so tile 0 is the one under test.
    TempDir run;
    GalleryWorld g(run);
    fs::path file = g.save_large(c.name, colour, c.width, c.height);
    g.open();
    ASSERT_EQ(g.tiles(), 1u) << c.name;
    EXPECT_EQ(size_of(g.tile_texture(0)), c.tile) << c.name;
    EXPECT_TRUE(looks(g.tile_texture(0), colour)) << c.name;
    EXPECT_EQ(size_of(g.shown()), c.large) << c.name;
    EXPECT_TRUE(looks(g.shown(), colour)) << c.name;
    EXPECT_EQ(g.shown()->name, c.name);
    EXPECT_EQ(MyCreationManager::lastfilepath, file.string()) << c.name;
  }
}

TEST_F(MyCreationManagerTest, ATappedTileShowsItsPictureAtOnceAndItsFileWholeAFrameLater) {
  const Color32 red{200, 20, 20, 255}, blue{20, 20, 200, 255};
  w().save_large("Logo.jpg", red, 800, 800);
  w().save_large("Logo 1.jpg", blue, 800, 800);
  w().open();
  ASSERT_EQ(w().tiles(), 2u);
  // Which of the two comes first is up to the file system, so the index and the expected colour
  // are both worked out from the tile names.
  const std::size_t second = w().tile_names()[0] == "Logo 1.jpg" ? 0 : 1;
  const Color32 colour = second == 0 ? blue : red;
  std::size_t lines = w().engine.log().size();
  w().click({second});
  // The small picture stands in during the frame of the tap; the file decoded at 400 x 400
  // replaces it in the next.
  EXPECT_EQ(w().shown(), w().tile_texture(second));
  EXPECT_EQ(MyCreationManager::lastfilepath, (w().album / w().tile_names()[second]).string());
  w().frames(1);
  EXPECT_EQ(size_of(w().shown()), std::pair(400, 400));
  EXPECT_EQ(w().shown()->name, w().tile_names()[second]);
  EXPECT_TRUE(looks(w().shown(), colour));

  // Two taps in one frame: the last one's picture is the one shown, and stays.
  w().click({second, 1 - second});
  // Longer than a large picture needs, so the first tap's picture would be seen if it arrived late
  // and replaced the second's.
  w().frames(3);
  EXPECT_EQ(w().shown()->name, w().tile_names()[1 - second]);
  EXPECT_EQ(size_of(w().shown()), std::pair(400, 400));
  for (const LogLine& l : w().engine.log().lines_since(lines)) EXPECT_FALSE(l.error) << l.text;
}

TEST_F(MyCreationManagerTest, ATileWhoseFileIsGoneKeepsItsPictureLargeWithAnErrorLine) {
  w().save_large("Logo.jpg", {200, 20, 20, 255}, 800, 800);
  fs::path gone = w().save_large("Logo 1.jpg", {20, 20, 200, 255}, 800, 800);
  w().open();
  const std::size_t index = w().tile_names()[0] == "Logo 1.jpg" ? 0 : 1;
  // Removed after the opening, so the tile already has its picture and just the second decoding
  // can fail.
  fs::remove(gone);
  w().click({index});
  w().frames(2);
  EXPECT_EQ(w().shown(), w().tile_texture(index));
  EXPECT_TRUE(
      logged_starting(w().engine.log(), "gallery: cannot show " + gone.string() + " large"));
  // The choice follows the tap even though the large picture could not be loaded.
  EXPECT_EQ(MyCreationManager::lastfilepath, gone.string());
}

// The back key closes the gallery: no picture of it stays in memory, its tiles do until the
// next opening makes them again, and a large picture still on its way is not shown.
TEST_F(MyCreationManagerTest, ClosingTheGalleryLetsGoOfEveryPicture) {
  // 500 x 500 exceeds both boxes, so tile and large view hold separate textures and each has to be
  // let go of.
  for (const char* name : {"Logo.jpg", "Logo 1.jpg", "Logo 2.png"})
    w().save_large(name, {90, 160, 60, 255}, 500, 500);
  w().open();
  ASSERT_EQ(w().tiles(), 3u);
  ASSERT_EQ(Backevent::STATUS, Backevent::MYCREATION);
  w().click({2});
  // The frame in which the large picture of tile 2 arrives, so that it is among the textures
  // watched below.
  w().frames(1);
  std::vector<std::weak_ptr<Texture>> held;
  for (std::size_t i = 0; i < 3; ++i) held.push_back(w().tile_texture(i));
  held.push_back(w().shown());
  ASSERT_EQ(size_of(w().shown()), std::pair(400, 400));
  w().click({0});  // its large picture is still to come when the gallery closes
  w().back();
  EXPECT_FALSE(w().shown_flag("Panel"));
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  EXPECT_EQ(w().tiles(), 3u);
  // Time for the large picture still under way to finish; it must neither be shown nor stay in
  // memory.
  w().frames(3);
  for (std::size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(held[i].expired()) << i;
  EXPECT_EQ(w().shown(), nullptr);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(w().tile_texture(i), nullptr) << i;

  w().open();
  EXPECT_EQ(w().tiles(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(size_of(w().tile_texture(i)), std::pair(100, 100));
  EXPECT_EQ(size_of(w().shown()), std::pair(400, 400));
}

// Pictures that take long and short to decode, mixed: the tiles still come in listing order.
TEST_F(MyCreationManagerTest, PicturesOfEverySizeKeepTheListingOrder) {
  for (int i = 0; i < 24; ++i) {
    // Large JPEGs and tiny PNGs take turns, so if tiles were added as soon as each was decoded,
    // the small ones could overtake. The red channel reaches 23 * 10 = 230 and still fits its
    // byte.
    const bool big = i % 2 == 0;
    w().save_large("Logo " + std::to_string(i) + (big ? ".jpg" : ".png"),
                   {static_cast<std::uint8_t>(i * 10), 80, 80, 255}, big ? 1200 : 4, big ? 900 : 4);
  }
  w().open();
  std::vector<std::string> names;
  for (const auto& path : w().listing()) names.push_back(fs::path(path).filename().string());
  EXPECT_EQ(w().tile_names(), names);
}

// A damaged file is handled as it always was: a JPEG cut short shows what of it decodes, a
// PNG cut short is no picture and is skipped with its line.
TEST_F(MyCreationManagerTest, DamagedFilesAreShownAsFarAsTheyDecodeOrSkipped) {
  fs::path jpeg = w().save_large("Logo.jpg", {200, 120, 0, 255}, 800, 800);
  fs::path png = w().save_large("Logo 1.png", {200, 120, 0, 255}, 800, 800);
  for (const fs::path& file : {jpeg, png}) {
    std::string bytes = TempDir::read_text(file);
    // Half of the bytes keeps the start of each file, so both still begin as their formats do and
    // break off in the middle.
    TempDir::write_text(file, bytes.substr(0, bytes.size() / 2));
  }
  w().open();
  EXPECT_EQ(w().tile_names(), std::vector<std::string>{"Logo.jpg"});
  // A JPEG states its size near its start, so the cut file still counts as 800 x 800 and scales
  // like a complete one.
  EXPECT_EQ(size_of(w().tile_texture(0)), std::pair(100, 100));
  EXPECT_EQ(size_of(w().shown()), std::pair(400, 400));
  EXPECT_TRUE(
      logged_starting(w().engine.log(), "gallery: skipped " + png.string() + ", not a picture"));
}

TEST(setcreation, ShowsTheTilesSpriteAndMakesItsPathTheOneToShare) {
  // This test has no fixture, so it clears the static path itself, here and again at its end,
  // leaving none behind for others.
  MyCreationManager::reset_statics();
  Engine engine({.width = 100, .height = 100});
  setcreation* chooser = nullptr;
  ImageView* big = nullptr;
  auto sprite = Sprite::whole(std::make_shared<Texture>(3, 3));
  // Captures the locals by reference, which holds because load_screen runs it further down in this
  // same scope; chooser and big are null until then.
  engine.register_screen(0, "tile", [&](Node& root) {
    big = &root.create_child("Big").add_component<ImageView>();
    Node& tile = root.create_child("Tile");
    tile.add_component<ImageView>().set_sprite(sprite);
    chooser = &tile.add_component<setcreation>();
    chooser->showimg = big;
    chooser->PATH = "/album/Logo 4.jpg";
  });
  engine.load_screen(0);
  chooser->settexture();
  EXPECT_EQ(big->sprite(), sprite);
  EXPECT_EQ(MyCreationManager::lastfilepath, "/album/Logo 4.jpg");
  MyCreationManager::reset_statics();
}

}  // namespace
}  // namespace brenvale
