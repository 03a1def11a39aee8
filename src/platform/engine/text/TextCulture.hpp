// Culture-dependent text through ICU under one locale (the device's current locale, an
// engine setting): upper and lower case, date and time forms, AM and PM designators, and the
// wall clocks of time zones that those forms are read on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.hpp"

namespace brenvale {

// How much of a date or a time a form shows (None leaves that half out).
enum class DateTimeStyle { None, Short, Medium, Long, Full };

class TextCulture {
 public:
  // A locale name such as "en_US", "de_DE" or "tr_TR".
  explicit TextCulture(std::string locale = "en_US");

  const std::string& locale() const { return locale_; }

  // Upper case under the locale's rules ("straße" gives "STRASSE"; in tr_TR "i" gives "İ").
  std::string to_upper(std::string_view utf8) const;
  std::string to_lower(std::string_view utf8) const;

  // A moment (milliseconds since 1970 UTC) as the locale writes it, in a time zone such as
  // "UTC" or "Europe/Istanbul" (empty: the device's zone). An unknown zone is an error.
  Result<std::string> format_date_time(double epoch_ms, DateTimeStyle date, DateTimeStyle time,
                                       std::string_view time_zone = {}) const;

  std::string am_designator() const;
  std::string pm_designator() const;

  // The moment (milliseconds since 1970 UTC) at which the clocks of time_zone (empty: the
  // device's zone) show the wall-clock time local_ms (milliseconds since 1970-01-01 00:00 on
  // those clocks); none for an unknown zone. A time that a clock change skips or repeats is
  // read with the offset ICU gives it.
  static std::optional<double> epoch_ms_of_local(double local_ms, std::string_view time_zone = {});

 private:
  std::string locale_;
};

}  // namespace brenvale
