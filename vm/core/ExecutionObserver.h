#pragma once

#include <cstdint>

namespace vexcore {

class MethodEnv;
class String;

// What running code reports to the profiler and the debugger, which live in libraries above the core.
// The core holds at most one observer (VmCore::executionObserver); without one the interpreter links no
// call-stack records and reports nothing, so an unobserved call costs one pointer test. Every operation
// runs on the VM thread and must not throw.
class ExecutionObserver {
public:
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
