// The local notification service as the notification controller uses it: channels, sending
// (the service assigns the id), status and cancelling. UI thread.
#pragma once

#include <chrono>
#include <string>

#include "platform/services/notify/NotificationTypes.hpp"

namespace brenvale {

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  // Creates the channel, or updates the one with the same id.
  virtual Result<void> register_channel(const NotificationChannel& channel) = 0;
  // Schedules notification on a registered channel; the id the service gave it.
  virtual Result<int> send(const Notification& notification, const std::string& channel_id) = 0;
  // Unavailable when the service cannot work; Absent for ids it never issued or cancelled.
  virtual NotificationStatus status(int id) = 0;
  // The status of the notification kept for this fire time and title (the newest, when there
  // are several): a question that does not depend on how a caller writes the time.
  virtual NotificationStatus status(std::chrono::system_clock::time_point fire_time,
                                    const std::string& title) = 0;
  // Forgets the notification; cancelling an absent id does nothing.
  virtual Result<void> cancel(int id) = 0;
};

}  // namespace brenvale
