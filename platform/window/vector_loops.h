// Which hand-written vector loops the window's pixel loops take. Each loop also has a plain
// form, the one every other processor runs, and each vector form must give its bytes exactly.
#pragma once

enum class VectorLoops {
  kPlain,  // no hand-written vector code
  kSse2,   // x86-64's baseline
  kAvx2,
};

// The loops in use: the widest this processor runs, unless VELUNOR_SIMD (plain, sse2, avx2),
// read once, asks for narrower ones.
VectorLoops ActiveVectorLoops();
bool VectorLoopsRunHere(VectorLoops loops);
// For tests and benchmarks, which measure and check each form against the plain one. Returns
// false, changing nothing, when this processor cannot run them.
bool UseVectorLoops(VectorLoops loops);
const char* VectorLoopsName(VectorLoops loops);
