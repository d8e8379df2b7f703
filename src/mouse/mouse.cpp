#include "mouse/mouse.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace hexavarion {

namespace {

// Reads the thunk table item by item, across its lines, as the game's READ does.
class ThunkTableReader {
 public:
  // The next item's value: its blanks skipped, its text taken as a hexadecimal number.
  uint8_t Next() {
    std::string_view line = kMouseThunkTable[line_].substr(column_);
    const size_t comma = line.find(',');
    std::string_view item = line.substr(0, comma);
    if (comma == std::string_view::npos) {
      ++line_;
      column_ = 0;
    } else {
      column_ += comma + 1;
    }
    item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
    unsigned value = 0;
    std::from_chars(item.data(), item.data() + item.size(), value, 16);
    return static_cast<uint8_t>(value);
  }

 private:
  size_t line_ = 0;
  size_t column_ = 0;
};

}  // namespace

void BuildMouseThunk(Program& p) {
  // A fresh reader starts at the table's first text, as the original's RESTORE after the
  // 57th leaves it for the next reader.
  ThunkTableReader table;
  std::string thunk(kMouseThunkLength, ' ');
  for (char& byte : thunk) byte = static_cast<char>(table.Next());
  p.mouse.MouseThunk = std::move(thunk);
}

// The original calls MouseThunk, whose bytes load AX, BX, CX and DX from the four arguments,
// raise interrupt 33h and store the four registers back.
// Quirk: the thunk is built as the original builds it, but the machine's interrupt is raised
// here directly with the same register contract, so the call behaves the same whether or
// not the thunk has been built.
void MouseDriver(Program& p, int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  MouseRegisters regs{static_cast<uint16_t>(ax), static_cast<uint16_t>(bx), static_cast<uint16_t>(cx),
                      static_cast<uint16_t>(dx)};
  p.machine.Int33(regs);
  ax = static_cast<int16_t>(regs.ax);
  bx = static_cast<int16_t>(regs.bx);
  cx = static_cast<int16_t>(regs.cx);
  dx = static_cast<int16_t>(regs.dx);
}

namespace {

struct DriverRegisters {
  int16_t ax = 0;
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
};

// One driver call of a wrapper: the register values land in fresh locals (the parameters),
// go through the gateway, and come back as the driver left them.
DriverRegisters CallDriver(Program& p, int16_t ax, int16_t bx, int16_t cx, int16_t dx) {
  MouseDriver(p, ax, bx, cx, dx);
  return DriverRegisters{ax, bx, cx, dx};
}

}  // namespace

int16_t MouseInit(Program& p) { return CallDriver(p, 0, 0, 0, 0).ax; }

void MouseShow(Program& p) { CallDriver(p, 1, 0, 0, 0); }

void MouseHide(Program& p) { CallDriver(p, 2, 0, 0, 0); }

void MouseStatus(Program& p, int16_t& left, int16_t& right, int16_t& x, int16_t& y) {
  const DriverRegisters out = CallDriver(p, 3, 0, 0, 0);
  left = (out.bx & 1) != 0 ? -1 : 0;
  right = (out.bx & 2) != 0 ? -1 : 0;
  x = out.cx;
  y = out.dx;
}

void MousePut(Program& p, int16_t x, int16_t y) { CallDriver(p, 4, 0, x, y); }

void MouseRange(Program& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  CallDriver(p, 7, 0, x1, x2);
  CallDriver(p, 8, 0, y1, y2);
}

}  // namespace hexavarion
