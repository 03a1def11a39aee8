/*
 * Drives ScreenCapture with a painted texture in place of the screen, a fixed time and a temporary
 * data folder. A request waits in the task scheduler until the end of the frame, the read-back
 * then supplies the pixels, the file is written, and a notice with its path or the failure word is
 * posted to the UI queue. The tests step through these stages by hand, so they can check what has
 * and has not happened between them, including when the capture object is destroyed part-way.
 */
#include "platform/services/system/ScreenCapture.hpp"

#include <gtest/gtest.h>

#include "platform/core/DebugLog.hpp"
#include "platform/core/RegularFile.hpp"
#include "platform/core/TaskScheduler.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "platform/services/system/KeptDesigns.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

// std::tm counts years from 1900 and months from 0: at(2024, 2, 3, 14, 5, 9) has tm_year 124 and
// tm_mon 1. Weekday and day of the year stay 0, so they are not valid for the date.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(ScreenCapture, FileNameUsesTwelveHourClockAndTwoDigitYear) {
  struct Case {
    std::tm time;
    const char* type;
    const char* expected;
  };
  // Hours 0 and 12 both become 12, and 14 becomes 02, with no mark for morning or afternoon. The
  // date follows as day-month-year, the year cut to two digits: 1999 gives 99 and 2000 gives 00.
  const Case cases[] = {
      {at(2024, 2, 3, 14, 5, 9), "png", "logo_02-05-09_03-02-24.png"},
      {at(2024, 2, 3, 0, 30, 0), "png", "logo_12-30-00_03-02-24.png"},
      {at(2024, 2, 3, 12, 0, 0), "png", "logo_12-00-00_03-02-24.png"},
      {at(2024, 2, 3, 11, 59, 59), "png", "logo_11-59-59_03-02-24.png"},
      {at(1999, 12, 31, 23, 59, 59), "png", "logo_11-59-59_31-12-99.png"},
      {at(2000, 1, 1, 1, 2, 3), "jpg", "logo_01-02-03_01-01-00.jpg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenCapture::file_name_for("logo", c.time, c.type), c.expected);
  }
}

// Members are built in the order declared: tasks needs clock and log, and data needs dir. The
// captures made by make() keep references to this fixture through their callbacks, so they must
// not outlive it.
struct ScreenCaptureFixture : ::testing::Test {
  TempDir dir;
  Clock clock;
  DebugLog log;
  TaskScheduler tasks{clock, log};
  UiQueue ui;
  std::vector<Rect> reads;
  std::vector<std::string> notices;
  // Makes the read-back return no texture, as if the frame could not be read.
  bool read_nothing = false;
  std::filesystem::path data = dir / "data";
  std::tm now = at(2024, 2, 3, 14, 5, 9);

  // The request is recorded before the failure switch is looked at, so reads shows that a read was
  // tried even when it gave nothing. Sizes are cut to whole pixels: 30.7 x 12.2 gives a 30 x 12
  // texture.
  ScreenCapture::ReadBack read_back() {
    return [this](Rect r) -> TexturePtr {
      reads.push_back(r);
      if (read_nothing) return nullptr;
      auto t = std::make_shared<Texture>(static_cast<int>(r.width), static_cast<int>(r.height),
                                         PixelFormat::RGB24);
      t->fill({0, 200, 0, 255});
      // One red row above green ones tells a picture stored upside down from a correct one.
      for (int x = 0; x < t->width(); ++x) t->set_pixel(x, 0, {200, 0, 0, 255});  // top row
      return t;
    };
  }
  std::unique_ptr<ScreenCapture> make(std::filesystem::path data_dir) {
    // The time comes through a callback that reads now, so file names are predictable: the default
    // gives 02-05-09_03-02-24.
    auto capture = std::make_unique<ScreenCapture>(tasks, ui, log, std::move(data_dir), read_back(),
                                                   [this] { return now; });
    capture->subscribe([this](const std::string& path) { notices.push_back(path); });
    return capture;
  }
  // Ends the frame the test body runs in, as the frame loop does, and lets the files finish.
  void end_frame(ScreenCapture& capture) {
    // The order matters: resuming the tasks does the read-back and starts the file work that
    // wait_idle() then waits for. Notices stay in the UI queue until the test calls run_pending().
    tasks.resume_end_of_frame();
    capture.wait_idle();
  }
};

// A logo shared from the editor carries the design in force, so it opens as its design when
// it comes back; a JPEG has no room for it.
TEST_F(ScreenCaptureFixture, APngForSharingCarriesTheDesignInForce) {
  auto capture = make(data);
  auto keeper = std::make_shared<KeptDesigns>(data);
  // A design with one text entry and no emblem, so the reader has to give back both the value and
  // the absence.
  keeper->set_source([] { return DesignKeepsake{{{"text", "WOLVES"}}, nullptr}; });
  capture->keep_designs(keeper);
  capture->capture({0, 0, 8, 8}, "logo", "TempCashe", "png");
  // Same keeper and same moment, but another name and type, so both files exist side by side and
  // only the type decides whether the design is carried.
  capture->capture({0, 0, 8, 8}, "shot", "TempCashe", "jpg");
  end_frame(*capture);
  FileBytes png = RegularFile::read(data / "TempCashe" / "logo_02-05-09_03-02-24.png", 1 << 20);
  KeptRead read = KeptDesigns::from_png(
      {reinterpret_cast<const std::uint8_t*>(png.bytes.data()), png.bytes.size()});
  ASSERT_TRUE(read.keepsake) << read.error;
  EXPECT_EQ(read.keepsake->design["text"], "WOLVES");
  EXPECT_FALSE(read.keepsake->emblem);
  KeptRead jpeg = KeptDesigns::from_file(data / "TempCashe" / "shot_02-05-09_03-02-24.jpg");
  EXPECT_FALSE(jpeg.keepsake);
}

TEST_F(ScreenCaptureFixture, CapturesAtTheEndOfTheFrameThenTellsThePathOnTheUiThread) {
  auto capture = make(data);
  const Rect rect{10, 20, 30.7f, 12.2f};
  capture->capture(rect, "logo", "TempCashe", "png");
  // The ordinary resume must leave the capture waiting; only the end-of-frame resume may read the
  // pixels.
  tasks.resume_waiting();
  EXPECT_TRUE(reads.empty()) << "read before the frame was drawn";
  end_frame(*capture);
  // The rectangle reaches the read-back with its fractions intact; the cut to whole pixels happens
  // in the fake.
  EXPECT_EQ(reads, std::vector<Rect>{rect});
  EXPECT_TRUE(notices.empty()) << "subscribers told before the UI queue was drained";
  ui.run_pending();
  auto expected = data / "TempCashe" / "logo_02-05-09_03-02-24.png";
  ASSERT_EQ(notices, std::vector<std::string>{expected.string()});
  TexturePtr back = ImageFileLoader(log).load(expected);
  EXPECT_EQ(back->width(), 30);
  EXPECT_EQ(back->height(), 12);
  EXPECT_EQ(back->pixel(5, 0), (Color32{200, 0, 0, 255}));
  // Row 11 is the last of the 12 rows and must be green, while row 0 above is red.
  EXPECT_EQ(back->pixel(5, 11), (Color32{0, 200, 0, 255}));
  EXPECT_EQ(TempDir::entries(data / "TempCashe"),
            std::vector<std::string>{"logo_02-05-09_03-02-24.png"});
  EXPECT_EQ(log.size(), 0u);
}

// A capture counts as under way from the request, through the frame it waits for, until its
// file is written and the notice handed to the UI queue.
TEST_F(ScreenCaptureFixture, ACaptureIsPendingUntilItsNoticeIsPosted) {
  auto capture = make(data);
  EXPECT_EQ(capture->pending(), 0u);
  capture->capture({0, 0, 4, 4}, "logo", "TempCashe", "png");
  capture->capture({0, 0, 6, 6}, "logo", "TempCashe", "jpg");
  EXPECT_EQ(capture->pending(), 2u);
  tasks.resume_waiting();
  EXPECT_EQ(capture->pending(), 2u) << "the frame has not been drawn yet";
  end_frame(*capture);
  EXPECT_EQ(capture->pending(), 0u);
  // Nothing has drained the queue, so pending() reached 0 although no subscriber has been told
  // yet.
  EXPECT_FALSE(ui.empty());
}

TEST_F(ScreenCaptureFixture, TwoCapturesInOneSecondShareTheNameAndTheSecondReplacesTheFirst) {
  auto capture = make(data);
  capture->capture({0, 0, 4, 4}, "logo", "TempCashe", "png");
  // The time is fixed, so both requests get the same name; the widths 4 and 6 tell which picture
  // ended up in the file.
  capture->capture({0, 0, 6, 6}, "logo", "TempCashe", "png");
  end_frame(*capture);
  ui.run_pending();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], notices[1]);
  EXPECT_EQ(TempDir::entries(data / "TempCashe").size(), 1u);
  EXPECT_EQ(ImageFileLoader(log).load(notices[1])->width(), 6);
}

TEST_F(ScreenCaptureFixture, FailureWordWhenNoFileCanBeMade) {
  // No folder can be created below a regular file, which makes the first case fail when it writes,
  // whereas the second already fails when it reads.
  TempDir::write_text(dir / "file", "a regular file");
  struct Case {
    const char* what;
    std::filesystem::path data_dir;
    bool read_nothing;
  };
  const Case cases[] = {
      {"data folder under a file", dir / "file" / "data", false},
      {"frame read back nothing", data, true},
  };
  for (const auto& c : cases) {
    notices.clear();
    read_nothing = c.read_nothing;
    auto capture = make(c.data_dir);
    // The log is shared by the cases and keeps its earlier lines, so each case is measured from
    // its own starting size.
    std::size_t before = log.size();
    capture->capture({0, 0, 4, 4}, "logo", "TempCashe", "png");
    end_frame(*capture);
    ui.run_pending();
    EXPECT_EQ(notices, std::vector<std::string>{ScreenCapture::kFailureWord}) << c.what;
    ASSERT_EQ(log.size(), before + 1) << c.what;
    EXPECT_TRUE(log.lines().back().error) << c.what;
  }
}

TEST_F(ScreenCaptureFixture, BadNamesAndTypesAreRefusedWithTheFailureWord) {
  struct Case {
    const char* file;
    const char* folder;
    const char* type;
  };
  // Covers folder names that climb up, hold a slash or are empty, file names that climb up or are
  // empty, and types that are unsupported, empty or hold a path.
  const Case cases[] = {{"logo", "..", "png"},     {"logo", "a/b", "png"}, {"../logo", "T", "png"},
                        {"", "T", "png"},          {"logo", "T", "gif"},   {"logo", "T", ""},
                        {"logo", "T", "png/../x"}, {"logo", "", "png"}};
  auto capture = make(data);
  for (const auto& c : cases) capture->capture({0, 0, 4, 4}, c.file, c.folder, c.type);
  end_frame(*capture);
  ui.run_pending();
  // Refusal comes before any pixel is read or folder made, yet each request still gets its own
  // notice, so a caller waiting for an answer is not left hanging.
  EXPECT_TRUE(reads.empty());
  EXPECT_EQ(notices, std::vector<std::string>(std::size(cases), ScreenCapture::kFailureWord));
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(ScreenCaptureFixture, UnsubscribedHandlersHearNothing) {
  auto capture = make(data);
  int other = 0;
  auto id = capture->subscribe([&](const std::string&) { ++other; });
  capture->capture({0, 0, 4, 4}, "logo", "TempCashe", "png");
  end_frame(*capture);
  // The notice is already posted here but not delivered. Removing the handler now must still
  // silence it, so subscribers have to be looked up at delivery, while the fixture's own handler
  // is told as usual.
  capture->unsubscribe(id);
  ui.run_pending();
  EXPECT_EQ(other, 0);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ScreenCaptureFixture, DestroyedBeforeTheEndOfTheFrameCapturesAndTellsNothing) {
  auto capture = make(data);
  capture->capture({0, 0, 4, 4}, "logo", "TempCashe", "png");
  capture.reset();
  // Destroying the capture takes its waiting task out of the scheduler, so the next end of frame
  // has nothing to resume that could reach the dead object.
  EXPECT_EQ(tasks.count(), 0u);
  tasks.resume_end_of_frame();
  ui.run_pending();
  EXPECT_TRUE(reads.empty());
  EXPECT_TRUE(notices.empty());
}

TEST_F(ScreenCaptureFixture, DestroyedAfterTheCaptureWritesTheFileButTellsNoOne) {
  auto capture = make(data);
  capture->capture({0, 0, 4, 4}, "logo", "TempCashe", "png");
  tasks.resume_end_of_frame();
  // The pixels are already read, so the file must still appear; no wait_idle() is called, and the
  // check below relies on the writing being finished once the destructor returns. The notice is
  // dropped.
  capture.reset();
  ui.run_pending();
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(TempDir::entries(data / "TempCashe").size(), 1u);
}

}  // namespace
}  // namespace brenvale
