// The panel state of the editor screen: which panel is in front, as one static code that the
// back key reads. Its back-key handling is not here yet; the key does what it did before.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Backevent : public Cloneable<Backevent> {
 public:
  // The codes of STATUS.
  static constexpr int STARTPANEL = 0;       // the logo step, nothing else open
  static constexpr int MYCREATION = 1;       // the saved-logo gallery is open
  static constexpr int FONTCREATION = 2;     // the styling step
  static constexpr int FINISHPANEL = 3;      // the finish step
  static constexpr int CATEGORYOPENNED = 4;  // a category's pictures are listed

  // The panel in front; STARTPANEL when a screen starts.
  static inline int STATUS = STARTPANEL;
  // Back to the start value (screen reloads, tests). Done when a Backevent goes, so the
  // next editor screen starts at the logo step.
  static void reset_statics();
  ~Backevent() override;

  std::string type_name() const override { return "Backevent"; }
  void dump(nlohmann::json& out) const override;
};

}  // namespace brenvale
