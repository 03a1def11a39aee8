#include "platform/engine/input/InputModule.hpp"

#include <gtest/gtest.h>

#include "platform/engine/ui/Button.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

// A button covering the screen under a drop-down whose option sits in its middle.
struct DropDownScreen {
  DropDownScreen()
      : s([this](Node& c) {
          Node& below = c.create_child("Below");
          below.rect().stretch();
          below.add_component<Button>().bind("below", [this] { ++below_clicks; });
          Node& drop = c.create_child("DropDown");
          drop.rect().place({0.5f, 0.5f}, {0, 0}, {200, 200});
          Node& option = drop.create_child("Option");
          option.rect().stretch();
          option.add_component<Button>().bind("option", [this] { ++option_clicks; });
        }) {}
  int below_clicks = 0;
  int option_clicks = 0;
  TestScreen s;
};

TEST(InputModule, ClosedDropDownTakesNoTouches) {
  DropDownScreen d;
  d.s.node("DropDown").rect().set_local_scale({1, 0, 1});
  // Inside the option's local rectangle, read as screen pixels; and the drop-down's centre.
  for (Vec2 p : {Vec2{20, 20}, Vec2{200, 150}}) {
    EXPECT_EQ(d.s.engine.input().hit_test(p), &d.s.node("Below"));
    d.s.tap(p);
  }
  EXPECT_EQ(d.option_clicks, 0);
  EXPECT_EQ(d.below_clicks, 2);
}

TEST(InputModule, OpenDropDownTakesTheTap) {
  DropDownScreen d;
  d.s.tap({200, 150});
  EXPECT_EQ(d.option_clicks, 1);
  EXPECT_EQ(d.below_clicks, 0);
}

}  // namespace
}  // namespace brenvale
