#include <cmath>
#include <cstdint>
#include <string_view>

#include "host/session/colour_marks.h"
#include "lettering.h"
#include "match/board_geometry.h"
#include "pegs.h"
#include "pictures.h"

namespace hexavarion::tools {
namespace {

using namespace hexavarion::board;

// Palette entries of the board picture. The game keeps 0 black for its boxes, draws pins in
// 69 and 219, and takes 15, 250 and 251 for itself: none of those is painted here except the
// two pin colours in the legend.
constexpr int kWoodFirst = 16;  // 32 shades of walnut, dark to light
constexpr int kWoodShades = 32;
constexpr uint8_t kHoleRimDark = 48;
constexpr uint8_t kHoleRimLight = 49;
constexpr uint8_t kPinHole = 50;
constexpr uint8_t kPinHoleShadow = 51;
constexpr uint8_t kInsetDark = 52;
constexpr uint8_t kInsetLight = 53;
constexpr uint8_t kLabel = 56;
constexpr uint8_t kLabelShadow = 57;
constexpr int kHeadingFirst = 80;  // 7 shades, one for each row of the heading's glyphs
constexpr uint8_t kLeftoverText = 254;

struct Box {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

constexpr Box kBoardPanel{3, 9, 161, 191};
constexpr Box kSidePanel{164, 17, 316, 187};
constexpr Box kTray{166, 20, 302, 38};
constexpr Box kCodeWindow{184, 121, 289, 144};
constexpr int kPegGrooveX1 = 17;
constexpr int kPegGrooveX2 = 119;
constexpr int kPinGrooveX1 = 138;
constexpr int kPinGrooveX2 = 158;

void SetPalette(Palette& palette, bool colour_marks) {
  for (int k = 0; k < kWoodShades; ++k) palette[kWoodFirst + k] = Mix({9, 4, 1}, {46, 28, 13}, k / 31.0);
  palette[kHoleRimDark] = {4, 2, 0};
  palette[kHoleRimLight] = {38, 24, 12};
  palette[kPinHole] = {6, 3, 1};
  palette[kPinHoleShadow] = {2, 1, 0};
  palette[kInsetDark] = {5, 2, 0};
  palette[kInsetLight] = {42, 27, 14};
  palette[kLabel] = {60, 54, 40};
  palette[kLabelShadow] = {6, 3, 1};
  for (int k = 0; k < 7; ++k) palette[kHeadingFirst + k] = Mix({63, 60, 34}, {58, 26, 4}, k / 6.0);
  palette[kRightPlacePin] = {63, 8, 6};
  palette[kWrongPlacePin] = {60, 60, 63};
  palette[kRecolouredFrom] = {63, 63, 63};
  palette[kRecolouredTo] = {2, 0, 20};
  palette[kMessage] = {0, 0, 0};  // the closing message starts black and is faded in
  // The match never sets a text colour before its closing message, so whatever prints on the
  // board (an error report, the sound layer's channel message) uses the title menu's last
  // one, its EXIT line's entry: white, to be read.
  palette[kLeftoverText] = {63, 63, 63};
  SetPegRamps(palette);
  if (colour_marks) SetMarkInks(palette);
  SetCoverColours(palette);
}

// Walnut: wavy grain along the rows, a little brighter towards the top of a panel.
int WoodShade(int x, int y, int top) {
  const double grain = std::sin(0.55 * y + 2.4 * std::sin(0.043 * x + 0.02 * y) + 0.9 * std::sin(0.11 * x + y));
  const double fine = std::sin(1.7 * y + 0.8 * std::sin(0.21 * x));
  const double light = 1.0 - std::min(1.0, (y - top) / 180.0) * 0.35;
  return static_cast<int>(std::lround((14.0 + 3.5 * grain + 1.5 * fine) * light));
}

void Wood(Canvas& canvas, const Box& box, int shift) {
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) {
      const int shade = std::clamp(WoodShade(x, y, box.y1) + shift, 0, kWoodShades - 1);
      canvas.Plot(x, y, static_cast<uint8_t>(kWoodFirst + shade));
    }
  }
}

// A raised panel: wood with a lit top and left edge and a dark bottom and right edge.
void Panel(Canvas& canvas, const Box& box) {
  Wood(canvas, box, 0);
  for (int x = box.x1; x <= box.x2; ++x) {
    canvas.Plot(x, box.y1, kWoodFirst + 30);
    canvas.Plot(x, box.y1 + 1, kWoodFirst + 24);
    canvas.Plot(x, box.y2, kWoodFirst + 1);
    canvas.Plot(x, box.y2 - 1, kWoodFirst + 4);
  }
  for (int y = box.y1; y <= box.y2; ++y) {
    canvas.Plot(box.x1, y, kWoodFirst + 28);
    canvas.Plot(box.x2, y, kWoodFirst + 2);
  }
}

// A groove cut into the wood: darker wood, shadowed at its top, lit at its bottom edge.
void Groove(Canvas& canvas, const Box& box) {
  Wood(canvas, box, -7);
  for (int x = box.x1; x <= box.x2; ++x) {
    canvas.Plot(x, box.y1, kWoodFirst + 1);
    canvas.Plot(x, box.y2, kWoodFirst + 22);
  }
  for (int y = box.y1; y <= box.y2; ++y) {
    canvas.Plot(box.x1, y, kWoodFirst + 2);
    canvas.Plot(box.x2, y, kWoodFirst + 20);
  }
}

// A black window set into the wood, with a one-pixel bevel around it.
void Inset(Canvas& canvas, const Box& box) {
  canvas.Fill(box.x1 - 1, box.y1 - 1, box.x2 + 1, box.y2 + 1, kInsetLight);
  canvas.Fill(box.x1 - 1, box.y1 - 1, box.x2, box.y1 - 1, kInsetDark);
  canvas.Fill(box.x1 - 1, box.y1 - 1, box.x1 - 1, box.y2, kInsetDark);
  canvas.Fill(box.x1, box.y1, box.x2, box.y2, 0);
}

// A hole for a peg: the peg's footprint in 0, so the peg drawn into it by exclusive or shows
// exactly, ringed by a rim that is dark above and left and lit below and right.
void PegHole(Canvas& canvas, Point corner) {
  for (int row = -1; row <= 13; ++row) {
    for (int column = -1; column <= 12; ++column) {
      if (InPeg(column, row)) continue;
      bool next_to_hole = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) next_to_hole = next_to_hole || InPeg(column + dx, row + dy);
      }
      if (!next_to_hole) continue;
      const bool lit = column >= 6 && row >= 7;
      canvas.Plot(corner.x + column, corner.y + row, lit ? kHoleRimLight : kHoleRimDark);
    }
  }
  for (int row = 0; row < kPegHeight; ++row) {
    for (int column = 0; column < kPegWidth; ++column) {
      if (InPeg(column, row)) canvas.Plot(corner.x + column, corner.y + row, 0);
    }
  }
}

void PinHole(Canvas& canvas, Point corner) {
  canvas.Fill(corner.x - 1, corner.y - 1, corner.x + kPinSize - 1, corner.y - 1, kPinHoleShadow);
  canvas.Fill(corner.x - 1, corner.y - 1, corner.x - 1, corner.y + kPinSize - 1, kPinHoleShadow);
  canvas.Fill(corner.x, corner.y + kPinSize, corner.x + kPinSize, corner.y + kPinSize, kHoleRimLight);
  canvas.Fill(corner.x + kPinSize, corner.y, corner.x + kPinSize, corner.y + kPinSize, kHoleRimLight);
  canvas.Fill(corner.x, corner.y, corner.x + kPinSize - 1, corner.y + kPinSize - 1, kPinHole);
}

// A label cut into the wood: pale letters with a dark shadow to the lower right.
void Label(Canvas& canvas, int x, int y, std::string_view text) {
  DrawText(canvas, x + 1, y + 1, text, kLabelShadow);
  DrawText(canvas, x, y, text, kLabel);
}

void CentredLabel(Canvas& canvas, const Box& across, int y, std::string_view text) {
  Label(canvas, (across.x1 + across.x2 + 1 - TextWidth(text)) / 2, y, text);
}

// The heading: the game's name in double-size letters, each row of the glyphs a shade
// further from pale gold to orange.
void Heading(Canvas& canvas, int x, int y, std::string_view text) {
  Canvas glyphs;
  DrawText(glyphs, 0, 0, text, 1, 2);
  for (int gy = 0; gy < kGlyphHeight * 2; ++gy) {
    for (int gx = 0; gx < TextWidth(text, 2); ++gx) {
      if (glyphs.At(gx, gy) != 0) canvas.Plot(x + gx, y + gy, static_cast<uint8_t>(kHeadingFirst + gy / 2));
    }
  }
}

void GuessRows(Canvas& canvas) {
  for (int turn = 1; turn <= 8; ++turn) {
    const int y = kSlotY[turn];
    Groove(canvas, {kPegGrooveX1, y - 2, kPegGrooveX2, y + 14});
    Groove(canvas, {kPinGrooveX1, y - 2, kPinGrooveX2, y + 14});
    for (int position = 1; position <= 4; ++position) PegHole(canvas, Slot(turn, position));
    for (int pin = 1; pin <= 4; ++pin) PinHole(canvas, Pin(turn, pin));
    const char number[2] = {static_cast<char>('0' + turn), '\0'};
    Label(canvas, 7, y + 3, number);
  }
}

void PaletteBar(Canvas& canvas, bool colour_marks) {
  Inset(canvas, kTray);
  for (int colour = 1; colour <= 8; ++colour) {
    const Point corner = BarPeg(colour);
    DrawPeg(canvas, corner.x, corner.y, colour);
    if (colour_marks) DrawMark(canvas, corner.x, corner.y, colour);
  }
}

// A pin of the legend, in its hole; with colour marks in the shape the host gives the game's
// pins of that kind, its holes in entry 0 as there.
void LegendPin(Canvas& canvas, int x, int y, int kind, bool colour_marks) {
  canvas.Fill(x - 1, y - 1, x + kPinSize, y + kPinSize, kPinHoleShadow);
  canvas.Fill(x, y, x + kPinSize - 1, y + kPinSize - 1, static_cast<uint8_t>(PinColour(kind)));
  if (!colour_marks) return;
  const auto& shape = kind == 1 ? kRightPlacePinShape : kWrongPlacePinShape;
  for (int row = 0; row < kPinSize; ++row) {
    for (int column = 0; column < kPinSize; ++column) {
      if (shape[static_cast<size_t>(row)][static_cast<size_t>(column)] == '.') canvas.Plot(x + column, y + row, 0);
    }
  }
}

void Legend(Canvas& canvas, bool colour_marks) {
  constexpr int kX = 182;
  constexpr std::array<int, 2> kY{62, 76};
  LegendPin(canvas, kX, kY[0], 1, colour_marks);
  LegendPin(canvas, kX, kY[1], 2, colour_marks);
  Label(canvas, kX + 10, kY[0] - 2, "RIGHT PLACE");
  Label(canvas, kX + 10, kY[1] - 2, "WRONG PLACE");
}

}  // namespace

Picture DrawBoard(bool colour_marks) {
  Picture picture;
  SetPalette(picture.palette, colour_marks);
  Canvas& canvas = picture.screen;
  Panel(canvas, kBoardPanel);
  Panel(canvas, kSidePanel);
  GuessRows(canvas);
  Heading(canvas, 173, 1, "HEXAVARION");
  PaletteBar(canvas, colour_marks);
  CentredLabel(canvas, kTray, 43, "PICK A COLOUR");
  Legend(canvas, colour_marks);
  CentredLabel(canvas, kCodeWindow, 111, "CODE");
  Inset(canvas, kCodeWindow);
  CentredLabel(canvas, kCodeWindow, 160, "ESC = MENU");
  DrawCover(canvas, kCoverSource.x1, kCoverSource.y1);
  return picture;
}

}  // namespace hexavarion::tools
