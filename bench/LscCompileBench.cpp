// Compile speed of the script compiler on a program of a few thousand lines that uses every
// feature of the language: parse, declare, resolve, generate and check the block, with strict mode's
// type checks (the default) and without them. Reports source lines per second (the goal is over
// 100,000, and strict checking costing at most 30% of the speed without it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "tests/tools/lsc/compiler/LargeProgram.h"
#include "tools/lsc/compiler/Compiler.h"

namespace {

// The declarations the program calls into: `trace`, as lsrun's block declares it.
const lsc::block::Block& runnerBlock() {
  static const lsc::block::Block runner = [] {
    lsc::compiler::Compiler compiler;
    compiler.addSource("runner.ls", "package { public native function trace(...rest):void; }\n");
    return compiler.compile().value_or(lsc::block::Block{});
  }();
  return runner;
}

void BM_CompileLargeProgram(benchmark::State& state) {
  const std::string program = lsc::compiler::testing::largeProgram(static_cast<int>(state.range(0)));
  const bool strict = state.range(1) != 0;
  const auto lines = static_cast<double>(std::count(program.begin(), program.end(), '\n'));
  for (auto _ : state) {
    lsc::compiler::Compiler compiler;
    compiler.setStrict(strict);
    compiler.addSource("large.ls", program);
    compiler.addDependency(runnerBlock());
    auto block = compiler.compile();
    if (!block) state.SkipWithError(compiler.errors().c_str());
    benchmark::DoNotOptimize(block);
  }
  state.counters["lines_per_second"] =
      benchmark::Counter(lines * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["lines"] = lines;
}
BENCHMARK(BM_CompileLargeProgram)
    ->ArgNames({"size", "strict"})
    ->ArgsProduct({{16, 64}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
