#include "api/events/TouchEventObject.h"

#include <gtest/gtest.h>

#include "platform/gc/FixedMalloc.h"
#include "tests/api/events/EventScriptHost.h"
#include "vm/bytearray/ByteArrayObject.h"

namespace lumio::testing {
namespace {

using vexcore::ScriptObject;
using vexcore::Toplevel;

class TouchEventObjectTest : public EventScriptHost {};

constexpr const char* kTouch =
    "package { public var touch:*, buffer:*; }\n"
    "import lumio.events.TouchEvent;\n"
    "import lumio.utils.ByteArray;\n"
    "touch = new TouchEvent('touchBegin');\n"
    "buffer = new ByteArray();\n";

// The mask has eight bits; the index is taken modulo 32, so indices 8 to 31 are never down.
TEST_F(TouchEventObjectTest, ToolButtonsByIndex) {
    runWith(kTouch, [&](Toplevel& toplevel, ScriptObject& script) {
        auto* touch = global<vexcore::TouchEventObject>(toplevel, script, "touch");
        touch->setToolButtons(0b1000'0010);
        const struct {
            int32_t index;
            bool down;
        } cases[] = {{0, false}, {1, true}, {7, true}, {8, false}, {31, false}, {33, true}, {39, true}, {-31, true}};
        for (const auto& c : cases) EXPECT_EQ(touch->isToolButtonDown(c.index), c.down) << c.index;
    });
}

// Samples handed over by the runtime are written as they are while no stage can convert them.
TEST_F(TouchEventObjectTest, AdoptedSamplesAreWrittenInTriples) {
    runWith(kTouch, [&](Toplevel& toplevel, ScriptObject& script) {
        auto* touch = global<vexcore::TouchEventObject>(toplevel, script, "touch");
        auto* buffer = global<vexcore::ByteArrayObject>(toplevel, script, "buffer");
        constexpr uint32_t kCount = 7;
        auto* samples = static_cast<float*>(pelgc::FixedMalloc::instance()->alloc(kCount * sizeof(float)));
        for (uint32_t i = 0; i < kCount; ++i) samples[i] = static_cast<float>(i) + 0.5F;
        touch->adoptSamples(samples, kCount);
        EXPECT_EQ(touch->writeSamples(buffer->array()), 2U);
        EXPECT_EQ(buffer->array().length(), kCount * 4);
        buffer->array().setPosition(0);
        for (uint32_t i = 0; i < kCount; ++i) EXPECT_EQ(buffer->array().readFloat(), samples[i]) << i;
        // The bytes go while the core is there to account for them (the host ends the core first).
        buffer->array().clear();
    });
}

}  // namespace
}  // namespace lumio::testing
