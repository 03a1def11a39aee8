// The process's umask set for a test's scope and put back after it, for tests of the modes
// that new files get.
#pragma once

#include <sys/stat.h>

namespace brenvale::test_support {

class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : before_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(before_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t before_;
};

// The permission bits of the file at path (its own, not a link's target's).
inline mode_t permission_bits(const char* path) {
  struct stat st {};
  return ::lstat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace brenvale::test_support
