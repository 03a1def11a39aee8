// The colour modes and the swatch taps.
#include "workspace/switchcolor.hpp"

#include <cassert>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

// A swatch tap writes its colour into the preset in place, then hands that preset to the label and
// to the workspace. The mode, the next gradient step and both markers are static, so a tap on one
// swatch changes what the next tap on another does. They outlive the swatches, hence this reset.
void switchcolor::reset_statics() {
  DEFAULT.reset();
  gradiant = false;
  selectednumber = 1;
  color1g.reset();
  color2g.reset();
}

void switchcolor::on_start() {
  ui = engine()->find_component<Uimanager>(true);
}

Color switchcolor::swatch_color() const {
  const ImageView* image = node().get_component<ImageView>();
  assert(image && "a colour swatch needs its button's image");
  return image ? image->color() : Color{};
}

void switchcolor::take_marker(Handle<Node>& slot) {
  // Hiding comes before showing, so a second tap on the same swatch leaves its marker visible.
  if (slot) slot->set_active(false);
  slot = node().child(0);
  if (slot) slot->set_active(true);
}

void switchcolor::show_indicator(const SpritePtr& picture) {
  if (colorindice) colorindice->set_sprite(picture);
}

void switchcolor::give_to_text(const ColorGradientPtr& preset) {
  if (!ui) return;
  if (ui->maintext) ui->maintext->set_color_gradient(preset);
  ui->g = preset;
}

void switchcolor::changecol() {
  assert(color && "a colour swatch needs its preset (color)");
  if (!color) return;
  Color c = swatch_color();
  if (!gradiant) {
    // Must come before take_marker: if this swatch also held the bottom marker, hiding it
    // afterwards would hide the marker just shown.
    if (color2g) color2g->set_active(false);
    take_marker(color1g);
    *color = ColorGradient::solid(c);
  } else if (selectednumber == 1) {
    take_marker(color1g);
    // Tapping red and then blue from step 1 sets both top corners red and moves to 2; blue then
    // fills the bottom corners and the step returns to 1.
    color->top_left = c;
    color->top_right = c;
    selectednumber = selectednumber + 1;
    show_indicator(color2);
  } else {
    take_marker(color2g);
    color->bottom_left = c;
    color->bottom_right = c;
    show_indicator(color1);
    selectednumber = 1;
  }
  give_to_text(color);
}

void switchcolor::GRADIAN() {
  if (colorindice) colorindice->node().set_active(true);
  show_indicator(color1);
  gradiant = true;
}

void switchcolor::ONECOLOR() {
  if (colorindice) colorindice->node().set_active(false);
  gradiant = false;
  selectednumber = 1;
}

void switchcolor::defaultcolor() {
  if (colorindice) colorindice->node().set_active(false);
  if (DEFAULT) give_to_text(DEFAULT);
}

void switchcolor::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("ui", ui)
      .field("color", color)
      .field("colorindice", colorindice)
      .field("swatch_color", swatch_color())
      .field("DEFAULT", DEFAULT)
      .field("gradiant", gradiant)
      .field("selectednumber", selectednumber)
      .field("color1g", color1g)
      .field("color2g", color2g);
}

}  // namespace brenvale
