// Which layer of the logo the gestures move, the text (as the editor always had it) or the
// emblem, for the editor workspace; a tap on one chooses it. A tap is a press of the
// press-and-drag recogniser that lifts within kTapSeconds, never more than kTapTravel from
// where it went down, with no pinch or twist run meanwhile. Where both layers are under the
// finger, the smaller one as drawn wins (the front one when they are as large), so a layer
// lying wholly over the other can always be reached. UI thread only.
#pragma once

#include <optional>

#include "platform/core/Math.hpp"

namespace brenvale {

class PressDragGestureRecognizer;
class RichTextLabel;
class Uimanager;

enum class LogoLayer { Text, Emblem };

// The layer's name as the dump shows it: "text" or "emblem".
const char* logo_layer_name(LogoLayer layer);

class LayerChoice {
 public:
  static constexpr double kTapSeconds = 0.5;
  static constexpr float kTapTravel = 16;  // screen pixels

  LogoLayer chosen() const { return chosen_; }
  // The gestures move layer from now on; the marker shows it, and the emblem's controls show
  // while the gestures are on and move the emblem.
  void choose(Uimanager& ui, LogoLayer layer);
  // Follows the press-and-drag's reports; a tap chooses the layer drawn under it.
  void follow(Uimanager& ui, const PressDragGestureRecognizer& press);
  // A pinch or twist ran: the press under way is no tap.
  void spoil_tap() { press_.reset(); }

  // The layer drawn at a screen point inside the capture area, if any.
  static std::optional<LogoLayer> layer_at(const Uimanager& ui, Vec2 screen);
  // The box around the text's vertices as drawn (bent), in the label's local units.
  static Rect text_bounds(const RichTextLabel& label);

 private:
  struct Press {
    Vec2 at;
    double time = 0;
  };
  LogoLayer chosen_ = LogoLayer::Text;
  std::optional<Press> press_;
};

}  // namespace brenvale
