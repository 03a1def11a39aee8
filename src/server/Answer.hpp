// What the server sends for one request: a status line and headers, then either a short
// text of its own (refusals) or a stretch of an open file, which the connection reads in
// chunks as the socket takes them, so no file is ever held in memory whole.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/UniqueFd.hpp"

namespace brenvale {

class AssetFolder;
struct RequestHead;

struct Answer {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;  // beyond type, length, connection
  std::string text;                                          // the body, when it is ours
  UniqueFd file;                                             // else the file the body is read from
  std::uint64_t offset = 0;                                  // where in the file the body starts
  std::uint64_t length = 0;                                  // of the body, text or file
  bool sends_body = true;  // false for HEAD: the headers tell the length all the same

  // The answer to a head: the file, a part of it, or the refusal its faults call for.
  static Answer to(const AssetFolder& folder, const RequestHead& head);
  // A refusal with its status as text, as for a head that came too slowly (408).
  static Answer refusal(int status);

  // The status line and headers, with the blank line that ends them.
  std::string head(bool keep_alive) const;
};

}  // namespace brenvale
