// A long run of one line still shows in the file as it goes: its count is written each
// minute, not only when another line comes.
#include "platform/core/LogWriter.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/DebugLog.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

TEST(LogWriter, CountsARunEachMinuteWhileItGoesOn) {
  TempDir dir;
  const std::string path = dir.file("log.txt");
  LogWriter::Clock::time_point now{};
  {
    LogWriter writer(std::fopen(path.c_str(), "w"), true, [&] { return now; });
    const LogLine retry{"Could not resolve host: assets.example", true};
    writer.write(retry);
    for (int i = 0; i < 30; ++i) {
      now += std::chrono::seconds(1);
      writer.write(retry);
    }
    EXPECT_EQ(TempDir::read_text(path), "error: Could not resolve host: assets.example\n");
    for (int i = 0; i < 30; ++i) {
      now += std::chrono::seconds(1);
      writer.write(retry);
    }
    EXPECT_EQ(TempDir::read_text(path),
              "error: Could not resolve host: assets.example\n… again 60 times\n");
    now += std::chrono::seconds(1);
    writer.write(retry);
    writer.write({"downloadded", false});
  }
  EXPECT_EQ(TempDir::read_text(path),
            "error: Could not resolve host: assets.example\n… again 60 times\n"
            "… again 1 time\ndownloadded\n");
}

}  // namespace
}  // namespace brenvale
