#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/list/ActionList.h"
#include "display/list/TimelineRegistry.h"
#include "player/core/DoActionsManager.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyObjectNatives.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "tests/player/legacy/LegacyClipFixture.h"

namespace lumio::testing {
namespace {

// The calls the listener's native function heard: this and the first argument.
struct HeardCall {
    ScriptObject* self;
    ScriptAtom argument;
};
std::vector<HeardCall> heardCalls;

void hearCall(NativeCallRecord* call) {
    heardCalls.push_back({NativeCallRecord::objectOfValue(call->thisValue), call->arg(0)});
    call->result = ScriptAtom::boolean(true);
}

ScriptAtom objectAtom(ScriptObject* object) {
    ScriptAtom atom;
    atom.makeObject(object);
    return atom;
}

// A threaded manager that counts as started without a thread: what it is posted stays queued.
class ThreadlessActionsManager final : public DoActionsManager {
public:
    explicit ThreadlessActionsManager(CorePlayer& player) : DoActionsManager(player) { (void)start(); }

private:
    bool startThread() override { return true; }
    bool stopThread(uint32_t) override { return true; }
    [[nodiscard]] uintptr_t currentThreadId() const override { return 1; }
};

class PlayerLegacyWiringTest : public LegacyClipFixture {
protected:
    void SetUp() override {
        LegacyClipFixture::SetUp();
        heardCalls.clear();
    }

    // A new object of the player's runtime, counted by holder.
    ScriptObject* held(RCScriptAtom& holder) {
        ScriptObject* object = runtime().newPlainObject();
        holder.setObject(object);
        return object;
    }
    // A listener whose "onPing" is a native function that records its calls.
    ScriptObject* newListener(RCScriptAtom& holder, RCScriptAtom& functionHolder) {
        ScriptObject* listener = held(holder);
        ScriptObject* function = held(functionHolder);
        function->setNativeDispatcher(&hearCall);
        (void)listener->setVariable(runtime().internName("onPing"), objectAtom(function), 0);
        return listener;
    }
};

// The player's own runtime interns names: a call by name and a broadcast find the listener's method.
TEST_F(PlayerLegacyWiringTest, ByNameCallsAndBroadcastsReachAListener) {
    loadMovie(8);
    ScopedRCScriptAtom listenerHolder;
    ScopedRCScriptAtom functionHolder;
    ScriptObject* listener = newListener(listenerHolder, functionHolder);

    EXPECT_EQ(shown(runtime().callMethodByName(*listener, "onPing")), "true");
    ASSERT_EQ(heardCalls.size(), 1u);
    EXPECT_EQ(heardCalls[0].self, listener);

    // A broadcaster: the Object native's broadcastMessage over "_listeners".
    ScopedRCScriptAtom broadcasterHolder;
    ScopedRCScriptAtom listenersHolder;
    ScopedRCScriptAtom broadcastHolder;
    ScriptObject* broadcaster = held(broadcasterHolder);
    ScriptObject* listeners = runtime().newArrayObject();
    listenersHolder.setObject(listeners);
    listeners->push(objectAtom(listener), 0);
    ScriptAtom broadcast;
    ASSERT_TRUE(runtime().makeNativeFunction(101, static_cast<uint32_t>(LegacyObjectMethod::kBroadcastMessage), false,
                                             &broadcast));
    broadcastHolder.assign(broadcast);
    (void)broadcaster->setVariable(runtime().internName("_listeners"), objectAtom(listeners), 0);
    (void)broadcaster->setVariable(runtime().internName("broadcastMessage"), broadcast, 0);

    const ScriptAtom argument = text("hello");
    EXPECT_TRUE(runtime().broadcastMessage(*broadcaster, "onPing", &argument, 1, false));
    ASSERT_EQ(heardCalls.size(), 2u);
    EXPECT_EQ(heardCalls[1].self, listener);
    EXPECT_EQ(shown(heardCalls[1].argument), "'hello'");
    // A name the listener does not have calls nothing.
    (void)runtime().broadcastMessage(*broadcaster, "onPong", &argument, 1, false);
    EXPECT_EQ(heardCalls.size(), 2u);
}

// A movie's ScriptLimits tag sets the legacy recursion limit and the player's script time-out (capped
// at 60 s), a script-version-3 movie's too (for the older movies it loads); a tag too short for both
// changes neither.
TEST_F(PlayerLegacyWiringTest, AScriptLimitsTagSetsTheRecursionLimitAndTimeOut) {
    const struct {
        std::vector<uint8_t> body;
        uint8_t version;
        bool scriptMovie;
        uint16_t recursionLimit;
        int32_t timeoutMs;
    } rows[] = {
        {{/* depth */ 16, 0, /* seconds */ 5, 0}, 8, false, 16, 5000},
        {{/* depth */ 0xE8, 0x03, /* seconds */ 120, 0}, 8, false, 1000, 60000},
        {{/* depth */ 24, 0, /* seconds */ 7, 0}, 10, true, 24, 7000},
        {{/* depth only */ 16, 0}, 8, false, LegacyRuntime::kMainRecursionLimit, 15000},
    };
    for (const auto& row : rows) {
        loadMovie(row.version, [&](MovieBuilder& movie) { movie.tag(65, row.body); }, row.scriptMovie);
        EXPECT_EQ(runtime().recursionLimit(), row.recursionLimit) << row.body.size();
        EXPECT_EQ(player_->scriptTimeout(), row.timeoutMs) << row.body.size();
    }
}

// An abort raised during a frame refuses later calls until the frame loop's abort step ends it.
TEST_F(PlayerLegacyWiringTest, TheFrameLoopEndsAnAbortedState) {
    loadMovie(8);
    ScopedRCScriptAtom listenerHolder;
    ScopedRCScriptAtom functionHolder;
    ScriptObject* listener = newListener(listenerHolder, functionHolder);

    runtime().prototypeChainTooLong();
    EXPECT_TRUE(runtime().scriptsAborted());
    EXPECT_EQ(shown(runtime().callMethodByName(*listener, "onPing")), "undefined");
    EXPECT_TRUE(heardCalls.empty());

    player_->doPlay(false);
    EXPECT_FALSE(runtime().scriptsAborted());
    EXPECT_EQ(shown(runtime().callMethodByName(*listener, "onPing")), "true");
    EXPECT_EQ(heardCalls.size(), 1u);
}

// Without a legacy runtime no abort step runs: the frame drops its queued action blocks itself.
TEST_F(PlayerLegacyWiringTest, WithoutALegacyRuntimeTheFrameDropsItsQueuedActions) {
    loadMovie(8, [](MovieBuilder& movie) { movie.showFrame().tag(12, {0}); });
    ASSERT_EQ(player_->legacyRuntime(), nullptr);
    player_->doPlay(false);
    EXPECT_EQ(content_->timelineRegistry().actionList(TimelineRegistry::kFrameActions).head(), nullptr);
}

// The frame's queued action blocks go in the abort step: dropped when nobody will run them, kept when
// a debugger holds them for the action manager.
TEST_F(PlayerLegacyWiringTest, TheAbortStepDropsQueuedActionsUnlessADebuggerHoldsThem) {
    for (const bool held : {false, true}) {
        // The second frame holds a DoAction block (a lone End action).
        loadMovie(8, [](MovieBuilder& movie) { movie.showFrame().tag(12, {0}); });
        LegacyRuntime& legacy = runtime();
        if (held) {
            player_->setModalDialog(std::make_unique<ThreadlessActionsManager>(*player_));
            legacy.setDebuggerHold();
        }
        player_->doPlay(false);
        const ActionList& frameActions = legacy.actionRegistry()->actionList(TimelineRegistry::kFrameActions);
        EXPECT_EQ(frameActions.head() != nullptr, held) << held;
    }
}

}  // namespace
}  // namespace lumio::testing
