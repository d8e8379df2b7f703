// Placeholder bodies until the picture file readers land.
#include "graphics/picture_files.h"

namespace hexavarion {

void LoadPalette(Program&, std::string_view) {}
void LoadImage(Program&, std::string_view) {}

}  // namespace hexavarion
