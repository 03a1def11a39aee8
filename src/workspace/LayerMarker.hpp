// The mark of the layer the gestures move: a thin ring around the chosen layer as it is drawn
// (the emblem's picture, or the text's glyphs as bent), turned and scaled with it. It shows
// only while the gestures are on, and a capture leaves it out (it is one of the editing aids).
// Its node is the capture area's last child, so the ring is drawn over both layers.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Uimanager;

class LayerMarker : public Cloneable<LayerMarker> {
 public:
  // The ring's colour, and its width and distance from the layer in screen pixels.
  static constexpr Color kColour{1.0f, 0.58f, 0.14f, 0.95f};
  static constexpr float kWidth = 2;
  static constexpr float kGap = 6;

  // The workspace whose choice this shows.
  Handle<Uimanager> ui;

  // The choice or the gestures' switch changed: the next frame draws the ring anew.
  void refresh() const { changed(); }

  void draw(Renderer& renderer) const override;
  std::string type_name() const override { return "LayerMarker"; }
  void dump(nlohmann::json& out) const override;

 private:
  bool shown() const;
};

}  // namespace brenvale
