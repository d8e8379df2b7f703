// Placeholder until the match lands.
#include "match/match.h"

namespace hexavarion {

void PlayMatch(Program&) {}

}  // namespace hexavarion
