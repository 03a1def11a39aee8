/*
 * Mounts a size-limited tmpfs inside a private mount namespace and can fill it up. The setup steps
 * depend on each other, so the first failure stores its errno text and returns with mounted_ still
 * false, and the destructor then has nothing to unmount.
 */
#include "support/SmallDisk.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace brenvale::test_support {

namespace {

std::string failed(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

SmallDisk::SmallDisk(const std::filesystem::path& folder, Kind kind, std::size_t bytes)
    : folder_(folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (::unshare(CLONE_NEWNS) != 0) {
    why_not_ = failed("no mount namespace of its own");
    return;
  }
  // Mounts made from here on stay in this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    why_not_ = failed("mounts cannot be made private");
    return;
  }
  // The default gives "size=65536", which is 16 pages of 4096 bytes.
  const std::string options = "size=" + std::to_string(bytes);
  unsigned long flags = kind == Kind::ReadOnly ? MS_RDONLY : 0;
  if (::mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) != 0) {
    why_not_ = failed("no tmpfs can be mounted");
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // A detached unmount succeeds even while files on the disk are open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() const {
  int fd = ::open((folder_ / "filler").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::vector<char> block(4096, 'x');
  // A short write still counts as progress; the loop ends at the first write that adds nothing.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

}  // namespace brenvale::test_support
