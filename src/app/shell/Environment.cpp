/*
 * Holds a copy of the environment variables in a map, taken from the process or given by the
 * caller. Lookups read only that copy, so later changes to the process's environment do not show.
 */
#include "app/shell/Environment.hpp"

#include <cstring>
#include <utility>

// Declared outside the namespace so that it names the C library's variable.
extern char** environ;

namespace brenvale {

Environment::Environment(std::map<std::string, std::string> variables)
    : variables_(std::move(variables)) {}

Environment::Environment(std::initializer_list<std::pair<const std::string, std::string>> variables)
    : variables_(variables) {}

Environment Environment::from_process() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (!equals) continue;
    // Split at the first equals sign, so A=b=c gives A the value b=c. The cast gives both ends of
    // the range one type.
    variables.emplace(std::string(const_cast<const char*>(*entry), equals),
                      std::string(equals + 1));
  }
  return Environment(std::move(variables));
}

std::optional<std::string> Environment::get(const std::string& name) const {
  auto it = variables_.find(name);
  if (it == variables_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Environment::get_non_empty(const std::string& name) const {
  auto value = get(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

}  // namespace brenvale
