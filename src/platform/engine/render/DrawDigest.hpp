// A running 64-bit digest of the inputs of draw calls: two calls with the same digest draw the
// same pixels. Floats are taken by their bits, so -0 and 0 differ (a redraw more, never less).
#pragma once

#include <cstdint>
#include <cstring>

namespace brenvale {

class DrawDigest {
 public:
  DrawDigest& add(std::uint64_t word) {
    value_ = (value_ ^ word) * 0x100000001b3ull;
    value_ ^= value_ >> 29;
    return *this;
  }
  DrawDigest& add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return add(static_cast<std::uint64_t>(bits));
  }
  DrawDigest& add(const void* p) {
    return add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
  }
  template <class... F>
  DrawDigest& add_all(F... values) {
    (add(values), ...);
    return *this;
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace brenvale
