// Uniform draws over a half-open range.
#include "platform/core/Random.hpp"

namespace brenvale {

namespace {
std::uint64_t entropy() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}
}  // namespace

// Draws from one generator per object, whose state advances as numbers are drawn.
Random::Random() : generator_(entropy()) {}

Random::Random(std::uint64_t seed) : generator_(seed) {}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(generator_);
}

}  // namespace brenvale
