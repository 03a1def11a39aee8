// Paths that a careless reader never gets past, made in a test's folder: a link to /dev/zero
// (endless bytes), a FIFO no one writes to (a read that waits for ever) and a sparse file of
// a given size (gigabytes that take no room on disk).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace brenvale {

class HostileFiles {
 public:
  // In folder, which must exist: "zero<ending>", "fifo<ending>", "sparse<ending>".
  HostileFiles(const std::filesystem::path& folder, const std::string& ending,
               std::uintmax_t sparse_bytes);

  std::filesystem::path zero, fifo, sparse;
};

}  // namespace brenvale
