// The notification task against the project's asset server on 127.0.0.1, real preferences and
// notification stores (SQLite) in a temporary folder, and a wall clock fixed at noon in
// Berlin: what is scheduled, what is kept, what is logged, and delivery after a restart.
#include "remote/NotificationManager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Json.hpp"
#include "platform/core/WallClock.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "platform/services/notify/LocalNotificationService.hpp"
#include "server/AssetServer.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

using namespace std::chrono;
using Lines = std::vector<std::string>;

constexpr const char* kZone = "Europe/Berlin";  // UTC+2 in June
const sys_days kJune1{year{2030} / 6 / 1};
const system_clock::time_point kNoon = kJune1 + 10h;  // 12:00 on Berlin's clocks

nlohmann::json entry(const std::string& title, const std::string& fire_time) {
  return {{"Title", title},
          {"Text", title + " text"},
          {"SmallIcon", "icon_small"},
          {"LargeIcon", "icon_large"},
          {"FireTime", fire_time}};
}

std::string document(const std::vector<nlohmann::json>& entries) {
  return nlohmann::json{{"NOTIFS", entries}}.dump();
}

// A locale, and the preferences key it writes for 2030-06-02 12:00 PM.
struct LocaleKey {
  const char* locale;
  std::string key;
};

// One start of the app's screen after another on the same data folder.
class NotificationRun : public ::testing::Test {
 protected:
  NotificationRun() { EXPECT_EQ(server_.start().error(), ""); }
  ~NotificationRun() override { stop(); }

  // Serves text as the document and runs the screen once, to the end of its task.
  NotificationManager& run(const std::string& text) {
    TempDir::write_text(site_.path() / "notifications.json", text);
    return start("/notifications.json");
  }

  NotificationManager& start(const std::string& path) {
    stop();
    engine_ = std::make_unique<Engine>(EngineOptions{.width = 64, .height = 64, .locale = locale});
    auto http = std::make_shared<HttpClient>();
    engine_->provide(http);
    engine_->add_poller<HttpClient>(http, [](HttpClient& h) { h.poll(); });
    engine_->provide(std::make_shared<Preferences>(data_.file("preferences.sqlite")));
    service = std::make_shared<LocalNotificationService>(
        store_path(), engine_->log(),
        [this](const DeliveredNotification& d) { shown.push_back(d); });
    engine_->provide<NotificationService>(service);
    auto clock = std::make_shared<WallClock>([this] { return now; }, kZone);
    engine_->provide(clock);
    engine_->add_poller<LocalNotificationService>(
        service, [clock](LocalNotificationService& s) { s.poll(clock->now()); });
    const std::string url = "http://" + server_.address() + path;
    engine_->register_screen(0, "notifications", [url](Node& root) {
      root.create_child("Notifications").add_component<NotificationManager>().NotifCenterUrl = url;
    });
    engine_->load_screen(0);
    NotificationManager& manager =
        *engine_->find("Notifications")->get_component<NotificationManager>();
    engine_->frame();
    for (int i = 0; i < 20000 && manager.task_count() > 0; ++i) {
      std::this_thread::sleep_for(microseconds(500));  // the server's thread answers meanwhile
      engine_->frame();
    }
    EXPECT_EQ(manager.task_count(), 0u) << "the notification task never ended";
    return manager;
  }

  // Ends the run, as quitting the app does; the stores stay on disk.
  void stop() {
    engine_.reset();
    service.reset();
  }

  std::string store_path() const { return data_.file("notifications.sqlite"); }
  Preferences& preferences() { return *engine_->service<Preferences>(); }
  Lines log_lines(bool errors) const {
    Lines out;
    for (const auto& l : engine_->log().lines())
      if (l.error == errors) out.push_back(l.text);
    return out;
  }
  // Everything scheduled, handed over as if years had passed (in fire-time order).
  std::vector<DeliveredNotification> scheduled() {
    shown.clear();
    for (int i = 0; i < 4; ++i) service->poll(kNoon + hours(24 * 365 * 10));
    return shown;
  }
  // Whether the channel exists: a send on it is taken (use last; it schedules a notification).
  bool channel_registered() {
    return service->send(Notification{}, NotificationManager::kChannelId).ok();
  }

  // Two starts on one data folder, under first's locale and then second's.
  void two_starts(const LocaleKey& first, const LocaleKey& second);

  std::string locale = "en_US";
  system_clock::time_point now = kNoon;
  std::shared_ptr<LocalNotificationService> service;
  std::vector<DeliveredNotification> shown;

 private:
  TempDir site_;
  TempDir data_;
  AssetServer server_{site_.path(), "127.0.0.1", 0, [](const std::string&) {}};
  std::unique_ptr<Engine> engine_;
};

// "6/2/30, 12:00:00 PM" with the narrow space CLDR puts before the designator.
const std::string kJune2NoonKey = "6/2/30, 12:00:00\u202FPM";

TEST_F(NotificationRun, AFutureEntryIsScheduledOnceOnDallowenWithItsKeyKept) {
  const std::string doc = document({entry("Weekend", "2030-06-02 12:00 PM")});
  run(doc);
  EXPECT_EQ(preferences().get_string(kJune2NoonKey, "empty"), kJune2NoonKey);
  EXPECT_EQ(log_lines(false), Lines{kJune2NoonKey});
  EXPECT_EQ(log_lines(true), Lines{});
  NotificationManager& again = run(doc);  // the next start of the app
  EXPECT_EQ(again.colec.NOTIFS.size(), 1u);
  EXPECT_EQ(again.identifier, 12 + 0 + 153);

  auto all = scheduled();
  ASSERT_EQ(all.size(), 1u);
  const Notification& n = all[0].notification;
  EXPECT_EQ(n.title, "Weekend");
  EXPECT_EQ(n.text, "Weekend text");
  EXPECT_EQ(n.small_icon, "icon_small");
  EXPECT_EQ(n.large_icon, "icon_large");
  EXPECT_EQ(n.color, (Color32{44, 167, 207, 255}));
  EXPECT_TRUE(n.should_auto_cancel);
  EXPECT_EQ(n.fire_time, kJune1 + days(1) + 10h);  // noon in Berlin is 10:00 UTC
  EXPECT_EQ(all[0].channel, NotificationManager::channel());
  EXPECT_EQ(all[0].channel.name, "Default Channel");
  EXPECT_EQ(all[0].channel.description, "Generic notifications");
  EXPECT_EQ(all[0].channel.importance, Importance::Default);
  EXPECT_EQ(all[0].channel.lock_screen_visibility, LockScreenVisibility::Private);
}

TEST_F(NotificationRun, OfTwoEntriesAtOneFireTimeOnlyTheFirstIsScheduled) {
  run(document({entry("First", "2030-06-02 12:00 PM"), entry("Second", "2030-06-02 12:00 PM")}));
  auto all = scheduled();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].notification.title, "First");
}

// A field of the wrong type keeps its default with a line naming it; the entry stays, and
// its empty fire time stops the walk as any fire time that does not parse does.
TEST_F(NotificationRun, AFieldOfTheWrongTypeIsNamedAndTheEntryKept) {
  nlohmann::json bad = entry("Bad", "");
  bad["FireTime"] = 20300602;
  NotificationManager& m = run(document({entry("Before", "2030-06-02 09:00 AM"), bad}));
  ASSERT_EQ(m.colec.NOTIFS.size(), 2u);
  EXPECT_EQ(m.colec.NOTIFS[1].Title, "Bad");
  Lines errors = log_lines(true);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "notifications " + m.NotifCenterUrl +
                           ": NOTIFS[1].FireTime: expected a string, got number; default kept");
  EXPECT_TRUE(errors[1].starts_with("FireTime \"\" ")) << errors[1];
  auto all = scheduled();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].notification.title, "Before");
}

TEST_F(NotificationRun, AnAmHourPastTwelveStopsTheWalkThere) {
  NotificationManager& m =
      run(document({entry("Before", "2030-06-02 09:00 AM"), entry("Bad", "2030-06-02 13:30 AM"),
                    entry("After", "2030-06-03 09:00 AM")}));
  EXPECT_EQ(log_lines(true), Lines{"FireTime \"2030-06-02 13:30 AM\" does not match "
                                   "yyyy-MM-dd HH:mm tt: hour 13 with \"AM\""});
  EXPECT_EQ(m.identifier, 9 + 0 + 153);  // the last entry walked
  auto all = scheduled();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].notification.title, "Before");
}

TEST_F(NotificationRun, AFireTimeInThePastIsSkippedAndNoKeyKept) {
  run(document({entry("Late", "2030-06-01 11:59 AM"), entry("Now", "2030-06-01 12:00 PM"),
                entry("Soon", "2030-06-01 12:01 PM")}));
  EXPECT_FALSE(preferences().has_key("6/1/30, 11:59:00\u202FAM"));
  EXPECT_FALSE(preferences().has_key("6/1/30, 12:00:00\u202FPM"));  // not later than now
  EXPECT_TRUE(preferences().has_key("6/1/30, 12:01:00\u202FPM"));
  auto all = scheduled();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].notification.title, "Soon");
}

TEST_F(NotificationRun, AnEmptyListRegistersTheChannelAndSchedulesNothing) {
  run(R"({"NOTIFS":[]})");
  EXPECT_EQ(log_lines(true), Lines{});
  EXPECT_TRUE(scheduled().empty());
  EXPECT_TRUE(channel_registered());
}

TEST_F(NotificationRun, ADocumentWithoutTheListRegistersTheChannelAndSchedulesNothing) {
  run(R"({"notifs":[{"FireTime":"2030-06-02 12:00 PM"}]})");
  EXPECT_TRUE(scheduled().empty());
  EXPECT_TRUE(channel_registered());
}

TEST_F(NotificationRun, AMissingDocumentIsOneErrorLineAndNoChannel) {
  start("/nowhere.json");
  EXPECT_EQ(log_lines(true), Lines{"HTTP/1.1 404 Not Found"});
  EXPECT_EQ(log_lines(false), Lines{});
  EXPECT_FALSE(channel_registered());
}

TEST_F(NotificationRun, CollidingIdentifiersEachGetTheirOwnQueriesAndKeys) {
  NotificationManager& m =
      run(document({entry("A", "2030-06-03 10:05 AM"), entry("B", "2030-06-03 05:10 AM")}));
  EXPECT_EQ(m.identifier, 5 + 10 + 154);
  EXPECT_TRUE(preferences().has_key("6/3/30, 10:05:00\u202FAM"));
  EXPECT_TRUE(preferences().has_key("6/3/30, 5:10:00\u202FAM"));
  auto all = scheduled();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].notification.title, "B");
  EXPECT_EQ(all[1].notification.title, "A");
}

TEST_F(NotificationRun, TheDesignatorsAreTheDeviceLocales) {
  const std::string doc = document({entry("Ak\xC5\x9F"
                                          "am",
                                          "2030-06-02 09:30 \xC3\x96S"),
                                    entry("Evening", "2030-06-02 09:45 PM")});
  locale = "tr_TR";
  run(doc);  // "ÖS" is PM in Turkish; "PM" is not a Turkish designator
  EXPECT_EQ(log_lines(true).size(), 1u);
  auto all = scheduled();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].notification.fire_time, kJune1 + days(1) + 19h + 30min);
  locale = "en_US";
  run(doc);  // and the other way round: the walk stops at once
  EXPECT_EQ(log_lines(true), Lines{"FireTime \"2030-06-02 09:30 \xC3\x96S\" does not match "
                                   "yyyy-MM-dd HH:mm tt: \"\xC3\x96S\" is neither \"AM\" nor "
                                   "\"PM\" of en_US"});
  EXPECT_TRUE(scheduled().empty());
}

// The key is the time as the locale writes it, so a start under another locale finds no key;
// the store still knows the time and the title, and nothing is scheduled twice. The keys stay
// as the start that scheduled wrote them.
const LocaleKey kEnglish{"en_US", kJune2NoonKey};
const LocaleKey kGerman{"de_DE", "02.06.30, 12:00:00"};

void NotificationRun::two_starts(const LocaleKey& first, const LocaleKey& second) {
  const std::string doc =
      document({entry("Weekend", "2030-06-02 12:00 PM"), entry("Evening", "2030-06-02 09:45 PM")});
  locale = first.locale;
  run(doc);
  locale = second.locale;
  run(doc);
  EXPECT_EQ(log_lines(true), Lines{});
  EXPECT_EQ(preferences().get_string(first.key, "empty"), first.key);
  EXPECT_FALSE(preferences().has_key(second.key));
  auto all = scheduled();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].notification.title, "Weekend");
  EXPECT_EQ(all[1].notification.title, "Evening");
}

TEST_F(NotificationRun, AStartInGermanAfterOneInEnglishSchedulesNothingAgain) {
  two_starts(kEnglish, kGerman);
}

TEST_F(NotificationRun, AStartInEnglishAfterOneInGermanSchedulesNothingAgain) {
  two_starts(kGerman, kEnglish);
}

// Another title at a time already taken is a notification of its own.
TEST_F(NotificationRun, AnotherTitleAtAScheduledTimeUnderAnotherLocaleIsScheduled) {
  run(document({entry("Weekend", "2030-06-02 12:00 PM")}));
  locale = "de_DE";
  run(document({entry("Sale", "2030-06-02 12:00 PM")}));
  auto all = scheduled();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].notification.title, "Sale");
}

TEST_F(NotificationRun, ADocumentThatDoesNotReadIsOneClearErrorLine) {
  struct Case {
    const char* text;
    const char* fault;  // the line after "notifications <url>: " holds this
  } cases[] = {
      {R"({"NOTIFS":[{"Title":"x","FireTime":"2030-06-02 12:00 PM"})", "parse error"},
      {"", "parse error"},
      {R"([{"FireTime":"2030-06-02 12:00 PM"}])", "expected an object"},
      {R"({"NOTIFS":{"FireTime":"2030-06-02 12:00 PM"}})", "NOTIFS: expected an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    NotificationManager& m = run(c.text);
    Lines errors = log_lines(true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("notifications " + m.NotifCenterUrl + ": ")) << errors[0];
    EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    EXPECT_TRUE(m.colec.NOTIFS.empty());
    EXPECT_TRUE(scheduled().empty());
  }
  EXPECT_TRUE(channel_registered());  // registered before the document was read
}

TEST_F(NotificationRun, ANotificationIsDeliveredAtItsTimeAfterARestart) {
  run(document({entry("Soon", "2030-06-01 12:01 PM"), entry("Later", "2030-06-01 03:00 PM")}));
  stop();
  // A second service over the same file, as the next start of the app makes.
  DebugLog log;
  std::vector<DeliveredNotification> delivered;
  LocalNotificationService next(store_path(), log,
                                [&](const DeliveredNotification& d) { delivered.push_back(d); });
  next.poll(kNoon + 59s);
  EXPECT_TRUE(delivered.empty());
  next.poll(kNoon + 1min);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].notification.title, "Soon");
  EXPECT_EQ(delivered[0].notification.color, NotificationManager::kAccent);
  EXPECT_EQ(delivered[0].channel, NotificationManager::channel());
  next.poll(kNoon + 3h);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[1].notification.title, "Later");
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(NotificationRun, TheAppRestartedAfterTheTimeDeliversItAndSchedulesNothingAgain) {
  const std::string doc = document({entry("Soon", "2030-06-01 12:01 PM")});
  run(doc);
  now = kNoon + 5min;  // the app was closed when it fell due
  run(doc);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].notification.title, "Soon");
  EXPECT_TRUE(scheduled().empty());
}

TEST_F(NotificationRun, AnUnusableNotificationStoreKeepsNoKey) {
  std::filesystem::create_directories(store_path() + "/inside");  // a folder in its place
  run(document({entry("Soon", "2030-06-02 12:00 PM")}));
  EXPECT_FALSE(preferences().has_key(kJune2NoonKey));
  Lines errors = log_lines(true);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with("notifications unavailable: ")) << errors[0];
  EXPECT_TRUE(errors[1].starts_with("notification channel Dallowen: ")) << errors[1];
}

}  // namespace
}  // namespace brenvale
