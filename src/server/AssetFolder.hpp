// The served folder: turns a decoded request path into an open regular file inside it, or
// into the status that refuses it. Every segment is a name below the folder; "..", and
// links that lead outside it, are refused; nothing lists a folder. The path is walked one
// name at a time from the folder opened once, each name opened below the one before without
// following links, so what is checked is what is opened: a folder swapped for a link halfway
// cannot lead outside. A link inside the folder is followed the same way, name by name.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

  // root must be canonical (links resolved) and a folder; it is opened here, once.
  explicit AssetFolder(std::filesystem::path root);

  // False when the folder could not be opened; then every path is not found.
  bool is_open() const { return static_cast<bool>(root_fd_); }
  File open(std::string_view request_path) const;

 private:
  // The walk of one path: the folders opened so far below the root, and the names left.
  struct Walk {
    std::vector<UniqueFd> folders;
    std::deque<std::string> names;
    int links = 0;
  };

  int folder_of(const Walk& walk) const;
  int follow_link(Walk& walk, const std::string& name) const;
  File open_file(UniqueFd fd, const std::string& name) const;

  std::filesystem::path root_;
  UniqueFd root_fd_;
};

}  // namespace brenvale
