#include "app/shell/SettingsFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/shell/Folders.hpp"
#include "app/shell/SettingsFields.hpp"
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

// Closes a descriptor whichever way the read returns.
struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

std::string errno_text(int err) {
  return std::error_code(err, std::generic_category()).message();
}

// Reads a regular file of at most kMaxFileBytes. Opened without blocking and then checked,
// so a pipe or a device (a FIFO that never ends, /dev/zero) is refused, not read.
FileText read_bounded(const fs::path& file, bool named) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return named ? FileText{{}, false, "no such file"} : FileText{};
    return {{}, false, "cannot be read: " + errno_text(errno)};
  }
  FdCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {{}, false, "cannot be read: " + errno_text(errno)};
  if (S_ISDIR(info.st_mode)) return {{}, false, "is a folder, not a file"};
  if (!S_ISREG(info.st_mode)) return {{}, false, "is not a regular file (a pipe or a device)"};
  const std::size_t most = SettingsFile::kMaxFileBytes;
  const std::string too_large =
      "is larger than " + std::to_string(most) + " bytes; a settings file is a few lines";
  if (static_cast<std::uintmax_t>(info.st_size) > most) return {{}, false, too_large};
  // The size may change while it is read; the cap holds for the bytes actually read.
  std::string text(most + 1, '\0');
  std::size_t length = 0;
  while (length < text.size()) {
    const ssize_t n = ::read(fd, text.data() + length, text.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {{}, false, "cannot be read: " + errno_text(errno)};
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  if (length > most) return {{}, false, too_large};
  text.resize(length);
  return {std::move(text), true, {}};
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
