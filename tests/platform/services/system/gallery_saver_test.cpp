/*
 * Saves pictures and documents into real temporary folders and checks the names, bytes and modes
 * that result. A save answers at once with granted or denied, the file is written afterwards, and
 * the handler runs only when the UI queue is drained. The tests therefore call wait_idle first and
 * run_pending second, and only then look at what the handlers recorded. A denied save must call no
 * handler and leave nothing on disk.
 */
#include "platform/services/system/GallerySaver.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <thread>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "support/ScopedUmask.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

struct Saved {
  bool success = false;
  std::string path;
};

// The folders are built from the temporary directory, so it has to be declared before them. Each
// test makes its own saver as a local, which is destroyed before the log, queue and list it uses.
struct GallerySaverFixture : ::testing::Test {
  TempDir dir;
  DebugLog log;
  UiQueue ui;
  std::filesystem::path pictures = dir / "Pictures";
  std::filesystem::path album = pictures / "A Brenvale";
  std::vector<Saved> saved;

  static TexturePtr picture(int w, int h, Color32 colour) {
    auto t = std::make_shared<Texture>(w, h, PixelFormat::RGB24);
    t->fill(colour);
    return t;
  }
  // Notes results in the order the handlers run and ignores the third argument. It holds the
  // fixture by pointer, so it must not run after the test has ended.
  GallerySaver::Handler record() {
    return [this](bool ok, std::string path, std::string) {
      saved.push_back({ok, std::move(path)});
    };
  }
  std::vector<std::uint8_t> head(const std::filesystem::path& path) {
    // The buffer starts as zeros, so a missing or short file gives bytes that match neither
    // picture format.
    std::vector<std::uint8_t> bytes(8);
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), 8);
    return bytes;
  }
};

TEST_F(GallerySaverFixture, ThreeSavesOfOneNameGetFreshNamesAndLeaveNoTemporaryFile) {
  GallerySaver saver(pictures, ui, log);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(
        saver.save(picture(4, 4, {10, 20, 30, 255}), "A Brenvale", "Logo.jpg", record()).state,
        PermissionState::Granted);
  }
  // The order matters: once the saver is idle the handlers are waiting in the queue, while
  // draining it earlier could miss some of them.
  saver.wait_idle();
  ui.run_pending();
  ASSERT_EQ(saved.size(), 3u);
  std::vector<std::string> paths;
  for (const auto& s : saved) {
    EXPECT_TRUE(s.success);
    paths.push_back(s.path);
  }
  // The plain name is taken first, then numbers from 1 go before the extension, in the order of
  // the saves.
  EXPECT_EQ(paths, (std::vector<std::string>{(album / "Logo.jpg").string(),
                                             (album / "Logo 1.jpg").string(),
                                             (album / "Logo 2.jpg").string()}));
  // The exact listing also shows that no temporary file stayed behind. A space sorts before a dot,
  // so the numbered names come first.
  EXPECT_EQ(TempDir::entries(album),
            (std::vector<std::string>{"Logo 1.jpg", "Logo 2.jpg", "Logo.jpg"}));
}

// The gallery lists the album where the saver writes, so the two must name one folder.
TEST_F(GallerySaverFixture, AlbumFolderIsWhereSavesLand) {
  GallerySaver saver(pictures, ui, log);
  EXPECT_EQ(saver.album_folder("A Brenvale"), album);
  // Asking for the folder's name does not create it; the first save does.
  EXPECT_FALSE(std::filesystem::exists(album));
  saver.save(picture(4, 4, {1, 2, 3, 255}), "A Brenvale", "Logo.jpg", record());
  saver.wait_idle();
  ui.run_pending();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(std::filesystem::path(saved[0].path).parent_path(), saver.album_folder("A Brenvale"));
}

TEST_F(GallerySaverFixture, AnExistingFileIsNeverReplaced) {
  std::filesystem::create_directories(album);
  TempDir::write_text(album / "Logo.jpg", "not ours");
  // With the plain name and number 1 both taken, the save has to go on to number 2.
  TempDir::write_text(album / "Logo 1.jpg", "not ours either");
  GallerySaver saver(pictures, ui, log);
  saver.save(picture(4, 4, {1, 1, 1, 255}), "A Brenvale", "Logo.jpg", record());
  saver.wait_idle();
  ui.run_pending();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].path, (album / "Logo 2.jpg").string());
  EXPECT_EQ(TempDir::read_text(album / "Logo.jpg"), "not ours");
  EXPECT_EQ(TempDir::read_text(album / "Logo 1.jpg"), "not ours either");
}

TEST_F(GallerySaverFixture, HandlerRunsOnTheUiThreadAfterRunPendingWithTheCompleteFile) {
  GallerySaver saver(pictures, ui, log);
  // Empty until the handler runs, so it shows both whether the handler ran and on which thread.
  std::optional<std::thread::id> handler_thread;
  TexturePtr seen;
  ImageFileLoader loader(log);
  saver.save(picture(33, 17, {250, 0, 0, 255}), "A Brenvale", "Logo.jpg",
             [&](bool ok, std::string path, std::string) {
               EXPECT_TRUE(ok);
               handler_thread = std::this_thread::get_id();
               EXPECT_EQ(head(path)[0], 0xFF);  // JPEG start of image
               // Loading inside the handler proves that the file is already complete when the
               // handler is told of it.
               seen = loader.load(path);
             });
  saver.wait_idle();
  EXPECT_FALSE(handler_thread) << "the handler ran before the UI queue was drained";
  ui.run_pending();
  ASSERT_TRUE(handler_thread);
  EXPECT_EQ(*handler_thread, std::this_thread::get_id());
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->width(), 33);
  EXPECT_EQ(seen->height(), 17);
  // The middle of the 33 by 17 picture. JPEG is lossy, so the red of 250 is only required to stay
  // above 240.
  EXPECT_GT(seen->pixel(16, 8).r, 240);
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(GallerySaverFixture, JpegOnlyForJpgAndJpegNamesInAnyCase) {
  struct Case {
    const char* name;
    bool jpeg;
  };
  // Only the last ending counts, so "g.jpg.png" is a PNG, and so is a name with no ending or one
  // that merely starts with jpg.
  const Case cases[] = {{"a.jpg", true},  {"b.JPG", true}, {"c.jpeg", true},     {"d.JpEg", true},
                        {"e.png", false}, {"f", false},    {"g.jpg.png", false}, {"h.jpgx", false}};
  GallerySaver saver(pictures, ui, log);
  // The names are all different, so no number is added and each file is found under the name asked
  // for. The empty handler shows that a caller may leave it out.
  for (const auto& c : cases) saver.save(picture(3, 3, {0, 0, 255, 255}), "Album", c.name, {});
  saver.wait_idle();
  for (const auto& c : cases) {
    auto bytes = head(pictures / "Album" / c.name);
    // A JPEG starts with FF D8 and a PNG with 89 and "P". Testing both ways catches a file that is
    // neither.
    EXPECT_EQ(bytes[0] == 0xFF && bytes[1] == 0xD8, c.jpeg) << c.name;
    EXPECT_EQ(bytes[0] == 0x89 && bytes[1] == 'P', !c.jpeg) << c.name;
  }
}

TEST_F(GallerySaverFixture, LaterChangesToTheCallersTextureDoNotReachTheFile) {
  GallerySaver saver(pictures, ui, log);
  TexturePtr t = picture(64, 64, {255, 0, 0, 255});
  saver.save(t, "Album", "Logo.png", {});
  // The texture is repainted and let go straight after the call, while the write may still be
  // pending, so the file must show the pixels as they were when save was called. PNG is lossless,
  // which allows the exact comparison.
  t->fill({0, 0, 255, 255});
  t.reset();
  saver.wait_idle();
  TexturePtr back = ImageFileLoader(log).load(pictures / "Album" / "Logo.png");
  EXPECT_EQ(back->pixel(10, 10), (Color32{255, 0, 0, 255}));
}

TEST_F(GallerySaverFixture, DeniedWhenTheAlbumCannotBeCreated) {
  // Tests run as root, so the folder is made impossible instead of read-only.
  TempDir::write_text(dir / "file", "a regular file");
  // The parent of this folder is a regular file, so creating the album fails even for root.
  GallerySaver saver(dir / "file" / "Pictures", ui, log);
  bool called = false;
  EXPECT_EQ(saver
                .save(picture(4, 4, {}), "A Brenvale", "Logo.jpg",
                      [&](bool, std::string, std::string) { called = true; })
                .state,
            PermissionState::Denied);
  saver.wait_idle();
  ui.run_pending();
  EXPECT_FALSE(called);
  EXPECT_EQ(TempDir::entries(dir.path()), std::vector<std::string>{"file"});
  // The refusal carries its reason in the returned value, since no handler will be called to give
  // it.
  EXPECT_EQ(saver.save(picture(4, 4, {}), "A Brenvale", "Logo.jpg", {}).why,
            "a file is in the way of the album folder");
  ASSERT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.lines().back().error);
}

// A picture in a person's pictures folder is made as other programs make theirs.
TEST_F(GallerySaverFixture, APictureFollowsTheUmask) {
  // New files start from 0666 less the umask: 022 gives 0644 and 077 gives 0600.
  for (auto [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}}) {
    // The umask belongs to the whole process, so it has to stay set until the saver is idle.
    test_support::ScopedUmask scoped(mask);
    GallerySaver saver(pictures, ui, log);
    ASSERT_EQ(saver.save(picture(4, 4, {}), "A Brenvale", "Logo.jpg", record()).state,
              PermissionState::Granted);
    saver.wait_idle();
    ui.run_pending();
    ASSERT_TRUE(saved.back().success);
    // The second round finds Logo.jpg already there and gets a numbered name, so the path is taken
    // from the latest result.
    EXPECT_EQ(test_support::permission_bits(saved.back().path.c_str()), mode)
        << "umask " << std::oct << mask;
  }
}

TEST_F(GallerySaverFixture, NamesThatLeaveTheirFolderAndMissingPicturesAreDenied) {
  struct Case {
    const char* album;
    const char* file;
  };
  // Album and file must each be one plain name: empty, dot names, separators and absolute paths
  // are refused in either place.
  const Case cases[] = {{"", "Logo.jpg"},      {".", "Logo.jpg"},    {"..", "Logo.jpg"},
                        {"../x", "Logo.jpg"},  {"a/b", "Logo.jpg"},  {"A", ""},
                        {"A", ".."},           {"A", "../Logo.jpg"}, {"A", "/tmp/Logo.jpg"},
                        {"A", "sub/Logo.jpg"}, {"/tmp", "Logo.jpg"}};
  std::filesystem::create_directories(pictures);
  GallerySaver saver(pictures, ui, log);
  bool called = false;
  for (const auto& c : cases) {
    EXPECT_EQ(saver
                  .save(picture(4, 4, {}), c.album, c.file,
                        [&](bool, std::string, std::string) { called = true; })
                  .state,
              PermissionState::Denied)
        << c.album << " / " << c.file;
  }
  // A null picture and one of zero width are refused as well, although their names are fine.
  EXPECT_EQ(saver.save(nullptr, "A", "Logo.jpg", {}).state, PermissionState::Denied);
  EXPECT_EQ(saver.save(picture(0, 4, {}), "A", "Logo.jpg", {}).state, PermissionState::Denied);
  saver.wait_idle();
  ui.run_pending();
  EXPECT_FALSE(called);
  // Not even the album "A" was created, so the checks come before any folder is made. The next
  // line shows that "../x" made nothing beside the pictures folder.
  EXPECT_TRUE(TempDir::entries(pictures).empty());
  EXPECT_EQ(TempDir::entries(dir.path()), std::vector<std::string>{"Pictures"});
}

TEST_F(GallerySaverFixture, DestroyedSaverFinishesItsFilesButCallsNoHandler) {
  bool called = false;
  {
    // The inner scope destroys the saver with work possibly still pending; its destructor must
    // finish the three files.
    GallerySaver saver(pictures, ui, log);
    for (int i = 0; i < 3; ++i) {
      saver.save(picture(200, 200, {5, 5, 5, 255}), "Album", "Logo.jpg",
                 [&](bool, std::string, std::string) { called = true; });
    }
  }
  // Draining the queue now would run any handler that was still waiting there, and none may run
  // once its saver is gone.
  ui.run_pending();
  EXPECT_FALSE(called);
  EXPECT_EQ(TempDir::entries(pictures / "Album"),
            (std::vector<std::string>{"Logo 1.jpg", "Logo 2.jpg", "Logo.jpg"}));
}

TEST_F(GallerySaverFixture, TwoSaversOnOneAlbumNeverShareAName) {
  constexpr int kEach = 10;
  {
    GallerySaver first(pictures, ui, log);
    GallerySaver second(pictures, ui, log);
    for (int i = 0; i < kEach; ++i) {
      first.save(picture(8, 8, {}), "Album", "Logo.png", record());
      second.save(picture(8, 8, {}), "Album", "Logo.png", record());
    }
    // Both savers must be idle before the queue is drained, and it is drained while they still
    // live, because a destroyed saver calls no handler.
    first.wait_idle();
    second.wait_idle();
    ui.run_pending();
  }
  ASSERT_EQ(saved.size(), 2u * kEach);
  // Twenty successful claims on a name need twenty files; had one saver overwritten the other's,
  // there would be fewer.
  EXPECT_EQ(TempDir::entries(pictures / "Album").size(), 2u * kEach);
}

// A document keeps its bytes as given, even under a picture's ending, under a fresh name.
TEST_F(GallerySaverFixture, ADocumentIsStoredAsItsBytesUnderAFreshNameAndAnEmptyOneIsDenied) {
  GallerySaver saver(pictures, ui, log);
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(saver.save_document(svg, "A Brenvale", "Logo.svg", record()).state,
              PermissionState::Granted);
  EXPECT_EQ(saver.save_document("%PDF-1.5", "A Brenvale", "Logo.jpg", record()).state,
            PermissionState::Granted);
  EXPECT_EQ(saver.save_document("", "A Brenvale", "Logo.pdf", record()).state,
            PermissionState::Denied);
  EXPECT_EQ(saver.save_document(svg, "A Brenvale", "../Logo.svg", record()).state,
            PermissionState::Denied);
  saver.wait_idle();
  ui.run_pending();
  // Five requests were made, but the empty document and the name that leaves the album were
  // denied, so three handlers ran.
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(TempDir::entries(album),
            (std::vector<std::string>{"Logo 1.svg", "Logo.jpg", "Logo.svg"}));
  EXPECT_EQ(TempDir::read_text(album / "Logo 1.svg"), svg);
  EXPECT_EQ(TempDir::read_text(album / "Logo.jpg"), "%PDF-1.5");
}

}  // namespace
}  // namespace brenvale
