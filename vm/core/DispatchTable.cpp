/*
 * Builds the per-class tables that hold method environments, with the dispatch slots laid directly
 * behind the object in the same allocation. A table is created empty and filled later by link,
 * which resolves the traits, sets the initialiser and the slots, and has the interface buckets
 * installed. Shared slots are copied from the base table, so a base has to be linked before the
 * tables derived from it. The size count and the collector's trace both rely on the slot count
 * fixed at creation.
 */
#include "vm/core/DispatchTable.h"

#include <algorithm>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTableLinker.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ScopeChain.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Dispatch slots of a traits: one per method index of its bindings, at least one.
[[nodiscard]] uint32_t slotCountOf(Traits* traits) {
    // With null traits or zero methods the table still gets one slot, so the slot count can exceed
    // the number of methods in the bindings.
    if (traits == nullptr) return 1;
    return std::max<uint32_t>(1, traits->getTraitsBindings()->methodCount());
}

}  // namespace

// The creation procedure is copied here, so a later setCreateInstance on the base does not reach
// tables already made over it.
DispatchTable::DispatchTable(ScriptObjectToplevel* toplevel, Traits* traits, DispatchTable* base, ScopeChain* scope,
                             uint32_t methodCount)
    : toplevel_(toplevel),
      base_(base),
      traits_(traits),
      createInstance_(base != nullptr ? base->createInstance_ : &ClassClosure::createCorruptInstance),
      scope_(scope),
      methodCount_(methodCount) {}

DispatchTable* DispatchTable::create(pelgc::GC* gc, ScriptObjectToplevel* toplevel, Traits* traits,
                                     DispatchTable* base, ScopeChain* scope) {
    const uint32_t slots = slotCountOf(traits);
    void* memory = gc->allocExtra(sizeof(DispatchTable), std::size_t{slots} * sizeof(Slot),
                                    GCObject::kDefaultFlags);
    return ::new (memory) DispatchTable(toplevel, traits, base, scope, slots);
}

void DispatchTable::setInit(MethodEnv* init) { init_ = init; }

void DispatchTable::setInstanceTable(DispatchTable* table) { instanceTable_ = table; }

// The index is not checked and must be below methodCount(). Storing the environment without its
// code address would leave the slot's previous address in place.
void DispatchTable::setMethodEnv(uint32_t index, MethodEnv* env) {
    Slot& slot = slots()[index];
    slot.env = env;
    slot.code = env != nullptr ? env->codeAddress() : 0;
}

void DispatchTable::setInterfaceBucket(int32_t index, void* bucket) { interfaceBuckets_[index] = bucket; }

void DispatchTable::link(ScopeChain* scope, DispatchTableLinker& linker) {
    // 1. Once only.
    if (linked_) return;
    // 2. Resolved traits, declared over the scope's types.
    if (!traits_->isResolved()) {
        // Traits resolved earlier skip both calls and keep the declaring scope they already have.
        traits_->resolveSignatures(linker.errorReporter());
        if (scope != nullptr) traits_->setDeclaringScope(scope->types());
    }
    // 3. The initialiser's environment.
    if (traits_->init() != nullptr && init_ == nullptr) setInit(linker.createMethodEnv(this, traits_->init(), scope));
    // 4. One environment per dispatch slot, shared with the base where the method is the same.
    const uint32_t bound = std::min(methodCount_, traits_->getTraitsBindings()->methodCount());
    // For bindings without methods the bound is min(1, 0) = 0, so the spare slot is not looked up
    // in them.
    for (uint32_t i = 0; i < bound; ++i) linkSlot(i, scope, linker);
    // 5. (The object-keys flag of a Dictionary base joins here with the Dictionary traits flag.)
    // 6. The interface buckets, then the mark.
    linker.installInterfaceResolvers(this);
    linked_ = true;
}

void DispatchTable::linkSlot(uint32_t index, ScopeChain* scope, DispatchTableLinker& linker) {
    MethodInfo* method = traits_->getTraitsBindings()->method(index);
    if (base_ != nullptr && index < base_->methodCount_) {
        TraitsBindings* baseBindings = base_->traits_->getTraitsBindings();
        // If the base has methods A, B and this class has A, C, D, slot 0 is shared, slot 1
        // differs and slot 2 lies past the base, so both get new environments. The null test keeps
        // a gap present in both classes out of this branch, so it is still reported below.
        if (index < baseBindings->methodCount() && baseBindings->method(index) == method && method != nullptr) {
            setMethodEnv(index, base_->methodEnv(index));
            return;
        }
    }
    if (method != nullptr) {
        setMethodEnv(index, linker.createMethodEnv(this, method, scope));
        return;
    }
    VmCore* core = traits_->core();
    if (core->isVerbose(VmCore::kVerboseTraits)) {
        TextWriter& console = core->console();
        traits_->print(console.writeCString("WARNING: empty disp_id ").writeUint(index).writeCString(" on "))
            .writeChar('\n');
    }
}

std::size_t DispatchTable::bytesUsed() const {
    std::size_t bytes = 0;
    for (const DispatchTable* table = this; table != nullptr; table = table->base_) {
        bytes += sizeof(DispatchTable) + std::size_t{table->methodCount_} * sizeof(Slot);
        TraitsBindings* bindings = table->traits_->getTraitsBindings();
        TraitsBindings* baseBindings = table->base_ != nullptr ? table->base_->traits_->getTraitsBindings() : nullptr;
        for (uint32_t i = 0; i < bindings->methodCount(); ++i) {
            MethodInfo* method = bindings->method(i);
            if (method == nullptr) continue;
            // An inherited method is counted in the round of the table that introduced it. With A,
            // B in the base and A, C, D here, the sum holds five slots and the methods A, B, C and
            // D once each.
            if (baseBindings != nullptr && i < baseBindings->methodCount() && baseBindings->method(i) == method) continue;
            bytes += method->bytesUsed();
        }
    }
    return bytes;
}

bool DispatchTable::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        toplevel_.trace(gc);
        init_.trace(gc);
        base_.trace(gc);
        instanceTable_.trace(gc);
        traits_.trace(gc);
        for (const pelgc::GCMember<void>& bucket : interfaceBuckets_) bucket.trace(gc);
        scope_.trace(gc);
    }
    // With 600 slots, cursors 0 and 1 cover 0-249 and 250-499 and return true; cursor 2 covers
    // 500-599 and returns false, which ends the trace.
    const std::size_t first = cursor * kTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kTraceStep, methodCount_);
    for (std::size_t i = first; i < last; ++i) slots()[i].env.trace(gc);
    return last < methodCount_;
}

}  // namespace vexcore
