// A log stream that counts repeated lines instead of writing them.
#include "platform/core/LogWriter.hpp"

#include <utility>

#include "platform/core/DebugLog.hpp"

namespace brenvale {

// Collapses runs of equal lines: write compares each text with last_, then either counts it or
// puts out the pending count before the new line, so the count stands below the line it belongs
// to.
LogWriter::LogWriter(std::FILE* stream, bool owned, Now now)
    : stream_(stream), owned_(owned), now_(std::move(now)) {}

LogWriter::~LogWriter() {
  // Must come before the close, since it still writes to the stream.
  write_count();
  if (owned_ && stream_) std::fclose(stream_);
}

void LogWriter::write(const LogLine& line) {
  std::string text = (line.error ? "error: " : "") + line.text;
  if (any_ && text == last_) {
    ++repeats_;
    // Checked only when a repeat arrives; no timer runs.
    if (now_() - counted_at_ >= kCountInterval) write_count();
    return;
  }
  write_count();
  put(text);
  last_ = std::move(text);
  any_ = true;
  counted_at_ = now_();
}

void LogWriter::write_count() {
  if (repeats_ == 0) return;
  put("… again " + std::to_string(repeats_) + (repeats_ == 1 ? " time" : " times"));
  repeats_ = 0;
  counted_at_ = now_();
}

void LogWriter::put(const std::string& text) {
  if (!stream_) return;
  std::fprintf(stream_, "%s\n", text.c_str());
  std::fflush(stream_);
}

}  // namespace brenvale
