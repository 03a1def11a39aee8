// The font panel's layout.
#include "app/design/editor/FontPanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

// Lays out buttons three to a row, each with the word "Logo" in its own font, and returns them
// with no action bound. Nodes are appended to swatches without clearing it, so swatches[i] matches
// parts.fonts[i] only if it came in empty.
Node& FontPanel::build(Node& parent, const EditorParts& parts,
                       std::vector<Handle<Node>>& swatches) {
  Node& panel = parent.create_child("Fonts");
  panel.rect().stretch();
  for (std::size_t i = 0; i < parts.fonts.size(); ++i) {
    Node& b = panel.create_child("Font" + std::to_string(i + 1));
    // For i = 4, column 1 and row 1 give x = 0, y = -50.
    float x = -148 + (i % 3) * 148.0f, y = 60 - (i / 3) * 110.0f;
    b.rect().place({0.5f, 0.5f}, {x, y}, {136, 96});
    auto& face = Widgets::panel(b, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 16);
    face.set_border(2, {1, 1, 1, 0.12f});
    b.add_component<Button>();
    TextView& sample = Widgets::text(b, "Sample", "Logo", 40, {0, 0}, {130, 90});
    sample.set_font(parts.fonts[i]);
    swatches.push_back(&b);
  }
  return panel;
}

}  // namespace brenvale
