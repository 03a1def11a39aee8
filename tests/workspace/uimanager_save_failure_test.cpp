// A save that stores nothing, on the editor as designed: an album that cannot be made, a
// read-only disk and a full one, each for real (the last two on a small disk of the test's
// own). The saving overlay ends, a notice says why, and nothing a save records changes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "screens/AnimationManager.hpp"
#include "support/DesignedEditor.hpp"
#include "support/SmallDisk.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

using test_support::SmallDisk;

enum class Fault { AlbumIsAFile, PicturesFolderIsAFile, ReadOnlyDisk, FullDisk };

struct Case {
  const char* name;
  Fault fault;
  const char* why;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"AlbumIsAFile", Fault::AlbumIsAFile, "a file is in the way of the album folder"},
    {"PicturesFolderIsAFile", Fault::PicturesFolderIsAFile,
     "a file is in the way of the album folder"},
    {"ReadOnlyDisk", Fault::ReadOnlyDisk, "read-only file system"},
    {"FullDisk", Fault::FullDisk, "no space left on device"},
};

class SaveFailure : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    Uimanager::reset_statics();
    AnimationManager::reset_statics();
    // Before the editor: its workers must see the small disk.
    if (!make_fault(GetParam().fault)) GTEST_SKIP() << disk->why_not();
    editor.emplace(test_support::DesignedEditor::Options{
        .data_dir = dir.file("data"), .provide = [this](Engine& engine) {
          engine.provide(std::make_shared<Preferences>(dir.file("preferences.sqlite")));
          engine.provide(std::make_shared<GallerySaver>(pictures, engine.ui_queue(), engine.log()));
        }});
    prefs().set_string("path", "/earlier/Logo.jpg");
    prefs().set_int("rate", 1);
    // To the finish step, where SAVE is.
    for (int i = 0; i < 2; ++i) {
      editor->tap("Editor/TopBar/Next");
      editor->frames(32);
    }
  }

  bool make_fault(Fault fault) {
    switch (fault) {
      case Fault::AlbumIsAFile:
        dir.write("Pictures/A Brenvale", "a file where the album goes");
        return true;
      case Fault::PicturesFolderIsAFile:
        dir.write("Pictures", "a file where the pictures folder goes");
        return true;
      case Fault::ReadOnlyDisk:
        disk.emplace(pictures, SmallDisk::Kind::ReadOnly);
        return disk->mounted();
      case Fault::FullDisk:
        disk.emplace(pictures, SmallDisk::Kind::Writable);
        std::filesystem::create_directories(pictures / "A Brenvale");
        disk->fill();
        return disk->mounted();
    }
    return false;
  }

  Preferences& prefs() { return *editor->engine.service<Preferences>(); }
  Animator& overlay() { return *editor->node("Editor/SavingOverlay").get_component<Animator>(); }
  Node& notice() { return editor->node("Editor/NotSaved"); }
  // The notice's words: its title, then why.
  std::string notice_text() {
    auto line = [&](const char* name) {
      return notice().find(name)->get_component<TextView>()->text();
    };
    return line("Title") + ": " + line("Why");
  }
  // The save's frame, the gallery's writer, and the frame that hears of it.
  void save() {
    editor->tap("Editor/Finish/Save");
    editor->frames(1);
    editor->engine.service<GallerySaver>()->wait_idle();
    editor->frames(1);
  }

  TempDir dir;
  std::filesystem::path pictures = dir / "Pictures";
  std::optional<SmallDisk> disk;
  std::optional<test_support::DesignedEditor> editor;
};

TEST_P(SaveFailure, TheOverlayEndsTheNoticeSaysWhyAndNothingIsRecorded) {
  save();
  EXPECT_FALSE(overlay().get_bool("saving"));
  EXPECT_FALSE(overlay().get_bool("saved"));
  EXPECT_FALSE(editor->node("Editor/SavingOverlay").active_self());
  ASSERT_TRUE(notice().active_self());
  EXPECT_EQ(notice_text(), std::string("Could not save the logo: ") + GetParam().why);
  EXPECT_TRUE(editor->engine.log().contains("saved"));

  // Long past the saved feedback and its rate count: nothing of a save happened.
  editor->frames(6 * 60);
  EXPECT_FALSE(notice().active_self());
  EXPECT_FALSE(overlay().get_bool("saved"));
  EXPECT_EQ(prefs().get_string("path", "null"), "/earlier/Logo.jpg");
  EXPECT_EQ(prefs().get_int("rate", 0), 1);
  EXPECT_FALSE(editor->node("Editor/RatePanel").active_self());
  for (const LogLine& line : editor->engine.log().lines())
    EXPECT_EQ(line.text.rfind("ratecount", 0), std::string::npos) << line.text;

  // Taps reach the editor again: BACK goes to the first step.
  editor->tap("Editor/TopBar/Back");
  editor->frames(1);
  EXPECT_FALSE(AnimationManager::instance->state);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFailure, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace brenvale
