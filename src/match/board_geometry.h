// Where the game draws on the board picture, in screen coordinates of the picture as shown:
// the picture must leave these places in the shape the game's drawing expects.
#pragma once

#include <array>

namespace hexavarion::tools {

struct Point {
  int x = 0;
  int y = 0;
};

// The palette bar: colour c (1 to 8) is captured from (169 + 17(c-1), 23), 12 by 13 pixels.
inline constexpr int kPegWidth = 12;
inline constexpr int kPegHeight = 13;
constexpr Point BarPeg(int colour) { return {169 + 17 * (colour - 1), 23}; }

// The cover is captured from (310,1)-(320,12): 11 by 12 pixels, whose eleventh column is read
// past the screen's right edge and so is column x = 0 of rows 2 to 13.
inline constexpr Point kCoverSource{310, 1};
inline constexpr int kCoverWidth = 11;
inline constexpr int kCoverHeight = 12;

// Top-left corners of the slots: row 0 the covers, rows 1 to 8 the guesses, row 9 the reveal.
inline constexpr std::array<int, 10> kSlotY{127, 19, 39, 60, 82, 102, 123, 147, 169, 127};
inline constexpr std::array<int, 4> kGuessSlotX{22, 48, 74, 102};
inline constexpr std::array<int, 4> kCoverSlotX{193, 219, 245, 273};
inline constexpr std::array<int, 4> kRevealSlotX{190, 216, 242, 270};
constexpr Point Slot(int row, int position) {
  const int index = position - 1;
  const int x = row == 0 ? kCoverSlotX[index] : row == 9 ? kRevealSlotX[index] : kGuessSlotX[index];
  return {x, kSlotY[row]};
}

// Pin boxes, 4 by 4: pins 1 and 2 at x 143, 3 and 4 at x 150; pins 1 and 3 on the upper line.
inline constexpr int kPinSize = 4;
inline constexpr std::array<int, 8> kPinUpperY{20, 40, 61, 81, 104, 124, 149, 170};
inline constexpr std::array<int, 8> kPinLowerY{27, 47, 68, 88, 111, 131, 156, 177};
constexpr Point Pin(int turn, int pin) {
  const int x = pin <= 2 ? 143 : 150;
  const bool upper = pin % 2 == 1;
  return {x, upper ? kPinUpperY[turn - 1] : kPinLowerY[turn - 1]};
}

// The boxes that open the covers at the end: 7 by 10 from 2 rows below each cover's top.
constexpr Point OpenBox(int position) { return {kCoverSlotX[position - 1], 129}; }
inline constexpr int kOpenBoxWidth = 7;
inline constexpr int kOpenBoxHeight = 10;

// Palette entries with a fixed role on the board.
inline constexpr int kRightPlacePin = 69;   // kind 1: right colour in the right place
inline constexpr int kWrongPlacePin = 219;  // kind 2: right colour in the wrong place
inline constexpr int kRecolouredFrom = 15;  // every pixel of it becomes entry 250
inline constexpr int kRecolouredTo = 250;   // red 2, green 0, blue 20, set by the game
inline constexpr int kMessage = 251;        // the closing message, faded in by the game

}  // namespace hexavarion::tools
