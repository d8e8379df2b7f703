#pragma once
// The 320 x 200 screen as the 64 KiB of mode 13h lay it out: pixel (x, y) is byte 320y + x.
#include <cstddef>
#include <cstdint>

namespace hexavarion {

inline constexpr int16_t kScreenWidth = 320;
inline constexpr int16_t kScreenHeight = 200;
// Offsets within the 64 KiB graphics window wrap as a 16-bit offset in segment A000h does.
inline constexpr uint32_t kWindowMask = 0xFFFF;

constexpr bool OnScreen(int32_t x, int32_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

constexpr size_t PixelOffset(int16_t x, int16_t y) { return static_cast<size_t>(kScreenWidth * y + x); }

// The byte of the window that (x, y) names, for the sprite statements that read and write
// on in memory order past the screen's edges.
constexpr size_t WindowOffset(int32_t x, int32_t y) {
  return static_cast<size_t>(static_cast<uint32_t>(kScreenWidth * y + x) & kWindowMask);
}

}  // namespace hexavarion
