#include "tools/lsaotc/translator/InlineOperations.h"

#include <gtest/gtest.h>

#include <string>

namespace lsaotc {
namespace {

struct BodyCase {
  const char* code;
  bool expected;
};

// Bodies as the translator writes them: any call outside the inline operations, however it is
// spelled (qualified, templated, a member, an unqualified function), needs a frame.
TEST(InlineOperationsTest, OnlyInlineOperationsRunWithoutAFrame) {
  const BodyCase cases[] = {
      {"sd0 = vexcore::aot::typed::readNumberField(vexcore::atomObject(s[0]), 32);\n"
       "{ const double result = (sd0 * sd0); vexcore::aotExitMethod(&frame, vm); return result; }\n"
       "__builtin_unreachable();\n",
       true},
      {"if (!(si0 < si1)) goto L14;\nsi0 = static_cast<int32_t>(static_cast<uint32_t>(sl0));\n", true},
      {"sd0 = std::numeric_limits<double>::quiet_NaN();\nsd1 = std::bit_cast<double>(uint64_t{1u});\n", true},
      {"vexcore::aot::pushObjectScope(st, 0, s[0], false);\n", true},
      {"sd0 = r2x + 1.0; // text like readNumberField without a call\n", true},
      // Calls that may throw, run script code, allocate or poll.
      {"sd0 = vexcore::aot::typed::readNumberField(vexcore::aot::typed::boundObject(st, s[0]), 32);\n", false},
      {"vexcore::aot::pushScope(st, 0, s[0], false);\n", false},
      {"vexcore::aot::typed::backEdge(vm, env);\n", false},
      {"si0 = static_cast<int32_t>(vexcore::aot::typed::loadMemory<int32_t>(env, memoryView, 4u));\n", false},
      {"s[0] = vexcore::aot::typed::boxNumber(st, sd0);\n", false},
      {"si0 = m4(s[0], a0, callee);\n", false},
      {"s[0] = callee->invoke(1, &s[0]);\n", false},
      {"si0 = reinterpret_cast<int32_t (*)(uint64_t, vexcore::MethodEnv*)>(code)(s[0], callee);\n", false},
      {"s[0] = vexcore::aot::callProperty<true>(st, 1, &s[0]);\n", false},
      {"{ const uint64_t result = vexcore::aot::returnWord(st, s[0]); return result; }\n", false},
  };
  for (const BodyCase& body : cases) {
    EXPECT_EQ(callsOnlyInlineOperations(body.code), body.expected) << body.code;
  }
}

// A body may run without a frame when its other calls link the frame on demand: the slow paths of
// bound accesses and definitions, Math over doubles, and the rare paths of values kept off the heap,
// whose calls stand between the link and the unlink (a link without its unlink takes nothing).
TEST(InlineOperationsTest, FramelessBodiesLinkTheFrameForTheirSlowPaths) {
  const BodyCase cases[] = {
      {"sd0 = vexcore::aot::typed::readNumberField(vexcore::aot::typed::boundObject(st, s[0]), 32);\n"
       "sd1 = vexcore::MathFunctions::sqrt(sd0);\n",
       true},
      {"if (vexcore::aot::typed::unwatched(vm) && vexcore::isObjectAtom(s[1])) [[likely]] {\n  sd0 = h2_32 * 2;\n"
       "} else {\n  vexcore::aot::typed::linkFrameOnDemand(st);\n  sd0 = m4_from(s[0], a0, callee, vm);\n"
       "  s[1] = vexcore::aot::callProperty(st, 1, passed, 0, 3, vexcore::aot::CallKind::kConstructProp);\n"
       "  vexcore::aot::typed::unlinkFrameOnDemand(st);\n}\nsd1 = vexcore::MathFunctions::sqrt(sd0);\n",
       true},
      {"vexcore::aot::typed::linkFrameOnDemand(st);\nsd0 = m4_from(s[0], a0, callee, vm);\n", false},
      {"vexcore::aot::typed::linkFrameOnDemand(st);\nvexcore::aot::typed::unlinkFrameOnDemand(st);\n"
       "sd0 = m4_from(s[0], a0, callee, vm);\n",
       false},
      {"s[0] = vexcore::aot::typed::boxNumber(st, sd0);\n", false},
  };
  for (const BodyCase& body : cases) {
    EXPECT_EQ(callsOnlyFramelessOperations(body.code), body.expected) << body.code;
  }
}

// A body's view of its global memory stays valid across the inline operations, its own accesses to
// the memory and the back edge that drops the view after an interrupt; any other call may run code
// that replaces or resizes the memory.
TEST(InlineOperationsTest, OnlyMemoryAccessesAndInlineOperationsKeepTheMemoryView) {
  const BodyCase cases[] = {
      {"si1 = static_cast<int32_t>(vexcore::aot::typed::loadMemory<uint8_t>(env, memoryView, static_cast<uint32_t>(si1)));\n",
       true},
      {"vexcore::aot::typed::storeMemory<double>(env, memoryView, vexcore::aot::typed::numberToUint(sd0), "
       "static_cast<double>(sd1));\n",
       true},
      {"if (si0 < si1) { vexcore::aot::typed::viewsBackEdge(vm, env, memoryView); goto L20; }\n", true},
      {"sd0 = vexcore::aot::typed::readNumberField(vexcore::atomObject(s[0]), 32);\n", true},
      {"if (si0 < si1) { vexcore::aot::typed::backEdge(vm, env); goto L20; }\n", false},
      {"s[1] = vexcore::aot::load(st, vexcore::MemoryAccess::kI8, s[1]);\n", false},
      {"s[0] = vexcore::aot::typed::boxNumber(st, sd0);\n", false},
      {"si0 = m4(s[0], a0, callee);\n", false},
      {"s[0] = callee->invoke(1, &s[0]);\n", false},
  };
  for (const BodyCase& body : cases) {
    EXPECT_EQ(leavesMemoryViewCurrent(body.code), body.expected) << body.code;
  }
}

// A counted loop's iteration repeats without a back edge only when it neither polls nor calls out:
// inline operations and checked accesses through the view (each row's second answer), while the
// run itself keeps the view current (the first).
TEST(InlineOperationsTest, CountedLoopIterationsOnlyAccessTheView) {
  struct IterationCase {
    const char* code;
    bool keepsView;
    bool repeats;
  };
  const IterationCase cases[] = {
      {"si1 = static_cast<int32_t>(vexcore::aot::typed::loadMemory<uint8_t>(env, memoryView, static_cast<uint32_t>(si1)));\n",
       true, true},
      {"if (int32_t run = vexcore::aot::typed::countedLoopRun(memoryView, ri3, ri1, 4, 4); run > 0) {\n"
       "vexcore::aot::typed::storeMemoryInView<int32_t>(memoryView, static_cast<int32_t>(si1), si0); }\n",
       true, false},
      {"if (si0 < si1) { vexcore::aot::typed::viewsBackEdge(vm, env, memoryView); goto L20; }\n", true, false},
      {"si0 = m4(s[0], a0, callee);\n", false, false},
  };
  for (const IterationCase& row : cases) {
    EXPECT_EQ(leavesMemoryViewCurrent(row.code), row.keepsView) << row.code;
    EXPECT_EQ(onlyAccessesMemoryView(row.code), row.repeats) << row.code;
  }
}

}  // namespace
}  // namespace lsaotc
