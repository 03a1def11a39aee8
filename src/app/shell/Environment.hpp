// A snapshot of environment variables, so folder and settings resolution can be tested with
// an environment of the test's own instead of the process's.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace brenvale {

class Environment {
 public:
  // An environment holding exactly these variables.
  explicit Environment(std::map<std::string, std::string> variables = {});
  // An environment of these variables, written as {{"HOME", "/home/u"}, ...}.
  Environment(std::initializer_list<std::pair<const std::string, std::string>> variables);
  // A copy of the running process's environment.
  static Environment from_process();

  // The variable's value; nothing when it is not set.
  std::optional<std::string> get(const std::string& name) const;
  // The value, or nothing when the variable is unset or empty (as the XDG rules read them).
  std::optional<std::string> get_non_empty(const std::string& name) const;

 private:
  std::map<std::string, std::string> variables_;
};

}  // namespace brenvale
