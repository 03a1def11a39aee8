// The layouts offered only after a rewarded advert: each carries the item reward lock, whose
// lock button covers it with a dimmed "AD" until an advert has been watched for it once.
#pragma once

#include <array>

namespace brenvale {

class Node;
struct EditorParts;

class LockedLayouts {
 public:
  // The locked presets, by name: the crowned pair, one on each page.
  static constexpr std::array<const char*, 2> kNames = {"Crown", "Royal"};
  // The name of the sprite on the locked presets' faces, a part of their unlock keys.
  static constexpr const char* kCardSprite = "PresetCard";

  // Makes the lock button's template among the hidden templates and locks the presets.
  static void build(Node& canvas, EditorParts& parts);

 private:
  static Node& lock_button_template(Node& canvas);
};

}  // namespace brenvale
