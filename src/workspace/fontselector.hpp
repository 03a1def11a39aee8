// A font swatch of the font panel: a tap gives the logo text this swatch's font, with the
// outline in force, and re-bends and fits the text with the new glyphs.
#pragma once

#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class RichTextLabel;
class WarpTextExample;

class fontselector : public Cloneable<fontselector> {
 public:
  // The font this swatch gives to the logo text.
  FontAssetPtr font;
  // The logo text (the same label as Uimanager::maintext).
  Handle<RichTextLabel> maintext;
  // The warp engine, found in the scene when the screen starts.
  Handle<WarpTextExample> textWraper;

  // The logo text takes font, refreshes it and is re-bent at once. The outline colour and
  // width in force (a preset's) go to the new font's material: it is the logo's outline.
  void setfont();

  void on_start() override;
  std::string type_name() const override { return "fontselector"; }
  void dump(nlohmann::json& out) const override;

 private:
  static void carry_outline(const MaterialPtr& from, const MaterialPtr& to);
};

}  // namespace brenvale
