// Draws the program's icon from the title's pegs: four pegs of different colours, as a code
// is, on a dark rounded tile, shaded with the same ramps and light as the pegs of the title
// and the board, at each size a desktop asks for. Writes
//   <out>/hicolor/<n>x<n>/apps/<name>.png   for n in 16, 32, 48, 64, 128, 256
//   <out>/window_icon_pixels.cpp             the 64-pixel icon for the window, as RGBA bytes
//   <out>/web/icon-<n>.png                   for n in 192 and 512, the web page's (its manifest)
//   <out>/web/icon-maskable-512.png          the same tile filling the square, its pegs within
//                                            the middle circle a phone's mask always leaves
// Usage: make_icons OUT_FOLDER ICON_NAME
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png/png_bytes.h"
#include "pegs.h"

namespace {

using hexavarion::tools::kPegRampFirst;
using hexavarion::tools::kPegRampLength;
using hexavarion::tools::Palette;

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0 to 1
};

// The four pegs: red, yellow, green and blue, two by two.
constexpr std::array<int, 4> kCode{1, 3, 4, 6};

double Channel(int six_bit) { return six_bit / 63.0; }

// The tile's colour: the board's dark blue-grey.
constexpr Rgba kTile{0.10, 0.11, 0.16, 1};

// How an icon fills its square: a rounded tile with a margin of transparency (the desktop's
// and the page's), or the tile's colour to the edges with the picture shrunk into the middle
// circle of 80 % of the width, which is all a phone's mask (a circle, a rounded square, a
// drop) is sure to show.
enum class Fill { Tile, Bleed };
constexpr double kMaskSafeWidth = 0.8;

// The colour at (x, y) of an icon 1 unit wide, before anti-aliasing.
Rgba Sample(const Palette& palette, double x, double y, Fill fill) {
  if (fill == Fill::Bleed) {
    x = 0.5 + (x - 0.5) / kMaskSafeWidth;
    y = 0.5 + (y - 0.5) / kMaskSafeWidth;
  }
  // The tile: a square with rounded corners.
  const double margin = 0.03;
  const double corner = 0.16;
  const double cx = std::clamp(x, margin + corner, 1 - margin - corner);
  const double cy = std::clamp(y, margin + corner, 1 - margin - corner);
  if (std::hypot(x - cx, y - cy) > corner) return fill == Fill::Bleed ? kTile : Rgba{};
  Rgba out = kTile;
  for (int i = 0; i < 4; ++i) {
    const double px = i % 2 == 0 ? 0.29 : 0.71;
    const double py = i / 2 == 0 ? 0.29 : 0.71;
    const double u = (x - px) / 0.19;
    const double v = (y - py) / 0.19;
    if (u * u + v * v > 1.0) continue;
    // The pegs' own light, in the ramp's steps.
    const int k = hexavarion::tools::PegShade(u, v);
    const auto colour = palette[kPegRampFirst + kPegRampLength * (kCode[i] - 1) + k];
    out = {Channel(colour.r), Channel(colour.g), Channel(colour.b), 1};
  }
  return out;
}

// The icon at n by n pixels, 8 by 8 samples a pixel, as straight (not premultiplied) RGBA.
std::vector<uint8_t> Draw(const Palette& palette, int n, Fill fill = Fill::Tile) {
  constexpr int kSamples = 8;
  std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      Rgba sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba s = Sample(palette, (x + (sx + 0.5) / kSamples) / n, (y + (sy + 0.5) / kSamples) / n, fill);
          sum.r += s.r * s.a;
          sum.g += s.g * s.a;
          sum.b += s.b * s.a;
          sum.a += s.a;
        }
      }
      uint8_t* p = &rgba[(static_cast<size_t>(y) * n + x) * 4];
      const double a = sum.a / (kSamples * kSamples);
      auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      p[0] = sum.a > 0 ? byte(sum.r / sum.a) : 0;
      p[1] = sum.a > 0 ? byte(sum.g / sum.a) : 0;
      p[2] = sum.a > 0 ? byte(sum.b / sum.a) : 0;
      p[3] = byte(a);
    }
  }
  return rgba;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// The icon at n by n pixels as a PNG file (made in `folder` if need be); false, having said
// why, when it cannot be written. Stored deflate blocks: the largest desktop icon is 256 KiB
// that way, small beside the data files (the page's are deflated by its build).
bool WriteIcon(const Palette& palette, int n, Fill fill, const std::filesystem::path& folder, const std::string& file) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::vector<uint8_t> png =
      hexavarion::PngBytes(static_cast<uint32_t>(n), static_cast<uint32_t>(n), hexavarion::PngColours::Rgba, Draw(palette, n, fill));
  if (WriteFile(folder / file, std::string(png.begin(), png.end()))) return true;
  std::fprintf(stderr, "make_icons: cannot write %s\n", (folder / file).c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons OUT_FOLDER ICON_NAME\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];
  Palette palette{};
  hexavarion::tools::SetPegRamps(palette);
  for (const int n : {16, 32, 48, 64, 128, 256}) {
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    if (!WriteIcon(palette, n, Fill::Tile, out / "hicolor" / size / "apps", name + ".png")) return 1;
  }
  for (const int n : {192, 512}) {
    if (!WriteIcon(palette, n, Fill::Tile, out / "web", "icon-" + std::to_string(n) + ".png")) return 1;
  }
  if (!WriteIcon(palette, 512, Fill::Bleed, out / "web", "icon-maskable-512.png")) return 1;
  const std::vector<uint8_t> window = Draw(palette, 64);
  std::string source =
      "// Made by make_icons: the window's icon, 64 by 64 RGBA.\n"
      "#include <cstdint>\n"
      "namespace hexavarion {\n"
      "extern const int kWindowIconSize = 64;\n"
      "extern const uint8_t kWindowIconRgba[64 * 64 * 4] = {\n";
  for (size_t i = 0; i < window.size(); ++i) {
    source += std::to_string(window[i]) + (i % 16 == 15 ? ",\n" : ",");
  }
  source += "};\n}  // namespace hexavarion\n";
  if (!WriteFile(out / "window_icon_pixels.cpp", source)) {
    std::fprintf(stderr, "make_icons: cannot write the window's icon\n");
    return 1;
  }
  return 0;
}
