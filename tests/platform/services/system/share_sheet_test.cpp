#include "platform/services/system/ShareSheet.hpp"

#include <gtest/gtest.h>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

struct Answer {
  ShareResult outcome;
  std::string target;
};

struct ShareSheetFixture : ::testing::Test {
  TempDir dir;
  DebugLog log;
  UiQueue ui;
  std::vector<std::string> clipboard;
  bool clipboard_works = true;
  std::vector<std::vector<std::string>> launched;
  bool launch_works = true;
  std::vector<Answer> answers;
  ShareSheet sheet{ui, log,
                   [this](const std::string& text) {
                     clipboard.push_back(text);
                     return clipboard_works;
                   },
                   [this](const std::vector<std::string>& argv) {
                     launched.push_back(argv);
                     return launch_works ? LaunchResult{true, {}}
                                         : LaunchResult{false, "could not start xdg-open"};
                   }};

  std::string file(const std::string& name) {
    TempDir::write_text(dir / name, "picture");
    return (dir / name).string();
  }
  ShareRequest request(std::string text, std::vector<std::string> files) {
    return {std::move(text), std::move(files), [this](ShareResult outcome, std::string target) {
              answers.push_back({outcome, std::move(target)});
            }};
  }
};

TEST_F(ShareSheetFixture, AMissingFileIsSkippedWithAnErrorAndTheTextIsSharedAlone) {
  sheet.set_automatic_choice(ShareChoice::Clipboard);
  std::string missing = (dir / "logo_gone.png").string();
  sheet.share(request("Logo made with :   \b link", {missing}));
  ASSERT_EQ(clipboard, std::vector<std::string>{"Logo made with :   \b link"});
  ASSERT_EQ(sheet.requests().size(), 1u);
  EXPECT_TRUE(sheet.requests()[0].files.empty());
  EXPECT_EQ(sheet.requests()[0].missing, std::vector<std::string>{missing});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log.lines()[0].error);
  EXPECT_NE(log.lines()[0].text.find(missing), std::string::npos);
  EXPECT_TRUE(answers.empty()) << "handler ran outside the UI queue";
  ui.run_pending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, ShareResult::Shared);
  EXPECT_EQ(answers[0].target, "Copy to clipboard");
}

TEST_F(ShareSheetFixture, ClipboardGetsTheTextThenEachFilesPath) {
  std::string a = file("a.png"), b = file("b.png");
  sheet.share(request("hello", {a, b}));
  sheet.choose(ShareChoice::Clipboard);
  EXPECT_EQ(clipboard, std::vector<std::string>{"hello\n" + a + "\n" + b});
}

TEST_F(ShareSheetFixture, TheChooserWaitsAndAnswersTheOldestRequestFirst) {
  std::string a = file("a.png");
  sheet.share(request("first", {a}));
  sheet.share(request("second", {}));
  ASSERT_NE(sheet.pending(), nullptr);
  EXPECT_EQ(sheet.pending()->text, "first");
  ui.run_pending();
  EXPECT_TRUE(answers.empty());
  sheet.choose(ShareChoice::OpenFile);
  EXPECT_EQ(sheet.pending()->text, "second");
  sheet.cancel();
  EXPECT_EQ(sheet.pending(), nullptr);
  sheet.cancel();  // nothing pending: nothing happens
  ui.run_pending();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].outcome, ShareResult::Unknown);
  EXPECT_EQ(answers[0].target, "Open");
  EXPECT_EQ(answers[1].outcome, ShareResult::NotShared);
  EXPECT_EQ(answers[1].target, "");
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", a}}));
  EXPECT_EQ(sheet.requests()[1].choice, ShareChoice::Cancel);
}

TEST_F(ShareSheetFixture, ShowInFolderOpensEachFolderOnceAndPathsAreAbsolute) {
  std::string a = file("a.png"), b = file("b.png");
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  sheet.share(request("", {"a.png", b, a}));
  std::filesystem::current_path(cwd);
  sheet.choose(ShareChoice::ShowInFolder);
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", dir.path().string()}}));
  EXPECT_EQ(sheet.requests()[0].files, (std::vector<std::string>{a, b, a}));
}

TEST_F(ShareSheetFixture, OutcomeOfEachChoice) {
  struct Case {
    ShareChoice choice;
    bool with_file;
    bool works;  // the clipboard or the launcher
    ShareResult outcome;
  };
  const Case cases[] = {
      {ShareChoice::Clipboard, true, true, ShareResult::Shared},
      {ShareChoice::Clipboard, true, false, ShareResult::NotShared},
      {ShareChoice::OpenFile, true, true, ShareResult::Unknown},
      {ShareChoice::OpenFile, true, false, ShareResult::NotShared},
      {ShareChoice::OpenFile, false, true, ShareResult::NotShared},
      {ShareChoice::ShowInFolder, true, true, ShareResult::Unknown},
      {ShareChoice::ShowInFolder, false, true, ShareResult::NotShared},
      {ShareChoice::Cancel, true, true, ShareResult::NotShared},
  };
  std::string a = file("a.png");
  for (const auto& c : cases) {
    clipboard_works = launch_works = c.works;
    answers.clear();
    sheet.share(
        request("text", c.with_file ? std::vector<std::string>{a} : std::vector<std::string>{}));
    sheet.choose(c.choice);
    ui.run_pending();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].outcome, c.outcome)
        << share_target_name(c.choice) << " file " << c.with_file << " works " << c.works;
  }
}

TEST_F(ShareSheetFixture, NoHandlerRunsAfterTheSheetIsGone) {
  bool called = false;
  {
    ShareSheet short_lived(ui, log, {}, {});
    short_lived.set_automatic_choice(ShareChoice::Cancel);
    short_lived.share({"text", {}, [&](ShareResult, std::string) { called = true; }});
  }
  ui.run_pending();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace brenvale
