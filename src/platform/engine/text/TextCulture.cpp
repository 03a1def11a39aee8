// ICU case mapping, date formats and designators.
#include "platform/engine/text/TextCulture.hpp"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace brenvale {

namespace {

// Wraps ICU calls under one stored locale, converting UTF-8 to ICU's strings on the way in and
// back on the way out. Formatting a moment and reading a wall clock share one zone lookup, so both
// treat empty and unknown zone names alike. ICU failures come back as an error text, an empty
// optional or, for the designators, English defaults.
icu::DateFormat::EStyle icu_style(DateTimeStyle s) {
  switch (s) {
    case DateTimeStyle::None:
      return icu::DateFormat::kNone;
    case DateTimeStyle::Short:
      return icu::DateFormat::kShort;
    case DateTimeStyle::Medium:
      return icu::DateFormat::kMedium;
    case DateTimeStyle::Long:
      return icu::DateFormat::kLong;
    case DateTimeStyle::Full:
      return icu::DateFormat::kFull;
  }
  // Reached only by a value outside the enumerators.
  return icu::DateFormat::kNone;
}

std::string to_utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::UnicodeString from_utf8(std::string_view s) {
  // The length is passed because a string_view need not end in a null; ICU replaces malformed
  // bytes with U+FFFD instead of failing.
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// Designator 0 is AM, 1 is PM.
std::string designator(const std::string& locale, int which) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(icu::Locale(locale.c_str()), status);
  // U_FAILURE is false for ICU's warnings, so a locale that merely fell back to a parent or the
  // root still supplies its strings.
  if (U_FAILURE(status)) return which == 0 ? "AM" : "PM";
  int32_t count = 0;
  const icu::UnicodeString* strings = symbols.getAmPmStrings(count);
  // The strings belong to symbols, which dies on return, so the result is a copy.
  return which < count ? to_utf8(strings[which]) : std::string();
}

// An IANA zone by name, the device's for an empty name; null when the name is unknown.
std::unique_ptr<icu::TimeZone> zone_named(std::string_view name) {
  if (name.empty()) return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(from_utf8(name)));
  // For an unknown name ICU returns a placeholder zone that behaves as GMT, not null; without this
  // comparison a misspelt name would silently be read as GMT.
  if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
  return zone;
}

}  // namespace

TextCulture::TextCulture(std::string locale) : locale_(std::move(locale)) {}

std::string TextCulture::to_upper(std::string_view utf8) const {
  // The string is mapped as a whole, as the result may have a different length from the input.
  icu::UnicodeString s = from_utf8(utf8);
  s.toUpper(icu::Locale(locale_.c_str()));
  return to_utf8(s);
}

std::string TextCulture::to_lower(std::string_view utf8) const {
  icu::UnicodeString s = from_utf8(utf8);
  s.toLower(icu::Locale(locale_.c_str()));
  return to_utf8(s);
}

Result<std::string> TextCulture::format_date_time(double epoch_ms, DateTimeStyle date,
                                                  DateTimeStyle time,
                                                  std::string_view time_zone) const {
  if (date == DateTimeStyle::None && time == DateTimeStyle::None)
    return Failure{"a date form needs a date or a time"};
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
      icu_style(date), icu_style(time), icu::Locale(locale_.c_str())));
  if (!format) return Failure{"no date form for locale " + locale_};
  // With an empty name the formatter keeps ICU's default zone, which it was created with.
  if (!time_zone.empty()) {
    std::unique_ptr<icu::TimeZone> zone = zone_named(time_zone);
    if (!zone) return Failure{"unknown time zone \"" + std::string(time_zone) + "\""};
    // The formatter takes ownership, hence release(); keeping the pointer here as well would
    // delete the zone twice.
    format->adoptTimeZone(zone.release());
  }
  icu::UnicodeString out;
  format->format(static_cast<UDate>(epoch_ms), out);
  return to_utf8(out);
}

std::string TextCulture::am_designator() const {
  return designator(locale_, 0);
}

std::string TextCulture::pm_designator() const {
  return designator(locale_, 1);
}

std::optional<double> TextCulture::epoch_ms_of_local(double local_ms, std::string_view time_zone) {
  std::unique_ptr<icu::TimeZone> zone = zone_named(time_zone);
  if (!zone) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  int32_t raw = 0;
  int32_t dst = 0;
  // The true tells ICU that the time is wall-clock time, not UTC. The standard offset and the
  // daylight saving share come back separately, both in milliseconds.
  zone->getOffset(static_cast<UDate>(local_ms), true, raw, dst, status);
  if (U_FAILURE(status)) return std::nullopt;
  // In a zone three hours ahead without daylight saving, local_ms 10800000 (03:00) less raw
  // 10800000 gives 0, midnight UTC.
  return local_ms - raw - dst;
}

}  // namespace brenvale
