#include "vm/core/WeakValueTable.h"

namespace vexcore {

WeakValueTable* WeakValueTable::create(pelgc::GC* gc, int32_t capacity) {
    auto* holder = new (gc) WeakValueTable();
    holder->table().init(gc, capacity);
    return holder;
}

int32_t WeakValueTable::nextIndex(int32_t index) {
    // A new enumeration starts without the entries whose value died since the last one.
    if (index == 0) pruneDeadValues();
    return table().nextIndex(index);
}

void WeakValueTable::put(Atom key, Atom value, ErrorClass* outOfMemoryError) {
    // Growth purges deleted entries; dead ones are made deleted first so that they go with them.
    if (WeakAtom::putWouldGrow(table(), key)) pruneDeadValues();
    table().put(key, WeakAtom::makeWeak(gc(), value), outOfMemoryError);
}

Atom WeakValueTable::get(Atom key) {
    const Atom stored = table().get(key);
    if (!WeakAtom::isDead(stored)) return WeakAtom::resolve(stored);
    // The value was collected: the entry goes.
    (void)table().remove(key);
    return kUndefinedAtom;
}

Atom WeakValueTable::remove(Atom key) {
    const Atom stored = table().remove(key);
    return WeakAtom::isDead(stored) ? kUndefinedAtom : WeakAtom::resolve(stored);
}

bool WeakValueTable::contains(Atom key) {
    if (!table().contains(key)) return false;
    if (!WeakAtom::isDead(table().get(key))) return true;
    (void)table().remove(key);
    return false;
}

Atom WeakValueTable::valueAt(int32_t index) const {
    const Atom stored = table().valueAt(index);
    return WeakAtom::isDead(stored) ? kUndefinedAtom : WeakAtom::resolve(stored);
}

int32_t WeakValueTable::pruneDeadValues() {
    return WeakAtom::removeDeadEntries(table(), WeakAtom::Part::kValue);
}

}  // namespace vexcore
