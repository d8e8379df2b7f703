// Placeholder until the credits land.
#include "shell/credits.h"

namespace hexavarion {

void ShowCredits(Program&) {}

}  // namespace hexavarion
