// Placeholder until the colour picker lands.
#include "match/colour_picker.h"

namespace hexavarion {

void PickColour(Program&, Pick& pick) { pick.AbandonFlag = 1; }

}  // namespace hexavarion
