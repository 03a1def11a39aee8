// The top bar's line that says which step is in front, read from the panel state each frame
// (the text view redraws only when the words change).
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class StepLabel : public Cloneable<StepLabel> {
 public:
  // The words for a panel state.
  static const char* words(int status);
  void on_update() override;
  std::string type_name() const override { return "StepLabel"; }
};

}  // namespace brenvale
