// Picture files decoded on the loader's thread: real PNG and JPEG files in a temporary folder.
#include "platform/services/media/BackgroundPictureLoader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DebugLog.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "support/GalleryFolders.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

// Members are destroyed in reverse order, so pictures goes first, while the log and the folder its
// files lie in still exist. The log also has to stand above pictures, because pictures'
// initialiser uses it.
struct BackgroundPictureLoaderTest : ::testing::Test {
  TempDir dir;
  DebugLog log;
  BackgroundPictureLoader pictures{std::make_shared<ImageFileLoader>(log)};
};

// Each file scaled into its own box as it is decoded, PNG and JPEG alike, whole when it fits.
TEST_F(BackgroundPictureLoaderTest, DecodesEachFileIntoTheBoxAskedFor) {
  struct Case {
    const char* name;
    // A fit side of 0 sets no limit on that side. So 300 by 900 asked for at 0 by 90 is scaled by
    // 90/900 to 30 by 90, and 900 by 300 in a box of 120 comes out at 120 by 40.
    int width, height, fit_width, fit_height, want_width, want_height;
  };
  const Case cases[] = {
      {"a.jpg", 1080, 1080, 234, 234, 234, 234}, {"b.png", 1080, 1080, 234, 234, 234, 234},
      {"c.jpg", 900, 300, 120, 120, 120, 40},    {"d.png", 300, 900, 0, 90, 30, 90},
      {"e.jpg", 50, 40, 234, 234, 50, 40},       {"f.png", 640, 480, 0, 0, 640, 480},
  };
  // Kept in the order of cases, so that asked[i] answers cases[i] below, whatever order the files
  // finish in.
  std::vector<BackgroundPictureLoader::PendingPtr> asked;
  for (const Case& c : cases) {
    test_support::write_picture(dir.path(), c.name, {40, 180, 90, 255}, c.width, c.height,
                                fs::path(c.name).extension() == ".jpg");
    asked.push_back(pictures.load(dir / c.name, c.fit_width, c.fit_height));
  }
  // The results are looked at after this wait; before it, a handle may not be ready yet.
  pictures.wait_idle();
  EXPECT_EQ(pictures.pending(), 0u);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(asked[i]->ready()) << c.name;
    // A failed result becomes null here, so that the next assertion can stop the test and print
    // the loader's reason.
    const TexturePtr t = asked[i]->result().value_or(nullptr);
    ASSERT_TRUE(t) << c.name << ": " << asked[i]->result().error();
    EXPECT_EQ(t->width(), c.want_width) << c.name;
    EXPECT_EQ(t->height(), c.want_height) << c.name;
    EXPECT_EQ(t->name, c.name);
    const int middle_x = t->width() / 2, middle_y = t->height() / 2;
    // The margin of 4 leaves room for JPEG loss in the green of 180.
    EXPECT_NEAR(t->pixel(middle_x, middle_y).g, 180, 4) << c.name;
  }
}

TEST_F(BackgroundPictureLoaderTest, WhatIsNoPictureComesBackWithItsReason) {
  dir.write("notes.txt", "not a picture");
  auto missing = pictures.load(dir / "missing.jpg", 100, 100);
  auto text = pictures.load(dir / "notes.txt", 100, 100);
  pictures.wait_idle();
  for (const auto& p : {missing, text}) {
    ASSERT_TRUE(p->ready());
    EXPECT_FALSE(p->result());
    EXPECT_FALSE(p->result().error().empty());
  }
  EXPECT_NE(text->result().error().find("neither PNG nor JPEG"), std::string::npos);
}

}  // namespace
}  // namespace brenvale
