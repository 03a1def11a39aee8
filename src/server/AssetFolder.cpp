#include "server/AssetFolder.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <system_error>

namespace brenvale {
namespace fs = std::filesystem;
namespace {

bool inside(const fs::path& root, const fs::path& path) {
  auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return r == root.end();
}

std::string content_type(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

// The path below root that request_path names; empty segments cannot make it absolute.
std::optional<fs::path> relative_path(std::string_view request_path) {
  fs::path relative;
  while (!request_path.empty()) {
    auto slash = request_path.find('/');
    auto segment = request_path.substr(0, slash);
    request_path.remove_prefix(slash == std::string_view::npos ? request_path.size() : slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return std::nullopt;
    relative /= segment;
  }
  return relative;
}

}  // namespace

AssetFolder::File AssetFolder::open(std::string_view request_path) const {
  if (request_path.find('\0') != std::string_view::npos) return {400};
  std::optional<fs::path> relative = relative_path(request_path);
  if (!relative) return {403};
  std::error_code ec;
  fs::path real = fs::canonical(root_ / *relative, ec);
  if (ec) return {404};
  if (!inside(root_, real)) return {403};
  // Non-blocking, so a FIFO placed in the folder cannot hang the server on open.
  UniqueFd fd(::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return {errno == EACCES ? 403 : 404};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {404};
  return {200, std::move(fd), static_cast<std::uint64_t>(info.st_size), content_type(real)};
}

}  // namespace brenvale
