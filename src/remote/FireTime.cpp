// Reading fire times by hand: the designator changes the meaning of the hour in a way no
// standard parser does (09:30 PM and 21:30 PM are both 21:30).
#include "remote/FireTime.hpp"

#include <tuple>

namespace brenvale {

namespace {

using namespace std::chrono;

// The number that the ASCII digits text[at, at + count) write.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// The hour as the designator makes it, or -1 when the pair is invalid.
int adjusted_hour(int hour, bool pm) {
  if (!pm) return hour == 12 ? 0 : hour < 12 ? hour : -1;
  return hour < 12 ? hour + 12 : hour;
}

struct Fields {
  int year, month, day, hour, minute;
};

// The numbers at their places, or an error naming the first thing out of place.
Result<Fields> read_fields(std::string_view text) {
  static constexpr std::string_view kLayout = "dddd-dd-dd dd:dd ";
  if (text.size() <= kLayout.size()) return Failure{"too short"};
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    bool fits = kLayout[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kLayout[i];
    if (!fits)
      return Failure{std::string("expected ") +
                     (kLayout[i] == 'd' ? "a digit" : "\"" + std::string(1, kLayout[i]) + "\"") +
                     " at character " + std::to_string(i + 1)};
  }
  return Fields{digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2), digits(text, 11, 2),
                digits(text, 14, 2)};
}

// "AM" or "PM" of the culture, in any letter case; none for anything else.
std::optional<bool> read_designator(std::string_view written, const TextCulture& culture) {
  std::string upper = culture.to_upper(written);
  if (upper == culture.to_upper(culture.am_designator())) return false;
  if (upper == culture.to_upper(culture.pm_designator())) return true;
  return std::nullopt;
}

std::string range_fault(const Fields& f) {
  year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)},
                      day{static_cast<unsigned>(f.day)}};
  if (f.year < 1) return "year 0000";
  if (!date.month().ok()) return "month " + two(f.month);
  if (!date.ok()) return "day " + two(f.day) + " of " + std::to_string(f.year) + "-" + two(f.month);
  if (f.hour > 23) return "hour " + two(f.hour);
  if (f.minute > 59) return "minute " + two(f.minute);
  return {};
}

// The latest time read: a day short of the end of the system clock (nanosecond ticks end in
// 2262), so that no zone's offset takes its moment past what the clock holds.
Fields latest_fields() {
  const auto latest = floor<minutes>(system_clock::time_point::max()) - days{1};
  const sys_days date = floor<days>(latest);
  const year_month_day ymd{date};
  const hh_mm_ss<minutes> time{latest - date};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count())};
}

auto as_tuple(const Fields& f) {
  return std::tie(f.year, f.month, f.day, f.hour, f.minute);
}

std::string written(const Fields& f) {
  return std::to_string(f.year) + "-" + two(f.month) + "-" + two(f.day) + " " + two(f.hour) + ":" +
         two(f.minute);
}

}  // namespace

std::string FireTime::latest() {
  return written(latest_fields());
}

Result<FireTime> FireTime::parse(std::string_view text, const TextCulture& culture) {
  auto fail = [&](const std::string& why) -> Result<FireTime> {
    return Failure{"FireTime \"" + std::string(text) + "\" does not match " + kFormat + ": " + why};
  };
  Result<Fields> f = read_fields(text);
  if (!f) return fail(f.error());
  if (std::string why = range_fault(*f); !why.empty()) return fail(why);
  std::string_view written = text.substr(17);
  std::optional<bool> pm = read_designator(written, culture);
  if (!pm) {
    return fail("\"" + std::string(written) + "\" is neither \"" + culture.am_designator() +
                "\" nor \"" + culture.pm_designator() + "\" of " + culture.locale());
  }
  int hour = adjusted_hour(f->hour, *pm);
  if (hour < 0) return fail("hour " + two(f->hour) + " with \"" + std::string(written) + "\"");
  f->hour = hour;
  if (as_tuple(*f) > as_tuple(latest_fields()))
    return Failure{"FireTime \"" + std::string(text) + "\" lies past " + latest() +
                   ", the latest time the clock holds"};
  local_days date{year{f->year} / f->month / f->day};
  return FireTime(date + hours{f->hour} + minutes{f->minute});
}

int FireTime::identifier() const {
  local_days date = floor<days>(local_);
  year_month_day ymd{date};
  hh_mm_ss<minutes> time{local_ - date};
  int day_of_year = static_cast<int>((date - local_days{ymd.year() / January / 1}).count()) + 1;
  return static_cast<int>(time.hours().count() + time.minutes().count()) + day_of_year;
}

Result<std::string> FireTime::text(const TextCulture& culture) const {
  auto wall_ms = duration_cast<milliseconds>(local_.time_since_epoch()).count();
  return culture.format_date_time(static_cast<double>(wall_ms), DateTimeStyle::Short,
                                  DateTimeStyle::Medium, "UTC");
}

std::optional<system_clock::time_point> FireTime::moment(std::string_view time_zone) const {
  auto wall_ms = duration_cast<milliseconds>(local_.time_since_epoch()).count();
  std::optional<double> epoch_ms =
      TextCulture::epoch_ms_of_local(static_cast<double>(wall_ms), time_zone);
  if (!epoch_ms) return std::nullopt;
  // A time before the clock's start (1677) is long past: it stands at the start.
  using ms = duration<double, std::milli>;
  const double earliest =
      duration_cast<ms>(system_clock::time_point::min().time_since_epoch()).count();
  const double last = duration_cast<ms>(system_clock::time_point::max().time_since_epoch()).count();
  if (*epoch_ms <= earliest) return system_clock::time_point::min();
  if (*epoch_ms >= last) return system_clock::time_point::max();
  return system_clock::time_point(
      duration_cast<system_clock::duration>(milliseconds(static_cast<std::int64_t>(*epoch_ms))));
}

}  // namespace brenvale
