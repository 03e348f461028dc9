#pragma once

#include <cassert>
#include <cstdint>

#include "platform/gc/GC.h"
#include "vm/core/ScriptExceptionUnwind.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/VmCore.h"

namespace vexcore {

class CallFrame;
class CallFrameRecord;
class ScriptException;

// The record that makes a region of native code able to receive script exceptions. Regions link
// their frame into the core; the core's frames form a stack in the order of linking. A script throw
// travels as a ScriptExceptionUnwind to the nearest native catcher, which is the owner of the
// innermost frame: on arrival the owner calls beginCatch, which unlinks the frame and puts back what
// the skipped native code left behind (the script frame list, with the default XML namespaces its
// frames set, the call-stack record top and the collector's scratch stack).
//
// The core also reads the frames without a throw: the catch kind tells willExceptionBeCaught (and so
// the debugger) what kind of owner waits at each frame, and the core's stack-recovery hook receives
// it on every catch.
//
// Native code runs a region under a frame with catchScriptException (below) rather than by hand.
class TryFrame {
public:
    // What kind of owner waits at a frame.
    static constexpr int32_t kNativeCatchAll = 0;     // native code that takes every exception
    static constexpr int32_t kEngineEntry = 1;        // an engine entry point that reports what it takes
    static constexpr int32_t kEndsSearch = 2;         // the search for a catcher stops here: not caught
    static constexpr int32_t kCleanupAndRethrow = 3;  // cleans up, then passes the exception on
    static constexpr int32_t kScriptHandlers = 4;     // a script method whose handler table decides

    TryFrame() = default;
    TryFrame(const TryFrame&) = delete;
    TryFrame& operator=(const TryFrame&) = delete;
    // A frame still linked when its owner's native frame goes (a non-script C++ exception left the
    // region) is unlinked as on a normal exit.
    ~TryFrame() { endTry(); }

    // Links the frame as the core's innermost and records what a catch puts back. The catch kind
    // becomes kScriptHandlers; an owner of another kind sets its own afterwards. Inline: every call
    // the engine makes into script code (each event listener walk) sets one up.
    void beginTry(VmCore& core) {
        // 1. Chain onto the core's innermost frame.
        core_ = &core;
        previous_ = core.innermostTryFrame();
        // 2. The outermost region of this core on this thread fixes the native stack base.
        if (previous_ == nullptr) [[unlikely]] core.setStackBaseFromThread();
        // 3. Become the innermost frame and record what a catch restores.
        core.setInnermostTryFrame(this);
        savedRecordTop_ = core.callStack().recordTop();
        catchKind_ = kScriptHandlers;
        savedScratchTop_ = core.gc()->scratchStack().top();
        savedFrameList_ = core.innermostFrame();
        linked_ = true;
    }
    // Unlinks on the normal exit of the region; nothing for a frame that is not linked. The call-stack
    // record top stays as the region left it.
    void endTry() {
        if (linked_) unlink();
    }
    // The first step of a catch: unlinks the frame, restores the saved state and runs the core's
    // stack-recovery hook with the catch kind. The owner may link the frame again afterwards.
    void beginCatch();

    void setCatchKind(int32_t kind) { catchKind_ = kind; }
    [[nodiscard]] int32_t catchKind() const { return catchKind_; }
    // The core the frame was linked into; null when it was never linked.
    [[nodiscard]] VmCore* core() const { return core_; }
    [[nodiscard]] bool isLinked() const { return linked_; }
    // The next outer frame of the same core.
    [[nodiscard]] TryFrame* previous() const { return previous_; }
    [[nodiscard]] CallFrame* savedFrameList() const { return savedFrameList_; }
    [[nodiscard]] CallFrameRecord* savedRecordTop() const { return savedRecordTop_; }

private:
    // Unlinks the frame and puts back the scratch stack and the script frame list.
    void unlink() {
        assert(core_->innermostTryFrame() == this && "frames unlink in the reverse order of linking");
        core_->setInnermostTryFrame(previous_);
        // Release the scratch memory the region took, popping the segments it pushed (most regions
        // took none and leave the top where it was).
        pelgc::ScratchStack& scratch = core_->gc()->scratchStack();
        if (scratch.top() != savedScratchTop_) [[unlikely]] scratch.release(savedScratchTop_);
        core_->setInnermostFrame(savedFrameList_);
        linked_ = false;
    }

    VmCore* core_ = nullptr;
    TryFrame* previous_ = nullptr;
    CallFrame* savedFrameList_ = nullptr;
    char* savedScratchTop_ = nullptr;
    CallFrameRecord* savedRecordTop_ = nullptr;
    int32_t catchKind_ = kNativeCatchAll;
    bool linked_ = false;
};

// Runs region under a try frame of the given kind. When a script exception arrives, the frame's
// state is restored and onCatch receives the exception record (now owned by the caller); onCatch may
// rethrow it with VmCore::throwException. Answers true when the region completed.
//
// The region may call script code; the exception never leaves this function other than through
// onCatch, so callers that sit below C library frames, destructors or noexcept functions use this
// to stop it there.
template <typename Region, typename OnCatch>
bool catchScriptException(VmCore& core, Region&& region, OnCatch&& onCatch,
                          int32_t catchKind = TryFrame::kNativeCatchAll) {
    TryFrame frame;
    frame.beginTry(core);
    if (catchKind != TryFrame::kScriptHandlers) frame.setCatchKind(catchKind);
    ScriptException* exception = nullptr;
    try {
        region();
        frame.endTry();
        return true;
    } catch (const ScriptExceptionUnwind&) {
        // Take the record before anything can replace it, then restore.
        exception = core.scriptThrower().takeException();
        frame.beginCatch();
    }
    // Outside the handler, so that a rethrow from onCatch starts a fresh unwind.
    onCatch(exception);
    return false;
}

}  // namespace vexcore
