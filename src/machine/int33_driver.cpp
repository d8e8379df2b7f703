#include "machine/int33_driver.h"

#include <algorithm>

namespace hexavarion {

namespace {

// The driver's functions, by their number in AX.
constexpr uint16_t kReset = 0;
constexpr uint16_t kShowPointer = 1;
constexpr uint16_t kHidePointer = 2;
constexpr uint16_t kPositionAndButtons = 3;
constexpr uint16_t kMovePointer = 4;
constexpr uint16_t kHorizontalRange = 7;
constexpr uint16_t kVerticalRange = 8;

constexpr uint16_t kInstalled = 0xFFFF;
constexpr uint16_t kButtonCount = 3;
constexpr uint8_t kButtonBits = 0x07;  // left, right, middle

// In the 320 x 200 mode the driver counts two units a pixel column and one a row.
constexpr int16_t kScreenWidthUnits = 640;
constexpr int16_t kScreenHeightUnits = 200;

}  // namespace

Int33Driver::Int33Driver(bool installed) : installed_(installed) {
  MouseRegisters ignored;
  Reset(ignored);
}

void Int33Driver::Interrupt(MouseRegisters& regs) {
  if (!installed_) {
    if (regs.ax == kReset) regs.ax = 0;
    return;
  }
  switch (regs.ax) {
    case kReset: Reset(regs); return;
    case kShowPointer: Show(); return;
    case kHidePointer: Hide(); return;
    case kPositionAndButtons: Status(regs); return;
    case kMovePointer: Move(static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx)); return;
    case kHorizontalRange:
      x_range_ = Ordered(regs.cx, regs.dx);
      Move(x_, y_);
      return;
    case kVerticalRange:
      y_range_ = Ordered(regs.cx, regs.dx);
      Move(x_, y_);
      return;
    default: return;
  }
}

void Int33Driver::MoveTo(int x, int y) {
  if (!installed_) return;
  Move(x, y);
}

void Int33Driver::SetButtons(uint8_t mask) {
  if (!installed_) return;
  buttons_ = mask & kButtonBits;
}

PointerState Int33Driver::Pointer() const {
  if (!installed_) return {};
  return PointerState{visibility_ == 0, x_, y_};
}

void Int33Driver::Reset(MouseRegisters& regs) {
  visibility_ = -1;
  x_range_ = Range{0, kScreenWidthUnits - 1};
  y_range_ = Range{0, kScreenHeightUnits - 1};
  x_ = kScreenWidthUnits / 2;
  y_ = kScreenHeightUnits / 2;
  regs.ax = kInstalled;
  regs.bx = kButtonCount;
}

void Int33Driver::Show() {
  if (visibility_ < 0) ++visibility_;
}

void Int33Driver::Hide() { --visibility_; }

void Int33Driver::Status(MouseRegisters& regs) const {
  regs.bx = buttons_;
  regs.cx = static_cast<uint16_t>(x_);
  regs.dx = static_cast<uint16_t>(y_);
}

void Int33Driver::Move(int x, int y) {
  x_ = static_cast<int16_t>(std::clamp<int>(x, x_range_.least, x_range_.greatest));
  y_ = static_cast<int16_t>(std::clamp<int>(y, y_range_.least, y_range_.greatest));
}

// Drivers take a range given the wrong way round as the same range.
Int33Driver::Range Int33Driver::Ordered(uint16_t least, uint16_t greatest) {
  const auto a = static_cast<int16_t>(least);
  const auto b = static_cast<int16_t>(greatest);
  return Range{std::min(a, b), std::max(a, b)};
}

}  // namespace hexavarion
