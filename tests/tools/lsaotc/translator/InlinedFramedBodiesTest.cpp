// Small bodies that link a frame are inlined where callers of their part name them, unless calls by
// name between such bodies lead back to them (the C++ compiler cannot inline a function into itself)
// or they have a loop that calls out. An inlined body runs on its caller's native frame and checks no
// stack.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/lsaotc/translator/TypedSourceBlock.h"
#include "tools/lsaotc/translator/BlockTranslator.h"

namespace lsaotc {
namespace {

// touch calls a small method of a field that may be null, so it links its frame; ping and pong call
// each other; sum's loop reads a field, bumpAll's calls a method.
constexpr const char* kFramedSource =
    "class Cell {\n"
    "  public var v:int = 0;\n"
    "  public function bump():void { v += 1; }\n"
    "}\n"
    "class Desk {\n"
    "  public var cell:Cell = new Cell();\n"
    "  public function touch():Cell { cell.bump(); return cell; }\n"
    "  public function ping(n:int):int { return n <= 0 ? 0 : pong(n - 1); }\n"
    "  public function pong(n:int):int { return n <= 0 ? 1 : ping(n - 1); }\n"
    "  public function sum(n:int):int { var t:int = 0; for (var i:int = 0; i < n; i++) t += cell.v; return t; }\n"
    "  public function bumpAll(n:int):int { for (var i:int = 0; i < n; i++) cell.bump(); return n; }\n"
    "}\n"
    "var desk:Desk = new Desk();\n"
    "var result:int = desk.touch().v + desk.ping(3) + desk.sum(2) + desk.bumpAll(2);\n";

TEST(InlinedFramedBodiesTest, SmallFramedBodiesAreInlinedUnlessTheyRecurOrTheirLoopsCallOut) {
  const TypedBlock typed = typedSourceBlock("framed.ls", kFramedSource);
  ASSERT_TRUE(typed.block && typed.types);
  const BlockTranslation translation = translateBlock(*typed.block, typed.bytes, {"framed", "", &*typed.types});
  EXPECT_EQ(translation.typedMethods, translation.compiledMethods);
  const std::string& source = translation.source;
  const std::string touch = functionOfMethod(*typed.block, "touch");
  ASSERT_TRUE(containsText(source, " " + touch + "_unobserved(")) << source;
  EXPECT_TRUE(containsText(source, "[[gnu::always_inline]] inline uint64_t " + touch + "_unobserved(")) << source;
  EXPECT_TRUE(containsText(source, "[[gnu::always_inline]] inline uint64_t " + touch + "_from("));
  // Its body keeps its frame but leaves the stack check to the entries that run it on a native frame
  // of its own: the one reached by address and the observed one. Its callers check on their entry.
  const std::size_t body = source.find("inline uint64_t " + touch + "_unobserved(");
  const std::size_t bodyEnd = source.find("\n}\n", body);
  const std::string touchBody = source.substr(body, bodyEnd - body);
  EXPECT_TRUE(containsText(touchBody, "vexcore::CallFrame frame(vm, env);")) << touchBody;
  EXPECT_FALSE(containsText(touchBody, "aotCheckStack")) << touchBody;
  EXPECT_TRUE(containsText(source, "    vexcore::aotCheckStack(env, *env->core());\n    return " + touch + "_unobserved(p0, env, "
                                   "*env->core());\n"))
      << source;
  EXPECT_TRUE(containsText(source, "    vexcore::aotCheckStack(env, vm);\n    vexcore::CallFrame frame;\n"));
  // sum's loop calls nothing and polls on a budget, so sum runs in bounded time between polls, as a
  // body without loops does: it is inlined and checks no stack either.
  const std::string sum = functionOfMethod(*typed.block, "sum");
  EXPECT_TRUE(containsText(source, "[[gnu::always_inline]] inline int32_t " + sum + "_unobserved(")) << source;
  EXPECT_TRUE(containsText(source, "[[gnu::always_inline]] inline int32_t " + sum + "_from(")) << source;
  const std::size_t sumAt = source.find("inline int32_t " + sum + "_unobserved(");
  const std::string sumBody = source.substr(sumAt, source.find("\n}\n", sumAt) - sumAt);
  EXPECT_TRUE(containsText(sumBody, "pollBudget")) << sumBody;
  EXPECT_FALSE(containsText(sumBody, "aotCheckStack")) << sumBody;
  for (const char* name : {"ping", "pong", "bumpAll"}) {
    const std::string function = functionOfMethod(*typed.block, name);
    EXPECT_TRUE(containsText(source, "\nint32_t " + function + "_unobserved(")) << name;
    // Out of line, the body checks the stack itself, before its frame is linked.
    EXPECT_TRUE(containsText(source, function + "_unobserved(uint64_t p0, int32_t p1, vexcore::MethodEnv* env, vexcore::VmCore& vm) {\n"
                                     "    vexcore::aotCheckStack(env, vm);\n    vexcore::CallFrame frame(vm, env);\n"))
        << name;
    EXPECT_FALSE(containsText(source, "inline int32_t " + function + "_unobserved(")) << name;
    EXPECT_FALSE(containsText(source, "[[gnu::always_inline]] inline int32_t " + function + "_from(")) << name;
  }
}

}  // namespace
}  // namespace lsaotc
