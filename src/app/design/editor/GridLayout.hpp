// Places the children of a scroll view's content in rows of cells, left to right and top
// down (or in columns, top down and left to right), and sizes the content to hold them, so the
// rows that code fills need no positions.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class GridLayout : public Cloneable<GridLayout> {
 public:
  // The distance from one cell to the next, across and down.
  Vec2 step{0, 0};
  // Cells per row; 0 puts every child in one row.
  int columns = 0;
  // Cells per column, when set: each column is filled top down before the next, and columns
  // is not read.
  int rows = 0;
  // Room around the cells inside the content, so what a cell draws past its edge (a selection
  // ring) stays in view.
  float margin = 0;

  // A scroll view named "Scroll" under parent at pos, with an empty "Content" laid out by a
  // grid of this step and columns; returns the content, for rows that code fills.
  static Node& scroll_grid(Node& parent, Vec2 pos, Vec2 size, bool horizontal, Vec2 step,
                           int columns);

  // Before drawing, so buttons made by a frame task are in place in the frame they appear.
  void on_will_draw() override;
  void on_update() override { on_will_draw(); }
  std::string type_name() const override { return "GridLayout"; }
};

}  // namespace brenvale
