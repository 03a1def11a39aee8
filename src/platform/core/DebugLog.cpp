// Debug log storage and its streams.
#include "platform/core/DebugLog.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/core/LogWriter.hpp"
#include "platform/core/Utf8.hpp"

namespace brenvale {

// Defined here, where LogWriter is a complete type, because the unique_ptr members need that to
// delete it.
DebugLog::DebugLog() = default;
DebugLog::~DebugLog() = default;

void DebugLog::log(std::string_view text) {
  add(text, false);
}
void DebugLog::error(std::string_view text) {
  add(text, true);
}

bool DebugLog::open_file(const std::string& path) {
  std::lock_guard lock(mutex_);
  // The old writer goes first, so after a failed open no log file is in use.
  file_.reset();
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file) file_ = std::make_unique<LogWriter>(file, true);
  return file != nullptr;
}

void DebugLog::set_echo(bool echo) {
  std::lock_guard lock(mutex_);
  if (echo == (echo_ != nullptr)) return;
  echo_ = echo ? std::make_unique<LogWriter>(stderr, false) : nullptr;
}

void DebugLog::add(std::string_view text, bool error) {
  // Lines carry what downloaded documents hold; every reader (the file, the driver's JSON)
  // gets valid UTF-8.
  LogLine line{Utf8::valid(text), error};
  // Held over both writers and the count, so the streams and the line numbers agree on one order
  // across threads.
  std::lock_guard lock(mutex_);
  if (file_) file_->write(line);
  if (echo_) echo_->write(line);
  ++written_;
  // Text and error flag must both match. Lines A, B, B make two runs: A from 0 with count 1, B
  // from 1 with count 2.
  if (!runs_.empty() && runs_.back().line == line) {
    ++runs_.back().count;
    return;
  }
  // written_ already counts this line, so its number is one less.
  runs_.push_back({std::move(line), written_ - 1, 1});
  if (runs_.size() > kKeptRuns) runs_.pop_front();
}

std::vector<LogLine> DebugLog::lines() const {
  return lines_since(0);
}

std::vector<LogLine> DebugLog::lines_since(std::size_t first) const {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> out;
  for (const Run& run : runs_) {
    std::size_t end = run.first + run.count;
    for (std::size_t n = std::max(first, run.first); n < end; ++n) out.push_back(run.line);
  }
  return out;
}

std::size_t DebugLog::dropped_since(std::size_t first) const {
  std::lock_guard lock(mutex_);
  std::size_t kept = first_kept();
  return first < kept ? kept - first : 0;
}

// Takes no lock: the caller must already hold mutex_, which cannot be locked twice by one thread.
// With no runs it is the next line's number, so nothing counts as dropped.
std::size_t DebugLog::first_kept() const {
  return runs_.empty() ? written_ : runs_.front().first;
}

std::size_t DebugLog::size() const {
  std::lock_guard lock(mutex_);
  return written_;
}

bool DebugLog::contains(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return std::ranges::any_of(runs_, [&](const Run& r) { return r.line.text == text; });
}

}  // namespace brenvale
