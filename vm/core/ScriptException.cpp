#include "vm/core/ScriptException.h"

#include <new>

#include "platform/gc/GC.h"
#include "vm/core/VmCore.h"

namespace vexcore {

ScriptException* ScriptException::create(VmCore& core, Atom value, StackTrace* stackTrace) {
    void* memory = core.gc()->alloc(sizeof(ScriptException), pelgc::GC::kZero | pelgc::GC::kContainsPointers);
    return new (memory) ScriptException(value, stackTrace);
}

}  // namespace vexcore
