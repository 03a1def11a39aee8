// Keeping the bent logo text inside the capture area, as geometry alone: every point is in
// the area's own units, and nothing here knows of nodes (the workspace measures and applies).
// The text's centre is brought inside the area less its margin first; then the text, scaled
// about that centre, takes the largest scale up to 1 that keeps what it draws inside too,
// but never less than kSmallest, so a centre on the edge still leaves the text some size.
// Parts of the area may be kept clear (the emblem's middle): a text whose centre lies on one
// side of such a part is kept to that side of it, the margin away.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/Math.hpp"

namespace brenvale {

class TextFit {
 public:
  // Space kept between the text and the area's edge.
  static constexpr float kMargin = 6;
  // The least scale a fit gives.
  static constexpr float kSmallest = 0.05f;

  // The lowest and highest corners of what the text draws. A coordinate that is NaN adds
  // nothing on its axis; an axis no point has reached holds low > high.
  struct Bounds {
    Vec2 low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Vec2 high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    void add(Vec2 p);
  };

  explicit TextFit(Rect area, float margin = kMargin);
  // The parts kept clear, in the area's units. A centre inside one, or nearer to it than the
  // margin, is not kept off it.
  TextFit(Rect area, std::vector<Rect> keep_clear, float margin = kMargin);

  // The area less the margin on every side.
  Rect inner() const { return inner_; }
  // The point of the inner area nearest to centre (centre itself when it is inside).
  Vec2 keep_inside(Vec2 centre) const;
  // The scale about centre (a point of the inner area) that brings drawn within the inner
  // area: 1 when it is there already or nothing is drawn.
  float scale(const Bounds& drawn, Vec2 centre) const;

 private:
  // The factor (at most 1) that brings a point at d from the centre within [low, high].
  static float room(float d, float low, float high);
  // room() for the extreme points of one axis, 1 when no point reached it.
  static float room_along(float drawn_low, float drawn_high, float low, float high);
  // The inner area, less what a centre at centre is kept off.
  Rect room_for(Vec2 centre) const;

  Rect inner_;
  std::vector<Rect> keep_clear_;
  float margin_;
};

}  // namespace brenvale
