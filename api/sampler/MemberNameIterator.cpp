#include "api/sampler/MemberNameIterator.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/NameTable.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/runtime/Toplevel.h"
#include "vm/sampler/SamplerClassKeys.h"
#include "vm/workers/WrapperTable.h"
#include "vm/xml/QNameClass.h"
#include "vm/xml/QNameObject.h"

namespace vexcore {

ClassClosure* MemberNameIterator_createClass(DispatchTable* classTable) {
    return WrapperTable::createRegisteredClass(classTable, &MemberNameIterator::createInstance, &SamplerClassKeys::kMemberNameIterator);
}

MemberNameIterator::MemberNameIterator(DispatchTable* vtable, ScriptObject* delegate)
    : ScriptObject(vtable, delegate) {}

ScriptObject* MemberNameIterator::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MemberNameIterator(instances, nullptr);
}

void MemberNameIterator::begin(Traits* traits) {
    bindings_ = traits != nullptr ? traits->getTraitsBindings() : nullptr;
}

int32_t MemberNameIterator::nextNameIndex(int32_t index) {
    // Positions are 1-based entry numbers of the current table; the walk goes on in the base's table.
    while (bindings_ != nullptr) {
        const int32_t next = bindings_->names()->nextIndex(index);
        if (next != 0) return next;
        bindings_ = bindings_->base();
        index = 0;
    }
    return 0;
}

Atom MemberNameIterator::nextName(int32_t /*index*/) {
    bindings_ = nullptr;
    return kUndefinedAtom;
}

Atom MemberNameIterator::nextValue(int32_t index) {
    if (bindings_ == nullptr || index <= 0) return kUndefinedAtom;
    const NameTable::Entry& entry = bindings_->names()->entryAt(index);
    auto& qnameClass =
        static_cast<QNameClass&>(*static_cast<Toplevel&>(toplevel()).builtinClass(BuiltinClassId::QName));
    return qnameClass.make(entry.name, entry.ns, false)->toAtom();
}

bool MemberNameIterator::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) bindings_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

}  // namespace vexcore
