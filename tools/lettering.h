// Our own lettering: a 5 by 7 pixel alphabet for the labels, and large outline letters drawn
// from strokes for the titles.
#pragma once

#include <functional>
#include <string_view>

#include "picture.h"

namespace hexavarion::tools {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6;

// Draws text of capitals, digits, blanks and ? = - : . with its top-left corner at (x, y),
// each glyph pixel scale by scale pixels.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, uint8_t index, int scale = 1);
constexpr int TextWidth(std::string_view text, int scale = 1) {
  return text.empty() ? 0 : (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

// Where a stroke letter covers a pixel: how far inside the stroke (in pixels, > 0 inside),
// and the pixel's height within the letter, 0 at the top to 1 at the bottom.
struct StrokeHit {
  double depth = 0.0;
  double height = 0.0;
};

// Large letters (A E H I N O R V X and blank) of the given cap height and stroke thickness,
// left edge at x and top at y. For every pixel within reach pixels of a stroke,
// shade(x, y, hit) decides its colour, so one call can draw a glow, another a shadow.
int StrokeTextWidth(std::string_view text, double cap_height, double thickness);
void DrawStrokeText(std::string_view text, double x, double y, double cap_height, double thickness, double reach,
                    const std::function<void(int, int, StrokeHit)>& shade);

}  // namespace hexavarion::tools
