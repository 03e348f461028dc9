#include "player/core/ToplevelApiClasses.h"

#include "platform/gc/GC.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/NativeClassTable.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

ToplevelApiClasses* ToplevelApiClasses::of(const vexcore::Toplevel& toplevel) {
    // Only this layer attaches per-toplevel records, and only these.
    return static_cast<ToplevelApiClasses*>(toplevel.hostExtension());
}

void ToplevelApiClasses::resolve(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block) {
    toplevel_ = &toplevel;
    apiBlock_ = block;
    byIndex_ = vexcore::NativeClassTable::create(toplevel.core()->gc(), block->pool(), this, &resolveByIndex);
    named_.resolve(toplevel, block);
}

vexcore::ClassClosure* ToplevelApiClasses::classAt(uint32_t index) {
    if (byIndex_ == nullptr || index >= apiBlock_->pool()->classCount()) return nullptr;
    return byIndex_->lookupClass(static_cast<int32_t>(index));
}

vexcore::ClassClosure* ToplevelApiClasses::resolveByIndex(void* owner, vexcore::Traits* instanceTraits) {
    auto* self = static_cast<ToplevelApiClasses*>(owner);
    return findClassIn(*self->toplevel_, self->apiBlock_, instanceTraits->ns(), instanceTraits->name());
}

void ToplevelApiClasses::trace(pelgc::GC* gc) const {
    named_.trace(gc);
    apiBlock_.trace(gc);
    byIndex_.trace(gc);
}

}  // namespace lumio
