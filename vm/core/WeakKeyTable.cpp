#include "vm/core/WeakKeyTable.h"

namespace vexcore {

WeakKeyTable* WeakKeyTable::create(pelgc::GC* gc, int32_t capacity) {
    auto* holder = new (gc) WeakKeyTable();
    holder->table().init(gc, capacity);
    holder->table().setWeakKeyWords();
    return holder;
}

int32_t WeakKeyTable::nextIndex(int32_t index) {
    // A new enumeration starts without the entries that died since the last one.
    if (index == 0) pruneDeadKeys();
    // Keys that die while it runs are passed over; deleting them now would renumber the entries
    // still to come.
    int32_t next = table().nextIndex(index);
    while (next != 0 && WeakAtom::isDead(table().keyAt(next))) next = table().nextIndex(next);
    return next;
}

void WeakKeyTable::put(Atom key, Atom value, ErrorClass* outOfMemoryError) {
    const Atom weak = weakKey(key);
    // Growth purges deleted entries; dead ones are made deleted first so that they go with them.
    if (WeakAtom::putWouldGrow(table(), weak)) pruneDeadKeys();
    table().put(weak, value, outOfMemoryError);
}

Atom WeakKeyTable::get(Atom key) { return table().get(weakKey(key)); }

Atom WeakKeyTable::remove(Atom key) { return table().remove(weakKey(key)); }

bool WeakKeyTable::contains(Atom key) { return table().contains(weakKey(key)); }

Atom WeakKeyTable::keyAt(int32_t index) const {
    const Atom key = WeakAtom::resolve(table().keyAt(index));
    return key == kNoAtom ? kUndefinedAtom : key;
}

int32_t WeakKeyTable::pruneDeadKeys() { return WeakAtom::removeDeadEntries(table(), WeakAtom::Part::kKey); }

}  // namespace vexcore
