// Sprites: a screen rectangle captured into a buffer of words and combined back by
// exclusive or.
#include <algorithm>

#include "runtime/display_checks.h"
#include "runtime/error_report.h"
#include "runtime/screen_geometry.h"
#include "runtime/sprites.h"

namespace hexavarion {
namespace {

constexpr size_t kHeaderWords = 2;  // width in bits, height in pixels

// Pixel bytes sit two to a word after the header, the first of each pair in the low half.
void StoreSpriteByte(std::span<int16_t> buffer, size_t index, uint8_t value) {
  auto word = static_cast<uint16_t>(buffer[kHeaderWords + index / 2]);
  word = index % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                        : static_cast<uint16_t>((word & 0x00FF) | (value << 8));
  buffer[kHeaderWords + index / 2] = static_cast<int16_t>(word);
}

uint8_t SpriteByte(std::span<const int16_t> buffer, size_t index) {
  const auto word = static_cast<uint16_t>(buffer[kHeaderWords + index / 2]);
  return static_cast<uint8_t>(index % 2 == 0 ? word : word >> 8);
}

// Bytes a buffer of `words` words holds, header included.
constexpr int64_t BufferBytes(size_t words) { return 2 * static_cast<int64_t>(words); }

}  // namespace

void CaptureSprite(Program& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<int16_t> buffer) {
  RequireGraphicsMode(p);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int32_t width = x2 - x1 + 1;
  const int32_t height = y2 - y1 + 1;
  const int64_t pixels = int64_t{width} * height;
  if (BufferBytes(buffer.size()) < 2 * int64_t{kHeaderWords} + pixels) {
    ReportError(p, RuntimeError::IllegalFunctionCall);
  }
  buffer[0] = static_cast<int16_t>(width * 8);
  buffer[1] = static_cast<int16_t>(height);
  const auto screen = p.machine.Screen();
  size_t index = 0;
  for (int32_t y = y1; y <= y2; ++y) {
    for (int32_t x = x1; x <= x2; ++x) {
      // Quirk: no clipping; past x = 319 the row reads on into the next one, as the
      // original's capture (the board's cover sprite relies on it).
      StoreSpriteByte(buffer, index++, screen[WindowOffset(x, y)]);
    }
  }
  p.machine.Charge(Work::ScreenByte, static_cast<uint64_t>(pixels));
}

void XorSprite(Program& p, int16_t x, int16_t y, std::span<const int16_t> buffer) {
  RequireGraphicsMode(p);
  if (buffer.size() < kHeaderWords) ReportError(p, RuntimeError::IllegalFunctionCall);
  const int32_t width = buffer[0] / 8;
  const int32_t height = buffer[1];
  // Quirk: only the lower-right corner is checked against the screen, as the original's.
  if (!OnScreen(x + width - 1, y + height - 1)) ReportError(p, RuntimeError::IllegalFunctionCall);
  const int64_t pixels = int64_t{std::max(width, 0)} * std::max(height, 0);
  if (BufferBytes(buffer.size()) < 2 * int64_t{kHeaderWords} + pixels) {
    ReportError(p, RuntimeError::IllegalFunctionCall);
  }
  const auto screen = p.machine.Screen();
  size_t index = 0;
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      screen[WindowOffset(x + column, y + row)] ^= SpriteByte(buffer, index++);
    }
  }
  p.machine.Charge(Work::ScreenByte, static_cast<uint64_t>(pixels));
}

}  // namespace hexavarion
