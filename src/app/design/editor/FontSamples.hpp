// The font tiles show the person's own name, each in its tile's font ("Logo" while the name is
// empty), and follow a new name or a tile that joins the row. It sits on the node that holds
// the tiles.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class RichTextLabel;

class FontSamples : public Cloneable<FontSamples> {
 public:
  // The logo text whose name the tiles show.
  Handle<RichTextLabel> text;
  static constexpr const char* kEmptySample = "Logo";
  // A long name is drawn smaller before it is cut: down to this share of the tile's size.
  static constexpr float kSmallestScale = 0.55f;

  void on_update() override;
  std::string type_name() const override { return "FontSamples"; }

 private:
  std::string shown_;
  std::size_t tiles_ = 0;
};

}  // namespace brenvale
