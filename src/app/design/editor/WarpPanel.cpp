// The warp panel's layout and its controller's designer fields.
#include "app/design/editor/WarpPanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/ShapeController.hpp"
#include "warp/SliderController.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

void WarpPanel::build_row(Node& panel, const char* name, const char* title, float y, float min,
                          float max, const char* value) {
  Node& row = panel.create_child(name);
  row.rect().place({0.5f, 0.5f}, {0, y}, {440, 56});
  TextView& t = Widgets::text(row, "Title", title, 16, {-170, 0}, {100, 30});
  t.set_color(EditorStyle::kMuted);
  t.set_align(TextAlign::Left);
  Node& s = row.create_child("Slider");
  s.rect().place({0.5f, 0.5f}, {10, 0}, {240, 36});
  auto& slider = s.add_component<Slider>();
  slider.set_min_value(min);
  slider.set_max_value(max);
  Widgets::text(row, "Value", value, 18, {180, 0}, {80, 30});
}

namespace {

// The bottom row: the names of the shapes, the switch between the first two.
constexpr float kShapesY = -104;
// The slider rows, from the top.
constexpr float kRowsY[] = {100, 52, 4, -44};

}  // namespace

Node& WarpPanel::build_shape(Node& panel, const char* name, const char* title, float x,
                             float width) {
  TextView& t = Widgets::text(panel, name, title, 16, {x, kShapesY}, {width, 40});
  t.set_color(EditorStyle::kMuted);
  // A clear face takes the taps.
  Widgets::panel(t.node(), {0, 0, 0, 0}, {0, 0, 0, 0}, 0);
  t.node().add_component<Button>();
  return t.node();
}

void WarpPanel::build_switch(Node& panel) {
  Node& sw = panel.create_child("Mode");
  sw.rect().place({0.5f, 0.5f}, {-112, kShapesY}, {96, 44});
  Widgets::panel(sw, EditorStyle::kTabIdle, EditorStyle::kTabIdle, 22);
  sw.add_component<Button>();
  Node& knob = sw.create_child("Knob");
  knob.rect().place({0.5f, 0.5f}, {-24, 0}, {36, 36});
  auto& k = Widgets::panel(knob, {1, 1, 1, 1}, {0.85f, 0.85f, 0.9f, 1}, 18);
  k.raycast_target = false;
  // The animator's "state" slides the knob and lights the switch in deform mode.
  auto& anim = sw.add_component<Animator>();
  anim.on_change([](Animator& a, const std::string& name, bool on) {
    if (name != "state") return;
    Node& s = a.node();
    if (Engine* e = s.engine()) e->tweens().move_anchored_x(*s.child(0), on ? 24.0f : -24.0f, 0.2f);
    auto* face = s.get_component<ImageView>();
    face->set_color(on ? EditorStyle::kAccent : EditorStyle::kTabIdle);
    face->set_gradient_bottom(on ? EditorStyle::kAccentDeep : EditorStyle::kTabIdle);
  });
  build_shape(panel, "WrapLabel", "ARC", -190, 56);
  build_shape(panel, "DeformLabel", "SQUEEZE", -10, 92);
  build_shape(panel, "Circle", "CIRCLE", 92, 84);
  build_shape(panel, "Wave", "WAVE", 182, 72);
}

Node& WarpPanel::build(Node& parent, EditorParts& parts) {
  Node& panel = parent.create_child("Warp");
  panel.rect().stretch();
  // The controller writes a stretch label only when the stretch changes: these show the
  // unstretched text (scale 1) until then. The bend label is written in the first frame.
  build_row(panel, "Bend", "BEND", kRowsY[0], -30, 30, "");
  build_row(panel, "Width", "WIDTH", kRowsY[1], 0.4f, 2.0f, "00%");
  build_row(panel, "Height", "HEIGHT", kRowsY[2], 0.4f, 2.0f, "00%");
  // Spacing is a shape of the text as the stretch is, so it sits with it here.
  build_row(panel, "Spacing", "SPACING", kRowsY[3], ShapeController::kTightest,
            ShapeController::kWidest, "0.00 em");
  build_switch(panel);
  // The lock over the bend slider while deform mode is on.
  Node& lock = panel.find("Bend")->create_child("Locked");
  lock.rect().place({0.5f, 0.5f}, {10, 0}, {250, 40});
  Widgets::panel(lock, {0.05f, 0.05f, 0.09f, 0.7f}, {0.05f, 0.05f, 0.09f, 0.7f}, 12);
  Widgets::text(lock, "Label", "LOCKED IN SQUEEZE", 14, {0, 0}, {250, 40})
      .set_color(EditorStyle::kMuted);
  lock.set_active(false);

  // The controllers sit beside the panel, not on it: they must follow the sliders and the
  // presets while its drop-down is closed.
  Node& controls = parent.create_child("WarpControls");
  auto& sc = controls.add_component<SliderController>();
  auto slider = [&](const char* row) {
    return panel.find(row)->find("Slider")->get_component<Slider>();
  };
  auto value = [&](const char* row) {
    return panel.find(row)->find("Value")->get_component<TextView>();
  };
  sc.Mainslider = slider("Bend");
  sc.Xslider = slider("Width");
  sc.Yslider = slider("Height");
  sc.curveLabel = value("Bend");
  sc.xText = value("Width");
  sc.yText = value("Height");
  sc.maintext = parts.text.get();
  sc.ANIM = panel.find("Mode")->get_component<Animator>();
  sc.disableimg = &lock;
  // The other mode bends the text another way: it is fitted into the capture area again.
  panel.find("Mode")->get_component<Button>()->bind("switchstatebutton", [&sc] {
    sc.switchstatebutton();
    if (Uimanager::instance) Uimanager::instance->fit_text();
  });
  wire_shapes(panel, controls, parts);
  return panel;
}

void WarpPanel::wire_shapes(Node& panel, Node& controls, EditorParts& parts) {
  auto& shapes = controls.add_component<ShapeController>();
  shapes.controls = controls.get_component<SliderController>();
  shapes.text = parts.maintext.get();
  shapes.spacing = panel.find("Spacing")->find("Slider")->get_component<Slider>();
  shapes.spacing_label = panel.find("Spacing")->find("Value")->get_component<TextView>();
  const std::pair<const char*, WarpShape> buttons[] = {{"WrapLabel", WarpShape::Arc},
                                                       {"DeformLabel", WarpShape::Squeeze},
                                                       {"Circle", WarpShape::Circle},
                                                       {"Wave", WarpShape::Wave}};
  for (auto [name, shape] : buttons) {
    // As the switch: a shape bends the text another way, so it is fitted again.
    panel.find(name)->get_component<Button>()->bind("choose", [&shapes, shape = shape] {
      shapes.choose(shape);
      if (Uimanager::instance) Uimanager::instance->fit_text();
    });
  }
}

}  // namespace brenvale
