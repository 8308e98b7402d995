// Random generator: seeded once from the clock, or from VELUNOR_SEED when it is set.
#pragma once
#include <cstdint>

void Randomize();
// VELUNOR_SEED's value: decimal digits only, at most 2^64 - 1. False for anything else.
bool ParseSeed(const char* text, uint64_t& seed);
// A uniform integer 0 .. n - 1 (0 when n is 0).
uint32_t Random(uint32_t n);
void SeedRandom(uint64_t seed);
