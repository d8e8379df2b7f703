#pragma once
// The random numbers: a 24-bit linear congruential generator giving reals 0 <= r < 1.
#include "program/program.h"

namespace hexavarion {

// Starts the sequence anew from the seed; every bit of the seed counts.
void SeedRandom(Program& p, double seed);
// The next number of the sequence, 0 <= r < 1.
float NextRandom(Program& p);

}  // namespace hexavarion
