// A glyph of the logo text traced for a vector document: its outline as drawn (document units),
// with its quad's corners and colours, and the size of its distance field's texels there.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/ui/CairoHandles.hpp"

namespace brenvale {

struct TracedGlyph {
  PathPtr path;
  Vec2 k[4];
  Color colors[4];
  float per_texel = 0;
};

}  // namespace brenvale
