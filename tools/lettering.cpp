#include "lettering.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace hexavarion::tools {
namespace {

struct Glyph {
  char c = ' ';
  std::array<const char*, kGlyphHeight> rows{};
};

// '#' is a set pixel. Our own 5 by 7 alphabet.
constexpr std::array kGlyphs{
    Glyph{'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    Glyph{'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    Glyph{'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    Glyph{'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    Glyph{'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    Glyph{'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    Glyph{'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    Glyph{'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    Glyph{'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    Glyph{'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    Glyph{'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    Glyph{'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    Glyph{'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    Glyph{'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    Glyph{'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    Glyph{'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    Glyph{'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    Glyph{'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    Glyph{'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    Glyph{'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    Glyph{'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    Glyph{'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    Glyph{'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    Glyph{'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    Glyph{'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    Glyph{'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    Glyph{'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    Glyph{'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    Glyph{'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    Glyph{'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    Glyph{'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    Glyph{'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    Glyph{'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    Glyph{'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    Glyph{'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    Glyph{'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    Glyph{'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    Glyph{'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    Glyph{'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    Glyph{':', {".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."}},
    Glyph{'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
};

const Glyph* FindGlyph(char c) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.c == c) return &glyph;
  }
  return nullptr;
}

struct Segment {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
};

// A stroke letter in a box of width `width` (in cap heights) and height 1, y down.
struct StrokeLetter {
  double width = 0.6;
  std::vector<Segment> strokes;
};

// An elliptical arc from angle a1 to a2 (radians, 0 to the right, y down) as short segments.
void AddArc(std::vector<Segment>& strokes, double cx, double cy, double rx, double ry, double a1, double a2) {
  constexpr int kPieces = 24;
  for (int i = 0; i < kPieces; ++i) {
    const double t1 = a1 + (a2 - a1) * i / kPieces;
    const double t2 = a1 + (a2 - a1) * (i + 1) / kPieces;
    strokes.push_back({cx + rx * std::cos(t1), cy + ry * std::sin(t1), cx + rx * std::cos(t2), cy + ry * std::sin(t2)});
  }
}

StrokeLetter LetterFor(char c) {
  constexpr double w = 0.62;
  constexpr double pi = std::numbers::pi;
  switch (c) {
    case 'A': return {w, {{0, 1, w / 2, 0}, {w / 2, 0, w, 1}, {w * 0.2, 0.64, w * 0.8, 0.64}}};
    case 'E': return {w * 0.85, {{0, 0, 0, 1}, {0, 0, w * 0.85, 0}, {0, 0.5, w * 0.7, 0.5}, {0, 1, w * 0.85, 1}}};
    case 'H': return {w, {{0, 0, 0, 1}, {w, 0, w, 1}, {0, 0.5, w, 0.5}}};
    case 'I': return {0.0, {{0, 0, 0, 1}}};
    case 'N': return {w, {{0, 1, 0, 0}, {0, 0, w, 1}, {w, 1, w, 0}}};
    case 'V': return {w, {{0, 0, w / 2, 1}, {w / 2, 1, w, 0}}};
    case 'X': return {w, {{0, 0, w, 1}, {w, 0, 0, 1}}};
    case 'O': {
      StrokeLetter o{w * 1.05, {}};
      AddArc(o.strokes, w * 0.525, 0.5, w * 0.525, 0.5, 0, 2 * pi);
      return o;
    }
    case 'R': {
      StrokeLetter r{w, {{0, 1, 0, 0}, {0, 0, w * 0.7, 0}, {w * 0.7, 0.52, 0, 0.52}, {w * 0.4, 0.52, w, 1}}};
      AddArc(r.strokes, w * 0.7, 0.26, w * 0.3, 0.26, -pi / 2, pi / 2);
      return r;
    }
    default: return {w * 0.6, {}};
  }
}

double DistanceToSegment(double px, double py, const Segment& s) {
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

}  // namespace

void DrawText(Canvas& canvas, int x, int y, std::string_view text, uint8_t index, int scale) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph* glyph = FindGlyph(text[i]);
    if (glyph == nullptr) continue;
    const int left = x + static_cast<int>(i) * kGlyphAdvance * scale;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        if (glyph->rows[row][column] != '#') continue;
        canvas.Fill(left + column * scale, y + row * scale, left + (column + 1) * scale - 1, y + (row + 1) * scale - 1, index);
      }
    }
  }
}

int StrokeTextWidth(std::string_view text, double cap_height, double thickness) {
  double width = 0.0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += LetterFor(text[i]).width * cap_height + thickness;
    if (i + 1 < text.size()) width += thickness * 0.7;
  }
  return static_cast<int>(std::ceil(width));
}

void DrawStrokeText(std::string_view text, double x, double y, double cap_height, double thickness, double reach,
                    const std::function<void(int, int, StrokeHit)>& shade) {
  const double half = thickness / 2;
  double left = x + half;
  for (char c : text) {
    const StrokeLetter letter = LetterFor(c);
    const double box_width = letter.width * cap_height;
    const double top = y + half;
    const double inner_height = cap_height - thickness;
    // The strokes run along the box shrunk by half a stroke, so the ink stays inside the box.
    std::vector<Segment> strokes;
    for (const Segment& s : letter.strokes) {
      strokes.push_back({left + s.x1 * cap_height, top + s.y1 * inner_height, left + s.x2 * cap_height, top + s.y2 * inner_height});
    }
    const int x1 = static_cast<int>(std::floor(left - half - reach));
    const int x2 = static_cast<int>(std::ceil(left + box_width + half + reach));
    const int y1 = static_cast<int>(std::floor(y - reach));
    const int y2 = static_cast<int>(std::ceil(y + cap_height + reach));
    for (int py = y1; py <= y2; ++py) {
      for (int px = x1; px <= x2; ++px) {
        double nearest = 1e9;
        for (const Segment& s : strokes) nearest = std::min(nearest, DistanceToSegment(px + 0.5, py + 0.5, s));
        const double depth = half - nearest;
        if (depth < -reach) continue;
        shade(px, py, {depth, std::clamp((py + 0.5 - y) / cap_height, 0.0, 1.0)});
      }
    }
    left += box_width + thickness * 1.7;
  }
}

}  // namespace hexavarion::tools
