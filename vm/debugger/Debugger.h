#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "vm/core/Atom.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/HeldAtom.h"
#include "vm/core/PoolGoneNotices.h"
#include "vm/core/ThrowHooks.h"
#include "vm/debugger/BlockDebugInfo.h"
#include "vm/debugger/FrameInspector.h"

namespace vexcore {

class CallFrameRecord;
struct CompiledMethodDebugEntry;
class MethodEnv;
class MethodInfo;
class PoolObject;
class String;
class VmCore;

// The VM side of script debugging and of the execution trace. It learns the source structure of every
// registered block from its debug instructions (files, lines, register names), keeps breakpoints per
// source line, follows the running code line by line through the profiling call stack, decides when to
// stop for a step or a breakpoint, and writes the method and line trace to the core's console or hands
// it to a script listener. The host derives the concrete debugger, which talks to the outside tool.
//
// Trace levels (console and listener alike): 0 off; above 0 methods; 2 and 4 with their arguments;
// above 2 also lines.
//
// Made, it becomes the core's execution observer (in place of the sampler, whose safe points it passes
// on, and whose invocation counts it feeds), so that the interpreter reports method entries, lines and
// files to it, the core's debugger, and (unless the host set another) the throw machinery's debugger,
// which reports thrown exceptions to reportException and makes blocks loaded from then on keep their
// register names; destroyed, it hands the observer back to the core's sampler. A block's records go
// when its pool is destroyed, so a pool made later at the same address is learnt afresh.
class Debugger : public ExecutionObserver {
public:
    Debugger(VmCore& core, int32_t consoleTraceLevel);
    virtual ~Debugger();
    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    // ---- What the host does ---------------------------------------------------------------------------

    // The stop: runs the host's command loop (stepping commands set the depths before it returns).
    virtual void suspendForDebugger() = 0;
    // Told about a thrown exception; true keeps it marked as seen.
    virtual bool reportException(Atom exception, bool willBeCaught) = 0;
    virtual void methodEntered(MethodEnv* /*env*/) {}
    // An outside request to stop at the next line.
    [[nodiscard]] virtual bool pauseRequested() = 0;

    // ---- What the VM calls ------------------------------------------------------------------------------

    // Learns a block once: its sources, their lines with code and the names of its methods' registers
    // (from the bytecode of interpreted methods, from the block's debug table for compiled ones).
    void registerPool(PoolObject* pool, String* blockName);
    // Drops the records of a pool that is being destroyed (nothing for a pool it never learnt).
    void forgetPool(const PoolObject* pool);
    // The debugfile instruction: the top frame's file.
    void onFileChange(String* file) override;
    // The debugline instruction: the trace, then a stop for a step, a breakpoint or a pause request.
    void onLineChange(int32_t line) override;
    // A method is entered (its frame record is the top one).
    void onMethodEntry(MethodEnv* env) override;
    // A call-stack record is linked or unlinked: the core's sampler takes its due samples.
    void onSafePoint() override;
    // A block is parsed: the core's sampler learns of it as well.
    void onBlockParsed(PoolObject& pool) override;

    // ---- Stepping and breakpoints -------------------------------------------------------------------------

    void beginStepIn();
    void beginStepOver();
    void beginStepOut();
    [[nodiscard]] bool isStepping() const { return stepping_; }
    bool setLineBreakpoint(SourceFileInfo& source, int32_t line) { return source.addBreakpoint(line); }
    bool clearLineBreakpoint(SourceFileInfo& source, int32_t line) { return source.removeBreakpoint(line); }

    // ---- Inspection ----------------------------------------------------------------------------------------

    static constexpr int32_t kMaxFrames = 500;
    // Records on the call stack, at most kMaxFrames.
    [[nodiscard]] int32_t frameCount() const;
    // The n-th record from the top (0 = top), or null.
    [[nodiscard]] CallFrameRecord* frameAt(int32_t n) const;
    // The inspector of the n-th record from the top; none when n is negative or past the bottom.
    [[nodiscard]] std::optional<FrameInspector> inspectFrame(int32_t n) const;
    [[nodiscard]] int32_t blockCount() const { return static_cast<int32_t>(blocks_.size()); }
    [[nodiscard]] BlockDebugInfo* blockAt(int32_t index) const {
        return blocks_[static_cast<std::size_t>(index)].get();
    }
    // The block of a registered pool, or null.
    [[nodiscard]] BlockDebugInfo* blockOf(const PoolObject* pool) const;
    // The source the record's code runs in, as its block knows it; null without one.
    [[nodiscard]] SourceFileInfo* sourceOf(const CallFrameRecord& record) const;

    // ---- Trace -------------------------------------------------------------------------------------------

    void setConsoleTraceLevel(int32_t level) { consoleLevel_ = level; }
    [[nodiscard]] int32_t consoleTraceLevel() const { return consoleLevel_; }
    void setListenerTraceLevel(int32_t level) { listenerLevel_ = level; }
    [[nodiscard]] int32_t listenerTraceLevel() const { return listenerLevel_; }
    // A function object, or the null object for none.
    void setListener(Atom listener) { listener_ = listener; }
    [[nodiscard]] Atom listener() const { return listener_.get(); }

private:
    void scanMethod(BlockDebugInfo& block, PoolObject* pool, MethodInfo* method);
    void addCompiledLines(BlockDebugInfo& block, PoolObject* pool, MethodInfo* method,
                          const CompiledMethodDebugEntry& entry);
    void stop();
    void writeLineTrace(int32_t line);
    void writeMethodTrace(MethodInfo* method);
    // The arguments of the top frame as text ("a,b"), for levels 2 and 4.
    [[nodiscard]] String* argumentsText() const;
    void callListener(int32_t line, bool withArguments);
    [[nodiscard]] uint64_t elapsedMillis() const;
    [[nodiscard]] int32_t currentDepth() const;

    // What the throw machinery calls: reportException with the thrown value.
    class ExceptionReporter final : public ExceptionDebugger {
    public:
        explicit ExceptionReporter(Debugger& debugger) : debugger_(debugger) {}
        bool reportException(ScriptException& exception, bool willBeCaught) override;

    private:
        Debugger& debugger_;
    };

    // What a pool's destruction calls: forgetPool.
    class PoolForgetter final : public PoolGoneListener {
    public:
        explicit PoolForgetter(Debugger& debugger) : debugger_(debugger) {}
        void onPoolGone(const PoolObject* pool) override { debugger_.forgetPool(pool); }

    private:
        Debugger& debugger_;
    };

    VmCore& core_;
    ExceptionReporter exceptionReporter_{*this};
    PoolForgetter poolForgetter_{*this};
    int32_t consoleLevel_;
    int32_t listenerLevel_ = 0;
    // Kept alive by the root over it through a collection's mark, and by its count through a reap: the
    // script that handed it over may keep no reference to it.
    HeldAtom listener_{kNullObjectAtom};
    pelgc::GCRoot listenerRoot_;
    uint64_t startMillis_;
    bool stepping_ = false;
    int32_t stopAtDepth_ = -1;
    int32_t stopAboveDepth_ = -1;
    bool tracing_ = false;
    // The blocks of live pools, in the order they were learnt.
    std::vector<std::unique_ptr<BlockDebugInfo>> blocks_;
    std::unordered_map<const PoolObject*, BlockDebugInfo*> poolIndex_;
};

}  // namespace vexcore
