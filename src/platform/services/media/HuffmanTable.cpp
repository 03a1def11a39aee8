#include "platform/services/media/HuffmanTable.hpp"

#include <limits>

namespace brenvale {

namespace {

constexpr int kSymbols = 257;  // the 256 symbols and one reserved so no code is all ones
constexpr int kMaxCodeBits = 16;

// Code lengths of a plain Huffman tree over the counts, merging the two least frequent
// entries each step. The tree's depth is bounded by the number of symbols.
std::array<int, kSymbols> tree_lengths(const HuffmanTable::Counts& counts) {
  std::array<std::uint64_t, kSymbols> freq{};
  for (int s = 0; s < 256; ++s) freq[s] = counts[s];
  freq[256] = 1;
  std::array<int, kSymbols> length{};
  std::array<int, kSymbols> next{};  // chains each merged group's members
  next.fill(-1);
  for (;;) {
    int c1 = -1, c2 = -1;
    std::uint64_t v1 = std::numeric_limits<std::uint64_t>::max(), v2 = v1;
    for (int s = 0; s < kSymbols; ++s) {
      if (freq[s] == 0) continue;
      if (freq[s] <= v1) {
        c2 = c1, v2 = v1;
        c1 = s, v1 = freq[s];
      } else if (freq[s] <= v2) {
        c2 = s, v2 = freq[s];
      }
    }
    if (c2 < 0) break;
    freq[c1] += freq[c2];
    freq[c2] = 0;
    int tail = c1;
    for (;; tail = next[tail]) {
      ++length[tail];
      if (next[tail] < 0) break;
    }
    next[tail] = c2;
    for (int s = c2; s >= 0; s = next[s]) ++length[s];
  }
  return length;
}

}  // namespace

HuffmanTable HuffmanTable::optimal(const Counts& counts) {
  const std::array<int, kSymbols> length = tree_lengths(counts);
  std::array<int, kSymbols + 1> per_length{};
  for (int l : length) ++per_length[l];
  per_length[0] = 0;
  // Too long codes move up in pairs: one prefix of the pair becomes a code, the pair hangs
  // below a shorter code made one bit longer.
  for (int l = kSymbols; l > kMaxCodeBits; --l) {
    while (per_length[l] > 0) {
      int j = l - 2;
      while (per_length[j] == 0) --j;
      per_length[l] -= 2;
      per_length[l - 1] += 1;
      per_length[j + 1] += 2;
      per_length[j] -= 1;
    }
  }
  // The reserved symbol holds one of the longest codes: the all-ones one.
  int longest = kMaxCodeBits;
  while (longest > 0 && per_length[longest] == 0) --longest;
  if (longest > 0) --per_length[longest];

  HuffmanTable table;
  for (int l = 1; l <= kMaxCodeBits; ++l) table.bits[l] = static_cast<std::uint8_t>(per_length[l]);
  for (int l = 1; l <= kSymbols; ++l)
    for (int s = 0; s < 256; ++s)
      if (length[s] == l) table.values.push_back(static_cast<std::uint8_t>(s));
  return table;
}

HuffmanTable::Codes HuffmanTable::codes() const {
  Codes codes;
  unsigned code = 0;
  std::size_t k = 0;
  for (int l = 1; l <= kMaxCodeBits; ++l, code <<= 1) {
    for (int i = 0; i < bits[l] && k < values.size(); ++i, ++code, ++k) {
      codes.code[values[k]] = static_cast<std::uint16_t>(code);
      codes.length[values[k]] = static_cast<std::uint8_t>(l);
    }
  }
  return codes;
}

bool HuffmanTable::sound() const {
  std::size_t total = 0;
  unsigned code = 0;
  for (int l = 1; l <= kMaxCodeBits; ++l, code <<= 1) {
    total += bits[l];
    code += bits[l];
    if (code > (1u << l)) return false;
  }
  return total == values.size() && total <= 256;
}

}  // namespace brenvale
