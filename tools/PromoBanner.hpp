// Builds a cross-promotion banner (600 x 150 design units) as nodes of our engine: a
// gradient plate with a rim, a small emblem, a title, a tagline and a call-to-action button.
#pragma once

#include <string>

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/FontAsset.hpp"
#include "tools/EmblemPainter.hpp"

namespace brenvale::tools {

struct PromoStyle {
  std::string title;  // upper case reads best in the display face
  std::string tagline;
  std::string action;  // the button's word
  EmblemStyle emblem;
  Color plate_top{0.1f, 0.1f, 0.2f, 1};
  Color plate_bottom{0.02f, 0.02f, 0.05f, 1};
  Color accent{1, 0.7f, 0.2f, 1};  // rim, button and title gradient
};

class PromoBanner {
 public:
  static constexpr float kWidth = 600;
  static constexpr float kHeight = 150;
  static constexpr const char* kTitleFontPath =
      "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
  static constexpr const char* kTextFontPath =
      "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";

  // Opens the fonts; an error text when one cannot be opened.
  std::string load(const EmblemPainter& emblems);

  // Adds the banner under parent, centred in it.
  void build(Node& parent, const PromoStyle& style) const;

 private:
  const EmblemPainter* emblems_ = nullptr;
  FontAssetPtr title_font_;
  FontAssetPtr text_font_;
};

}  // namespace brenvale::tools
