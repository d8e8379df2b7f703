// The random numbers: a 24-bit linear congruential generator giving reals 0 <= r < 1.
#include <bit>

#include "runtime/random_numbers.h"

namespace hexavarion {
namespace {

constexpr uint32_t kStateMask = 0xFFFFFF;  // 24 bits, exactly what a single's mantissa holds
// Full period over 2^24: the increment is odd and the multiplier is 1 modulo 4.
constexpr uint32_t kMultiplier = 0x3A9C35;
constexpr uint32_t kIncrement = 0x1F6A4B;
constexpr float kStates = 16777216.0F;  // 2^24

}  // namespace

void SeedRandom(Program& p, double seed) {
  // Every bit of the seed counts, so seeds a hundredth of a second apart start differently.
  const auto bits = std::bit_cast<uint64_t>(seed);
  p.random.state = static_cast<uint32_t>((bits ^ (bits >> 24) ^ (bits >> 48)) & kStateMask);
}

float NextRandom(Program& p) {
  p.random.state = (kMultiplier * p.random.state + kIncrement) & kStateMask;
  // At most (2^24 - 1) / 2^24, exact in single precision, so never 1.
  return static_cast<float>(p.random.state) / kStates;
}

}  // namespace hexavarion
