// Writes debug log lines to a stream (the log file, standard error) so that a line repeated
// without end cannot fill it: a run of lines with the same text is written once, then
// counted, and "… again N times" follows when a different line comes, each minute while the
// run goes on, and when the writer closes. Not thread-safe: the debug log serialises it.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace brenvale {

struct LogLine;

class LogWriter {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  // How often a count is written while a run of the same line goes on.
  static constexpr std::chrono::seconds kCountInterval{60};

  // Writes to stream; closes it at the end when owned. now tells the time (tests set it).
  LogWriter(std::FILE* stream, bool owned, Now now = Clock::now);
  ~LogWriter();
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  void write(const LogLine& line);

 private:
  void put(const std::string& text);
  // Writes the count of repeats not yet written, if any.
  void write_count();

  std::FILE* stream_;
  bool owned_;
  Now now_;
  std::string last_;  // the last line as written, "error: " included
  bool any_ = false;
  unsigned long long repeats_ = 0;  // repeats of last_ not yet counted in the stream
  Clock::time_point counted_at_{};
};

}  // namespace brenvale
