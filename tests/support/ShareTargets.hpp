// Share-sheet targets for tests whose shares need only succeed: the clipboard takes
// everything, every program starts. Copies of temporary files go to handoff_dir, if given.
#pragma once

#include <filesystem>

#include "platform/services/system/ShareSheet.hpp"

namespace brenvale::test_support {

inline ShareSheet::Targets working_share_targets(std::filesystem::path handoff_dir = {}) {
  return {.clipboard = [](ClipboardContent, std::function<void(bool)> done) { done(true); },
          .launch = [](const std::vector<std::string>&) { return Result<void>{}; },
          .handoff_dir = std::move(handoff_dir)};
}

}  // namespace brenvale::test_support
