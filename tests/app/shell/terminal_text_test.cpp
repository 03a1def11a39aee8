// Rows and names printed to a terminal: what could steer it is written as escapes.
#include "app/shell/TerminalText.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

TEST(TerminalText, ControlsAndStrayBytesAreEscapedAndTheRestLeftAsIs) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"Night Wolves", "Night Wolves"},
      {"Ночные Волки 龍 😀", "Ночные Волки 龍 😀"},
      {"two\nlines\r\tend", "two\\nlines\\r\\tend"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"c1\xC2\x9b"
       "31m and \xC2\x85",
       "c1\\u009b31m and \\u0085"},
      {"stray \xFF and \xE9t\xC3", "stray \\xff and \\xe9t\\xc3"},
      {"overlong \xC0\xAF", "overlong \\xc0\\xaf"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalText::escaped(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace brenvale
