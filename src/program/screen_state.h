#pragma once
// What the screen services keep between calls: the text cursor and the text colour.
#include <cstdint>

namespace hexavarion {

struct ScreenState {
  int16_t row = 1;  // text cursor, counted from 1
  int16_t column = 1;
  int16_t text_colour = 15;
};

}  // namespace hexavarion
