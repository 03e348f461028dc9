/*
 * Keeps captured scope values in slots that lie directly behind the chain object, in the same
 * allocation. The type list rules the counts: its full size fixes how many slots exist, and its
 * size how many take part in copying and in the held check. Creation makes the slots and copies
 * values from another chain, the creator stores the rest through setScope, and every store or copy
 * drops the cached held answer.
 */
#include "vm/core/ScopeChain.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScopeTypeList.h"

namespace vexcore {

ScopeChain* ScopeChain::create(pelgc::GC* gc, DispatchTable* vtable, BlockEnv* blockEnv, ScopeTypeList* types,
                               const ScopeChain* outer, Namespace* defaultXmlNamespace) {
    // With a list of size 2 and full size 3 there are three slots; an outer chain of size 2 fills
    // slots 0 and 1, and slot 2 stays null until setScope.
    const int32_t count = types->fullSize();
    void* memory = gc->allocExtra(sizeof(ScopeChain), static_cast<std::size_t>(count) * sizeof(AtomMember),
                                  GCObject::kDefaultFlags);
    auto* chain = ::new (memory) ScopeChain(vtable, blockEnv, types, defaultXmlNamespace, count);
    if (outer != nullptr) chain->copyValues(gc, outer, outer->size());
    return chain;
}

ScopeChain* ScopeChain::withDispatchTable(pelgc::GC* gc, DispatchTable* vtable, BlockEnv* blockEnv,
                                          ScopeTypeList* types) {
    if (vtable == vtable_ && blockEnv == blockEnv_) return this;
    if (types == nullptr) types = types_->withOwner(gc, vtable->traits());
    // No outer chain is passed, so the copy below is the only one and its count comes from the new
    // type list.
    ScopeChain* chain = create(gc, vtable, blockEnv, types, nullptr, defaultXmlNamespace_);
    chain->copyValues(gc, this, types->size());
    return chain;
}

ScopeChain::ScopeChain(DispatchTable* vtable, BlockEnv* blockEnv, ScopeTypeList* types, Namespace* defaultXmlNamespace,
                       int32_t valueCount)
    : vtable_(vtable), blockEnv_(blockEnv), types_(types), defaultXmlNamespace_(defaultXmlNamespace),
      valueCount_(valueCount) {
    std::uninitialized_default_construct_n(values(), valueCount_);
}

// The slots are not declared members, so without this call their counted references would not be
// released.
ScopeChain::~ScopeChain() { std::destroy_n(values(), valueCount_); }

void ScopeChain::copyValues(pelgc::GC* gc, const ScopeChain* source, int32_t count) {
    // Never more than either chain holds.
    count = std::min({count, valueCount_, source->valueCount_});
    for (int32_t i = 0; i < count; ++i) values()[i].set(gc, source->values()[i]);
    everyScopeHeld_ = kUnknown;
}

void ScopeChain::setScope(pelgc::GC* gc, int32_t index, Atom value) {
    assert(index >= 0 && index < valueCount_ && "scope index out of range");
    values()[index].set(gc, value);
    everyScopeHeld_ = kUnknown;
}

void ScopeChain::findWhetherEveryScopeHeld() const {
    // Reads only the first size() values: a null in the slot beyond them does not count, and a
    // chain of size 0 is held.
    everyScopeHeld_ = kHeld;
    for (int32_t i = 0; i < size(); ++i) {
        if (isNullOrUndefinedAtom(scope(i))) everyScopeHeld_ = 0;
    }
}

bool ScopeChain::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    gc->traceObject(vtable_);
    gc->traceObject(blockEnv_);
    gc->traceObject(types_);
    defaultXmlNamespace_.trace(gc);
    for (int32_t i = 0; i < valueCount_; ++i) values()[i].trace(gc);
    return false;
}

}  // namespace vexcore
