// A core without a toplevel for the fuzz targets that only need its strings and XML: an interrupt or
// a stack overflow throws, so a runaway input ends its work instead of the process.
#pragma once

#include "tests/fuzz/FuzzCollector.h"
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

// Runs one input's work on the process's bare core over the uncollecting collector, made at the first
// input: making a core and its collector took most of an input's time. No collection runs during one
// input, but references are counted and objects whose count drops to zero are reaped, as in a running
// engine; between inputs a collection frees what they left. The core is never torn down: it stays
// reachable, so the leak checker sees it.
template <typename Work>
void runOnBareFuzzCore(Work&& work) {
    // The collector first: the core is allocated from its heap.
    static pelgc::GC& gc = uncollectingFuzzCollector();
    static BareFuzzCore* core = new BareFuzzCore(&gc);
    work(*core);
    collectBetweenInputs(gc);
}

}  // namespace vexcore
