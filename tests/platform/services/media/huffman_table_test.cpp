#include "platform/services/media/HuffmanTable.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace brenvale {
namespace {

// A sound JPEG table for the counts: each counted symbol listed once and nothing else, at
// most 16 bits, and room left so that the all-ones code stays free.
void expect_sound(const HuffmanTable& table, const HuffmanTable::Counts& counts,
                  const std::string& name) {
  SCOPED_TRACE(name);
  int codes = 0;
  double kraft = 0;
  for (int l = 1; l <= 16; ++l) {
    codes += table.bits[l];
    kraft += table.bits[l] / static_cast<double>(1 << l);
  }
  const auto counted = std::count_if(counts.begin(), counts.end(), [](auto c) { return c > 0; });
  EXPECT_EQ(codes, counted);
  ASSERT_EQ(table.values.size(), static_cast<std::size_t>(counted));
  for (std::uint8_t v : table.values) EXPECT_GT(counts[v], 0u) << int(v);
  std::vector<std::uint8_t> sorted = table.values;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_LT(kraft, 1.0);
}

HuffmanTable::Counts counts_of(std::initializer_list<std::pair<int, std::uint64_t>> entries) {
  HuffmanTable::Counts counts{};
  for (auto [symbol, count] : entries) counts[symbol] = count;
  return counts;
}

TEST(HuffmanTable, TablesAreSoundForEveryShapeOfCounts) {
  HuffmanTable::Counts all_equal{};
  all_equal.fill(7);
  HuffmanTable::Counts fibonacci{};  // a plain Huffman tree would be 40 levels deep
  std::uint64_t a = 1, b = 1;
  for (int s = 0; s < 40; ++s) {
    fibonacci[s] = a;
    b = a + b;
    a = b - a;
  }
  HuffmanTable::Counts skewed{};
  for (int s = 0; s < 256; ++s) skewed[s] = 1 + (1000000u >> (s % 20));
  const std::pair<const char*, HuffmanTable::Counts> cases[] = {
      {"nothing", {}},
      {"one symbol", counts_of({{0x11, 5000}})},
      {"two symbols", counts_of({{0, 1}, {0xf0, 1}})},
      {"all equal", all_equal},
      {"fibonacci", fibonacci},
      {"skewed", skewed},
  };
  for (const auto& [name, counts] : cases)
    expect_sound(HuffmanTable::optimal(counts), counts, name);
}

TEST(HuffmanTable, FrequentSymbolsGetShorterCodes) {
  const auto counts = counts_of({{3, 1000}, {9, 100}, {4, 10}, {200, 1}});
  const HuffmanTable table = HuffmanTable::optimal(counts);
  EXPECT_EQ(table.values, (std::vector<std::uint8_t>{3, 9, 4, 200}));
  EXPECT_EQ(table.bits[1], 1);  // the most frequent symbol alone takes one bit
}

}  // namespace
}  // namespace brenvale
