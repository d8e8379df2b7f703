/*
 * Sets up the board picture and its sprites, then draws on top of it. PrepareBoard has to run
 * before DrawPeg, which uses the sprites captured there from the screen. Places come from the
 * geometry header's tables, and DrawPeg and DrawPin ignore numbers outside them.
 */
#include "match/board.h"

#include "match/board_geometry.h"
#include "runtime/picture_files.h"
#include "runtime/screen.h"
#include "runtime/sprites.h"

namespace hexavarion {
namespace {

using board::Box;

void Capture(Program& p, const Box& source, SpriteBuffer& sprite) {
  CaptureSprite(p, source.x1, source.y1, source.x2, source.y2, sprite);
}

void Fill(Program& p, const Box& box, int16_t colour) { FillBox(p, box.x1, box.y1, box.x2, box.y2, colour); }

}  // namespace

void PrepareBoard(Program& p) {
  ClearScreen(p);
  LoadPalette(p, "board.pal");
  LoadImage(p, "board.bsv");
  Capture(p, board::kCoverSource, p.board.PegSprite[0]);
  // Blank the source only once sprite 0 holds it.
  Fill(p, board::kCoverSource, 0);
  SetPal(p, board::kRecolouredTo, 2, 0, 20);
  // Column by column; column 0 and row 0 are not examined.
  for (int16_t x = 1; x <= 319; ++x) {
    for (int16_t y = 1; y <= 199; ++y) {
      if (ReadPixel(p, x, y) == board::kRecolouredFrom) PlotPixel(p, x, y, board::kRecolouredTo);
    }
  }
  // Entry 15 turns white only after the loop has moved the examined pixels to entry 250.
  SetPal(p, board::kRecolouredFrom, 63, 63, 63);
  // The pegs are captured after the recolouring, the cover before it.
  for (int c = 1; c <= board::kColours; ++c) Capture(p, board::BarPegBox(c), p.board.PegSprite[static_cast<size_t>(c)]);
}

void DrawPeg(Program& p, int16_t sprite, int16_t row, int16_t position) {
  // Slot indexes its tables by row and position - 1 without a check, so this test must come first.
  if (sprite < 0 || sprite > 8 || row < 0 || row > 9 || position < 1 || position > 4) return;
  const board::Point corner = board::Slot(row, position);
  // By XOR, drawing the same sprite again at the same slot restores what was there.
  XorSprite(p, corner.x, corner.y, p.board.PegSprite[static_cast<size_t>(sprite)]);
}

void DrawPin(Program& p, int16_t kind, int16_t turn, int16_t pin) {
  if (turn < 1 || turn > 8 || pin < 1 || pin > 4) return;
  Fill(p, board::PinBox(turn, pin), board::PinColour(kind));
}

void OpenCovers(Program& p) {
  for (int position = 1; position <= 4; ++position) Fill(p, board::OpenBox(position), 0);
}

}  // namespace hexavarion
