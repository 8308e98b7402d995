// The random generator: splitmix64, with Lemire's rejection for an unbiased bound.
#include "platform/random.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace {
// Without a call to SeedRandom each run draws the same sequence.
uint64_t state = 0x853c49e6748fea9bULL;
std::optional<uint64_t> runSeed;

uint64_t Next() {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

void SeedRandom(uint64_t seed) {
  state = seed;
}

bool ParseSeed(const char* text, uint64_t& seed) {
  // strtoull itself would take leading blanks and a sign, turning -1 into 2^64 - 1.
  if (!text || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  seed = std::strtoull(text, &end, 10);
  // errno catches overflow, the end check trailing text; "12x" fails yet leaves 12 in seed.
  return *end == '\0' && errno == 0;
}

void SetRunSeed(uint64_t seed) {
  runSeed = seed;
}

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// VELUNOR_SEED makes a run repeatable; otherwise the time of day seeds it, as in DOS.
void Randomize() {
  uint64_t seed = 0;
  if (runSeed)
    SeedRandom(*runSeed);
  else
    SeedRandom(ParseSeed(std::getenv("VELUNOR_SEED"), seed) ? seed : ClockSeed());
}

uint32_t Random(uint32_t n) {
  if (n == 0) return 0;
  // The high half of the product is the result, the low half decides on a redraw. For n = 6 the
  // threshold is 2^32 mod 6 = 4, so low values 0 to 3 are drawn again. The threshold is below n,
  // so low >= n skips the division.
  uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(Next())) * n;
  auto low = static_cast<uint32_t>(product);
  if (low < n) {
    const uint32_t threshold = static_cast<uint32_t>(-n) % n;
    while (low < threshold) {
      product = static_cast<uint64_t>(static_cast<uint32_t>(Next())) * n;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}
