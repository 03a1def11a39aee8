// What every fuzz target asserts beyond "no crash": a broken promise of the code under test
// stops the run as a crash would, with the promise's text, so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace brenvale::fuzz {

inline void check(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

}  // namespace brenvale::fuzz
