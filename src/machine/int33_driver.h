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

class Int33Driver {
 public:
  // A machine without a mouse answers the reset with AX = 0 and ignores everything else.
  // An installed driver starts as after a reset: hidden, centred, full-screen ranges.
  explicit Int33Driver(bool installed);

  // Interrupt 33h with the function in AX; functions 0, 1, 2, 3, 4, 7 and 8. Any other
  // function leaves the registers as they are.
  void Interrupt(MouseRegisters& regs);

  // The user's pointer, absolute in driver units; the driver brings it inside its ranges.
  void MoveTo(int x, int y);
  // Bit 0 left, bit 1 right, bit 2 middle.
  void SetButtons(uint8_t mask);

  // Visible while the driver is installed and its visibility counter is 0.
  PointerState Pointer() const;

 private:
  struct Range {
    int16_t least = 0;
    int16_t greatest = 0;
  };

  void Reset(MouseRegisters& regs);
  void Show();
  void Hide();
  void Status(MouseRegisters& regs) const;
  void Move(int x, int y);
  static Range Ordered(uint16_t least, uint16_t greatest);

  bool installed_ = false;
  int16_t visibility_ = -1;  // 0 shown, below 0 hidden
  int16_t x_ = 0;
  int16_t y_ = 0;
  Range x_range_{};
  Range y_range_{};
  uint8_t buttons_ = 0;
};

}  // namespace hexavarion
