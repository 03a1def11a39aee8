// Uniform random whole numbers for the controllers' choices (which promotion to show). Seeded
// from the system's entropy, or from a given seed so that a test's run repeats its choices.
#pragma once

#include <cstdint>
#include <random>

namespace brenvale {

class Random {
 public:
  // Seeded from std::random_device.
  Random();
  explicit Random(std::uint64_t seed);

  // A whole number from min up to, but not including, max, each equally likely; min when the
  // range is empty (max <= min).
  int range(int min, int max);

 private:
  std::mt19937_64 generator_;
};

}  // namespace brenvale
