#include "vm/core/ScriptException.h"

#include <new>

#include "platform/gc/GC.h"
#include "vm/core/VmCore.h"

namespace vexcore {

ScriptException* ScriptException::create(VmCore& core, Atom value, StackTrace* stackTrace) {
    void* memory = core.gc()->alloc(sizeof(ScriptException), pelgc::GC::kZero | pelgc::GC::kContainsPointers);
    auto* exception = new (memory) ScriptException();
    VmCore::atomWriteBarrierInit(core.gc(), exception, &exception->value_, value);
    exception->stackTrace_ = stackTrace;
    return exception;
}

}  // namespace vexcore
