// Palette entries through the VGA's DAC, from the packed colour 65536 x blue + 256 x green + red.
#include "runtime/dac_ports.h"
#include "runtime/error_report.h"
#include "runtime/screen.h"

namespace hexavarion {
namespace {

// Bits 6-7 (red), 14-15 (green) and 22-31 (blue and above) must be clear: each component 0..63.
constexpr uint32_t kOutsideComponents = 0xFFC0C0C0;

}  // namespace

void SetPaletteEntry(Program& p, int16_t index, int32_t packed) {
  const auto bits = static_cast<uint32_t>(packed);
  if ((bits & kOutsideComponents) != 0) ReportError(p, RuntimeError::IllegalFunctionCall);
  WriteDacEntry(p.machine, static_cast<uint8_t>(index), static_cast<uint8_t>(bits & 0x3F),
                static_cast<uint8_t>((bits >> 8) & 0x3F), static_cast<uint8_t>((bits >> 16) & 0x3F));
}

void SetPal(Program& p, int16_t index, int16_t red, int16_t green, int16_t blue) {
  // Quirk: 256 x green + red is 16-bit arithmetic, as the original's, and wraps above 32767;
  // it is then sign-extended and added to the 32-bit 65536 x blue. With components out
  // of range the sum shows bits the range check refuses.
  const auto green_red = static_cast<int16_t>(256 * green + red);
  const uint32_t blue_part = static_cast<uint32_t>(blue) << 16;
  SetPaletteEntry(p, index, static_cast<int32_t>(blue_part + static_cast<uint32_t>(int32_t{green_red})));
}

}  // namespace hexavarion
