#pragma once
// Targets that a finger finds. A fingertip covers a dozen of the game's pixels or more on a
// phone, and targets a few pixels apart with dead pixels between them miss most taps; so a tap
// inside a row of targets' band (the targets, the gaps between them and a reach around them)
// is handed to the program at the middle of the nearest target, and only while the targets
// are on the screen. A mouse's pointer is never moved: it points where its user wants.
#include <cstdint>
#include <utility>
#include <vector>

#include "machine/host.h"

namespace hexavarion {

struct TouchTargets {
  // A target, in pixels of the 320 x 200 screen, both corners included.
  struct Box {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
  };
  std::vector<Box> boxes;
  int reach = 0;  // pixels beyond the outermost targets, on every side, that still count
  // The targets are on the screen while this palette entry holds this colour (the program
  // sets it when it draws them).
  uint8_t shown_entry = 0;
  Rgb6 shown_colour{};
};

// Whether the frame shows the targets.
bool TargetsShown(const TouchTargets& targets, const Frame& frame);

// Where a tap at `units` (the driver's units: x 0..639, two a pixel column; y the pixel row)
// lands: the middle of the nearest target when the tap is inside the targets' band, else
// where it is.
std::pair<int, int> TapLanding(const TouchTargets& targets, std::pair<int, int> units);

}  // namespace hexavarion
