/*
 * Links profiling records into a core's call stack and unlinks them, reaching the observer's safe
 * point before either change to the list.
 */
#include "vm/core/CallFrameRecord.h"

#include "vm/core/CallStack.h"
#include "vm/core/ExecutionObserver.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

void reachSafePoint(VmCore& core) {
    if (ExecutionObserver* observer = core.executionObserver()) observer->onSafePoint();
}

}  // namespace

CallFrameRecord::CallFrameRecord(VmCore* core, String* fakeName) : core_(nullptr) {
    clearUnlinked();
    fakeName_ = fakeName;
    if (fakeName != nullptr && core != nullptr) link(core);
}

void CallFrameRecord::enter(CallFrameRecord& record, MethodEnv* env, Atom* argv, int32_t argc) {
    record.nativeId_ = 0;
    record.env_ = env;
    record.method_ = env->method();
    record.fakeName_ = nullptr;
    record.argv_ = argv;
    record.argc_ = argc;
    record.file_ = nullptr;
    record.line_ = 0;
    record.link(env->core());
}

void CallFrameRecord::link(VmCore* core) {
    // The observer runs before this record is on the stack, so it still sees the caller on top.
    reachSafePoint(*core);
    CallStack& stack = core->callStack();
    previous_ = stack.recordTop();
    // A caller at depth 3 gives 4.
    depth_ = previous_ != nullptr ? previous_->depth_ + 1 : 1;
    core_ = core;
    stack.setRecordTop(this);
}

void CallFrameRecord::unlink() {
    // Here the record is still on top. Clearing core_ afterwards makes a later exit or the
    // destructor do nothing.
    reachSafePoint(*core_);
    core_->callStack().setRecordTop(previous_);
    core_ = nullptr;
    previous_ = nullptr;
}

}  // namespace vexcore
