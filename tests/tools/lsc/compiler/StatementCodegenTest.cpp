// The code of statements: each case compiles one script function and compares its body,
// instruction by instruction, with the sequence the VM must get.

#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"

namespace lsc::compiler::testing {
namespace {

// One row of the table: a function and the full instruction list of its body.
struct StatementCase {
  // Becomes part of the test's name, so it must be unique in the table and hold just letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  const char* function;  // a script function named f
  // Branch operands are byte offsets from the start of the body, not positions in this list. In
  // the first row `jump` sits at offset 2 and takes 4 bytes, `label` is at 6, `inclocal_i` fills 7
  // and 8, and so `jump 9` lands on the `getlocal1` of the test. An instruction added or resized
  // in front of a target therefore changes the numbers of the branches to it too.
  std::vector<std::string> code;
};

// Needs no members of its own; the base class hands the current row to the test through
// `GetParam()`.
class StatementCodegenTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(StatementCodegenTest, EmitsTheExpectedInstructions) {
  const Compiled compiled = compileSource(GetParam().function);
  // Has to be an ASSERT: the lines below use the block, and a failed compile leaves the optional
  // empty.
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  // Compares the whole list, with the `getlocal0`, `pushscope` prologue and the closing return, so
  // an extra instruction fails as surely as a wrong one. The dump is printed just on failure.
  EXPECT_EQ(compiled.body("file0::f"), GetParam().code) << compiled.dump();
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

// In the dense switch, 1 is subtracted first, so the table entries 26 29 35 32 stand for the
// values 1 to 4; the gap at 3 gets the default's offset, 35. In the finally row, local 2 records
// the way out (0 return, 1 normal end, 2 exception), local 3 holds the return value and local 4
// the exception. The shared finally code ends in a `lookupswitch` on local 2. With `a` = 1, the
// value 1 is saved before `a = 0` runs, so 1 is still returned.
const StatementCase kStatements[] = {
    {"WhileTestsAtTheBottomWithALabelAtTheHead",
     "function f(a:int):void { while (a < 10) a++; }",
     {"getlocal0", "pushscope", "jump 9", "label", "inclocal_i 1", "getlocal1", "pushbyte 10", "iflt 6", "returnvoid"}},
    {"DoWhileRunsTheBodyFirst",
     "function f(a:int):void { do { a--; } while (a > 0); }",
     {"getlocal0", "pushscope", "label", "declocal_i 1", "getlocal1", "pushbyte 0", "ifgt 2", "returnvoid"}},
    {"ForRunsTheUpdateBeforeTheTest",
     "function f():void { for (var i:int = 0; i < 3; i++) {} }",
     {"getlocal0", "pushscope", "pushbyte 0", "setlocal1", "pushbyte 0", "coerce_i", "setlocal1", "jump 16", "label",
      "inclocal_i 1", "getlocal1", "pushbyte 3", "iflt 13", "returnvoid"}},
    {"IfElseBranchesOnTheNegatedComparison",
     "function f(a:*):int { if (a == 1) return 1; else return 2; }",
     {"getlocal0", "pushscope", "getlocal1", "pushbyte 1", "ifne 12", "pushbyte 1", "returnvalue", "pushbyte 2",
      "returnvalue", "returnvoid"}},
    {"LogicalConditionsShortCircuit",
     "function f(a:*, b:*):void { if (a && !b || a === b) a = b; }",
     {"getlocal0", "pushscope", "getlocal1", "iffalse 12", "getlocal2", "iffalse 18", "getlocal1", "getlocal2",
      "ifstrictne 20", "getlocal2", "setlocal1", "returnvoid"}},
    {"ForEachWalksWithHasNext2",
     "function f(o:Object):void { for each (var v:* in o) {} }",
     {"getlocal0", "pushscope", "pushbyte 0", "setlocal 4", "getlocal1", "coerce_a", "setlocal3", "jump 19", "label",
      "getlocal3", "getlocal 4", "nextvalue", "setlocal2", "hasnext2 3 4", "iftrue 13", "kill 4", "kill 3",
      "returnvoid"}},
    {"ForInTakesNames",
     "function f(o:Object):void { for (var k:String in o) {} }",
     {"getlocal0", "pushscope", "pushnull",     "setlocal2", "pushbyte 0", "setlocal 4", "getlocal1",
      "coerce_a",  "setlocal3", "jump 22",      "label",     "getlocal3",  "getlocal 4", "nextname",
      "coerce_s",  "setlocal2", "hasnext2 3 4", "iftrue 15", "kill 4",     "kill 3",     "returnvoid"}},
    {"SparseSwitchComparesInOrder",
     "function f(s:*):int { switch (s) { case \"a\": return 1; case 7: break; default: return 3; } return 4; }",
     {"getlocal0", "pushscope", "getlocal1", "setlocal2", "getlocal2", "pushstring \"a\"", "ifstricteq 22", "getlocal2",
      "pushbyte 7", "ifstricteq 25", "jump 29", "pushbyte 1", "returnvalue", "jump 32", "pushbyte 3", "returnvalue",
      "kill 2", "pushbyte 4", "returnvalue"}},
    {"DenseIntSwitchUsesOneTableJump",
     "function f(n:int):int { switch (n) { case 1: return 10; case 2: return 20; case 4: return 40; } return 0; }",
     {"getlocal0", "pushscope", "getlocal1", "setlocal2", "getlocal2", "convert_i", "pushbyte 1", "subtract_i",
      "lookupswitch default:35 maxcase:3 26 29 35 32", "pushbyte 10", "returnvalue", "pushbyte 20", "returnvalue",
      "pushbyte 40", "returnvalue", "kill 2", "pushbyte 0", "returnvalue"}},
    {"LabelledContinueLeavesTheInnerLoop",
     "function f():void { outer: while (true) { while (true) { continue outer; } } }",
     {"getlocal0", "pushscope", "jump 20", "label", "jump 16", "label", "jump 20", "jump 11", "jump 6", "returnvoid"}},
    {"ThrowEndsTheBlock", "function f(e:*):void { throw e; }", {"getlocal0", "pushscope", "getlocal1", "throw"}},
    {"WithPushesAndPopsAWithScope",
     "function f(o:Object):* { with (o) { return x; } }",
     {"getlocal0", "pushscope", "newactivation", "dup", "setlocal2", "pushscope", "getscopeobject 1", "getlocal1",
      "setslot 1", "getscopeobject 1", "getslot 1", "dup", "setlocal3", "pushwith", "getlex 4", "returnvalue",
      "popscope", "kill 3"}},
    {"TypedCatchRebuildsTheScopeStack",
     "function f():int { try { return 1; } catch (e:Error) { return 2; } return 3; }",
     {"getlocal0", "pushscope", "pushbyte 1", "returnvalue", "getlocal0", "pushscope", "coerce Error", "setlocal1",
      "pushbyte 2", "returnvalue", "pushbyte 3", "returnvalue"}},
    {"CapturedCatchVariableLivesInACatchScope",
     "function f():Function { try { throw 1; } catch (e:*) { return function():* { return e; }; } return null; }",
     {"getlocal0", "pushscope", "newactivation", "dup", "setlocal1", "pushscope", "pushbyte 1", "throw", "getlocal0",
      "pushscope", "getlocal1", "pushscope", "newcatch 0", "dup", "setlocal2", "dup", "pushscope", "swap", "setslot 1",
      "newfunction method_id=2 <anonymous>", "returnvalue", "popscope", "kill 2", "pushnull", "returnvalue"}},
    {"CatchVariableBesideClosuresElsewhereStaysInARegister",
     "function f():Function { try { throw 1; } catch (e:*) { e = 3; } return function():void {}; }",
     {"getlocal0", "pushscope", "newactivation", "dup", "setlocal1", "pushscope", "pushbyte 1", "throw", "getlocal0",
      "pushscope", "getlocal1", "pushscope", "setlocal2", "pushbyte 3", "setlocal2", "jump 21",
      "newfunction method_id=2 <anonymous>", "returnvalue"}},
    {"FinallyRunsOnEveryWayOut",
     "function f(a:int):int { try { if (a) return 1; } finally { a = 0; } return a; }",
     {"getlocal0",  "pushscope",
      "getlocal1",  "iffalse 17",
      "pushbyte 1", "setlocal3",
      "pushbyte 0", "setlocal2",
      "jump 31",    "pushbyte 1",
      "setlocal2",  "jump 31",
      "getlocal0",  "pushscope",
      "setlocal 4", "pushbyte 2",
      "setlocal2",  "pushbyte 0",
      "coerce_i",   "setlocal1",
      "getlocal2",  "lookupswitch default:50 maxcase:2 50 52 56",
      "getlocal3",  "returnvalue",
      "jump 63",    "getlocal 4",
      "throw",      "kill 4",
      "kill 2",     "getlocal1",
      "returnvalue"}},
};

// Names each instance after its row, as in
// `Statements/StatementCodegenTest.EmitsTheExpectedInstructions/ThrowEndsTheBlock`, so that one
// row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Statements, StatementCodegenTest, ::testing::ValuesIn(kStatements),
                         [](const ::testing::TestParamInfo<StatementCase>& info) { return info.param.name; });

// Script code has no activation, yet a closure made in a catch clause must still find the
// clause's variable by name.
TEST(CatchScopeCodegenTest, ScriptCodeKeepsACapturedCatchVariableInACatchScope) {
  const Compiled compiled =
      compileSource("var h:Function;\ntry { throw 2; } catch (s:*) { h = function():* { return s; }; }\n");
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  // The second `getlocal0`, `pushscope` starts the handler, which the VM enters with an empty
  // scope stack and the exception on the operand stack. `newcatch` puts a scope object above the
  // exception; one copy goes to local 1, another onto the scope stack, and `swap` brings the
  // exception back on top for `setslot 1`. The closure is created while that scope is pushed,
  // which is how it finds `s`.
  const std::vector<std::string> expected = {
      "getlocal0", "pushscope", "pushbyte 2", "throw", "getlocal0", "pushscope", "newcatch 0", "dup", "setlocal1",
      "dup", "pushscope", "swap", "setslot 1", "findpropstrict file0::h", "newfunction method_id=1 <anonymous>",
      "setproperty file0::h", "popscope", "kill 1", "jump 29", "returnvoid"};
  // The try statement stands outside any function, so its code is in the script's initializer.
  EXPECT_EQ(compiled.body("global$init"), expected) << compiled.dump();
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

}  // namespace
}  // namespace lsc::compiler::testing

namespace lsc::compiler::testing {
namespace {

// Works on a compiler of its own in order to turn debug information on and to choose the file
// name.
TEST(DebugInfoCodegenTest, StatementsCarryTheirFileAndLine) {
  Compiler compiler;
  compiler.setDebugInfo(true);
  compiler.addSource("dir/lines.ls", "function f(a:int):int {\n  if (a)\n    a++;\n  return a;\n}\n");
  const std::optional<block::Block> block = compiler.compile();
  ASSERT_TRUE(block.has_value()) << compiler.errors();
  // Wraps a copy of the block to get at `body()`; `block` itself stays usable for the check at the
  // end.
  Compiled compiled{block, ""};
  EXPECT_EQ(compiled.body("file0::f"),
            (std::vector<std::string>{"getlocal0", "pushscope", "debug", "debugfile \"dir/lines.ls\"", "debugline 2",
                                      "getlocal1", "iffalse 20", "debugline 3", "inclocal_i 1", "debugline 4",
                                      "getlocal1", "returnvalue"}));
  EXPECT_EQ(roundTripFailure(*block), "");
}

}  // namespace
}  // namespace lsc::compiler::testing
