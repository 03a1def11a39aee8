#include "app/shell/LogoFileName.hpp"

#include "platform/core/Utf8.hpp"
#include "platform/services/system/FileNames.hpp"

namespace brenvale {

namespace {

bool reserved(unsigned char c) {
  return c < 0x20 || c == 0x7f ||
         std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// True for a C1 control, U+0080 to U+009F, written in UTF-8 as C2 80 to C2 9F.
bool c1_control(std::string_view text, std::size_t at) {
  if (static_cast<unsigned char>(text[at]) != 0xC2 || at + 1 >= text.size()) return false;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  return second >= 0x80 && second <= 0x9F;
}

}  // namespace

std::string LogoFileName::from_text(std::string_view text, std::string_view ending) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (c1_control(text, i)) {
      name += '_';
      ++i;
    } else {
      name += reserved(static_cast<unsigned char>(text[i])) ? '_' : text[i];
    }
  }
  auto is_trimmed = [](char c) { return c == ' ' || c == '.' || c == '_' || c == '\t'; };
  while (!name.empty() && is_trimmed(name.front())) name.erase(name.begin());
  while (!name.empty() && is_trimmed(name.back())) name.pop_back();
  name.resize(Utf8::whole_prefix(name, kLongest));
  return name.empty() ? name : name + std::string(ending);
}

std::string LogoFileName::fault(std::string_view name) {
  if (!is_plain_name(name) || name.find('\\') != std::string_view::npos)
    return "the file name \"" + std::string(name) +
           "\" is not a plain name in the output folder (no folders, no \"..\")";
  if (name.starts_with('.')) return "the file name \"" + std::string(name) + "\" is hidden";
  for (std::size_t i = 0; i < name.size(); ++i)
    if (static_cast<unsigned char>(name[i]) < 0x20 || name[i] == 0x7f || c1_control(name, i))
      return "the file name \"" + std::string(name) +
             "\" holds a control character (a line break, a tab, an escape ...)";
  if (!has_extension(name, ".png") && !has_extension(name, ".jpg") && !has_extension(name, ".jpeg"))
    return "the file name \"" + std::string(name) + "\" must end in .png, .jpg or .jpeg";
  return {};
}

}  // namespace brenvale
