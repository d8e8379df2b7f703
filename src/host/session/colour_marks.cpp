#include "host/session/colour_marks.h"

#include "machine/memory.h"

namespace hexavarion {
namespace {

constexpr int kPinSize = 4;

}  // namespace

void ShapePins(std::span<uint8_t> pixels, const PinMarks& marks) {
  if (pixels.size() < kScreenPixels) return;
  for (const PinMarks::Corner& corner : marks.boxes) {
    if (corner.x < 0 || corner.y < 0 || corner.x + kPinSize > kScreenColumns || corner.y + kPinSize > kScreenRows) continue;
    auto at = [&](int column, int row) -> uint8_t& {
      return pixels[static_cast<size_t>(corner.y + row) * kScreenColumns + static_cast<size_t>(corner.x + column)];
    };
    const uint8_t entry = at(0, 0);
    if (entry != marks.right_place && entry != marks.wrong_place) continue;
    bool whole = true;
    for (int row = 0; row < kPinSize && whole; ++row) {
      for (int column = 0; column < kPinSize && whole; ++column) whole = at(column, row) == entry;
    }
    if (!whole) continue;
    const auto& shape = entry == marks.right_place ? kRightPlacePinShape : kWrongPlacePinShape;
    for (int row = 0; row < kPinSize; ++row) {
      for (int column = 0; column < kPinSize; ++column) {
        if (shape[static_cast<size_t>(row)][static_cast<size_t>(column)] == '.') at(column, row) = marks.hole;
      }
    }
  }
}

}  // namespace hexavarion
