// VORE validation of a 2048-token program (the enhanced profile's limit), reported per program in
// microseconds, with and without usage collection.
#include "render/stage3d/VoreUsage.h"
#include "render/stage3d/VoreValidator.h"
#include "tools/voreasm/VoreAssembler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Assembles a fragment program of exactly 2048 tokens and times its validation, alone and followed
// by usage collection. Both benchmarks build the same program before their loops, so assembly is
// not timed and the difference between their figures is the cost of collection.
std::vector<uint8_t> voreBenchProgram() {
    // A mix of arithmetic, matrix and texture tokens over written temporaries.
    std::string source = "mov ft0, v0\nmov ft1, fc0\n";
    const char* body[] = {"add ft2, ft0, fc1", "mul ft3, ft2, ft1", "m44 ft4, ft3, fc4", "tex ft5, v1, fs0 <2d,linear,miplinear,repeat>",
                          "dp3 ft6.x, ft5, ft4", "max ft0, ft6.xxxx, ft2", "sge ft7, ft0, fc2", "sub ft1, ft7, ft3"};
    // The two opening movs are tokens 0 and 1, this loop adds 2045 (2 to 2046), and the closing
    // mov makes 2048. The modulo cycles through the eight lines: token 10 takes body[0] again.
    for (int token = 2; token < 2047; ++token) source += std::string(body[(token - 2) % 8]) + "\n";
    source += "mov oc, ft0\n";
    return lumio::voreasm::assembleVore("fragment", source, 3).bytes;
}

void BM_ValidateVore2048(benchmark::State& state) {
    const std::vector<uint8_t> program = voreBenchProgram();
    lumio::VoreErrorSink check;
    // One untimed check first, so that a rejected program is reported as an error instead of being
    // timed up to its rejection.
    if (!lumio::validateVoreProgram(program.data(), program.size(), false, 4, check, nullptr, "fragment")) {
        state.SkipWithError("the benchmark program does not validate");
        return;
    }
    for (auto _ : state) {
        // A new sink per pass keeps one validation's errors from reaching the next.
        lumio::VoreErrorSink sink;
        benchmark::DoNotOptimize(lumio::validateVoreProgram(program.data(), program.size(), false, 4, sink, nullptr, "fragment"));
    }
}
BENCHMARK(BM_ValidateVore2048)->Unit(benchmark::kMicrosecond);

void BM_ValidateAndCollectVore2048(benchmark::State& state) {
    const std::vector<uint8_t> program = voreBenchProgram();
    lumio::VoreUsage usage;
    for (auto _ : state) {
        lumio::VoreErrorSink sink;
        benchmark::DoNotOptimize(lumio::validateVoreProgram(program.data(), program.size(), false, 4, sink, nullptr, "fragment"));
        // Usage is collected from the same bytes that were just validated.
        lumio::collectVoreUsage(program.data(), program.size(), usage);
        benchmark::DoNotOptimize(usage.tokenCount);
    }
}
BENCHMARK(BM_ValidateAndCollectVore2048)->Unit(benchmark::kMicrosecond);

}  // namespace
