// A host that shows its own work as a pseudo frame: script code run inside it is sampled with the
// pseudo frame's name at the bottom of every stack, as the script reads the samples.

#include "tests/vm/sampler/SamplerScriptSupport.h"

#include <functional>

#include "vm/sampler/HostFrameNames.h"
#include "vm/sampler/PseudoFrame.h"

namespace vexcore::testing {
namespace {

// Calls a method until a tick fell due while it ran (at most two seconds), then answers the name of
// the bottom frame of the first stack sample and whether every stack sample ends there.
constexpr const char* kSampledWork =
    "package { public var result:String; }\n"
    "import lumio.sampler.*;\n"
    "function work():int { var n:int = 0; for (var i:int = 0; i < 100; i++) n += i; return n; }\n"
    "function bottoms():Array {\n"
    "  var names:Array = [];\n"
    "  for each (var s:Sample in getSamples()) {\n"
    "    if (s is NewObjectSample || s is DeleteObjectSample) continue;\n"
    "    names.push(s.stack[s.stack.length - 1].name);\n"
    "  }\n"
    "  return names;\n"
    "}\n"
    "var until:Number = new Date().getTime() + 2000;\n"
    "var found:Array = [];\n"
    "startSampling();\n"
    "while (found.length == 0 && new Date().getTime() < until) {\n"
    "  for (var round:int = 0; round < 100; round++) work();\n"
    "  pauseSampling();\n"
    "  found = bottoms();\n"
    "  startSampling();\n"
    "}\n"
    "stopSampling();\n"
    "var same:Boolean = true;\n"
    "for each (var name:String in found) if (name != found[0]) same = false;\n"
    "result = found.length > 0 ? found[0] + \" \" + same : \"no stack sample\";\n";

using HostFrameScriptTest = SamplerScriptTest;

TEST_F(HostFrameScriptTest, ScriptSamplesShowTheHostsPseudoFrame) {
    const std::string seen = runScript(kSampledWork, true, [&](VmCore& core, const std::function<void()>& run) {
        const HostFrameNames names(*sampler_);
        const PseudoFrame frame(core, names[HostFrame::kEnterFrame]);
        run();
    });
    EXPECT_EQ(seen, "[enter-frame] true");
}

}  // namespace
}  // namespace vexcore::testing
