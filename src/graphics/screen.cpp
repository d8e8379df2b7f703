// Placeholder bodies until the screen services land.
#include "graphics/screen.h"

namespace hexavarion {

void SetScreenMode(Program& p, int16_t mode) { p.machine.SetDisplayMode(static_cast<DisplayMode>(mode)); }
void ClearScreen(Program&) {}
void FillBox(Program&, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void PlotPixel(Program&, int16_t, int16_t, int16_t) {}
int16_t ReadPixel(Program&, int16_t, int16_t) { return -1; }
void CaptureSprite(Program&, int16_t, int16_t, int16_t, int16_t, std::span<int16_t>) {}
void XorSprite(Program&, int16_t, int16_t, std::span<const int16_t>) {}
void SetPaletteEntry(Program&, int16_t, int32_t) {}
void SetPal(Program&, int16_t, int16_t, int16_t, int16_t) {}
void LocateText(Program&, std::optional<int16_t>, std::optional<int16_t>) {}
void SetTextColour(Program&, int16_t) {}
void PrintText(Program&, std::string_view, LineBreak) {}
std::string ReadKey(Program&) { return {}; }
void SeedRandom(Program&, double) {}
float NextRandom(Program&) { return 0; }

}  // namespace hexavarion
