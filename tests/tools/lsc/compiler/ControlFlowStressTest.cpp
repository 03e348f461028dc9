// Unusual but valid control flow: jumps out of finally blocks, with scopes and catch scopes,
// returns through several finally blocks, code after jumps. Each program must compile
// into a block whose every path balances; and no program, valid or not, may crash the
// compiler or reach an internal error.

#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"
#include "tests/tools/lsc/compiler/LargeProgram.h"

namespace lsc::compiler::testing {
namespace {

// Compiles programs with tangled jumps and requires that each resulting block reads back equal
// after writing and passes checkBlockAccounting. Table rows go through expectCompilesAndBalances,
// where an empty failure text means success. The robustness test instead cuts one large program at
// many lengths and accepts a rejection, as long as it is an ordinary error.
class ControlFlowStressTest : public ::testing::TestWithParam<Program> {};

TEST_P(ControlFlowStressTest, Balances) {
  expectCompilesAndBalances(GetParam().source);
}

// Each row must compile, so a new row needs a valid program. In BreakOutOfFinally the `break`
// replaces the pending `return 1`: the loop ends and the function goes on to `return 2`. In
// ReturnThroughNestedFinallies one return runs three finally blocks from the inside out: `a++`,
// `a--`, then `trace(a)`.
const Program kStressPrograms[] = {
    {"BreakOutOfFinally", "function f():int { while (true) { try { return 1; } finally { break; } } return 2; }"},
    {"ReturnThroughNestedFinallies",
     "function f(a:int):int { try { try { try { return a; } finally { a++; } } finally { a--; } } "
     "finally { trace(a); } return 0; }"},
    {"ContinueOutOfWithInsideTry",
     "function f(o:Object):void { for (var i:int = 0; i < 3; i++) { try { with (o) { if (x) continue; } } "
     "catch (e:*) { break; } } }"},
    {"JumpOutOfCatchScopeWithClosure",
     "function f():Function { var g:Function; for each (var v:* in [1, 2]) { try { throw v; } catch (e:*) { "
     "g = function():* { return e; }; if (e == 1) continue; break; } } return g; }"},
    {"ThrowInsideFinallyAndCatch",
     "function f():void { try { throw 1; } catch (e:*) { throw e; } finally { throw 2; } }"},
    {"CodeAfterJumps",
     "function f(a:int):int { return a; a++; while (a) { } try { } finally { } }\n"
     "function g():void { for (;;) { continue; trace(1); } }"},
    {"SwitchInsideLoopWithContinue",
     "function f(n:int):int { var t:int = 0; for (var i:int = 0; i < n; i++) { switch (i % 3) { "
     "case 0: continue; case 1: t++; break; default: t += 2; } } return t; }"},
    {"LabelledBlockInsideTry",
     "function f(a:int):int { done: { try { if (a) break done; } finally { a = 5; } a = 2; } return a; }"},
    {"NestedClosuresCaptureAtEveryLevel",
     "function f(a:int):Function { var b:int = a; return function(c:int):Function { var d:int = b + c; "
     "return function():int { return a + b + c + d; }; }; }"},
    {"WithInsideClosureInsideWith",
     "function f(o:Object):* { with (o) { return function():* { with (o) { return x; } }; } }"},
    {"EmptyBodies", "function f():void {}\nclass E { function E() {} }\ninterface I {}\nwhile (false) {}\n"},
    {"DeepNesting",
     "function f(a:int):int { if (a) { if (a > 1) { if (a > 2) { while (a > 3) { do { for (;a > 4;) { "
     "a--; } } while (false); a--; } } } } return a; }"},
};

INSTANTIATE_TEST_SUITE_P(Programs, ControlFlowStressTest, ::testing::ValuesIn(kStressPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return info.param.name; });

TEST(CompilerRobustnessTest, EveryPrefixOfAProgramCompilesOrFailsCleanly) {
  const std::string program = largeProgram(1);
  // Samples the lengths 0, 7, 14 and so on; the uncut program is included only if its size is a
  // multiple of 7.
  for (std::size_t cut = 0; cut <= program.size(); cut += 7) {
    // The four braces close blocks the cut left open, so more of the prefixes get past the parser
    // into code generation.
    const Compiled compiled = compileSource(program.substr(0, cut) + "\n}}}}");
    // ASSERT ends the loop at the first bad cut, and the streamed number tells where to cut to
    // reproduce it.
    ASSERT_EQ(compiled.errors.find("internal compiler error"), std::string::npos) << "cut at " << cut;
    // No block is a fair result for a broken prefix, but a block that is produced must be sound.
    if (compiled.block) {
      ASSERT_EQ(roundTripFailure(*compiled.block), "") << "cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace lsc::compiler::testing
