// A folder of the benchmark's own under the temporary folder, removed with everything in it
// when the benchmark is done with it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace brenvale {

struct BenchFolder {
  std::filesystem::path path;

  explicit BenchFolder(const std::string& name = "bench")
      : path(std::filesystem::temp_directory_path() /
             ("brenvale-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
};

}  // namespace brenvale
