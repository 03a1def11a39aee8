// The styling step's layout.
#include "app/design/editor/StylingPanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/ColourPanel.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/EffectsPanel.hpp"
#include "app/design/editor/FontRow.hpp"
#include "app/design/editor/PresetPanel.hpp"
#include "app/design/editor/TaglinePanel.hpp"
#include "app/design/editor/WarpModeLabel.hpp"
#include "app/design/editor/WarpPanel.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "screens/AnimationManager.hpp"

namespace brenvale {

namespace {

// Tall enough that the drop-downs, hanging from the tab row, end above the bottom banner's
// strip.
constexpr Vec2 kPanelSize{464, 340};
constexpr Vec2 kHeaderSize{108, 52};
// Four tabs take 3 * 113 + 108 = 447 of the panel's 464, with gaps of 5 between them.
constexpr float kHeaderStep = 113;
// The tabs' centre line: their top edge is at 136 + 26 = 162, which is 8 below the panel's top at
// 170.
constexpr float kTabsY = 136;

}  // namespace

// Children are drawn in the order they are created, so tabs and font row come first and the
// drop-downs after them. The nodes that other parts of the editor work with are handed over
// through parts at the end.
Node& StylingPanel::build(Node& canvas, EditorParts& parts) {
  Node& panel = canvas.create_child("Styling");
  // Bottom-anchored, off to the right until the next button brings it in.
  panel.rect().place({0.5f, 0}, AnimationManager::kStylingAway, kPanelSize);
  Widgets::panel(panel, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 22);
  // The factors -1.5 to 1.5 centre the row on the panel: the tabs stand at -169.5, -56.5, 56.5 and
  // 169.5.
  Node& colour = header(panel, "ColourHeader", "COLOUR", -1.5f * kHeaderStep);
  Node& warp = header(panel, "WarpHeader", "WARP", -0.5f * kHeaderStep);
  Node& layout = header(panel, "LayoutHeader", "LAYOUT", 0.5f * kHeaderStep);
  Node& effects = header(panel, "EffectsHeader", "EFFECTS", 1.5f * kHeaderStep);
  parts.font_row = &FontRow::build(panel, parts);
  // The drop-downs last, so that open they are drawn over the rows below them.
  Node& effects_drop = drop(panel, "EffectsDrop", 270);
  EffectsPanel::build(effects_drop, parts);
  Node& layout_drop = drop(panel, "LayoutDrop", 276);
  // Presets and tag line share this drop-down: the tag line's rows use its lower part, from about
  // y -53 down.
  PresetPanel::build(layout_drop, parts);
  TaglinePanel::build(layout_drop, parts);
  Node& warp_drop = drop(panel, "WarpDrop", 270);
  Node& warp_panel = WarpPanel::build(warp_drop, parts);
  // The label component sits on the tab's Mode line but also lights the shape names inside the
  // drop-down, so the warp panel has to be built before it can be wired.
  auto& mode = warp.find("Mode")->add_component<WarpModeLabel>();
  mode.wrap_side = warp_panel.find("WrapLabel")->get_component<TextView>();
  mode.deform_side = warp_panel.find("DeformLabel")->get_component<TextView>();
  mode.circle_side = warp_panel.find("Circle")->get_component<TextView>();
  mode.wave_side = warp_panel.find("Wave")->get_component<TextView>();
  Node& colour_drop = drop(panel, "ColourDrop", 260);
  // This has to come before the switch, which looks up Colours and moves the three buttons held in
  // parts.colours.
  ColourPanel::build(colour_drop, parts.colours);
  build_colour_switch(*colour_drop.find("Colours"), parts);
  parts.flow.fontpanel = &panel;
  parts.flow.colour_header = &colour;
  parts.flow.warp_header = &warp;
  parts.flow.layout_header = &layout;
  parts.flow.layout_drop = &layout_drop;
  parts.flow.effects_header = &effects;
  parts.flow.effects_drop = &effects_drop;
  parts.flow.clordroparrow = colour.find("Arrow");
  parts.flow.wraparrow = warp.find("Arrow");
  parts.flow.colorpanel = &colour_drop;
  parts.flow.wrapPanel = &warp_drop;
  return panel;
}

// Title, Mode and Arrow are names the callers look up, so they have to stay as they are. Mode
// starts empty; for the warp tab, WarpModeLabel fills it.
Node& StylingPanel::header(Node& panel, const char* name, const char* title, float x) {
  Node& h = panel.create_child(name);
  h.rect().place({0.5f, 0.5f}, {x, kTabsY}, kHeaderSize);
  Widgets::panel(h, EditorStyle::kTabIdle, EditorStyle::kTabIdle, 14);
  // No action is bound here; the tab is passed on through parts.flow.
  h.add_component<Button>();
  Widgets::text(h, "Title", title, 15, {-8, 10}, {84, 22});
  TextView& mode = Widgets::text(h, "Mode", "", 11, {-8, -11}, {88, 18});
  mode.set_color(EditorStyle::kAccent);
  // A chevron drawn as a "V"; it turns half a circle when the drop-down opens.
  TextView& arrow = Widgets::text(h, "Arrow", "V", 14, {42, 0}, {20, 24});
  arrow.set_color(EditorStyle::kMuted);
  return h;
}

Node& StylingPanel::drop(Node& panel, const char* name, float height) {
  Node& d = panel.create_child(name);
  // The pivot is the top edge, 2 below the tabs at 136 - 26 - 2 = 108. A height of 276 thus ends
  // at -168, just inside the panel's bottom at -170, so a taller drop-down would hang out of it.
  d.rect().place({0.5f, 0.5f}, {0, kTabsY - kHeaderSize.y / 2 - 2}, {456, height}, {0.5f, 1});
  // Starts closed. With the pivot at the top, raising the vertical scale to 1 unrolls it downwards
  // while the top edge stays put.
  d.rect().set_local_scale({1, 0, 1});
  auto& face = Widgets::panel(d, {0.13f, 0.12f, 0.23f, 1}, {0.08f, 0.08f, 0.15f, 1}, 18);
  face.set_border(2, {1, 1, 1, 0.10f});
  return d;
}

// The one colour / gradient / preset switch: a track with a knob that slides under the
// chosen button.
void StylingPanel::build_colour_switch(Node& colours, EditorParts& parts) {
  ColourPanelParts& c = parts.colours;
  Node& track = colours.create_child("Switch");
  track.rect().place({0.5f, 0.5f}, {0, -66}, {296, 44});
  Widgets::panel(track, {0.05f, 0.05f, 0.09f, 1}, {0.05f, 0.05f, 0.09f, 1}, 22);
  // Made before the buttons move into the track, so it is drawn under their words.
  Node& knob = track.create_child("Knob");
  knob.rect().place({0.5f, 0.5f}, {-97, 0}, {96, 38});
  Widgets::panel(knob, EditorStyle::kAccent, EditorStyle::kAccentDeep, 19).raycast_target = false;
  // Centres at -97, 0 and 97 with a width of 96 leave 1 between buttons and 3 at each end of the
  // 296 wide track. The knob has the same size and starts at the first centre.
  float x = -97;
  for (Node* b : {c.one_colour.get(), c.gradient.get(), c.default_colour.get()}) {
    // The buttons already exist in the colour panel and are moved, not made again, so handles to
    // them stay good. Their place is set anew because it is relative to the parent.
    b->set_parent(track);
    b->rect().place({0.5f, 0.5f}, {x, 0}, {96, 38});
    auto* face = b->get_component<ImageView>();
    // Both ends of the gradient are made clear so that the knob shows through; the image itself
    // stays to take the taps.
    face->set_color({0, 0, 0, 0});
    face->set_gradient_bottom(Color{0, 0, 0, 0});
    b->child(0)->get_component<TextView>()->set_font_size(13);
    x += 97;
  }
  parts.flow.switchcolor = &knob;
}

}  // namespace brenvale
