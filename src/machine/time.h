#pragma once
// Emulated time: the machine's own clock, advanced only by the work the game does.
#include <chrono>
#include <cstdint>

namespace hexavarion {

using EmuTime = std::chrono::nanoseconds;

}  // namespace hexavarion
