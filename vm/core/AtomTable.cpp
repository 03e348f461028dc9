#include "vm/core/AtomTable.h"

#include <cassert>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/core/WeakAtom.h"

namespace vexcore {

namespace {

// The first probe steps 8 pairs (16 words), each further probe one pair more.
constexpr uint32_t kFirstStepWords = 16;

[[nodiscard]] uint32_t log2Of(uint32_t powerOfTwo) {
    return static_cast<uint32_t>(__builtin_ctz(powerOfTwo));
}

}  // namespace

thread_local uint64_t AtomTable::keysAddedOnThisThread_ = 0;

// ---- Set-up and teardown ---------------------------------------------------------------------------

void AtomTable::init(pelgc::GC* gc, int32_t capacity, uintptr_t flags) {
    assert(!isInitialized() && "AtomTable::init on a table that already has an array");
    // 1. The smallest power of two of pairs that holds capacity, at least 2.
    uint64_t pairCount = 2;
    while (pairCount < static_cast<uint64_t>(capacity > 0 ? capacity : 0)) pairCount <<= 1;
    const uint64_t atomWordCount = pairCount * 2;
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
    AtomMember::releaseDead(*array->gc(), array->words(), atomWords());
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

bool AtomTable::isStorableKey(Atom key) const {
    if (hasFlag(kEnumerabilityInKeys) && (key & 1) != 0) return false;
    return key != kNoAtom && key != kDeletedKey;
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
    if (isObjectAtom(key)) {
        (void)static_cast<ScriptObject*>(atomPointer(key))->identitySerial();
    } else if (weakKeyWords_ && WeakAtom::isWeak(key)) {
        (void)static_cast<pelgc::GCWeakRef*>(atomPointer(key))->serial(gc);
    }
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

int32_t AtomTable::nextIndex(int32_t index) {
    if (!isInitialized() || index < 0) return 0;
    if (index == 0) {
        ensureEnumerationCache();
        const int64_t first = firstPosition();
        if (first < 0) {
            clearCache();
            return 0;
        }
        setCache(1, first);
        return 1;
    }
    const int64_t position = positionOf(index);
    const int64_t next = position < 0 ? -1 : nextPosition(position);
    if (next < 0) {
        clearCache();
        return 0;
    }
    setCache(index + 1, next);
    return index + 1;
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
