// Animator parameters.
#include "platform/engine/ui/Animator.hpp"

#include <nlohmann/json.hpp>

namespace brenvale {

// Keeps flags by name, a name never set reading as false without being added; set_bool() stores
// the value before running the handler, which therefore sees the new state.
bool Animator::get_bool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

void Animator::set_bool(const std::string& name, bool value) {
  params_[name] = value;
  if (handler_) handler_(*this, name, value);
  changed();
}

void Animator::dump(nlohmann::json& out) const {
  auto p = nlohmann::json::object();
  for (const auto& [k, v] : params_) p[k] = v;
  out["parameters"] = p;
}

}  // namespace brenvale
