/*
 * Holds one process-wide choice of pixel loop, set from the environment at first use and
 * replaceable by UseVectorLoops.
 */
#include "platform/window/vector_loops.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr VectorLoops kWidest =
#if defined(__SSE2__)
    VectorLoops::kSse2;
#else
    VectorLoops::kPlain;
#endif

VectorLoops& Active() {
  static VectorLoops active = [] {
    const char* asked = std::getenv("VELUNOR_SIMD");
    return asked && std::strcmp(asked, "plain") == 0 ? VectorLoops::kPlain : kWidest;
  }();
  return active;
}
}  // namespace

VectorLoops ActiveVectorLoops() {
  return Active();
}

// Relies on the enum running from plain to widest: in a build without SSE2, kSse2 compares above
// kPlain and is refused.
bool VectorLoopsRunHere(VectorLoops loops) {
  return loops <= kWidest;
}

bool UseVectorLoops(VectorLoops loops) {
  if (!VectorLoopsRunHere(loops)) return false;
  Active() = loops;
  return true;
}

const char* VectorLoopsName(VectorLoops loops) {
  return loops == VectorLoops::kPlain ? "plain" : "sse2";
}
