// The share sheet's targets against real files in a temporary folder: the clipboard and the
// file manager are recorded and answer when the test says, the launcher records what it
// would start, as the program would be given it.
#include "platform/services/system/ShareSheet.hpp"

#include <gtest/gtest.h>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

// What one call of a share's handler delivered. The number of entries matters too: a share must be
// answered once.
struct Answer {
  ShareResult outcome;
  std::string target;
};

// Holds the recorded calls to each target and the callbacks still owed to the sheet, so a test
// decides when and how a target answers. The sheet is declared last because make_sheet() uses dir,
// log, ui and with_file_manager, which must be built before it; it is also destroyed first.
struct ShareSheetFixture : ::testing::Test {
  TempDir dir;
  DebugLog log;
  UiQueue ui;
  std::vector<ClipboardContent> clipboard;
  std::vector<std::function<void(bool)>> clipboard_done;  // the helper's answers to come
  std::vector<std::vector<std::string>> launched;
  bool launch_works = true;
  std::vector<std::vector<std::string>> shown;
  std::vector<std::function<void(bool)>> shown_done;
  // Read only while a sheet is being made, so a test that sets it has to call make_sheet() again.
  bool with_file_manager = false;
  std::vector<Answer> answers;
  std::unique_ptr<ShareSheet> sheet = make_sheet();

  std::unique_ptr<ShareSheet> make_sheet() {
    ShareSheet::Targets targets{
        .clipboard =
            [this](ClipboardContent content, std::function<void(bool)> done) {
              clipboard.push_back(std::move(content));
              clipboard_done.push_back(std::move(done));
            },
        .launch =
            [this](const std::vector<std::string>& argv) {
              // The command is recorded even when the launch is made to fail, so launched lists
              // attempts and not successes.
              launched.push_back(argv);
              return launch_works ? Result<void>{}
                                  : Result<void>{Failure{"could not start xdg-open"}};
            },
        .handoff_dir = dir / "Shared"};
    // Left unset otherwise, in which case showing a folder goes straight to the launcher.
    if (with_file_manager)
      targets.show_items = [this](std::vector<std::string> paths, std::function<void(bool)> done) {
        shown.push_back(std::move(paths));
        shown_done.push_back(std::move(done));
      };
    return std::make_unique<ShareSheet>(ui, log, std::move(targets));
  }
  // The default bytes are no real picture, which is enough where only the path is passed on. A
  // test that copies to the clipboard needs png() instead, since the sheet checks the contents
  // there.
  std::string file(const std::string& name, const std::string& bytes = "picture") {
    return dir.write(name, bytes).string();
  }
  std::string png(const std::string& name) {
    Texture t(3, 2, PixelFormat::RGB24);
    t.set_pixel(1, 1, {200, 10, 20, 255});
    auto encoded = ImageCodec::encode_png(t);
    return file(name, std::string(encoded->begin(), encoded->end()));
  }
  // The handler appends to answers and captures the fixture. Pass temporary as true for files that
  // will be deleted after the share, which makes the sheet work from copies.
  ShareRequest request(std::string text, std::vector<std::string> files, bool temporary = false) {
    return {std::move(text), std::move(files),
            [this](ShareResult outcome, std::string target) {
              answers.push_back({outcome, std::move(target)});
            },
            temporary};
  }
};

TEST_F(ShareSheetFixture, AMissingFileIsSkippedWithAnErrorAndTheTextIsCopiedAlone) {
  // With a choice set beforehand, share() acts at once and no choose() call is needed.
  sheet->set_automatic_choice(ShareChoice::Clipboard);
  std::string missing = (dir / "logo_gone.png").string();
  // The backspace character and the run of spaces must reach the clipboard unchanged. With its
  // only file missing, the request falls back to the text.
  sheet->share(request("Logo made with :   \b link", {missing}));
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0].mime_type, DesktopClipboard::kText);
  EXPECT_EQ(clipboard[0].bytes, "Logo made with :   \b link");
  ASSERT_EQ(sheet->requests().size(), 1u);
  EXPECT_TRUE(sheet->requests()[0].files.empty());
  EXPECT_EQ(sheet->requests()[0].missing, std::vector<std::string>{missing});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log.lines()[0].error);
  EXPECT_NE(log.lines()[0].text.find(missing), std::string::npos);
  // The helper's answer only queues the result; the handler runs when the UI queue is drained.
  clipboard_done[0](true);
  EXPECT_TRUE(answers.empty()) << "handler ran outside the UI queue";
  ui.run_pending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, ShareResult::Shared);
  EXPECT_EQ(answers[0].target, "Copy to clipboard");
}

// The share is answered, and so its clean-up runs, only once the helper has the picture.
TEST_F(ShareSheetFixture, ClipboardGetsThePictureItselfAndAnswersOnlyWhenTheHelperHasIt) {
  std::string a = png("a.png");
  // b.png holds plain text that could not be copied as a picture, yet the share succeeds, because
  // only the first file goes to the clipboard.
  sheet->share(request("hello", {a, file("b.png")}));
  sheet->choose(ShareChoice::Clipboard);
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0].mime_type, "image/png");
  EXPECT_EQ(clipboard[0].bytes, TempDir::read_text(a));
  ui.run_pending();
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(sheet->requests()[0].answered);
  EXPECT_EQ(sheet->working(), 1u);
  clipboard_done[0](true);
  // The share stops counting as work as soon as the helper answers, before its handler has run.
  EXPECT_EQ(sheet->working(), 0u);
  ui.run_pending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, ShareResult::Shared);
  EXPECT_TRUE(sheet->requests()[0].answered);
}

TEST_F(ShareSheetFixture, AJpegFromTheAlbumGoesToTheClipboardAsPng) {
  Texture t(4, 3, PixelFormat::RGB24);
  auto jpeg = ImageCodec::encode_jpeg(t, 100);
  // A real JPEG of 4 x 3 pixels; the size is compared after the conversion to show that the PNG
  // holds the same picture.
  std::string a = file("Logo.jpg", std::string(jpeg->begin(), jpeg->end()));
  sheet->share(request("", {a}));
  sheet->choose(ShareChoice::Clipboard);
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0].mime_type, "image/png");
  std::span<const std::uint8_t> bytes{
      reinterpret_cast<const std::uint8_t*>(clipboard[0].bytes.data()), clipboard[0].bytes.size()};
  ASSERT_TRUE(ImageCodec::is_png(bytes));
  DecodedImage back = ImageCodec::decode(bytes);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ((*back)->width(), 4);
  EXPECT_EQ((*back)->height(), 3);
}

TEST_F(ShareSheetFixture, AFileThatIsNoPictureIsNotCopiedAndTheShareSaysSo) {
  sheet->share(request("text", {file("notes.png", "not a picture")}));
  sheet->choose(ShareChoice::Clipboard);
  ui.run_pending();
  // The text is not copied in the file's place: a file that is present but unreadable fails the
  // share, unlike a missing one, which is skipped.
  EXPECT_TRUE(clipboard.empty());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, ShareResult::NotShared);
  EXPECT_TRUE(
      log.contains("share: " + (dir / "notes.png").string() +
                   " is not a picture to copy: could not decode picture: neither PNG nor JPEG"))
      << log.lines().back().text;
}

TEST_F(ShareSheetFixture, TheChooserWaitsAndAnswersTheOldestRequestFirst) {
  std::string a = file("a.png");
  sheet->share(request("first", {a}));
  sheet->share(request("second", {}));
  ASSERT_NE(sheet->pending(), nullptr);
  EXPECT_EQ(sheet->pending()->text, "first");
  ui.run_pending();
  EXPECT_TRUE(answers.empty());
  // Choosing acts on the oldest waiting request and moves pending() on to the next, so the
  // cancel() below belongs to "second".
  sheet->choose(ShareChoice::OpenFile);
  EXPECT_EQ(sheet->pending()->text, "second");
  sheet->cancel();
  EXPECT_EQ(sheet->pending(), nullptr);
  sheet->cancel();  // nothing pending: nothing happens
  ui.run_pending();
  ASSERT_EQ(answers.size(), 2u);
  // Starting the viewer says nothing about what the user does there, so the outcome is Unknown and
  // not Shared.
  EXPECT_EQ(answers[0].outcome, ShareResult::Unknown);
  EXPECT_EQ(answers[0].target, "Open");
  EXPECT_EQ(answers[1].outcome, ShareResult::NotShared);
  EXPECT_EQ(answers[1].target, "");
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", a}}));
  // Answered requests stay in requests() in the order they came, and cancelling is recorded as a
  // choice like the others.
  EXPECT_EQ(sheet->requests()[1].choice, ShareChoice::Cancel);
}

TEST_F(ShareSheetFixture, ShowInFolderOpensEachFolderOnceAndPathsAreAbsolute) {
  std::string a = file("a.png"), b = file("b.png");
  auto cwd = fs::current_path();
  fs::current_path(dir.path());
  sheet->share(request("", {"a.png", b, a}));
  // The working folder is put back before the choice is made, so "a.png" resolves correctly only
  // if share() made it absolute on arrival.
  fs::current_path(cwd);
  sheet->choose(ShareChoice::ShowInFolder);
  // Three paths share one folder, so one launch is expected, although the request keeps all three
  // entries, the repeated one included.
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", dir.path().string()}}));
  EXPECT_EQ(sheet->requests()[0].files, (std::vector<std::string>{a, b, a}));
}

// Where a file manager offers to show files, it shows them selected and the folder is not
// opened besides; where it does not answer, the folder is opened, and only then answered.
TEST_F(ShareSheetFixture, ShowInFolderAsksTheFileManagerFirstAndFallsBackToTheFolder) {
  with_file_manager = true;
  sheet = make_sheet();
  std::string a = file("a.png");
  // Both rounds use the same sheet, so the recordings are cleared each time and index 0 always
  // means this round's call.
  for (bool file_manager_shows : {true, false}) {
    launched.clear();
    answers.clear();
    sheet->share(request("", {a}));
    sheet->choose(ShareChoice::ShowInFolder);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::vector<std::string>{a});
    ui.run_pending();
    EXPECT_TRUE(answers.empty()) << file_manager_shows;
    // Passing true ends the share here; passing false makes the sheet open the folder through the
    // launcher first. Either way the outcome is Unknown.
    shown_done[0](file_manager_shows);
    ui.run_pending();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].outcome, ShareResult::Unknown);
    std::vector<std::vector<std::string>> opened;
    if (!file_manager_shows) opened.push_back({"xdg-open", dir.path().string()});
    EXPECT_EQ(launched, opened) << file_manager_shows;
    shown.clear();
    shown_done.clear();
  }
}

TEST_F(ShareSheetFixture, OutcomeOfEachChoice) {
  struct Case {
    ShareChoice choice;
    bool with_file;
    bool works;  // the clipboard or the launcher
    ShareResult outcome;
  };
  // Only the clipboard can confirm a share. Opening or showing gives Unknown once started and
  // NotShared when the launch fails or there is no file, while the clipboard can do without a file
  // by taking the text.
  const Case cases[] = {
      {ShareChoice::Clipboard, true, true, ShareResult::Shared},
      {ShareChoice::Clipboard, true, false, ShareResult::NotShared},
      {ShareChoice::Clipboard, false, true, ShareResult::Shared},  // the text
      {ShareChoice::OpenFile, true, true, ShareResult::Unknown},
      {ShareChoice::OpenFile, true, false, ShareResult::NotShared},
      {ShareChoice::OpenFile, false, true, ShareResult::NotShared},
      {ShareChoice::ShowInFolder, true, true, ShareResult::Unknown},
      {ShareChoice::ShowInFolder, false, true, ShareResult::NotShared},
      {ShareChoice::Cancel, true, true, ShareResult::NotShared},
  };
  std::string a = png("a.png");
  for (const auto& c : cases) {
    launch_works = c.works;
    answers.clear();
    // Callbacks of earlier cases must go, or the loop below would answer those shares a second
    // time.
    clipboard_done.clear();
    sheet->share(
        request("text", c.with_file ? std::vector<std::string>{a} : std::vector<std::string>{}));
    sheet->choose(c.choice);
    // Empty for choices other than the clipboard, which are answered without a helper.
    for (auto& done : clipboard_done) done(c.works);
    ui.run_pending();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].outcome, c.outcome)
        << share_target_name(c.choice) << " file " << c.with_file << " works " << c.works;
  }
}

// A temporary file is gone once the share is answered (and, before that, whenever focus
// returns): OPEN and SHOW IN FOLDER get a copy of their own, made when the share came, that
// the viewer or file manager can still read afterwards.
TEST_F(ShareSheetFixture, TemporaryFilesReachTheViewerAndFileManagerAsCopiesThatOutliveThem) {
  for (ShareChoice choice : {ShareChoice::OpenFile, ShareChoice::ShowInFolder}) {
    launched.clear();
    std::string a = png("logo_02-05-09_03-02-24.png");
    const std::string bytes = TempDir::read_text(a);
    sheet->share(request("text", {a}, true));
    // Removing the original before the choice proves that the copy was made in share(); a copy
    // made in choose() would find no file.
    fs::remove(a);  // focus came back while the chooser was open
    sheet->choose(choice);
    ui.run_pending();
    ASSERT_EQ(launched.size(), 1u) << share_target_name(choice);
    fs::path given = launched[0][1];
    // The launched command is {"xdg-open", path}. For OPEN the path is the copy itself; for SHOW
    // IN FOLDER it is the folder, so the file name is added to reach the copy.
    fs::path copy = choice == ShareChoice::OpenFile ? given : given / fs::path(a).filename();
    // Copies lie one folder deeper, as Shared/<hand-off folder>/logo_02-05-09_03-02-24.png, so two
    // steps up lead to Shared.
    EXPECT_EQ(copy.parent_path().parent_path(), dir / "Shared");
    EXPECT_EQ(copy.filename(), fs::path(a).filename());
    // The viewer reads it later, after the share's clean-up.
    EXPECT_EQ(TempDir::read_text(copy), bytes) << share_target_name(choice);
    // The sheet is kept between rounds, so back() picks this round's request.
    EXPECT_EQ(sheet->requests().back().handed_over, std::vector<std::string>{copy.string()});
  }
}

TEST_F(ShareSheetFixture, FilesThatStayAreHandedOverThemselves) {
  std::string a = file("Logo.jpg");
  sheet->share(request("", {a}));
  sheet->choose(ShareChoice::OpenFile);
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", a}}));
  // Without the temporary flag no copy is needed, and the hand-off folder is not even created.
  EXPECT_FALSE(fs::exists(dir / "Shared"));
}

TEST_F(ShareSheetFixture, NoHandlerRunsAfterTheSheetIsGone) {
  bool called = false;
  // The two shares end up in different states: the first is cancelled, with its answer waiting in
  // the UI queue, and the second is still waiting for the clipboard helper. Neither may reach its
  // handler once the sheet is gone.
  sheet->share({"text", {}, [&](ShareResult, std::string) { called = true; }});
  sheet->share({"text", {}, [&](ShareResult, std::string) { called = true; }});
  sheet->cancel();
  sheet->choose(ShareChoice::Clipboard);
  sheet.reset();
  ASSERT_EQ(clipboard_done.size(), 1u);
  // This callback outlives the sheet that made it, so it must notice that and not touch the
  // destroyed object.
  clipboard_done[0](true);  // the helper ends after the sheet
  ui.run_pending();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace brenvale
