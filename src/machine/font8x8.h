#pragma once
// The VGA's 8x8 character generator, code page 437: one byte a row, bit 7 the leftmost pixel.
#include <array>
#include <cstdint>

namespace hexavarion {

using Glyph = std::array<uint8_t, 8>;

// Converted at build time from Debian's console font for code page 865, which matches code
// page 437 but for three glyphs that the conversion draws itself.
extern const std::array<Glyph, 256> kFont8x8;

}  // namespace hexavarion
