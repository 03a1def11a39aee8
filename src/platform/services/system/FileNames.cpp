/*
 * Judges names by their text alone, without looking at the disk.
 */
#include "platform/services/system/FileNames.hpp"

#include "platform/core/PlainText.hpp"

namespace brenvale {

bool is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool has_extension(std::string_view name, std::string_view extension) {
  // Must come first: for a shorter name the subtraction below would wrap round to a huge position.
  if (name.size() < extension.size()) return false;
  auto tail = name.substr(name.size() - extension.size());
  return PlainText::same_ignoring_case(tail, extension);
}

}  // namespace brenvale
