// The panel state and the back key.
#include "screens/Backevent.hpp"

#include "catalog/AssetManager.hpp"
#include "gallery/MyCreationManager.hpp"
#include "platform/core/Json.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/services/system/AndroidBridge.hpp"
#include "platform/services/system/SystemBar.hpp"
#include "screens/AnimationManager.hpp"
#include "workspace/DumpJson.hpp"

namespace brenvale {

namespace {

// The chosen mark of a category button is its second child.
constexpr std::size_t kChosenMark = 1;

}  // namespace

void Backevent::reset_statics() {
  STATUS = STARTPANEL;
}

Backevent::~Backevent() {
  reset_statics();
}

void Backevent::on_start() {
  prepare_window();
  an = engine()->find_component<AnimationManager>(true);
  mycreation = engine()->find_component<MyCreationManager>(true);
}

void Backevent::prepare_window() {
  if (SystemBar* bar = engine()->service<SystemBar>()) bar->hide_status_bar();
  set_soft_input_mode();
}

void Backevent::set_soft_input_mode() {
  AndroidBridge* bridge = engine()->service<AndroidBridge>();
  if (!bridge || !bridge->is_android()) return;
  auto activity = bridge->current_activity();
  // Each call needs the value the one before it gave, so the first failure is logged and ends the
  // setup.
  if (!activity.ok()) return log().error("Backevent: " + activity.error);
  auto window = bridge->get_window(activity.value);
  if (!window.ok()) return log().error("Backevent: " + window.error);
  BridgeStatus set = bridge->set_soft_input_mode(window.value, kSoftInputAdjustPan);
  if (!set.ok()) log().error("Backevent: " + set.error);
}

void Backevent::on_update() {
  if (engine()->back_key_down()) back();
}

void Backevent::back() {
  // When it closed something, STATUS stays as it is and no code is logged.
  if (close_front && close_front()) return;
  if (!an) an = AnimationManager::instance;
  // The state the key was pressed in is the one logged, whatever btn's actions change.
  const std::string code = std::to_string(STATUS);
  switch (STATUS) {
    case STARTPANEL:
      // The one known code whose case does not assign STATUS: a state that btn's actions set stays
      // in force.
      if (btn) btn->click();
      log().log(code);
      unmark_chosen_category();
      break;
    case MYCREATION:
      if (mycreation && mycreation->mycreationpanel) mycreation->mycreationpanel->set_active(false);
      // Tested apart from the panel, so the pictures are released even when the gallery has no
      // panel set.
      if (mycreation) mycreation->release_pictures();
      log().log(code);
      STATUS = STARTPANEL;
      break;
    case FONTCREATION:
    case FINISHPANEL:
      log().log(code);
      // backanim goes to the logo step from either panel but leaves STATUS to its caller, so it is
      // set here: 2 or 3 is logged, then STATUS becomes 0.
      if (an) an->backanim();
      STATUS = STARTPANEL;
      break;
    case CATEGORYOPENNED:
      log().log(code);
      if (an) an->logopaneldown();
      // Set even when no AnimationManager was found, so the next press is handled as in the logo
      // step.
      STATUS = STARTPANEL;
      break;
    default:
      break;
  }
}

void Backevent::unmark_chosen_category() {
  const Handle<Node>& chosen = AssetManager::TMPCAT;
  // The handle is empty when no category is chosen, and the mark sits at index 1, so a button with
  // one child or none is left alone.
  if (chosen && chosen->child_count() > kChosenMark) chosen->child(kChosenMark)->set_active(false);
}

void Backevent::dump(nlohmann::json& out) const {
  using namespace dump_json;
  out["STATUS"] = STATUS;
  out["an"] = path(an);
  out["mycreation"] = path(mycreation);
  out["btn"] = path(btn);
  out["close_front"] = static_cast<bool>(close_front);
}

}  // namespace brenvale
