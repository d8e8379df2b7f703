#pragma once
// What the screen services keep between calls: the text cursor, the text colour and the
// random-number generator.
#include <cstdint>

namespace hexavarion {

struct ScreenState {
  int16_t row = 1;          // text cursor, counted from 1
  int16_t column = 1;
  int16_t text_colour = 15;
  uint32_t random_state = 0;  // the generator's 24-bit state
};

}  // namespace hexavarion
