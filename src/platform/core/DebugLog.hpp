// The debug log: every line is kept in memory (tests and the driver read it) and, once a
// file is opened, appended to the log file as well. Safe to write from any thread.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace brenvale {

struct LogLine {
  std::string text;
  bool error = false;
};

class DebugLog {
 public:
  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  void log(std::string text);
  void error(std::string text);

  // Appends every later line to the file at path; false when it cannot be opened.
  bool open_file(const std::string& path);
  // Also echo each line on standard error (the window host does, the driver does not).
  void set_echo(bool echo);

  std::vector<LogLine> lines() const;
  std::vector<LogLine> lines_since(std::size_t first) const;
  std::size_t size() const;
  // True when some line holds text exactly.
  bool contains(const std::string& text) const;

 private:
  void add(std::string text, bool error);

  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  std::FILE* file_ = nullptr;
  bool echo_ = false;
};

}  // namespace brenvale
