#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/AtomTablePairs.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class ErrorClass;

// The open-addressed hash table from Atom keys to Atom values: the dynamic properties of script
// objects and the VM's general Atom map. A small inline record (three words) that owns one collected
// pair array; keys and values are stored through the Atom write barrier, so the table holds a
// counted reference on every String, Namespace and object in it.
//
// Keys are interned Strings, integer Atoms or, in Atom maps, any identity-compared Atom, and are
// compared by identity. A key's probe starts from something that does not change from run to run as
// addresses do, so neither do the slots and the enumeration order: a String key from its text's hash
// (String::tableHash), an object key from its identity serial (taken when it is first stored), a weak
// key word (tables that say they hold them) from its weak reference's serial; other keys (integers)
// start at pair (key >> 3) mod pairs. Probing steps 8, 9, 10, ...
// pairs, which visits every pair of a power-of-two table. A removal leaves a deleted entry (key and
// value `undefined`) that probes pass over; new keys only ever go into empty slots, and deleted
// entries are purged by the next growth, which then rehashes at the same capacity.
//
// Invariants:
// - size counts occupied entries, deleted ones included; the table grows once size reaches 80 % of
//   the pair capacity, so every probe finds an empty slot.
// - Tables with kEnumerabilityInKeys store keys with bit 0 clear and use that bit as the
//   not-enumerable mark; every key comparison masks it off. Other tables compare keys exactly.
// - The Atom words 0 (empty) and 4 (deleted) are never keys; in tables with kEnumerabilityInKeys no
//   key with bit 0 set is either. Such keys are never found and never stored.
class AtomTable {
public:
    // Flags kept in the low bits of the pair-array word.
    static constexpr uintptr_t kEnumerabilityInKeys = 1;
    static constexpr uintptr_t kHasDeletedEntries = 2;
    static constexpr uintptr_t kHasEnumerationCache = 4;
    static constexpr uintptr_t kFlagMask = 7;

    // The key (and value) words of a deleted entry.
    static constexpr Atom kDeletedKey = kUndefinedAtom;
    // Growth past this many Atom words fails (out of memory).
    static constexpr uint32_t kMaxGrowthWords = uint32_t{1} << 27;
    // Initialisation past this many Atom words ends in the allocation-size abort.
    static constexpr uint32_t kMaxInitWords = uint32_t{1} << 29;

    AtomTable() = default;
    AtomTable(const AtomTable&) = delete;
    AtomTable& operator=(const AtomTable&) = delete;

    // Allocates the pair array for at least capacity pairs (a power of two, at least 2). flags may
    // ask for kEnumerabilityInKeys and kHasEnumerationCache. The table must not hold an array yet.
    void init(pelgc::GC* gc, int32_t capacity, uintptr_t flags = 0);
    // init and then put of every (keys[i], values[i]) in order, with the same result (slots, size,
    // counts) but a single allocation: the layout those puts and their growths would reach is worked
    // out first on scratch words, or taken from the last batch of the same keys. Beyond
    // kMaxPlacedEntries entries the puts happen one by one.
    void initWithEntries(pelgc::GC* gc, int32_t capacity, uintptr_t flags, const Atom* keys, const Atom* values,
                         int32_t count, ErrorClass* outOfMemoryError = nullptr);
    static constexpr int32_t kMaxPlacedEntries = 32;
    [[nodiscard]] bool isInitialized() const { return capacityLog_ != 0; }
    // The keys are weak words (WeakAtom): a tag-7 key is a weak reference, hashed by its serial,
    // and not a boxed double. Said once, before the first put.
    void setWeakKeyWords() { weakKeyWords_ = true; }

    // How many keys tables have taken on this thread so far (a key new to its table counts; a
    // replaced value, a removal or a growth does not). A key absent from a table at one count is
    // still absent while the count stays the same.
    [[nodiscard]] static uint64_t keysAddedOnThisThread() { return keysAddedOnThisThread_; }

    // The value of key, or undefined.
    [[nodiscard]] Atom get(Atom key) const;
    [[nodiscard]] bool contains(Atom key) const;
    // Whether key is present, its value then stored in *value: contains and get in one probe.
    [[nodiscard]] bool find(Atom key, Atom* value) const;
    // Adds or replaces. The table must be initialised. A growth past the limit throws Error #1000
    // through outOfMemoryError (the toplevel's Error class) when one is given, else aborts.
    void put(Atom key, Atom value, ErrorClass* outOfMemoryError = nullptr);
    // The removed value, or undefined when the key is absent.
    Atom remove(Atom key);

    // Present and not marked not enumerable (tables without kEnumerabilityInKeys: present).
    [[nodiscard]] bool getEnumerable(Atom key) const;
    // Marks a present key (tables with kEnumerabilityInKeys only); otherwise nothing happens.
    void setEnumerable(Atom key, bool enumerable);

    // Enumeration by dense 1-based indexes: first the integer-keyed entries in slot order, then the
    // others in slot order; not-enumerable entries are skipped. nextIndex(0) starts (and turns on
    // the enumeration cache), nextIndex(i) answers i + 1 while an entry follows entry i, else 0.
    [[nodiscard]] int32_t nextIndex(int32_t index);
    // nextIndex, and the key (without its mark) and value of the entry it answers, when it answers one
    // (as keyAt and valueAt of that index give them, without finding the entry again).
    [[nodiscard]] int32_t nextEntry(int32_t index, Atom& key, Atom& value);
    // The key of entry index (without its mark), or the null String Atom when there is none.
    [[nodiscard]] Atom keyAt(int32_t index) const;
    // The value of entry index, or undefined when there is none.
    [[nodiscard]] Atom valueAt(int32_t index) const;
    // Removes entry index, when there is one.
    void removeAt(int32_t index);

    // Gives back every counted reference, frees the array and returns the table to all zeroes.
    void destroy();
    // Bytes of the pair array's words (the enumeration cache included).
    [[nodiscard]] std::size_t bytesUsed() const;
    // Reports the pair array to the marker.
    void trace(pelgc::GC* gc) const;

    // ---- Inspection ---------------------------------------------------------------------------------

    [[nodiscard]] AtomTablePairs* pairs() const {
        return reinterpret_cast<AtomTablePairs*>(pairsWord_ & ~kFlagMask);
    }
    [[nodiscard]] uintptr_t flags() const { return pairsWord_ & kFlagMask; }
    [[nodiscard]] bool hasFlag(uintptr_t flag) const { return (pairsWord_ & flag) != 0; }
    // Occupied entries, deleted ones included.
    [[nodiscard]] int32_t size() const { return size_; }
    // 0 before init; otherwise log2(Atom words) + 1.
    [[nodiscard]] int32_t capacityLog() const { return capacityLog_; }
    [[nodiscard]] uint32_t atomWords() const { return capacityLog_ == 0 ? 0 : uint32_t{1} << (capacityLog_ - 1); }
    [[nodiscard]] uint32_t pairCapacity() const { return atomWords() / 2; }
    // Entries that are neither empty nor deleted.
    [[nodiscard]] int32_t liveCount() const;
    // Whether key may be stored in this table (see the invariants above).
    [[nodiscard]] bool isStorableKey(Atom key) const;

private:
    // The Atom words an initial capacity asks for (see init).
    [[nodiscard]] static uint64_t initialAtomWords(int32_t capacity);
    // Whether key may be stored in a table with these flags.
    [[nodiscard]] static bool isStorableKey(Atom key, uintptr_t flags);
    // An object or weak key is placed by its serial, taken when it is first stored.
    void takeSerial(Atom key, pelgc::GC* gc) const;
    // Where initWithEntries puts each entry (see the .cpp).
    struct Layout;
    // Works out layout for keys as put and its growths would place them, from initialWords.
    void placeKeys(Layout& layout, const Atom* keys, int32_t count, uint32_t initialWords) const;

    // Positions name an entry during enumeration: its pair index, with this bit when it belongs to
    // the first (integer-keyed) pass. -1 is no position.
    static constexpr int64_t kIntegerPass = int64_t{1} << 31;

    [[nodiscard]] Atom* words() const { return pairs()->words(); }
    [[nodiscard]] Atom keyMask() const { return hasFlag(kEnumerabilityInKeys) ? ~Atom{1} : ~Atom{0}; }
    // The word index of key's entry, or of the empty slot where it would go.
    [[nodiscard]] uint32_t findSlot(const Atom* atoms, uint32_t atomWordCount, Atom key) const;
    // The word index, before masking, where key's probe starts.
    [[nodiscard]] uint32_t probeStart(Atom key) const;
    // The word index of key's entry, or -1 (also for an uninitialised table and unstorable keys).
    [[nodiscard]] int64_t findEntry(Atom key) const;
    void removeSlot(uint32_t slot);
    void grow(ErrorClass* outOfMemoryError);
    void rehash(uint32_t newAtomWords);
    void setPairs(AtomTablePairs* pairs, uintptr_t flags);

    [[nodiscard]] bool isEnumerableKey(Atom key) const;
    [[nodiscard]] int64_t firstPosition() const;
    [[nodiscard]] int64_t nextPosition(int64_t position) const;
    // The position of the index-th entry (1-based), from the cache when it holds that index.
    [[nodiscard]] int64_t positionOf(int32_t index) const;
    // The pair index of a live entry at a position, or -1 when that entry is gone.
    [[nodiscard]] int64_t livePairAt(int64_t position) const;
    void ensureEnumerationCache();
    // nextIndex, with the position of the entry it answers in *position.
    [[nodiscard]] int32_t stepIndex(int32_t index, int64_t* position);
    void setCache(int32_t index, int64_t position);
    void clearCache() { setCache(0, -1); }

    static thread_local uint64_t keysAddedOnThisThread_;
    // Recent layouts of initWithEntries, by a hash of the batch's size and first probe start.
    static constexpr uint32_t kRecentLayouts = 8;
    static thread_local Layout recentLayouts_[kRecentLayouts];

    uintptr_t pairsWord_ = 0;
    int32_t size_ = 0;
    int16_t capacityLog_ = 0;
    bool weakKeyWords_ = false;
};

static_assert(sizeof(AtomTable) == 16, "script objects embed the table as two words");

}  // namespace vexcore
