// The debug log. Its recent lines are kept in memory (tests and the driver read them) and,
// once a file is opened, every line goes to the log file as well. Both stay bounded when a
// line repeats without end (a fetch retried each frame with no network): memory keeps a run
// of the same line as one entry and at most kKeptRuns entries, the oldest going first; the
// file gets a run as its first line and a count (LogWriter). Lines are valid UTF-8 from the
// moment they are written. Safe to write from any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

class LogWriter;

struct LogLine {
  std::string text;
  bool error = false;
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

class DebugLog {
 public:
  // Runs of equal lines kept in memory; a run of one line is one entry.
  static constexpr std::size_t kKeptRuns = 4096;

  DebugLog();
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Malformed UTF-8 in text is written as U+FFFD.
  void log(std::string_view text);
  void error(std::string_view text);

  // Appends every later line to the file at path; false when it cannot be opened.
  bool open_file(const std::string& path);
  // Also echo each line on standard error (the window host does, the driver does not).
  void set_echo(bool echo);

  // Lines are numbered from 0 in the order written; size() is the number of the next one.
  // The lines still kept, oldest first.
  std::vector<LogLine> lines() const;
  // The kept lines numbered first and later.
  std::vector<LogLine> lines_since(std::size_t first) const;
  // How many lines numbered first and later are no longer kept.
  std::size_t dropped_since(std::size_t first) const;
  std::size_t size() const;
  // True when some kept line holds text exactly.
  bool contains(const std::string& text) const;

 private:
  struct Run {
    LogLine line;
    std::size_t first = 0;  // number of its first line
    std::size_t count = 0;
  };

  void add(std::string_view text, bool error);
  std::size_t first_kept() const;

  mutable std::mutex mutex_;
  std::deque<Run> runs_;
  std::size_t written_ = 0;
  std::unique_ptr<LogWriter> file_;
  std::unique_ptr<LogWriter> echo_;
};

}  // namespace brenvale
