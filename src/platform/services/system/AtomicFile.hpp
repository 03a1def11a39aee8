// A file written without a name in its folder and given its final name only once it is
// complete and flushed to disk, so no reader ever sees half a picture, and a process killed
// while writing leaves nothing. (Where the file system has no nameless files, a hidden
// temporary name stands in, which only such a kill can leave behind.) A file that is never
// committed is removed when the object goes. A private file is the owner's alone (0600); a
// shared one is made as other programs make theirs, 0666 less the umask (0644 usually).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace brenvale {

struct StoredFile {
  std::filesystem::path path;  // absolute final path; empty on failure
  std::string error;           // why it failed
  bool ok() const { return error.empty(); }
};

class AtomicFile {
 public:
  // Most fresh names tried before commit_fresh gives up.
  static constexpr int kMaxFreshNames = 10000;

  // Who may read the file: the owner alone (the app's own data), or as the umask says (a
  // picture in a person's folder, which viewers and other users' programs open).
  enum class Access { Private, Shared };

  // Creates the temporary file in folder (which must exist); check ok() and error().
  static AtomicFile create(const std::filesystem::path& folder, Access access = Access::Private);

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  bool ok() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  // The system's code for the last failure of create, write_all or a commit (file_exists
  // when no fresh name was left); empty while none failed.
  std::error_code failure() const { return failure_; }

  // Writes all of bytes and flushes them to disk; returns the error text, empty on success.
  std::string write_all(std::span<const std::uint8_t> bytes);
  // Gives the file name in its folder, replacing a file of that name.
  StoredFile commit_replacing(const std::string& name);
  // Gives the file the first free name of "stem.ext", "stem 1.ext", "stem 2.ext", ...;
  // never replaces a file, even one that another process creates meanwhile.
  StoredFile commit_fresh(const std::string& name);

 private:
  AtomicFile() = default;
  void close_fd();
  void discard();
  StoredFile finish(const std::filesystem::path& target);
  // The file as messages name it.
  std::string shown_name() const;
  // Records err as the failure; returns "what: the system's words for err".
  std::string failed(const std::string& what, int err);

  int fd_ = -1;
  bool committed_ = false;
  std::filesystem::path folder_;
  std::filesystem::path temp_;  // empty while the file has no name
  std::string error_;
  std::error_code failure_;
};

}  // namespace brenvale
