// The tag line's controls in the layout drop-down: its text field (SET or Enter puts it on
// the logo), a button that steps through the fonts (the logo's own first), one that steps
// through the swatch colours, and the letter spacing slider. They show the tag line as it
// stands, so an undo or a restored design shows in them too.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class ImageView;
class Slider;
class Tagline;
class TextField;
class TextView;

class TaglineControls : public Cloneable<TaglineControls> {
 public:
  Handle<Tagline> tagline;
  Handle<TextField> field;
  Handle<Slider> spacing;
  Handle<TextView> spacing_value;
  Handle<TextView> font_name;
  Handle<ImageView> colour_face;
  // The fonts FONT steps through after the logo's own.
  std::vector<FontAssetPtr> fonts;
  std::array<Color, 12> colours{};

  // The field's text onto the tag line.
  void set_text();
  // The next font, after the last the logo's own again.
  void next_font();
  // The next swatch colour.
  void next_colour();

  void on_update() override;
  std::string type_name() const override { return "TaglineControls"; }

 private:
  void refit();
  void show_state();

  float shown_spacing_ = 0;
};

}  // namespace brenvale
