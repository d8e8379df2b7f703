// Placeholder bodies until the mouse services land.
#include "mouse/mouse.h"

namespace hexavarion {

void BuildMouseThunk(Program&) {}
void MouseDriver(Program&, int16_t&, int16_t&, int16_t&, int16_t&) {}
int16_t MouseInit(Program&) { return -1; }
void MouseShow(Program&) {}
void MouseHide(Program&) {}
void MouseStatus(Program&, int16_t& left, int16_t& right, int16_t& x, int16_t& y) { left = right = x = y = 0; }
void MousePut(Program&, int16_t, int16_t) {}
void MouseRange(Program&, int16_t, int16_t, int16_t, int16_t) {}

}  // namespace hexavarion
