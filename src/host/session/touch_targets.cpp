#include "host/session/touch_targets.h"

#include <algorithm>
#include <vector>

namespace hexavarion {
namespace {

// A box in the driver's units: two a pixel column across, one a row down.
struct UnitBox {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

UnitBox InUnits(const TouchTargets::Box& box) { return {2 * box.x1, box.y1, 2 * box.x2 + 1, box.y2}; }

// How far a point is from a box (0 inside it), squared, in half pixels both ways.
long long DistanceSquared(const UnitBox& box, std::pair<int, int> at) {
  const long long dx = std::max({box.x1 - at.first, 0, at.first - box.x2});
  const long long dy = 2LL * std::max({box.y1 - at.second, 0, at.second - box.y2});
  return dx * dx + dy * dy;
}

}  // namespace

bool TargetsShown(const TouchTargets& targets, const Frame& frame) {
  return frame.graphics && frame.palette && (*frame.palette)[targets.shown_entry] == targets.shown_colour;
}

std::pair<int, int> TapLanding(const TouchTargets& targets, std::pair<int, int> units) {
  if (targets.boxes.empty()) return units;
  std::vector<UnitBox> boxes;
  boxes.reserve(targets.boxes.size());
  for (const TouchTargets::Box& box : targets.boxes) boxes.push_back(InUnits(box));
  UnitBox band = boxes.front();
  for (const UnitBox& b : boxes) {
    band = {std::min(band.x1, b.x1), std::min(band.y1, b.y1), std::max(band.x2, b.x2), std::max(band.y2, b.y2)};
  }
  band = {band.x1 - 2 * targets.reach, band.y1 - targets.reach, band.x2 + 2 * targets.reach, band.y2 + targets.reach};
  if (DistanceSquared(band, units) != 0) return units;
  const UnitBox* nearest = &boxes.front();
  for (const UnitBox& box : boxes) {
    if (DistanceSquared(box, units) < DistanceSquared(*nearest, units)) nearest = &box;
  }
  // The middle of the box's units across (its left half when they are even), its middle row.
  return {(nearest->x1 + nearest->x2) / 2, (nearest->y1 + nearest->y2) / 2};
}

}  // namespace hexavarion
