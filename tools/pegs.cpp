/*
 * Turns a peg colour or a cover into palette indices on a canvas, with the palette entries behind
 * those indices filled by separate functions. Drawing reads no palette, so the two can run in
 * either order, but a picture shows the right colours only if its palette got the matching set.
 * One ellipse test and one shading function decide the ball, working in offsets from the centre
 * measured in radii. Colours passed in count from 1, while the tables and ramps count from 0.
 */
#include "pegs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hexavarion::tools {
namespace {

// The centre lies between pixels, which keeps the ball symmetrical in whole pixels. Row 3 gives v
// = -0.80 and is inside; row 2 gives -1.02 and is out.
constexpr double kCentreX = 5.5;
constexpr double kCentreY = 6.5;
constexpr double kRadiusX = 5.0;
constexpr double kRadiusY = 4.4;

// Channels run from 0 to 63. The order fixes each colour's ramp, numeral and ink, so the three
// tables must be reordered together.
constexpr std::array<Rgb, 8> kPegColours{{
    {60, 3, 4},    // red
    {63, 30, 0},   // orange
    {60, 60, 4},   // yellow
    {8, 48, 10},   // green
    {6, 50, 56},   // cyan
    {10, 18, 63},  // blue
    {50, 8, 54},   // magenta
    {54, 54, 56},  // white
}};

// The numerals 1 to 8, 5 columns by 7 rows. The 3 has a flat top, so that it differs from the
// 8 in more than its left side: yellow and white look much alike to a tritanope.
constexpr std::array<std::array<const char*, 7>, 8> kNumerals{{
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
}};
constexpr int kNumeralColumn = 3;
constexpr int kNumeralRow = 3;
// Light ink on red, blue and magenta, dark on the rest.
constexpr std::array<bool, 8> kLightInk{true, false, false, false, false, true, true, false};

// The values are offsets from kCoverFirst, so the order here sets which of the entries 170 to 175
// each shade uses.
enum CoverShade { kFrameLight, kFrameDark, kLidLight, kLid, kLidDark, kMark };

}  // namespace

bool InPeg(int column, int row) {
  const double u = (column - kCentreX) / kRadiusX;
  const double v = (row - kCentreY) / kRadiusY;
  return u * u + v * v <= 1.0;
}

int PegShade(double u, double v) {
  // Height of the unit ball's surface towards the viewer; the clamp keeps the root real when a
  // point on the edge rounds to just over 1.
  const double w = std::sqrt(std::max(0.0, 1.0 - u * u - v * v));
  const double diffuse = std::max(0.0, -0.5 * u - 0.55 * v + 0.67 * w);
  const double highlight = std::hypot(u + 0.38, v + 0.42);
  if (highlight < 0.2) return 7;
  if (highlight < 0.42) return 6;
  // The 0.15 keeps the unlit side at 0.75, rounded to step 1. At the centre diffuse is 0.67,
  // giving 3.93 and so step 4.
  return static_cast<int>(std::lround(5.0 * std::min(1.0, 0.15 + 0.95 * diffuse)));
}

void SetPegRamps(Palette& palette) {
  for (int c = 0; c < 8; ++c) {
    const Rgb base = kPegColours[c];
    const int first = kPegRampFirst + kPegRampLength * c;
    // Steps 0 to 5 climb from 22 % of the colour to the full colour; the two after them go on
    // towards white for the highlight.
    for (int k = 0; k <= 5; ++k) palette[first + k] = Mix({0, 0, 0}, base, 0.22 + 0.78 * k / 5.0);
    palette[first + 6] = Mix(base, {63, 63, 63}, 0.45);
    palette[first + 7] = Mix(base, {63, 63, 63}, 0.85);
  }
}

void DrawPeg(Canvas& canvas, int x, int y, int colour) {
  // Colour must be 1 to 8: colour 4, for instance, starts at 104 + 8 * 3 = 128.
  const int first = kPegRampFirst + kPegRampLength * (colour - 1);
  for (int row = 0; row < 13; ++row) {
    for (int column = 0; column < 12; ++column) {
      if (!InPeg(column, row)) continue;
      const double u = (column - kCentreX) / kRadiusX;
      const double v = (row - kCentreY) / kRadiusY;
      canvas.Plot(x + column, y + row, static_cast<uint8_t>(first + PegShade(u, v)));
    }
  }
}

void SetMarkInks(Palette& palette) {
  palette[kMarkDark] = {0, 0, 0};
  palette[kMarkLight] = {63, 63, 63};
}

void DrawMark(Canvas& canvas, int x, int y, int colour) {
  // The ball under the numeral is evened out to the colour itself, its shading kept only on
  // the rim (lit above and left, shadowed below and right), so that the ink stands out the same
  // everywhere on it.
  const int first = kPegRampFirst + kPegRampLength * (colour - 1);
  for (int row = 0; row < 13; ++row) {
    for (int column = 0; column < 12; ++column) {
      if (!InPeg(column, row)) continue;
      const bool rim = !InPeg(column - 1, row) || !InPeg(column + 1, row) || !InPeg(column, row - 1) || !InPeg(column, row + 1);
      // The centre has column + row = 12, so this splits the rim along the diagonal through it.
      const bool lit = column + row < 12;
      canvas.Plot(x + column, y + row, static_cast<uint8_t>(first + (!rim ? 5 : lit ? 6 : 2)));
    }
  }
  // The numeral goes on last, because the loop above repaints every pixel of the ball.
  const auto& numeral = kNumerals[static_cast<size_t>(colour - 1)];
  const uint8_t ink = kLightInk[static_cast<size_t>(colour - 1)] ? kMarkLight : kMarkDark;
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 5; ++column) {
      if (numeral[static_cast<size_t>(row)][column] == '#') canvas.Plot(x + kNumeralColumn + column, y + kNumeralRow + row, ink);
    }
  }
}

void SetCoverColours(Palette& palette) {
  palette[kCoverFirst + kFrameLight] = {44, 46, 50};
  palette[kCoverFirst + kFrameDark] = {22, 24, 28};
  palette[kCoverFirst + kLidLight] = {60, 50, 26};
  palette[kCoverFirst + kLid] = {50, 36, 12};
  palette[kCoverFirst + kLidDark] = {30, 19, 5};
  palette[kCoverFirst + kMark] = {12, 6, 2};
}

void DrawCover(Canvas& canvas, int x, int y) {
  auto plot = [&](int column, int row, CoverShade shade) {
    canvas.Plot(x + column, y + row, static_cast<uint8_t>(kCoverFirst + shade));
  };
  for (int column = 0; column <= 9; ++column) {
    plot(column, 0, kFrameLight);
    plot(column, 1, kFrameDark);
  }
  // Drawn after the top bar, the post wins where they cross: (9, 0) turns dark and (8, 1) light.
  for (int row = 0; row <= 11; ++row) {
    plot(8, row, kFrameLight);
    plot(9, row, kFrameDark);
  }
  for (int row = 2; row <= 11; ++row) {
    for (int column = 0; column <= 6; ++column) {
      // The lit edge is tested first, so the corners (6, 2) and (0, 11), which belong to both
      // edges, come out light.
      const bool lit_edge = row == 2 || column == 0;
      const bool dark_edge = row == 11 || column == 6;
      plot(column, row, lit_edge ? kLidLight : dark_edge ? kLidDark : kLid);
    }
  }
  constexpr std::array<const char*, 6> kMarkRows{"##.", "..#", ".#.", ".#.", "...", ".#."};
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (kMarkRows[row][column] == '#') plot(2 + column, 4 + row, kMark);
    }
  }
}

}  // namespace hexavarion::tools
