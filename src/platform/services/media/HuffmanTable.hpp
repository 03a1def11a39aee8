// A JPEG Huffman table as its DHT segment carries it, built to be optimal for counted symbols
// (the JPEG standard's length-limited construction, codes of at most 16 bits).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brenvale {

struct HuffmanTable {
  // How many times each of the 256 symbols occurs.
  using Counts = std::array<std::uint64_t, 256>;

  // bits[n] is the number of codes n bits long (bits[0] is unused); values lists the symbols
  // in order of code length.
  std::array<std::uint8_t, 17> bits{};
  std::vector<std::uint8_t> values;

  // Every symbol counted at least once gets a code; no code is all ones, as JPEG asks. With
  // nothing counted the table holds no codes.
  static HuffmanTable optimal(const Counts& counts);

  // Each symbol's code, in its low bits, and the code's length (0: the symbol has none), as
  // JPEG assigns them from bits and values.
  struct Codes {
    std::array<std::uint16_t, 256> code{};
    std::array<std::uint8_t, 256> length{};
  };
  Codes codes() const;
  // True when bits and values describe a prefix code JPEG can carry.
  bool sound() const;
};

}  // namespace brenvale
