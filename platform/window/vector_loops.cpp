#include "platform/window/vector_loops.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// The processor is asked once.
VectorLoops Widest() {
#if defined(__x86_64__)
  static const VectorLoops widest = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"))
                                        ? VectorLoops::kAvx2
                                        : VectorLoops::kSse2;
  return widest;
#else
  return VectorLoops::kPlain;
#endif
}

VectorLoops& Active() {
  static VectorLoops active = [] {
    const VectorLoops widest = Widest();
    const char* asked = std::getenv("VELUNOR_SIMD");
    for (VectorLoops loops : {VectorLoops::kPlain, VectorLoops::kSse2})
      if (asked && std::strcmp(asked, VectorLoopsName(loops)) == 0 && loops < widest) return loops;
    return widest;
  }();
  return active;
}
}  // namespace

VectorLoops ActiveVectorLoops() {
  return Active();
}

bool VectorLoopsRunHere(VectorLoops loops) {
  return loops <= Widest();
}

bool UseVectorLoops(VectorLoops loops) {
  if (!VectorLoopsRunHere(loops)) return false;
  Active() = loops;
  return true;
}

const char* VectorLoopsName(VectorLoops loops) {
  switch (loops) {
    case VectorLoops::kPlain:
      return "plain";
    case VectorLoops::kSse2:
      return "sse2";
    case VectorLoops::kAvx2:
      return "avx2";
  }
  return "?";
}
