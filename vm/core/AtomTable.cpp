#include "vm/core/AtomTable.h"

#include <algorithm>
#include <cassert>

#include "platform/gc/GC.h"
#include "platform/gc/GCAllocFree.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/AtomMember.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/core/WeakAtom.h"

namespace vexcore {

namespace {

// The first probe steps 8 pairs (16 words), each further probe one pair more.
constexpr uint32_t kFirstStepWords = 16;
// The scratch words of initWithEntries: kMaxPlacedEntries keys grow a table to 128 words at most.
constexpr uint32_t kMaxPlacedWords = 128;

[[nodiscard]] uint32_t log2Of(uint32_t powerOfTwo) {
    return static_cast<uint32_t>(__builtin_ctz(powerOfTwo));
}

}  // namespace

thread_local uint64_t AtomTable::keysAddedOnThisThread_ = 0;

// ---- Set-up and teardown ---------------------------------------------------------------------------

uint64_t AtomTable::initialAtomWords(int32_t capacity) {
    // The smallest power of two of pairs that holds capacity, at least 2.
    uint64_t pairCount = 2;
    while (pairCount < static_cast<uint64_t>(capacity > 0 ? capacity : 0)) pairCount <<= 1;
    return pairCount * 2;
}

void AtomTable::init(pelgc::GC* gc, int32_t capacity, uintptr_t flags) {
    assert(!isInitialized() && "AtomTable::init on a table that already has an array");
    // 1. The size.
    const uint64_t atomWordCount = initialAtomWords(capacity);
    if (atomWordCount > kMaxInitWords) pelgc::GCHeap::abortObjectTooLarge();
    // 2. The array, with the cache words when the flag is already asked for.
    const auto wordCount = static_cast<uint32_t>(atomWordCount);
    flags &= kEnumerabilityInKeys | kHasEnumerationCache;
    AtomTablePairs* array = AtomTablePairs::create(gc, wordCount, (flags & kHasEnumerationCache) != 0,
                                                   (flags & kEnumerabilityInKeys) != 0);
    setPairs(array, flags);
    size_ = 0;
    capacityLog_ = static_cast<int16_t>(log2Of(wordCount) + 1);
    // (The memory sampler learns of new tables here once it exists.)
}

void AtomTable::destroy() {
    if (!isInitialized()) return;
    // (The memory sampler learns that the table goes here once it exists.)
    // The array goes with the table: its words are not cleared first, as the collector clears what it
    // frees, and the array is its table's alone.
    AtomTablePairs* array = pairs();
    AtomMember::releaseDeadPairs(*array->gc(), array->words(), pairCapacity());
    pairsWord_ = 0;
    size_ = 0;
    capacityLog_ = 0;
    pelgc::GC::freeObject(array);
}

void AtomTable::setPairs(AtomTablePairs* array, uintptr_t flags) {
    // The table may live inside a collected object that marking has already blackened.
    const auto word = reinterpret_cast<uintptr_t>(array) | flags;
    pelgc::GC::writeBarrierNoContainer(&pairsWord_, reinterpret_cast<const void*>(word));
}

void AtomTable::trace(pelgc::GC* gc) const { gc->traceObject(pairs()); }

std::size_t AtomTable::bytesUsed() const {
    if (!isInitialized()) return 0;
    const std::size_t cacheWords = hasFlag(kHasEnumerationCache) ? AtomTablePairs::kCacheWords : 0;
    return (std::size_t{atomWords()} + cacheWords) * sizeof(Atom);
}

// ---- Keyed operations ------------------------------------------------------------------------------

bool AtomTable::isStorableKey(Atom key) const { return isStorableKey(key, flags()); }

bool AtomTable::isStorableKey(Atom key, uintptr_t flags) {
    if ((flags & kEnumerabilityInKeys) != 0 && (key & 1) != 0) return false;
    return key != kNoAtom && key != kDeletedKey;
}

void AtomTable::takeSerial(Atom key, pelgc::GC* gc) const {
    if (isObjectAtom(key)) {
        (void)static_cast<ScriptObject*>(atomPointer(key))->identitySerial();
    } else if (weakKeyWords_ && WeakAtom::isWeak(key)) {
        (void)static_cast<pelgc::GCWeakRef*>(atomPointer(key))->serial(gc);
    }
}

// The lookup steps below are inlined into each keyed operation: a property read is one probe loop.
[[gnu::always_inline]] inline uint32_t AtomTable::probeStart(Atom key) const {
    if (isStringAtom(key)) return static_cast<const String*>(atomPointer(key))->tableHash() << 1;
    // An object that was never stored has no serial yet and so is in no table: its probe meets
    // only other keys and ends at an empty slot.
    if (isObjectAtom(key)) return static_cast<const ScriptObject*>(atomPointer(key))->identitySerialIfTaken() << 1;
    if (weakKeyWords_ && WeakAtom::isWeak(key)) {
        return static_cast<const pelgc::GCWeakRef*>(atomPointer(key))->serialIfTaken() << 1;
    }
    return static_cast<uint32_t>(key >> 2);
}

[[gnu::always_inline]] inline uint32_t AtomTable::findSlot(const Atom* atoms, uint32_t atomWordCount, Atom key) const {
    // 1. Start at an even word index that follows from the key (without its mark). Taken first,
    //    so that only the key and the table are kept across a string's first hashing call.
    const uint32_t start = probeStart(key & keyMask());
    const Atom mask = keyMask();
    const Atom wanted = key & mask;
    const uint32_t evenMask = (atomWordCount - 1) & ~uint32_t{1};
    uint32_t slot = start & evenMask;
    uint32_t step = kFirstStepWords;
    // 2. Stop at an empty slot or at the key; deleted entries are passed over.
    for (;;) {
        const Atom word = atoms[slot];
        if (word == kNoAtom || (word != kDeletedKey && (word & mask) == wanted)) return slot;
        // 3. The stride grows by one pair per probe.
        slot = (slot + step) & evenMask;
        step += 2;
    }
}

[[gnu::always_inline]] inline int64_t AtomTable::findEntry(Atom key) const {
    if (!isInitialized() || !isStorableKey(key)) return -1;
    const Atom* atoms = words();
    const uint32_t slot = findSlot(atoms, atomWords(), key);
    return atoms[slot] == kNoAtom ? -1 : static_cast<int64_t>(slot);
}

Atom AtomTable::get(Atom key) const {
    const int64_t slot = findEntry(key);
    return slot < 0 ? kUndefinedAtom : words()[slot + 1];
}

bool AtomTable::contains(Atom key) const { return findEntry(key) >= 0; }

bool AtomTable::find(Atom key, Atom* value) const {
    const int64_t slot = findEntry(key);
    if (slot < 0) return false;
    *value = words()[slot + 1];
    return true;
}

void AtomTable::put(Atom key, Atom value, ErrorClass* outOfMemoryError) {
    assert(isInitialized() && "AtomTable::put before init");
    if (!isStorableKey(key)) return;
    AtomTablePairs* array = pairs();
    pelgc::GC* gc = array->gc();
    // A stored object or weak key is placed by its serial, taken now if it has none.
    takeSerial(key, gc);
    Atom* atoms = array->words();
    const uint32_t n = atomWords();
    // 1. Find the key; an empty slot takes it as a new key. A present key keeps its mark.
    const uint32_t slot = findSlot(atoms, n, key);
    const bool isNewKey = atoms[slot] == kNoAtom;
    if (isNewKey) VmCore::atomWriteBarrierInit(gc, array, &atoms[slot], key);
    VmCore::atomWriteBarrier(gc, array, &atoms[slot + 1], value);
    if (!isNewKey) return;
    // 2. A new key may make the table reach 80 % of its pairs (deleted entries count): grow.
    ++keysAddedOnThisThread_;
    ++size_;
    if (uint64_t{5} * static_cast<uint32_t>(size_) >= uint64_t{2} * n) grow(outOfMemoryError);
}

// The place of each entry of a batch in the table that putting them one by one would make, for the
// keys it was worked out for. The same keys in the same order with the same probe starts are placed
// alike, so a batch that matches a recent layout is placed from it. The keys are kept as words,
// only ever compared, never followed: a key that died and whose word now names another key with
// another hash fails the comparison of probe starts.
struct AtomTable::Layout {
    static constexpr uint8_t kNotPlaced = 0xFF;

    // Zero (as all the rest) until the first batch: batches have one entry at least.
    int32_t count;
    uint32_t initialWords;
    uintptr_t flags;
    uint32_t finalWords;
    int32_t keyCount;
    Atom keys[kMaxPlacedEntries];
    uint32_t starts[kMaxPlacedEntries];
    // The pair of entry i, or kNotPlaced when it was not stored or a later entry of its key
    // replaced its value.
    uint8_t pairs[kMaxPlacedEntries];

    [[nodiscard]] bool matches(const Atom* batchKeys, const uint32_t* batchStarts, int32_t batchCount,
                               uint32_t batchInitialWords, uintptr_t batchFlags) const {
        if (count != batchCount || initialWords != batchInitialWords || flags != batchFlags) return false;
        for (int32_t i = 0; i < count; ++i) {
            if (keys[i] != batchKeys[i] || starts[i] != batchStarts[i]) return false;
        }
        return true;
    }
};

thread_local AtomTable::Layout AtomTable::recentLayouts_[kRecentLayouts];

void AtomTable::initWithEntries(pelgc::GC* gc, int32_t capacity, uintptr_t flags, const Atom* keys,
                                const Atom* values, int32_t count, ErrorClass* outOfMemoryError) {
    assert(!isInitialized() && "AtomTable::initWithEntries on a table that already has an array");
    const uint64_t initialWords = initialAtomWords(capacity);
    if (count <= 0 || count > kMaxPlacedEntries || initialWords > kMaxPlacedWords) {
        init(gc, capacity, flags);
        for (int32_t i = 0; i < count; ++i) put(keys[i], values[i], outOfMemoryError);
        return;
    }
    flags &= kEnumerabilityInKeys | kHasEnumerationCache;
    const uintptr_t layoutFlags = flags & kEnumerabilityInKeys;
    // 1. The probe start of each key that may be stored, its serial taken first as put takes it.
    uint32_t starts[kMaxPlacedEntries];
    for (int32_t i = 0; i < count; ++i) {
        starts[i] = 0;
        if (!isStorableKey(keys[i], layoutFlags)) continue;
        takeSerial(keys[i], gc);
        starts[i] = probeStart(keys[i]);
    }
    // 2. The layout: a recent one of the same keys, else worked out now.
    Layout& layout = recentLayouts_[(static_cast<uint32_t>(count) * 7 + starts[0]) % kRecentLayouts];
    const auto wordCount = static_cast<uint32_t>(initialWords);
    if (!layout.matches(keys, starts, count, wordCount, layoutFlags)) {
        layout.count = count;
        layout.initialWords = wordCount;
        layout.flags = layoutFlags;
        std::copy_n(keys, count, layout.keys);
        std::copy_n(starts, count, layout.starts);
        placeKeys(layout, keys, count, wordCount);
    }
    // 3. One array of the final size takes the keys and values where the layout has them.
    AtomTablePairs* array = AtomTablePairs::create(gc, layout.finalWords, (flags & kHasEnumerationCache) != 0,
                                                   layoutFlags != 0);
    Atom* atoms = array->words();
    for (int32_t i = 0; i < count; ++i) {
        if (layout.pairs[i] == Layout::kNotPlaced) continue;
        const uint32_t slot = uint32_t{layout.pairs[i]} * 2;
        AtomMember::storeIntoEmptySlot(gc, array, &atoms[slot], keys[i]);
        AtomMember::storeIntoEmptySlot(gc, array, &atoms[slot + 1], values[i]);
    }
    setPairs(array, flags);
    size_ = layout.keyCount;
    capacityLog_ = static_cast<int16_t>(log2Of(layout.finalWords) + 1);
    keysAddedOnThisThread_ += static_cast<uint64_t>(layout.keyCount);
}

void AtomTable::placeKeys(Layout& layout, const Atom* keys, int32_t count, uint32_t initialWords) const {
    // Scratch words in the table's form, with the index of the entry that gave the value as value.
    // The table has no array yet, so findSlot compares keys exactly, as it may: no key is marked.
    Atom first[kMaxPlacedWords];
    Atom second[kMaxPlacedWords];
    Atom* scratch = first;
    Atom* spare = second;
    uint32_t n = initialWords;
    int32_t size = 0;
    std::fill_n(scratch, n, kNoAtom);
    for (int32_t i = 0; i < count; ++i) {
        const Atom key = keys[i];
        if (!isStorableKey(key, layout.flags)) continue;
        // 1. As put: a present key takes the later value, a new one an empty slot.
        const uint32_t slot = findSlot(scratch, n, key);
        const bool isNewKey = scratch[slot] == kNoAtom;
        scratch[slot] = key;
        scratch[slot + 1] = static_cast<Atom>(i);
        if (!isNewKey) continue;
        ++size;
        if (uint64_t{5} * static_cast<uint32_t>(size) < uint64_t{2} * n) continue;
        // 2. As grow and rehash: the capacity doubles (a new table deletes nothing) and the keys
        //    move over in slot order.
        const uint32_t doubled = n * 2;
        assert(doubled <= kMaxPlacedWords && "kMaxPlacedEntries keys outgrow the scratch words");
        std::fill_n(spare, doubled, kNoAtom);
        for (uint32_t from = 0; from < n; from += 2) {
            if (scratch[from] == kNoAtom) continue;
            const uint32_t target = findSlot(spare, doubled, scratch[from]);
            spare[target] = scratch[from];
            spare[target + 1] = scratch[from + 1];
        }
        std::swap(scratch, spare);
        n = doubled;
    }
    // 3. Each entry's pair in the final words.
    std::fill_n(layout.pairs, count, Layout::kNotPlaced);
    for (uint32_t slot = 0; slot < n; slot += 2) {
        if (scratch[slot] != kNoAtom) layout.pairs[scratch[slot + 1]] = static_cast<uint8_t>(slot / 2);
    }
    layout.finalWords = n;
    layout.keyCount = size;
}

Atom AtomTable::remove(Atom key) {
    const int64_t slot = findEntry(key);
    if (slot < 0) return kUndefinedAtom;
    const Atom old = words()[slot + 1];
    // The value's reference goes with the entry; the caller gets the word only.
    removeSlot(static_cast<uint32_t>(slot));
    return old;
}

void AtomTable::removeSlot(uint32_t slot) {
    AtomTablePairs* array = pairs();
    Atom* atoms = array->words();
    // Releasing a marked key is safe: the mark never turns a counted kind into another counted kind
    // of a different object.
    VmCore::atomSlotRelease(&atoms[slot]);
    VmCore::atomSlotRelease(&atoms[slot + 1]);
    atoms[slot] = kDeletedKey;
    atoms[slot + 1] = kDeletedKey;
    pairsWord_ |= kHasDeletedEntries;
}

bool AtomTable::getEnumerable(Atom key) const {
    const int64_t slot = findEntry(key);
    if (slot < 0) return false;
    return !hasFlag(kEnumerabilityInKeys) || (words()[slot] & 1) == 0;
}

void AtomTable::setEnumerable(Atom key, bool enumerable) {
    if (!hasFlag(kEnumerabilityInKeys)) return;
    const int64_t slot = findEntry(key);
    if (slot < 0) return;
    // The word keeps pointing at the same key, so neither counts nor marking change.
    Atom& word = words()[slot];
    word = (word & ~Atom{1}) | (enumerable ? 0 : 1);
}

int32_t AtomTable::liveCount() const {
    if (!isInitialized()) return 0;
    int32_t live = 0;
    const Atom* atoms = words();
    for (uint32_t slot = 0; slot < atomWords(); slot += 2) {
        if (atoms[slot] != kNoAtom && atoms[slot] != kDeletedKey) ++live;
    }
    return live;
}

// ---- Growth ----------------------------------------------------------------------------------------

void AtomTable::grow(ErrorClass* outOfMemoryError) {
    // Deleted entries are purged at the same capacity; otherwise the capacity doubles.
    const uint64_t n = atomWords();
    const uint64_t newWords = hasFlag(kHasDeletedEntries) ? n : n * 2;
    if (newWords > kMaxGrowthWords) {
        if (outOfMemoryError != nullptr) outOfMemoryError->throwError(ErrorId::OutOfMemory);
        pelgc::GCHeap::abortObjectTooLarge();
    }
    rehash(static_cast<uint32_t>(newWords));
}

void AtomTable::rehash(uint32_t newAtomWords) {
    AtomTablePairs* old = pairs();
    const uint32_t oldWords = atomWords();
    const bool withCache = hasFlag(kHasEnumerationCache);
    // 1. A new zeroed array of the new size.
    AtomTablePairs* fresh =
        AtomTablePairs::create(old->gc(), newAtomWords, withCache, hasFlag(kEnumerabilityInKeys));
    // 2. Every live entry moves over with its references (no count changes); the deleted and
    //    empty ones stay behind.
    const Atom* from = old->words();
    Atom* to = fresh->words();
    int32_t moved = 0;
    for (uint32_t slot = 0; slot < oldWords; slot += 2) {
        const Atom key = from[slot];
        if (key == kNoAtom || key == kDeletedKey) continue;
        const uint32_t target = findSlot(to, newAtomWords, key);
        to[target] = key;
        to[target + 1] = from[slot + 1];
        ++moved;
    }
    // 3. The cache flag stays, but a cached position named a slot of the old layout: it is dropped
    //    so that the next enumeration step recomputes its position in the new one.
    setPairs(fresh, flags() & ~kHasDeletedEntries);
    size_ = moved;
    capacityLog_ = static_cast<int16_t>(log2Of(newAtomWords) + 1);
    // 4. The old array goes at once; its words were moved, not released.
    old->gc()->free(old);
    // (The memory sampler learns of the reallocation here once it exists.)
}

// ---- Enumeration -----------------------------------------------------------------------------------

bool AtomTable::isEnumerableKey(Atom key) const {
    if (key == kNoAtom || key == kDeletedKey) return false;
    return !hasFlag(kEnumerabilityInKeys) || (key & 1) == 0;
}

int64_t AtomTable::firstPosition() const {
    if (!isInitialized()) return -1;
    const Atom* atoms = words();
    const uint32_t pairCount = pairCapacity();
    // 1. Integer-keyed entries first.
    for (uint32_t pair = 0; pair < pairCount; ++pair) {
        const Atom key = atoms[pair * 2];
        if (isEnumerableKey(key) && isIntegerAtom(key)) return int64_t{pair} | kIntegerPass;
    }
    // 2. Then every other entry.
    for (uint32_t pair = 0; pair < pairCount; ++pair) {
        const Atom key = atoms[pair * 2];
        if (isEnumerableKey(key) && !isIntegerAtom(key)) return pair;
    }
    return -1;
}

int64_t AtomTable::nextPosition(int64_t position) const {
    const Atom* atoms = words();
    const uint32_t pairCount = pairCapacity();
    const bool integerPass = (position & kIntegerPass) != 0;
    const auto after = static_cast<uint32_t>((position & ~kIntegerPass) + 1);
    if (integerPass) {
        // The next integer-keyed entry, else the first entry of the second pass.
        for (uint32_t pair = after; pair < pairCount; ++pair) {
            const Atom key = atoms[pair * 2];
            if (isEnumerableKey(key) && isIntegerAtom(key)) return int64_t{pair} | kIntegerPass;
        }
        for (uint32_t pair = 0; pair < pairCount; ++pair) {
            const Atom key = atoms[pair * 2];
            if (isEnumerableKey(key) && !isIntegerAtom(key)) return pair;
        }
        return -1;
    }
    for (uint32_t pair = after; pair < pairCount; ++pair) {
        const Atom key = atoms[pair * 2];
        if (isEnumerableKey(key) && !isIntegerAtom(key)) return pair;
    }
    return -1;
}

int64_t AtomTable::positionOf(int32_t index) const {
    if (!isInitialized() || index <= 0 || static_cast<uint32_t>(index) > atomWords()) return -1;
    if (hasFlag(kHasEnumerationCache)) {
        const Atom* cache = words() + atomWords();
        if (static_cast<int64_t>(cache[0]) == index) return static_cast<int64_t>(cache[1]);
    }
    int64_t position = firstPosition();
    for (int32_t i = 1; i < index && position >= 0; ++i) position = nextPosition(position);
    return position;
}

int64_t AtomTable::livePairAt(int64_t position) const {
    if (position < 0) return -1;
    const int64_t pair = position & ~kIntegerPass;
    return isEnumerableKey(words()[pair * 2]) ? pair : -1;
}

void AtomTable::ensureEnumerationCache() {
    if (hasFlag(kHasEnumerationCache)) return;
    // The array is reallocated with the two cache words; entries keep their slots.
    AtomTablePairs* old = pairs();
    const uint32_t n = atomWords();
    AtomTablePairs* fresh = AtomTablePairs::create(old->gc(), n, true, hasFlag(kEnumerabilityInKeys));
    const Atom* from = old->words();
    Atom* to = fresh->words();
    for (uint32_t i = 0; i < n; ++i) to[i] = from[i];
    setPairs(fresh, flags() | kHasEnumerationCache);
    old->gc()->free(old);
}

void AtomTable::setCache(int32_t index, int64_t position) {
    if (!hasFlag(kHasEnumerationCache)) return;
    // Raw integers beyond the traced words.
    Atom* cache = words() + atomWords();
    cache[0] = static_cast<Atom>(static_cast<int64_t>(index));
    cache[1] = static_cast<Atom>(position);
}

int32_t AtomTable::stepIndex(int32_t index, int64_t* position) {
    if (!isInitialized() || index < 0) return 0;
    if (index == 0) {
        ensureEnumerationCache();
        *position = firstPosition();
        if (*position < 0) {
            clearCache();
            return 0;
        }
        setCache(1, *position);
        return 1;
    }
    const int64_t current = positionOf(index);
    *position = current < 0 ? -1 : nextPosition(current);
    if (*position < 0) {
        clearCache();
        return 0;
    }
    setCache(index + 1, *position);
    return index + 1;
}

int32_t AtomTable::nextIndex(int32_t index) {
    int64_t position = -1;
    return stepIndex(index, &position);
}

int32_t AtomTable::nextEntry(int32_t index, Atom& key, Atom& value) {
    int64_t position = -1;
    const int32_t next = stepIndex(index, &position);
    if (next == 0) return 0;
    // The step answers only live entries.
    const Atom* pair = words() + (position & ~kIntegerPass) * 2;
    key = pair[0] & keyMask();
    value = pair[1];
    return next;
}

Atom AtomTable::keyAt(int32_t index) const {
    const int64_t pair = livePairAt(positionOf(index));
    return pair < 0 ? kNullStringAtom : words()[pair * 2] & keyMask();
}

Atom AtomTable::valueAt(int32_t index) const {
    const int64_t pair = livePairAt(positionOf(index));
    return pair < 0 ? kUndefinedAtom : words()[pair * 2 + 1];
}

void AtomTable::removeAt(int32_t index) {
    const int64_t pair = livePairAt(positionOf(index));
    if (pair >= 0) removeSlot(static_cast<uint32_t>(pair * 2));
}

}  // namespace vexcore
