#pragma once

#include <cstdint>

#include "vm/core/ScriptObject.h"

namespace vexcore {

class AtomTableHolder;

// An instance of Dictionary (or of a class derived from it): a dynamic object whose property names
// may be objects. An object used as a name is the key itself, compared by identity, not its string
// form. Every other name (strings, numbers, booleans, null, undefined, namespaces) is an ordinary
// dynamic property, kept in the same table.
//
// The table is a separate collected object reached through the pointer at the traits' dynamic-table
// position (the Dictionary types carry the out-of-line table flag). It is strong, or weak-keyed: a
// weak-keyed table holds its object keys through their weak references, so being a key does not keep
// an object alive, while the values stay strongly held. Entries whose key died stay until an
// enumeration passes them or an insertion needs the table to grow.
class DictionaryObject : public ScriptObject {
public:
    DictionaryObject(DispatchTable* vtable, ScriptObject* delegate);

    // Replaces the table with a new empty one of the chosen kind.
    void init(bool weakKeys);
    // The table, made strong and empty on first use (the serialiser reads it directly).
    [[nodiscard]] AtomTableHolder* dictionaryTable();
    [[nodiscard]] bool hasWeakKeys();

    // Object names are keys of the table; every other name is the inherited dynamic property.
    Atom getAtomProperty(Atom name) override;
    void setAtomProperty(Atom name, Atom value) override;
    bool deleteAtomProperty(Atom name) override;
    [[nodiscard]] bool hasAtomProperty(Atom name) override;

    // for-in and for-each: every entry of the table, object keys as the objects themselves.
    int32_t nextNameIndex(int32_t index) override;
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;

private:
    // Only non-null objects are keys of their own.
    [[nodiscard]] static bool isObjectKey(Atom name) { return isObjectAtom(name); }
    [[nodiscard]] AtomTableHolder*& tableField() const;
    void replaceTable(AtomTableHolder* table);
};

}  // namespace vexcore
