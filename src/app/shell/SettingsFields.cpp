/*
 * Holds the table that ties each setting's key and flag to a member pointer of Settings, and the
 * conversions that work through that pointer. The pointer's type in the Member variant decides how
 * a value is read, checked, stored and shown. A flag's text passes through from_text, then fault,
 * then store; a value from the settings file needs only the last two. The order matters, since
 * store checks no range.
 */
#include "app/shell/SettingsFields.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>
#include <type_traits>

namespace brenvale {

namespace {

using Field = SettingsFields::Field;
using Range = SettingsFields::Range;

constexpr Range kFraction{0, 1, "must be a number from 0 to 1"};
// The upper bound is infinite, yet an infinite value is still refused, because fault() tests for
// finiteness separately.
constexpr Range kSeconds{0, std::numeric_limits<double>::infinity(),
                         "must be a number of seconds, 0 or more"};

// Rows are filled by position, so their order must follow the members of Field. A number's row
// must name a Range with a requirement text: fault() returns that text, and an empty one would
// mean that the value fits, even when there is none.
const Field kFields[] = {
    {"AssetHost",
     "--asset-host",
     "HOST",
     "asset server host[:port], no scheme; empty: embedded",
     &Settings::asset_host,
     {},
     true},
    {"AssetsUrl",
     "--assets-url",
     "ADDRESS",
     "catalog host and path, no scheme; empty: derived",
     &Settings::assets_url,
     {},
     true},
    {"NotificationUrl", "--notification-url", "URL", "notification document; empty: derived",
     &Settings::notification_url},
    {"PromotionUrl", "--promotion-url", "URL", "promotion document; empty: derived",
     &Settings::promotion_url},
    {"StoreLink", "--store-link", "URL", "store link in the share text", &Settings::store_link},
    {"AdUnitCentreBanner", "--ad-unit-centre-banner", "ID", "centre banner unit",
     &Settings::ad_unit_centre_banner},
    {"AdUnitBottomBanner", "--ad-unit-bottom-banner", "ID", "bottom banner unit",
     &Settings::ad_unit_bottom_banner},
    {"AdUnitInterstitial", "--ad-unit-interstitial", "ID", "interstitial unit",
     &Settings::ad_unit_interstitial},
    {"AdUnitRewarded", "--ad-unit-rewarded", "ID", "rewarded unit", &Settings::ad_unit_rewarded},
    {"AdUnitAppOpen", "--ad-unit-app-open", "ID", "app-open unit", &Settings::ad_unit_app_open},
    {"AdsFill", "--ads-fill", "FRACTION", "chance that an advert load fills", &Settings::ads_fill,
     kFraction},
    {"AdsLoadDelay", "--ads-load-delay", "SECONDS", "seconds until an advert has loaded",
     &Settings::ads_load_delay_seconds, kSeconds},
    {"AdsFailToShow", "--ads-fail-to-show", "yes|no", "full-screen adverts fail to show",
     &Settings::ads_fail_to_show},
    {"AdsRewardedWatchedToEnd", "--ads-rewarded-watched-to-end", "yes|no",
     "rewarded adverts are watched to the end", &Settings::ads_rewarded_watched_to_end},
    {"AdsFullScreenSeconds", "--ads-full-screen-seconds", "SECONDS",
     "seconds a full-screen advert stays up", &Settings::ads_full_screen_seconds, kSeconds},
    {"DataDir", "--data-dir", "FOLDER", "app data folder; empty: XDG data home",
     &Settings::data_dir},
    {"PicturesDir", "--pictures-dir", "FOLDER", "pictures folder; empty: XDG pictures",
     &Settings::pictures_dir},
};

// Takes a number only when it fills the whole text: "0.5" gives 0.5, while "0.5s", " 1", "+1" and
// the empty text give none. from_chars ignores the locale, so the decimal sign is always a point.
// It also reads "inf" and "nan", which fault() refuses later.
std::optional<double> number_from_text(std::string_view text) {
  double number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

// The match is exact and case-sensitive, so "Yes" gives none.
std::optional<bool> switch_from_text(std::string_view text) {
  for (std::string_view yes : {"yes", "true", "on", "1"})
    if (text == yes) return true;
  for (std::string_view no : {"no", "false", "off", "0"})
    if (text == no) return false;
  return std::nullopt;
}

}  // namespace

std::span<const Field> SettingsFields::all() {
  return kFields;
}

const Field* SettingsFields::by_key(std::string_view key) {
  for (const Field& field : kFields)
    if (field.key == key) return &field;
  return nullptr;
}

std::string SettingsFields::shown(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return out;
}

std::string Field::fault(const std::optional<Value>& value) const {
  return std::visit(
      [&](auto Settings::*field) -> std::string {
        using T = std::remove_reference_t<decltype(Settings{}.*field)>;
        if constexpr (std::is_same_v<T, std::string>) {
          if (!value) return "must be a string";
          // A value must be present before std::get, which is why the missing one is answered
          // first.
          if (schemeless && std::get<std::string>(*value).find("://") != std::string::npos)
            return "must be given without a scheme such as \"http://\"";
        } else if constexpr (std::is_same_v<T, double>) {
          if (!value) return std::string(range.requirement);
          double number = std::get<double>(*value);
          // NaN compares false with both bounds, so without the finiteness test it would pass as
          // in range.
          if (!std::isfinite(number) || number < range.min || number > range.max)
            return std::string(range.requirement);
        } else {
          if (!value) return "must be true or false";
        }
        return {};
      },
      member);
}

std::optional<SettingsFields::Value> Field::from_text(const std::string& text) const {
  // Any text fits a string field here; the scheme is left to fault().
  if (std::holds_alternative<std::string Settings::*>(member)) return text;
  if (std::holds_alternative<double Settings::*>(member)) {
    if (auto number = number_from_text(text)) return *number;
    return std::nullopt;
  }
  if (auto on = switch_from_text(text)) return *on;
  return std::nullopt;
}

// The value must hold the member's own type, otherwise std::get throws std::bad_variant_access.
// Callers run fault() first, which also keeps numbers outside the range from being stored.
void Field::store(Settings& settings, Value value) const {
  std::visit(
      [&](auto Settings::*field) {
        using T = std::remove_reference_t<decltype(settings.*field)>;
        settings.*field = std::get<T>(std::move(value));
      },
      member);
}

std::string Field::default_text() const {
  static const Settings defaults;
  return std::visit(
      [](auto Settings::*field) {
        // Default stream formatting drops needless decimals, so 1.0 is shown as "1". An empty
        // string default gives an empty text, which tells the help to leave the default out.
        std::ostringstream out;
        if constexpr (std::is_same_v<decltype(field), bool Settings::*>)
          out << (defaults.*field ? "yes" : "no");
        else
          out << defaults.*field;
        return out.str();
      },
      member);
}

}  // namespace brenvale
