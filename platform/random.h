// Random generator: seeded once from the clock, or from VELUNOR_SEED when it is set.
#pragma once
#include <cstdint>

// The platform's start chooses the run's seed (VELUNOR_SEED, an input script's seed or the
// clock) before anything runs, so that a key record can name it; Randomize then seeds with it.
void SetRunSeed(uint64_t seed);
uint64_t ClockSeed();
// Seeds with the run's seed; without one (a unit test's platform), VELUNOR_SEED or the clock.
void Randomize();
// VELUNOR_SEED's value: decimal digits only, at most 2^64 - 1. False for anything else.
bool ParseSeed(const char* text, uint64_t& seed);
// A uniform integer 0 .. n - 1 (0 when n is 0).
uint32_t Random(uint32_t n);
void SeedRandom(uint64_t seed);
