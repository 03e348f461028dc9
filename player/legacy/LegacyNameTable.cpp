/*
 * Interns legacy names in a hash table that holds them weakly, so equal texts share one string
 * object. A non-empty text is probed for, and the probe answers either its name's slot or the slot
 * where a new name may go. Storing a new name also interns its lower-case twin, which can rebuild
 * the slot array, so a probe result is good only until the next intern. Names that die in a
 * collection become tombstones, which the next rebuild clears.
 */
#include "player/legacy/LegacyNameTable.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCPageHeader.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/LegacyNames.h"
#include "player/legacy/LegacyNumberText.h"
#include "player/legacy/text/LumioString16.h"

namespace lumio {

namespace {

constexpr uintptr_t kEmptySlot = 0;
constexpr uintptr_t kTombstone = 1;
constexpr uintptr_t kQuickBits = 7;
constexpr uint32_t kFirstProbeStep = 7;
// ASCII C text shorter than this is hashed and compared from the stack.
constexpr std::size_t kStackUnits = 256;

// The names of LegacyPlayerName, in its order.
constexpr const char* kPlayerNameTexts[] = {
    "__proto__", "constructor", "__constructor__", "arguments", "__resolve", "length", "Object", "Function", "prototype",
};
static_assert(std::size(kPlayerNameTexts) == static_cast<std::size_t>(LegacyPlayerName::kCount));
static_assert(kClipEventNames.size() == LegacyNameTable::kClipEventNameCount);

bool isLiveSlot(uintptr_t slot) { return slot > kTombstone; }

StringRep16* nameInSlot(uintptr_t slot) { return reinterpret_cast<StringRep16*>(slot & ~kQuickBits); }

uintptr_t slotOf(StringRep16* name, const char16_t* units) {
    return reinterpret_cast<uintptr_t>(name) | (units[0] & kQuickBits);
}

bool isMarked(const void* object) { return (pelgc::GC::objectBits(object) & pelgc::ObjectBits::kMarked) != 0; }

// Lookup and rebuild must both hash this way, or stored names are no longer found. "ab" gives 97,
// then 98 xor 1552 = 1650, which starts at slot 626 of 1024 and goes on to 633, 641 and 650.
int32_t nameHash(const char16_t* units, uint32_t length) {
    int32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        h = static_cast<int32_t>(units[i] ^ (static_cast<uint32_t>(h) << 4) ^ static_cast<uint32_t>(h >> 28));
    }
    return h;
}

uintptr_t* newSlots(uint32_t capacity) {
    // Checked before the multiplication below; the largest power of two that passes is 2^28. The
    // memory is asked for zeroed because zero is kEmptySlot.
    if (capacity >= LegacyNameTable::kCapacityLimit) pelgc::GCHeap::abortObjectTooLarge();
    return static_cast<uintptr_t*>(pelgc::systemAlloc(capacity * sizeof(uintptr_t), pelgc::kSystemAllocZero));
}

}  // namespace

LegacyNameTable::LegacyNameTable(CorePlayer& player)
    : GCObserver(&player.heap()),
      player_(player),
      slots_(newSlots(kInitialCapacity)),
      capacity_(kInitialCapacity),
      keptRoot_(&player.heap(), kept_, sizeof kept_) {
    indexNames_ = static_cast<StringRep16**>(
        pelgc::systemAlloc(kInitialIndexCacheSize * sizeof(StringRep16*), pelgc::kSystemAllocZero));
    indexCacheSize_ = kInitialIndexCacheSize;
    std::size_t kept = 0;
    // keptRoot_ already covers kept_ here, so a collection while later names are made can't take
    // the earlier ones.
    for (const char* text : kPlayerNameTexts) kept_[kept++] = internText(text, 6);
    for (const std::string_view text : kClipEventNames) kept_[kept++] = internText(std::string(text).c_str(), 6);
}

LegacyNameTable::~LegacyNameTable() {
    pelgc::systemFree(slots_);
    pelgc::systemFree(indexNames_);
}

// Needs a non-empty text, since the first unit is read at once. The loop ends only at a match or
// an empty slot, so the fill limit is also what lets the search for a missing name end.
LegacyNameTable::Probe LegacyNameTable::findNameSlot(const char16_t* units, bool legacy, int32_t hash) {
    // Too full with names and tombstones: doubled when the names need it, else rebuilt at the same size,
    // which only clears the tombstones.
    if (uint64_t{live_ + tombstones_} * 5 + 5 > uint64_t{capacity_} * 4) {
        // With 1024 slots this runs once 819 are used: 600 live names double the table to 2048,
        // while 300 live names and 519 tombstones rebuild it at 1024.
        rehash(capacity_ < uint64_t{live_} * 2 ? capacity_ * 2 : capacity_);
    }
    const uint32_t mask = capacity_ - 1;
    uint32_t slot = static_cast<uint32_t>(hash) & mask & 0x7FFFFFFF;
    int64_t firstTombstone = -1;
    const uintptr_t quick = units[0] & kQuickBits;
    for (uint32_t step = kFirstProbeStep;; slot = (slot + step++) & mask) {
        const uintptr_t entry = slots_[slot];
        if (entry == kEmptySlot) return {firstTombstone >= 0 ? static_cast<uint32_t>(firstTombstone) : slot, false};
        if (entry == kTombstone) {
            // The search goes on past a tombstone, since the name may lie further along; the first
            // one is remembered so that a new name reuses it.
            if (firstTombstone < 0) firstTombstone = slot;
        } else if ((entry & kQuickBits) == quick && nameInSlot(entry)->compareChars(units, legacy) == 0) {
            return {slot, true};
        }
    }
}

void LegacyNameTable::insertName(StringRep16* name, uint32_t slot) {
    const char16_t* units = name->getBuffer();
    // Reusing a tombstone moves one count from tombstones_ to live_, so their sum stays the number
    // of used slots that the fill check needs.
    if (slots_[slot] == kTombstone) --tombstones_;
    slots_[slot] = slotOf(name, units);
    ++live_;
    // A name whose whole text is a decimal integer keeps it, as the strict 32-bit reader reads it.
    int32_t integer = 0;
    // Leading spaces and a sign are accepted and overflow wraps, so " 42" caches 42 and
    // "4294967297" caches 1.
    if (parseIntRadix16(std::u16string_view(units, name->length()), &integer, 10, true)) name->setCachedInteger(integer);
    // May intern the lower-case copy, which can rebuild the table: the name is in place first.
    name->computeLowerTwin(*this);
}

// Moves the live entries without comparing texts, because the table holds each text once. live_
// stays as it is, but slot numbers taken earlier are void.
void LegacyNameTable::rehash(uint32_t newCapacity) {
    uintptr_t* slots = newSlots(newCapacity);
    const uint32_t mask = newCapacity - 1;
    for (uint32_t i = 0; i < capacity_; ++i) {
        const uintptr_t entry = slots_[i];
        if (!isLiveSlot(entry)) continue;
        StringRep16* name = nameInSlot(entry);
        uint32_t slot = static_cast<uint32_t>(nameHash(name->getBuffer(), name->length())) & mask & 0x7FFFFFFF;
        for (uint32_t step = kFirstProbeStep; slots[slot] != kEmptySlot; slot = (slot + step++) & mask) {
        }
        slots[slot] = entry;
    }
    pelgc::systemFree(slots_);
    slots_ = slots;
    capacity_ = newCapacity;
    tombstones_ = 0;
}

StringRep16* LegacyNameTable::internedOrAdopted(StringRep16* text) {
    const char16_t* units = text->getBuffer();
    const Probe probe = findNameSlot(units, text->legacyCodePage(), nameHash(units, text->length()));
    if (probe.found) {
        StringRep16* name = nameInSlot(slots_[probe.slot]);
        // A name handed out while the sweep's callbacks run must outlive the sweep.
        player_.heap().keepAliveForPresweep(name);
        return name;
    }
    insertName(text, probe.slot);
    return text;
}

StringRep16* LegacyNameTable::internString16(StringRep16* text) {
    if (text->length() == 0 || text->getBuffer() == nullptr) {
        StringRep16& empty = emptyStringRep16(player_);
        if (empty.lowerTwin() == nullptr) empty.computeLowerTwin(*this);
        return &empty;
    }
    // Only a text of this player's heap can be held weakly here: another heap's is copied.
    if (pelgc::GC::headerOf(text)->gc != &player_.heap()) {
        return internUnits(text->getBuffer(), text->length(), text->legacyCodePage());
    }
    return internedOrAdopted(text);
}

StringRep16* LegacyNameTable::internUnits(const char16_t* units, uint32_t length, bool legacy) {
    // A text that starts with a zero unit counts as empty too, whatever its length.
    if (length == 0 || units[0] == 0) return internString16(&emptyStringRep16(player_));
    // A new string of the units, which the table keeps unless their text is interned already.
    return internedOrAdopted(new (&player_.heap()) StringRep16(units, length, legacy));
}

StringRep16* LegacyNameTable::internText(const char* text, int32_t lmvVersion) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    const bool legacy = lmvVersion < 6;
    // At most 255 units go through the stack, which leaves room for the terminator. Null text has
    // length 0 and so reaches the empty string below without being decoded.
    bool ascii = length < kStackUnits;
    char16_t units[kStackUnits];
    for (std::size_t i = 0; i < length && ascii; ++i) {
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
        units[i] = static_cast<char16_t>(text[i]);
    }
    if (!ascii) return internString16(&LumioString16(&player_, text, lmvVersion).rep());
    if (length == 0) return internString16(&emptyStringRep16(player_));
    // ASCII reads the same in both decodings: found without making a string.
    units[length] = 0;
    const Probe probe = findNameSlot(units, legacy, nameHash(units, static_cast<uint32_t>(length)));
    if (probe.found) {
        StringRep16* name = nameInSlot(slots_[probe.slot]);
        player_.heap().keepAliveForPresweep(name);
        return name;
    }
    return internUnits(units, static_cast<uint32_t>(length), legacy);
}

StringRep16* LegacyNameTable::nameForIndex(int32_t index) {
    const auto made = [&] { return internText(std::to_string(index).c_str(), 6); };
    if (index < 0) return made();
    if (index >= indexCacheSize_) {
        // Only an index just past the end grows the cache, by a quarter.
        const int32_t grown = indexCacheSize_ + indexCacheSize_ / 4;
        // From 100 entries, index 124 grows the cache to 125, while index 125 gets a name that is
        // not cached.
        if (index > kLargestCachedIndex || index >= grown) return made();
        auto* names = static_cast<StringRep16**>(
            pelgc::systemAlloc(static_cast<std::size_t>(grown) * sizeof(StringRep16*), pelgc::kSystemAllocZero));
        std::memcpy(names, indexNames_, static_cast<std::size_t>(indexCacheSize_) * sizeof(StringRep16*));
        pelgc::systemFree(indexNames_);
        indexNames_ = names;
        indexCacheSize_ = grown;
    }
    StringRep16*& cached = indexNames_[index];
    // The reference stays valid while the name is made, because interning never replaces the cache
    // array.
    if (cached == nullptr) cached = made();
    return cached;
}

void LegacyNameTable::presweep() {
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (!isLiveSlot(slots_[i]) || isMarked(nameInSlot(slots_[i]))) continue;
        // An empty slot here would cut the probe path to names stored beyond it, so a dead name
        // leaves a tombstone. The number of used slots does not change, and the rebuild waits for
        // a later probe.
        slots_[i] = kTombstone;
        --live_;
        ++tombstones_;
    }
    for (int32_t i = 0; i < indexCacheSize_; ++i) {
        // The cache points at the same names, so a dead one must be cleared here too, or
        // nameForIndex would return a freed string.
        if (indexNames_[i] != nullptr && !isMarked(indexNames_[i])) indexNames_[i] = nullptr;
    }
}

}  // namespace lumio
