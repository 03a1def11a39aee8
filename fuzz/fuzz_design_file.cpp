// The design file as the app reads it at start: any file gives a history within the
// controls' ranges, or none and the file set aside. The bytes go through a real file in a
// data folder of the temporary folder (fuzz/run points TMPDIR into the build folder).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.hpp"
#include "history/DesignFile.hpp"
#include "platform/core/DebugLog.hpp"

namespace {

using brenvale::fuzz::check;

const std::filesystem::path& data_folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() /
             ("brenvale-fuzz-design-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

brenvale::DesignLimits editor_limits() {
  brenvale::DesignLimits limits;
  limits.presets = {"Blaze", "Frost"};
  return limits;
}

// A number that is not finite is written as null; a text may hold the word itself.
bool holds_null(const nlohmann::json& j) {
  if (j.is_null()) return true;
  if (!j.is_structured()) return false;
  for (const auto& v : j)
    if (holds_null(v)) return true;
  return false;
}

// Every state of history, its steps too, fits: fitting them again changes nothing.
void check_fits(const brenvale::DesignHistory& history, const brenvale::DesignLimits& limits,
                const brenvale::DesignState& first) {
  const nlohmann::json j = history.to_json();
  check(!holds_null(j), "every number is finite");
  std::string error;
  auto again = brenvale::DesignHistory::from_json(j, error);
  check(again.has_value(), "a history written reads back");
  check(again->undo_count() == history.undo_count() && again->redo_count() == history.redo_count(),
        "its steps read back");
  check(again->fit(limits, first).empty(), "every state is within the limits");
  check(history.undo_count() <= brenvale::DesignHistory::kMaxSteps &&
            history.redo_count() <= brenvale::DesignHistory::kMaxSteps,
        "no more steps than the app keeps");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const brenvale::DesignLimits limits = editor_limits();
  static const brenvale::DesignState first;
  const auto& folder = data_folder();
  std::filesystem::remove_all(folder / "design.json.damaged");
  std::ofstream(folder / brenvale::DesignFile::kFileName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  brenvale::DebugLog log;
  brenvale::DesignFile file(folder, log);
  auto history = file.load(limits, first);
  if (history) {
    check_fits(*history, limits, first);
  } else {
    check(std::filesystem::exists(folder / "design.json.damaged"), "a refused file is set aside");
    check(log.lines().size() == 1 && log.lines()[0].text.find("is damaged (") != std::string::npos,
          "a refused file is one log line with its fault");
  }
  return 0;
}
