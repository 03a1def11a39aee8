// ASCII case by hand, so the process's C locale never changes what a key or a message reads.
#include "platform/core/PlainText.hpp"

#include <algorithm>
#include <sstream>

namespace brenvale {

namespace {

// Rewrites and compares text one byte at a time and formats numbers and lists for messages. The
// case methods share these two helpers, which pass bytes outside the ASCII letters through
// unchanged.
char upper_of(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower_of(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string PlainText::upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), upper_of);
  return text;
}

std::string PlainText::lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), lower_of);
  return text;
}

bool PlainText::same_ignoring_case(std::string_view a, std::string_view b) {
  // Given both ends, std::equal returns false for texts of different lengths.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lower_of(x) == lower_of(y); });
}

std::string PlainText::number(double value) {
  std::ostringstream out;
  // Default stream precision keeps six significant digits: 1234567 reads 1.23457e+06.
  out << value;
  return out.str();
}

std::string PlainText::listed(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
  return all;
}

}  // namespace brenvale
