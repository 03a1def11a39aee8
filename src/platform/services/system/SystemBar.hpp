// The system bar control: hiding the status bar. A desktop window has no status bar, so
// the call is only recorded (the driver and tests read it).
#pragma once

namespace brenvale {

class SystemBar {
 public:
  // UI thread.
  void hide_status_bar() { ++hide_calls_; }

  bool status_bar_hidden() const { return hide_calls_ > 0; }
  // How often hide_status_bar was called.
  int hide_calls() const { return hide_calls_; }

 private:
  int hide_calls_ = 0;
};

}  // namespace brenvale
