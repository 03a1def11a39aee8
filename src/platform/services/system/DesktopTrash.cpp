// Trashing a file: a slot in info/, then the file into files/.
#include "platform/services/system/DesktopTrash.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace brenvale {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInfoEnding = ".trashinfo";

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~' || c == '/';
}

// "Logo.jpg" for 0 and 1, then "Logo.2.jpg", "Logo.3.jpg", ...
std::string slot_name(const fs::path& name, int n) {
  // Only the last ending counts as the extension: "a.tar.gz" becomes "a.tar.2.gz", and ".profile",
  // which has none, becomes ".profile.2".
  if (n <= 1) return name.string();
  return name.stem().string() + "." + std::to_string(n) + name.extension().string();
}

// write may take only part of the text, so the loop goes on from where it stopped. A signal just
// repeats the call; a return of 0 counts as failure, as the loop would otherwise never end.
bool write_fully(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0;
}

}  // namespace

DesktopTrash::DesktopTrash(fs::path home_trash) : folder_(std::move(home_trash)) {}

std::string DesktopTrash::encoded_path(const fs::path& absolute) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes above 0x7F still give table positions 0 to 15: "é" in UTF-8 is C3 A9 and
  // comes out as "%C3%A9".
  for (unsigned char c : absolute.string()) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string DesktopTrash::info_text(const fs::path& absolute, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + encoded_path(absolute) + "\nDeletionDate=" + date + "\n";
}

Trashed DesktopTrash::move(const fs::path& path) const {
  Trashed result;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec).lexically_normal();
  // Looks at a link itself, not its target, so a link is trashed as a link even when it points to
  // nothing.
  const fs::file_status status = fs::symlink_status(absolute, ec);
  if (ec || !fs::exists(status)) {
    result.error = "there is no file " + path.string();
    return result;
  }
  if (fs::is_directory(status)) {
    result.error = path.string() + " is a folder";
    return result;
  }
  // A trash made here is the person's alone.
  if (fs::create_directories(folder_, ec)) fs::permissions(folder_, fs::perms::owner_all, ec);
  // An error from making the trash folder itself is still in ec here; it skips the creation and is
  // reported on the first pass.
  for (const char* part : {"files", "info"}) {
    if (!ec) fs::create_directories(folder_ / part, ec);
    if (ec) {
      result.error = "cannot make the trash " + (folder_ / part).string() + ": " + ec.message();
      return result;
    }
  }
  const std::string text = info_text(absolute, std::time(nullptr));
  for (int n = 1; n <= kMaxNames; ++n) {
    const std::string name = slot_name(absolute.filename(), n);
    // A file left in files/ without its .trashinfo holds its name too.
    if (fs::exists(fs::symlink_status(folder_ / "files" / name, ec))) continue;
    // An empty error means only that the name is taken, so the next number is tried; any other
    // failure would likely repeat and ends the move.
    if (!reserve(name, text, result.error)) {
      if (!result.error.empty()) return result;
      continue;
    }
    result.file = folder_ / "files" / name;
    result.info = folder_ / "info" / (name + kInfoEnding);
    result.error = put(absolute, result.file);
    // Gives the slot back, so no .trashinfo describes a file that never arrived. result.file and
    // result.info stay filled in, so callers must ask ok() first.
    if (!result.ok()) fs::remove(result.info, ec);
    return result;
  }
  result.error = "no free name is left in the trash for " + path.string();
  return result;
}

bool DesktopTrash::reserve(const std::string& name, const std::string& text,
                           std::string& error) const {
  const fs::path info = folder_ / "info" / (name + kInfoEnding);
  // O_EXCL makes the test and the creation one step: of two programs wanting the name, one gets
  // EEXIST.
  const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != EEXIST) error = "cannot write " + info.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written = write_fully(fd, text);
  ::close(fd);
  if (written) return true;
  // A half-written .trashinfo is removed, which also frees its name.
  error = "cannot write " + info.string();
  std::error_code ec;
  fs::remove(info, ec);
  return false;
}

std::string DesktopTrash::put(const fs::path& from, const fs::path& to) const {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return {};
  // Only a rename between file systems is worth retrying as a copy.
  if (ec != std::errc::cross_device_link)
    return "cannot move " + from.string() + " to the trash: " + ec.message();
  fs::copy(from, to, fs::copy_options::copy_symlinks, ec);
  // The original goes only after a complete copy. If it cannot be removed, the copy is deleted
  // below, with its own error code so that the message keeps the first cause.
  if (!ec) fs::remove(from, ec);
  if (!ec) return {};
  std::error_code ignored;
  fs::remove(to, ignored);
  return "cannot move " + from.string() + " to the trash: " + ec.message();
}

}  // namespace brenvale
