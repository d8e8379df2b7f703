#pragma once
// Pictures as PNG files for people to look at (frames of a test, previews of the game's
// pictures, the program's icons): 8 bits a channel, the image data in stored (uncompressed)
// deflate blocks, so that no compression library is needed.
#include <cstdint>
#include <span>
#include <vector>

namespace hexavarion {

enum class PngColours : uint8_t { Rgb = 2, Rgba = 6 };  // the colour types of the header

// The bytes of a PNG file of `width` by `height` pixels, given row after row with 3 (RGB) or
// 4 (RGBA) bytes a pixel and nothing between the rows.
std::vector<uint8_t> PngBytes(uint32_t width, uint32_t height, PngColours colours, std::span<const uint8_t> pixels);

}  // namespace hexavarion
