// The card of sizes by use, and its bindings.
#include "app/design/editor/SizesPanel.hpp"

#include <string>
#include <tuple>

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/EntryField.hpp"
#include "export/LogoExport.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

namespace {

// Lays out a dark layer over the whole canvas with a card of export rows on it, and later connects
// its buttons to the exporter. build makes the nodes and bind finds them again by name, so build
// comes first and a renamed row or button has to change in both. The rows come from
// LogoExport::kUses, which both walk, so a new use gets its row and its two exports together. The
// last row takes a typed side and reports a refusal in the message line.
constexpr float kRowStep = 58;
constexpr float kFirstRow = 118;
constexpr const char* kCustom = "Custom";

}  // namespace

// Rows go down from kFirstRow, one kRowStep each: after three uses y is 118 - 3 * 58 = -56. The
// custom row takes the next place and the message sits 40 below it, so each added use moves both
// down towards CLOSE, which stays at -200.
Node& SizesPanel::build(Node& canvas) {
  Node& panel = canvas.create_child("Sizes");
  panel.rect().stretch();
  Widgets::panel(panel, {0, 0, 0, 0.7f}, {0, 0, 0, 0.8f}, 0);
  Node& card = panel.create_child("Card");
  card.rect().place({0.5f, 0.5f}, {0, 0}, {420, 480});
  Widgets::panel(card, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 24);
  Widgets::text(card, "Title", "EXPORT SIZES", 22, {0, 206}, {380, 32})
      .set_color(EditorStyle::kAccent);
  Widgets::text(card, "Hint", "JPG with the background, PNG without it", 12, {0, 180}, {380, 18})
      .set_color(EditorStyle::kMuted);
  float y = kFirstRow;
  for (const LogoUse& use : LogoExport::kUses) {
    const std::string label = std::string(use.label) + " " + std::to_string(use.side);
    build_row(card, use.name, label.c_str(), y);
    y -= kRowStep;
  }
  // The label is empty because build_entry hides it and puts the field in its place.
  build_row(card, kCustom, "", y);
  build_entry(*card.find(kCustom));
  TextView& message = Widgets::text(card, "Message", "", 12, {0, y - 40}, {380, 18});
  message.set_color({1, 0.45f, 0.4f, 1});
  Widgets::button(card, "Close", "CLOSE", {0, -200}, {140, 48});
  panel.set_active(false);
  return panel;
}

// A use's label at the left, its JPG and PNG buttons at the right.
void SizesPanel::build_row(Node& card, const char* name, const char* label, float y) {
  Node& row = card.create_child(name);
  row.rect().place({0.5f, 0.5f}, {0, y}, {380, 48});
  TextView& text = Widgets::text(row, "Label", label, 14, {-70, 0}, {240, 24});
  text.set_align(TextAlign::Left);
  // The buttons are 50 wide, so JPG ends at 135 and PNG runs from 139 to 189, just inside the
  // row's right edge at 190.
  for (auto [button, words, x] : {std::tuple{"Jpg", "JPG", 110.0f}, {"Png", "PNG", 164.0f}}) {
    Node& b = Widgets::button(row, button, words, {x, 0}, {50, 40});
    b.child(0)->get_component<TextView>()->set_font_size(13);
  }
}

// The side typed in, where the last row's label would be.
void SizesPanel::build_entry(Node& row) {
  row.find("Label")->set_active(false);
  Node& entry = row.create_child("Entry");
  // The same centre and width as the label it replaces, so the field lines up with the labels
  // above.
  entry.rect().place({0.5f, 0.5f}, {-70, 0}, {240, 40});
  EntryField::build(entry, 7, "SIZE: 16 TO 8192",
                    {.text_size = 16,
                     .hint_size = 14,
                     .top = EditorStyle::kBackgroundTop,
                     .bottom = EditorStyle::kBackgroundBottom});
}

// Call it once build has made the card and the finish step has its Sizes, Svg and Pdf buttons:
// what find returns is used without a test.
void SizesPanel::bind(Node& canvas, LogoExport& exports) {
  // Two nodes are named Sizes: this is the layer on the canvas, and the one looked up under finish
  // is the button that opens it.
  Handle<Node> panel = canvas.find("Sizes");
  Handle<LogoExport> e = &exports;
  Node& finish = exports.node();
  finish.find("Sizes")->get_component<Button>()->bind("open_sizes", [panel] {
    if (panel) panel->set_active(true);
  });
  finish.find("Svg")->get_component<Button>()->bind("export_svg",
                                                    [e] { e->export_vector(VectorFormat::Svg); });
  finish.find("Pdf")->get_component<Button>()->bind("export_pdf",
                                                    [e] { e->export_vector(VectorFormat::Pdf); });
  Node& card = *panel->find("Card");
  card.find("Close")->get_component<Button>()->bind("close", [panel] {
    if (panel) panel->set_active(false);
  });
  // Each button is found by a path of row name and button name, and its action keeps its own copy
  // of the use and the transparency.
  for (const LogoUse& use : LogoExport::kUses)
    for (bool transparent : {false, true})
      card.find(std::string(use.name) + (transparent ? "/Png" : "/Jpg"))
          ->get_component<Button>()
          ->bind("export_side", [e, panel, use, transparent] {
            // A listed side needs no check of typed text, so the card closes before the export
            // starts.
            if (panel) panel->set_active(false);
            e->export_side(use.side, use.name, transparent);
          });
  Handle<TextField> field = card.find("Custom/Entry")->get_component<TextField>();
  Handle<TextView> message = card.find("Message")->get_component<TextView>();
  for (bool transparent : {false, true})
    card.find(transparent ? "Custom/Png" : "Custom/Jpg")
        ->get_component<Button>()
        ->bind("export_typed_side", [e, panel, field, message, transparent] {
          // The field is read at the tap, so the export gets what it holds then. An empty answer
          // means the side was accepted.
          std::string why = e->export_typed(field->text(), transparent);
          // Set on success too, which clears the reason left by an earlier refusal.
          message->set_text(why);
          if (why.empty() && panel) panel->set_active(false);
        });
}

}  // namespace brenvale
