// A layout preset (options) applied to the editor workspace: the logo text's position, turn,
// outline colour and gradient on its nodes, then the warp settings on the warp controls. A
// non-finite number in the preset (NaN, infinity) is not applied, with a log line: what it sets
// keeps its value. The fit that follows is the workspace's. UI thread.
#pragma once

namespace brenvale {

class DebugLog;
class SliderController;
class Uimanager;
class options;

class PresetApplier {
 public:
  // op and log must outlive this object.
  PresetApplier(options& op, DebugLog& log) : op_(op), log_(log) {}

  // The text's nodes take the preset; it becomes Uimanager::ok and the wanted scale goes back
  // to 1. False, with nothing done, when ui has no maintext or textrect.
  bool place_text(Uimanager& ui);
  // The warp controls' sliders and mode take the preset's.
  void set_controls(SliderController& controls);

 private:
  // True when finite; otherwise logs that the preset's field is refused.
  bool accepts(const char* field, bool finite) const;

  options& op_;
  DebugLog& log_;
};

}  // namespace brenvale
