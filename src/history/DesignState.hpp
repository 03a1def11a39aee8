// One state of the design in progress, as undo and redo keep it and the design file stores
// it: the logo text, its font, colours and outline, the preset last applied, the warp, the
// text's shape, where the text's rectangle stands, the text's effects, where the emblem stands
// as a layer (EmblemPlacement) and the tag line. It says nothing about which emblem picture is
// shown.
#pragma once

#include <optional>
#include <string>

#include "history/EmblemPlacement.hpp"
#include "history/TaglineState.hpp"
#include "history/TextShape.hpp"
#include "platform/core/Json.hpp"
#include "platform/core/Math.hpp"
#include "platform/engine/text/ColorGradient.hpp"
#include "platform/engine/text/TextEffects.hpp"

namespace brenvale {

struct DesignState {
  std::string text;    // the logo text as drawn
  std::string typed;   // the entry field's text; typing alone is no edit, so never compared
  std::string font;    // the font file's path; empty: the engine's default font
  std::string preset;  // the name of the preset last applied; empty: none yet
  ColorGradient colours;
  Color outline{0, 0, 0, 0};
  float outline_width = 0;
  bool wrap = true;  // arc (wrap) or squeeze (deform)
  float bend = 0;    // the bend slider
  float width = 1;   // the width and height sliders
  float height = 1;
  Vec2 position;  // the text rectangle's anchored position, rotation and scale
  Quaternion rotation;
  Vec3 scale{1, 1, 1};
  Vec3 wanted_scale{1, 1, 1};  // the scale the text is fitted from (a pinch's)
  TaglineState tagline;        // stored under its own key; optional on read (none)
  // Under "emblem"; a design written without it has the emblem where the design puts it.
  EmblemPlacement emblem;
  TextEffects effects;  // stored under "effects"; a design without it has none on
  TextShape shape;      // the warp shape and the letter spacing, under "shape"

  // Equal in everything but the typed text.
  bool same_design(const DesignState& other) const;

  nlohmann::json to_json() const;
  // Every field must be there with its type, numbers finite, but "shape", which a design
  // written before it lacks (TextShape::read); otherwise empty, error says why. Numbers are read as
  // they are, even those no control gives (DesignLimits puts them right); one past a float's range
  // is read as infinite.
  static std::optional<DesignState> from_json(const nlohmann::json& j, std::string& error);
};

}  // namespace brenvale
