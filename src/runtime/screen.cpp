// Display modes, clearing, boxes and single pixels of the 320 x 200 screen.
#include "runtime/screen.h"

#include <algorithm>
#include <optional>

#include "runtime/display_checks.h"
#include "runtime/error_report.h"
#include "runtime/screen_geometry.h"
#include "runtime/text_page.h"

namespace hexavarion {
namespace {

// The BIOS mode behind one of the game's screen numbers. Screen 0 is text as wide as the
// grid of the mode before it: 40 columns after screen 13, 80 after screen 2.
std::optional<DisplayMode> BiosMode(const Vga& video, int16_t screen) {
  switch (screen) {
    case 13:
      return DisplayMode::Graphics320x200;
    case 2:
      return DisplayMode::Mono640x200;
    case 0:
      if (video.IsText()) return video.Mode();
      return video.TextColumns() == 40 ? DisplayMode::Text40x25 : DisplayMode::Text80x25;
    default:
      return std::nullopt;
  }
}

}  // namespace

void SetScreenMode(Program& p, int16_t mode) {
  const std::optional<DisplayMode> wanted = BiosMode(p.machine.Video(), mode);
  if (!wanted) ReportError(p, RuntimeError::IllegalFunctionCall);
  if (p.machine.Video().Mode() == *wanted) return;
  p.machine.SetDisplayMode(*wanted);
  // The switch clears the screen, so the cursor starts again at the top left.
  p.screen.row = 1;
  p.screen.column = 1;
  if (*wanted == DisplayMode::Graphics320x200) p.screen.text_colour = 15;
}

void ReturnToTextScreen(Program& p) {
  SetScreenMode(p, 2);
  SetScreenMode(p, 0);
}

void ClearScreen(Program& p) {
  p.screen.row = 1;
  p.screen.column = 1;
  if (p.machine.Video().Mode() != DisplayMode::Graphics320x200) {
    ClearTextPage(p);
    return;
  }
  // Only the shown pixels: bytes 64000 and up keep what they hold.
  std::ranges::fill(p.machine.Screen().first(kScreenPixels), uint8_t{0});
  p.machine.Charge(Work::ScreenByte, kScreenPixels);
}

void FillBox(Program& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  RequireGraphicsMode(p);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 < 0 || x1 >= kScreenWidth || y2 < 0 || y1 >= kScreenHeight) return;
  x1 = std::max<int16_t>(x1, 0);
  y1 = std::max<int16_t>(y1, 0);
  x2 = std::min<int16_t>(x2, kScreenWidth - 1);
  y2 = std::min<int16_t>(y2, kScreenHeight - 1);
  const auto screen = p.machine.Screen();
  const auto width = static_cast<size_t>(x2 - x1 + 1);
  for (int16_t y = y1; y <= y2; ++y) {
    std::fill_n(screen.begin() + static_cast<std::ptrdiff_t>(PixelOffset(x1, y)), width, static_cast<uint8_t>(colour));
  }
  p.machine.Charge(Work::ScreenByte, width * static_cast<size_t>(y2 - y1 + 1));
}

void PlotPixel(Program& p, int16_t x, int16_t y, int16_t colour) {
  RequireGraphicsMode(p);
  p.machine.Charge(Work::PixelAccess);
  if (!OnScreen(x, y)) return;
  p.machine.Screen()[PixelOffset(x, y)] = static_cast<uint8_t>(colour);
}

int16_t ReadPixel(Program& p, int16_t x, int16_t y) {
  RequireGraphicsMode(p);
  p.machine.Charge(Work::PixelAccess);
  if (!OnScreen(x, y)) return -1;
  return p.machine.Screen()[PixelOffset(x, y)];
}

}  // namespace hexavarion
