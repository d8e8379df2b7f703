/*
 * Answers the reset call, AX = 0, with FFFFh in AX when a mouse is installed and 0 otherwise.
 */
#include "machine/mouse_driver.h"

namespace hexavarion {

MouseDriver::MouseDriver(bool installed) : installed_(installed) {}

void MouseDriver::Interrupt(MouseRegisters& regs) {
  if (regs.ax == 0) regs.ax = installed_ ? 0xFFFF : 0;
}

void MouseDriver::MoveTo(int, int) {}
void MouseDriver::SetButtons(uint8_t) {}
PointerState MouseDriver::Pointer() const { return {}; }

}  // namespace hexavarion
