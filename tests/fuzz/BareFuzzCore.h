// A core without a toplevel for the fuzz targets that only need its strings and XML: an interrupt or
// a stack overflow throws, so a runaway input ends its work instead of the process.
#pragma once

#include <cstddef>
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

// Runs one input's work on the process's bare core, made at the first input: making a core and its
// collector took most of an input's time. No collection runs during one input, but references are
// counted and objects whose count drops to zero are reaped, as in a running engine. Between inputs,
// once the heap holds more than kBareFuzzHeapBytes, a full collection frees what earlier inputs left
// (nothing of theirs is reachable any more). The core is never torn down: it stays reachable, so the
// leak checker sees it.
constexpr std::size_t kBareFuzzHeapBytes = 16 * 1024 * 1024;

template <typename Work>
void runOnBareFuzzCore(Work&& work) {
    struct Process {
        std::unique_ptr<pelgc::GC> gc;
        std::unique_ptr<BareFuzzCore> core;
    };
    static Process* process = [] {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        pelgc::GCConfig config;
        config.initialPages = 500000;
        config.stress = false;
        auto* made = new Process;
        made->gc = std::make_unique<pelgc::GC>(*heap, config);
        made->core = std::make_unique<BareFuzzCore>(made->gc.get());
        return made;
    }();
    work(*process->core);
    if (process->gc->bytesInUse() > kBareFuzzHeapBytes) process->gc->collect(false);
}

}  // namespace vexcore
