// The sampler counts method entries in the block's per-method counters, which are made on the first
// count: a method's count is the calls of every environment of it, and nothing is counted while the
// sampler is disabled.

#include "tests/vm/sampler/SamplerScriptSupport.h"

#include <functional>

namespace vexcore::testing {
namespace {

constexpr const char* kCounting =
    "package { public var result:String; }\n"
    "import lumio.sampler.*;\n"
    "function make():Function { return function():void {}; }\n"
    "class Box { public function touch():void {} }\n"
    "var b:Box = new Box();\n"
    "for (var i:int = 0; i < 3; i++) b.touch();\n"
    "var first:Function = make();\n"
    "var second:Function = make();\n"
    "first(); second(); second();\n"
    "var o:Object = {run: first};\n"
    "result = [getInvocationCount(b, new QName(\"\", \"touch\")), getInvocationCount(o, new QName(\"\", \"run\")),\n"
    "          getInvocationCount(Box, null)].join(\" \");\n";

using InvocationCountTest = SamplerScriptTest;

TEST_F(InvocationCountTest, CountsEveryEnvironmentOfAMethodTogether) {
    // touch three times; the closure's method through both of its environments; Box's constructor once.
    EXPECT_EQ(runScript(kCounting, true), "3 3 1");
}

TEST_F(InvocationCountTest, ADisabledSamplerCountsNothing) {
    EXPECT_EQ(runScript(kCounting, true,
                        [&](VmCore&, const std::function<void()>& run) {
                            sampler_->setEnabled(false);
                            run();
                            sampler_->setEnabled(true);
                        }),
              "0 0 0");
}

}  // namespace
}  // namespace vexcore::testing
