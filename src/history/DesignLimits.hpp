// What a design may hold, as the editor's controls allow it. A design read from the design
// file (a file anyone may have written) is put within these field by field before the scene
// sees it: the texts are cut to their length, and any other field that does not fit takes
// the first design's value (the design the screen first showed), with one line naming it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "history/DesignState.hpp"
#include "platform/core/Math.hpp"
#include "warp/ShapeController.hpp"
#include "workspace/ColourEntry.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

// A closed range of numbers; NaN lies in none.
struct Range {
  float min = 0, max = 0;
  bool holds(float v) const { return v >= min && v <= max; }
};

struct DesignLimits {
  // Characters of the entry field's text. The drawn text, its capitals, may hold up to
  // kCapitalGrowth times as many ("ß" becomes "SS", "ΐ" three characters).
  std::size_t typed_characters = 30;
  static constexpr std::size_t kCapitalGrowth = 3;
  // The sliders' ranges (the editor reads them from its sliders).
  Range bend{-30, 30};
  Range width{0.4f, 2}, height{0.4f, 2};
  Range outline_width{0, ColourEntry::kWidestOutline};
  Range spacing{ShapeController::kTightest, ShapeController::kWidest};
  // The scale a pinch makes, and the text rectangle's scale once the fit has scaled that.
  Range pinch{Uimanager::kSmallestScale, Uimanager::kLargestScale};
  Range scale{Uimanager::kSmallestScale * Uimanager::kSmallestFit, Uimanager::kLargestScale};
  // The anchored positions at which the text's centre lies inside the capture area
  // (Uimanager::centre_positions; these are the editor's).
  Rect positions{-178, -178, 356, 356};
  // The emblem's size, its offset on either axis and its turn.
  Range emblem_scale{EmblemPlacement::kSmallestScale, EmblemPlacement::kLargestScale};
  Range emblem_offset{-EmblemPlacement::kFarthestOffset, EmblemPlacement::kFarthestOffset};
  Range emblem_turn{-EmblemPlacement::kLargestTurn, EmblemPlacement::kLargestTurn};
  // The names of the layouts; an empty name (none applied yet) is one too.
  std::vector<std::string> presets;

  // Puts s within these limits, as above, and says what it changed: one line per field,
  // naming it ("\"bend\" 1e+38 is outside -30 to 30; it takes the first design's -8.04").
  // A font must be a regular font file (FontAsset's own check, nothing is opened). The
  // shape's warp must go with "wrap" (the arc or the squeeze as it says, the circle and the
  // wave in wrap mode only): one that does not takes the one "wrap" says.
  std::vector<std::string> fit(DesignState& s, const DesignState& first) const;

 private:
  // The tag line's fields, named "tagline.text" and so on; its texts as long as the logo's.
  void fit_tagline(TaglineState& t, const TaglineState& first,
                   std::vector<std::string>& notes) const;
  void fit_shape(DesignState& s, const DesignState& first, std::vector<std::string>& notes) const;
};

}  // namespace brenvale
