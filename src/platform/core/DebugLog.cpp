// Debug log storage and its log file.
#include "platform/core/DebugLog.hpp"

namespace brenvale {

DebugLog::~DebugLog() {
  if (file_) std::fclose(file_);
}

void DebugLog::log(std::string text) {
  add(std::move(text), false);
}
void DebugLog::error(std::string text) {
  add(std::move(text), true);
}

bool DebugLog::open_file(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void DebugLog::set_echo(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

void DebugLog::add(std::string text, bool error) {
  std::lock_guard lock(mutex_);
  const char* tag = error ? "error: " : "";
  if (file_) {
    std::fprintf(file_, "%s%s\n", tag, text.c_str());
    std::fflush(file_);
  }
  if (echo_) std::fprintf(stderr, "%s%s\n", tag, text.c_str());
  lines_.push_back({std::move(text), error});
}

std::vector<LogLine> DebugLog::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<LogLine> DebugLog::lines_since(std::size_t first) const {
  std::lock_guard lock(mutex_);
  if (first >= lines_.size()) return {};
  return {lines_.begin() + static_cast<std::ptrdiff_t>(first), lines_.end()};
}

std::size_t DebugLog::size() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

bool DebugLog::contains(const std::string& text) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.text == text) return true;
  return false;
}

}  // namespace brenvale
