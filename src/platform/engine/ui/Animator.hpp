// An animator: named boolean parameters. The screen design reacts to them (moving a toggle's
// knob, showing an overlay) through a handler that runs whenever a parameter changes.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Animator : public Cloneable<Animator> {
 public:
  using Handler = std::function<void(Animator&, const std::string& name, bool value)>;

  bool get_bool(const std::string& name) const;
  void set_bool(const std::string& name, bool value);
  const std::map<std::string, bool>& parameters() const { return params_; }
  void on_change(Handler h) { handler_ = std::move(h); }

  std::string type_name() const override { return "Animator"; }
  void dump(nlohmann::json& out) const override;

 private:
  std::map<std::string, bool> params_;
  Handler handler_;
};

}  // namespace brenvale
