#pragma once
// What the random numbers keep between calls: the generator's state.
#include <cstdint>

namespace hexavarion {

struct RandomState {
  uint32_t state = 0;  // 24 bits
};

}  // namespace hexavarion
