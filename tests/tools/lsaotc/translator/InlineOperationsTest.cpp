#include "tools/lsaotc/translator/InlineOperations.h"

#include <gtest/gtest.h>

#include <string>

namespace lsaotc {
namespace {

struct BodyCase {
  const char* code;
  bool inlineOnly;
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
      {"vexcore::aot::typed::backEdge(st);\n", false},
      {"s[0] = vexcore::aot::typed::boxNumber(st, sd0);\n", false},
      {"si0 = m4(s[0], a0, callee);\n", false},
      {"s[0] = callee->invoke(1, &s[0]);\n", false},
      {"si0 = reinterpret_cast<int32_t (*)(uint64_t, vexcore::MethodEnv*)>(code)(s[0], callee);\n", false},
      {"s[0] = vexcore::aot::callProperty<true>(st, 1, &s[0]);\n", false},
      {"{ const uint64_t result = vexcore::aot::returnWord(st, s[0]); return result; }\n", false},
  };
  for (const BodyCase& body : cases) {
    EXPECT_EQ(callsOnlyInlineOperations(body.code), body.inlineOnly) << body.code;
  }
}

}  // namespace
}  // namespace lsaotc
