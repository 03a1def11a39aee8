// Reading "yyyy-MM-dd HH:mm tt" under a culture, and what the schedule derives from a fire
// time: its identifier, its text and its moment in a zone.
#include "remote/FireTime.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace brenvale {
namespace {

using namespace std::chrono;

// One accepted text, the locale whose designators it uses and the wall clock time it must give.
// The hour is in 24-hour form, so "06:30 PM" is listed with 18.
struct Written {
  const char* locale;
  const char* text;
  int year, month, day, hour, minute;
};

class FireTimeReads : public ::testing::TestWithParam<Written> {};

// The parsed time is compared as a local time with no zone attached, so a row gives the same
// result wherever the test runs.
TEST_P(FireTimeReads, TheWallClockTimeItMeans) {
  const Written& w = GetParam();
  auto fire = FireTime::parse(w.text, TextCulture(w.locale));
  // The assertion has to stop the test here, because fire is dereferenced below and a refused text
  // leaves it without a value.
  ASSERT_TRUE(fire) << fire.error();
  EXPECT_EQ(fire.error(), "");
  local_days date{year{w.year} / w.month / w.day};
  EXPECT_EQ(fire->local(), date + hours{w.hour} + minutes{w.minute});
}

// The designator moves an hour only where that is needed: 09:30 PM becomes 21:30, while 21:30 PM
// is already past noon and stays. Twelve and zero mean the same hour, so 12:00 AM gives 0:00, and
// 12:15 PM and 00:15 PM both give 12:15. Designators match in lower case too, and come from the
// locale: \xC3\x96S is the Turkish PM in UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Forms, FireTimeReads,
    ::testing::Values(Written{"en_US", "2027-01-15 06:30 PM", 2027, 1, 15, 18, 30},
                      Written{"en_US", "2027-01-15 09:30 PM", 2027, 1, 15, 21, 30},
                      Written{"en_US", "2027-01-15 21:30 PM", 2027, 1, 15, 21, 30},
                      Written{"en_US", "2027-01-15 12:00 AM", 2027, 1, 15, 0, 0},
                      Written{"en_US", "2027-01-15 00:05 AM", 2027, 1, 15, 0, 5},
                      Written{"en_US", "2027-01-15 11:59 AM", 2027, 1, 15, 11, 59},
                      Written{"en_US", "2027-01-15 12:15 PM", 2027, 1, 15, 12, 15},
                      Written{"en_US", "2027-01-15 00:15 PM", 2027, 1, 15, 12, 15},
                      Written{"en_US", "2027-01-15 06:30 pm", 2027, 1, 15, 18, 30},
                      Written{"en_US", "2028-02-29 10:00 AM", 2028, 2, 29, 10, 0},
                      Written{"de_DE", "2027-06-05 10:00 AM", 2027, 6, 5, 10, 0},
                      Written{"tr_TR", "2027-06-05 09:30 \xC3\x96S", 2027, 6, 5, 21, 30},
                      Written{"tr_TR", "2027-06-05 12:00 \xC3\x96\xC3\x96", 2027, 6, 5, 0, 0}));

// One refused text and the reason expected for it; the test puts the common start of the message
// in front.
struct Refused {
  const char* locale;
  const char* text;
  const char* why;  // the end of the error line
};

class FireTimeRefuses : public ::testing::TestWithParam<Refused> {};

// The whole message is compared, so a change to its wording or to the way it quotes the text fails
// each row.
TEST_P(FireTimeRefuses, WithTheReason) {
  const Refused& r = GetParam();
  auto fire = FireTime::parse(r.text, TextCulture(r.locale));
  EXPECT_FALSE(fire);
  EXPECT_EQ(fire.error(), std::string("FireTime \"") + r.text +
                              "\" does not match yyyy-MM-dd HH:mm tt: " + r.why);
}

// Characters are counted from 1: in "2027-1-15" the one-digit month puts a dash at character 7,
// where a digit is due. Days are checked against their own month, so 29 February fails in 2027 but
// passes in 2028. What follows the time is taken whole as the designator, which is why a trailing
// space turns "AM" into the unknown "AM ".
INSTANTIATE_TEST_SUITE_P(
    Faults, FireTimeRefuses,
    ::testing::Values(
        Refused{"en_US", "2027-01-15 13:30 AM", "hour 13 with \"AM\""},
        Refused{"en_US", "2027-01-15 23:59 AM", "hour 23 with \"AM\""},
        Refused{"en_US", "2027-01-15 24:00 PM", "hour 24"},
        Refused{"en_US", "2027-01-15 10:60 AM", "minute 60"},
        Refused{"en_US", "2027-13-15 10:00 AM", "month 13"},
        Refused{"en_US", "2027-00-15 10:00 AM", "month 00"},
        Refused{"en_US", "2027-02-29 10:00 AM", "day 29 of 2027-02"},
        Refused{"en_US", "2027-04-00 10:00 AM", "day 00 of 2027-04"},
        Refused{"en_US", "0000-04-01 10:00 AM", "year 0000"}, Refused{"en_US", "", "too short"},
        Refused{"en_US", "2027-01-15 10:00 ", "too short"},
        Refused{"en_US", "2027-01-15 10:00", "too short"},
        Refused{"en_US", "2027-1-15 10:00 AM", "expected a digit at character 7"},
        Refused{"en_US", "2027/01/15 10:00 AM", "expected \"-\" at character 5"},
        Refused{"en_US", "2027-01-15T10:00 AM", "expected \" \" at character 11"},
        Refused{"en_US", "2027-01-15 10.00 AM", "expected \":\" at character 14"},
        Refused{"en_US", "2027-01-15 1O:00 AM", "expected a digit at character 13"},
        Refused{"en_US", "2027-01-15 10:00 AM ", "\"AM \" is neither \"AM\" nor \"PM\" of en_US"},
        Refused{"en_US", "2027-01-15 10:00 XM", "\"XM\" is neither \"AM\" nor \"PM\" of en_US"},
        Refused{"en_US", "2027-01-15 10:00 \xC3\x96S",
                "\"\xC3\x96S\" is neither \"AM\" nor \"PM\" of en_US"},
        Refused{"tr_TR", "2027-01-15 10:00 PM",
                "\"PM\" is neither \"\xC3\x96\xC3\x96\" nor \"\xC3\x96S\" of tr_TR"}));

// The sum is not unique: 10:05 AM and 05:10 AM on 2027-03-01 both give 75, with 1 March as day 60
// (31 + 28 + 1). Code that uses it must cope with two fire times sharing one identifier. The last
// day of a leap year counts as 366.
TEST(FireTime, IdentifierIsHourPlusMinutePlusDayOfTheYear) {
  const TextCulture culture("en_US");
  struct Case {
    const char* text;
    int identifier;
  } cases[] = {
      {"2027-01-01 12:00 AM", 0 + 0 + 1},     {"2027-01-15 06:30 PM", 18 + 30 + 15},
      {"2027-12-31 11:59 PM", 23 + 59 + 365}, {"2028-12-31 11:59 PM", 23 + 59 + 366},
      {"2027-03-01 10:05 AM", 10 + 5 + 60},   {"2027-03-01 05:10 AM", 5 + 10 + 60},
  };
  for (const auto& c : cases) {
    auto fire = FireTime::parse(c.text, culture);
    ASSERT_TRUE(fire) << fire.error();
    EXPECT_EQ(fire->identifier(), c.identifier) << c.text;
  }
}

TEST(FireTime, TextIsTheGeneralFormOfTheCultureWhateverTheZone) {
  auto fire = FireTime::parse("2027-01-15 06:30 PM", TextCulture("en_US"));
  ASSERT_TRUE(fire) << fire.error();
  EXPECT_EQ(fire->text(TextCulture("en_US")).value(), "1/15/27, 6:30:00\u202FPM");
  EXPECT_EQ(fire->text(TextCulture("de_DE")).value(), "15.01.27, 18:30:00");
}

// The offset is the one in force on the date itself: Berlin is one hour ahead of UTC in January
// and two in July, so 18:30 there is 17:30 or 16:30 UTC. New York is five hours behind in January,
// which gives 23:30.
TEST(FireTime, MomentIsWhenTheZonesClocksShowIt) {
  const TextCulture culture("en_US");
  auto winter = FireTime::parse("2027-01-15 06:30 PM", culture);
  auto summer = FireTime::parse("2027-07-15 06:30 PM", culture);
  ASSERT_TRUE(winter && summer) << winter.error() << summer.error();
  const sys_days jan15{year{2027} / 1 / 15}, jul15{year{2027} / 7 / 15};
  EXPECT_EQ(winter->moment("UTC"), jan15 + 18h + 30min);
  EXPECT_EQ(winter->moment("Europe/Berlin"), jan15 + 17h + 30min);
  EXPECT_EQ(summer->moment("Europe/Berlin"), jul15 + 16h + 30min);
  EXPECT_EQ(winter->moment("America/New_York"), jan15 + 23h + 30min);
  // An unknown zone name yields an empty result, which callers have to check before using the
  // moment.
  EXPECT_FALSE(winter->moment("Nowhere/Atlantis"));
}

TEST(FireTime, ATimePastWhatTheClockHoldsIsRefusedByName) {
  const TextCulture culture("en_US");
  EXPECT_EQ(FireTime::latest(), "2262-04-10 23:47");
  // 11:48 PM is one minute past the limit, so this row pins the exact edge; 11:47 PM is accepted
  // below.
  for (const char* far : {"9999-12-31 11:59 PM", "2262-04-10 11:48 PM", "2262-04-11 12:00 AM",
                          "2263-01-01 10:00 AM"}) {
    auto fire = FireTime::parse(far, culture);
    EXPECT_FALSE(fire) << far;
    EXPECT_EQ(fire.error(), std::string("FireTime \"") + far +
                                "\" lies past 2262-04-10 23:47, the latest time the clock holds");
  }
  // The latest time read has a moment in the zones furthest either way from UTC.
  auto last = FireTime::parse("2262-04-10 11:47 PM", culture);
  ASSERT_TRUE(last) << last.error();
  // The sign in Etc/GMT+12 is reversed: it lies twelve hours behind UTC, so 23:47 there is 11:47
  // UTC on the following day. Kiritimati is fourteen hours ahead and gives 09:47 UTC on the same
  // day.
  for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
    auto moment = last->moment(zone);
    ASSERT_TRUE(moment) << zone;
    // An overflow that wrapped round would land in the past, and one that was clamped would equal
    // max(); the two comparisons rule out both.
    EXPECT_GT(*moment, system_clock::now()) << zone;
    EXPECT_LT(*moment, system_clock::time_point::max()) << zone;
  }
}

TEST(FireTime, ATimeBeforeTheClockStartsIsLongPast) {
  auto old = FireTime::parse("1000-01-01 10:00 AM", TextCulture("en_US"));
  ASSERT_TRUE(old) << old.error();
  // Parsing sets no lower limit that stops the year 1000, so moment() has to clamp. The result is
  // the earliest time point, which compares as long past instead of wrapping into the future.
  EXPECT_EQ(old->moment("UTC"), system_clock::time_point::min());
  // Made by hand past the end, it stands at the end rather than wrapping round.
  FireTime beyond(local_days{year{9999} / 12 / 31});
  EXPECT_EQ(beyond.moment("UTC"), system_clock::time_point::max());
}

}  // namespace
}  // namespace brenvale
