// The file is made nameless (O_TMPFILE) and given its name by linkat through /proc, so a
// process killed while writing leaves nothing behind. Where the file system or /proc lacks
// that, a hidden temporary by mkostemp, named by rename (replacing) or by renameat2 with
// RENAME_NOREPLACE, falling back to link + unlink on file systems without that flag.
#include "platform/services/system/AtomicFile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace brenvale {

namespace {

std::string errno_text() {
  return std::generic_category().message(errno);
}

// Makes the new directory entry survive a power loss as well as the file's bytes.
void sync_folder(const std::filesystem::path& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// 0, or the errno of the failure (EEXIST when target exists).
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// A name for the nameless file; 0, or the errno of the failure (EEXIST when target exists).
int link_nameless(int fd, const std::filesystem::path& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// A nameless file in folder, or -1 where the file system or /proc does not allow one.
int open_nameless(const std::filesystem::path& folder) {
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

std::string numbered(const std::filesystem::path& name, int n) {
  if (n == 0) return name.string();
  return name.stem().string() + " " + std::to_string(n) + name.extension().string();
}

}  // namespace

AtomicFile AtomicFile::create(const std::filesystem::path& folder) {
  AtomicFile file;
  std::error_code ec;
  file.folder_ = std::filesystem::absolute(folder, ec);
  file.fd_ = open_nameless(file.folder_);
  if (file.fd_ >= 0) return file;
  std::string pattern = (file.folder_ / ".partial-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  file.fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (file.fd_ < 0) {
    file.error_ = "cannot write in " + file.folder_.string() + ": " + errno_text();
    return file;
  }
  file.temp_ = buffer.data();
  return file;
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      committed_(std::exchange(other.committed_, true)),
      folder_(std::move(other.folder_)),
      temp_(std::move(other.temp_)),
      error_(std::move(other.error_)) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = std::exchange(other.fd_, -1);
    committed_ = std::exchange(other.committed_, true);
    folder_ = std::move(other.folder_);
    temp_ = std::move(other.temp_);
    error_ = std::move(other.error_);
  }
  return *this;
}

AtomicFile::~AtomicFile() {
  discard();
}

void AtomicFile::close_fd() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void AtomicFile::discard() {
  close_fd();
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
  committed_ = true;
}

std::string AtomicFile::write_all(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return error_.empty() ? "file is closed" : error_;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "cannot write " + shown_name() + ": " + errno_text();
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  if (::fsync(fd_) != 0) return "cannot flush " + shown_name() + ": " + errno_text();
  return {};
}

std::string AtomicFile::shown_name() const {
  return temp_.empty() ? "a new file in " + folder_.string() : temp_.string();
}

StoredFile AtomicFile::finish(const std::filesystem::path& target) {
  committed_ = true;
  close_fd();
  sync_folder(folder_);
  return {target, {}};
}

StoredFile AtomicFile::commit_replacing(const std::string& name) {
  if (fd_ < 0) return {{}, "file is closed"};
  auto target = folder_ / name;
  if (temp_.empty()) {
    // A name of its own first, then over the old file in one step. A crash between the
    // two leaves a whole file under that hidden name, never a partial one.
    temp_ = folder_ / (".partial-" + std::to_string(::getpid()) + "-" + std::to_string(fd_));
    ::unlink(temp_.c_str());
    if (int err = link_nameless(fd_, temp_); err != 0) {
      temp_.clear();
      return {{}, "cannot store " + target.string() + ": " + std::generic_category().message(err)};
    }
  }
  if (::rename(temp_.c_str(), target.c_str()) != 0) {
    return {{}, "cannot store " + target.string() + ": " + errno_text()};
  }
  return finish(target);
}

StoredFile AtomicFile::commit_fresh(const std::string& name) {
  if (fd_ < 0) return {{}, "file is closed"};
  for (int n = 0; n < kMaxFreshNames; ++n) {
    auto target = folder_ / numbered(name, n);
    int err = temp_.empty() ? link_nameless(fd_, target) : rename_no_replace(temp_, target);
    if (err == 0) return finish(target);
    if (err != EEXIST) {
      return {{}, "cannot store " + target.string() + ": " + std::generic_category().message(err)};
    }
  }
  return {{}, "no free file name for " + (folder_ / name).string()};
}

}  // namespace brenvale
