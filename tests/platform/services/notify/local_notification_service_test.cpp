/*
 * Exercises a SQLite-backed schedule of local notifications through its public calls: a channel is
 * registered, notifications are sent on it, and poll() is given a time and hands what is due to a
 * callback. The fixture collects those deliveries in a list that outlives the service, so one test
 * can span several runs over the same data file. Two further groups build the service themselves:
 * one on paths where no store can open, the other on damaged files, where the log and the folder's
 * contents matter as much as the return values.
 */
#include "platform/services/notify/LocalNotificationService.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DebugLog.hpp"
#include "support/SqliteCheck.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using std::chrono::minutes;
using std::chrono::system_clock;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as an
  // empty string, so a caller that depends on the contents has to check for that, as the recovery
  // test does with its journal.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Tests pass offsets from this fixed instant to both send() and poll(), so "a minute later" needs
// no waiting.
const system_clock::time_point kNoon = system_clock::from_time_t(1'800'000'000);

// Builds an equal channel on each call, so a test can compare the whole struct that came back from
// the store with a fresh one instead of checking field by field.
NotificationChannel dallowen() {
  NotificationChannel c;
  c.id = "Dallowen";
  c.name = "Default Channel";
  c.description = "Generic notifications";
  c.importance = Importance::Default;
  c.lock_screen_visibility = LockScreenVisibility::Private;
  return c;
}

// Equal arguments give equal notifications, which lets a delivered one be compared as a whole with
// a second call. Times and titles vary between tests; the other fields are filled so that a column
// lost in storage would show.
Notification at(system_clock::time_point fire, std::string title = "Title") {
  Notification n;
  n.title = std::move(title);
  n.text = "Text";
  n.small_icon = "icon_0";
  n.large_icon = "icon_1";
  n.color = Color32{44, 167, 207, 255};
  n.fire_time = fire;
  n.should_auto_cancel = true;
  return n;
}

struct LocalNotificationServiceTest : ::testing::Test {
  fs::path dir;
  DebugLog log;
  std::vector<DeliveredNotification> delivered;
  // Declared last, so destroyed first: its callback writes to `delivered` and it was handed `log`,
  // and both must still exist while it does.
  std::unique_ptr<LocalNotificationService> service;

  void SetUp() override {
    // The process id and test name keep test processes running side by side out of each other's
    // folders. Only this folder is created; the "data" folder inside it, named in restart(), is
    // left for the service to make.
    dir = fs::path(::testing::TempDir()) /
          ("notify-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    restart();
    ASSERT_TRUE(service->register_channel(dallowen()).ok());
  }
  void TearDown() override {
    service.reset();
    fs::remove_all(dir);
  }
  // As a new run of the app on the same data folder.
  void restart() {
    // Closes the old connection first. Assigning the new service straight away would construct it
    // while the old one was still open, which is two connections at once and not a restart.
    // `delivered` is not cleared, so counts run on across restarts.
    service.reset();
    service = std::make_unique<LocalNotificationService>(
        (dir / "data" / "notifications.sqlite").string(), log,
        [this](const DeliveredNotification& d) { delivered.push_back(d); });
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
  // send it returns -1 and the test goes on.
  int send(system_clock::time_point fire, std::string title = "Title") {
    auto sent = service->send(at(fire, std::move(title)), "Dallowen");
    EXPECT_TRUE(sent.ok()) << sent.error();
    return sent.ok() ? *sent : -1;
  }
};

TEST_F(LocalNotificationServiceTest, AssignsDistinctIdsAboveTheRangeOfDerivedIdentifiers) {
  int a = send(kNoon);
  int b = send(kNoon);
  EXPECT_GE(a, NotificationStore::kFirstId);
  EXPECT_NE(a, b);
  EXPECT_EQ(service->status(a), NotificationStatus::Scheduled);
  EXPECT_EQ(service->status(5 + 10 + 100), NotificationStatus::Absent);
}

TEST_F(LocalNotificationServiceTest, DeliversWhenDueOnceWithEverythingItWasSent) {
  int id = send(kNoon + minutes(1));
  // The fire time itself counts as due: one millisecond earlier delivers nothing, the exact
  // instant delivers. The poll at ten minutes then shows that a delivered notification does not
  // come round again.
  service->poll(kNoon + minutes(1) - std::chrono::milliseconds(1));
  EXPECT_TRUE(delivered.empty());
  service->poll(kNoon + minutes(1));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].id, id);
  EXPECT_EQ(delivered[0].notification, at(kNoon + minutes(1)));
  EXPECT_EQ(delivered[0].channel, dallowen());
  EXPECT_EQ(service->status(id), NotificationStatus::Delivered);
  service->poll(kNoon + minutes(10));
  EXPECT_EQ(delivered.size(), 1u);
}

// The question by fire time and title, asked again by a later run of the app: kept ones are
// found as scheduled, then delivered; another title, another millisecond or a cancelled one
// are not.
TEST_F(LocalNotificationServiceTest, FindsTheNotificationKeptForAFireTimeAndTitle) {
  const auto soon = kNoon + minutes(1);
  int id = send(soon, "Weekend");
  send(kNoon + minutes(2), "Cancelled");
  // Relies on ids being consecutive, the second send having got id + 1. Success here proves
  // little, since cancelling an unknown id also succeeds; the "Cancelled" row below, expected
  // Absent, is the real check.
  EXPECT_TRUE(service->cancel(id + 1).ok());
  restart();
  struct Case {
    system_clock::time_point fire;
    const char* title;
    NotificationStatus expected;
  } cases[] = {
      {soon, "Weekend", NotificationStatus::Scheduled},
      {soon, "weekend", NotificationStatus::Absent},
      {soon, "Other", NotificationStatus::Absent},
      {soon + std::chrono::milliseconds(1), "Weekend", NotificationStatus::Absent},
      {kNoon + minutes(2), "Cancelled", NotificationStatus::Absent},
  };
  for (const Case& c : cases) EXPECT_EQ(service->status(c.fire, c.title), c.expected) << c.title;
  service->poll(soon);
  EXPECT_EQ(service->status(soon, "Weekend"), NotificationStatus::Delivered);
}

TEST_F(LocalNotificationServiceTest, IdleFramesRunNoQueryUntilSomethingFallsDue) {
  send(kNoon + minutes(5), "later");
  service->poll(kNoon);  // learns the next due time
  // Counted after the first poll, which may query to find the next due time. The hundred frames
  // reach 1.6 seconds, far short of five minutes, so each must return on the remembered time
  // alone.
  const auto before = service->queries_run();
  for (int frame = 1; frame <= 100; ++frame) {
    service->poll(kNoon + std::chrono::milliseconds(16 * frame));
  }
  EXPECT_EQ(service->queries_run(), before);
  EXPECT_TRUE(delivered.empty());
  service->poll(kNoon + minutes(5));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].notification.title, "later");
}

// "Nothing is scheduled" has to be remembered as well. Otherwise an empty store would be queried
// on each frame, having no due time to compare with.
TEST_F(LocalNotificationServiceTest, IdleFramesWithNothingScheduledRunNoQuery) {
  service->poll(kNoon);
  const auto before = service->queries_run();
  for (int frame = 1; frame <= 100; ++frame) service->poll(kNoon + minutes(frame));
  EXPECT_EQ(service->queries_run(), before);
}

TEST_F(LocalNotificationServiceTest, ASendOrCancelBetweenFramesMovesTheWakeTime) {
  send(kNoon + minutes(30), "late");
  // Makes the service remember the 30-minute wake time. The next send must bring that forward, or
  // the poll at one minute would return early and miss "sooner".
  service->poll(kNoon);
  send(kNoon + minutes(1), "sooner");
  service->poll(kNoon + minutes(1));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].notification.title, "sooner");
  int early = send(kNoon + minutes(2), "cancelled");
  // Lets the service learn that two minutes is next before the cancel takes that notification
  // away. The later polls check that nothing fires then, and that "late" still does.
  service->poll(kNoon + minutes(1));
  EXPECT_TRUE(service->cancel(early).ok());
  service->poll(kNoon + minutes(2));
  EXPECT_EQ(delivered.size(), 1u);
  service->poll(kNoon + minutes(30));
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[1].notification.title, "late");
}

TEST_F(LocalNotificationServiceTest, StatusAndScheduleSurviveARestart) {
  int early = send(kNoon, "early");
  int late = send(kNoon + minutes(30), "late");
  service->poll(kNoon);
  restart();
  EXPECT_EQ(service->status(early), NotificationStatus::Delivered);
  EXPECT_EQ(service->status(late), NotificationStatus::Scheduled);
  service->poll(kNoon + minutes(30));
  // One delivery from each run: "early" before the restart, "late" after it. A third would mean
  // the delivered state had not been stored.
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[1].notification.title, "late");
  EXPECT_EQ(delivered[1].channel, dallowen());  // the channel persisted too
}

TEST_F(LocalNotificationServiceTest, CancelledNotificationIsAbsentAndNeverDelivered) {
  int id = send(kNoon);
  ASSERT_TRUE(service->cancel(id).ok());
  EXPECT_EQ(service->status(id), NotificationStatus::Absent);
  service->poll(kNoon + minutes(5));
  EXPECT_TRUE(delivered.empty());
  // Cancelling is repeatable: a second cancel and an id that was never given out both succeed.
  EXPECT_TRUE(service->cancel(id).ok());
  EXPECT_TRUE(service->cancel(42).ok());
}

TEST_F(LocalNotificationServiceTest, IdsAreNotReusedAfterCancelAndRestart) {
  int id = send(kNoon);
  EXPECT_TRUE(service->cancel(id).ok());
  restart();
  int next = send(kNoon);
  // The cancelled notification was the only one, so an id chosen as the highest stored plus one
  // would come out the same again, and an old id still held by a caller would then name a
  // different notification.
  EXPECT_GT(next, id);
  EXPECT_EQ(service->status(id), NotificationStatus::Absent);
}

TEST_F(LocalNotificationServiceTest, DeliversOldestFirstAndSpreadsABacklogOverFrames) {
  const int count = LocalNotificationService::kMaxPerPoll + 3;
  // Sent latest first, so order of insertion cannot pass for order of fire time. The first poll
  // stops at kMaxPerPoll and the second, at the same instant, delivers the remaining three;
  // reaching the limit must therefore leave the service still due.
  for (int i = count; i > 0; --i) send(kNoon + minutes(i), std::to_string(i));
  service->poll(kNoon + minutes(count));
  ASSERT_EQ(delivered.size(), static_cast<std::size_t>(LocalNotificationService::kMaxPerPoll));
  EXPECT_EQ(delivered.front().notification.title, "1");
  service->poll(kNoon + minutes(count));
  ASSERT_EQ(delivered.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(delivered.back().notification.title, std::to_string(count));
}

TEST_F(LocalNotificationServiceTest, RegisteringAgainUpdatesTheChannel) {
  auto changed = dallowen();
  changed.name = "Renamed";
  changed.importance = Importance::High;
  changed.enable_vibration = true;
  changed.vibration_pattern = {0, 250, 100, 250};
  // Same id as the channel from SetUp, so this replaces it. The restart makes the delivery use the
  // stored row, vibration pattern included.
  ASSERT_TRUE(service->register_channel(changed).ok());
  send(kNoon);
  restart();
  service->poll(kNoon);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].channel, changed);
}

TEST_F(LocalNotificationServiceTest, TextIsStoredAsTextWhateverItHolds) {
  // The quote and bracket would end the value early if a title were pasted into the SQL text. The
  // UTF-8 letter and double quotes must come back byte for byte too.
  const std::string hostile = "x'); DROP TABLE notifications; -- \xC3\xA9 \"q\"";
  int id = send(kNoon, hostile);
  restart();
  service->poll(kNoon);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].notification.title, hostile);
  EXPECT_EQ(service->status(id), NotificationStatus::Delivered);
}

TEST_F(LocalNotificationServiceTest, NotificationWithoutColourKeepsNone) {
  auto n = at(kNoon);
  // Having no colour is a state of its own and must not come back as some default colour.
  n.color.reset();
  ASSERT_TRUE(service->send(n, "Dallowen").ok());
  service->poll(kNoon);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_FALSE(delivered[0].notification.color);
}

TEST_F(LocalNotificationServiceTest, BadRequestsFailWithAReasonAndStoreNothing) {
  struct Case {
    const char* name;
    std::string channel_to_register;
    std::string channel_to_send_on;
    std::string expected_error;
  };
  const Case cases[] = {
      {"UnregisteredChannel", "Dallowen", "Elsewhere", "no channel \"Elsewhere\""},
      {"EmptyChannelId", "", "", "a channel needs an id"},
      {"SendOnEmptyChannel", "Dallowen", "", "no channel \"\""},
  };
  for (const auto& c : cases) {
    auto channel = dallowen();
    channel.id = c.channel_to_register;
    auto registered = service->register_channel(channel);
    auto sent = service->send(at(kNoon), c.channel_to_send_on);
    // Takes the error of whichever step failed first. For "EmptyChannelId" that is the
    // registration; the other rows register "Dallowen" again, which succeeds, so the send's error
    // is compared.
    std::string error = registered.ok() ? sent.error() : registered.error();
    EXPECT_EQ(error, c.expected_error) << c.name;
    EXPECT_FALSE(sent.ok()) << c.name;
  }
  service->poll(kNoon + minutes(1));
  EXPECT_TRUE(delivered.empty());
}

TEST_F(LocalNotificationServiceTest, SecondConnectionOnTheSameFileSeesTheSameSchedule) {
  int id = send(kNoon);
  LocalNotificationService other((dir / "data" / "notifications.sqlite").string(), log, {});
  EXPECT_EQ(other.status(id), NotificationStatus::Scheduled);
  auto sent = other.send(at(kNoon), "Dallowen");
  ASSERT_TRUE(sent.ok());
  EXPECT_NE(*sent, id);
  // The first service sees a row written through the other connection, so status must come from
  // the shared file and not from what this object sent itself.
  EXPECT_EQ(service->status(*sent), NotificationStatus::Scheduled);
}

// Paths where no store can be opened.
struct BrokenStore {
  const char* name;
  // Sets up the obstacle inside dir and returns the path to open. A plain function pointer is
  // enough because the lambdas below capture nothing.
  fs::path (*make)(const fs::path& dir);
};

class LocalNotificationServiceBroken : public ::testing::TestWithParam<BrokenStore> {};

TEST_P(LocalNotificationServiceBroken, EveryStatusIsUnavailableAndNothingIsLost) {
  fs::path dir = fs::path(::testing::TempDir()) /
                 ("notify-broken-" + std::to_string(::getpid()) + "-" + GetParam().name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path path = GetParam().make(dir);
  std::string before = fs::is_regular_file(path) ? read_file(path) : "";

  DebugLog log;
  int deliveries = 0;
  {
    // Construction must survive the failure: it is logged, and each later call reports it in its
    // own result. Unavailable is kept apart from Absent, so a caller can tell "cannot know" from
    // "not there".
    LocalNotificationService service(path.string(), log,
                                     [&](const DeliveredNotification&) { ++deliveries; });
    EXPECT_EQ(service.status(1000), NotificationStatus::Unavailable);
    EXPECT_FALSE(service.register_channel(dallowen()).ok());
    auto sent = service.send(at(kNoon), "Dallowen");
    EXPECT_FALSE(sent.ok());
    EXPECT_FALSE(service.cancel(1000).ok());
    service.poll(kNoon);
  }
  EXPECT_EQ(deliveries, 0);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.lines()[0].error);
  if (!before.empty()) {
    EXPECT_EQ(read_file(path), before);
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalNotificationServiceBroken,
                         ::testing::Values(BrokenStore{"UnderARegularFile",
                                                       [](const fs::path& dir) {
                                                         // The temporary stream closes at the end of the
                                                         // statement, leaving a regular file where the path
                                                         // needs a folder.
                                                         std::ofstream(dir / "plain") << "x";
                                                         return dir / "plain" /
                                                                "notifications.sqlite";
                                                       }},
                                           BrokenStore{"PathIsAFolder",
                                                       [](const fs::path& dir) {
                                                         fs::create_directories(dir /
                                                                                "folder.sqlite");
                                                         return dir / "folder.sqlite";
                                                       }}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A store of the app's own with a few hundred notifications, closed (its journal folded in).
void real_store(const fs::path& path) {
  DebugLog log;
  LocalNotificationService service(path.string(), log, {});
  EXPECT_TRUE(service.register_channel(dallowen()).ok());
  for (int i = 0; i < 300; ++i)
    (void)service.send(at(kNoon, std::string(200, static_cast<char>('a' + i % 26))), "Dallowen");
}

// The write-ahead log of one more notification sent to the store at path, as it was before
// that connection closed and folded it in.
std::string journal_of_one_more(const fs::path& path) {
  DebugLog log;
  LocalNotificationService service(path.string(), log, {});
  EXPECT_TRUE(service.send(at(kNoon, "one more"), "Dallowen").ok());
  // The result is read before `service` is destroyed. Closing the last connection would fold the
  // log into the database and remove it.
  return read_file(path.string() + "-wal");
}

std::string overwritten(std::string bytes, std::size_t from, std::size_t count) {
  // Keeps the length unchanged and insists on bytes beyond the damaged range, so the result is a
  // hole inside the file and not a cut end.
  EXPECT_GT(bytes.size(), from + count);
  bytes.replace(from, count, count, '\x5a');
  return bytes;
}

// A damaged file is renamed aside byte for byte, with its journal, in one log line; the fresh
// store works, and nothing else in the folder is touched.
TEST(LocalNotificationServiceRecovery, ADamagedStoreIsKeptAsideAndAFreshOneStarts) {
  TempDir scratch;
  real_store(scratch / "real.sqlite");
  // Must be read before journal_of_one_more(), which adds a row to this same file when its
  // connection closes.
  const std::string real = read_file(scratch / "real.sqlite");
  const std::string journal = journal_of_one_more(scratch / "real.sqlite");
  // Room for the farthest damage below, which ends at page 11 (8 + 3), or byte 45,056 of more than
  // 65,536. Both overwrites start beyond the first page, so the file header stays intact.
  ASSERT_GT(real.size(), 16u * 4096);
  ASSERT_FALSE(journal.empty());
  constexpr std::size_t kPage = 4096;  // SQLite's default page size
  // Rows without a third value get an empty journal. The explicit length 16 keeps the zero byte
  // that ends SQLite's header text, which a plain C string would drop.
  struct Case {
    const char* name;
    std::string bytes;
    std::string journal;  // a "-wal" file left beside it; empty: none
  } cases[] = {
      {"text, not a database", "this is a text file, not a database, and it holds nothing useful"},
      {"garbage after the SQLite header",
       std::string("SQLite format 3\0", 16) + std::string(8000, '\x5a')},
      {"a real store cut short", real.substr(0, real.size() / 2)},
      {"a real store damaged inside", overwritten(real, 2 * kPage, 3 * kPage)},
      // Its journal would otherwise be read as the fresh file's, pages of the old store in it.
      {"a real store damaged inside, with its journal", overwritten(real, 8 * kPage, 3 * kPage),
       journal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string path = folder.file("notifications.sqlite");
    folder.write("notifications.sqlite", c.bytes);
    if (!c.journal.empty()) folder.write("notifications.sqlite-wal", c.journal);
    folder.write("preferences.sqlite", "the neighbour's bytes");
    DebugLog log;
    {
      LocalNotificationService service(path, log, {});
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_TRUE(log.lines()[0].error);
      EXPECT_THAT(log.lines()[0].text,
                  ::testing::MatchesRegex("notification store " + path +
                                          " is damaged \\(.+\\); kept it as " + path +
                                          "\\.damaged-[0-9]{8}-[0-9]{6} and started a fresh one"));
      EXPECT_EQ(service.status(NotificationStore::kFirstId), NotificationStatus::Absent);
      ASSERT_TRUE(service.register_channel(dallowen()).ok());
      auto sent = service.send(at(kNoon), "Dallowen");
      ASSERT_TRUE(sent.ok()) << sent.error();
      // Numbering starts from the first id again, so no rows of the old store were carried over.
      EXPECT_EQ(*sent, NotificationStore::kFirstId);
    }
    // Read after the service has closed, so the fresh store's own journal is gone. The indexes
    // rely on name order: the live file's name is a prefix of the one set aside and sorts before
    // it, with the neighbour last.
    std::vector<std::string> names = TempDir::entries(folder.path());
    // With a journal: its "-wal" and "-shm" (the log's index) lie beside the file set aside.
    ASSERT_EQ(names.size(), c.journal.empty() ? 3u : 5u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[0], "notifications.sqlite");
    const fs::path aside = folder.path() / names[1];
    EXPECT_EQ(read_file(aside), c.bytes);
    if (!c.journal.empty()) {
      EXPECT_EQ(read_file(aside.string() + "-wal"), c.journal);
    }
    EXPECT_EQ(read_file(folder / "preferences.sqlite"), "the neighbour's bytes");
    EXPECT_EQ(test_support::integrity(path), "ok");
    // Opening again must log nothing: the fresh store counts as sound and still holds the
    // notification sent to it.
    DebugLog again_log;
    LocalNotificationService again(path, again_log, {});
    EXPECT_TRUE(again_log.lines().empty());
    EXPECT_EQ(again.status(NotificationStore::kFirstId), NotificationStatus::Scheduled);
  }
}

TEST(LocalNotificationServiceRecovery, ASoundStoreIsLeftAsItIs) {
  TempDir folder;
  real_store(folder / "notifications.sqlite");
  DebugLog log;
  LocalNotificationService service(folder.file("notifications.sqlite"), log, {});
  EXPECT_TRUE(log.lines().empty());
  // real_store() sent 300 notifications, so the last has the first id plus 299.
  EXPECT_EQ(service.status(NotificationStore::kFirstId + 299), NotificationStatus::Scheduled);
  // Only the first name is checked, because the service is still open and its journal files may
  // lie beside the store.
  EXPECT_EQ(TempDir::entries(folder.path()).front(), "notifications.sqlite");
}

}  // namespace
}  // namespace brenvale
