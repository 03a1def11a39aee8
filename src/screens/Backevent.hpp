// The panel state of the editor screen (which panel is in front, as one static code) and the
// back key, which steps back by it. When its screen starts it also hides the status bar and
// has the window pan over the soft keyboard (Android only; the desktop makes no bridge call).
#pragma once

#include <functional>

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class AnimationManager;
class Button;
class MyCreationManager;

class Backevent : public Cloneable<Backevent> {
 public:
  // The codes of STATUS.
  static constexpr int STARTPANEL = 0;       // the logo step, nothing else open
  static constexpr int MYCREATION = 1;       // the saved-logo gallery is open
  static constexpr int FONTCREATION = 2;     // the styling step
  static constexpr int FINISHPANEL = 3;      // the finish step
  static constexpr int CATEGORYOPENNED = 4;  // a category's pictures are listed

  // The window's soft-input mode set at start: adjust-pan.
  static constexpr int kSoftInputAdjustPan = 32;

  // The panel in front; STARTPANEL when a screen starts.
  static inline int STATUS = STARTPANEL;
  // Back to the start value (screen reloads, tests). Done when a Backevent goes, so the
  // next editor screen starts at the logo step.
  static void reset_statics();
  ~Backevent() override;

  // Found in the scene when the screen starts (an falls back on AnimationManager::instance).
  Handle<AnimationManager> an;
  Handle<MyCreationManager> mycreation;
  // Set by the design: its click actions run on the back key in the logo step.
  Handle<Button> btn;
  // Set by the design: closes what lies over the panel in front (a prompt, an open drop-down)
  // and says whether there was something; the back key then goes no further. Empty for none.
  std::function<bool()> close_front;

  // The back key: first close_front; else by STATUS: the logo step runs btn and unmarks the
  // chosen category; the gallery closes; the styling and finish steps go back to the logo
  // step; an open category is lowered. Each writes the code to the log; all but unknown codes
  // end at STARTPANEL.
  void back();

  void on_start() override;
  void on_update() override;
  std::string type_name() const override { return "Backevent"; }
  void dump(nlohmann::json& out) const override;

 private:
  // Status bar and soft-input mode. A failed Android call is logged and the start goes on,
  // so the back key still finds its controllers.
  void prepare_window();
  void set_soft_input_mode();
  // Hides the chosen mark of the chosen category's button; TMPCAT keeps its value.
  void unmark_chosen_category();
};

}  // namespace brenvale
