// Which hand-written vector loops the window's pixel loops take. Each loop also has a plain
// form, the one every other processor runs, and the vector form must give its bytes exactly.
// Only SSE2 is written: it is every x86-64 processor's, so no processor needs asking, and
// wider forms saved too little to keep (bench_scaler measures the forms side by side).
#pragma once

enum class VectorLoops {
  kPlain,  // no hand-written vector code
  kSse2,
};

// The loops in use: the widest this build runs, unless VELUNOR_SIMD=plain, read once, asks
// for the plain ones.
VectorLoops ActiveVectorLoops();
bool VectorLoopsRunHere(VectorLoops loops);
// For tests and benchmarks, which check and measure each form against the plain one. Returns
// false, changing nothing, when this build cannot run them.
bool UseVectorLoops(VectorLoops loops);
const char* VectorLoopsName(VectorLoops loops);
