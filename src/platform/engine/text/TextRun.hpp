// Splits one line of text into the runs that are shaped one at a time: ICU's bidirectional
// algorithm orders the line (its base direction from its first strong character), and each
// direction run is cut where the script or the drawing font changes. Runs come in visual
// order, left to right, so placing them one after another draws Hebrew and Arabic as read.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

struct TextRun {
  std::size_t begin = 0;  // code points [begin, end) of the line
  std::size_t end = 0;
  int material = 0;  // the font that draws it: 0 the label's font, i its fallback i - 1
  ShapingProperties shaping;
};

// The runs of a line (no line break in it); materials holds each code point's font.
std::vector<TextRun> line_runs(std::u32string_view line, std::span<const int> materials);

}  // namespace brenvale
