#include "vm/runtime/NativeWrapperTable.h"

#include <cassert>

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

namespace {

// Weak references are stored with the double tag; the table takes no double values, so the tag alone
// tells the weak form apart.
[[nodiscard]] pelgc::GCWeakRef* weakRefOf(Atom stored) { return static_cast<pelgc::GCWeakRef*>(atomPointer(stored)); }

}  // namespace

NativeWrapperTable* NativeWrapperTable::create(pelgc::GC* gc, int32_t capacity) {
    auto* table = new (gc) NativeWrapperTable(gc);
    table->table().init(gc, capacity);
    return table;
}

Atom NativeWrapperTable::makeWeak(Atom value) const {
    assert(isObjectAtom(value) || (!isCountedAtom(value) && !isDoubleAtom(value)));
    if (!isObjectAtom(value)) return value;
    pelgc::GCWeakRef* ref = gc_->getWeakRef(atomPointer(value));
    // An object the running sweep is about to free is already gone for this table.
    if (ref == gc_->emptyWeakRef()) return kUndefinedAtom;
    return pointerAtom(ref, kDoubleTag);
}

Atom NativeWrapperTable::resolve(Atom stored) {
    if (!isDoubleAtom(stored)) return stored;
    auto* object = weakRefOf(stored)->get<ScriptObject>();
    return object == nullptr ? kUndefinedAtom : object->toAtom();
}

bool NativeWrapperTable::isDeadWeakValue(Atom stored) {
    return isDoubleAtom(stored) && weakRefOf(stored)->get() == nullptr;
}

void NativeWrapperTable::put(Atom key, Atom value, ErrorClass* outOfMemoryError) {
    const Atom stored = makeWeak(value);
    if (stored == kUndefinedAtom && value != kUndefinedAtom) {
        (void)remove(key);
        return;
    }
    // A new key that would make the table grow first gives the room of dead entries back.
    AtomTable& atoms = table();
    const bool isNewKey = !atoms.contains(key);
    if (isNewKey && atoms.isInitialized() &&
        5 * static_cast<uint64_t>(atoms.size()) + 5 >= 2 * static_cast<uint64_t>(atoms.atomWords())) {
        (void)pruneDeadValues();
    }
    atoms.put(key, stored, outOfMemoryError);
}

Atom NativeWrapperTable::get(Atom key) {
    const Atom stored = table().get(key);
    if (!isDeadWeakValue(stored)) return resolve(stored);
    (void)table().remove(key);
    return kUndefinedAtom;
}

Atom NativeWrapperTable::remove(Atom key) { return resolve(table().remove(key)); }

int32_t NativeWrapperTable::pruneDeadValues() {
    AtomTable& atoms = table();
    if (!atoms.isInitialized()) return 0;
    const Atom* words = atoms.pairs()->words();
    int32_t removed = 0;
    // Removal only marks entries deleted, so the pair array stays in place while it is walked.
    for (uint32_t word = 0; word < atoms.atomWords(); word += 2) {
        const Atom key = words[word];
        if (key == kNoAtom || key == AtomTable::kDeletedKey || !isDeadWeakValue(words[word + 1])) continue;
        (void)atoms.remove(key);
        ++removed;
    }
    return removed;
}

}  // namespace vexcore
