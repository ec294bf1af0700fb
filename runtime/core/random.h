/// \file
/// random: the pseudo-random generator, colour packing and sleep.
///
/// A RANROT generator with two 32-bit halves per table entry (17 entries,
/// rotations by 19 and 27 bits), seeded from the millisecond tick count at the
/// first draw, so every run differs. Depends on: platform/system/system.h (tick
/// count, sleep).
#pragma once

#include <cstdint>

/// 0 to max inclusive, uniform; -2147483648 when max is negative.
int32_t RandomUpTo(int32_t max);
/// Fills the generator from a seed and runs 31 steps.
void SeedRandom(uint32_t seed);
/// One step of the generator: 64 fresh bits.
uint64_t StepRandom();
/// Forgets the seed, so the next draw seeds from the tick count again, as at
/// program start. The program itself never needs this.
void UnseedRandom();

/// red + green * 256 + blue * 65536, modulo 2^32, without clamping: a component
/// outside 0-255 carries into its neighbours.
uint32_t MakeColour(int32_t red, int32_t green, int32_t blue);

/// Lets the thread sleep for the milliseconds given (on the headless backend
/// the virtual clocks move on by as much instead).
void SleepMilliseconds(uint32_t milliseconds);
