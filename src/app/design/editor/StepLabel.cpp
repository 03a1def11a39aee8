// Step names.
#include "app/design/editor/StepLabel.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "screens/Backevent.hpp"

namespace brenvale {

// Turns the panel state shared through Backevent::STATUS into the step's line, which on_update
// writes each frame to the text view on its own node, if it has one.
const char* StepLabel::words(int status) {
  switch (status) {
    case Backevent::FONTCREATION:
      return "STEP 2 OF 3  -  STYLE";
    case Backevent::FINISHPANEL:
      return "STEP 3 OF 3  -  SAVE";
    case Backevent::CATEGORYOPENNED:
      return "STEP 1 OF 3  -  CHOOSE AN EMBLEM";
    // A state without a case of its own reads as step 1.
    default:
      return "STEP 1 OF 3  -  EMBLEM AND TEXT";
  }
}

void StepLabel::on_update() {
  if (auto* text = node().get_component<TextView>()) text->set_text(words(Backevent::STATUS));
}

}  // namespace brenvale
