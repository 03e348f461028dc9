// A closed block's loop that calls methods of the block by name keeps its views of vectors across
// the call when every function the slot may hold leaves them true (a frameless body with no loop that
// only reads and stores fields): the views are forgotten only when an observer watches the call and
// on the path through the slot's code. A loop whose callee may change a vector reads the vector
// directly, as a loop that calls out does.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/lsaotc/translator/TypedSourceBlock.h"
#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsaotc/verify/OverriddenMethods.h"

namespace lsaotc {
namespace {

// Step.run is overridden by Bump's, which stores a Number field; Pusher.run (no override) appends to
// a vector. Plan.steps and Plan.pushers call them on the entries of a vector, each in a loop.
constexpr const char* kPlansSource =
    "class Cell { public var value:Number = 0; }\n"
    "class Step { public var cell:Cell; public function run():void {} }\n"
    "class Bump extends Step { override public function run():void { cell.value = cell.value + 1; } }\n"
    "final class Pusher { public var list:Vector.<Pusher>; public function run():void { list.push(this); } }\n"
    "class Plan {\n"
    "  public function steps(v:Vector.<Step>):void { for (var i:int = 0; i < v.length; i++) v[i].run(); }\n"
    "  public function pushers(v:Vector.<Pusher>):int {\n"
    "    for (var i:int = 0; i < v.length && i < 10; i++) v[i].run();\n"
    "    return v.length;\n"
    "  }\n"
    "}\n"
    "var steps:Vector.<Step> = new Vector.<Step>();\n"
    "steps.push(new Step()); steps.push(new Bump());\n"
    "new Plan().steps(steps);\n"
    "new Plan().pushers(new Vector.<Pusher>());\n";

// The definition of Plan's method `name` in the plans translated, their block closed (every
// override known) or not.
std::string planMethod(const std::string& name, bool closed) {
  TypedBlock typed = typedSourceBlock("plans.ls", kPlansSource);
  if (!typed.block || !typed.types) return std::string();
  if (closed) bindCallsOfClosedHierarchy(*typed.types);
  const BlockTranslation translation = translateBlock(*typed.block, typed.bytes, {"plans", "", &*typed.types});
  return definitionOf(translation.source, functionOfMethod(*typed.block, name));
}

TEST(ViewKeepingCallsTest, CallsOfMethodsThatLeaveViewsKeepThem) {
  const std::string steps = planMethod("steps", true);
  ASSERT_FALSE(steps.empty());
  EXPECT_TRUE(containsText(steps, "inView(vectorViewO")) << steps;
  EXPECT_TRUE(containsText(steps, "viewLength(vectorViewO")) << steps;
  EXPECT_TRUE(containsText(steps, "if (vexcore::aotCallerObserved(callee, vm)) [[unlikely]] { vectorViewO")) << steps;
  EXPECT_TRUE(containsText(steps, "} else {\n        vectorViewO")) << steps;
  // The observed call, the path through the slot's code and the read's rare path in the body; the
  // path through the slot's code and the read's in the loop's copy, each leaving for the body. The
  // copy is entered only while no observer watches calls, and calls with no test of one.
  std::size_t forgets = 0;
  for (std::size_t at = steps.find(".object = nullptr;"); at != std::string::npos; at = steps.find(".object = nullptr;", at + 1)) {
    ++forgets;
  }
  EXPECT_EQ(forgets, 4u) << steps;
  EXPECT_TRUE(containsText(steps, ".object = nullptr; leftLoopCopy = true;")) << steps;
  EXPECT_TRUE(containsText(steps, "if (vm.callObserver() == nullptr && vexcore::aot::typed::countedReadsInside(")) << steps;
  EXPECT_TRUE(containsText(steps, "_fromUnobserved(")) << steps;
}

TEST(ViewKeepingCallsTest, CallsOfMethodsThatChangeAVectorKeepNoViews) {
  const std::string pushers = planMethod("pushers", true);
  ASSERT_FALSE(pushers.empty());
  EXPECT_FALSE(containsText(pushers, "VectorView<")) << pushers;
  EXPECT_TRUE(containsText(pushers, "objectVectorGet(")) << pushers;
}

// Without the closed hierarchy the slot may hold functions of later blocks: no views.
TEST(ViewKeepingCallsTest, AnOpenBlockKeepsNoViewsAcrossCalls) {
  const std::string steps = planMethod("steps", false);
  ASSERT_FALSE(steps.empty());
  EXPECT_FALSE(containsText(steps, "VectorView<")) << steps;
}

}  // namespace
}  // namespace lsaotc
