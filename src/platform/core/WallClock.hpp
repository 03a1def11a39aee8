// The device's calendar clock: the date and time of day that remote schedules are written
// in, which frame time is not (it stands still while the app is paused). A service; tests
// provide one fixed at a moment and in a named zone, so a schedule is exact.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace brenvale {

class WallClock {
 public:
  using Source = std::function<std::chrono::system_clock::time_point()>;

  // The system's clock in the device's time zone.
  WallClock() = default;
  // now_source tells the moment; time_zone is an IANA name ("Europe/Berlin"), empty for the
  // device's zone.
  WallClock(Source now_source, std::string time_zone)
      : now_(std::move(now_source)), time_zone_(std::move(time_zone)) {}

  std::chrono::system_clock::time_point now() const { return now_(); }
  const std::string& time_zone() const { return time_zone_; }

 private:
  Source now_ = [] { return std::chrono::system_clock::now(); };
  std::string time_zone_;
};

}  // namespace brenvale
