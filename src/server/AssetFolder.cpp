#include "server/AssetFolder.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/PlainText.hpp"

namespace brenvale {
namespace fs = std::filesystem;
namespace {

// Links followed in one path at most, as the kernel allows in one lookup.
constexpr int kMaxLinks = 40;

std::string content_type(const fs::path& file) {
  const std::string ext = PlainText::lower(file.extension().string());
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

// The names of a path, in order; empty names and "." are kept, to be passed over.
std::deque<std::string> names_of(std::string_view path) {
  std::deque<std::string> names;
  while (!path.empty()) {
    const auto slash = path.find('/');
    names.emplace_back(path.substr(0, slash));
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return names;
}

}  // namespace

AssetFolder::AssetFolder(fs::path root)
    : root_(std::move(root)), root_fd_(::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

AssetFolder::File AssetFolder::open(std::string_view request_path) const {
  if (request_path.find('\0') != std::string_view::npos) return {400};
  Walk walk{{}, names_of(request_path)};
  if (std::find(walk.names.begin(), walk.names.end(), "..") != walk.names.end()) return {403};
  if (!root_fd_) return {404};
  while (!walk.names.empty()) {
    const std::string name = std::move(walk.names.front());
    walk.names.pop_front();
    if (name.empty() || name == ".") continue;
    if (name == "..") {  // from a link: back up, never above the folder
      if (walk.folders.empty()) return {403};
      walk.folders.pop_back();
      continue;
    }
    const bool last = walk.names.empty();
    // Non-blocking, so a FIFO placed in the folder cannot hang the server on open.
    const int flags =
        O_CLOEXEC | O_NOFOLLOW | (last ? O_RDONLY | O_NONBLOCK : O_PATH | O_DIRECTORY);
    UniqueFd fd(::openat(folder_of(walk), name.c_str(), flags));
    if (!fd) {
      const int why = errno;
      const int status = why == ELOOP || why == ENOTDIR ? follow_link(walk, name)
                         : why == EACCES                ? 403
                                                        : 404;
      if (status != 0) return {status};
    } else if (last) {
      return open_file(std::move(fd), name);
    } else {
      walk.folders.push_back(std::move(fd));
    }
  }
  return {404};  // the path names a folder
}

int AssetFolder::folder_of(const Walk& walk) const {
  return walk.folders.empty() ? root_fd_.get() : walk.folders.back().get();
}

// Puts the names of the link's target in front of the names left; 0 to walk on, else the
// status that refuses the path. A name that is no link (a file where a folder was asked
// for, or a link swapped back meanwhile) is not found.
int AssetFolder::follow_link(Walk& walk, const std::string& name) const {
  if (++walk.links > kMaxLinks) return 404;
  char target[PATH_MAX];
  const ssize_t n = ::readlinkat(folder_of(walk), name.c_str(), target, sizeof target);
  if (n <= 0 || static_cast<std::size_t>(n) == sizeof target) return 404;
  std::string_view text(target, static_cast<std::size_t>(n));
  if (text.front() == '/') {
    // An absolute link leads inside only when it names the folder's own path.
    const std::string root = root_.string();
    const std::string prefix = root.ends_with('/') ? root : root + "/";
    if (text != root && !text.starts_with(prefix)) return 403;
    text.remove_prefix(std::min(text.size(), prefix.size()));
    walk.folders.clear();
  }
  std::deque<std::string> names = names_of(text);
  walk.names.insert(walk.names.begin(), names.begin(), names.end());
  return 0;
}

AssetFolder::File AssetFolder::open_file(UniqueFd fd, const std::string& name) const {
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {404};
  return {200, std::move(fd), static_cast<std::uint64_t>(info.st_size), content_type(name)};
}

}  // namespace brenvale
