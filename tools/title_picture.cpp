#include <cmath>
#include <cstdint>

#include "lettering.h"
#include "pegs.h"
#include "pictures.h"

namespace hexavarion::tools {
namespace {

// Palette entries of the title picture. The game sets 15 (white text) and 250 to 254 (the
// menu lines and the credits) itself, so the picture paints none of them; 0 stays black.
constexpr int kSkyFirst = 1;  // 13 shades from the deep blue top of the sky to black
constexpr int kSkyShades = 13;
constexpr int kStarFirst = 16;  // 4 shades of star, faint to bright
constexpr int kFaceFirst = 32;  // 24 shades down the face of the title letters
constexpr int kFaceShades = 24;
constexpr uint8_t kRimLight = 60;
constexpr uint8_t kOutline = 61;
constexpr uint8_t kShadow = 62;
constexpr uint8_t kGlow = 63;
constexpr uint8_t kHoleDark = 64;
constexpr uint8_t kHoleRim = 65;
constexpr uint8_t kSubtitle = 66;

// Where the game prints: the menu from text row 18, column 15, the credits from column 5, up
// to row 22 (pixel rows 136 to 175), on black boxes. The sky is plain black there.
constexpr int kTextTop = 132;
constexpr int kTextBottom = 179;

constexpr double kTitleTop = 26.0;
constexpr double kCapHeight = 34.0;
constexpr double kStroke = 6.0;

void SetPalette(Palette& palette, bool colour_marks) {
  for (int k = 0; k < kSkyShades; ++k) palette[kSkyFirst + k] = Mix({3, 4, 20}, {0, 0, 2}, k / 12.0);
  for (int k = 0; k < 4; ++k) palette[kStarFirst + k] = Mix({14, 16, 28}, {63, 63, 60}, k / 3.0);
  // A chrome-and-gold face: pale at the top, a dark band at the middle like a horizon
  // reflected in metal, then bright gold to deep orange below it.
  for (int k = 0; k < kFaceShades; ++k) {
    const double t = k / (kFaceShades - 1.0);
    palette[kFaceFirst + k] = t < 0.5 ? Mix({63, 63, 52}, {46, 30, 6}, t / 0.5) : Mix({63, 52, 14}, {44, 12, 2}, (t - 0.5) / 0.5);
  }
  palette[kRimLight] = {63, 63, 63};
  palette[kOutline] = {12, 4, 0};
  palette[kShadow] = {1, 1, 6};
  palette[kGlow] = {8, 8, 30};
  palette[kHoleDark] = {2, 2, 10};
  palette[kHoleRim] = {6, 6, 22};
  palette[kSubtitle] = {30, 34, 52};
  palette[15] = {63, 63, 63};
  for (int entry = 250; entry <= 254; ++entry) palette[entry] = {1, 1, 63};
  SetPegRamps(palette);
  if (colour_marks) SetMarkInks(palette);
}

// A deterministic hash for placing the stars the same way on every build.
uint32_t Hash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

void Sky(Canvas& canvas) {
  for (int y = 0; y < kHeight; ++y) {
    const int shade = std::min(kSkyShades - 1, y * kSkyShades / 150);
    canvas.Fill(0, y, kWidth - 1, y, static_cast<uint8_t>(kSkyFirst + shade));
  }
  canvas.Fill(0, kTextTop, kWidth - 1, kTextBottom, 0);
  for (uint32_t i = 0; i < 90; ++i) {
    const int x = static_cast<int>(Hash(i * 2 + 1) % kWidth);
    const int y = static_cast<int>(Hash(i * 2 + 2) % kHeight);
    if (y >= kTextTop - 3 && y <= kTextBottom + 3) continue;
    const auto brightness = static_cast<int>(Hash(i + 1000) % 4);
    canvas.Plot(x, y, static_cast<uint8_t>(kStarFirst + brightness));
    if (brightness == 3 && i % 3 == 0) {
      canvas.Plot(x - 1, y, kStarFirst + 1);
      canvas.Plot(x + 1, y, kStarFirst + 1);
      canvas.Plot(x, y - 1, kStarFirst + 1);
      canvas.Plot(x, y + 1, kStarFirst + 1);
    }
  }
}

void Title(Canvas& canvas) {
  constexpr std::string_view kName = "HEXAVARION";
  const double x = (kWidth - StrokeTextWidth(kName, kCapHeight, kStroke)) / 2.0;
  // A soft glow and a drop shadow first, then the letters over them.
  DrawStrokeText(kName, x, kTitleTop, kCapHeight, kStroke, 3.0, [&](int px, int py, StrokeHit hit) {
    if (hit.depth > -3.0) canvas.Plot(px, py, kGlow);
  });
  DrawStrokeText(kName, x + 3, kTitleTop + 3, kCapHeight, kStroke, 0.0, [&](int px, int py, StrokeHit hit) {
    if (hit.depth > 0.0) canvas.Plot(px, py, kShadow);
  });
  DrawStrokeText(kName, x, kTitleTop, kCapHeight, kStroke, 1.0, [&](int px, int py, StrokeHit hit) {
    if (hit.depth <= -1.0) return;
    if (hit.depth <= 0.0) {
      canvas.Plot(px, py, kOutline);
      return;
    }
    const int shade = std::clamp(static_cast<int>(hit.height * kFaceShades), 0, kFaceShades - 1);
    const bool rim = hit.depth < 1.0 && hit.height < 0.5;
    canvas.Plot(px, py, rim ? kRimLight : static_cast<uint8_t>(kFaceFirst + shade));
  });
}

// The eight colour pegs of the game in a row below the title, each in its hole.
void PegRow(Canvas& canvas, bool colour_marks) {
  constexpr int kY = 86;
  constexpr int kSpacing = 22;
  const int x0 = (kWidth - (7 * kSpacing + 12)) / 2;
  for (int colour = 1; colour <= 8; ++colour) {
    const int x = x0 + (colour - 1) * kSpacing;
    canvas.Fill(x, kY + 2, x + 11, kY + 11, kHoleDark);
    canvas.Fill(x + 1, kY + 1, x + 10, kY + 12, kHoleDark);
    DrawPeg(canvas, x, kY, colour);
    if (colour_marks) DrawMark(canvas, x, kY, colour);
  }
}

// A faint row of empty peg holes along the bottom edge, like the edge of a board.
void HoleRow(Canvas& canvas) {
  constexpr int kY = 185;
  for (int x = 6; x + 11 < kWidth; x += 22) {
    for (int row = -1; row <= 13; ++row) {
      for (int column = -1; column <= 12; ++column) {
        const bool near = InPeg(column - 1, row) || InPeg(column + 1, row) || InPeg(column, row - 1) || InPeg(column, row + 1);
        if (InPeg(column, row)) {
          canvas.Plot(x + column, kY + row, kHoleDark);
        } else if (near) {
          canvas.Plot(x + column, kY + row, kHoleRim);
        }
      }
    }
  }
}

}  // namespace

Picture DrawTitle(bool colour_marks) {
  Picture picture;
  SetPalette(picture.palette, colour_marks);
  Sky(picture.screen);
  Title(picture.screen);
  PegRow(picture.screen, colour_marks);
  HoleRow(picture.screen);
  DrawText(picture.screen, (kWidth - TextWidth("BREAK THE CODE")) / 2, 110, "BREAK THE CODE", kSubtitle);
  picture.screen.Plot(0, 0, 0);
  return picture;
}

}  // namespace hexavarion::tools
