// Updating the recognisers and the rule that lets one block another.
#include "platform/engine/gesture/GestureHost.hpp"

#include <algorithm>

#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

GestureHost::GestureHost(TouchSource touches, const Clock& clock)
    : touches_(std::move(touches)), clock_(clock) {}

GestureHost::~GestureHost() {
  for (auto& r : recognizers_) r->host_ = nullptr;
}

std::shared_ptr<GestureHost> GestureHost::install(Engine& engine) {
  InputModule& input = engine.input();
  auto host = std::make_shared<GestureHost>(
      [&input]() -> const std::vector<Touch>& { return input.touches(); }, engine.clock());
  engine.provide<GestureHost>(host);
  engine.add_frame_hook([weak = std::weak_ptr<GestureHost>(host)] {
    if (auto h = weak.lock()) h->update();
  });
  return host;
}

void GestureHost::add(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer || recognizer->host_ == this) return;
  if (recognizer->host_) recognizer->host_->remove(*recognizer);
  recognizer->host_ = this;
  recognizers_.push_back(std::move(recognizer));
}

void GestureHost::remove(const GestureRecognizer& recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                         [&](const auto& r) { return r.get() == &recognizer; });
  if (it == recognizers_.end()) return;
  // Kept alive until the end of this call, in case it is the one reporting.
  std::shared_ptr<GestureRecognizer> gone = std::move(*it);
  recognizers_.erase(it);
  gone->host_ = nullptr;
  gone->reset();
}

bool GestureHost::contains(const GestureRecognizer& recognizer) const {
  return recognizer.host_ == this;
}

void GestureHost::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled)
    for (auto& r : recognizers_) r->reset();
}

bool GestureHost::may_begin(const GestureRecognizer& recognizer) const {
  return std::none_of(recognizers_.begin(), recognizers_.end(), [&](const auto& other) {
    return other.get() != &recognizer && other->enabled() && other->executing() &&
           !recognizer.allows_simultaneous_execution_with(*other) &&
           !other->allows_simultaneous_execution_with(recognizer);
  });
}

void GestureHost::update() {
  if (!enabled_) return;
  // A touch that began on a widget is the widget's alone.
  unclaimed_.clear();
  for (const Touch& t : touches_())
    if (!t.claimed) unclaimed_.push_back(t);
  const GestureFrame frame{unclaimed_, clock_.time(), pixels_per_unit_};
  const auto gate = [this](const GestureRecognizer& r) { return may_begin(r); };
  // A copy: handlers may change the list, and a removed recogniser must outlive its report.
  const auto recognizers = recognizers_;
  for (const auto& r : recognizers) {
    if (!enabled_) return;
    if (r->host_ == this && r->enabled()) r->step(frame, gate);
  }
}

}  // namespace brenvale
