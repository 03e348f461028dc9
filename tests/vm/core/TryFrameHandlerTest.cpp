#include <gtest/gtest.h>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/ExceptionHandlerTable.h"
#include "vm/core/TryFrame.h"

namespace vexcore::testing {
namespace {

// A script method frame (kind 4) looks for its handler and passes on what it cannot take.
class TryFrameHandlerTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        BlockModel model;
        const uint32_t index = model.method({}, 0, "guarded");
        model.body(index);
        model.addScript();
        method_ = load(model.bytes())->getMethod(index);
        ExceptionHandlerTable* table = ExceptionHandlerTable::create(&gc(), 1);
        table->handler(0) = {nullptr, nullptr, 40, 10, 20};
        method_->setExceptionTable(table);
    }

    // Throws the record inside a script-handler frame at pc, inside a native catcher. Answers the
    // handler target the method chose, or -1 when the exception went on to the native catcher.
    int32_t targetFor(ScriptException* thrown, int32_t pc) {
        int32_t target = -1;
        catchScriptException(
            core(),
            [&] {
                catchScriptException(
                    core(), [&] { core().throwException(thrown); },
                    [&](ScriptException* exception) {
                        target = core().findHandlerOrRethrow(method_, pc, exception)->target;
                    },
                    TryFrame::kScriptHandlers);
            },
            [&](ScriptException* exception) { EXPECT_EQ(exception, thrown); });
        return target;
    }

    MethodInfo* method_ = nullptr;
};

TEST_F(TryFrameHandlerTest, HandlerInRangeTakesTheException) {
    EXPECT_EQ(targetFor(ScriptException::create(core(), VmCore::intToAtom(1), nullptr), 10), 40);
    EXPECT_EQ(targetFor(ScriptException::create(core(), VmCore::intToAtom(1), nullptr), 19), 40);
}

TEST_F(TryFrameHandlerTest, OutOfRangeOrUncatchableGoesToTheNextFrame) {
    EXPECT_EQ(targetFor(ScriptException::create(core(), VmCore::intToAtom(1), nullptr), 20), -1);
    ScriptException* uncatchable = ScriptException::create(core(), VmCore::intToAtom(1), nullptr);
    uncatchable->setFlag(ScriptException::kUncatchable);
    EXPECT_EQ(targetFor(uncatchable, 15), -1);
    EXPECT_EQ(core().innermostTryFrame(), nullptr);
}

}  // namespace
}  // namespace vexcore::testing
