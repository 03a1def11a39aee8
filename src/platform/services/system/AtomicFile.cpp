// The file is made nameless (O_TMPFILE) and given its name by linkat through /proc, so a
// process killed while writing leaves nothing behind. Where the file system or /proc lacks
// that, a hidden temporary made with O_EXCL under a random name, named by rename (replacing)
// or by renameat2 with RENAME_NOREPLACE, falling back to link + unlink on file systems
// without that flag. Both ways the kernel takes the umask off the mode asked for.
#include "platform/services/system/AtomicFile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

namespace brenvale {

namespace {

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

constexpr int kMaxHiddenNames = 100;

mode_t mode_for(AtomicFile::Access access) {
  return access == AtomicFile::Access::Shared ? 0666 : 0600;
}

// A nameless file in folder, or -1 where the file system or /proc does not allow one.
int open_nameless(const std::filesystem::path& folder, mode_t mode) {
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// ".partial-" and six random letters or digits.
std::string hidden_name() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, sizeof(kLetters) - 2);
  std::string name = ".partial-";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return name;
}

// A new file of a hidden name in folder (its path in path), or -1 with errno set.
int open_hidden(const std::filesystem::path& folder, mode_t mode, std::filesystem::path& path) {
  for (int i = 0; i < kMaxHiddenNames; ++i) {
    path = folder / hidden_name();
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::error_code code_of(int err) {
  return {err, std::generic_category()};
}

std::string numbered(const std::filesystem::path& name, int n) {
  if (n == 0) return name.string();
  return name.stem().string() + " " + std::to_string(n) + name.extension().string();
}

}  // namespace

AtomicFile AtomicFile::create(const std::filesystem::path& folder, Access access) {
  AtomicFile file;
  std::error_code ec;
  file.folder_ = std::filesystem::absolute(folder, ec);
  file.fd_ = open_nameless(file.folder_, mode_for(access));
  if (file.fd_ >= 0) return file;
  std::filesystem::path temp;
  file.fd_ = open_hidden(file.folder_, mode_for(access), temp);
  if (file.fd_ < 0) {
    file.failure_ = code_of(errno);
    file.error_ = "cannot write in " + file.folder_.string() + ": " + file.failure_.message();
    return file;
  }
  file.temp_ = std::move(temp);
  return file;
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      committed_(std::exchange(other.committed_, true)),
      folder_(std::move(other.folder_)),
      temp_(std::move(other.temp_)),
      error_(std::move(other.error_)),
      failure_(other.failure_) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = std::exchange(other.fd_, -1);
    committed_ = std::exchange(other.committed_, true);
    folder_ = std::move(other.folder_);
    temp_ = std::move(other.temp_);
    error_ = std::move(other.error_);
    failure_ = other.failure_;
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
    // A write that takes nothing without an error is a full disk.
    int err = n < 0 ? errno : ENOSPC;
    if (n < 0 && err == EINTR) continue;
    if (n <= 0) return failed("cannot write " + shown_name(), err);
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  if (::fsync(fd_) != 0) {
    int err = errno;
    return failed("cannot flush " + shown_name(), err);
  }
  return {};
}

std::string AtomicFile::failed(const std::string& what, int err) {
  failure_ = code_of(err);
  return what + ": " + failure_.message();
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
      return {{}, failed("cannot store " + target.string(), err)};
    }
  }
  if (::rename(temp_.c_str(), target.c_str()) != 0) {
    int err = errno;
    return {{}, failed("cannot store " + target.string(), err)};
  }
  return finish(target);
}

StoredFile AtomicFile::commit_fresh(const std::string& name) {
  if (fd_ < 0) return {{}, "file is closed"};
  for (int n = 0; n < kMaxFreshNames; ++n) {
    auto target = folder_ / numbered(name, n);
    int err = temp_.empty() ? link_nameless(fd_, target) : rename_no_replace(temp_, target);
    if (err == 0) return finish(target);
    if (err != EEXIST) return {{}, failed("cannot store " + target.string(), err)};
  }
  failure_ = code_of(EEXIST);
  return {{}, "no free file name for " + (folder_ / name).string()};
}

}  // namespace brenvale
