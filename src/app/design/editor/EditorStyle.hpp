// The editor's look: its colours, in one place so the parts agree (its fonts: DisplayFonts).
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

struct EditorStyle {
  static constexpr Color kBackgroundTop{0.09f, 0.08f, 0.16f, 1};
  static constexpr Color kBackgroundBottom{0.02f, 0.02f, 0.05f, 1};
  static constexpr Color kPanelTop{0.16f, 0.15f, 0.27f, 1};
  static constexpr Color kPanelBottom{0.10f, 0.10f, 0.18f, 1};
  static constexpr Color kAccent{1.0f, 0.56f, 0.13f, 1};
  static constexpr Color kAccentDeep{0.92f, 0.30f, 0.10f, 1};
  static constexpr Color kMuted{0.62f, 0.63f, 0.75f, 1};
  static constexpr Color kTabIdle{0.20f, 0.19f, 0.32f, 1};
};

}  // namespace brenvale
