// The grid of a filled row: positions from the children's order, the content's size.
#include "app/design/editor/GridLayout.hpp"

#include <algorithm>

#include "platform/engine/scene/Node.hpp"

namespace brenvale {

void GridLayout::on_will_draw() {
  int index = 0;
  Vec2 extent{0, 0};
  node().for_each_child([&](Node& child) {
    int column = columns > 0 ? index % columns : index;
    int row = columns > 0 ? index / columns : 0;
    Vec2 at{static_cast<float>(column) * step.x, -static_cast<float>(row) * step.y};
    child.rect().set_anchored_position(at);
    Vec2 size = child.rect().size();
    extent.x = std::max(extent.x, at.x + size.x);
    extent.y = std::max(extent.y, -at.y + size.y);
    ++index;
  });
  // Never smaller than the viewport, so a short row stays at the top-left.
  Vec2 view = node().parent() ? node().parent()->rect().size() : extent;
  rect().set_size_delta({std::max(view.x, extent.x), std::max(view.y, extent.y)});
}

}  // namespace brenvale
