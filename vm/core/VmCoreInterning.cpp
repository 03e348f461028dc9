// The core's string intern table: one table for every string of the core, so that equal texts
// are one String and names compare by pointer.
//
// Open addressing over a power-of-two capacity in system memory. The probe starts at the text's
// hash and steps 7, 8, 9, ...; slots hold null (empty), the deleted marker 1 (a string that died
// in a collection) or a String; each live slot's string hash is kept beside the slots, so that a
// probe reads no other string. The table is weak: the presweep drops the strings that die.

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCPageHeader.h"
#include "platform/gc/SystemAlloc.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/String.h"
#include "vm/core/StringTexts.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

constexpr uintptr_t kDeletedMarker = 1;
constexpr uint32_t kStringProbeFirstStep = 7;

bool isDeleted(const void* entry) { return reinterpret_cast<uintptr_t>(entry) == kDeletedMarker; }

bool isLive(const void* entry) { return reinterpret_cast<uintptr_t>(entry) > kDeletedMarker; }

bool isMarked(const void* object) { return (pelgc::GC::objectBits(object) & pelgc::ObjectBits::kMarked) != 0; }

// Whether count bytes at a and b are equal. Names are mostly short: up to 16 bytes compare as two
// overlapping words each way inline, longer texts by memcmp.
bool sameBytes(const uint8_t* a, const char* b, std::size_t count) {
    const auto word = [](const void* at, auto width) {
        decltype(width) value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    if (count > 16) return std::memcmp(a, b, count) == 0;
    if (count >= 8) {
        return ((word(a, uint64_t{}) ^ word(b, uint64_t{})) |
                (word(a + count - 8, uint64_t{}) ^ word(b + count - 8, uint64_t{}))) == 0;
    }
    if (count >= 4) {
        return ((word(a, uint32_t{}) ^ word(b, uint32_t{})) |
                (word(a + count - 4, uint32_t{}) ^ word(b + count - 4, uint32_t{}))) == 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i] != static_cast<uint8_t>(b[i])) return false;
    }
    return true;
}

// Lookup keys: a text given as Latin-1 bytes, UTF-16 units or a String; all hash a text alike, as
// String::tableHash does (well mixed, so that texts that end alike do not crowd one stretch of the
// table).
struct Latin1Key {
    const char* bytes;
    int32_t length;
    [[nodiscard]] uint32_t hash() const {
        return mixStringHash(String::hashLatin1(reinterpret_cast<const uint8_t*>(bytes), length));
    }
    // 8-bit text compares as bytes here, without a call for a short text.
    [[nodiscard]] bool matches(const String* s) const {
        if (s->length() != length) return false;
        if (s->is8Bit()) return sameBytes(s->text8(), bytes, static_cast<std::size_t>(length));
        return s->equalsLatin1(bytes, length);
    }
};

struct Utf16Key {
    const char16_t* units;
    int32_t length;
    [[nodiscard]] uint32_t hash() const { return mixStringHash(String::hashUTF16(units, length)); }
    [[nodiscard]] bool matches(const String* s) const { return s->length() == length && s->equalsUTF16(units, length); }
};

struct StringKey {
    const String* string;
    [[nodiscard]] uint32_t hash() const { return string->tableHash(); }
    // An 8-bit string's text compares as the Latin-1 key's bytes do, without a call when short.
    [[nodiscard]] bool matches(const String* s) const {
        if (s == string) return true;
        if (string->is8Bit()) return Latin1Key{reinterpret_cast<const char*>(string->text8()), string->length()}.matches(s);
        return s->equals(string);
    }
};

struct ProbeResult {
    uint32_t slot;
    bool found;
};

// The slot of the string equal to key, else the first deleted marker passed, else the empty slot
// that ended the probe. The step sequence visits every slot within 2 * capacity probes. The probe
// reads the hashes kept beside the slots (0 only in an empty slot, since a string's table hash is
// never 0) and reads a slot and its string only where the hash is the key's. A probe that ends
// without the string walks the slots it passed again for a deleted marker, when the table holds any.
template <typename Key>
ProbeResult probeStrings(void* const* slots, const uint32_t* hashes, int32_t capacity, int32_t deleted,
                         const Key& key) {
    const uint32_t mask = static_cast<uint32_t>(capacity - 1);
    const uint32_t hash = key.hash();
    const uint32_t start = hash & mask & 0x7FFFFFFF;
    const int64_t limit = int64_t{2} * capacity;
    uint32_t slot = start;
    uint32_t step = kStringProbeFirstStep;
    int64_t passed = 0;
    for (; passed < limit; ++passed, slot = (slot + step++) & mask) {
        const uint32_t kept = hashes[slot];
        if (kept == 0) break;
        if (kept == hash && isLive(slots[slot]) && key.matches(static_cast<const String*>(slots[slot]))) {
            return {slot, true};
        }
    }
    if (deleted > 0) {
        uint32_t again = start;
        step = kStringProbeFirstStep;
        for (int64_t probes = 0; probes < passed; ++probes, again = (again + step++) & mask) {
            if (isDeleted(slots[again])) return {again, false};
        }
    }
    if (passed == limit) pelgc::GC::consistencyAbort("the intern table has no free slot");
    return {slot, false};
}

// The first empty slot on a probe that starts at start (for rehashing, where no entry is equal).
uint32_t firstEmptySlot(void* const* slots, int32_t capacity, uint32_t start) {
    const uint32_t mask = static_cast<uint32_t>(capacity - 1);
    uint32_t slot = start & mask & 0x7FFFFFFF;
    for (uint32_t step = kStringProbeFirstStep; slots[slot] != nullptr; slot = (slot + step++) & mask) {
    }
    return slot;
}

// A zeroed block of capacity slots followed by their capacity hashes.
void** allocateSlotsWithHashes(int32_t capacity) {
    if (capacity < 0 || capacity >= VmCore::kInternCapacityLimit) pelgc::GCHeap::abortObjectTooLarge();
    return static_cast<void**>(pelgc::systemAlloc(
        static_cast<std::size_t>(capacity) * (sizeof(void*) + sizeof(uint32_t)), pelgc::kSystemAllocZero));
}

}  // namespace

// ---- Table upkeep -----------------------------------------------------------------------------------

void VmCore::growStringTableIfNeeded() {
    InternTable& table = stringTable_;
    if (int64_t{table.capacity} * 4 >= (int64_t{table.live} + table.deleted) * 5 + 5) return;
    // Double when the live strings need it; otherwise the same size only purges deleted markers.
    rehashStringTable(table.capacity < int64_t{table.live} * 2 ? table.capacity * 2 : table.capacity);
}

void VmCore::rehashStringTable(int32_t newCapacity) {
    InternTable& table = stringTable_;
    void** slots = allocateSlotsWithHashes(newCapacity);
    auto* hashes = reinterpret_cast<uint32_t*>(slots + newCapacity);
    for (int32_t i = 0; i < table.capacity; ++i) {
        void* entry = table.slots[i];
        if (!isLive(entry)) continue;
        const uint32_t slot = firstEmptySlot(slots, newCapacity, table.hashes[i]);
        slots[slot] = entry;
        hashes[slot] = table.hashes[i];
    }
    pelgc::systemFree(table.slots);
    table.slots = slots;
    table.hashes = hashes;
    table.capacity = newCapacity;
    table.deleted = 0;
    ++stringTableGeneration_;
}

void VmCore::insertInterned(int32_t slot, String* string) {
    InternTable& table = stringTable_;
    if (isDeleted(table.slots[slot])) --table.deleted;
    ++table.live;
    string->incrementRef();
    table.slots[slot] = string;
    table.hashes[slot] = string->tableHash();
    string->markInterned();
}

template <typename Key, typename Make>
String* VmCore::internKey(const Key& key, Make&& make) {
    growStringTableIfNeeded();
    ProbeResult probe =
        probeStrings(stringTable_.slots, stringTable_.hashes, stringTable_.capacity, stringTable_.deleted, key);
    if (probe.found) return static_cast<String*>(stringTable_.slots[probe.slot]);

    // Making the string may allocate, and a collection may rehash the table meanwhile. A short
    // stretch of a long master is copied, so that the table does not keep the master alive.
    const uint32_t generation = stringTableGeneration_;
    String* made = make();
    made->pruneDependent();
    if (generation != stringTableGeneration_) {
        growStringTableIfNeeded();
        probe = probeStrings(stringTable_.slots, stringTable_.hashes, stringTable_.capacity, stringTable_.deleted, key);
        if (probe.found) return static_cast<String*>(stringTable_.slots[probe.slot]);
    }
    insertInterned(static_cast<int32_t>(probe.slot), made);
    return made;
}

template <typename Key>
String* VmCore::findKey(const Key& key) {
    growStringTableIfNeeded();
    const ProbeResult probe =
        probeStrings(stringTable_.slots, stringTable_.hashes, stringTable_.capacity, stringTable_.deleted, key);
    return probe.found ? static_cast<String*>(stringTable_.slots[probe.slot]) : nullptr;
}

void VmCore::presweep() {
    // 1. Strings that die leave a deleted marker, so that probes still pass over their slot; the
    //    remembered answer may be one of them.
    rememberInterned(nullptr, nullptr);
    InternTable& strings = stringTable_;
    for (int32_t i = 0; i < strings.capacity; ++i) {
        if (!isLive(strings.slots[i]) || isMarked(strings.slots[i])) continue;
        pelgc::RCObject::decrementRef(static_cast<String*>(strings.slots[i]));
        strings.slots[i] = reinterpret_cast<void*>(kDeletedMarker);
        --strings.live;
        ++strings.deleted;
    }
    // 2. Namespaces that die are cleared; the table is then rebuilt at the same size so that no
    //    probe chain is broken by the holes.
    InternTable& namespaces = namespaceTable_;
    bool removed = false;
    for (int32_t i = 0; i < namespaces.capacity; ++i) {
        if (namespaces.slots[i] == nullptr || isMarked(namespaces.slots[i])) continue;
        pelgc::RCObject::decrementRef(static_cast<Namespace*>(namespaces.slots[i]));
        namespaces.slots[i] = nullptr;
        --namespaces.live;
        removed = true;
    }
    if (removed) rehashNamespaceTable(namespaces.capacity);

    // 3. The regular-expression cache starts over.
    regexCache_.clear();
}

// ---- Interning --------------------------------------------------------------------------------------

String* VmCore::internString(String* string) {
    if (string == nullptr || string->isInterned()) return string;
    if (string == internedFrom_) return internedCopy_;
    String* copy = internKey(StringKey{string}, [string] { return string; });
    if (copy != string && !string->isAppendable()) rememberInterned(string, copy);
    return copy;
}

void VmCore::rememberInterned(String* from, String* copy) {
    if (from != nullptr) from->incrementRef();
    String* previous = std::exchange(internedFrom_, from);
    internedCopy_ = copy;
    if (previous != nullptr) pelgc::RCObject::decrementRef(previous);
}

String* VmCore::internConstantStringLatin1(const char* text) {
    const int32_t length = checkedStrlen(text);
    return internKey(Latin1Key{text, length}, [&] { return String::createLatin1(this, text, length, -1, true); });
}

String* VmCore::internStringLatin1(const char* bytes, int32_t length) {
    if (bytes == nullptr) return emptyString();
    if (length < 0) length = checkedStrlen(bytes);
    return internKey(Latin1Key{bytes, length}, [&] { return String::createLatin1(this, bytes, length); });
}

String* VmCore::internStringUTF8(const char* text, int32_t length, bool constant, bool strict) {
    if (text == nullptr) return emptyString();
    if (length < 0) length = checkedStrlen(text);
    // 7-bit text is its own Latin-1 form and is looked up without making a string.
    const bool sevenBit = std::all_of(text, text + length, [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (sevenBit) {
        return internKey(Latin1Key{text, length},
                         [&] { return String::createLatin1(this, text, length, -1, constant); });
    }
    String* decoded = String::createUTF8(this, text, length, -1, false, strict);
    return decoded != nullptr ? internString(decoded) : nullptr;
}

String* VmCore::internStringUTF16(const char16_t* units, int32_t length) {
    if (units == nullptr) return emptyString();
    if (length < 0) length = wideStrlen(units);
    return internKey(Utf16Key{units, length}, [&] { return String::createUTF16(this, units, length); });
}

String* VmCore::internSubstring(String* string, int32_t start, int32_t end) {
    start = std::clamp(start, 0, string->length());
    end = std::clamp(end, start, string->length());
    auto make = [&] { return string->substring(start, end); };
    if (string->is8Bit()) {
        return internKey(Latin1Key{reinterpret_cast<const char*>(string->text8()) + start, end - start}, make);
    }
    return internKey(Utf16Key{string->text16() + start, end - start}, make);
}

String* VmCore::internInt(int32_t value) {
    const auto text = NumericUtil::int32ToText(value, false);
    return internStringLatin1(text.data(), static_cast<int32_t>(text.length()));
}

String* VmCore::internUint(uint32_t value) {
    if (value > 0x7FFFFFFF) return internDouble(value);
    return internInt(static_cast<int32_t>(value));
}

String* VmCore::internDouble(double value) {
    const auto text = NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, value);
    return internStringLatin1(text.data(), static_cast<int32_t>(text.length()));
}

String* VmCore::findInternedUint(uint32_t value) {
    if (value > 0x7FFFFFFF) {
        const auto text = NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, value);
        return findKey(Latin1Key{text.data(), static_cast<int32_t>(text.length())});
    }
    const auto text = NumericUtil::int32ToText(static_cast<int32_t>(value), true);
    return findKey(Latin1Key{text.data(), static_cast<int32_t>(text.length())});
}

String* VmCore::findInternedUTF8(const char* text, int32_t length) {
    if (text == nullptr) return findKey(Latin1Key{"", 0});
    if (length < 0) length = checkedStrlen(text);
    const bool sevenBit = std::all_of(text, text + length, [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (sevenBit) return findKey(Latin1Key{text, length});
    // Other text is decoded into a temporary string first; nothing is inserted.
    const String* decoded = String::createUTF8(this, text, length);
    return findKey(StringKey{decoded});
}

}  // namespace vexcore
