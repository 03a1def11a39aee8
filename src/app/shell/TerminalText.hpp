// Text that came from a file someone else wrote (a batch's rows and names, the paths they
// lead to), made safe to print on a terminal: control characters and bytes that are not
// UTF-8 are written as escapes, so a row can neither move the cursor, colour the screen nor
// hide what it holds. Everything `brenvale make` prints of a row or a fault goes through it.
#pragma once

#include <string>
#include <string_view>

namespace brenvale {

class TerminalText {
 public:
  // text with \n, \r and \t as those escapes, the other C0 controls and DEL as \xNN, the C1
  // controls (U+0080 to U+009F) as \u0085 ..., each byte that is not well-formed UTF-8 as
  // \xNN, and a backslash as \\ (so a backslash written in the row is never taken for one).
  static std::string escaped(std::string_view text);
};

}  // namespace brenvale
