// The cross-promotion banner as designed: a card above the finish step's buttons with a line
// and the promoted game's banner picture, which opens its link when tapped; and the editor's
// warm-up, which switches the promotion on.
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class PromotionCard {
 public:
  // The card's size and its gap above the finish panel.
  static constexpr float kWidth = 440;
  static constexpr float kHeight = 150;
  static constexpr float kGap = 14;

  // Adds "Promotion" (the promotion controller, its card and picture) and "Startup" (the
  // warm-up) to the editor's canvas; the finish panel must be built.
  static void build(Node& canvas, EditorParts& parts);
};

}  // namespace brenvale
