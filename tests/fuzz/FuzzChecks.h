// The checks fuzz targets make on what the code under test gives back: a promise broken ends the run
// as a crash would, so that the fuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the run when CONDITION, which the code under test promises, does not hold.
inline void require(bool condition) {
    if (!condition) std::abort();
}

// Ends the run, saying which check of TARGET failed.
[[noreturn]] inline void fail(const char* target, const char* what) {
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}
