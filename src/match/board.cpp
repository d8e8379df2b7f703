#include "match/board.h"

#include <array>

#include "graphics/picture_files.h"
#include "graphics/screen.h"

namespace hexavarion {
namespace {

struct Rect {
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;
};

// The cover is captured from one column past the screen's right edge: its eleventh column
// holds the pixels at x = 0 of the rows below. The original's capture, kept on purpose.
constexpr Rect kCoverSource{310, 1, 320, 12};

// Colour c's peg on the palette bar: x from 169 + 17 (c - 1), 12 wide, y 23 to 35.
constexpr std::array<Rect, 8> kPegSources = [] {
  std::array<Rect, 8> pegs{};
  for (int16_t c = 1; c <= 8; ++c) {
    const int16_t x1 = static_cast<int16_t>(169 + 17 * (c - 1));
    pegs[c - 1] = Rect{x1, 23, static_cast<int16_t>(x1 + 11), 35};
  }
  return pegs;
}();

// Top-left corners of the slots: row 0 the covers, rows 1 to 8 the guesses, row 9 the
// revealed code, 3 pixels left of its cover so that each peg overlaps it.
constexpr std::array<int16_t, 10> kSlotY = {127, 19, 39, 60, 82, 102, 123, 147, 169, 127};
constexpr std::array<int16_t, 4> kCoverRowX = {193, 219, 245, 273};
constexpr std::array<int16_t, 4> kGuessRowX = {22, 48, 74, 102};
constexpr std::array<int16_t, 4> kRevealRowX = {190, 216, 242, 270};

// Pin boxes, 4 by 4: pins 1 and 2 the left column, 3 and 4 the right; 1 and 3 the upper line.
constexpr std::array<int16_t, 4> kPinX = {143, 143, 150, 150};
struct PinRows {
  int16_t upper = 0;
  int16_t lower = 0;
};
constexpr std::array<PinRows, 8> kPinY = {{
    {20, 27}, {40, 47}, {61, 68}, {81, 88}, {104, 111}, {124, 131}, {149, 156}, {170, 177},
}};

// The boxes that open the covers, 7 wide and 10 high, from 2 pixels below each cover's top.
constexpr std::array<Rect, 4> kOpenBoxes = {{
    {193, 129, 199, 138}, {219, 129, 225, 138}, {245, 129, 251, 138}, {273, 129, 279, 138},
}};

constexpr int16_t kRemovedColour = 15;     // the picture's colour 15 ...
constexpr int16_t kRecolouredEntry = 250;  // ... becomes this dark blue
constexpr int16_t kRightPlacePin = 69;
constexpr int16_t kRightColourPin = 219;

void Capture(Program& p, const Rect& source, SpriteBuffer& sprite) {
  CaptureSprite(p, source.x1, source.y1, source.x2, source.y2, sprite);
}

}  // namespace

void PrepareBoard(Program& p) {
  ClearScreen(p);
  LoadPalette(p, "board.pal");
  LoadImage(p, "board.bsv");
  Capture(p, kCoverSource, p.board.PegSprite[0]);
  FillBox(p, kCoverSource.x1, kCoverSource.y1, kCoverSource.x2, kCoverSource.y2, 0);
  SetPal(p, kRecolouredEntry, 2, 0, 20);
  // Column by column; column 0 and row 0 are not examined.
  for (int16_t x = 1; x <= 319; ++x) {
    for (int16_t y = 1; y <= 199; ++y) {
      if (ReadPixel(p, x, y) == kRemovedColour) PlotPixel(p, x, y, kRecolouredEntry);
    }
  }
  SetPal(p, kRemovedColour, 63, 63, 63);
  // The pegs are captured after the recolouring, the cover before it.
  for (size_t c = 0; c < kPegSources.size(); ++c) Capture(p, kPegSources[c], p.board.PegSprite[c + 1]);
}

void DrawPeg(Program& p, int16_t sprite, int16_t row, int16_t position) {
  if (sprite < 0 || sprite > 8 || row < 0 || row > 9 || position < 1 || position > 4) return;
  const std::array<int16_t, 4>& xs = row == 0 ? kCoverRowX : row == 9 ? kRevealRowX : kGuessRowX;
  XorSprite(p, xs[position - 1], kSlotY[row], p.board.PegSprite[sprite]);
}

void DrawPin(Program& p, int16_t kind, int16_t turn, int16_t pin) {
  if (turn < 1 || turn > 8 || pin < 1 || pin > 4) return;
  const int16_t x = kPinX[pin - 1];
  const int16_t y = pin % 2 == 1 ? kPinY[turn - 1].upper : kPinY[turn - 1].lower;
  FillBox(p, x, y, x + 3, y + 3, kind == 1 ? kRightPlacePin : kRightColourPin);
}

void OpenCovers(Program& p) {
  for (const Rect& box : kOpenBoxes) FillBox(p, box.x1, box.y1, box.x2, box.y2, 0);
}

}  // namespace hexavarion
