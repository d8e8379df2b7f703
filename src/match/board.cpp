// Placeholder until the board lands.
#include "match/board.h"

namespace hexavarion {

void PrepareBoard(Program&) {}
void DrawPeg(Program&, int16_t, int16_t, int16_t) {}
void DrawPin(Program&, int16_t, int16_t, int16_t) {}
void OpenCovers(Program&) {}

}  // namespace hexavarion
