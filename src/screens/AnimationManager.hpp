// The editor's panel flow: slides the panels between the logo, styling and finish steps, opens
// the colour and warp drop-downs, slides the colour switch, raises and lowers the logo panel
// for the asset lists, and plays the saving feedback with its rate prompt, or the notice that
// a save stored nothing. Every movement is a tween of the engine's; positions are anchored
// positions in canvas units.
#pragma once

#include <string>

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class AdsManager;
class Animator;
class Node;
class TextView;
class Uimanager;

class AnimationManager : public Cloneable<AnimationManager> {
 public:
  // Rectangles the design supplies.
  Handle<Node> logopanel;      // the logo picture panel: categories and asset lists
  Handle<Node> fontpanel;      // the styling panel: font, colour and warp
  Handle<Node> finishpanel;    // save and share
  Handle<Node> edittext;       // the text editing area, hidden at the finish step
  Handle<Node> clordroparrow;  // the arrow on the colour drop-down's header
  Handle<Node> wraparrow;      // the arrow on the warp drop-down's header
  Handle<Node> switchcolor;    // the moving part of the colour switch
  // Nodes the design supplies.
  Handle<Node> back;
  Handle<Node> controlobjec;  // editing controls, hidden at the finish step
  Handle<Node> next;
  Handle<Node> btnpanel;    // a button panel that going back shows
  Handle<Node> colorpanel;  // the colour drop-down: open at vertical scale 1, closed at 0
  Handle<Node> wrapPanel;   // the warp drop-down, the same way
  // false in the logo step, true once nextanim has gone to the styling step.
  bool state = false;
  bool colorstate = false;  // the colour drop-down is open
  bool wrapstate = false;   // the warp drop-down is open
  // Taken when the screen starts (ad again in nextanim).
  Handle<Uimanager> ui;
  Handle<AdsManager> ad;
  // The saving overlay; boolean parameters "saving" and "saved".
  Handle<Animator> saveanim;
  // The notice that a save stored nothing (hidden until then), and its line saying why.
  Handle<Node> not_saved_notice;
  Handle<TextView> not_saved_why;

  // The single instance, set when its node is created.
  static inline Handle<AnimationManager> instance;
  // Back to its start value: instance (screen reloads, tests). Done when the instance goes.
  static void reset_statics();
  ~AnimationManager() override;

  // Targets and times of the movements.
  static constexpr Vec2 kLogoShown{0, -369.28f};
  static constexpr Vec2 kLogoAway{-500, -369.28f};
  static constexpr Vec2 kLogoRaised{0, 383.16f};
  static constexpr Vec2 kLogoLowered{0, -383.16f};
  static constexpr Vec2 kStylingShown{0, 252.75f};
  static constexpr Vec2 kStylingAway{500, 252.75f};
  static constexpr Vec2 kFinishShown{0, 120};
  static constexpr Vec2 kFinishAway{0, -120};
  static constexpr float kPanelSeconds = 0.5f;
  static constexpr float kDropSeconds = 0.2f;
  static constexpr float kArrowOpen = -179;
  static constexpr float kSwitchStep = 97;
  static constexpr double kNotSavedSeconds = 4;
  // The private working folder, below the app's data folder.
  static inline const std::string kWorkingFolder = "/Tavrish";

  // The next button: logo step to styling step, then styling step to finish step (with the
  // interstitial advert).
  void nextanim();
  // Shows the finish panel and hides the editing controls; clears the working folder.
  void finish();
  // The back button: straight back to the logo step from either later step; clears the
  // working folder. The panel state is the caller's to set.
  void backanim();
  // A save began: the overlay shows "saving" (and a notice of an earlier failure goes).
  void Save();
  // A picture was written at path: remembered under "path", then the saved feedback runs.
  void Saved(const std::string& path);
  // A save or an export stored nothing: the overlay goes at once and the notice says that
  // the logo could not be saved, and why, for kNotSavedSeconds. "path" and the rate counter
  // stay as they were.
  void not_saved(const std::string& why);
  // The saved feedback: "saved" after 1 s, both off 2 s later, then the rate counter after
  // 1 s more (the rate prompt on saves 1, 4, 7...). Started by its caller.
  FrameTask Hidepanel();
  // The drop-down headers: each closes the other drop-down, then opens or closes its own.
  void openpanel();
  void openWrapPanel();
  // The colour switch: pos -1, 0 or 1 slides it to -97, 0 or 97; other values do nothing.
  void onecolor(int pos);
  // Raises the logo panel for an asset list, and lowers it again (panel state STARTPANEL).
  void logopanelup();
  void logopaneldown();

  // The private working folder's path; empty when the app has no data folder.
  std::string working_folder() const;

  void on_create() override;
  void on_start() override;
  std::string type_name() const override { return "AnimationManager"; }
  void dump(nlohmann::json& out) const override;

 private:
  void move(const Handle<Node>& panel, Vec2 target, float seconds);
  // One drop-down: its arrow turns and its panel opens to scale 1 or closes to scale 0.
  void set_drop(const Handle<Node>& arrow, const Handle<Node>& panel, bool& open, bool to);
  void set_shown(const Handle<Node>& node, bool shown);
  void clear_working_folder();
  // ad := AdsManager::instance.
  void take_ads();
  // The interstitial advert, through AdsManager::GameOver.
  void show_interstitial();
  void count_save_for_rating();
  void set_saving_flag(const char* name, bool value);
  // Hides the notice after kNotSavedSeconds, unless a later failure showed it again.
  FrameTask hide_not_saved(int shown);
  void set_not_saved_shown(bool shown);
  int not_saved_count_ = 0;  // how often the notice was shown
};

}  // namespace brenvale
