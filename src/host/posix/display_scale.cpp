// Linux and the browser: windows open at their size in pixels (see display_scale.h).
#include "host/sdl/display_scale.h"

namespace hexavarion {

double DisplayScale(int /*display_index*/) { return 1.0; }

}  // namespace hexavarion
