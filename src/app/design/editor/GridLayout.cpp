// The grid of a filled row: positions from the children's order, the content's size.
#include "app/design/editor/GridLayout.hpp"

#include <algorithm>

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/ScrollView.hpp"

namespace brenvale {

// The content hangs from the view's top-left corner, anchor and pivot alike, so the grid's
// negative y offsets run down from the top edge. It starts at the viewport's size and is resized
// once the grid runs.
Node& GridLayout::scroll_grid(Node& parent, Vec2 pos, Vec2 size, bool horizontal, Vec2 step,
                              int columns) {
  Node& view = parent.create_child("Scroll");
  view.rect().place({0.5f, 0.5f}, pos, size);
  auto& scroll = view.add_component<ScrollView>();
  scroll.horizontal = horizontal;
  scroll.vertical = !horizontal;
  Node& content = view.create_child("Content");
  content.rect().place({0, 1}, {0, 0}, size, {0, 1});
  scroll.set_content(&content);
  auto& grid = content.add_component<GridLayout>();
  grid.step = step;
  grid.columns = columns;
  return content;
}

// Places children by their order alone, so adding or removing one moves those after it. With 4
// columns, a step of 113 and no margin, index 5 gets column 1, row 1 and lands at (113, -113).
void GridLayout::on_will_draw() {
  int index = 0;
  Vec2 extent{0, 0};
  node().for_each_child([&](Node& child) {
    // Zero columns leaves the index as the column, which makes the single row and keeps the
    // division away from zero.
    int column = columns > 0 ? index % columns : index;
    int row = columns > 0 ? index / columns : 0;
    if (rows > 0) {
      column = index / rows;
      row = index % rows;
    }
    Vec2 at{margin + static_cast<float>(column) * step.x,
            -(margin + static_cast<float>(row) * step.y)};
    child.rect().set_anchored_position(at);
    Vec2 size = child.rect().size();
    // The far edge of the furthest cell plus the margin; y is negated because cells go downwards.
    extent.x = std::max(extent.x, at.x + size.x + margin);
    extent.y = std::max(extent.y, -at.y + size.y + margin);
    ++index;
  });
  // Never smaller than the viewport, so a short row stays at the top-left.
  Vec2 view = node().parent() ? node().parent()->rect().size() : extent;
  rect().set_size_delta({std::max(view.x, extent.x), std::max(view.y, extent.y)});
}

}  // namespace brenvale
