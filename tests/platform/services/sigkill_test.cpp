// A process killed with SIGKILL at varied moments while it writes preferences or saves
// pictures into the album: afterwards no partial or damaged file is left, and everything it
// reported as committed is there, whole. Each round forks a writer that reports every commit
// through a pipe; the parent lets it commit a varied number of times, lets it run on for a
// varied moment into its next write, and kills it. Bounded: a fixed number of rounds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "support/SqliteCheck.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

using test_support::integrity;

constexpr int kRounds = 16;

// The writer side of a round: runs in the child, reports each commit as one line.
using Writer = void (*)(const std::string& where, int first, FILE* report);

struct Round {
  std::vector<std::string> reported;  // one line per commit, in order
  bool killed = false;                // by our SIGKILL, not an exit of its own
};

// Lets the writer commit `commits` times, then run on for `extra` before the kill.
Round kill_round(Writer writer, const std::string& where, int first, int commits,
                 std::chrono::microseconds extra) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    FILE* report = ::fdopen(fds[1], "w");
    writer(where, first, report);
    ::_exit(0);
  }
  ::close(fds[1]);
  Round round;
  FILE* in = ::fdopen(fds[0], "r");
  char line[4096];
  while (static_cast<int>(round.reported.size()) < commits && std::fgets(line, sizeof line, in))
    round.reported.emplace_back(line, std::strcspn(line, "\n"));
  std::this_thread::sleep_for(extra);  // only to vary the moment; nothing is timed
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  // Commits reported between the last read and the kill count too.
  while (std::fgets(line, sizeof line, in))
    round.reported.emplace_back(line, std::strcspn(line, "\n"));
  std::fclose(in);
  return round;
}

std::chrono::microseconds moment(int round) {
  return std::chrono::microseconds((round * 7919) % 20000);
}

// --- preferences -------------------------------------------------------------------------

void write_preferences(const std::string& path, int first, FILE* report) {
  Preferences prefs(path);
  for (int i = first;; ++i) {
    if (!prefs.set_int("key" + std::to_string(i), i) ||
        !prefs.set_string("last",
                          std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i)))
      return;
    std::fprintf(report, "%d\n", i);
    std::fflush(report);
  }
}

TEST(Sigkill, PreferenceWritesLoseNothingCommitted) {
  TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  int next = 0;  // the first key the next writer writes
  int kills = 0;
  for (int r = 0; r < kRounds; ++r) {
    Round round = kill_round(write_preferences, path, next, 1 + r % 5 * 20, moment(r));
    ASSERT_TRUE(round.killed) << "round " << r;
    ++kills;
    ASSERT_EQ(integrity(path), "ok") << "round " << r;
    Preferences prefs(path);
    ASSERT_TRUE(prefs.is_open()) << prefs.error();
    EXPECT_EQ(prefs.recovery(), "") << "a killed writer left a damaged file";
    for (const std::string& line : round.reported) {
      const int i = std::stoi(line);
      EXPECT_EQ(prefs.get_int("key" + std::to_string(i), -1), i) << "round " << r;
    }
    // Keys are written in order: whatever is there has no gap, reported or not.
    while (prefs.has_key("key" + std::to_string(next))) ++next;
    for (int i = 0; i < next; ++i) ASSERT_TRUE(prefs.has_key("key" + std::to_string(i))) << i;
    ASSERT_FALSE(round.reported.empty());
    EXPECT_GE(next, std::stoi(round.reported.back()) + 1);
  }
  std::printf("[ kills    ] %d preference writers killed and survived, %d keys kept\n", kills,
              next);
}

// --- album -------------------------------------------------------------------------------

constexpr const char* kAlbum = "A Brenvale";

// A picture of its own for each index, large enough that its write takes a moment.
Texture picture(int index) {
  Texture t(320, 320, PixelFormat::RGB24);
  std::uint32_t state = 2654435761u * static_cast<std::uint32_t>(index + 1);
  for (std::size_t b = 0; b < t.size_bytes(); ++b) {
    state = state * 1664525u + 1013904223u;
    t.data()[b] = static_cast<std::uint8_t>(state >> 24);
  }
  return t;
}

void save_pictures(const std::string& pictures, int first, FILE* report) {
  DebugLog log;
  UiQueue ui;
  GallerySaver saver(pictures, ui, log);
  for (int i = first;; ++i) {
    auto texture = std::make_shared<Texture>(picture(i));
    bool stored = false;
    std::string path;
    if (saver
            .save(texture, kAlbum, "Logo-" + std::to_string(i) + ".png",
                  [&](bool ok, std::string p, std::string) {
                    stored = ok;
                    path = std::move(p);
                  })
            .state != PermissionState::Granted)
      return;
    saver.wait_idle();
    ui.run_pending();
    if (!stored) return;
    std::fprintf(report, "%d %s\n", i, path.c_str());
    std::fflush(report);
  }
}

// The index a stored name was saved for: "Logo-7.png", or "Logo-7 1.png" beside a copy.
int index_of(const std::string& name) {
  int index = -1;
  return std::sscanf(name.c_str(), "Logo-%d", &index) == 1 ? index : -1;
}

bool holds_picture(const std::filesystem::path& file, int index) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto decoded = ImageCodec::decode(bytes);
  if (!decoded) return false;
  Texture want = picture(index);
  const Texture& got = **decoded;
  if (got.width() != want.width() || got.height() != want.height()) return false;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (!(got.pixel(x, y) == want.pixel(x, y))) return false;
  return true;
}

TEST(Sigkill, AlbumSavesLeaveOnlyWholePictures) {
  TempDir dir;
  const auto album = dir / "Pictures" / kAlbum;
  std::map<std::string, int> committed;  // every file a writer reported, by path
  int next = 0;
  int kills = 0;
  for (int r = 0; r < kRounds; ++r) {
    Round round = kill_round(save_pictures, (dir / "Pictures").string(), next, r % 3, moment(r));
    ASSERT_TRUE(round.killed) << "round " << r;
    ++kills;
    for (const std::string& line : round.reported) {
      const auto space = line.find(' ');
      committed[line.substr(space + 1)] = std::stoi(line.substr(0, space));
    }
    // Every entry of the album is a whole picture of the index it is named for.
    for (const std::string& name : TempDir::entries(album)) {
      const int index = index_of(name);
      ASSERT_GE(index, 0) << "round " << r << ": a stray file in the album: " << name;
      EXPECT_TRUE(holds_picture(album / name, index)) << "round " << r << ": " << name;
      next = std::max(next, index + 1);
    }
    for (const auto& [path, index] : committed)
      EXPECT_TRUE(holds_picture(path, index)) << "round " << r << ": committed " << path;
  }
  std::printf("[ kills    ] %d album writers killed and survived, %zu pictures reported\n", kills,
              committed.size());
}

}  // namespace
}  // namespace brenvale
