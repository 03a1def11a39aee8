/*
 * Makes file names from logo text and checks names that were given. from_text repairs what it can
 * and returns an empty name if nothing is left, while fault changes nothing and reports the first
 * problem it finds.
 */
#include "app/shell/LogoFileName.hpp"

#include "platform/core/Utf8.hpp"
#include "platform/services/system/FileNames.hpp"

namespace brenvale {

namespace {

bool reserved(char c) {
  return std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

}  // namespace

std::string LogoFileName::from_text(std::string_view text, std::string_view ending) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The result is used as the character's length in bytes, so a control character of several
    // bytes becomes a single "_".
    if (const std::size_t control = Utf8::control(text, i)) {
      name += '_';
      i += control - 1;
    } else {
      name += reserved(text[i]) ? '_' : text[i];
    }
  }
  auto is_trimmed = [](char c) { return c == ' ' || c == '.' || c == '_' || c == '\t'; };
  while (!name.empty() && is_trimmed(name.front())) name.erase(name.begin());
  while (!name.empty() && is_trimmed(name.back())) name.pop_back();
  // The limit applies before ending is added: a full 120 bytes plus ".png" makes 124.
  name.resize(Utf8::whole_prefix(name, kLongest));
  return name.empty() ? name : name + std::string(ending);
}

std::string LogoFileName::fault(std::string_view name) {
  if (!is_plain_name(name) || name.find('\\') != std::string_view::npos)
    return "the file name \"" + std::string(name) +
           "\" is not a plain name in the output folder (no folders, no \"..\")";
  if (name.starts_with('.')) return "the file name \"" + std::string(name) + "\" is hidden";
  for (std::size_t i = 0; i < name.size(); ++i)
    if (Utf8::control(name, i) > 0)
      return "the file name \"" + std::string(name) +
             "\" holds a control character (a line break, a tab, an escape ...)";
  if (!has_extension(name, ".png") && !has_extension(name, ".jpg") && !has_extension(name, ".jpeg"))
    return "the file name \"" + std::string(name) + "\" must end in .png, .jpg or .jpeg";
  return {};
}

}  // namespace brenvale
