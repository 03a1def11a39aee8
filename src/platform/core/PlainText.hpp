// The small text of messages, keys and names: ASCII case (other bytes, UTF-8 among them, stay
// as they are), a number as a person reads it, and a list as a sentence writes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

class PlainText {
 public:
  static std::string upper(std::string text);
  static std::string lower(std::string text);
  // Equal but for the case of ASCII letters.
  static bool same_ignoring_case(std::string_view a, std::string_view b);
  // As a stream writes it: "0.5", "3", "1e+06".
  static std::string number(double value);
  // "a, b, c"; empty for none.
  static std::string listed(const std::vector<std::string>& names);
};

}  // namespace brenvale
