#include "vm/core/NameTable.h"

#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

// A new entry's version: one above the highest, so that the first definition lowers it.
constexpr uint32_t kFreshApiWord = static_cast<uint32_t>(ApiVersions::kHighestVersion + 1) << 1;
constexpr uint32_t kFirstStep = 7;

// The entry's namespace is ns, or both are public-kind namespaces of the same URI and ns's
// version reaches the entry's.
bool namespaceMatches(const NameTable::Entry& entry, const Namespace* ns) {
    if (entry.ns == ns) return true;
    return ns != nullptr && entry.ns->uriWord() == ns->uriWord() && (ns->uriWord() & Namespace::kKindMask) == 0 &&
           ns->apiVersion() >= entry.apiVersion();
}

bool matchesAnyMember(const NameTable::Entry& entry, const NamespaceSet* set) {
    for (int32_t i = 0; i < set->count(); ++i) {
        if (namespaceMatches(entry, set->at(i))) return true;
    }
    return false;
}

}  // namespace

const NameTable::Entry NameTable::kNotFoundEntry = {nullptr, nullptr, 0, 0, 0};
const NameTable::Entry NameTable::kAmbiguousEntry = {nullptr, nullptr, NameTable::kAmbiguous, 0, 0};

NameTable* NameTable::create(pelgc::GC* gc, int32_t capacity) {
    // Entries are 32 bytes: a table stays below 2^32 bytes.
    if (capacity > (1 << 26)) pelgc::GCHeap::abortObjectTooLarge();
    auto* table = new (gc, pelgc::GC::kZero | pelgc::GC::kContainsPointers) NameTable();
    table->capacity_ = static_cast<int32_t>(NumericUtil::roundUpPowerOfTwo(capacity));
    table->entries_ = table->allocateEntries(table->capacity_);
    return table;
}

NameTable::Entry* NameTable::allocateEntries(int32_t capacity) {
    auto* entries = static_cast<Entry*>(gc()->alloc(static_cast<std::size_t>(capacity) * sizeof(Entry),
                                                    pelgc::GC::kZero | pelgc::GC::kContainsPointers));
    std::uninitialized_value_construct_n(entries, capacity);
    return entries;
}

uint32_t NameTable::firstSlot(const String* name) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name) >> 3) & 0x0FFFFFFF &
           static_cast<uint32_t>(capacity_ - 1);
}

// The top six bits of the address's Fibonacci product: every address bit above the alignment picks
// the bit, unlike the low bits firstSlot takes.
uint64_t NameTable::filterBit(const String* name) {
    return uint64_t{1} << ((reinterpret_cast<uintptr_t>(name) * uint64_t{0x9E3779B97F4A7C15}) >> 58);
}

void NameTable::add(String* name, Namespace* ns, uintptr_t value) {
    if (int64_t{count_} * 5 + 5 >= int64_t{capacity_} * 4) grow();
    nameFilter_ |= filterBit(name);

    const uint32_t mask = static_cast<uint32_t>(capacity_ - 1);
    uint32_t slot = firstSlot(name);
    bool passedOtherUri = false;
    Entry* entry = nullptr;
    for (uint32_t step = kFirstStep;; slot = (slot + step++) & mask) {
        entry = &entries_[slot];
        // 1. An empty slot: a new entry.
        if (entry->name == nullptr) {
            ++count_;
            entry->name = name;
            entry->ns = ns;
            entry->apiWord = kFreshApiWord | (passedOtherUri ? 1u : 0u);
            break;
        }
        // 2. The same name: the matching definition, or one of another URI to mark on both sides.
        if (entry->name == name) {
            if (namespaceMatches(*entry, ns)) break;
            if (entry->ns->uri() != ns->uri()) {
                entry->apiWord |= 1;
                passedOtherUri = true;
            }
        }
    }
    // 3. The value (it may be a tagged binding word, which the barrier stores as it is), and the
    //    smallest version of the definitions the entry holds.
    entry->value.set(gc(), value);
    const uint32_t version = static_cast<uint32_t>(ns->apiVersion());
    if (static_cast<int32_t>(version) < entry->apiVersion()) entry->apiWord = (version << 1) | (entry->apiWord & 1);
}

uintptr_t NameTable::get(const String* name, const Namespace* ns) const {
    if (!mayDefine(name)) return 0;
    const uint32_t mask = static_cast<uint32_t>(capacity_ - 1);
    uint32_t slot = firstSlot(name);
    for (uint32_t step = kFirstStep;; slot = (slot + step++) & mask) {
        const Entry& entry = entries_[slot];
        if (entry.name == nullptr) return 0;
        if (entry.name == name && namespaceMatches(entry, ns)) return entry.value;
    }
}

const NameTable::Entry& NameTable::getByNamespaceSet(const String* name, const NamespaceSet* set) const {
    if (set == nullptr || set->count() == 0 || !mayDefine(name)) return kNotFoundEntry;
    const uint32_t mask = static_cast<uint32_t>(capacity_ - 1);
    uint32_t slot = firstSlot(name);
    uint32_t step = kFirstStep;
    // 1. The first entry of the name that a member of the set matches.
    const Entry* found = nullptr;
    for (;; slot = (slot + step++) & mask) {
        const Entry& entry = entries_[slot];
        if (entry.name == nullptr) return kNotFoundEntry;
        if (entry.name == name && matchesAnyMember(entry, set)) {
            found = &entry;
            break;
        }
    }
    // 2. When the name exists under other URIs too, a second match with another value is ambiguous.
    if (found->hasOtherUri()) {
        for (slot = (slot + step++) & mask;; slot = (slot + step++) & mask) {
            const Entry& entry = entries_[slot];
            if (entry.name == nullptr) break;
            if (entry.name == name && entry.value != found->value && matchesAnyMember(entry, set)) {
                return kAmbiguousEntry;
            }
        }
    }
    return *found;
}

NameTable::Lookup NameTable::getMultiname(const Multiname& name) const {
    if (name.hasNamespaceSet()) {
        const Entry& entry = getByNamespaceSet(name.name(), name.namespaceSet());
        return {entry.value, entry.ns};
    }
    Namespace* ns = name.singleNamespace();
    const uintptr_t value = get(name.name(), ns);
    return {value, value != 0 ? ns : nullptr};
}

NameTable::Lookup NameTable::getByName(const String* name) const {
    for (int32_t slot = 0; slot < capacity_; ++slot) {
        const Entry& entry = entries_[slot];
        if (entry.name == name && name != nullptr) return {entry.value, entry.ns};
    }
    return {0, nullptr};
}

int32_t NameTable::nextIndex(int32_t i) const {
    for (int32_t slot = i < 0 ? 0 : i; slot < capacity_; ++slot) {
        if (entries_[slot].name != nullptr) return slot + 1;
    }
    return 0;
}

void NameTable::grow() {
    // Re-insert every entry at its probe position in an array of twice the capacity, then free the
    // old array at once.
    if (capacity_ >= (1 << 26)) pelgc::GCHeap::abortObjectTooLarge();
    const int32_t newCapacity = capacity_ * 2;
    Entry* grown = allocateEntries(newCapacity);
    Entry* old = entries_;
    const int32_t oldCapacity = capacity_;
    entries_ = grown;
    capacity_ = newCapacity;
    const uint32_t mask = static_cast<uint32_t>(newCapacity - 1);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].name == nullptr) continue;
        uint32_t slot = firstSlot(old[i].name);
        for (uint32_t step = kFirstStep; grown[slot].name != nullptr; slot = (slot + step++) & mask) {
        }
        // The entry moves: the new slot takes the counts, the old array gives them back.
        Entry& moved = grown[slot];
        moved.name = old[i].name;
        moved.ns = old[i].ns;
        moved.value.set(gc(), old[i].value);
        moved.apiWord = old[i].apiWord;
        old[i].name = nullptr;
        old[i].ns = nullptr;
    }
    gc()->free(old);
}

}  // namespace vexcore
