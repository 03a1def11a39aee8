// Opening without blocking, checking the descriptor, reading within the cap.
#include "platform/core/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace brenvale {

namespace {

// Closes a descriptor whichever way the read returns.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

FileBytes failure(FileFault fault, std::string error) {
  return {{}, fault, std::move(error)};
}

FileBytes unreadable(int err) {
  return failure(FileFault::Unreadable,
                 "cannot be read: " + std::error_code(err, std::generic_category()).message());
}

FileBytes too_large(std::uintmax_t max_bytes) {
  return failure(FileFault::TooLarge, "is larger than " + std::to_string(max_bytes) + " bytes");
}

// The fault of a file of that status, FileFault::None when it may be read.
FileBytes check_status(const struct stat& info, std::uintmax_t max_bytes) {
  if (S_ISDIR(info.st_mode)) return failure(FileFault::Folder, "is a folder, not a file");
  if (!S_ISREG(info.st_mode))
    return failure(FileFault::NotRegular, "is not a regular file (a pipe or a device)");
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return too_large(max_bytes);
  return {};
}

// The fault of the open file (the path may have been changed since it was looked at); its
// size in size.
FileBytes check_open(const OpenFile& file, std::uintmax_t max_bytes, std::uintmax_t& size) {
  struct stat info {};
  if (file.fd() < 0)
    return errno == ENOENT ? failure(FileFault::Missing, "no such file") : unreadable(errno);
  if (::fstat(file.fd(), &info) != 0) return unreadable(errno);
  size = static_cast<std::uintmax_t>(info.st_size);
  return check_status(info, max_bytes);
}

// The fault of the file at path, told from its status before it is opened: no device is
// opened (opening some has effects of its own).
FileBytes stat_path(const std::filesystem::path& path, std::uintmax_t max_bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? failure(FileFault::Missing, "no such file") : unreadable(errno);
  return check_status(info, max_bytes);
}

}  // namespace

FileBytes RegularFile::read(const std::filesystem::path& path, std::uintmax_t max_bytes) {
  if (FileBytes fault = stat_path(path, max_bytes); !fault.ok()) return fault;
  OpenFile file(path);
  std::uintmax_t size = 0;
  if (FileBytes fault = check_open(file, max_bytes, size); !fault.ok()) return fault;
  // One byte more than the size found, so a file that grew since is seen to.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t length = 0;
  while (true) {
    if (length == bytes.size()) {
      if (length > max_bytes) return too_large(max_bytes);
      bytes.resize(std::min<std::uintmax_t>(bytes.size() * 2, max_bytes + 1));
    }
    const ssize_t n = ::read(file.fd(), bytes.data() + length, bytes.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unreadable(errno);
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  if (length > max_bytes) return too_large(max_bytes);
  bytes.resize(length);
  return {std::move(bytes), FileFault::None, {}};
}

std::string RegularFile::check(const std::filesystem::path& path, std::uintmax_t max_bytes) {
  return stat_path(path, max_bytes).error;
}

}  // namespace brenvale
