// The demo screen's layout.
#include "app/DemoScreen.hpp"

#include "app/Widgets.hpp"

#include <string>

#include "platform/scene/Node.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/TextView.hpp"

namespace brenvale {

// Builds the whole screen once, as a tree under the given root: a canvas holding a background, a
// logo box, a button and a slider. Afterwards only the button's handler changes anything here,
// recolouring the button's own image on each tap.
void DemoScreen::build(Node& root) {
  Node& canvas = root.create_child("Demo");
  canvas.add_component<Canvas>();
  auto& scaler = canvas.add_component<CanvasScaler>();
  // The positions and sizes below are in units of this reference size, so the 400-wide box leaves
  // 40 on either side.
  scaler.reference_resolution = {480, 854};
  scaler.match_width_or_height = 0.5f;

  Node& bg = canvas.create_child("Background");
  bg.rect().stretch();
  auto& bgi = bg.add_component<ImageView>();
  bgi.set_color({0.10f, 0.09f, 0.17f, 1});
  bgi.gradient_bottom = Color{0.03f, 0.03f, 0.06f, 1};

  Node& box = canvas.create_child("Box");
  box.rect().place({0.5f, 0.5f}, {0, 120}, {400, 400});
  Widgets::panel(box, {0.16f, 0.15f, 0.26f, 1}, {0.08f, 0.08f, 0.14f, 1}, 28);
  Node& emblem = box.create_child("Emblem");
  emblem.rect().place({0.5f, 0.5f}, {0, 20}, {240, 240});
  Widgets::panel(emblem, {1.0f, 0.62f, 0.10f, 1}, {0.85f, 0.12f, 0.20f, 1}, 120);
  Widgets::text(box, "Title", "BRENVALE", 64, {0, -130}, {380, 90});

  Node& button = Widgets::button(canvas, "Button", "TAP ME", {0, -200}, {260, 70});
  // Relies on Widgets::button having put both an ImageView and a Button on the node, as neither
  // pointer is checked. The handler keeps a reference to the image, so it must not run after the
  // image is gone.
  auto& counter = *button.get_component<ImageView>();
  button.get_component<Button>()->bind("pulse", [&counter] {
    Color c = counter.color();
    // Rotates the channels, so (1, 0.5, 0) becomes (0.5, 0, 1), then (0, 1, 0.5), and the third
    // tap restores the first colour.
    counter.set_color({c.g, c.b, c.r, 1});
  });

  Node& slider = canvas.create_child("Slider");
  slider.rect().place({0.5f, 0.5f}, {0, -300}, {360, 40});
  slider.add_component<Slider>().set_value(0.4f);
}

}  // namespace brenvale
