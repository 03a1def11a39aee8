// Giving the logo text a font.
#include "workspace/fontselector.hpp"

#include <cassert>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

// Looks up the warp component once, when the screen starts. setfont then swaps the label's font,
// copies the outline to the new material and has the text fitted again; it turns to this handle
// only when there is no Uimanager.
void fontselector::on_start() {
  textWraper = engine()->find_component<WarpTextExample>(true);
}

void fontselector::setfont() {
  assert(maintext && "a font swatch needs maintext");
  if (!maintext) return;
  // Read before set_font, because the label's material is read again afterwards as the place the
  // outline goes to.
  MaterialPtr before = maintext->material();
  maintext->set_font(font);
  maintext->refresh_font_asset();
  carry_outline(before, maintext->material());
  if (Uimanager::instance) {
    Uimanager::instance->fit_text();  // the new glyphs are another size: bent and fitted
  } else if (textWraper) {
    textWraper->startcurving();
  }
}

void fontselector::carry_outline(const MaterialPtr& from, const MaterialPtr& to) {
  // Equal pointers mean that both fonts draw with one material, which already holds the outline.
  if (!from || !to || from == to) return;
  to->set_color("_OutlineColor", from->color("_OutlineColor"));
  to->set_float("_OutlineWidth", from->float_value("_OutlineWidth"));
}

void fontselector::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("font",
             font ? nlohmann::json{{"path", font->path()}, {"name", font->name()}} : nullptr)
      .field("maintext", maintext)
      .field("textWraper", textWraper);
}

}  // namespace brenvale
