#pragma once
// The screen and its palette: display modes, clearing, boxes, single pixels, palette entries.
//
// Coordinates are pixels of the 320 x 200 mode; a rectangle (x1, y1)-(x2, y2) includes both
// corners, given in either order. A call the game could never make with its own constants (a
// component above 63, an unknown mode) ends the program with the error report "Illegal
// function call"; so does a drawing statement on the text screen.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// The game's own screen numbers. 13: 320 x 200 in 256 colours; 2: 640 x 200 in two colours;
// 0: text, as wide as the mode before it left the text grid. Setting the mode in force does
// nothing. Mode 13 clears the screen, loads the default palette, puts the cursor at row 1,
// column 1 and sets text colour 15.
void SetScreenMode(Program& p, int16_t mode);
// The way back to the 80-column text screen the program started on, from whatever mode is
// in force: through mode 2, which gives the text grid its 80 columns, then mode 0.
void ReturnToTextScreen(Program& p);
// Mode 13: every shown pixel to 0; text mode: the text screen cleared. The cursor to 1, 1.
void ClearScreen(Program& p);
// Every pixel of the rectangle that lies on the screen to the colour; nothing when wholly off.
void FillBox(Program& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// The pixel to the colour when it lies on the screen.
void PlotPixel(Program& p, int16_t x, int16_t y, int16_t colour);
// The pixel's palette index, or -1 off the screen.
int16_t ReadPixel(Program& p, int16_t x, int16_t y);
// Sets entry `index` (its low 8 bits) from packed = 65536 x blue + 256 x green + red.
void SetPaletteEntry(Program& p, int16_t index, int32_t packed);
// Packs the three components (each 0..63) and sets the entry.
void SetPal(Program& p, int16_t index, int16_t red, int16_t green, int16_t blue);

}  // namespace hexavarion
