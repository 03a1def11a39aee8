/*
 * Places boxes on small test screens through anchors, pivots, rotation and scale, then compares
 * where they land with figures worked out by hand. Geometry is checked in both directions: from
 * local rectangle to screen, and from a screen point back to local coordinates. The figures count
 * screen y upwards from the bottom edge and offsets from the anchor point, so a centre-anchored
 * box on a 400 x 300 screen starts from (200, 150).
 */
#include "platform/engine/scene/RectTransform.hpp"

#include <gtest/gtest.h>

#include "platform/engine/ui/Canvas.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

TEST(RectTransform, CanvasScaleFactorReachesWorldMatrixAndPivotPosition) {
  TestScreen s(
      [](Node& c) {
        c.get_component<Canvas>()->set_scale_factor(2);
        Node& box = c.create_child("Box");
        box.rect().place({0.5f, 0.5f}, {10, 20}, {100, 50});
      },
      800, 600);
  s.frames(1);
  const RectTransform& r = s.node("Box").rect();
  Vec3 p = r.world_position();
  // The anchor is the screen centre (400, 300), and the scale factor doubles the offset (10, 20)
  // to (20, 40). The size doubles as well, from 100 x 50 to 200 x 100.
  EXPECT_FLOAT_EQ(p.x, 400 + 20);
  EXPECT_FLOAT_EQ(p.y, 300 + 40);
  EXPECT_FLOAT_EQ(r.lossy_scale().x, 2);
  Rect sr = r.screen_rect();
  EXPECT_FLOAT_EQ(sr.width, 200);
  EXPECT_FLOAT_EQ(sr.height, 100);
}

TEST(RectTransform, AnchorsStretchAndPivotShiftTheRectangle) {
  TestScreen s(
      [](Node& c) {
        Node& top = c.create_child("Top");
        top.rect().set_anchors({0, 1}, {1, 1});  // along the top edge
        top.rect().set_pivot({0.5f, 1});
        // Across a stretched axis the size delta adds to the anchor span: 400 - 20 = 380, leaving
        // 10 on each side of the centred pivot. Vertically the anchors coincide, so 40 is the
        // height itself, hanging below the top edge because the pivot is at y = 1.
        top.rect().set_size_delta({-20, 40});
      },
      400, 300);
  s.frames(1);
  Rect sr = s.node("Top").rect().screen_rect();
  EXPECT_FLOAT_EQ(sr.x, 10);
  EXPECT_FLOAT_EQ(sr.width, 380);
  EXPECT_FLOAT_EQ(sr.y_max(), 300);
  EXPECT_FLOAT_EQ(sr.height, 40);
}

TEST(RectTransform, ScreenPointToLocalUndoesRotationAndScale) {
  TestScreen s([](Node& c) {
    Node& b = c.create_child("B");
    b.rect().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    b.rect().set_local_euler({0, 0, 90});
    b.rect().set_local_scale({2, 2, 1});
  });
  s.frames(1);
  Vec2 local;
  // 90 degrees counter-clockwise: the local x axis points up the screen.
  ASSERT_TRUE(s.node("B").rect().screen_to_local({200, 150 + 20}, local));
  // The point is (0, 20) from the centre. Turning it back by 90 degrees gives (20, 0), and
  // dividing by the scale of 2 gives (10, 0).
  EXPECT_NEAR(local.x, 10, 1e-4);
  EXPECT_NEAR(local.y, 0, 1e-4);
}

TEST(RectTransform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0},    {0, 0, 30},  {0, 0, 350},
                        {10, 20, 30}, {0, 180, 0}, {45, 0, 270}};
  for (Vec3 e : cases) {
    Vec3 back = Quaternion::euler(e).to_euler();
    Quaternion a = Quaternion::euler(e), b = Quaternion::euler(back);
    // Different angle triples can describe one rotation, and so can a quaternion and its negative,
    // so rotations are compared by the absolute dot product, which is 1 when they agree.
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    EXPECT_NEAR(dot, 1, 1e-4) << e.x << " " << e.y << " " << e.z;
  }
  EXPECT_NEAR(Quaternion::euler({0, 0, 30}).to_euler().z, 30, 1e-3);
  // A negative angle comes back as its positive equivalent: -30 + 360 = 330.
  EXPECT_NEAR(Quaternion::euler({0, 0, -30}).to_euler().z, 330, 1e-3);
}

TEST(RectTransform, RotateZTurnsAboutOwnAxisOnTopOfCurrentRotation) {
  TestScreen s([](Node& c) { c.create_child("B").rect().set_local_euler({0, 0, 30}); });
  RectTransform& r = s.node("B").rect();
  r.rotate_z(90.0f);
  EXPECT_NEAR(r.local_euler().z, 120, 1e-3);
}

TEST(RectTransform, RectangleScaledFlatContainsNoScreenPoint) {
  struct Case {
    const char* name;
    Vec3 holder_scale;
    Vec3 box_scale;
  };
  // A zero x or y scale, the box's own or its parent's, leaves no inverse from screen to local, so
  // the lookup has to report failure.
  const Case cases[] = {
      {"closed vertically", {1, 1, 1}, {1, 0, 1}},
      {"closed horizontally", {1, 1, 1}, {0, 1, 1}},
      {"scaled to a point", {1, 1, 1}, {0, 0, 1}},
      {"inside a closed holder", {1, 0, 1}, {1, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestScreen s([&](Node& c) {
      Node& holder = c.create_child("Holder");
      holder.rect().stretch();
      holder.rect().set_local_scale(k.holder_scale);
      Node& box = holder.create_child("Box");
      box.rect().place({0.5f, 0.5f}, {0, 0}, {100, 100});
      box.rect().set_local_scale(k.box_scale);
    });
    const RectTransform& r = s.node("Holder/Box").rect();
    Vec2 local;
    // (20, 20) lies in the box's local rectangle, so a matrix taken as identity would hit.
    EXPECT_FALSE(r.screen_to_local({20, 20}, local));
    EXPECT_FALSE(r.contains_screen_point({20, 20}));
    // The screen centre, where the box is anchored, must miss too: a collapsed box has no area.
    EXPECT_FALSE(r.contains_screen_point({200, 150}));
  }
}

TEST(RectTransform, RectangleFlatInDepthOnlyStillCoversItsArea) {
  TestScreen s([](Node& c) {
    Node& b = c.create_child("B");
    b.rect().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    // Zero depth makes the full 3D matrix singular, yet x and y still map both ways, so this must
    // not be treated like the collapsed cases.
    b.rect().set_local_scale({2, 2, 0});
  });
  const RectTransform& r = s.node("B").rect();
  Vec2 local;
  ASSERT_TRUE(r.screen_to_local({200 + 20, 150}, local));
  EXPECT_NEAR(local.x, 10, 1e-4);
  EXPECT_NEAR(local.y, 0, 1e-4);
  // The half width on screen is 100 * 2 / 2 = 100, so 90 from the centre is inside and (20, 20),
  // 180 to its left, is outside.
  EXPECT_TRUE(r.contains_screen_point({200 + 90, 150}));
  EXPECT_FALSE(r.contains_screen_point({20, 20}));
}

}  // namespace
}  // namespace brenvale
