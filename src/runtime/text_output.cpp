// Text at the cursor: drawn cell by cell in 8 x 8 boxes in mode 13h, written into the text
// page in the text modes; wrapping at the right edge and scrolling at the bottom.
#include <algorithm>

#include "runtime/text_output.h"

#include "machine/font8x8.h"
#include "runtime/error_report.h"
#include "runtime/screen_geometry.h"
#include "runtime/text_page.h"

namespace hexavarion {
namespace {

constexpr int16_t kTextRows = Vga::kTextRows;
constexpr int16_t kCellPixels = 8;
constexpr size_t kTextRowBytes = static_cast<size_t>(kScreenWidth) * kCellPixels;  // one row of cells

bool InGraphics(Program& p) { return p.machine.Video().Mode() == DisplayMode::Graphics320x200; }

int16_t TextColumns(Program& p) { return static_cast<int16_t>(p.machine.Video().TextColumns()); }

// The whole cell is drawn: the glyph's pixels in the text colour, the rest in entry 0.
void DrawCell(Program& p, int16_t row, int16_t column, uint8_t character) {
  const Glyph& glyph = kFont8x8[character];
  const auto colour = static_cast<uint8_t>(p.screen.text_colour);
  const auto screen = p.machine.Screen();
  const auto left = static_cast<int16_t>(kCellPixels * (column - 1));
  const auto top = static_cast<int16_t>(kCellPixels * (row - 1));
  for (int16_t line = 0; line < kCellPixels; ++line) {
    const auto pixels = screen.subspan(PixelOffset(left, static_cast<int16_t>(top + line)), kCellPixels);
    for (size_t bit = 0; bit < pixels.size(); ++bit) {
      pixels[bit] = (glyph[static_cast<size_t>(line)] & (0x80 >> bit)) != 0 ? colour : uint8_t{0};
    }
  }
  p.machine.Charge(Work::ScreenByte, kCellPixels * kCellPixels);
}

void WriteCell(Program& p, int16_t row, int16_t column, uint8_t character) {
  const uint32_t address = TextCellAddress(row, column, TextColumns(p));
  p.machine.Mem().Write(address, character);
  p.machine.Mem().Write(address + 1, kTextAttribute);
  p.machine.Charge(Work::ScreenByte, 2);
}

// Moves every text row up by one and blanks the bottom row.
void ScrollUp(Program& p) {
  if (InGraphics(p)) {
    const auto shown = p.machine.Screen().first(kScreenPixels);
    std::copy(shown.begin() + kTextRowBytes, shown.end(), shown.begin());
    std::fill(shown.end() - kTextRowBytes, shown.end(), uint8_t{0});
    p.machine.Charge(Work::ScreenByte, kScreenPixels);
    return;
  }
  const int16_t columns = TextColumns(p);
  for (int16_t row = 1; row < kTextRows; ++row) {
    for (int16_t column = 1; column <= columns; ++column) {
      const uint32_t from = TextCellAddress(row + 1, column, columns);
      WriteCell(p, row, column, p.machine.Mem().Read(from));
    }
  }
  for (int16_t column = 1; column <= columns; ++column) WriteCell(p, kTextRows, column, ' ');
}

void NextLine(Program& p) {
  p.screen.column = 1;
  if (p.screen.row < kTextRows) {
    ++p.screen.row;
    return;
  }
  ScrollUp(p);
}

}  // namespace

void ClearTextPage(Program& p) {
  const int16_t columns = TextColumns(p);
  for (int16_t row = 1; row <= kTextRows; ++row) {
    for (int16_t column = 1; column <= columns; ++column) WriteCell(p, row, column, ' ');
  }
}

void LocateText(Program& p, std::optional<int16_t> row, std::optional<int16_t> column) {
  const bool row_bad = row && (*row < 1 || *row > kTextRows);
  const bool column_bad = column && (*column < 1 || *column > TextColumns(p));
  if (row_bad || column_bad) ReportError(p, RuntimeError::IllegalFunctionCall);
  if (row) p.screen.row = *row;
  if (column) p.screen.column = *column;
}

void SetTextColour(Program& p, int16_t colour) { p.screen.text_colour = colour; }

void PrintText(Program& p, std::string_view text, LineBreak line_break) {
  const int16_t columns = TextColumns(p);
  const auto room = static_cast<size_t>(columns - p.screen.column + 1);
  if (text.size() > room && p.screen.column != 1) NextLine(p);
  for (const char character : text) {
    const auto code = static_cast<uint8_t>(character);
    if (InGraphics(p)) {
      DrawCell(p, p.screen.row, p.screen.column, code);
    } else {
      WriteCell(p, p.screen.row, p.screen.column, code);
    }
    if (++p.screen.column > columns) NextLine(p);
  }
  if (line_break == LineBreak::Yes) NextLine(p);
}

}  // namespace hexavarion
