// The editor's look: its colours and fonts, in one place so the parts agree.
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

  // The display fonts of the font panel, by file; the first is the logo text's at start.
  static constexpr const char* kFonts[] = {
      "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
      "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf",
      "/usr/share/fonts/opentype/lobster/lobster.otf",
      "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
      "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf",
      "/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf",
  };
};

}  // namespace brenvale
