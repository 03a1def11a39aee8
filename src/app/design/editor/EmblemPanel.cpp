// The emblem column's layout, its bindings and its relighting.
#include "app/design/editor/EmblemPanel.hpp"

#include <string>
#include <vector>

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorLayout.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "history/EditHistory.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/LayerMarker.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {

// Mirrors the history column on the capture area's other side.
constexpr float kColumnX = 194;
// The side and scale come from EditorLayout, so a change in the box's size shifts the column by
// half of it.
constexpr float kColumnY = -56 - EditorLayout::kBoxSide * EditorLayout::kBoxScale / 2;
constexpr float kSwatch = 32;

// The column's controls, relit from the placement in force.
struct Switches {
  Handle<Uimanager> ui;
  Handle<Node> front, behind;
  // Entry i stands for kTints[i - 1]. The list is filled after the swatches' taps are bound, which
  // works because the taps share this struct and read it only when they run.
  std::vector<Handle<Node>> tints;  // OFF first

  void relight() const {
    if (!ui) return;
    const EmblemPlacement& p = ui->emblem_placement();
    lit(front, p.in_front);
    lit(behind, !p.in_front);
    for (std::size_t i = 0; i < tints.size(); ++i) {
      // OFF lights when the placement holds no tint, another swatch only on an equal colour: {1,
      // 0.84, 0.20, 1} is kTints[1], so it lights i = 2. A tint that is not in kTints lights none
      // of them.
      const bool on = i == 0 ? !p.tint : p.tint && *p.tint == EmblemPanel::kTints[i - 1];
      if (tints[i]) tints[i]->find("Mark")->set_active(on);
    }
  }
  static void lit(const Handle<Node>& b, bool on) {
    if (!b) return;
    auto* face = b->get_component<ImageView>();
    // Both ends of the gradient change together, or the face would keep half of its former state.
    face->set_color(on ? EditorStyle::kAccent : EditorStyle::kTabIdle);
    face->set_gradient_bottom(on ? EditorStyle::kAccentDeep : EditorStyle::kTabIdle);
  }
};

Node& side_button(Node& column, const char* name, const char* label, float y) {
  Node& b = Widgets::button(column, name, label, {0, y}, {80, 30});
  // Relies on Widgets::button making the label the button's first child.
  b.child(0)->get_component<TextView>()->set_font_size(12);
  return b;
}

Node& tint_swatch(Node& tints, const std::string& name, Color face_colour, int i) {
  Node& s = tints.create_child(name);
  const int row = i / 2;
  // Two to a row, even i on the left. The last of the ten, i = 9, falls in row 4 at x = 20, y = 28
  // - 4 * 36 = -116; a sixth row would be at -152, beyond half the column's height of 290.
  s.rect().place({0.5f, 0.5f}, {i % 2 == 0 ? -20.0f : 20.0f, 28 - row * 36.0f}, {kSwatch, kSwatch});
  Widgets::ring(s, "Mark", {1, 1, 1, 1});
  auto& face = Widgets::panel(s, face_colour, face_colour, kSwatch / 2);
  face.set_border(2, {1, 1, 1, 0.25f});
  s.add_component<Button>();
  return s;
}

// OFF and the tints; each tap puts its tint on the emblem, the rest of its placement kept.
std::vector<Handle<Node>> build_tints(Node& column, const Handle<Uimanager>& ui,
                                      const std::shared_ptr<Switches>& switches) {
  Node& tints = column.create_child("Tints");
  tints.rect().stretch();
  std::vector<Handle<Node>> out;
  for (int i = 0; i <= static_cast<int>(EmblemPanel::kTints.size()); ++i) {
    std::optional<Color> tint;
    if (i > 0) tint = EmblemPanel::kTints[static_cast<std::size_t>(i - 1)];
    Node& s = tint_swatch(tints, i == 0 ? "None" : "Tint" + std::to_string(i),
                          tint.value_or(EditorStyle::kTabIdle), i);
    if (i == 0) Widgets::text(s, "Label", "OFF", 11, {0, 0}, {kSwatch, kSwatch});
    s.get_component<Button>()->bind("tint", [ui, tint, switches] {
      if (!ui) return;
      // Read afresh at each tap, so a side chosen since the binding is carried over and not
      // undone.
      EmblemPlacement p = ui->emblem_placement();
      p.tint = tint;
      ui->place_emblem(p);
      switches->relight();
    });
    out.push_back(&s);
  }
  return out;
}

// FRONT and BEHIND differ only in the flag they write. The relight has to follow place_emblem,
// since it reads the placement back from ui and not from p.
void bind_side(const Handle<Node>& button, const Handle<Uimanager>& ui, bool in_front,
               const std::shared_ptr<Switches>& switches) {
  button->get_component<Button>()->bind("in_front", [ui, in_front, switches] {
    if (!ui) return;
    EmblemPlacement p = ui->emblem_placement();
    p.in_front = in_front;
    ui->place_emblem(p);
    switches->relight();
  });
}

}  // namespace

void EmblemPanel::place(Node& canvas) {
  canvas.create_child("Emblem").rect().place({0.5f, 1}, {kColumnX, kColumnY}, {84, 290});
}

void EmblemPanel::build(Node& canvas, const EditorParts& parts, Uimanager& ui) {
  Node& column = *canvas.find("Emblem");
  Handle<Uimanager> h = &ui;
  TextView& title = Widgets::text(column, "Title", "EMBLEM", 12, {0, 133}, {84, 18});
  title.set_color(EditorStyle::kMuted);
  // Shared, because the taps and the history hook go on using it after build has returned.
  auto switches = std::make_shared<Switches>();
  switches->ui = h;
  switches->front = &side_button(column, "Front", "FRONT", 104);
  switches->behind = &side_button(column, "Behind", "BEHIND", 70);
  bind_side(switches->front, h, true, switches);
  bind_side(switches->behind, h, false, switches);
  switches->tints = build_tints(column, h, switches);
  switches->relight();

  Node& ring = parts.box->create_child("Chosen");
  ring.rect().stretch();
  ring.add_component<LayerMarker>().ui = h;
  ui.layer_marker = &ring;
  // Only while the emblem is in hand: the text's gestures keep the whole screen's width.
  ui.emblem_controls = &column;
  column.set_active(false);
  if (auto* history = canvas.find("History")->get_component<EditHistory>()) {
    // The hook already set is kept and run first, so the relight reads the placement after that
    // hook has done its work. An empty one is skipped, since calling an empty std::function
    // throws.
    auto before = std::move(history->on_restored);
    history->on_restored = [before, switches] {
      if (before) before();
      switches->relight();
    };
  }
}

}  // namespace brenvale
