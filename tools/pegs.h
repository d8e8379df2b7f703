// The eight colour pegs and the cover, shared by the board and the title picture.
#pragma once

#include "picture.h"

namespace hexavarion::tools {

// Each peg colour has a ramp of 8 palette entries from its shadow to its highlight, colour c
// (1 to 8) at kPegRampFirst + 8(c-1).
inline constexpr int kPegRampFirst = 104;
inline constexpr int kPegRampLength = 8;

// The peg's footprint within its 12 by 13 cell: an ellipse 10 wide and 8 high (round on a
// 4:3 screen), columns 1 to 10 and rows 3 to 10; the rest of the cell is background.
bool InPeg(int column, int row);

// Sets the eight peg ramps into the palette: red, orange, yellow, green, cyan, blue, magenta
// and white, from the left of the palette bar.
void SetPegRamps(Palette& palette);

// The step of a peg's ramp (0 to 7) at a point of the ball, u and v its offsets from the
// centre in radii (u * u + v * v at most 1): light from the upper left and a little in front.
int PegShade(double u, double v);

// Draws peg colour c (1 to 8) shaded as a ball lit from the upper left, cell corner at (x, y).
void DrawPeg(Canvas& canvas, int x, int y, int colour);

// Colour marks, for players who tell some of the eight colours apart poorly: the numeral of
// the colour's place on the palette bar (1 red, 2 orange, ... 8 white) on its peg, 5 by 7
// within the ball (cell columns 3 to 7, rows 3 to 9), in white on the three darker colours
// (red, blue, magenta) and in black on the others. Only the second set of pictures has them.
inline constexpr uint8_t kMarkDark = 98;
inline constexpr uint8_t kMarkLight = 99;
void SetMarkInks(Palette& palette);
// Draws colour c's numeral over its peg drawn at cell corner (x, y).
void DrawMark(Canvas& canvas, int x, int y, int colour);

// The cover: a lid with a question mark in a frame, 10 by 12 with its corner at (x, y), drawn
// in the 6 entries from kCoverFirst. The lid is the part the game's opening boxes take away
// (columns 0 to 6, rows 2 to 11); the frame (rows 0 and 1, columns 8 and 9) stays, and
// column 7 is left empty so the revealed peg, 3 pixels further left, touches neither.
inline constexpr int kCoverFirst = 170;
void SetCoverColours(Palette& palette);
void DrawCover(Canvas& canvas, int x, int y);

}  // namespace hexavarion::tools
