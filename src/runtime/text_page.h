#pragma once
// The text page of the text modes at B8000h: for each cell a character and its attribute,
// row after row, as many cells a row as the mode has columns.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

inline constexpr uint8_t kTextAttribute = 0x07;  // light grey on black, the text mode's default

constexpr uint32_t TextCellAddress(int row, int column, int columns) {
  return kTextMemory + 2 * static_cast<uint32_t>((row - 1) * columns + (column - 1));
}

// Every cell of the page to a blank in the default colours.
void ClearTextPage(Program& p);

}  // namespace hexavarion
