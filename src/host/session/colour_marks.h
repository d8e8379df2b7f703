#pragma once
// Colour marks, for players who tell some of the eight colours apart poorly. Each colour's
// pegs carry its numeral: those are drawn into a second set of the pictures (tools/), which
// the data lookup finds first (WithColourMarks). The two kinds of pin differ in shape as well
// as colour: the game fills each pin box whole, so the host shapes them in each frame it
// shows, as it composes the pointer.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace hexavarion {

// The pins' shapes, 4 by 4: '#' shows the pin's colour, '.' the hole behind it. A right
// colour in the right place is a dot, one in the wrong place a ring.
inline constexpr std::array<std::string_view, 4> kRightPlacePinShape{".##.", "####", "####", ".##."};
inline constexpr std::array<std::string_view, 4> kWrongPlacePinShape{"####", "#..#", "#..#", "####"};

// Where the program draws its pins and in which palette entries: the program's main gives the
// game's own.
struct PinMarks {
  struct Corner {
    int x = 0;
    int y = 0;
  };
  std::vector<Corner> boxes;  // the top-left corner of each 4 by 4 pin box
  uint8_t right_place = 0;
  uint8_t wrong_place = 0;
  uint8_t hole = 0;  // the entry the '.' of a shape shows
};

// Shapes the pins of a 320 x 200 picture: each box of `marks` filled whole with one of the two
// pin entries takes its kind's shape; nothing else changes.
void ShapePins(std::span<uint8_t> pixels, const PinMarks& marks);

}  // namespace hexavarion
