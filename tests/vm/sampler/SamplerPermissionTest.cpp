// The sampler natives ask the calling code's toplevel whether it may use the sampler: refused, they
// answer their "nothing" results and leave the sampler alone; the sample count and sizes stay open.

#include "tests/vm/sampler/SamplerScriptSupport.h"

namespace vexcore::testing {
namespace {

// What the natives answer, one word each, and whether sampling started.
constexpr const char* kProbe =
    "package { public var result:String; }\n"
    "import lumio.sampler.*;\n"
    "class Holder { public function touch():void {} }\n"
    "var h:Holder = new Holder();\n"
    "var f:Function = h.touch;\n"
    "f();\n"
    "startSampling();\n"
    "var made:Array = [new Holder(), new Holder()];\n"
    "result = [getSampleCount() > 0, getSamples() !== undefined, getMemberNames(h) !== undefined,\n"
    "          getLexicalScopes(function():void {}) !== null, getSavedThis(f) === h,\n"
    "          getInvocationCount(h, new QName(\"\", \"touch\")) >= 0, getSize(1.5)].join(\" \");\n"
    "stopSampling();\n";

using SamplerPermissionTest = SamplerScriptTest;

TEST_F(SamplerPermissionTest, AllowedCodeUsesTheSampler) {
    EXPECT_EQ(runScript(kProbe, true), "true true true true true true 8");
}

TEST_F(SamplerPermissionTest, RefusedCodeGetsNothingAndCannotStartSampling) {
    EXPECT_EQ(runScript(kProbe, false), "false false false false false false 8");
    EXPECT_FALSE(sampler_->isSampling());
    EXPECT_EQ(sampler_->sampleCount(), 0);
}

}  // namespace
}  // namespace vexcore::testing
