#include "platform/services/media/HuffmanSpec.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace brenvale {
namespace {

// A sound JPEG table for the counts: each counted symbol listed once and nothing else, at
// most 16 bits, and room left so that the all-ones code stays free.
void expect_sound(const HuffmanSpec& spec, const HuffmanSpec::Counts& counts,
                  const std::string& name) {
  SCOPED_TRACE(name);
  int codes = 0;
  double kraft = 0;
  for (int l = 1; l <= 16; ++l) {
    codes += spec.bits[l];
    kraft += spec.bits[l] / static_cast<double>(1 << l);
  }
  const auto counted = std::count_if(counts.begin(), counts.end(), [](auto c) { return c > 0; });
  EXPECT_EQ(codes, counted);
  ASSERT_EQ(spec.values.size(), static_cast<std::size_t>(counted));
  for (std::uint8_t v : spec.values) EXPECT_GT(counts[v], 0u) << int(v);
  std::vector<std::uint8_t> sorted = spec.values;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_LT(kraft, 1.0);
}

HuffmanSpec::Counts counts_of(std::initializer_list<std::pair<int, std::uint64_t>> entries) {
  HuffmanSpec::Counts counts{};
  for (auto [symbol, count] : entries) counts[symbol] = count;
  return counts;
}

TEST(HuffmanSpec, TablesAreSoundForEveryShapeOfCounts) {
  HuffmanSpec::Counts all_equal{};
  all_equal.fill(7);
  HuffmanSpec::Counts fibonacci{};  // a plain Huffman tree would be 40 levels deep
  std::uint64_t a = 1, b = 1;
  for (int s = 0; s < 40; ++s) {
    fibonacci[s] = a;
    b = a + b;
    a = b - a;
  }
  HuffmanSpec::Counts skewed{};
  for (int s = 0; s < 256; ++s) skewed[s] = 1 + (1000000u >> (s % 20));
  const std::pair<const char*, HuffmanSpec::Counts> cases[] = {
      {"nothing", {}},
      {"one symbol", counts_of({{0x11, 5000}})},
      {"two symbols", counts_of({{0, 1}, {0xf0, 1}})},
      {"all equal", all_equal},
      {"fibonacci", fibonacci},
      {"skewed", skewed},
  };
  for (const auto& [name, counts] : cases) expect_sound(HuffmanSpec::optimal(counts), counts, name);
}

TEST(HuffmanSpec, FrequentSymbolsGetShorterCodes) {
  const auto counts = counts_of({{3, 1000}, {9, 100}, {4, 10}, {200, 1}});
  const HuffmanSpec spec = HuffmanSpec::optimal(counts);
  EXPECT_EQ(spec.values, (std::vector<std::uint8_t>{3, 9, 4, 200}));
  EXPECT_EQ(spec.bits[1], 1);  // the most frequent symbol alone takes one bit
}

}  // namespace
}  // namespace brenvale
