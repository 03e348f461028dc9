#include "vm/containers/DictionaryObject.h"

#include "platform/gc/GC.h"
#include "vm/core/AtomTableHolder.h"
#include "vm/core/Traits.h"
#include "vm/core/WeakKeyTable.h"

namespace vexcore {

namespace {

// A new table starts with room for this many pairs.
constexpr int32_t kInitialCapacity = 2;

// Keys below this word are no entries: empty, deleted, or an index past the end.
constexpr Atom kFirstEntryKey = 5;

}  // namespace

DictionaryObject::DictionaryObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

AtomTableHolder*& DictionaryObject::tableField() const {
    auto* bytes = reinterpret_cast<char*>(const_cast<DictionaryObject*>(this));
    return *reinterpret_cast<AtomTableHolder**>(bytes + traits()->dynamicTableOffset());
}

void DictionaryObject::replaceTable(AtomTableHolder* table) {
    // A table it replaces gives its references back when the collector finalises it.
    gc()->writeBarrier(this, &tableField(), table);
}

void DictionaryObject::init(bool weakKeys) {
    pelgc::GC* heap = gc();
    replaceTable(weakKeys ? WeakKeyTable::create(heap, kInitialCapacity)
                          : AtomTableHolder::create(heap, kInitialCapacity));
}

AtomTableHolder* DictionaryObject::dictionaryTable() {
    if (tableField() == nullptr) replaceTable(AtomTableHolder::create(gc(), kInitialCapacity));
    return tableField();
}

bool DictionaryObject::hasWeakKeys() { return dictionaryTable()->weakKeys(); }

// ---- Properties ----------------------------------------------------------------------------------------

Atom DictionaryObject::getAtomProperty(Atom name) {
    // An object key is looked up here only: the prototype chain holds no object keys.
    if (isObjectKey(name)) return dictionaryTable()->get(name);
    return ScriptObject::getAtomProperty(name);
}

void DictionaryObject::setAtomProperty(Atom name, Atom value) {
    if (isObjectKey(name)) {
        dictionaryTable()->put(name, value);
        return;
    }
    ScriptObject::setAtomProperty(name, value);
}

bool DictionaryObject::deleteAtomProperty(Atom name) {
    if (isObjectKey(name)) {
        (void)dictionaryTable()->remove(name);
        return true;
    }
    return ScriptObject::deleteAtomProperty(name);
}

bool DictionaryObject::hasAtomProperty(Atom name) {
    if (isObjectKey(name)) return dictionaryTable()->contains(name);
    return ScriptObject::hasAtomProperty(name);
}

// ---- Enumeration ---------------------------------------------------------------------------------------

int32_t DictionaryObject::nextNameIndex(int32_t index) {
    // A weak-keyed table passes over (and drops) the entries whose key died.
    return dictionaryTable()->nextIndex(index);
}

Atom DictionaryObject::nextName(int32_t index) {
    AtomTableHolder* table = dictionaryTable();
    if (table->table().keyAt(index) < kFirstEntryKey) return kNullStringAtom;
    // A weak key reads as its object, or undefined when the object died since the index was made.
    if (table->weakKeys()) return static_cast<WeakKeyTable*>(table)->keyAt(index);
    return table->table().keyAt(index);
}

Atom DictionaryObject::nextValue(int32_t index) {
    AtomTable& table = dictionaryTable()->table();
    if (table.keyAt(index) < kFirstEntryKey) return kNullStringAtom;
    return table.valueAt(index);
}

}  // namespace vexcore
