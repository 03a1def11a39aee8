// Three quiet buttons to the left of the capture area, wired to EditHistory.
#include "app/design/editor/HistoryPanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorLayout.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/FontRow.hpp"
#include "history/EditHistory.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/options.hpp"

namespace brenvale {

namespace {

// The column's centre: beside the capture area's left edge, level with its middle.
constexpr float kColumnX = -194;
// Negative because the column is anchored to the canvas's top edge; computed from kBoxScale, so it
// moves when the capture area's scale does.
constexpr float kColumnY = -56 - 368 * EditorLayout::kBoxScale / 2;

// What shows the font and preset in force, relit from the scene after a design comes back.
struct Markers {
  // Handles, each tested before use, because the restore callback keeps this struct long after
  // build has returned.
  Handle<Node> font_row;
  std::vector<Handle<Node>> presets;
  Handle<TextView> preset_name;
  Handle<RichTextLabel> text;

  // Reads the state afresh on each call, so it holds no record of what was lit before. With no
  // options applied, every ring goes off and the name is emptied.
  void relight() const {
    if (font_row && text) FontRow::show_font(*font_row, text->font());
    const options* applied = Uimanager::ok.get();
    for (const Handle<Node>& p : presets)
      if (p) p->find("Applied")->set_active(applied && p->get_component<options>() == applied);
    if (preset_name) preset_name->set_text(applied ? applied->node().name() : "");
  }
};

// Needs the layout header already built, with a "Mode" child. The presets are copied here, so a
// tile added to the parts later would not be relit.
Markers markers_of(const EditorParts& parts) {
  Markers m{parts.font_row, parts.presets, nullptr, parts.maintext};
  m.preset_name = parts.flow.layout_header->find("Mode")->get_component<TextView>();
  return m;
}

// Both ends of the face's gradient get the same colour, which makes it flat. Child 0 is taken to
// be the label that Widgets::button made.
Node& quiet(Node& column, const char* name, const char* label, float y) {
  Node& b = Widgets::button(column, name, label, {0, y}, {80, 40});
  auto* face = b.get_component<ImageView>();
  face->set_color(EditorStyle::kTabIdle);
  face->set_gradient_bottom(EditorStyle::kTabIdle);
  b.child(0)->get_component<TextView>()->set_font_size(13);
  return b;
}

}  // namespace

void HistoryPanel::place(Node& canvas) {
  canvas.create_child("History").rect().place({0.5f, 1}, {kColumnX, kColumnY}, {80, 152});
}

// Finds the column by the name place gave it, so place has to run first on the same canvas.
void HistoryPanel::build(Node& canvas, const EditorParts& parts, Uimanager& ui) {
  Node& column = *canvas.find("History");
  auto& history = column.add_component<EditHistory>();
  history.ui = &ui;
  // The button callbacks copy this handle, not a reference to the local, since they run after
  // build has ended.
  Handle<EditHistory> h = &history;
  // Centres 56 apart with buttons 40 high leave gaps of 16, and the three span 56 + 20 each way
  // from the middle, the column's 152.
  quiet(column, "Undo", "UNDO", 56).get_component<Button>()->bind("undo", [h] { h->undo(); });
  quiet(column, "Redo", "REDO", 0).get_component<Button>()->bind("redo", [h] { h->redo(); });
  quiet(column, "Reset", "RESET", -56).get_component<Button>()->bind("reset", [h] { h->reset(); });
  history.on_restored = [m = markers_of(parts)] { m.relight(); };
}

}  // namespace brenvale
