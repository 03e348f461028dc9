#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCWordMember.h"

namespace vexcore {

class Multiname;
class Namespace;
class NamespaceSet;
class String;

// A hash table from qualified names (interned local name, namespace) to a value word: a binding
// word, a class's traits or a script's initialiser. Public definitions are API-versioned: an entry
// made for a public namespace is found through any public namespace object of the same URI whose
// version is at least the entry's.
//
// Open addressing over a power-of-two capacity (at least 2), probed from the name's address with a
// step that starts at 7 and grows by one; the table grows before it would be 80 % full and never
// shrinks. Names and namespaces compare by identity. A 64-bit filter of the names defined (one bit
// each, picked from the name's address) answers most lookups of a name the table lacks without a
// probe: a class's bindings asked for a dynamic property's name, whose misses walk several slots.
class NameTable final : public pelgc::GCObject {
public:
    // One slot: 32 bytes. The API word holds in bit 0 that the name also exists with another URI,
    // in bits 1 and up the smallest API version among the definitions stored in this entry.
    // Name and namespace hold counted references. The collected fields are members, so every store
    // runs the barrier of the entry array.
    struct Entry {
        pelgc::GCMember<String> name;  // null: empty slot
        pelgc::GCMember<Namespace> ns;
        // A binding word, or a pointer to a collected object.
        pelgc::GCWordMember value;
        uint32_t apiWord;
        uint32_t unused;

        [[nodiscard]] int32_t apiVersion() const { return static_cast<int32_t>(apiWord >> 1); }
        [[nodiscard]] bool hasOtherUri() const { return (apiWord & 1) != 0; }
    };
    static_assert(sizeof(Entry) == 32);

    // The value of a namespace-set lookup that finds more than one definition.
    static constexpr uintptr_t kAmbiguous = ~uintptr_t{0};
    // Lookups by namespace set answer these when nothing or more than one definition matches.
    static const Entry kNotFoundEntry;
    static const Entry kAmbiguousEntry;

    // A (value, namespace) answer.
    struct Lookup {
        uintptr_t value;
        Namespace* ns;
    };

    // An empty table; the capacity is rounded up to a power of two of at least 2.
    [[nodiscard]] static NameTable* create(pelgc::GC* gc, int32_t capacity);

    // Defines (name, ns) as value, replacing the value of a matching definition.
    void add(String* name, Namespace* ns, uintptr_t value);
    // The value defined for (name, ns), or 0.
    [[nodiscard]] uintptr_t get(const String* name, const Namespace* ns) const;
    // The entry of the one definition of name under a member of set, kNotFoundEntry or kAmbiguousEntry.
    [[nodiscard]] const Entry& getByNamespaceSet(const String* name, const NamespaceSet* set) const;
    // By the multiname's set or single namespace; the namespace is the one found (null for none).
    [[nodiscard]] Lookup getMultiname(const Multiname& name) const;
    // The first entry with that name in any namespace, in slot order.
    [[nodiscard]] Lookup getByName(const String* name) const;

    // Enumeration: the 1-based index of the first occupied slot at or after slot i, 0 at the end.
    [[nodiscard]] int32_t nextIndex(int32_t i) const;
    // The entry of a 1-based index that nextIndex answered.
    [[nodiscard]] const Entry& entryAt(int32_t index) const { return entries()[index - 1]; }

    [[nodiscard]] int32_t count() const { return count_; }
    [[nodiscard]] int32_t capacity() const { return capacity_; }

private:
    NameTable() = default;

    [[nodiscard]] Entry* entries() const { return entries_.get(); }
    [[nodiscard]] uint32_t firstSlot(const String* name) const;
    // The name's bit in the filter of defined names.
    [[nodiscard]] static uint64_t filterBit(const String* name);
    // False when no definition of name can be in the table.
    [[nodiscard]] bool mayDefine(const String* name) const { return (nameFilter_ & filterBit(name)) != 0; }
    // An array of capacity empty entries on the collected heap (scanned conservatively, which also
    // keeps tagged binding words safe).
    [[nodiscard]] Entry* allocateEntries(int32_t capacity);
    void grow();

    pelgc::GCMember<Entry> entries_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    uint64_t nameFilter_ = 0;
};

}  // namespace vexcore
