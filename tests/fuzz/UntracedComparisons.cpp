// The comparison and indirect-call tracing of the libFuzzer builds of the game's targets and of bitmap_font_fuzz: each
// traced comparison of the engine's libraries calls one of these, which do nothing (the link sends the
// tracing callbacks here with --wrap, lumio_untraced_fuzz_target in tests/fuzz/CMakeLists.txt).
//
// What the game's targets test is its compiled script, which is built without comparison tracing;
// the engine's libraries under it keep theirs for the engine's own targets. Recording their
// comparisons for libFuzzer's mutation hints (about 140,000 an input of level_collection_fuzz: the
// runtime's property lookups, string joins and fast-memory checks, and the sanitizers' own checks,
// which clang 14 traces as well) took a fifth of that target's time, for operands that say nothing
// about the collection it reads; with these callbacks it runs a sixth more inputs a processor-second
// (medians of four runs of 15,000 inputs: 770 and 890). bitmap_font_fuzz tests the text library's
// compiled font parser and layout; the engine's XML parser under it, whose comparisons were a fifth of
// its time, is xml_parser_fuzz's. Their edges still guide the fuzzer.
#include <cstdint>

extern "C" {
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_cmp1(uint8_t, uint8_t) {}
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_cmp2(uint16_t, uint16_t) {}
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_cmp4(uint32_t, uint32_t) {}
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_cmp8(uint64_t, uint64_t) {}
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_const_cmp1(uint8_t, uint8_t) {}
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_const_cmp2(uint16_t, uint16_t) {}
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_const_cmp4(uint32_t, uint32_t) {}
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_const_cmp8(uint64_t, uint64_t) {}
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_switch(uint64_t, uint64_t*) {}
// An indirect call's target feeds only libFuzzer's value profile, which tests/fuzz/run.sh leaves off.
[[clang::no_sanitize("coverage")]] void __wrap___sanitizer_cov_trace_pc_indir(uintptr_t) {}
}
