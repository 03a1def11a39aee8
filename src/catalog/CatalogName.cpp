// The checks on a catalog entry's Name.
#include "catalog/CatalogName.hpp"

#include <algorithm>
#include <array>

#include "platform/core/Json.hpp"
#include "platform/core/Utf8.hpp"

namespace brenvale {

namespace {

// The last saved picture's path and the rate counter (the saved feedback keeps both).
constexpr std::array<std::string_view, 2> kAppKeys = {"path", "rate"};

}  // namespace

std::optional<std::string> CatalogName::refusal(std::string_view name,
                                                const std::vector<std::string>& taken) {
  if (name.empty()) return "its name is empty";
  if (leads_out(name)) return "its name leads out of the asset folder";
  if (has_control_character(name)) return "its name holds a control character";
  if (std::ranges::find(kAppKeys, name) != kAppKeys.end() ||
      std::ranges::find(taken, name) != taken.end())
    return "its name is a preference key the app keeps";
  return std::nullopt;
}

std::string CatalogName::quoted(std::string_view name) {
  // JSON escapes the C0 controls; DEL and the C1 controls get the same escape, since some
  // readers take U+0085 for a line break.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string json = nlohmann::json(std::string(name))
                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  for (std::size_t i = 0; i < json.size(); ++i) {
    std::size_t length = Utf8::control(json, i);
    if (length == 0) {
      out += json[i];
      continue;
    }
    auto code = static_cast<unsigned char>(json[i + length - 1]);  // 7F, or 80 to 9F
    out += "\\u00";
    out += kHex[code >> 4];
    out += kHex[code & 0xF];
    i += length - 1;
  }
  return out;
}

bool CatalogName::leads_out(std::string_view name) {
  if (name.front() == '/' || name.find('\\') != std::string_view::npos) return true;
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool CatalogName::has_control_character(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i)
    if (Utf8::control(name, i) > 0) return true;
  return false;
}

}  // namespace brenvale
