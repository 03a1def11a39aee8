// The undo history as a model, and its JSON form: steps, what a new step drops, the limit,
// and the refusal of anything that is not a whole history.
#include "history/DesignHistory.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace brenvale {
namespace {

DesignState with_text(const std::string& text) {
  DesignState s;
  s.text = text;
  return s;
}

TEST(DesignHistory, UndoAndRedoWalkTheStepsBothWays) {
  DesignHistory h(with_text("A"));
  EXPECT_TRUE(h.commit(with_text("B")));
  EXPECT_TRUE(h.commit(with_text("C")));
  EXPECT_TRUE(h.undo());
  EXPECT_EQ(h.present().text, "B");
  EXPECT_TRUE(h.undo());
  EXPECT_EQ(h.present().text, "A");
  EXPECT_FALSE(h.undo());
  EXPECT_TRUE(h.redo());
  EXPECT_TRUE(h.redo());
  EXPECT_EQ(h.present().text, "C");
  EXPECT_FALSE(h.redo());
}

TEST(DesignHistory, ANewStepDropsWhatCouldBeRedone) {
  DesignHistory h(with_text("A"));
  h.commit(with_text("B"));
  h.commit(with_text("C"));
  h.undo();
  h.undo();
  EXPECT_TRUE(h.commit(with_text("D")));
  EXPECT_EQ(h.redo_count(), 0u);
  EXPECT_FALSE(h.redo());
  h.undo();
  EXPECT_EQ(h.present().text, "A");
}

TEST(DesignHistory, TheSameDesignIsNoStepWhateverTheEntryFieldHolds) {
  DesignHistory h(with_text("A"));
  DesignState typing = with_text("A");
  typing.typed = "half a na";
  EXPECT_FALSE(h.commit(typing));
  EXPECT_EQ(h.undo_count(), 0u);
  DesignState moved = with_text("A");
  moved.position = {0, 0.5f};
  EXPECT_TRUE(h.commit(moved));
}

TEST(DesignHistory, TheOldestStepsGoPastTheLimit) {
  DesignHistory h(with_text("0"));
  for (std::size_t i = 1; i <= DesignHistory::kMaxSteps + 5; ++i)
    h.commit(with_text(std::to_string(i)));
  EXPECT_EQ(h.undo_count(), DesignHistory::kMaxSteps);
  while (h.undo()) {
  }
  EXPECT_EQ(h.present().text, "5");
}

TEST(DesignHistory, JsonGivesBackTheSameHistory) {
  DesignState s;
  s.text = "ДРАКОН 龍";
  s.typed = "дракон 龍";
  s.font = "/usr/share/fonts/x.otf";
  s.preset = "Blaze";
  s.colours = ColorGradient::vertical({0.1f, 0.2f, 0.3f, 1}, {0.9f, 0.8f, 0.7f, 0.5f});
  s.outline = {0.16f, 0.04f, 0, 1};
  s.outline_width = 0.3f;
  s.wrap = false;
  s.bend = -8.040852f;
  s.width = 1.7f;
  s.height = 0.3f;
  s.position = {-20.25f, 70.125f};
  s.rotation = Quaternion::euler({0, 0, 33.3f});
  s.scale = {1.7f, 0.3f, 1};
  s.wanted_scale = {2.5f, 2.5f, 2.5f};
  DesignHistory h(with_text("A"));
  h.commit(s);
  h.commit(with_text("C"));
  h.undo();
  std::string error;
  auto back = DesignHistory::from_json(nlohmann::json::parse(h.to_json().dump()), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(back->present().same_design(s));
  EXPECT_EQ(back->present().typed, s.typed);
  EXPECT_EQ(back->undo_count(), 1u);
  EXPECT_EQ(back->redo_count(), 1u);
  back->redo();
  EXPECT_EQ(back->present().text, "C");
}

TEST(DesignHistory, AnythingButAWholeHistoryIsRefusedWithItsReason) {
  const nlohmann::json good = DesignHistory(with_text("A")).to_json();
  auto changed = [&](const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j = good;
    change(j);
    return j;
  };
  const std::pair<nlohmann::json, std::string> cases[] = {
      {nlohmann::json::array(), "not a design history"},
      {changed([](auto& j) { j["version"] = 2; }), "not a design history"},
      {changed([](auto& j) { j.erase("present"); }), "no \"present\""},
      {changed([](auto& j) { j["past"] = "none"; }), "\"past\" is not an array"},
      {changed([](auto& j) { j["future"] = {1}; }), "in \"future\": a design is not an object"},
      {changed([](auto& j) { j["present"]["text"] = 5; }), "\"text\" is not a string"},
      {changed([](auto& j) { j["present"].erase("font"); }), "no \"font\""},
      {changed([](auto& j) { j["present"]["bend"] = "far"; }), "\"bend\" is not a finite number"},
      {changed([](auto& j) { j["present"]["width"] = std::nan(""); }),
       "\"width\" is not a finite number"},
      {changed([](auto& j) { j["present"]["wrap"] = 1; }), "\"wrap\" is not true or false"},
      {changed([](auto& j) { j["present"]["position"] = {1}; }), "\"position\" is not an array"},
      {changed([](auto& j) {
         j["present"]["outline"] = {1, 2, 3, "a"};
       }),
       "\"outline\" is not a finite number"},
      {changed([](auto& j) {
         j["past"] = {j["present"], nullptr};
       }),
       "in \"past\": a design is not an object"},
  };
  for (const auto& [j, reason] : cases) {
    std::string error;
    EXPECT_FALSE(DesignHistory::from_json(j, error)) << j.dump();
    EXPECT_NE(error.find(reason), std::string::npos) << error << " for " << j.dump();
  }
}

}  // namespace
}  // namespace brenvale
