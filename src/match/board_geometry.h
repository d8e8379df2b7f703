#pragma once
// Where the game draws on the board picture, in screen coordinates of the picture as shown.
// The one statement of these places: the board and the colour picker draw and hit-test by
// them, and the picture generator in tools/ leaves them in the shape that drawing expects.
#include <array>

namespace hexavarion::board {

struct Point {
  int x = 0;
  int y = 0;
};

// A rectangle with both corners included, as the game's boxes and captures take it.
struct Box {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// The palette bar: colour c (1 to 8) is captured from (169 + 17(c-1), 23), 12 by 13 pixels.
// The inside of that rectangle is where the colour picker takes a click for the colour.
inline constexpr int kColours = 8;
inline constexpr int kPegWidth = 12;
inline constexpr int kPegHeight = 13;
constexpr Point BarPeg(int colour) { return {169 + 17 * (colour - 1), 23}; }
constexpr Box BarPegBox(int colour) {
  const Point corner = BarPeg(colour);
  return {corner.x, corner.y, corner.x + kPegWidth - 1, corner.y + kPegHeight - 1};
}

// Quirk: the cover is captured from (310,1)-(320,12), one column past the screen's right
// edge; that eleventh column is read on in memory order and so is column x = 0 of rows 2 to
// 13. The sprite stays 11 by 12, as the original's.
inline constexpr Box kCoverSource{310, 1, 320, 12};
inline constexpr int kCoverWidth = kCoverSource.x2 - kCoverSource.x1 + 1;
inline constexpr int kCoverHeight = kCoverSource.y2 - kCoverSource.y1 + 1;

// Top-left corners of the slots: row 0 the covers, rows 1 to 8 the guesses, row 9 the
// revealed code, 3 pixels left of its cover so that each peg overlaps it.
inline constexpr int kCoverRow = 0;
inline constexpr int kRevealRow = 9;
inline constexpr int kTurns = 8;
inline constexpr std::array<int, 10> kSlotY{127, 19, 39, 60, 82, 102, 123, 147, 169, 127};
inline constexpr std::array<int, 4> kGuessSlotX{22, 48, 74, 102};
inline constexpr std::array<int, 4> kCoverSlotX{193, 219, 245, 273};
inline constexpr std::array<int, 4> kRevealSlotX{190, 216, 242, 270};
// Row 0..9, position 1..4.
constexpr Point Slot(int row, int position) {
  const std::array<int, 4>& xs = row == kCoverRow ? kCoverSlotX : row == kRevealRow ? kRevealSlotX : kGuessSlotX;
  return {xs[static_cast<size_t>(position - 1)], kSlotY[static_cast<size_t>(row)]};
}

// Pin boxes, 4 by 4: pins 1 and 2 at x 143, 3 and 4 at x 150; pins 1 and 3 on the upper line.
inline constexpr int kPinSize = 4;
inline constexpr std::array<int, 4> kPinX{143, 143, 150, 150};
inline constexpr std::array<int, 8> kPinUpperY{20, 40, 61, 81, 104, 124, 149, 170};
inline constexpr std::array<int, 8> kPinLowerY{27, 47, 68, 88, 111, 131, 156, 177};
// Turn 1..8, pin 1..4: the top-left corner.
constexpr Point Pin(int turn, int pin) {
  const auto row = static_cast<size_t>(turn - 1);
  return {kPinX[static_cast<size_t>(pin - 1)], pin % 2 == 1 ? kPinUpperY[row] : kPinLowerY[row]};
}
constexpr Box PinBox(int turn, int pin) {
  const Point corner = Pin(turn, pin);
  return {corner.x, corner.y, corner.x + kPinSize - 1, corner.y + kPinSize - 1};
}

// The boxes that open the covers at the end: 7 by 10 from 2 rows below each cover's top.
inline constexpr int kOpenBoxWidth = 7;
inline constexpr int kOpenBoxHeight = 10;
constexpr Box OpenBox(int position) {
  const int x = kCoverSlotX[static_cast<size_t>(position - 1)];
  const int y = kSlotY[kCoverRow] + 2;
  return {x, y, x + kOpenBoxWidth - 1, y + kOpenBoxHeight - 1};
}

// Palette entries with a fixed role on the board.
inline constexpr int kRightPlacePin = 69;   // kind 1: right colour in the right place
inline constexpr int kWrongPlacePin = 219;  // kind 2: right colour in the wrong place
constexpr int PinColour(int kind) { return kind == 1 ? kRightPlacePin : kWrongPlacePin; }
inline constexpr int kRecolouredFrom = 15;  // every pixel of it becomes entry 250
inline constexpr int kRecolouredTo = 250;   // red 2, green 0, blue 20, set by the game
inline constexpr int kMessage = 251;        // the closing message, faded in by the game

}  // namespace hexavarion::board
