#include "match/colour_picker.h"

#include <array>
#include <cmath>
#include <string>

#include "match/board_geometry.h"
#include "mouse/mouse.h"
#include "runtime/keyboard.h"

namespace hexavarion {
namespace {

// A peg's hit box is the inside of its rectangle on the palette bar (the rectangle's own
// border takes no click); after a pick the pointer is parked one pixel right of the peg, on
// the row where no hit counts.
constexpr int16_t kLowestHitRow = 33;
constexpr int16_t kParkMouseY = 35;
constexpr char kEscape = 27;

}  // namespace

void PickColour(Program& p, Pick& pick) {
  pick.AbandonFlag = 0;
  int16_t park_x = 0;
  for (;;) {
    const std::string key = ReadKey(p.machine);
    int16_t left = 0;
    int16_t right = 0;
    int16_t mouse_x = 0;
    int16_t mouse_y = 0;
    MouseStatus(p, left, right, mouse_x, mouse_y);
    // Quirk: rounded to nearest with halves to the even neighbour, as the original's
    // conversion: 341 and 343 both give 170.
    const auto x = static_cast<int16_t>(std::nearbyint(mouse_x / 2.0 + -1));
    const int16_t y = mouse_y - 1;
    if (key.size() == 1 && key[0] == kEscape) {
      pick.AbandonFlag = 1;
      return;
    }
    // Quirk: below row 33 nothing is tested, though the hit boxes reach row 34; above it the
    // button confirms the colour chosen last in this pick, wherever the pointer now is.
    if (y > kLowestHitRow) continue;
    for (int c = 1; c <= board::kColours; ++c) {
      const board::Box peg = board::BarPegBox(c);
      if (peg.x1 < x && x < peg.x2 && peg.y1 < y && y < peg.y2) {
        pick.PickedColour = static_cast<int16_t>(c);
        park_x = static_cast<int16_t>(peg.x2 + 1);
      }
    }
    if (left == -1 && pick.PickedColour != 0) {
      MousePut(p, 2 * park_x - 2, kParkMouseY);
      return;
    }
  }
}

}  // namespace hexavarion
