// A picture as the game's screen holds it: 320 by 200 palette indices, and the 256-entry
// palette with red, green and blue of 0 to 63 each, as the VGA's colour table takes them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace hexavarion::tools {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

using Palette = std::array<Rgb, 256>;

// Mixes a colour towards another, t from 0 (all of a) to 1 (all of b).
constexpr Rgb Mix(Rgb a, Rgb b, double t) {
  auto channel = [t](int from, int to) { return static_cast<int>(from + (to - from) * t + 0.5); };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

class Canvas {
 public:
  uint8_t At(int x, int y) const { return Inside(x, y) ? pixels_[Offset(x, y)] : 0; }
  void Plot(int x, int y, uint8_t index) {
    if (Inside(x, y)) pixels_[Offset(x, y)] = index;
  }
  // Fills the rectangle (x1,y1)-(x2,y2), both corners included, clipped to the screen.
  void Fill(int x1, int y1, int x2, int y2, uint8_t index) {
    for (int y = std::max(y1, 0); y <= std::min(y2, kHeight - 1); ++y) {
      for (int x = std::max(x1, 0); x <= std::min(x2, kWidth - 1); ++x) pixels_[Offset(x, y)] = index;
    }
  }
  const std::array<uint8_t, kWidth * kHeight>& Bytes() const { return pixels_; }
  std::array<uint8_t, kWidth * kHeight>& Bytes() { return pixels_; }

 private:
  static constexpr bool Inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
  static constexpr std::size_t Offset(int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; }

  std::array<uint8_t, kWidth * kHeight> pixels_{};
};

}  // namespace hexavarion::tools
