/*
 * Loads a script whose globals hold a Box instance and two function values, then reads those
 * globals by name and uses them from native code. Function values are called both through the
 * toplevel and through the function object itself, inside inFrame, whose result is 0 for a call
 * that completes and the error number for one that throws. The last test asks which code context
 * an object leads to.
 */
#include <cstdint>

#include "tests/vm/aot/AotTestSupport.h"
#include "vm/core/CodeContext.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::testing {
namespace {

class EngineCallsTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        loadScript(
            "package { public class Box { } }\n"
            "package { public var box:Box = new Box(); }\n"
            "package { public var joined:Function = function(a:int):* { return String(this) + \"/\" + a; }; }\n"
            "package { public var seven:Function = function():int { return 7; }; }\n");
    }

    [[nodiscard]] Atom read(const char* name) { return toplevel().getPublicProperty(global(), text(name)); }
};

TEST_F(EngineCallsTest, FunctionValuesAreCalledWithTheirReceiver) {
    // With and without the timing jitter, the call is the same.
    for (const uint32_t jitter : {0u, 200u}) {
        core().setTimingJitterMicros(jitter);
        ASSERT_EQ(inFrame([&](CallFrame*) {
                      const Atom args[1] = {integerAtom(2)};
                      EXPECT_EQ(textOf(toplevel().callFunctionAtom(read("joined"), string("r"), 1, args)), "r/2");
                      // Here the receiver travels in slot 0 and the count leaves it out, so a
                      // count of 1 goes with two atoms. callFunctionAtom above takes the receiver
                      // as a separate argument instead.
                      Atom argv[2] = {string("s"), integerAtom(3)};
                      EXPECT_EQ(textOf(atomObject(read("joined"))->callTimed(1, argv)), "s/3");
                      EXPECT_EQ(atomObject(read("seven"))->callTimed(), integerAtom(7));
                  }),
                  0)
            << textOf(thrown_);
    }
    core().setTimingJitterMicros(0);
    for (const Atom notAFunction : {kNullObjectAtom, kUndefinedAtom, integerAtom(1), string("f")}) {
        EXPECT_EQ(inFrame([&](CallFrame*) { (void)toplevel().callFunctionAtom(notAFunction, global(), 0, nullptr); }),
                  1006);
    }
}

TEST_F(EngineCallsTest, CodeContextIsThatOfTheObjectsClass) {
    EXPECT_EQ(ScriptObject::codeContextOf(atomObject(read("box"))), context_.get());
    EXPECT_EQ(ScriptObject::codeContextOf(script_->global()), context_.get());
    // A function value leads to no context, although the script that made it has one, so callers
    // have to expect null.
    EXPECT_EQ(ScriptObject::codeContextOf(atomObject(read("seven"))), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
