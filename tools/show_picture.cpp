// Renders a palette file and an image file as the game shows them, into a PNG to look at.
//   show_picture <file.pal> <file.bsv> <out.png>
//   show_picture --match <board.pal> <board.bsv> <playing.png> <revealed.png>
// With --match it plays the board as a match would: prepares it (captures the cover and the
// eight pegs, clears the cover's corner, turns 15 into 250), draws the covers, three guesses
// with their pins, and then opens the covers and reveals the code.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "match/board_geometry.h"
#include "picture_files.h"

namespace {

using namespace hexavarion::tools;
using namespace hexavarion::board;

struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Copies each row of the rectangle as one run of screen bytes, as the game's capture does:
// a rectangle reaching past x = 319 reads on into the start of the next row.
Sprite Capture(const Canvas& screen, int x, int y, int width, int height) {
  Sprite sprite{width, height, {}};
  for (int row = 0; row < height; ++row) {
    const std::size_t start = static_cast<std::size_t>(y + row) * kWidth + x;
    for (int column = 0; column < width; ++column) sprite.pixels.push_back(screen.Bytes()[start + column]);
  }
  return sprite;
}

void Xor(Canvas& screen, Point corner, const Sprite& sprite) {
  for (int row = 0; row < sprite.height; ++row) {
    for (int column = 0; column < sprite.width; ++column) {
      const int x = corner.x + column;
      const int y = corner.y + row;
      screen.Plot(x, y, static_cast<uint8_t>(screen.At(x, y) ^ sprite.pixels[static_cast<std::size_t>(row * sprite.width + column)]));
    }
  }
}

std::array<Sprite, 9> PrepareBoard(Canvas& screen, Palette& palette) {
  std::array<Sprite, 9> sprites{};
  sprites[0] = Capture(screen, kCoverSource.x1, kCoverSource.y1, kCoverWidth, kCoverHeight);
  screen.Fill(kCoverSource.x1, kCoverSource.y1, kWidth - 1, kCoverSource.y1 + kCoverHeight - 1, 0);
  palette[kRecolouredTo] = {2, 0, 20};
  for (int x = 1; x < kWidth; ++x) {
    for (int y = 1; y < kHeight; ++y) {
      if (screen.At(x, y) == kRecolouredFrom) screen.Plot(x, y, kRecolouredTo);
    }
  }
  palette[kRecolouredFrom] = {63, 63, 63};
  for (int colour = 1; colour <= 8; ++colour) {
    const Point corner = BarPeg(colour);
    sprites[colour] = Capture(screen, corner.x, corner.y, kPegWidth, kPegHeight);
  }
  return sprites;
}

void DrawPin(Canvas& screen, int kind, int turn, int pin) {
  const Box box = PinBox(turn, pin);
  screen.Fill(box.x1, box.y1, box.x2, box.y2, PinColour(kind));
}

bool Match(const std::string& pal, const std::string& bsv, const std::string& playing_png, const std::string& revealed_png) {
  auto palette = ReadPalette(pal);
  auto screen = ReadImage(bsv);
  if (!palette || !screen) return false;
  const auto sprites = PrepareBoard(*screen, *palette);
  constexpr std::array<int, 4> kSecret{3, 6, 1, 8};
  for (int position = 1; position <= 4; ++position) Xor(*screen, Slot(0, position), sprites[0]);
  // Three guesses and their pins: wrong-place pins first, then right-place ones.
  constexpr std::array<std::array<int, 4>, 3> kGuesses{{{1, 2, 3, 4}, {3, 5, 7, 8}, {3, 6, 8, 1}}};
  constexpr std::array<std::array<int, 2>, 3> kScores{{{2, 0}, {0, 2}, {2, 2}}};  // wrong place, right place
  for (int turn = 1; turn <= 3; ++turn) {
    for (int position = 1; position <= 4; ++position) Xor(*screen, Slot(turn, position), sprites[kGuesses[turn - 1][position - 1]]);
    int pin = 0;
    for (int n = 0; n < kScores[turn - 1][0]; ++n) DrawPin(*screen, 2, turn, ++pin);
    for (int n = 0; n < kScores[turn - 1][1]; ++n) DrawPin(*screen, 1, turn, ++pin);
  }
  if (!WritePng(playing_png, *screen, *palette)) return false;
  for (int position = 1; position <= 4; ++position) {
    const Box box = OpenBox(position);
    screen->Fill(box.x1, box.y1, box.x2, box.y2, 0);
  }
  for (int position = 1; position <= 4; ++position) Xor(*screen, Slot(9, position), sprites[kSecret[position - 1]]);
  return WritePng(revealed_png, *screen, *palette);
}

bool Show(const std::string& pal, const std::string& bsv, const std::string& png) {
  const auto palette = ReadPalette(pal);
  const auto screen = ReadImage(bsv);
  return palette && screen && WritePng(png, *screen, *palette);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  bool ok = false;
  if (args.size() == 3) {
    ok = Show(args[0], args[1], args[2]);
  } else if (args.size() == 5 && args[0] == "--match") {
    ok = Match(args[1], args[2], args[3], args[4]);
  } else {
    std::fprintf(stderr, "usage: show_picture <file.pal> <file.bsv> <out.png>\n"
                         "       show_picture --match <board.pal> <board.bsv> <playing.png> <revealed.png>\n");
    return 2;
  }
  if (!ok) std::fprintf(stderr, "show_picture: cannot read the picture or write the PNG\n");
  return ok ? 0 : 1;
}
