#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/gc/GC.h"
#include "vm/core/ListCookie.h"
#include "vm/core/ListLimits.h"

namespace vexcore {

// The inline first storage of a list (see ListImpl): its owner and room for kInline entries laid out
// as a storage block. None for kInline 0.
template <typename Helper, uint32_t kInline>
struct InlineListStorage {
    const void* owner = nullptr;
    alignas(8) unsigned char bytes[Helper::storageBytes(kInline)];
};
template <typename Helper>
struct InlineListStorage<Helper, 0> {};

// The contract every list kind shares: a small header held by value inside its owner (the storage
// pointer, for untraced kinds the charged collector, and the length) and a storage block that holds a
// guard copy of the length and the entries. Helper says what an entry is, where storage comes from and
// what storing or dropping an entry does for the memory manager (TracedListHelper, DataListHelper).
//
// With kInline above zero the header carries a first storage of that many entries in the block's own
// layout, which the list uses until it needs more room: a small list is then part of its owner (one
// allocation, one cache line), and growth moves it to an allocated block, as any growth does. Such a
// list names its owner, the collected object that holds it: stores into the inline entries turn that
// object grey again, and the owner's trace marks them (gcTrace).
//
// Invariants:
// - the storage's length guard equals length XOR the list cookie while the storage belongs to the
//   list; every operation that reads the length compares them first and stops the process on a
//   mismatch (lengthCheckTrap);
// - a length of 2^27 or more is never stored: the operation that would store it ends in the
//   too-large abort before touching memory;
// - entries at or beyond the length are never read as entries, and hold nothing that counts: a
//   fresh block is zeroed, and every operation that lowers the length drops the entries it leaves or
//   moves them with the vacated ones zeroed;
// - a list made with kFrontMoves (of a kind whose storage has a head: the traced kinds) keeps element
//   0 at the head's slot of an allocated block: a removal near the front moves the entries before it up and the head with them,
//   an insertion near the front moves them back into the slots below the head, so that a queue's
//   shift and unshift move no other entry. The slots below the head hold nothing that counts, like
//   those beyond the length; growth closes the gap in place when that leaves a quarter of room, or
//   moves the entries to a fresh block without one, so the gap costs no more memory than growth's
//   own slack. Inline storage keeps its head at 0. The header's storage pointer is then the kind's
//   view of its block (TracedListData), which puts element 0 and the guard where they lie with no
//   head: a read through the list loads nothing more for the head. Such a list's header must live in
//   an owner that marks it exactly (gcTrace), as vectors and arrays do: a root or an object scanned
//   word by word finds a block only from a word pointing at its start, which the view is not. Other
//   lists keep element 0 at the block's first slot.
//
// Lists are not synchronised; a list is used on the thread that owns its collector.
template <typename Helper, uint32_t kInline = 0, bool kFrontMoves = false>
class ListImpl {
public:
    using Entry = typename Helper::Entry;
    using Storage = typename Helper::Storage;

    // Storage for max(capacity, 4) entries (the inline storage when it holds them); with initial
    // entries, those capacity values are stored and become the list. owner: the collected object that
    // holds the list, for an inline storage. The first storage is stored plainly: a header is made by
    // its owner's constructor, and an owner under construction is white, or black only because a mark
    // slice found it on the thread stack, which the final mark rescans (the rule of GCMember's
    // initialisation).
    ListImpl(pelgc::GC* gc, uint32_t capacity, const Entry* initial = nullptr, const void* owner = nullptr)
        : gcField_(gc) {
        if (initial != nullptr) ListLimits::checkLength(capacity);
        Storage* storage = nullptr;
        if constexpr (kInline != 0) {
            inline_.owner = owner;
            if (capacity <= kInline) {
                std::memset(inline_.bytes, 0, sizeof inline_.bytes);
                storage = ::new (static_cast<void*>(inline_.bytes)) Storage();
            }
        }
        if (storage == nullptr) storage = Helper::allocate(gc, ListLimits::atLeastMinimum(capacity));
        storage_ = storage;
        if (initial != nullptr) {
            Entry* entries = Helper::entriesOf(storage);
            const void* holder = container();
            for (uint32_t i = 0; i < capacity; ++i) Helper::storeInit(gc, holder, &entries[i], initial[i]);
            length_ = capacity;
        }
        refreshGuard();
    }

    // The storage goes with the list: nothing else refers to it. Inline storage is not reset as
    // release leaves it: it ends with the list. The common death of a small list, empty in its owner's
    // inline storage, is these tests alone; the rest is out of line (destroyHeld), so that an owner's
    // destructor keeps no registers for it.
    ~ListImpl() {
        uint32_t length = 0;
        if (holdsEntriesOrBlock(length)) destroyHeld(length);
    }
    // The destructor's work with no call, for an owner that ends its list by hand in a destructor that
    // does nothing else (a vector's): there the calls cost about as much as a small list's drops. The
    // list is not used again.
    [[gnu::always_inline]] void destroyInPlace() {
        uint32_t length = 0;
        if (holdsEntriesOrBlock(length)) releaseHeld(length);
    }

    ListImpl(const ListImpl&) = delete;
    ListImpl& operator=(const ListImpl&) = delete;

    // The length, after the guard check. Always inline: the interpreter's loop reads a numeric
    // vector's length for every element it reads or writes in place, and the compiler would keep a
    // call there.
    [[nodiscard, gnu::always_inline]] uint32_t length() const {
        if (storage_ == nullptr || (length_ ^ existingListCookie()) != Helper::guardOf(storage_)) lengthCheckTrap();
        return length_;
    }
    [[nodiscard]] bool isReleased() const { return storage_ == nullptr; }
    [[nodiscard]] uint32_t capacity() const {
        (void)length();
        return storageCapacity();
    }
    // Whether the entries are in the inline storage, part of the owner.
    [[nodiscard]] bool isInline() const {
        if constexpr (kInline != 0) {
            return static_cast<const void*>(storage_) == static_cast<const void*>(inline_.bytes);
        } else {
            return false;
        }
    }

    // For owners that fill the storage directly: stores n as the length and refreshes the guard.
    void setLength(uint32_t n) {
        ListLimits::checkLength(n);
        if (storage_ == nullptr || n > storageCapacity()) listRangeTrap();
        length_ = n;
        refreshGuard();
    }

    // Makes room for at least n entries; growth asks for n + n / 2.
    void ensureCapacity(uint32_t n) {
        (void)length();
        if (n > storageCapacity()) grow(n);
    }

    // Storage for exactly max(n, 4) entries (as the allocator sizes it), keeping the first ones.
    void reserveExact(uint32_t n) {
        const uint32_t length = this->length();
        const uint32_t wanted = ListLimits::atLeastMinimum(n);
        if (storageCapacity() == wanted) return;
        // Entries that do not fit are dropped properly rather than lost with their references.
        if (wanted < length) {
            dropRange(wanted, length - wanted);
            length_ = wanted;
            refreshGuard();
        }
        replaceStorage(Helper::allocate(gc(), wanted));
    }

    // Changes the length; entries between the old and the new length are dropped, so new entries
    // read as the kind's empty value and cut ones release what they held.
    void resize(uint32_t n) {
        const uint32_t length = this->length();
        if (n == length) return;
        ListLimits::checkLength(n);
        if (n > length) {
            ensureCapacity(n);
            dropRange(length, n - length);
        } else {
            dropRange(n, length - n);
        }
        length_ = n;
        refreshGuard();
    }

    // Appends value; answers the new length. The entry at the length holds nothing to release (see
    // the invariants), so the value is stored as into a new slot, with the store's barrier. Always
    // inline, the growth out of line: compiled code appends in its loops, where a call for the store,
    // the count and the length would cost more than they do.
    [[gnu::always_inline]] uint32_t add(Entry value) {
        const uint32_t length = this->length();
        ListLimits::checkLength(uint64_t{length} + 1);
        if (length >= storageCapacity()) [[unlikely]] grow(length + 1);
        Helper::storeInit(gc(), container(), &entries()[length], value);
        length_ = length + 1;
        refreshGuard();
        return length + 1;
    }

    // Appends every entry of other (which may be this list).
    void addAll(const ListImpl& other) {
        const uint32_t count = other.length();
        const uint32_t length = this->length();
        ListLimits::checkLength(uint64_t{length} + count);
        ensureCapacity(length + count);
        // Read other only now: when it is this list, growth has moved its entries.
        const Entry* source = Helper::entriesOf(other.storage_);
        pelgc::GC* collector = gc();
        const void* holder = container();
        Entry* target = entries() + length;
        for (uint32_t i = 0; i < count; ++i) Helper::store(collector, holder, &target[i], source[i]);
        length_ = length + count;
        refreshGuard();
    }

    // count copies of value at index; an index at or beyond the length appends.
    void insert(uint32_t index, Entry value, uint32_t count = 1) {
        const uint32_t length = this->length();
        replaceRange(index < length ? index : length, count, 0, [value](uint32_t) { return value; });
    }

    // values[0 .. count) at index, or count empty entries when values is null.
    void insertValues(uint32_t index, const Entry* values, uint32_t count) {
        const uint32_t length = this->length();
        replaceRange(index < length ? index : length, count, 0, valuesOrEmpty(values));
    }

    // Replaces the deleteCount entries at insertPoint with insertCount values (empty entries when
    // values is null). The range must lie within the list.
    void splice(uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount, const Entry* values) {
        checkRange(insertPoint, deleteCount, length());
        replaceRange(insertPoint, insertCount, deleteCount, valuesOrEmpty(values));
    }

    // splice with the values taken from source's entries [offset, offset + insertCount).
    void spliceFromList(uint32_t insertPoint, uint32_t insertCount, uint32_t deleteCount, const ListImpl& source,
                        uint32_t offset) {
        checkRange(insertPoint, deleteCount, length());
        checkRange(offset, insertCount, source.length());
        if (&source == this) {
            // The values would move under our feet; take them first.
            const Entry* from = Helper::entriesOf(storage_) + offset;
            const std::vector<Entry> copy(from, from + insertCount);
            replaceRange(insertPoint, insertCount, deleteCount, [&copy](uint32_t i) { return copy[i]; });
            return;
        }
        const Entry* from = Helper::entriesOf(source.storage_) + offset;
        replaceRange(insertPoint, insertCount, deleteCount, [from](uint32_t i) { return from[i]; });
    }

    void reverse() {
        const uint32_t length = this->length();
        if (length >= 2) Helper::reverse(gc(), container(), storage_, length);
    }

    // Drops every entry; storage larger than keptCapacity entries (at least the minimum) is replaced
    // by a minimum block.
    void clear(uint32_t keptCapacity = ListLimits::kMinCapacity) {
        const uint32_t length = this->length();
        dropRange(0, length);
        length_ = 0;
        closeHead();
        refreshGuard();
        if (storageCapacity() > std::max(keptCapacity, ListLimits::kMinCapacity)) {
            replaceStorage(Helper::allocate(gc(), ListLimits::kMinCapacity));
        }
    }
    // Whether the list holds no entries in storage of at most capacity entries (clear(capacity)
    // would leave it as it is, but for a head it may close). No guard check: the caller read the
    // list through it.
    [[nodiscard]] bool isEmptyWithin(uint32_t capacity) const { return length_ == 0 && storageCapacity() <= capacity; }

    // First and last index holding value (identity), or kNotFound.
    [[nodiscard]] uint32_t indexOf(Entry value) const {
        const uint32_t length = this->length();
        const Entry* slots = Helper::entriesOf(storage_);
        for (uint32_t i = 0; i < length; ++i) {
            if (slots[i] == value) return i;
        }
        return ListLimits::kNotFound;
    }
    [[nodiscard]] uint32_t lastIndexOf(Entry value) const {
        const Entry* slots = Helper::entriesOf(storage_);
        for (uint32_t i = length(); i > 0; --i) {
            if (slots[i - 1] == value) return i - 1;
        }
        return ListLimits::kNotFound;
    }

    // Removes and answers entry index. The entry is dropped first: a caller that keeps a counted
    // value must take its own reference. The shorter side moves: the entries after it down, or, where
    // the storage has a head, the entries before it up, element 0 following them.
    Entry removeAt(uint32_t index) { return removeEntry(index); }
    Entry removeLast() { return removeAt(length() - 1); }
    // removeAt(0), a queue's shift: the same removal with its index known, so that no index is placed.
    // Always inline, for the shifts of compiled code's work lists (a call costs a fifth of the removal).
    [[gnu::always_inline]] Entry removeFirst() { return removeEntry(0); }

    // Releases every entry and gives the storage up; the list is then released.
    void release() {
        const uint32_t length = this->length();
        if (length != 0) Helper::releaseRange(gc(), container(), entries(), length);
        giveUp();
        storage_ = nullptr;
        length_ = 0;
    }

    // For owners that are exactly traced: marks the storage block, or the inline entries.
    void gcTrace(pelgc::GC* gc) const {
        if (isInline()) {
            Helper::markEntries(gc, entries(), length());
        } else {
            Helper::markStorage(gc, storage_);
        }
    }

    // In-place access for owners, who check their indices against length() themselves. Owners that
    // write an entry use storeAt, which applies the kind's store rule.
    [[nodiscard]] Entry* entries() { return Helper::entriesOf(storage_); }
    [[nodiscard]] const Entry* entries() const { return Helper::entriesOf(storage_); }
    void storeAt(uint32_t index, Entry value) { Helper::store(gc(), container(), &entries()[index], value); }
    [[nodiscard]] Storage* storage() const { return storage_; }
    [[nodiscard]] pelgc::GC* gc() const { return Helper::gcOf(gcField_, storage_); }

private:
    // Whether the list holds entries or an allocated block (its length then in length): what its end
    // must give up.
    [[gnu::always_inline]] bool holdsEntriesOrBlock(uint32_t& length) const {
        if (storage_ == nullptr) return false;
        length = this->length();
        return length != 0 || !isInline();
    }
    [[gnu::noinline]] void destroyHeld(uint32_t length) { releaseHeld(length); }
    // The end of a list that holds entries or an allocated block: the entries drop what they hold,
    // and the block goes.
    [[gnu::always_inline]] void releaseHeld(uint32_t length) {
        pelgc::GC* collector = gc();
        if (length != 0) Helper::releaseRange(collector, container(), entries(), length);
        if (isInline()) return;
        Storage* storage = storage_;
        Helper::retire(collector, storage);
        Helper::dispose(collector, storage);
    }

    // In an allocated block of a list that moves its head, the entries before the index move up and
    // the head passes one slot when they are fewer than those after it; otherwise those after move
    // down. An emptied list starts again from the block's first slot.
    [[gnu::always_inline]] Entry removeEntry(uint32_t index) {
        const uint32_t length = this->length();
        checkRange(index, 1, length);
        const Entry value = entries()[index];
        dropRange(index, 1);
        const uint32_t after = length - index - 1;
        if (movesHead() && index < after) {
            if (index != 0) Helper::move(gc(), container(), storage_, 1, 0, index);
            advanceHead(1);
        } else if (after != 0) {
            Helper::move(gc(), container(), storage_, index, index + 1, after);
        }
        length_ = length - 1;
        if (length_ == 0) closeHead();
        refreshGuard();
        return value;
    }

    void refreshGuard() { Helper::guardOf(storage_) = length_ ^ listCookie(); }

    // A list that moves its head (see the invariants) is of a kind whose storage has one.
    static_assert(!kFrontMoves || requires(Storage* storage) { Helper::headOf(storage); },
                  "only a kind whose storage has a head moves it");
    // Whether this list may move its head now: one that moves it, in an allocated block.
    [[nodiscard]] bool movesHead() const {
        if constexpr (kFrontMoves) {
            return !isInline();
        } else {
            return false;
        }
    }
    [[nodiscard]] uint32_t head() const {
        if constexpr (kFrontMoves) {
            return Helper::headOf(storage_);
        } else {
            return 0;
        }
    }
    // Element 0 moves up or down by count slots, only in lists that move their head. The storage
    // pointer follows it (the kind's view of its block), so that the entries and the guard are where
    // they are with no head.
    void advanceHead(uint32_t count) {
        if constexpr (kFrontMoves) storage_ = Helper::advanceHead(storage_, count);
    }
    void lowerHead(uint32_t count) {
        if constexpr (kFrontMoves) storage_ = Helper::lowerHead(storage_, count);
    }
    // Moves the entries down to the block's first slot.
    void closeHead() {
        if constexpr (kFrontMoves) {
            if (Helper::headOf(storage_) != 0) storage_ = Helper::closeHead(gc(), container(), storage_, length_);
        }
    }

    [[nodiscard]] uint32_t storageCapacity() const { return isInline() ? kInline : Helper::capacityOf(storage_); }
    // The collected object that holds the entries: the storage block, or the owner of the inline one.
    [[nodiscard]] const void* container() const {
        if constexpr (kInline != 0) {
            if (isInline()) return inline_.owner;
        }
        if constexpr (kFrontMoves) {
            return Helper::blockOf(storage_);
        } else {
            return storage_;
        }
    }
    // Storage the list leaves: an allocated block goes as its kind gives blocks up; the inline one
    // keeps the guard of length 0 and no entries (references moved away keep their counts).
    void giveUp() {
        if (isInline()) {
            Helper::guardOf(storage_) = listCookie();
            std::memset(static_cast<void*>(Helper::entriesOf(storage_)), 0, size_t{kInline} * sizeof(Entry));
            return;
        }
        Helper::retire(gc(), storage_);
    }

    void dropRange(uint32_t first, uint32_t count) {
        if (count != 0) Helper::dropRange(gc(), container(), &entries()[first], count);
    }

    static void checkRange(uint32_t first, uint32_t count, uint32_t length) {
        if (uint64_t{first} + count > length) listRangeTrap();
    }

    static auto valuesOrEmpty(const Entry* values) {
        return [values](uint32_t i) { return values != nullptr ? values[i] : Entry{}; };
    }

    // Growth to at least needed entries: a block for needed + needed / 2, or, when the block is
    // that large already, the gap below the head closed in place. Out of line, so that the appends
    // and stores that rarely grow stay small around it.
    [[gnu::noinline]] void grow(uint32_t needed) {
        if constexpr (kFrontMoves) {
            if (head() != 0 && uint64_t{Helper::slotCountOf(storage_)} >= ListLimits::grownCapacity(needed)) {
                closeHead();
                return;
            }
        }
        replaceStorage(Helper::allocate(gc(), ListLimits::grownCapacity(needed)));
    }

    // Moves the list onto fresh storage: the entries in use are copied byte for byte (references
    // move, their counts stay), the old block is given up and the new one published.
    void replaceStorage(Storage* fresh) {
        std::memcpy(static_cast<void*>(Helper::entriesOf(fresh)), Helper::entriesOf(storage_), size_t{length_} * sizeof(Entry));
        giveUp();
        storage_ = nullptr;
        Helper::publish(&storage_, fresh);
        refreshGuard();
    }

    // The one algorithm behind insert and splice: the deleteCount entries at at are replaced by
    // insertCount values from valueAt.
    template <typename ValueAt>
    void replaceRange(uint32_t at, uint32_t insertCount, uint32_t deleteCount, ValueAt valueAt) {
        const uint32_t length = this->length();
        const uint64_t newLength = uint64_t{length} + insertCount - deleteCount;
        ListLimits::checkLength(newLength);
        const uint32_t tail = length - at - deleteCount;
        pelgc::GC* collector = gc();
        if (insertCount > deleteCount && movesHead() && at <= tail && head() >= insertCount - deleteCount) {
            // 1-2. Room below the head: element 0 moves down, and the entries before at with it.
            const uint32_t added = insertCount - deleteCount;
            lowerHead(added);
            if (at != 0) Helper::move(collector, container(), storage_, 0, added, at);
        } else {
            if (insertCount > deleteCount) ensureCapacity(static_cast<uint32_t>(newLength));
            // 1. Deleted entries beyond the ones the new values overwrite are dropped.
            if (insertCount < deleteCount) dropRange(at + insertCount, deleteCount - insertCount);
            // 2. The tail after the deleted range moves to just after the new values.
            if (insertCount != deleteCount && tail != 0) {
                Helper::move(collector, container(), storage_, at + insertCount, at + deleteCount, tail);
            }
        }
        // 3. The new values are stored; each store releases the deleted value it overwrites.
        Entry* slots = entries();
        const void* holder = container();
        for (uint32_t i = 0; i < insertCount; ++i) Helper::store(collector, holder, &slots[at + i], valueAt(i));
        length_ = static_cast<uint32_t>(newLength);
        refreshGuard();
    }

    Storage* storage_ = nullptr;
    [[no_unique_address]] typename Helper::GCField gcField_;
    uint32_t length_ = 0;
    [[no_unique_address]] InlineListStorage<Helper, kInline> inline_;
};

}  // namespace vexcore
