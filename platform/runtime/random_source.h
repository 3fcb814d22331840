// The run-time pseudo-random generator (Rnd and Randomize): one source for
// the whole program that tests replace or seed.
#pragma once

#include <cstdint>
#include <functional>

namespace vyx::vb {

// The next value in [0, 1).
double Rnd();
// Seeds the generator from the clock.
void Randomize();
// Seeds the generator with a fixed value: the same sequence every time.
void RandomizeWith(std::uint32_t seed);
// Replaces the generator (tests); an empty function restores the built-in one.
void SetRandomSource(std::function<double()> source);

}  // namespace vyx::vb
