#include "match/colour_picker.h"

#include <array>
#include <cmath>
#include <string>

#include "graphics/screen.h"
#include "mouse/mouse.h"

namespace hexavarion {
namespace {

// The inside of each peg rectangle of the palette bar is its hit box; after a pick the
// pointer is parked at x2 + 1, one pixel right of the peg, on the row where no hit counts.
struct HitBox {
  int16_t x1 = 0;  // x must be greater
  int16_t x2 = 0;  // x must be less
};
constexpr std::array<HitBox, 8> kHitBoxes = [] {
  std::array<HitBox, 8> boxes{};
  for (int16_t c = 1; c <= 8; ++c) {
    const int16_t x1 = static_cast<int16_t>(169 + 17 * (c - 1));
    boxes[c - 1] = HitBox{x1, static_cast<int16_t>(x1 + 11)};
  }
  return boxes;
}();
constexpr int16_t kHitTop = 23;     // y must be greater
constexpr int16_t kHitBottom = 35;  // y must be less
constexpr int16_t kLowestHitRow = 33;
constexpr int16_t kParkMouseY = 35;
constexpr char kEscape = 27;

}  // namespace

void PickColour(Program& p, Pick& pick) {
  pick.AbandonFlag = 0;
  int16_t park_x = 0;
  for (;;) {
    const std::string key = ReadKey(p);
    int16_t left = 0;
    int16_t right = 0;
    int16_t mouse_x = 0;
    int16_t mouse_y = 0;
    MouseStatus(p, left, right, mouse_x, mouse_y);
    // Rounded to nearest with halves to the even neighbour, as the original's conversion.
    const auto x = static_cast<int16_t>(std::nearbyint(mouse_x / 2.0 + -1));
    const int16_t y = mouse_y - 1;
    if (key.size() == 1 && key[0] == kEscape) {
      pick.AbandonFlag = 1;
      return;
    }
    if (y > kLowestHitRow) continue;
    for (size_t c = 0; c < kHitBoxes.size(); ++c) {
      if (kHitBoxes[c].x1 < x && x < kHitBoxes[c].x2 && kHitTop < y && y < kHitBottom) {
        pick.PickedColour = static_cast<int16_t>(c + 1);
        park_x = kHitBoxes[c].x2 + 1;
      }
    }
    if (left == -1 && pick.PickedColour != 0) {
      MousePut(p, 2 * park_x - 2, kParkMouseY);
      return;
    }
  }
}

}  // namespace hexavarion
