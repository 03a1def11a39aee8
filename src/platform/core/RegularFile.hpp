// Reading files whose paths someone else may choose (a settings file, the design file, an
// emblem, a font): only a regular file is read, and only up to a size the caller gives. Its
// status is looked at before it is opened, so no FIFO, device or link to /dev/zero is ever
// opened; it is then opened without blocking and checked again on the open descriptor, in
// case the path was swapped meanwhile. The size is checked before reading and again on the
// bytes read, so a file that grows meanwhile is refused too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace brenvale {

enum class FileFault { None, Missing, Folder, NotRegular, TooLarge, Unreadable };

struct FileBytes {
  std::string bytes;
  FileFault fault = FileFault::None;
  // What is wrong with the file, without its name: "is not a regular file (a pipe or a
  // device)", "is larger than 1048576 bytes", ...; empty when it was read.
  std::string error;
  bool ok() const { return fault == FileFault::None; }
};

class RegularFile {
 public:
  // The whole file at path, when it is a regular file of at most max_bytes.
  static FileBytes read(const std::filesystem::path& path, std::uintmax_t max_bytes);
  // For files another library opens by path (FreeType): why the file cannot be used (the
  // error read would give; nothing is opened), empty when it is a regular file of at most
  // max_bytes.
  static std::string check(const std::filesystem::path& path, std::uintmax_t max_bytes);
};

}  // namespace brenvale
