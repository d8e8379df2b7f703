#pragma once
// The screen services every other part of the game draws through: display modes, pixels,
// boxes, sprites, palette entries, text, the keyboard and the random numbers.
//
// Coordinates are pixels of the 320 x 200 mode; a rectangle (x1, y1)-(x2, y2) includes both
// corners, given in either order. Text rows and columns count from 1. A call the game could
// never make with its own constants (a component above 63, a sprite off the screen, a row
// out of range) ends the program with the error report "Illegal function call".
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace hexavarion {

enum class LineBreak : bool { No = false, Yes = true };

// 13: 320 x 200 in 256 colours; 2: 640 x 200 in two colours; 0: text. Setting the mode in
// force does nothing. Mode 13 clears the screen, loads the default palette, puts the cursor
// at row 1, column 1 and sets text colour 15.
void SetScreenMode(Program& p, int16_t mode);
// Mode 13: every shown pixel to 0; text mode: the text screen cleared. The cursor to 1, 1.
void ClearScreen(Program& p);
// Every pixel of the rectangle that lies on the screen to the colour; nothing when wholly off.
void FillBox(Program& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// The pixel to the colour when it lies on the screen.
void PlotPixel(Program& p, int16_t x, int16_t y, int16_t colour);
// The pixel's palette index, or -1 off the screen.
int16_t ReadPixel(Program& p, int16_t x, int16_t y);
// Copies the rectangle into `buffer` as width x 8, height, then the bytes row by row, two to
// a word, the first in the low half. No clipping: a row past x = 319 reads on into the next.
void CaptureSprite(Program& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<int16_t> buffer);
// Combines a captured sprite into the screen by exclusive or, top-left corner at (x, y).
void XorSprite(Program& p, int16_t x, int16_t y, std::span<const int16_t> buffer);
// Sets entry `index` (its low 8 bits) from packed = 65536 x blue + 256 x green + red.
void SetPaletteEntry(Program& p, int16_t index, int32_t packed);
// Packs the three components (each 0..63) and sets the entry.
void SetPal(Program& p, int16_t index, int16_t red, int16_t green, int16_t blue);
// Moves the text cursor; an omitted row or column keeps its value.
void LocateText(Program& p, std::optional<int16_t> row, std::optional<int16_t> column);
void SetTextColour(Program& p, int16_t colour);
// Writes the text at the cursor, in mode 13 each character's cell drawn whole (shape in the
// text colour, the rest 0); wraps before a text that does not fit the rest of the row.
void PrintText(Program& p, std::string_view text, LineBreak line_break);
// The next waiting key without waiting: "" when none, one character, or "\0" + scan code
// for a key without a character.
std::string ReadKey(Program& p);
void SeedRandom(Program& p, double seed);
// 0 <= r < 1.
float NextRandom(Program& p);

}  // namespace hexavarion
