#pragma once
// The resident mouse driver behind software interrupt 33h.
#include <cstdint>

#include "machine/host.h"

namespace hexavarion {

struct MouseRegisters {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  friend bool operator==(const MouseRegisters&, const MouseRegisters&) = default;
};

class MouseDriver {
 public:
  // A machine without a mouse answers the reset with AX = 0.
  explicit MouseDriver(bool installed);

  // Interrupt 33h with the function in AX; functions 0, 1, 2, 3, 4, 7 and 8.
  void Interrupt(MouseRegisters& regs);

  // The user's pointer, absolute in driver units; the driver brings it inside its ranges.
  void MoveTo(int x, int y);
  // Bit 0 left, bit 1 right, bit 2 middle.
  void SetButtons(uint8_t mask);

  PointerState Pointer() const;

 private:
  bool installed_ = false;
};

}  // namespace hexavarion
