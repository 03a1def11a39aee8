// Case and date forms under a locale.
#include "platform/engine/text/TextCulture.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

// Checks upper-casing, day-half designators and date formatting against exact UTF-8 bytes for a
// few locales. Each test makes its cultures from locale names and shares no state with the others.
// Upper-casing can change a text's length: one sharp s becomes SS, and a Turkish i becomes a
// two-byte dotted capital.
TEST(TextCulture, UpperCaseFollowsTheLocale) {
  struct Case {
    const char* locale;
    const char* text;
    const char* upper;
  };
  const Case cases[] = {
      {"en_US",
       "stra\xC3\x9F"
       "e",
       "STRASSE"},
      {"de_DE",
       "stra\xC3\x9F"
       "e",
       "STRASSE"},
      {"tr_TR", "istanbul", "\xC4\xB0STANBUL"},
      {"en_US", "istanbul", "ISTANBUL"},
      {"en_US", "", ""},
      {"en_US", "logo 2024!", "LOGO 2024!"},
      {"en_US",
       "\xFF"
       "a",
       "\xEF\xBF\xBD"
       "A"},  // a malformed byte becomes U+FFFD
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextCulture(c.locale).to_upper(c.text), c.upper) << c.locale << " " << c.text;
}

TEST(TextCulture, DesignatorsOfTheLocale) {
  struct Case {
    const char* locale;
    const char* am;
    const char* pm;
  };
  const Case cases[] = {
      {"en_US", "AM", "PM"},
      {"de_DE", "AM", "PM"},
      {"tr_TR", "\xC3\x96\xC3\x96", "\xC3\x96S"},
  };
  // One culture answers both questions. German gives the same AM and PM as English, while Turkish
  // has its own.
  for (const Case& c : cases) {
    TextCulture culture(c.locale);
    EXPECT_EQ(culture.am_designator(), c.am) << c.locale;
    EXPECT_EQ(culture.pm_designator(), c.pm) << c.locale;
  }
}

TEST(TextCulture, ShortDateWithMediumTime) {
  // Milliseconds since 1970. The zone is passed by name, so the result does not depend on the
  // machine's own.
  const double moment = 1709647629000.0;  // 2024-03-05 14:07:09 UTC
  Result<std::string> us = TextCulture("en_US").format_date_time(moment, DateTimeStyle::Short,
                                                                 DateTimeStyle::Medium, "UTC");
  ASSERT_TRUE(us.ok()) << us.error();
  EXPECT_EQ(*us, "3/5/24, 2:07:09\xE2\x80\xAFPM");  // a narrow no-break space before PM
  Result<std::string> de = TextCulture("de_DE").format_date_time(moment, DateTimeStyle::Short,
                                                                 DateTimeStyle::Medium, "UTC");
  EXPECT_EQ(de.value(), "05.03.24, 14:07:09");
}

TEST(TextCulture, UnknownTimeZoneIsAnError) {
  // The moment 0 is valid, so only the zone's name can cause the failure, and the error repeats
  // that name.
  Result<std::string> out = TextCulture("en_US").format_date_time(
      0, DateTimeStyle::Short, DateTimeStyle::Short, "Mars/Olympus");
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.error().find("Mars/Olympus"), std::string::npos);
}

}  // namespace
}  // namespace brenvale
