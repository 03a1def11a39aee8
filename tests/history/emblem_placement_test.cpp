// The emblem's placement in the design file: written and read back whole, left out by files
// written before it (which then draw the emblem as the design places it), refused when
// malformed, and put within its ranges field by field.
#include <gtest/gtest.h>

#include <string>

#include "history/DesignHistory.hpp"
#include "history/DesignLimits.hpp"
#include "history/DesignState.hpp"
#include "history/EmblemPlacement.hpp"

namespace brenvale {
namespace {

// Builds one placement with a tint and with in_front set, which the tests send through to_json and
// from_json, through a whole DesignState, and through DesignLimits. Reading is all or nothing: a
// malformed value gives no result and a reason in the error string. Range checking comes after
// that, on a state already built, and reports each replaced field as a line of text. The last test
// covers normal_turn by itself.
EmblemPlacement placed() {
  EmblemPlacement p;
  p.offset = {0.25f, -0.125f};
  p.scale = 1.75f;
  p.turn = -33.5f;
  p.tint = Color{0.2f, 0.9f, 1.0f, 1};
  p.in_front = true;
  return p;
}

TEST(EmblemPlacement, ADesignKeepsItUnderItsOwnKeyAndReadsItBackWhole) {
  DesignState s;
  s.emblem = placed();
  const nlohmann::json j = s.to_json();
  ASSERT_TRUE(j.contains("emblem"));
  // Both numbers are exact in binary, so the floats compare equal to these double literals without
  // a tolerance.
  EXPECT_EQ(j["emblem"]["offset"], nlohmann::json({0.25, -0.125}));
  EXPECT_EQ(j["emblem"]["in_front"], true);
  std::string error;
  // Going through dump and parse checks the text that a file would hold, not just the JSON tree in
  // memory.
  auto back = DesignState::from_json(nlohmann::json::parse(j.dump()), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->emblem, placed());
  EXPECT_TRUE(back->same_design(s));
  // An emblem placed otherwise is another design: another undo step.
  DesignState other = s;
  other.emblem.tint.reset();
  EXPECT_FALSE(other.same_design(s));
  // Without a tint there is no "tint": the file holds no null.
  EXPECT_FALSE(other.to_json()["emblem"].contains("tint"));
  EXPECT_EQ(EmblemPlacement::from_json(other.emblem.to_json(), error), other.emblem);
}

TEST(EmblemPlacement, ADesignWrittenBeforeItHasTheEmblemAsTheDesignPlacesIt) {
  DesignState s;
  s.emblem = placed();
  nlohmann::json j = s.to_json();
  // Erasing the key from current output makes the older file. The missing key must read as a
  // default placement, not as an error.
  j.erase("emblem");
  std::string error;
  auto back = DesignState::from_json(j, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->emblem, EmblemPlacement{});
  EXPECT_FALSE(EmblemPlacement{}.tint);
  EXPECT_FALSE(EmblemPlacement{}.in_front);
}

TEST(EmblemPlacement, AMalformedPlacementIsRefusedWithItsReason) {
  const struct {
    const char* key;
    // A braced list here becomes a JSON array and nullptr becomes null. So {0.1, "x"} has the
    // right length and fails on its second element, with a different reason from {0.1}.
    nlohmann::json value;
    const char* reason;
  } cases[] = {
      {"offset", {0.1}, "\"emblem.offset\" is not an array of 2 numbers"},
      {"offset", "left", "\"emblem.offset\" is not an array of 2 numbers"},
      {"offset", {0.1, "x"}, "\"emblem.offset\" is not a finite number"},
      {"scale", "big", "\"emblem.scale\" is not a finite number"},
      {"scale", nullptr, "\"emblem.scale\" is not a finite number"},
      {"turn", {1, 2}, "\"emblem.turn\" is not a finite number"},
      {"tint", {1, 0}, "\"emblem.tint\" is not an array of 3 numbers"},
      {"tint", "#FF0000", "\"emblem.tint\" is not an array of 3 numbers"},
      {"tint", nullptr, "\"emblem.tint\" is not an array of 3 numbers"},
      {"in_front", 1, "\"emblem.in_front\" is not true or false"},
  };
  for (const auto& c : cases) {
    // Each case starts from a valid object and replaces one key, so nothing else can cause the
    // refusal.
    nlohmann::json j = placed().to_json();
    j[c.key] = c.value;
    std::string error;
    EXPECT_FALSE(EmblemPlacement::from_json(j, error)) << c.key;
    EXPECT_EQ(error, c.reason) << c.key;
  }
  // "tint" is not in this list because its absence is valid and means no tint; the other four keys
  // are required once the object exists.
  for (const char* key : {"offset", "scale", "turn", "in_front"}) {
    nlohmann::json j = placed().to_json();
    j.erase(key);
    std::string error;
    EXPECT_FALSE(EmblemPlacement::from_json(j, error)) << key;
  }
  std::string error;
  EXPECT_FALSE(EmblemPlacement::from_json(nlohmann::json::array(), error));
  EXPECT_EQ(error, "\"emblem\" is not an object");
  // A design whose emblem is malformed is no design.
  nlohmann::json design = DesignState{}.to_json();
  design["emblem"] = 3;
  EXPECT_FALSE(DesignState::from_json(design, error));
}

TEST(EmblemPlacement, EachFieldOutOfRangeTakesTheFirstDesignsValueWithOneLine) {
  const DesignState first;
  const struct {
    // Lambdas without captures convert to this plain function pointer, which lets the table hold
    // them.
    void (*spoil)(EmblemPlacement&);
    const char* line;
  } cases[] = {
      {[](EmblemPlacement& e) { e.scale = 3.5f; },
       "\"emblem.scale\" 3.5 is outside 0.2 to 3; it takes the first design's value"},
      {[](EmblemPlacement& e) { e.scale = 0.1f; },
       "\"emblem.scale\" 0.1 is outside 0.2 to 3; it takes the first design's value"},
      {[](EmblemPlacement& e) {
         e.offset = {0.5f, -0.75f};
       },
       "\"emblem.offset\" (0.5, -0.75) is outside -0.5 to 0.5; it takes the first design's value"},
      {[](EmblemPlacement& e) { e.turn = 200; },
       "\"emblem.turn\" 200 is outside -180 to 180; it takes the first design's value"},
      {[](EmblemPlacement& e) {
         e.tint = Color{1.5f, 0, 0, 1};
       },
       "\"emblem.tint\" has a channel outside 0 to 1; it takes the first design's value"},
  };
  for (const auto& c : cases) {
    DesignState s;
    s.emblem = placed();
    c.spoil(s.emblem);
    const std::vector<std::string> notes = DesignLimits{}.fit(s, first);
    // The count must be fatal on mismatch because notes[0] is read next. One line also shows that
    // the untouched fields fit, and that an offset is reported as a pair though only -0.75 passes
    // the limit.
    ASSERT_EQ(notes.size(), 1u) << c.line;
    EXPECT_EQ(notes[0], c.line);
  }
  // What fits is kept as it is.
  DesignState s;
  s.emblem = placed();
  EXPECT_TRUE(DesignLimits{}.fit(s, first).empty());
  EXPECT_EQ(s.emblem, placed());
}

TEST(EmblemPlacement, ATwistTurnsWithoutEndButTheTurnStaysWithinAHalfCircle) {
  // Whole turns of 360 are added or taken away: 181 - 360 = -179 and -725 + 720 = -5. A half turn
  // keeps the positive sign, so 540 - 360 gives 180, not -180.
  const struct {
    float in, out;
  } cases[] = {{0, 0}, {179, 179}, {181, -179}, {-181, 179}, {540, 180}, {-725, -5}, {360, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(EmblemPlacement::normal_turn(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace brenvale
