// Value types of the local notification service: channels, notifications, their status and
// the results of service calls.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Result.hpp"

namespace brenvale {

// The service's scale, as Android numbers it.
enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;  // shown in the system's notification settings
  std::string description;
  Importance importance = Importance::Default;
  bool can_bypass_dnd = false;
  bool can_show_badge = false;
  bool enable_lights = false;
  bool enable_vibration = false;
  std::vector<std::int64_t> vibration_pattern;  // milliseconds; empty: none
  LockScreenVisibility lock_screen_visibility = LockScreenVisibility::Private;
  friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

struct Notification {
  std::string title;
  std::string text;
  std::string small_icon;  // names of icons packaged with the app, passed on unchanged
  std::string large_icon;
  std::optional<Color32> color;  // accent colour
  std::chrono::system_clock::time_point fire_time;
  bool should_auto_cancel = false;  // goes away when tapped
  friend bool operator==(const Notification&, const Notification&) = default;
};

enum class NotificationStatus { Unavailable = -1, Absent = 0, Scheduled = 1, Delivered = 2 };

// A notification whose time has come, as handed to the desktop.
struct DeliveredNotification {
  int id = 0;
  Notification notification;
  NotificationChannel channel;
};

}  // namespace brenvale
