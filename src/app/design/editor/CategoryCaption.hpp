// The name under a category button's icon. It sits on a child of the button template, so
// every clone carries it; when the clone starts it shows the name its button was given (the
// catalog names each button after its category), and the built-in category's its own.
#pragma once

#include <string>

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class CategoryCaption : public Cloneable<CategoryCaption> {
 public:
  // The name of the built-in category's button, and what its caption says instead.
  std::string builtin_name = "Builtin";
  std::string builtin_caption = "Mascots";

  void on_start() override;
  std::string type_name() const override { return "CategoryCaption"; }
};

}  // namespace brenvale
