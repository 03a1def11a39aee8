#include "app/shell/SettingsFile.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/Folders.hpp"
#include "app/shell/SettingsFields.hpp"
#include "platform/core/RegularFile.hpp"
#include "platform/services/data/JsonReader.hpp"

namespace brenvale {
namespace fs = std::filesystem;

namespace {

// The settings of the file's keys, as JsonReader walks them (by name); the first value that
// does not fit is the fault, "line 3: "AdsFill" must be a number from 0 to 1", and ends the walk.
struct SettingsDocument {
  Settings settings;
  std::string fault;
  std::vector<std::string> unknown;  // "line 3: unknown key "AssetUrl" ignored"

  void read_json(JsonReader& r) {
    for (const std::string& key : r.keys()) {
      if (!fault.empty()) return;
      const int line = r.line_of(key);
      const std::string where = line > 0 ? "line " + std::to_string(line) + ": " : "";
      const SettingsFields::Field* field = SettingsFields::by_key(key);
      if (!field) {
        unknown.push_back(where + "unknown key \"" + SettingsFields::shown(key) + "\" ignored");
      } else if (std::string why = take(r, key, *field); !why.empty()) {
        fault = where + "\"" + key + "\" " + why;
      }
    }
  }

  // Stores the key's value in the field; what the value must be when it does not fit.
  std::string take(JsonReader& r, const std::string& key, const SettingsFields::Field& field) {
    std::optional<SettingsFields::Value> value;
    std::visit(
        [&](auto Settings::*member) {
          auto taken = settings.*member;
          if (r.take(key, taken)) value = std::move(taken);
        },
        field.member);
    std::string why = field.fault(value);
    if (why.empty()) field.store(settings, std::move(*value));
    return why;
  }
};

// "line 3, column 7: not valid JSON: ..." from the parser's message. A number too large for a
// double comes without a place: "not valid JSON: number overflow parsing '1e309'".
std::string syntax_fault(std::string_view what) {
  if (auto id_end = what.find("] "); what.starts_with('[') && id_end != std::string_view::npos)
    what.remove_prefix(id_end + 2);
  const std::string_view lead = "parse error at ";
  auto at = what.find(lead);
  auto colon = at == std::string_view::npos ? at : what.find(": ", at);
  if (colon == std::string_view::npos) return "not valid JSON: " + SettingsFields::shown(what);
  auto where = what.substr(at + lead.size(), colon - at - lead.size());
  return SettingsFields::shown(where) +
         ": not valid JSON: " + SettingsFields::shown(what.substr(colon + 2));
}

// The settings of text over the defaults, into load; the fault, empty on success.
std::string apply(const std::string& text, SettingsLoad& load, const std::string& prefix) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "the file is empty";
  JsonParsed<SettingsDocument> parsed = JsonReader::parse<SettingsDocument>(text);
  if (!parsed) {
    if (std::string_view error = parsed.error; error.starts_with(JsonReader::kNotJson))
      return syntax_fault(error.substr(JsonReader::kNotJson.size()));
    return "must hold one JSON object, { \"Key\": value, ... }";
  }
  for (const std::string& unknown : parsed.value->unknown)
    load.warnings.push_back(prefix + unknown);
  if (!parsed.value->fault.empty()) return parsed.value->fault;
  load.settings = std::move(parsed.value->settings);
  return {};
}

struct FileText {
  std::string text;
  bool found = false;
  std::string error;
};

// Reads a regular file of at most kMaxFileBytes: a pipe or a device (a FIFO that never ends,
// /dev/zero) is refused, not read. A default file that is missing is no fault.
FileText read_bounded(const fs::path& file, bool named) {
  FileBytes read = RegularFile::read(file, SettingsFile::kMaxFileBytes);
  if (read.fault == FileFault::Missing && !named) return {};
  if (read.fault == FileFault::TooLarge) read.error += "; a settings file is a few lines";
  return {std::move(read.bytes), read.ok(), std::move(read.error)};
}

}  // namespace

SettingsLoad SettingsFile::read(const std::optional<std::string>& named, const Environment& env) {
  SettingsLoad load;
  if (named) {
    load.file = *named;
  } else {
    auto file = Folders::settings_file(env);
    if (!file.error.empty()) {
      // The default file is optional: with nowhere to look for it, the defaults hold.
      load.warnings.push_back("settings: no settings file read: " + file.error +
                              "; name one with --settings FILE");
      return load;
    }
    load.file = file.path;
  }
  const std::string prefix = "settings: " + load.file.string() + ": ";
  FileText file = read_bounded(load.file, named.has_value());
  std::string fault = file.error;
  if (fault.empty() && file.found) fault = apply(file.text, load, prefix);
  if (!fault.empty()) load.error = prefix + fault;
  return load;
}

}  // namespace brenvale
