// The design in progress on disk: the whole undo history as one small JSON file in the app's
// data folder, written atomically (a reader never sees half of it) and read at start. A file
// that is not such a history is renamed aside with a log line and the app starts afresh.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "history/DesignHistory.hpp"

namespace brenvale {

class DebugLog;

class DesignFile {
 public:
  static constexpr const char* kFileName = "design.json";
  // Larger files are not read: the longest history the app writes (every step with a font
  // path of 4096 bytes) is under 1 MiB.
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{4} * 1024 * 1024;

  // The file kFileName in folder; the log must outlive this object.
  DesignFile(const std::filesystem::path& folder, DebugLog& log);

  const std::filesystem::path& path() const { return path_; }
  // The stored history, each state put within limits (a field that does not fit takes
  // first's value, with a log line naming it); empty when there is none, or when it was
  // damaged (then renamed aside as "design.json.damaged", replacing an older one, with a log
  // line naming the fault). A file that is not a regular file of at most kMaxBytes is
  // damaged, and is not read.
  std::optional<DesignHistory> load(const DesignLimits& limits, const DesignState& first);
  // Writes history in place of the file; false, with a log line, when it cannot.
  bool save(const DesignHistory& history);

 private:
  static std::optional<DesignHistory> parse(const std::string& text, std::string& error);
  void set_aside(const std::string& fault);

  std::filesystem::path path_;
  DebugLog& log_;
};

}  // namespace brenvale
