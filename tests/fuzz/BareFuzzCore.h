// A core without a toplevel for the fuzz targets that only need its strings and XML: an interrupt or
// a stack overflow throws, so a runaway input ends its work instead of the process.
#pragma once

#include "vm/core/CoreThrowHooks.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/VmCore.h"

namespace vexcore {

class BareFuzzCore final : public VmCore {
public:
    explicit BareFuzzCore(pelgc::GC* gc) : VmCore(gc, 0), hooks(*this), thrower(*this, hooks) {}
    int32_t defaultApiVersion() override { return 0; }
    void interrupt(InterpreterToplevel*, int32_t) override { thrower.throwAtom(kUndefinedAtom); }
    void stackOverflow(InterpreterToplevel*) override { thrower.throwAtom(intToAtom(-1023)); }
    CoreThrowHooks hooks;
    ScriptThrower thrower;
};

}  // namespace vexcore
