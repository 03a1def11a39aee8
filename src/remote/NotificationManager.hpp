// Schedules the notifications of a remote document. Each time its screen starts it fetches the
// document at NotifCenterUrl, registers the "Dallowen" channel and hands every listed
// notification that lies ahead, and was not scheduled before on this device, to the local
// notification service, which shows it at its time, also after a restart. Works alone: no
// other controller calls it and it calls none.
#pragma once

#include <string>
#include <vector>

#include "platform/core/FrameTask.hpp"
#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/services/data/JsonReader.hpp"
#include "platform/services/notify/NotificationTypes.hpp"

namespace brenvale {

class NotificationService;
class Preferences;
class TextCulture;
class WallClock;

class NotificationManager : public Cloneable<NotificationManager> {
 public:
  // One notification of the document; every key is a string, other keys are ignored.
  struct NOTIF {
    std::string Title;
    std::string Text;
    std::string SmallIcon;  // names of icons packaged with the app, passed on unchanged
    std::string LargeIcon;
    std::string FireTime;  // local date and time, "yyyy-MM-dd HH:mm tt"
    void read_json(JsonReader& r) {
      r.field("Title", Title).field("Text", Text).field("SmallIcon", SmallIcon);
      r.field("LargeIcon", LargeIcon).field("FireTime", FireTime);
    }
  };

  // The document: its notifications in the order they are walked.
  struct NOTIFcollection {
    std::vector<NOTIF> NOTIFS;
    void read_json(JsonReader& r) { r.field("NOTIFS", NOTIFS); }
  };

  static constexpr const char* kChannelId = "Dallowen";
  static constexpr Color32 kAccent{0x2C, 0xA7, 0xCF, 0xFF};  // "#2CA7CF"
  // What a preferences key of a fire time never scheduled reads as.
  static constexpr const char* kNotScheduled = "empty";

  // The notification document's address, set by the screen design; empty, none is fetched.
  std::string NotifCenterUrl;
  // The last document read; empty until one is.
  NOTIFcollection colec;
  // The number derived from the fire time of the entry last walked.
  int identifier = 0;

  // The channel registered before scheduling, with every property the service shows.
  static NotificationChannel channel();

  // The notification task: one GET of url, then the channel, then the walk of the entries.
  // A failed request, a document that does not read or an entry whose fire time does not
  // parse ends it with one line in the debug log; earlier entries stay scheduled.
  FrameTask schedule_notifications(std::string url);

  void on_start() override;
  std::string type_name() const override { return "NotificationManager"; }
  void dump(nlohmann::json& out) const override;

 private:
  // What the walk works with.
  struct Walk {
    NotificationService& service;
    Preferences& preferences;
    const TextCulture& culture;
    const WallClock& clock;
  };
  // The walk over colec, in order, up to the first entry that stops it.
  void walk(const Walk& w);
  // One entry; false when its fire time does not parse, which stops the walk.
  bool schedule(const NOTIF& entry, const Walk& w);
  // Sends the notification and keeps its key; a failure is logged and keeps nothing.
  void send(const Notification& notification, const std::string& key, const Walk& w);
};

}  // namespace brenvale
