// File names for the logos of a batch, which come from the rows of a file someone else may
// have written: each must be one plain entry of the output folder (no "/", no "..", no
// hidden name), so no row can write outside it.
#pragma once

#include <string>
#include <string_view>

namespace brenvale {

class LogoFileName {
 public:
  // Longest name made from a text, in bytes (whole UTF-8 characters).
  static constexpr std::size_t kLongest = 120;

  // A name from a logo's text: separators, control (C0, DEL, C1) and reserved characters
  // become "_", blanks and dots at either end go, and ending (".png") is added. Empty when
  // nothing of the text is left.
  static std::string from_text(std::string_view text, std::string_view ending);
  // Why a name given in a row cannot be used, empty when it can: it must be a plain name,
  // not hidden, free of control characters (C0, DEL, C1), and end in .png, .jpg or .jpeg.
  static std::string fault(std::string_view name);
};

}  // namespace brenvale
