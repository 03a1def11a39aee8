// The tag line's controls: what they do, and showing the tag line in them.
#include "app/design/editor/TaglineControls.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/Tagline.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

void TaglineControls::set_text() {
  if (!tagline || !field) return;
  tagline->set_typed(field->text());
  refit();
}

void TaglineControls::refit() {
  // A new text or font is another size: the logo is fitted again, as after its own.
  if (Uimanager::instance) Uimanager::instance->fit_text();
}

void TaglineControls::next_font() {
  if (!tagline) return;
  const std::string& now = tagline->state().font;
  auto at = std::find_if(fonts.begin(), fonts.end(),
                         [&](const FontAssetPtr& f) { return f && f->path() == now; });
  // From the logo's own font (none of the list) to the first, and from the last back to it.
  if (now.empty())
    at = fonts.begin();
  else if (at != fonts.end())
    ++at;
  tagline->set_font(at == fonts.end() ? std::string() : (*at)->path());
  refit();
}

void TaglineControls::next_colour() {
  if (!tagline) return;
  auto at = std::find(colours.begin(), colours.end(), tagline->state().colour);
  tagline->set_colour(at == colours.end() || at + 1 == colours.end() ? colours[0] : *(at + 1));
}

void TaglineControls::on_update() {
  // A slider drag moves the spacing; otherwise the slider follows the tag line (an undo).
  if (tagline && spacing && spacing->value() != shown_spacing_)
    tagline->set_spacing(spacing->value());
  show_state();
}

void TaglineControls::show_state() {
  if (!tagline) return;
  const TaglineState& s = tagline->state();
  if (field && !field->focused() && field->text() != s.typed) field->set_text(s.typed);
  if (spacing) spacing->set_value(s.spacing);
  shown_spacing_ = spacing ? spacing->value() : s.spacing;
  if (spacing_value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s.spacing));
    spacing_value->set_text(text);
  }
  if (colour_face) {
    colour_face->set_color(s.colour);
    colour_face->set_gradient_bottom(s.colour);
  }
  if (!font_name) return;
  std::string name = "LOGO'S FONT";
  for (const FontAssetPtr& f : fonts)
    if (f && f->path() == s.font) name = f->name();
  font_name->set_text(name);
}

}  // namespace brenvale
