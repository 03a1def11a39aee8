// The demo screen's layout.
#include "app/DemoScreen.hpp"

#include <string>

#include "platform/scene/Node.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/TextView.hpp"

namespace brenvale {

namespace {

Node& panel(Node& parent, const char* name, Vec2 pos, Vec2 size, Color top, Color bottom,
            float radius) {
  Node& n = parent.create_child(name);
  n.rect().place({0.5f, 0.5f}, pos, size);
  auto& img = n.add_component<ImageView>();
  img.set_color(top);
  img.gradient_bottom = bottom;
  img.corner_radius = radius;
  return n;
}

TextView& label(Node& parent, const char* name, const std::string& text, float size) {
  Node& n = parent.create_child(name);
  n.rect().stretch();
  auto& t = n.add_component<TextView>();
  t.set_text(text);
  t.font_size = size;
  return t;
}

}  // namespace

void DemoScreen::build(Node& root) {
  Node& canvas = root.create_child("Demo");
  canvas.add_component<Canvas>();
  auto& scaler = canvas.add_component<CanvasScaler>();
  scaler.reference_resolution = {480, 854};
  scaler.match_width_or_height = 0.5f;

  Node& bg = canvas.create_child("Background");
  bg.rect().stretch();
  auto& bgi = bg.add_component<ImageView>();
  bgi.set_color({0.10f, 0.09f, 0.17f, 1});
  bgi.gradient_bottom = Color{0.03f, 0.03f, 0.06f, 1};

  Node& box = panel(canvas, "Box", {0, 120}, {400, 400}, {0.16f, 0.15f, 0.26f, 1},
                    {0.08f, 0.08f, 0.14f, 1}, 28);
  panel(box, "Emblem", {0, 20}, {240, 240}, {1.0f, 0.62f, 0.10f, 1}, {0.85f, 0.12f, 0.20f, 1}, 120)
      .get_component<ImageView>()
      ->border_width = 10;
  Node& title = box.create_child("Title");
  title.rect().place({0.5f, 0}, {0, 70}, {380, 90});
  label(title, "Text", "BRENVALE", 64);

  Node& button = panel(canvas, "Button", {0, -200}, {260, 70}, {1.0f, 0.55f, 0.12f, 1},
                       {0.92f, 0.30f, 0.08f, 1}, 35);
  label(button, "Label", "TAP ME", 30);
  auto& counter = *button.get_component<ImageView>();
  button.add_component<Button>().bind("pulse", [&counter] {
    Color c = counter.color();
    counter.set_color({c.g, c.b, c.r, 1});
  });

  Node& slider = canvas.create_child("Slider");
  slider.rect().place({0.5f, 0.5f}, {0, -300}, {360, 40});
  slider.add_component<Slider>().set_value(0.4f);
}

}  // namespace brenvale
