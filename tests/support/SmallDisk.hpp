// A disk of a few pages (tmpfs) at a folder, in a mount namespace of this test process's own,
// so that a test meets a full or a read-only disk for real. Nothing outside the process sees
// it, and it goes with the process. Make it before any thread that must see it (the engine's
// workers): threads made earlier keep the old view. Where the machine allows no mount (not
// root, no namespaces) mounted() is false and why_not() says why, for GTEST_SKIP.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace brenvale::test_support {

class SmallDisk {
 public:
  enum class Kind { Writable, ReadOnly };

  // Mounts at folder, which is made when missing.
  SmallDisk(const std::filesystem::path& folder, Kind kind,
            std::size_t bytes = std::size_t{64} * 1024);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  // Writes a filler file at the disk's top until no byte is left.
  void fill() const;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace brenvale::test_support
