// Loading, showing, playing and closing a simulated full-screen advert.
#include "platform/services/adsdk/SimulatedFullScreenAd.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/WorkerPool.hpp"

namespace brenvale::detail {
namespace {

// The real SDK reports the reward on a thread of its own: here a task of the worker pool (or
// this thread, when the pool has none). The poll waits for the handler, so the frame after
// the advert sees what it stored, and nothing else runs meanwhile.
void deliver_reward_off_thread(const std::function<void(const Reward&)>& handler,
                               const Reward& reward) {
  WorkerPool::shared().submit([&handler, reward] { handler(reward); }).get();
}

}  // namespace

SimulatedFullScreenAd::SimulatedFullScreenAd(std::weak_ptr<AdNetworkCore> core, AdKind kind,
                                             std::string unit_id)
    : core_(std::move(core)), kind_(kind), unit_id_(std::move(unit_id)) {}

void SimulatedFullScreenAd::load(const AdRequest&) {
  auto core = core_.lock();
  if (!core || (phase_ != Phase::Idle && phase_ != Phase::Loaded)) return;
  phase_ = Phase::Idle;
  load_.start(*core);
}

void SimulatedFullScreenAd::show() {
  auto core = core_.lock();
  if (core && phase_ == Phase::Loaded) {
    phase_ = Phase::ShowRequested;
    core->shows_requested.push_back(shared_from_this());
    return;
  }
  refused_show_ = AdError{AdErrorCode::NotReady, "The ad is not ready to be shown."};
}

void SimulatedFullScreenAd::advance(double now, std::vector<AdEvent>& fired) {
  auto core = core_.lock();
  if (!core) return;
  advance_load(now, fired);
  if (refused_show_) refuse_show(*std::exchange(refused_show_, std::nullopt), fired);
  if (phase_ == Phase::ShowRequested) begin_show(*core, now, fired);
  if (phase_ == Phase::Showing) advance_showing(*core, now, fired);
}

FullscreenInfo SimulatedFullScreenAd::info(double now) const {
  double left = std::max(0.0, ends_at_ - now);
  return {kind_, unit_id_, left, kind_ == AdKind::Rewarded || left <= 0};
}

void SimulatedFullScreenAd::advance_load(double now, std::vector<AdEvent>& fired) {
  if (!load_.finish(now)) return;
  if (!load_.fill) {
    queue_event(fired, events_.on_failed_to_load, no_fill_error());
    return;
  }
  phase_ = Phase::Loaded;
  queue_event(fired, events_.on_loaded);
}

void SimulatedFullScreenAd::begin_show(AdNetworkCore& core, double now,
                                       std::vector<AdEvent>& fired) {
  if (core.showing) {
    phase_ = Phase::Loaded;  // still loaded: it may be shown once the other one has gone
    refuse_show({AdErrorCode::AnotherAdShowing, "Another full-screen ad is showing."}, fired);
    return;
  }
  if (core.behavior.fail_to_show) {
    phase_ = Phase::Done;
    refuse_show({AdErrorCode::ShowFailed, core.behavior.show_error_message}, fired);
    return;
  }
  phase_ = Phase::Showing;
  shown_with_ = core.behavior;
  started_at_ = now;
  ends_at_ = now + shown_with_.fullscreen_seconds;
  core.showing = shared_from_this();
  queue_event(fired, events_.on_opening);
}

void SimulatedFullScreenAd::refuse_show(AdError error, std::vector<AdEvent>& fired) {
  queue_event(fired, events_.on_failed_to_show, std::move(error));
}

void SimulatedFullScreenAd::advance_showing(AdNetworkCore& core, double now,
                                            std::vector<AdEvent>& fired) {
  bool closes_by_itself = !shown_with_.close_with_button;
  bool played = now >= ends_at_;
  if (kind_ == AdKind::Rewarded && closes_by_itself && !shown_with_.rewarded_watched_to_end) {
    double halfway = started_at_ + shown_with_.fullscreen_seconds / 2;
    if (close_requested_ || now >= halfway) close(core, fired);
    return;
  }
  if (played && kind_ == AdKind::Rewarded && !rewarded_) {
    rewarded_ = true;
    if (auto handler = events_.on_earned_reward) {
      fired.push_back([handler] { deliver_reward_off_thread(handler, Reward{}); });
    }
  }
  if (close_requested_ || (played && closes_by_itself)) close(core, fired);
}

void SimulatedFullScreenAd::close(AdNetworkCore& core, std::vector<AdEvent>& fired) {
  phase_ = Phase::Done;
  close_requested_ = false;
  core.showing.reset();  // the poll holds this advert until its walk ends
  queue_event(fired, events_.on_closed);
}

}  // namespace brenvale::detail
