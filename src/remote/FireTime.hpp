// The fire time of a remote notification: its text "yyyy-MM-dd HH:mm tt" read under the
// device's culture into a wall-clock time without zone, and what the schedule derives from it
// (the number whose status is asked, the text kept as preferences key, the moment it falls due).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.hpp"
#include "platform/engine/text/TextCulture.hpp"

namespace brenvale {

class FireTime {
 public:
  using Local = std::chrono::local_time<std::chrono::minutes>;
  static constexpr const char* kFormat = "yyyy-MM-dd HH:mm tt";

  // Reads text in kFormat: a four-digit year, "-", two-digit month, "-", two-digit day, a
  // space, a two-digit hour 00-23, ":", two-digit minute, a space and the culture's AM or PM
  // designator (in any letter case). AM makes hour 12 into 00 and refuses 13 to 23; PM adds
  // 12 to 00 to 11 and leaves 12 to 23. A failure saying why when text does not match or lies
  // past latest(): such a time is refused before it is turned into any clock's time.
  static Result<FireTime> parse(std::string_view text, const TextCulture& culture);
  // The latest time parse reads, "2262-04-10 23:47": a day short of the end of the system
  // clock, so that no zone's offset takes its moment past what the clock holds.
  static std::string latest();

  explicit FireTime(Local local) : local_(local) {}
  Local local() const { return local_; }

  // Its hour plus its minute plus its day of the year (1-366).
  int identifier() const;
  // The culture's general date-and-time form: the short date, then the time with seconds
  // (the long time of that form; ICU's long time form would add a zone name). It is written
  // from the wall-clock time itself, so it is the same text whatever the device's zone.
  Result<std::string> text(const TextCulture& culture) const;
  // The moment at which the clocks of time_zone (empty: the device's) show it; none for an
  // unknown zone. A time before the clock's start (1677) gives its start, a time past its end
  // its end.
  std::optional<std::chrono::system_clock::time_point> moment(std::string_view time_zone) const;

 private:
  Local local_;
};

}  // namespace brenvale
