// Advancing frame time.
#include "platform/core/Clock.hpp"

namespace brenvale {

void Clock::advance(double dt) {
  delta_ = paused_ || dt < 0 ? 0 : dt;
  time_ += delta_;
  ++frame_;
}

}  // namespace brenvale
