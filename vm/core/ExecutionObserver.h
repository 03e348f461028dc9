#pragma once

#include <cstdint>

namespace vexcore {

class MethodEnv;
class PoolObject;
class String;

// What running code reports to the profiler and the debugger, which live in libraries above the core.
// The core holds at most one observer (VmCore::executionObserver). Calls are reported only while the
// observer watches them (VmCore::callObserver); otherwise the interpreter and compiled code link no
// call-stack records and report nothing, so an unobserved call costs one pointer test. Every operation
// runs on the VM thread and must not throw.
class ExecutionObserver {
public:
    // Whether calls, lines and files are reported to the observer now. An observer whose answer
    // changes tells its core (VmCore::updateCallObserver).
    [[nodiscard]] virtual bool watchesCalls() const { return true; }
    // A block was parsed into the core, before any of its code runs.
    virtual void onBlockParsed(PoolObject& /*pool*/) {}
    // A call-stack record is being linked or unlinked: the sampler takes its due samples here.
    virtual void onSafePoint() {}
    // A script method was entered; its record is the top one.
    virtual void onMethodEntry(MethodEnv* /*env*/) {}
    // The running method's debugline instruction (its record is the top one).
    virtual void onLineChange(int32_t /*line*/) {}
    // The running method's debugfile instruction.
    virtual void onFileChange(String* /*file*/) {}

protected:
    ExecutionObserver() = default;
    ~ExecutionObserver() = default;
    ExecutionObserver(const ExecutionObserver&) = default;
    ExecutionObserver& operator=(const ExecutionObserver&) = default;
};

}  // namespace vexcore
