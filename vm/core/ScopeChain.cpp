#include "vm/core/ScopeChain.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/core/VmCore.h"

namespace vexcore {

ScopeChain* ScopeChain::create(pelgc::GC* gc, DispatchTable* vtable, BlockEnv* blockEnv, ScopeTypeList* types,
                               const ScopeChain* outer, Namespace* defaultXmlNamespace) {
    const int32_t count = types->fullSize();
    void* memory = gc->allocExtra(sizeof(ScopeChain), static_cast<std::size_t>(count) * sizeof(Atom),
                                  GCObject::kDefaultFlags);
    auto* chain = ::new (memory) ScopeChain(vtable, blockEnv, types, count);
    gc->writeBarrierRC(chain, &chain->defaultXmlNamespace_, defaultXmlNamespace);
    if (outer != nullptr) chain->copyValues(gc, outer, outer->size());
    return chain;
}

ScopeChain* ScopeChain::withDispatchTable(pelgc::GC* gc, DispatchTable* vtable, BlockEnv* blockEnv,
                                          ScopeTypeList* types) {
    if (vtable == vtable_ && blockEnv == blockEnv_) return this;
    if (types == nullptr) types = types_->withOwner(gc, vtable->traits());
    ScopeChain* chain = create(gc, vtable, blockEnv, types, nullptr, defaultXmlNamespace_);
    chain->copyValues(gc, this, types->size());
    return chain;
}

ScopeChain::~ScopeChain() {
    VmCore::atomArrayRelease(values(), valueCount_);
    pelgc::GC::clearRCSlot(&defaultXmlNamespace_);
}

void ScopeChain::copyValues(pelgc::GC* gc, const ScopeChain* source, int32_t count) {
    // Never more than either chain holds.
    count = std::min({count, valueCount_, source->valueCount_});
    for (int32_t i = 0; i < count; ++i) VmCore::atomWriteBarrier(gc, this, &values()[i], source->values()[i]);
}

void ScopeChain::setScope(pelgc::GC* gc, int32_t index, Atom value) {
    assert(index >= 0 && index < valueCount_ && "scope index out of range");
    VmCore::atomWriteBarrier(gc, this, &values()[index], value);
}

bool ScopeChain::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    gc->traceObject(vtable_);
    gc->traceObject(blockEnv_);
    gc->traceObject(types_);
    gc->traceObject(defaultXmlNamespace_);
    for (int32_t i = 0; i < valueCount_; ++i) gc->traceAtom(values()[i]);
    return false;
}

}  // namespace vexcore
