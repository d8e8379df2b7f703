#pragma once
// Pictures as PNG files for people to look at (frames of a test, previews of the game's
// pictures, the program's icons, screenshots): 8 bits a channel, the image data in stored
// (uncompressed) deflate blocks, or packed as runs, so that no compression library is needed.
#include <cstdint>
#include <span>
#include <vector>

namespace hexavarion {

enum class PngColours : uint8_t { Rgb = 2, Rgba = 6 };  // the colour types of the header

// How the image data is deflated. Stored: as it is, the file a little larger than the
// pixels. Runs: each row after a row like it as nothing but zeros (PNG's "up" filter), any
// other as the change from the pixel before (its "sub" filter), and every run of a repeated
// byte as one copy (deflate's fixed codes): a picture of flat areas, such as the game's
// picture scaled up, comes to a small part of its size.
enum class PngDeflate : uint8_t { Stored, Runs };

// The bytes of a PNG file of `width` by `height` pixels, given row after row with 3 (RGB) or
// 4 (RGBA) bytes a pixel and nothing between the rows.
std::vector<uint8_t> PngBytes(uint32_t width, uint32_t height, PngColours colours, std::span<const uint8_t> pixels,
                              PngDeflate deflate = PngDeflate::Stored);

}  // namespace hexavarion
