// A core without a toplevel for the fuzz targets that only need its strings and XML: an interrupt or
// a stack overflow throws, so a runaway input ends its work instead of the process.
#pragma once

#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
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

// Runs one input's work on a new bare core over a new collector, both gone when it returns. No full
// collection runs during one input, but references are counted and objects whose count drops to zero
// are reaped, as in a running engine.
template <typename Work>
void runOnBareFuzzCore(Work&& work) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    pelgc::GCConfig config;
    config.initialPages = 500000;
    config.stress = false;
    auto gc = std::make_unique<pelgc::GC>(*heap, config);
    auto core = std::make_unique<BareFuzzCore>(gc.get());
    work(*core);
}

}  // namespace vexcore
