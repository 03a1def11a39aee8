#include "app/shell/LogoFileName.hpp"

#include "platform/services/system/FileNames.hpp"

namespace brenvale {

namespace {

bool reserved(unsigned char c) {
  return c < 0x20 || c == 0x7f ||
         std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// The length of the UTF-8 sequence that lead starts; 0 for a byte no sequence starts with.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool LogoFileName::valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = sequence_length(lead);
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    if (n > 1) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (lead == 0xE0 && second < 0xA0) return false;  // overlong
      if (lead == 0xED && second > 0x9F) return false;  // a surrogate
      if (lead == 0xF0 && second < 0x90) return false;  // overlong
      if (lead == 0xF4 && second > 0x8F) return false;  // past U+10FFFF
    }
    i += n;
  }
  return true;
}

std::string LogoFileName::from_text(std::string_view text, std::string_view ending) {
  std::string name;
  for (char c : text) name += reserved(static_cast<unsigned char>(c)) ? '_' : c;
  auto is_trimmed = [](char c) { return c == ' ' || c == '.' || c == '_' || c == '\t'; };
  while (!name.empty() && is_trimmed(name.front())) name.erase(name.begin());
  while (!name.empty() && is_trimmed(name.back())) name.pop_back();
  if (name.size() > kLongest) {
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name.empty() ? name : name + std::string(ending);
}

std::string LogoFileName::fault(std::string_view name) {
  if (!is_plain_name(name) || name.find('\\') != std::string_view::npos)
    return "the file name \"" + std::string(name) +
           "\" is not a plain name in the output folder (no folders, no \"..\")";
  if (name.starts_with('.')) return "the file name \"" + std::string(name) + "\" is hidden";
  if (!has_extension(name, ".png") && !has_extension(name, ".jpg") && !has_extension(name, ".jpeg"))
    return "the file name \"" + std::string(name) + "\" must end in .png, .jpg or .jpeg";
  return {};
}

}  // namespace brenvale
