// One request's line and the headers a static file server acts on, read from a complete
// head block. Every line is checked for form; a head that fails names the status to refuse
// it with, and the headers the server has no use for are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenvale {

struct RequestHead {
  int error = 0;       // the status that refuses a malformed head; 0 when well formed
  std::string method;  // as sent: methods are case-sensitive
  std::string path;    // percent-decoded, without the query
  bool keep_alive = true;
  std::uint64_t content_length = 0;
  bool unframed_body = false;  // a Transfer-Encoding: a body whose end we do not read
  std::optional<std::string> range;
  bool if_range = false;

  // The length of the head at the start of bytes, up to and including its blank line;
  // 0 while it has not all arrived. Lines may end in CRLF or a bare LF.
  static std::size_t measure(std::string_view bytes);
  // Whether a request may start with this byte: a method's first character, or the line
  // break of a blank line before it. A TLS hello (0x16) or other binary cannot.
  static bool may_begin_with(char first);
  // Reads a head block that measure found.
  static RequestHead parse(std::string_view block);
};

}  // namespace brenvale
