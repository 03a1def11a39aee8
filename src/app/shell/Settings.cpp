#include "app/shell/Settings.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <variant>

#include "platform/core/Json.hpp"
#include "platform/core/RegularFile.hpp"

#include "app/shell/Folders.hpp"

namespace brenvale {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Member = std::variant<std::string Settings::*, double Settings::*, bool Settings::*>;
using Value = std::variant<std::string, double, bool>;

struct Range {
  double min = 0;
  double max = std::numeric_limits<double>::infinity();
  std::string_view requirement;
};

constexpr Range kFraction{0, 1, "must be a number from 0 to 1"};
constexpr Range kSeconds{0, std::numeric_limits<double>::infinity(),
                         "must be a number of seconds, 0 or more"};

struct Field {
  std::string_view key;   // in the settings file
  std::string_view flag;  // on the command line
  std::string_view value_name;
  std::string_view help;
  Member member;
  Range range = {};         // numbers
  bool schemeless = false;  // texts that must not carry "http://" and the like
};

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

constexpr std::string_view kSettingsFlag = "--settings";

const Field* field_by(std::string_view Field::*name, std::string_view wanted) {
  for (const Field& field : kFields)
    if (field.*name == wanted) return &field;
  return nullptr;
}

// What a value of the field must be; empty when value fits. No value means the wrong type.
std::string fault(const Field& field, const std::optional<Value>& value) {
  return std::visit(
      [&](auto Settings::*member) -> std::string {
        using T = std::remove_reference_t<decltype(Settings{}.*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          if (!value) return "must be a string";
          if (field.schemeless && std::get<std::string>(*value).find("://") != std::string::npos)
            return "must be given without a scheme such as \"http://\"";
        } else if constexpr (std::is_same_v<T, double>) {
          if (!value) return std::string(field.range.requirement);
          double number = std::get<double>(*value);
          if (!std::isfinite(number) || number < field.range.min || number > field.range.max)
            return std::string(field.range.requirement);
        } else {
          if (!value) return "must be true or false";
        }
        return {};
      },
      field.member);
}

std::optional<Value> value_from_json(const Field& field, const json& j) {
  if (std::holds_alternative<std::string Settings::*>(field.member)) {
    if (j.is_string()) return j.get<std::string>();
  } else if (std::holds_alternative<double Settings::*>(field.member)) {
    if (j.is_number()) return j.get<double>();
  } else if (j.is_boolean()) {
    return j.get<bool>();
  }
  return std::nullopt;
}

std::optional<double> number_from_text(std::string_view text) {
  double number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

std::optional<bool> switch_from_text(std::string_view text) {
  for (std::string_view yes : {"yes", "true", "on", "1"})
    if (text == yes) return true;
  for (std::string_view no : {"no", "false", "off", "0"})
    if (text == no) return false;
  return std::nullopt;
}

std::optional<Value> value_from_text(const Field& field, const std::string& text) {
  if (std::holds_alternative<std::string Settings::*>(field.member)) return text;
  if (std::holds_alternative<double Settings::*>(field.member)) {
    if (auto number = number_from_text(text)) return *number;
    return std::nullopt;
  }
  if (auto on = switch_from_text(text)) return *on;
  return std::nullopt;
}

void store(const Field& field, Settings& settings, Value value) {
  std::visit(
      [&](auto Settings::*member) {
        using T = std::remove_reference_t<decltype(settings.*member)>;
        settings.*member = std::get<T>(std::move(value));
      },
      field.member);
}

// Control characters and non-ASCII bytes (the reader quotes raw input) become '?'.
std::string ascii_only(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return out;
}

// The line of each key of the top-level object, in text that is valid JSON.
std::map<std::string, int, std::less<>> top_level_key_lines(std::string_view text) {
  std::map<std::string, int, std::less<>> lines;
  int line = 1;
  int depth = 0;
  bool expect_key = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '"') {
      const std::size_t start = ++i;
      for (; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      if (depth == 1 && expect_key) lines[std::string(text.substr(start, i - start))] = line;
      expect_key = false;
    } else if (c == '{' || c == '[') {
      ++depth;
      expect_key = c == '{' && depth == 1;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expect_key = true;
    }
  }
  return lines;
}

// "line 3, column 7: not valid JSON: ..." from the reader's message. A number too large for a
// double comes without a place: "not valid JSON: number overflow parsing '1e309'".
std::string syntax_fault(const json::exception& e) {
  std::string_view what = e.what();
  if (auto id_end = what.find("] "); what.starts_with('[') && id_end != std::string_view::npos)
    what.remove_prefix(id_end + 2);
  const std::string_view lead = "parse error at ";
  auto at = what.find(lead);
  auto colon = at == std::string_view::npos ? at : what.find(": ", at);
  if (colon == std::string_view::npos) return "not valid JSON: " + ascii_only(what);
  auto where = what.substr(at + lead.size(), colon - at - lead.size());
  return ascii_only(where) + ": not valid JSON: " + ascii_only(what.substr(colon + 2));
}

struct FileText {
  std::string text;
  bool found = false;
  std::string error;
};

// Reads a regular file of at most Settings::kMaxFileBytes: a pipe or a device (a FIFO that
// never ends, /dev/zero) is refused, not read. A default file that is missing is no fault.
FileText read_settings_file(const fs::path& file, bool named) {
  FileBytes read = RegularFile::read(file, Settings::kMaxFileBytes);
  if (read.fault == FileFault::Missing && !named) return {};
  if (read.fault == FileFault::TooLarge) read.error += "; a settings file is a few lines";
  return {std::move(read.bytes), read.ok(), std::move(read.error)};
}

// Applies the settings file's keys to settings; empty on success, else the fault.
std::string apply_file(const std::string& text, Settings& settings,
                       std::vector<std::string>& warnings, const std::string& prefix) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "the file is empty";
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {  // a parse error, or a number out of range
    return syntax_fault(e);
  }
  if (!root.is_object()) return "must hold one JSON object, { \"Key\": value, ... }";
  const auto lines = top_level_key_lines(text);
  auto where = [&](const std::string& key) {
    auto it = lines.find(key);
    return it == lines.end() ? std::string() : "line " + std::to_string(it->second) + ": ";
  };
  for (const auto& [key, value] : root.items()) {
    const Field* field = field_by(&Field::key, key);
    if (!field) {
      warnings.push_back(prefix + where(key) + "unknown key \"" + ascii_only(key) + "\" ignored");
      continue;
    }
    auto typed = value_from_json(*field, value);
    if (auto why = fault(*field, typed); !why.empty()) return where(key) + "\"" + key + "\" " + why;
    store(*field, settings, std::move(*typed));
  }
  return {};
}

struct FlagValue {
  const Field* field;
  std::string value;
};

struct ParsedArgs {
  std::vector<FlagValue> flags;
  std::optional<std::string> settings_file;
  std::vector<std::string> rest;
  std::string error;
};

ParsedArgs parse_args(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const Field* field = field_by(&Field::flag, name);
    if (!field && name != kSettingsFlag) {
      parsed.rest.push_back(arg);
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      parsed.error = std::string(name) + " needs a value";
      return parsed;
    }
    if (field)
      parsed.flags.push_back({field, std::move(value)});
    else
      parsed.settings_file = std::move(value);
  }
  return parsed;
}

std::string apply_flags(const std::vector<FlagValue>& flags, Settings& settings) {
  for (const auto& [field, text] : flags) {
    auto typed = value_from_text(*field, text);
    if (auto why = fault(*field, typed); !why.empty())
      return std::string(field->flag) + " " + why + " (got \"" + ascii_only(text) + "\")";
    store(*field, settings, std::move(*typed));
  }
  return {};
}

std::string default_text(const Field& field) {
  static const Settings defaults;
  return std::visit(
      [](auto Settings::*member) {
        std::ostringstream out;
        if constexpr (std::is_same_v<decltype(member), bool Settings::*>)
          out << (defaults.*member ? "yes" : "no");
        else
          out << defaults.*member;
        return out.str();
      },
      field.member);
}

// Reads the named file, else the default one when it can be located, into result; the
// error line, empty when the file was read or may be left out.
std::string apply_settings_file(SettingsLoad& result, const std::optional<std::string>& named,
                                const Environment& env) {
  if (named) {
    result.file = *named;
  } else {
    auto file = Folders::settings_file(env);
    if (!file.error.empty()) {
      // The default file is optional: with nowhere to look for it, the defaults hold.
      result.warnings.push_back("settings: no settings file read: " + file.error +
                                "; name one with --settings FILE");
      return {};
    }
    result.file = file.path;
  }
  const std::string prefix = "settings: " + result.file.string() + ": ";
  FileText file = read_settings_file(result.file, named.has_value());
  if (!file.error.empty()) return prefix + file.error;
  if (!file.found) return {};
  auto why = apply_file(file.text, result.settings, result.warnings, prefix);
  return why.empty() ? why : prefix + why;
}

}  // namespace

SettingsLoad Settings::load(const std::vector<std::string>& args, const Environment& env) {
  SettingsLoad result;
  ParsedArgs parsed = parse_args(args);
  result.rest = std::move(parsed.rest);
  std::string argument_fault = parsed.error;
  if (argument_fault.empty()) {
    result.error = apply_settings_file(result, parsed.settings_file, env);
    if (!result.error.empty()) return result;
    argument_fault = apply_flags(parsed.flags, result.settings);
  }
  if (!argument_fault.empty()) {
    result.error = "settings: " + argument_fault;
    result.error_in_arguments = true;
  }
  return result;
}

std::string Settings::usage() {
  std::ostringstream out;
  out << "Settings (flag VALUE or flag=VALUE; [Key] in settings.json; flags win over the file):\n";
  out << "  --settings FILE                       settings file instead of "
         "$XDG_CONFIG_HOME/brenvale/settings.json\n";
  for (const Field& field : kFields) {
    std::string left = std::string(field.flag) + " " + std::string(field.value_name);
    out << "  " << left << std::string(left.size() < 38 ? 38 - left.size() : 1, ' ') << field.help
        << " [" << field.key << "]";
    if (auto value = default_text(field); !value.empty()) out << " (default " << value << ")";
    out << "\n";
  }
  return out.str();
}

void Settings::fill_addresses(const std::string& embedded_host) {
  if (asset_host.empty()) asset_host = embedded_host;
  if (assets_url.empty()) assets_url = asset_host + kCatalogPath;
  if (notification_url.empty()) notification_url = "http://" + asset_host + kNotificationsPath;
  if (promotion_url.empty()) promotion_url = "http://" + asset_host + kPromotionsPath;
}

}  // namespace brenvale
