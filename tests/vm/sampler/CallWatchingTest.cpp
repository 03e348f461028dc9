// The sampler watches calls (the core's call observer, which makes every call link its record and
// count its entry) only once asked: while it holds a sample buffer, and for good once a block that
// uses its script interface is parsed. Until then calls cost one pointer test.

#include <gtest/gtest.h>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/sampler/SamplerScriptSupport.h"
#include "vm/sampler/Sampler.h"

namespace vexcore {
namespace {

class CallWatchingTest : public testing::QuietCoreTest {};

TEST_F(CallWatchingTest, SamplingStatesDecideWhetherCallsAreWatched) {
    Sampler sampler(core(), Sampler::kSmallestBuffer);
    ASSERT_EQ(core().executionObserver(), &sampler);
    struct Step {
        const char* name;
        void (*act)(Sampler&);
        bool watched;
    };
    const Step steps[] = {
        {"made", [](Sampler&) {}, false},
        {"started", [](Sampler& s) { s.startSampling(); }, true},
        {"paused (buffer kept)", [](Sampler& s) { s.pauseSampling(); }, true},
        {"cleared while paused", [](Sampler& s) { s.clearSamples(); }, true},
        {"restarted", [](Sampler& s) { s.startSampling(); }, true},
        {"disabled", [](Sampler& s) { s.setEnabled(false); }, false},
        {"enabled again", [](Sampler& s) { s.setEnabled(true); }, true},
        {"stopped (buffer released)", [](Sampler& s) { s.stopSampling(); }, false},
    };
    for (const Step& step : steps) {
        step.act(sampler);
        EXPECT_EQ(core().callObserver(), step.watched ? &sampler : nullptr) << step.name;
    }
}

using ScriptCallWatchingTest = testing::SamplerScriptTest;

TEST_F(ScriptCallWatchingTest, OnlyAProgramThatNamesTheSamplerInterfaceIsWatchedFromItsStart) {
    struct Case {
        const char* name;
        const char* source;
        bool watched;
    };
    const Case cases[] = {
        {"plain program",
         "package { public var result:String; }\n"
         "function twice(n:int):int { return n * 2; }\n"
         "result = String(twice(21));\n",
         false},
        {"program using the interface",
         "package { public var result:String; }\n"
         "import lumio.sampler.*;\n"
         "function twice(n:int):int { return n * 2; }\n"
         "result = String(twice(21)) + \" \" + (getSampleCount() >= 0);\n",
         true},
    };
    for (const Case& c : cases) {
        bool watchedBefore = true;
        bool watchedAfter = false;
        (void)runScript(c.source, true, [&](VmCore& core, const std::function<void()>& run) {
            // The builtin and engine API blocks (which defines the interface) are parsed by now.
            watchedBefore = core.callObserver() != nullptr;
            run();
            watchedAfter = core.callObserver() != nullptr;
        });
        EXPECT_FALSE(watchedBefore) << c.name;
        EXPECT_EQ(watchedAfter, c.watched) << c.name;
    }
}

}  // namespace
}  // namespace vexcore
