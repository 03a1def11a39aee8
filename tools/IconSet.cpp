// Only plain path elements are let through: a body with anything else (a link, an entity, a
// script, an embedded picture) is refused, so rendering an icon never reaches outside it.
#include "tools/IconSet.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace brenvale::tools {

namespace fs = std::filesystem;

namespace {

// icons.json of 1.2.4 is 6.5 MB; info.json under 1 KB.
constexpr std::uintmax_t kMostIconsBytes = 32u << 20;
constexpr std::uintmax_t kMostInfoBytes = 64u << 10;
// Checked per icon when its body is asked for, not at load, so one oversized body costs that icon
// alone and not the set.
constexpr std::size_t kMostBodyBytes = 256u << 10;

// Success shows only in error staying empty: an empty file also returns "", and is then turned
// down by load as JSON that does not parse.
std::string read_bounded(const fs::path& path, std::uintmax_t most, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = path.string() + ": not a regular file (run tools/fetch-game-icons)";
    return "";
  }
  // When the size cannot be read, file_size returns the largest uintmax_t, so that case is refused
  // here too.
  if (fs::file_size(path, ec) > most) {
    error = path.string() + ": larger than " + std::to_string(most) + " bytes";
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) error = "cannot read " + path.string();
  return text.str();
}

// Whether body is a run of <path .../> elements and nothing else.
bool only_paths(const std::string& body) {
  if (body.size() > kMostBodyBytes) return false;
  // An entity could spell "href" or "url(" in a form the plain text searches below do not see.
  if (body.find_first_of("&") != std::string::npos) return false;
  std::size_t at = 0;
  while (at < body.size()) {
    if (body.compare(at, 6, "<path ") != 0) return false;
    std::size_t end = body.find("/>", at);
    if (end == std::string::npos) return false;
    // Searching from 1 skips the element's own "<". In <path d="M0 0"><g/> the first "/>" belongs
    // to the g, so the second "<" inside the cut gives it away.
    const std::string element = body.substr(at, end - at);
    if (element.find('<', 1) != std::string::npos || element.find("href") != std::string::npos ||
        element.find("url(") != std::string::npos)
      return false;
    // The next element must start right here: even a space or line break between two paths fails
    // the compare.
    at = end + 2;
  }
  return !body.empty();
}

// A missing key and a value of the wrong type both give "", which load reports as one failure. The
// contains checks come first because [] on a const object needs the key to exist.
std::string text_at(const nlohmann::json& j, const char* object, const char* key) {
  if (!j.contains(object) || !j[object].is_object()) return "";
  const nlohmann::json& o = j[object];
  return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : "";
}

}  // namespace

fs::path IconSet::default_dir() {
  return fs::path(BRENVALE_TOOLS_DIR) / "packages" / "game-icons";
}

std::string IconSet::load(const fs::path& dir) {
  std::string error;
  const std::string icons_text = read_bounded(dir / "icons.json", kMostIconsBytes, error);
  if (!error.empty()) return error;
  const std::string info_text = read_bounded(dir / "info.json", kMostInfoBytes, error);
  if (!error.empty()) return error;
  // With exceptions off, bad JSON becomes a discarded value, which is_object below rejects.
  const auto icons = nlohmann::json::parse(icons_text, nullptr, false);
  const auto info = nlohmann::json::parse(info_text, nullptr, false);
  if (!icons.is_object() || !icons.contains("icons") || !icons["icons"].is_object())
    return (dir / "icons.json").string() + ": not an icon set";
  if (!info.is_object()) return (dir / "info.json").string() + ": not JSON";
  // A missing width and height both read as 0, so they match each other and only the size_ <= 0
  // test stops them.
  size_ = icons.value("width", 0);
  if (size_ != icons.value("height", 0) || size_ <= 0 || size_ > 4096)
    return (dir / "icons.json").string() + ": the icons' box is not a square of sensible size";
  for (const auto& [name, icon] : icons["icons"].items())
    if (icon.is_object() && icon.contains("body") && icon["body"].is_string())
      bodies_[name] = icon["body"].get<std::string>();
  author_ = text_at(info, "author", "name");
  licence_ = text_at(info, "license", "title");
  if (author_.empty() || licence_.empty())
    return (dir / "info.json").string() + ": no author or licence";
  return "";
}

// Leaves error untouched on success, so pass in an empty string, as MascotPainter::paint does
// before testing it.
std::string IconSet::body(const std::string& name, std::string& error) const {
  auto found = bodies_.find(name);
  if (found == bodies_.end()) {
    error = "the icon set has no icon \"" + name + "\"";
    return "";
  }
  if (!only_paths(found->second)) {
    error = "icon \"" + name + "\" holds more than plain paths";
    return "";
  }
  return found->second;
}

}  // namespace brenvale::tools
