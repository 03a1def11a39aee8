// The notification task: the fetch, the channel and the walk of the entries.
#include "remote/NotificationManager.hpp"

#include <chrono>
#include <optional>
#include <utility>

#include "platform/core/Json.hpp"
#include "platform/core/WallClock.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/TextCulture.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "platform/services/notify/NotificationService.hpp"
#include "remote/FireTime.hpp"
#include "remote/RemoteDocument.hpp"
#include "workspace/DumpFields.hpp"

namespace brenvale {

// Turns a remote list of notifications into locally scheduled ones, skipping those already dealt
// with. The start hook runs one task that fetches the document, registers the channel, reads the
// entries and walks them in order. Each fire time is resolved to a moment, a number and a text
// key; the service and the preferences are then asked about them in turn, and an entry that is
// still unknown and lies ahead is sent. The channel has to be registered before the walk, because
// sending names it by its id.
NotificationChannel NotificationManager::channel() {
  NotificationChannel c;
  c.id = kChannelId;
  c.name = "Default Channel";
  c.description = "Generic notifications";
  c.importance = Importance::Default;
  c.can_bypass_dnd = false;
  c.can_show_badge = false;
  c.enable_lights = false;
  c.enable_vibration = false;
  c.lock_screen_visibility = LockScreenVisibility::Private;
  return c;
}

void NotificationManager::on_start() {
  if (!NotifCenterUrl.empty()) start_task(schedule_notifications(NotifCenterUrl));
}

FrameTask NotificationManager::schedule_notifications(std::string url) {
  Engine& e = *engine();
  auto* client = e.service<HttpClient>();
  auto* service = e.service<NotificationService>();
  auto* preferences = e.service<Preferences>();
  if (!client || !service || !preferences) {
    log().error("no HTTP client, notification service or preferences: no notifications");
    co_return;
  }
  HttpRequestPtr request = client->get_text(url);
  co_await request->wait();
  if (!RemoteDocument::arrived(*request, log())) co_return;
  // Registration comes before the body is read, so a document that does not parse still leaves the
  // channel registered, while a refused registration ends the task with colec unchanged.
  if (Result<void> registered = service->register_channel(channel()); !registered.ok()) {
    log().error("notification channel " + std::string(kChannelId) + ": " + registered.error());
    co_return;
  }
  std::optional<NOTIFcollection> document =
      RemoteDocument::read<NOTIFcollection>(*request, "notifications " + url, log());
  if (!document) co_return;
  colec = std::move(*document);
  const WallClock device_clock;
  const auto* clock = e.service<WallClock>();
  const TextCulture culture(e.options().locale);
  // Walk carries references, two of them possibly to locals of this task; they stay valid because
  // walk is a plain call that returns before those locals go. The engine's clock is preferred over
  // the device's.
  walk({*service, *preferences, culture, clock ? *clock : device_clock});
}

void NotificationManager::walk(const Walk& w) {
  for (const NOTIF& entry : colec.NOTIFS) {
    if (!schedule(entry, w)) return;
  }
}

namespace {

// An entry's fire time with what the walk derives from it.
struct Resolved {
  FireTime fire;
  std::chrono::system_clock::time_point moment;
  std::string key;  // the general date-and-time text: preferences key and log line
};

Result<Resolved> resolve(const std::string& text, const TextCulture& culture,
                         const WallClock& clock) {
  Result<FireTime> fire = FireTime::parse(text, culture);
  if (!fire) return Failure{fire.error()};
  auto moment = fire->moment(clock.time_zone());
  if (!moment) return Failure{"unknown time zone \"" + clock.time_zone() + "\""};
  Result<std::string> key = fire->text(culture);
  if (!key.ok()) return Failure{key.error()};
  return Resolved{*fire, *moment, std::move(*key)};
}

}  // namespace

bool NotificationManager::schedule(const NOTIF& entry, const Walk& w) {
  Notification n;
  n.color = kAccent;
  n.title = entry.Title;
  n.text = entry.Text;
  n.small_icon = entry.SmallIcon;
  n.large_icon = entry.LargeIcon;
  Result<Resolved> fire = resolve(entry.FireTime, w.culture, w.clock);
  if (!fire) {
    log().error(fire.error());
    return false;
  }
  n.fire_time = fire->moment;
  n.should_auto_cancel = true;
  // For 2024-03-01 21:30, day 61 of a leap year, the number is 21 + 30 + 61 = 112. It is stored
  // before the checks below, so skipped entries set it too.
  identifier = fire->fire.identifier();
  log().log(fire->key);
  // A delivered notification is cancelled and its entry ends here, even if cancelling fails; it is
  // not sent again.
  if (w.service.status(identifier) == NotificationStatus::Delivered) {
    if (Result<void> cancelled = w.service.cancel(identifier); !cancelled.ok())
      log().error(cancelled.error());
    return true;
  }
  if (w.service.status(identifier) != NotificationStatus::Absent) return true;
  // A sent time is stored under its key with the key itself as value, so equality means it was
  // scheduled before; a missing key reads as kNotScheduled.
  if (w.preferences.get_string(fire->key, kNotScheduled) == fire->key) return true;
  // The key is the time as the locale writes it; a start under another locale writes another
  // key for the same time, so the service is asked too.
  if (w.service.status(n.fire_time, n.title) != NotificationStatus::Absent) return true;
  // A time that is now or earlier is passed over without a log line. The result is still true,
  // which means the walk goes on, not that something was sent.
  if (n.fire_time > w.clock.now()) send(n, fire->key, w);
  return true;
}

void NotificationManager::send(const Notification& notification, const std::string& key,
                               const Walk& w) {
  Result<int> sent = w.service.send(notification, kChannelId);
  if (!sent.ok()) {
    log().error("notification at " + key + " not scheduled: " + sent.error());
    return;
  }
  // Written only after the service accepted the notification, so a refused one leaves no key that
  // would block another try at a later start.
  if (!w.preferences.set_string(key, key)) log().error(w.preferences.error());
}

void NotificationManager::dump(nlohmann::json& out) const {
  DumpFields(out).field("NotifCenterUrl", NotifCenterUrl).field("identifier", identifier);
  auto& entries = out["colec"]["NOTIFS"] = nlohmann::json::array();
  for (const NOTIF& n : colec.NOTIFS) {
    entries.push_back({{"Title", n.Title},
                       {"Text", n.Text},
                       {"SmallIcon", n.SmallIcon},
                       {"LargeIcon", n.LargeIcon},
                       {"FireTime", n.FireTime}});
  }
}

}  // namespace brenvale
