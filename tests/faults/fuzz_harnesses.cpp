// The fuzz harnesses, built into the fault tests so the seed corpus and every input a fuzzer
// ever found replay through exactly the code the fuzzers run.
#include "tests/fuzz/harnesses.cpp"  // NOLINT(bugprone-suspicious-include)
