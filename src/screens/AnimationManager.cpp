// Panel movements, drop-downs, the colour switch and the saved feedback.
#include "screens/AnimationManager.hpp"

#include "platform/core/Json.hpp"

#include "ads/AdsManager.hpp"

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "screens/Backevent.hpp"
#include "workspace/DumpJson.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

// Moves the screen's panels between the logo, styling and finish stages and runs the feedback
// after a save succeeds or fails. The state flag decides what nextanim does: false leads to
// styling, true to the finish panel, and backanim clears it. Panels slide by tweens while nodes
// are switched on and off at once, and timed feedback runs in tasks. Creation publishes the
// component as the shared instance; the start hook takes the handles of the other managers, which
// the later handlers rely on.
void AnimationManager::reset_statics() {
  instance.reset();
}

AnimationManager::~AnimationManager() {
  // If another manager has registered itself in on_create since, its handle is left in place; only
  // this component's own or an empty one is reset.
  if (!instance || instance.get() == this) reset_statics();
}

void AnimationManager::on_create() {
  instance = this;
}

void AnimationManager::on_start() {
  state = false;
  ui = Uimanager::instance;
  set_shown(back, false);
  move(logopanel, kLogoShown, kPanelSeconds);
  take_ads();
}

void AnimationManager::move(const Handle<Node>& panel, Vec2 target, float seconds) {
  if (panel) engine()->tweens().move_anchored(*panel, target, seconds);
}

void AnimationManager::take_ads() {
  ad = AdsManager::instance;
}

void AnimationManager::show_interstitial() {
  // The handle is read again before each showing, so an ads manager that was set or replaced after
  // on_start is the one used.
  take_ads();
  if (ad) ad->GameOver();
}

void AnimationManager::set_shown(const Handle<Node>& node, bool shown) {
  if (node) node->set_active(shown);
}

void AnimationManager::nextanim() {
  if (!state) {
    set_shown(back, true);
    move(logopanel, kLogoAway, kPanelSeconds);
    move(fontpanel, kStylingShown, kPanelSeconds);
    state = true;
    Backevent::STATUS = Backevent::FONTCREATION;
    return;
  }
  finish();
  show_interstitial();
  Backevent::STATUS = Backevent::FINISHPANEL;
}

void AnimationManager::finish() {
  move(finishpanel, kFinishShown, kPanelSeconds);
  set_shown(fontpanel, false);
  set_shown(edittext, false);
  set_shown(controlobjec, false);
  set_shown(next, false);
  clear_working_folder();
}

void AnimationManager::backanim() {
  state = false;
  set_shown(next, true);
  set_shown(back, false);
  // finish switches this panel off instead of moving it, so it is switched on again here and then
  // slid to its away place, from where nextanim can bring it in.
  set_shown(fontpanel, true);
  move(logopanel, kLogoShown, kPanelSeconds);
  move(fontpanel, kStylingAway, kPanelSeconds);
  move(finishpanel, kFinishAway, kPanelSeconds);
  if (ui) ui->showedittext();
  set_shown(btnpanel, true);
  clear_working_folder();
}

std::string AnimationManager::working_folder() const {
  Engine* e = engine();
  if (!e || e->data_dir().empty()) return {};
  return e->data_dir() + kWorkingFolder;
}

void AnimationManager::clear_working_folder() {
  // Without a data folder the path would name a folder at the root of the file system.
  std::string folder = working_folder();
  if (folder.empty()) {
    log().error("AnimationManager: no data folder, so no working folder to clear");
    return;
  }
  Uimanager::DeleteDirectory(folder);
}

void AnimationManager::set_saving_flag(const char* name, bool value) {
  if (saveanim) saveanim->set_bool(name, value);
}

void AnimationManager::Save() {
  set_not_saved_shown(false);
  set_saving_flag("saving", true);
}

void AnimationManager::not_saved(const std::string& why) {
  set_saving_flag("saved", false);
  set_saving_flag("saving", false);
  if (not_saved_why) not_saved_why->set_text(why);
  set_not_saved_shown(true);
  // The count is raised first and handed to the task. If a second failure comes within the delay,
  // the first task wakes holding 1 while the count is 2, and leaves the newer notice up for its
  // full time.
  start_task(hide_not_saved(++not_saved_count_));
}

FrameTask AnimationManager::hide_not_saved(int shown) {
  co_await Seconds{kNotSavedSeconds};
  if (shown == not_saved_count_) set_not_saved_shown(false);
}

void AnimationManager::set_not_saved_shown(bool shown) {
  if (not_saved_notice) not_saved_notice->set_active(shown);
}

void AnimationManager::Saved(const std::string& path) {
  if (auto* prefs = engine()->service<Preferences>()) prefs->set_string("path", path);
  start_task(Hidepanel());
}

// Counted from the start of the task, the saved flag goes up after 1 second, both flags go down
// after 3, and the rating count follows after 4, once the feedback is over.
FrameTask AnimationManager::Hidepanel() {
  co_await Seconds{1};
  set_saving_flag("saved", true);
  co_await Seconds{2};
  set_saving_flag("saved", false);
  set_saving_flag("saving", false);
  co_await Seconds{1};
  count_save_for_rating();
}

void AnimationManager::count_save_for_rating() {
  auto* prefs = engine()->service<Preferences>();
  if (!prefs) {
    log().error("AnimationManager: no preferences store for the rate counter");
    return;
  }
  int count = prefs->get_int("rate", 0);
  log().log("ratecount : " + std::to_string(count));
  if (count == 0) {
    if (ui && ui->Rateuspanel) ui->Rateuspanel->set_active(true);
    prefs->set_int("rate", 1);
    return;
  }
  // The stored value runs 0, 1, 2 and back to 0, since 2 + 1 == 3 writes 0. Starting from a
  // missing entry, which reads as 0, the rating panel is due at the first, fourth and seventh
  // counted save.
  prefs->set_int("rate", count + 1 == 3 ? 0 : count + 1);
}

// The open parameter is the caller's own flag, passed by reference. It is set at once, before the
// tweens end and even when a node is missing, so the next toggle starts from the new state.
void AnimationManager::set_drop(const Handle<Node>& arrow, const Handle<Node>& panel, bool& open,
                                bool to) {
  if (arrow) engine()->tweens().rotate(*arrow, {0, 0, to ? kArrowOpen : 0}, kDropSeconds);
  if (panel) engine()->tweens().scale_y(*panel, to ? 1.0f : 0.0f, kDropSeconds);
  open = to;
}

void AnimationManager::openpanel() {
  // The other drop-down is closed first, so opening one shuts the other; openWrapPanel does the
  // same the other way round.
  set_drop(wraparrow, wrapPanel, wrapstate, false);
  set_drop(clordroparrow, colorpanel, colorstate, !colorstate);
}

void AnimationManager::openWrapPanel() {
  set_drop(clordroparrow, colorpanel, colorstate, false);
  set_drop(wraparrow, wrapPanel, wrapstate, !wrapstate);
}

void AnimationManager::onecolor(int pos) {
  // Positions are multiples of one step: -1 gives minus one step, 0 gives x = 0 and 1 gives plus
  // one step. Other values are ignored.
  if (pos < -1 || pos > 1 || !switchcolor) return;
  engine()->tweens().move_anchored_x(*switchcolor, kSwitchStep * static_cast<float>(pos),
                                     kDropSeconds);
}

void AnimationManager::logopanelup() {
  move(logopanel, kLogoRaised, kPanelSeconds);
}

void AnimationManager::logopaneldown() {
  Backevent::STATUS = Backevent::STARTPANEL;
  move(logopanel, kLogoLowered, kPanelSeconds);
}

void AnimationManager::dump(nlohmann::json& out) const {
  using namespace dump_json;
  out["state"] = state;
  out["colorstate"] = colorstate;
  out["wrapstate"] = wrapstate;
  // This value belongs to Backevent, not to this component, so the dump shows whatever was last
  // written there.
  out["panel_state"] = Backevent::STATUS;
  out["ui"] = path(ui);
  out["ad"] = path(ad);
  out["saveanim"] = path(saveanim);
  out["not_saved_notice"] = path(not_saved_notice);
  out["not_saved_why"] = path(not_saved_why);
  out["working_folder"] = working_folder();
}

}  // namespace brenvale
