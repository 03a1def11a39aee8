// Names for a batch's logos, which must stay inside the output folder.
#include "app/shell/LogoFileName.hpp"
#include "platform/core/Utf8.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brenvale {
namespace {

TEST(LogoFileName, NamesFromTextStayInsideTheOutputFolder) {
  struct Case {
    std::string text, name;
  } cases[] = {
      {"Wolves", "Wolves.png"},
      {"Ночные Волки", "Ночные Волки.png"},
      {"../../etc/passwd", "etc_passwd.png"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.png"},
      {".hidden", "hidden.png"},
      {"..", ""},
      {" \t ", ""},
      {"line\nbreak", "line_break.png"},
      {"next\xC2\x85line", "next_line.png"},
      {"esc\x1b[2J", "esc_[2J.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogoFileName::from_text(c.text, ".png"), c.name) << c.text;
  // A long name is cut at a whole character.
  std::string dragons;
  for (int i = 0; i < 100; ++i) dragons += "龍";
  std::string cut = LogoFileName::from_text(dragons, ".png");
  EXPECT_EQ(cut.size(), LogoFileName::kLongest / 3 * 3 + 4);
  EXPECT_TRUE(Utf8::is_valid(cut));
}

TEST(LogoFileName, GivenNamesMustBePlainVisibleAndAPicture) {
  for (const char* good : {"a.png", "Team A.JPG", "x.jpeg"})
    EXPECT_EQ(LogoFileName::fault(good), "") << good;
  for (const char* bad :
       {"../a.png", "/tmp/a.png", "sub/a.png", "..", ".a.png", "a.gif", "a", "a\\b.png", ""})
    EXPECT_NE(LogoFileName::fault(bad), "") << bad;
  // Control characters, which would reach a terminal or a file manager's listing raw.
  for (const char* control : {"a\nb.png", "a\x1b[31m.png", "tab\t.png", "del\x7f.png",
                              // The split ends the hex escape before the 2.
                              // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                              "c1\xC2\x9b"
                              "2J.png",
                              "cr\r.png"})
    EXPECT_EQ(LogoFileName::fault(control),
              "the file name \"" + std::string(control) +
                  "\" holds a control character (a line break, a tab, an escape ...)")
        << control;
  EXPECT_EQ(LogoFileName::fault("Ωmega\xC2\xA0team.png"), "") << "a no-break space is no control";
}

TEST(LogoFileName, TellsWellFormedUtf8) {
  EXPECT_TRUE(Utf8::is_valid("Ωmega 龍 😀"));
  for (const char* bad :
       {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "ab\xE9", "\x80"})
    EXPECT_FALSE(Utf8::is_valid(bad)) << bad;
}

}  // namespace
}  // namespace brenvale
