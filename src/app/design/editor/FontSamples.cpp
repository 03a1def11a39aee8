// Writing the name into the font tiles' samples.
#include "app/design/editor/FontSamples.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

// Compares the name and the child count with those last written, and rewrites the samples only
// when one of them differs, so most updates end early.
void FontSamples::on_update() {
  if (!text) return;
  const std::string name = text->text().empty() ? kEmptySample : text->text();
  const std::size_t tiles = node().child_count();
  if (name == shown_ && tiles == tiles_) return;
  shown_ = name;
  tiles_ = tiles;
  node().for_each_child([&](Node& tile) {
    // Children not named "Font..." or without a "Sample" are passed over, though they count in
    // tiles.
    Node* sample = tile.name().starts_with("Font") ? tile.find("Sample") : nullptr;
    if (auto* view = sample ? sample->get_component<TextView>() : nullptr) {
      view->set_elides(true);
      view->set_smallest_scale(kSmallestScale);
      view->set_text(name);
    }
  });
}

}  // namespace brenvale
