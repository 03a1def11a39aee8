// The undo history as a model, and its JSON form: steps, what a new step drops, the limit,
// and the refusal of anything that is not a whole history.
#include "history/DesignHistory.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "support/HostileFiles.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

// Exercises the undo history and the limits on a design with no screen behind them. A design is
// committed as a step, undo and redo move the present along the steps, and to_json and from_json
// carry the whole history through JSON. Reading refuses a wrong structure with a reason, while
// DesignLimits::fit repairs values that have the right type but lie out of range, so from_json
// runs first and fit second. The refusal and limit tests are tables: each case breaks a good value
// in one place and looks for a fragment of the message. Designs are mostly told apart by their
// text alone.
DesignState with_text(const std::string& text) {
  DesignState s;
  s.text = text;
  return s;
}

TEST(DesignHistory, UndoAndRedoWalkTheStepsBothWays) {
  DesignHistory h(with_text("A"));
  EXPECT_TRUE(h.commit(with_text("B")));
  EXPECT_TRUE(h.commit(with_text("C")));
  // The present starts at "C" with two steps behind it, so two undos succeed. The third returns
  // false, and the redos that follow still start from "A".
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
  // After two undos the present is "A", with "B" and "C" still to redo. Committing "D" drops both
  // and leaves "A" as the step before it, which is why the undo below lands on "A" and not on "C".
  EXPECT_TRUE(h.commit(with_text("D")));
  EXPECT_EQ(h.redo_count(), 0u);
  EXPECT_FALSE(h.redo());
  h.undo();
  EXPECT_EQ(h.present().text, "A");
}

TEST(DesignHistory, TheSameDesignIsNoStepWhateverTheEntryFieldHolds) {
  DesignHistory h(with_text("A"));
  DesignState typing = with_text("A");
  // Only the unfinished entry text differs here, so commit returns false and adds no step. Typing
  // alone must not fill the history.
  typing.typed = "half a na";
  EXPECT_FALSE(h.commit(typing));
  EXPECT_EQ(h.undo_count(), 0u);
  DesignState moved = with_text("A");
  // A shift of half a unit is already another design, so this commit counts although the text is
  // the same.
  moved.position = {0, 0.5f};
  EXPECT_TRUE(h.commit(moved));
}

TEST(DesignHistory, TheOldestStepsGoPastTheLimit) {
  DesignHistory h(with_text("0"));
  // With "0" as the start and kMaxSteps + 5 commits there are kMaxSteps + 6 designs. The present
  // and kMaxSteps undo steps are kept, so the five oldest, "0" to "4", are gone and "5" is the
  // furthest an undo can reach.
  for (std::size_t i = 1; i <= DesignHistory::kMaxSteps + 5; ++i)
    h.commit(with_text(std::to_string(i)));
  EXPECT_EQ(h.undo_count(), DesignHistory::kMaxSteps);
  // undo returns false once no step is left, which ends the loop; the work is all in the
  // condition.
  while (h.undo()) {
  }
  EXPECT_EQ(h.present().text, "5");
}

TEST(DesignHistory, JsonGivesBackTheSameHistory) {
  DesignState s;
  // Text outside ASCII in both text fields checks that the JSON keeps UTF-8 whole.
  s.text = "ДРАКОН 龍";
  s.typed = "дракон 龍";
  s.font = "/usr/share/fonts/x.otf";
  s.preset = "Blaze";
  // Most of these fractions have no exact binary form. They must survive the way from float to
  // JSON text and back closely enough for same_design to hold.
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
  // Undoing "C" makes s the present with "A" behind it and "C" ahead, so the past, the present and
  // the future each hold something to write and read back.
  h.undo();
  std::string error;
  // Going through dump and parse tests the written text as well as the JSON value in memory, as a
  // file would.
  auto back = DesignHistory::from_json(nlohmann::json::parse(h.to_json().dump()), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(back->present().same_design(s));
  // commit counts a change of typed as no step, so the entry text is compared on its own and not
  // left to same_design.
  EXPECT_EQ(back->present().typed, s.typed);
  EXPECT_EQ(back->undo_count(), 1u);
  EXPECT_EQ(back->redo_count(), 1u);
  back->redo();
  EXPECT_EQ(back->present().text, "C");
}

TEST(DesignHistory, AnythingButAWholeHistoryIsRefusedWithItsReason) {
  const nlohmann::json good = DesignHistory(with_text("A")).to_json();
  // Works on a fresh copy of the good history, so the damage of one case doesn't reach the next.
  auto changed = [&](const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j = good;
    change(j);
    return j;
  };
  // Each reason is a fragment of the full error. NaN is put straight into the JSON value, since
  // JSON text has no way to write it. An array of the wrong length, such as a position of one
  // number, is refused with the same words as a value that is no array.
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
         // The length of four is right and only the last element is wrong, so the elements
         // themselves have to be checked too.
         j["present"]["outline"] = {1, 2, 3, "a"};
       }),
       "\"outline\" is not a finite number"},
      {changed([](auto& j) {
         // The first step is a good design and the second is null: one bad step is enough to
         // refuse the whole history.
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

// The design a screen first shows, as the limits reset to.
DesignState first_design() {
  // Every value set here has to fit the limits used below, since fit falls back on this design and
  // a second fit must find nothing to change. "Blaze" therefore has to be in the presets of each
  // test that uses it.
  DesignState s = with_text("LEGEND");
  s.typed = "legend";
  s.bend = -8.040852f;
  s.outline_width = 0.3f;
  s.position = {0, 20};
  s.preset = "Blaze";
  return s;
}

TEST(DesignLimits, EachFieldThatDoesNotFitTakesTheFirstDesignsValueWithOneLine) {
  TempDir dir;
  // The size given is 1073741824 bytes, eight times the 134217728 that the message for the sparse
  // file names as the most a font may have.
  const HostileFiles hostile(dir.path(), ".ttf", 1ull << 30);
  DesignLimits limits;
  limits.presets = {"Blaze", "Frost"};
  const DesignState first = first_design();
  constexpr float kHuge = std::numeric_limits<float>::infinity();  // 1e308 as a float reads it
  // Each change spoils one field, and line is a fragment of the message expected for it.
  // Infinities stand beside ordinary values just past an end, such as a bend of 30.5 against a
  // limit of 30, so both kinds must be caught.
  const struct {
    std::function<void(DesignState&)> change;
    std::string line;
  } cases[] = {
      {[&](auto& s) { s.font = hostile.fifo.string(); },
       "\"font\" " + hostile.fifo.string() +
           " cannot be used: is not a regular file (a pipe or a device)"},
      {[&](auto& s) { s.font = hostile.zero.string(); }, "\"font\" " + hostile.zero.string()},
      {[&](auto& s) { s.font = hostile.sparse.string(); }, "is larger than 134217728 bytes"},
      {[](auto& s) { s.font = "/nowhere/font.ttf"; },
       "\"font\" /nowhere/font.ttf cannot be used: no such file"},
      {[](auto& s) { s.preset = "Nope"; }, "\"preset\" \"Nope\" is no layout"},
      {[](auto& s) { s.bend = kHuge; }, "\"bend\" inf is outside -30 to 30"},
      {[](auto& s) { s.bend = 30.5f; }, "\"bend\" 30.5 is outside -30 to 30"},
      {[](auto& s) { s.width = 0.1f; }, "\"width\" 0.1 is outside 0.4 to 2"},
      {[](auto& s) { s.height = -kHuge; }, "\"height\" -inf is outside 0.4 to 2"},
      {[](auto& s) { s.outline_width = 5; }, "\"outline_width\" 5 is outside 0 to 0.6"},
      {[](auto& s) { s.colours.top_left.r = 7; }, "\"colours\" hold a channel outside 0 to 1"},
      {[](auto& s) { s.outline.a = -1; }, "\"outline\" has a channel outside 0 to 1"},
      {[=](auto& s) {
         s.position = {kHuge, 0};
       },
       "\"position\" (inf, 0) puts the text's centre"},
      {[](auto& s) {
         // One unit makes the difference: the next test expects a position of {-178, 178} to be
         // kept.
         s.position = {0, 179};
       },
       "\"position\" (0, 179) puts the text's centre"},
      {[](auto& s) {
         // A quaternion of length 0 can't be scaled to a unit one, so it describes no rotation.
         s.rotation = {0, 0, 0, 0};
       },
       "\"rotation\" is no turn"},
      {[](auto& s) {
         // This one has a direction but a length of 2 instead of 1, and it is refused as well
         // rather than normalised.
         s.rotation = {0, 0, 2, 0};
       },
       "\"rotation\" is no turn"},
      {[](auto& s) {
         // A single component out of range is enough: x and z are fine here, yet the whole scale
         // is replaced.
         s.scale = {1, -1, 1};
       },
       "\"scale\" is outside 0.005 to 8"},
      {[](auto& s) {
         s.wanted_scale = {100, 100, 100};
       },
       "\"wanted_scale\" is outside 0.1 to 8"},
  };
  for (const auto& c : cases) {
    DesignState s = first_design();
    // This text differs from the first design's but fits, so it adds no line of its own. It is set
    // back further down, before the two designs are compared.
    s.text = "OTHER";
    c.change(s);
    const std::vector<std::string> lines = limits.fit(s, first);
    // Exactly one line shows that a bad field doesn't make its neighbours fail too. It is an
    // ASSERT because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("; it takes the first design's value"), std::string::npos);
    s.text = first.text;
    EXPECT_TRUE(s.same_design(first)) << lines[0];
    // Fitting twice changes nothing more: the values put in are themselves within the limits.
    EXPECT_TRUE(limits.fit(s, first).empty()) << "a design put right fits";
  }
}

TEST(DesignLimits, TheTextsAreCutToTheirLengthAndWhatFitsIsKept) {
  DesignLimits limits;
  limits.presets = {"Blaze"};
  const DesignState first = first_design();
  DesignState s = first_design();
  std::string huge;
  // The character takes three bytes in UTF-8, so the string has 100000 characters in 300000 bytes
  // and tells a count of characters from a count of bytes.
  for (int i = 0; i < 100000; ++i) huge += "龍";
  s.text = huge;
  s.typed = huge;
  const auto lines = limits.fit(s, first);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\"typed\" of 100000 characters is cut to its first 30");
  EXPECT_EQ(lines[1], "\"text\" of 100000 characters is cut to its first 90");
  // Thirty characters of three bytes are the first 90 bytes, and ninety are the first 270. A cut
  // by bytes would keep a third of that and could split a character elsewhere.
  EXPECT_EQ(s.typed, huge.substr(0, std::size_t{30} * 3));
  EXPECT_EQ(s.text, huge.substr(0, std::size_t{90} * 3));
  // Capitals may hold more characters than were typed: thirty ß are sixty S.
  DesignState capitals = first_design();
  capitals.text = std::string(60, 'S');
  capitals.rotation = Quaternion::euler({0, 0, 33});
  // A path with no file gives a line, as the case with /nowhere/font.ttf shows, so this test needs
  // the font installed at this path.
  capitals.font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // An empty preset is allowed although the list of presets doesn't hold it; only a name that is
  // given has to be known.
  capitals.preset = "";
  capitals.position = {-178, 178};
  // The message for wanted_scale gives 0.1 to 8, so 8 tests that the upper end itself is included.
  capitals.wanted_scale = {8, 8, 8};
  capitals.scale = {0.4f, 0.4f, 0.4f};
  // fit changes the design it is given, so the copy to compare with has to be taken before the
  // call.
  const DesignState kept = capitals;
  EXPECT_EQ(limits.fit(capitals, first), std::vector<std::string>{});
  EXPECT_TRUE(capitals.same_design(kept));
}

TEST(DesignHistory, FitPutsEveryStepWithinTheLimitsAndNamesIt) {
  const DesignState first = first_design();
  DesignState bad = first_design();
  bad.bend = 99;
  DesignHistory h(first);
  h.commit(with_text("A"));
  h.commit(bad);  // the step an undo brings once the present is put on
  h.commit(with_text("C"));
  h.undo();  // bad is the present, "C" a redo step, "A" and the first undo steps
  nlohmann::json j = h.to_json();
  // 1e308 is finite as the double JSON holds, so from_json accepts it. As a float it becomes
  // infinity, and that is left for fit to catch.
  j["future"][0]["width"] = 1e308;
  j["past"][0]["outline_width"] = -3;  // the oldest step
  std::string error;
  auto back = DesignHistory::from_json(j, error);
  ASSERT_TRUE(back) << error;
  DesignLimits limits;
  limits.presets = {"Blaze"};
  const auto lines = back->fit(limits, first);
  // The lines come in the order present, undo steps, redo steps. Steps are numbered outwards from
  // the present: "A" is undo step 1 and past[0], the oldest, is undo step 2.
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
  // rfind with a position of 0 can match only at the start, so each of these checks that the line
  // begins with the name of its step.
  EXPECT_EQ(lines[0].rfind("in present: \"bend\" 99 is outside -30 to 30", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("in undo step 2: \"outline_width\" -3", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("in redo step 1: \"width\" inf", 0), 0u) << lines[2];
  EXPECT_EQ(back->present().bend, first.bend);
  // The JSON library writes an infinite number as null, so a dump without null shows that no such
  // value is left in any step.
  EXPECT_EQ(back->to_json().dump().find("null"), std::string::npos);
}

// The text's shape is a small object of its own under "shape"; the arc and the squeeze also
// stay what "wrap" says, as they always were.
TEST(DesignHistory, TheTextsShapeIsKeptUnderItsOwnKeyAndComesBack) {
  DesignState s = with_text("WOLVES");
  s.shape = {WarpShape::Circle, 0.25f};
  s.bend = -30;
  const nlohmann::json j = DesignHistory(s).to_json();
  // 0.25 is exact in binary, so comparing the JSON values directly is sound.
  EXPECT_EQ(j["present"]["shape"], (nlohmann::json{{"warp", "circle"}, {"spacing", 0.25f}}));
  EXPECT_EQ(j["present"]["wrap"], true);
  std::string error;
  auto back = DesignHistory::from_json(nlohmann::json::parse(j.dump()), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(back->present().same_design(s));
  // The shape must count in same_design, or commit would take a change of warp or spacing for no
  // step and it could not be undone.
  DesignState wave = s;
  wave.shape.warp = WarpShape::Wave;
  EXPECT_FALSE(wave.same_design(s)) << "another shape is another design";
  DesignState spaced = s;
  spaced.shape.spacing = 0.5f;
  EXPECT_FALSE(spaced.same_design(s)) << "another spacing is another design";
}

// A design file written before the shape was kept has no "shape": each state reads as it drew,
// the arc or the squeeze as its "wrap" says, the font's own spacing.
TEST(DesignHistory, ADesignWrittenBeforeTheShapeReadsAsItDrew) {
  // Both values are needed because wrap is all that such a file says of the shape: true must read
  // as the arc and false as the squeeze.
  for (bool wrap : {true, false}) {
    DesignState s = with_text("OLD");
    s.wrap = wrap;
    s.bend = 7;
    DesignHistory h(with_text("FIRST"));
    h.commit(s);
    nlohmann::json j = h.to_json();
    j["present"].erase("shape");
    // The earlier step loses its shape too, so reading has to fill it in for undo steps as well as
    // for the present.
    j["past"][0].erase("shape");
    std::string error;
    auto back = DesignHistory::from_json(j, error);
    ASSERT_TRUE(back) << error;
    const TextShape drew{wrap ? WarpShape::Arc : WarpShape::Squeeze, 0};
    EXPECT_EQ(back->present().shape, drew) << wrap;
    // Only wrap was set on s, so its shape is brought in line with what the reader derives before
    // the whole designs are compared.
    s.shape = drew;
    EXPECT_TRUE(back->present().same_design(s)) << wrap;
    EXPECT_EQ(back->undo_count(), 1u);
  }
}

TEST(DesignHistory, AShapeThatIsNoShapeIsRefusedWithItsReason) {
  const nlohmann::json good = DesignHistory(with_text("A")).to_json();
  // A missing shape is filled in, but one that is there must be complete. An unknown name and a
  // warp that is a number get the same reason.
  const std::pair<nlohmann::json, std::string> cases[] = {
      {5, "\"shape\" is not an object"},
      {{{"spacing", 0}}, "\"shape\" has no \"warp\""},
      {{{"warp", "spiral"}, {"spacing", 0}}, "\"shape\" has a \"warp\" that is none of"},
      {{{"warp", 2}, {"spacing", 0}}, "\"shape\" has a \"warp\" that is none of"},
      {{{"warp", "wave"}}, "\"shape\" has no \"spacing\""},
      {{{"warp", "wave"}, {"spacing", "wide"}}, "\"shape\" has a \"spacing\" that is not a finite"},
  };
  for (const auto& [shape, reason] : cases) {
    nlohmann::json j = good;
    j["present"]["shape"] = shape;
    std::string error;
    EXPECT_FALSE(DesignHistory::from_json(j, error)) << shape.dump();
    EXPECT_NE(error.find(reason), std::string::npos) << error << " for " << shape.dump();
  }
}

TEST(DesignLimits, TheShapeKeepsToTheSpacingSliderAndGoesWithWrap) {
  DesignLimits limits;
  limits.presets = {"Blaze"};
  const DesignState first = first_design();
  // fitted is the shape expected after fit. A bad spacing takes the first design's 0 and leaves
  // the warp alone; a warp at odds with wrap is replaced by squeeze or arc, so wrap is the one
  // that wins. Both ends of the range fit: as a float -0.2f is about -0.200000003, so a comparison
  // with the double -0.2 would refuse the lower end.
  const struct {
    bool wrap;
    TextShape shape;
    TextShape fitted;
    std::string line;  // empty: it fits
  } cases[] = {
      {true, {WarpShape::Circle, 1}, {WarpShape::Circle, 1}, ""},
      {true, {WarpShape::Wave, -0.2f}, {WarpShape::Wave, -0.2f}, ""},
      {false, {WarpShape::Squeeze, 0.5f}, {WarpShape::Squeeze, 0.5f}, ""},
      {true,
       {WarpShape::Circle, 1.5f},
       {WarpShape::Circle, 0},
       "\"shape\" spacing 1.5 is outside -0.2 to 1; it takes the first design's value"},
      {true,
       {WarpShape::Arc, -std::numeric_limits<float>::infinity()},
       {WarpShape::Arc, 0},
       "\"shape\" spacing -inf is outside -0.2 to 1"},
      {false,
       {WarpShape::Circle, 0},
       {WarpShape::Squeeze, 0},
       "\"shape\" warp circle does not go with \"wrap\" false; it takes squeeze"},
      {false, {WarpShape::Arc, 0}, {WarpShape::Squeeze, 0}, "\"shape\" warp arc does not go"},
      {true,
       {WarpShape::Squeeze, 0},
       {WarpShape::Arc, 0},
       "\"shape\" warp squeeze does not go with \"wrap\" true; it takes arc"},
  };
  for (const auto& c : cases) {
    DesignState s = first_design();
    s.wrap = c.wrap;
    s.shape = c.shape;
    const std::vector<std::string> lines = limits.fit(s, first);
    EXPECT_EQ(s.shape, c.fitted) << c.line;
    // A case that fits has no message to look into, so it stops here before lines[0] is read.
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace brenvale
