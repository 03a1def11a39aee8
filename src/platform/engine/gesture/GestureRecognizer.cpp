// Touch tracking and the state machine shared by every recogniser.
#include "platform/engine/gesture/GestureRecognizer.hpp"

#include <algorithm>

namespace brenvale {

namespace {

// One update is a single pass through step(): follow the frame's touches, recompute the focus,
// announce a new attempt, restart the measurement if it is due, let the subclass begin or measure,
// then drop the fingers that lifted. Lifting comes last so that a finger's final movement is still
// measured. The generation number read at the start is handed down the pass, and a handler that
// resets the recogniser changes it, which makes the rest of the pass stop. A finished state stays
// readable until the next step() clears it.
bool is_finished(GestureState s) {
  return s == GestureState::Ended || s == GestureState::Failed || s == GestureState::Cancelled;
}

bool is_up(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Cancelled;
}

}  // namespace

const char* gesture_state_name(GestureState state) {
  switch (state) {
    case GestureState::Possible:
      return "Possible";
    case GestureState::Began:
      return "Began";
    case GestureState::Executing:
      return "Executing";
    case GestureState::Ended:
      return "Ended";
    case GestureState::Failed:
      return "Failed";
    case GestureState::Cancelled:
      return "Cancelled";
  }
  return "?";
}

GestureRecognizer::GestureRecognizer(int min_touches, int max_touches, float movement_threshold)
    : min_touches_(min_touches),
      max_touches_(max_touches),
      movement_threshold_(movement_threshold) {}

// Ids count up and are not reused, so a stale id given to unsubscribe() matches nothing.
int GestureRecognizer::on_state_updated(StateHandler handler) {
  handlers_.push_back({next_handler_id_, std::move(handler)});
  return next_handler_id_++;
}

void GestureRecognizer::unsubscribe(int id) {
  std::erase_if(handlers_, [id](const Subscription& s) { return s.id == id; });
}

void GestureRecognizer::set_minimum_tracked_touches(int count) {
  // Raising the minimum past the maximum pulls the maximum up: from 1..1, a count of 2 gives 2..2.
  // The setter below pushes the minimum down in the same way.
  min_touches_ = std::max(1, count);
  max_touches_ = std::max(max_touches_, min_touches_);
}

void GestureRecognizer::set_maximum_tracked_touches(int count) {
  max_touches_ = std::max(1, count);
  min_touches_ = std::min(min_touches_, max_touches_);
}

void GestureRecognizer::allow_simultaneous_execution(
    const std::shared_ptr<GestureRecognizer>& other) {
  // Held as a weak pointer, so the permission does not keep the other recogniser alive; once that
  // one is gone, lock() gives null and matches nobody.
  if (other) simultaneous_with_.push_back(other);
}

bool GestureRecognizer::allows_simultaneous_execution_with(const GestureRecognizer& other) const {
  if (simultaneous_with_all_) return true;
  return std::any_of(simultaneous_with_.begin(), simultaneous_with_.end(),
                     [&](const auto& w) { return w.lock().get() == &other; });
}

void GestureRecognizer::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) reset();
}

void GestureRecognizer::reset() {
  state_ = GestureState::Possible;
  tracked_.clear();
  ignored_.clear();
  attempt_reported_ = false;
  rebase_due_ = true;
  clear_values();
  // Tells a step() that is still running, with a handler on its stack, to return without touching
  // the cleared state.
  ++generation_;
}

float GestureRecognizer::largest_travel() const {
  float most = 0;
  for (const TrackedTouch& t : tracked_) most = std::max(most, (t.position - t.anchor).length());
  return most;
}

void GestureRecognizer::step(const GestureFrame& frame, const BeginGate& may_begin) {
  const unsigned generation = generation_;
  now_ = frame.time;
  pixels_per_unit_ = frame.pixels_per_unit;
  if (is_finished(state_)) restart_after_finish();
  const bool overflow = read_touches(frame);
  update_focus();
  if (!attempt_reported_ && !tracked_.empty()) {
    attempt_reported_ = true;
    if (!report(GestureState::Possible, generation)) return;
  }
  // Checked after the Possible report, so an attempt that overflows in its first update still
  // reports Possible before Failed.
  if (overflow && state_ == GestureState::Possible) return finish(GestureState::Failed, generation);
  if (rebase_due_) {
    // Anchoring at the previous position, not the current one, keeps this update's movement in the
    // new measurement. It also stops a finger that joins or leaves from showing up as a jump in
    // the values.
    for (TrackedTouch& t : tracked_) t.anchor = t.previous;
    rebase();
    rebase_due_ = false;
  }
  if (state_ == GestureState::Possible) {
    if (!try_begin(may_begin, generation)) return;
  } else if (measure()) {
    if (!report(GestureState::Executing, generation)) return;
  }
  end_lifted(generation);
}

// Follows the tracked touches and takes new ones; true when a touch beyond the maximum landed
// before the gesture began.
bool GestureRecognizer::read_touches(const GestureFrame& frame) {
  for (TrackedTouch& t : tracked_) t.previous = t.position;
  std::vector<int> seen;
  bool overflow = false;
  for (const Touch& touch : frame.touches) {
    seen.push_back(touch.id);
    auto it = std::find_if(tracked_.begin(), tracked_.end(),
                           [&](const TrackedTouch& t) { return t.id == touch.id; });
    if (it != tracked_.end()) {
      it->position = touch.position;
      it->lifted = is_up(touch.phase);
      it->cancelled = touch.phase == TouchPhase::Cancelled;
    } else if (std::find(ignored_.begin(), ignored_.end(), touch.id) == ignored_.end() &&
               touch.phase == TouchPhase::Began) {
      // track_new() stands first because || would skip it once overflow is true, and the touch
      // would be neither tracked nor ignored.
      overflow = track_new(touch) || overflow;
    }
  }
  // A touch that vanished without lifting was taken away from the recogniser.
  for (TrackedTouch& t : tracked_) {
    if (std::find(seen.begin(), seen.end(), t.id) != seen.end()) continue;
    t.lifted = true;
    t.cancelled = true;
  }
  // An ignored id is forgotten once its finger lifts or vanishes, so a later touch that reuses the
  // id can be tracked.
  std::erase_if(ignored_, [&](int id) {
    auto it = std::find_if(frame.touches.begin(), frame.touches.end(),
                           [id](const Touch& t) { return t.id == id; });
    return it == frame.touches.end() || is_up(it->phase);
  });
  return overflow;
}

// Tracks a touch that just went down, or ignores it when there is no room; true when it is
// one too many for a gesture that has not begun.
bool GestureRecognizer::track_new(const Touch& touch) {
  if (static_cast<int>(tracked_.size()) >= max_touches_) {
    ignored_.push_back(touch.id);
    return state_ == GestureState::Possible;
  }
  TrackedTouch t;
  t.id = touch.id;
  t.position = touch.position;
  // Starting from the landing point counts movement made within the landing frame: down at x = 100
  // and already at 110 gives 10 pixels of travel.
  t.previous = touch.start_position;
  t.anchor = touch.start_position;
  t.down_time = now_;
  tracked_.push_back(t);
  rebase_due_ = true;
  return false;
}

void GestureRecognizer::restart_after_finish() {
  // A finish reported before end_lifted() leaves lifted touches in the list. They go first, so
  // that their ids do not end up among the ignored ones.
  std::erase_if(tracked_, [](const TrackedTouch& t) { return t.lifted; });
  if (clear_on_finish_) {
    for (const TrackedTouch& t : tracked_) ignored_.push_back(t.id);
    tracked_.clear();
  }
  state_ = GestureState::Possible;
  attempt_reported_ = false;
  rebase_due_ = true;
}

// False when the update must stop (the gesture failed, or a handler reset the recogniser).
bool GestureRecognizer::try_begin(const BeginGate& may_begin, unsigned generation) {
  // Too few fingers is not a failure here: the attempt waits for more, and end_lifted() fails it
  // if one lifts first.
  if (static_cast<int>(tracked_.size()) < min_touches_) return true;
  switch (evaluate()) {
    case Verdict::Wait:
      return true;
    case Verdict::Fail:
      finish(GestureState::Failed, generation);
      return false;
    case Verdict::Begin:
      break;
  }
  // The gate is asked only after the thresholds are passed, and before on_begin(), so a blocked
  // gesture stays Possible with its values untouched.
  if (!may_begin(*this)) {
    // Blocked: the thresholds count afresh from where the fingers are now.
    rebase_due_ = true;
    return true;
  }
  on_begin();
  if (!report(GestureState::Began, generation)) return false;
  // Began itself carries neutral values; the movement that passed the thresholds follows at once
  // as Executing.
  if (!measure()) return true;
  return report(GestureState::Executing, generation);
}

void GestureRecognizer::end_lifted(unsigned generation) {
  bool cancelled = false;
  const std::size_t before = tracked_.size();
  std::erase_if(tracked_, [&](const TrackedTouch& t) {
    cancelled = cancelled || t.cancelled;
    return t.lifted;
  });
  if (tracked_.size() == before) return;
  rebase_due_ = true;
  // With a minimum of 1, two fingers losing one carry on with the other; with a minimum of 2 the
  // same lift finishes the gesture.
  if (!tracked_.empty() && static_cast<int>(tracked_.size()) >= min_touches_) return;
  if (cancelled) return finish(GestureState::Cancelled, generation);
  finish(state_ == GestureState::Possible ? GestureState::Failed : GestureState::Ended, generation);
}

void GestureRecognizer::finish(GestureState state, unsigned generation) {
  // Cleared before the report, so handlers of a final state do not read the last Executing values
  // again.
  clear_values();
  report(state, generation);
}

// Calls the handlers; false when one of them reset the recogniser.
bool GestureRecognizer::report(GestureState state, unsigned generation) {
  state_ = state;
  reported_focus_ = focus_;
  // Iterating over a copy lets handlers subscribe and unsubscribe freely. One added now waits for
  // the next report, and one removed now is still called in this round.
  const std::vector<Subscription> handlers = handlers_;
  for (const Subscription& s : handlers) {
    if (generation_ != generation) return false;
    s.handler(*this);
  }
  return generation_ == generation;
}

void GestureRecognizer::update_focus() {
  // With no fingers the last centroid is kept, which also avoids dividing by zero.
  if (tracked_.empty()) return;
  Vec2 sum;
  for (const TrackedTouch& t : tracked_) sum = sum + t.position;
  focus_ = sum * (1.0f / static_cast<float>(tracked_.size()));
}

}  // namespace brenvale
