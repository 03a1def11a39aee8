// The base of the gesture recognisers: tracks touches, runs the state machine and reports
// every state to its handlers. Only a GestureHost drives it, once per frame on the UI thread.
// Distances are in units of the host's pixels per unit (default 160: an inch at 160 dpi).
// Reports of one attempt: Possible (its first finger is tracked), then either Failed or
// Cancelled, or Began, Executing in each update its values change (already in the update of
// Began when the fingers moved past the thresholds), and Ended, or Cancelled, at the end.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/input/Touch.hpp"

namespace brenvale {

class GestureHost;

// Screen pixels in one distance unit unless the host is told otherwise.
inline constexpr float kDefaultPixelsPerUnit = 160;

enum class GestureState { Possible, Began, Executing, Ended, Failed, Cancelled };

// The state's name as written in the enum ("Executing").
const char* gesture_state_name(GestureState state);

// What a recogniser sees in one update.
struct GestureFrame {
  std::span<const Touch> touches;
  double time = 0;  // frame time, seconds
  float pixels_per_unit = kDefaultPixelsPerUnit;
};

// A touch the recogniser follows. Positions are screen pixels, origin bottom-left.
struct TrackedTouch {
  int id = 0;
  Vec2 position;  // now
  Vec2 previous;  // at the previous update (where it went down, for a new touch)
  Vec2 anchor;    // where the current measurement started
  double down_time = 0;
  bool lifted = false;
  bool cancelled = false;
};

class GestureRecognizer {
 public:
  using StateHandler = std::function<void(GestureRecognizer&)>;

  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;
  virtual ~GestureRecognizer() = default;

  // The state last reported; Ended, Failed and Cancelled last until the next update.
  GestureState state() const { return state_; }
  // Began or Executing.
  bool executing() const {
    return state_ == GestureState::Began || state_ == GestureState::Executing;
  }
  // Centroid of the tracked touches, screen pixels origin bottom-left; kept after they lift.
  Vec2 focus() const { return focus_; }
  // Fingers this recogniser follows now.
  std::size_t tracked_touch_count() const { return tracked_.size(); }

  // Subscribes a handler, called on every state report during the host's update; returns an
  // id for unsubscribe. Handlers may add, remove, enable or disable recognisers and the host.
  int on_state_updated(StateHandler handler);
  void unsubscribe(int id);

  // The attempt needs at least min tracked touches to go on; a touch beyond max that lands
  // before the gesture begins makes it fail, one that lands later is ignored.
  void set_minimum_tracked_touches(int count);
  void set_maximum_tracked_touches(int count);
  int minimum_tracked_touches() const { return min_touches_; }
  int maximum_tracked_touches() const { return max_touches_; }

  // Units the fingers must move before the gesture begins (press-and-drag: may move).
  void set_movement_threshold(float units) { movement_threshold_ = units; }
  float movement_threshold() const { return movement_threshold_; }

  // When true, touches still down at Ended, Failed or Cancelled are dropped until they lift;
  // when false the next attempt starts with them.
  void set_clear_tracked_touches_on_end_or_fail(bool clear) { clear_on_finish_ = clear; }
  bool clear_tracked_touches_on_end_or_fail() const { return clear_on_finish_; }

  // A recogniser blocks another from beginning while it executes, unless either allows the
  // other: by name here, or all at once.
  void set_allow_simultaneous_execution_with_all(bool allow) { simultaneous_with_all_ = allow; }
  void allow_simultaneous_execution(const std::shared_ptr<GestureRecognizer>& other);
  bool allows_simultaneous_execution_with(const GestureRecognizer& other) const;

  // A disabled recogniser is reset and skipped by the host.
  void set_enabled(bool enabled);
  bool enabled() const { return enabled_; }

 protected:
  enum class Verdict { Wait, Begin, Fail };

  GestureRecognizer(int min_touches, int max_touches, float movement_threshold);

  const std::vector<TrackedTouch>& tracked() const { return tracked_; }
  double now() const { return now_; }
  float to_pixels(float units) const { return units * pixels_per_unit_; }
  // The farthest a tracked touch is from its anchor, pixels.
  float largest_travel() const;
  // True when the focus moved since the last report.
  bool focus_moved() const { return !(focus_ == reported_focus_); }

  // A new measurement starts from the touches' previous positions (the tracked set changed).
  virtual void rebase() = 0;
  // Whether the thresholds are passed (called while possible, with min+ touches).
  virtual Verdict evaluate() = 0;
  // At Began: the values start from the measurement's start.
  virtual void on_begin() = 0;
  // Updates the values since the last report; true when there is something to report.
  virtual bool measure() = 0;
  // Values at Possible, Ended, Failed and Cancelled (no change).
  virtual void clear_values() = 0;

 private:
  friend class GestureHost;
  using BeginGate = std::function<bool(const GestureRecognizer&)>;

  // One update; may_begin says whether another recogniser blocks this one.
  void step(const GestureFrame& frame, const BeginGate& may_begin);
  // Back to Possible with nothing tracked, without a report.
  void reset();

  bool read_touches(const GestureFrame& frame);
  bool track_new(const Touch& touch);
  void restart_after_finish();
  bool try_begin(const BeginGate& may_begin, unsigned generation);
  void end_lifted(unsigned generation);
  void finish(GestureState state, unsigned generation);
  bool report(GestureState state, unsigned generation);
  void update_focus();

  struct Subscription {
    int id;
    StateHandler handler;
  };

  GestureState state_ = GestureState::Possible;
  int min_touches_;
  int max_touches_;
  float movement_threshold_;
  bool clear_on_finish_ = true;
  bool simultaneous_with_all_ = false;
  bool enabled_ = true;
  std::vector<std::weak_ptr<GestureRecognizer>> simultaneous_with_;

  std::vector<TrackedTouch> tracked_;
  std::vector<int> ignored_;  // touches this recogniser will not track
  bool attempt_reported_ = false;
  bool rebase_due_ = true;
  Vec2 focus_;
  Vec2 reported_focus_;
  double now_ = 0;
  float pixels_per_unit_ = kDefaultPixelsPerUnit;
  // Changes whenever the recogniser is reset, so an update stops after a handler reset it.
  unsigned generation_ = 0;

  std::vector<Subscription> handlers_;
  int next_handler_id_ = 1;
  GestureHost* host_ = nullptr;
};

}  // namespace brenvale
