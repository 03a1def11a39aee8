// The served folder: turns a decoded request path into an open regular file inside it, or
// into the status that refuses it. Every segment is a name below the folder; "..", and
// links that resolve outside it, are refused; nothing lists a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "server/UniqueFd.hpp"

namespace brenvale {

class AssetFolder {
 public:
  struct File {
    int status = 404;  // 200 when fd is open
    UniqueFd fd;
    std::uint64_t size = 0;
    std::string content_type;
  };

  // root must be canonical (links resolved) and a folder.
  explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

  File open(std::string_view request_path) const;

 private:
  std::filesystem::path root_;
};

}  // namespace brenvale
