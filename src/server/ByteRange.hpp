// The part of a file that a Range header asks for. Only a single range of bytes is served:
// several ranges, or any we cannot read, get the whole file, so the answer to a request
// never grows with the request (thousands of "0-" once meant thousands of copies).
#pragma once

#include <cstdint>
#include <string_view>

namespace brenvale {

struct ByteRange {
  enum class Kind { whole, part, unsatisfiable };

  Kind kind = Kind::whole;
  std::uint64_t first = 0;   // of a part
  std::uint64_t length = 0;  // of a part, never 0

  // The range that header asks for in a file of size bytes.
  static ByteRange parse(std::string_view header, std::uint64_t size);
};

}  // namespace brenvale
