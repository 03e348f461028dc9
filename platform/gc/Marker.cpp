#include "platform/gc/Marker.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCRoot.h"
#include "platform/os/RegisterSpill.h"
#include "platform/os/ThreadPrimitives.h"

namespace pelgc {

namespace {

constexpr uintptr_t kAlign = 8;

uintptr_t alignUp(uintptr_t address) { return (address + kAlign - 1) & ~(kAlign - 1); }

// An exactly traced object can be traced once constructed (its virtual-table word is set) and until
// it is freed explicitly: one freed while marking held it keeps only its virtual table, and the
// fields its trace would read are cleared.
bool hasTraceableBody(const void* object, uint8_t bits) {
    return *static_cast<void* const*>(object) != nullptr && (bits & ObjectBits::kFreedExplicitly) == 0;
}

}  // namespace

Marker::Marker(GC& gc) : gc_(gc), policy_(gc.policy()) {}

void Marker::init(GCHeap& heap) {
    markStack_.init(heap);
    barrierStack_.init(heap);
    stackObjects_.init(heap);
}

void Marker::destroy() {
    markStack_.destroy();
    barrierStack_.destroy();
    stackObjects_.destroy();
}

void Marker::setFiller(const void* filler) {
    filler_ = reinterpret_cast<uintptr_t>(filler);
    markStack_.setFiller(filler_);
    barrierStack_.setFiller(filler_);
    stackObjects_.setFiller(filler_);
}

// ---- Finding objects -------------------------------------------------------------------------------

inline __attribute__((always_inline)) void* Marker::objectFor(uintptr_t word, bool interiorAllowed) {
    const PageMap& map = gc_.pageMap();
    if (word < map.lowest() || word >= map.highest()) return nullptr;
    return objectInRange(word, interiorAllowed);
}

inline __attribute__((always_inline)) void* Marker::objectInRange(uintptr_t word, bool interiorAllowed) {
    PageMap& map = gc_.pageMap();
    const auto* address = reinterpret_cast<const void*>(word);
    switch (map.kindOfInBounds(address)) {
        case PageKind::kNone:
            return nullptr;
        case PageKind::kSmallBlock: {
            // Without interior pointers a word selects an object by its start or the word after it.
            const auto* block = reinterpret_cast<const GCBlockHeader*>(GCPageHeader::of(address));
            const uintptr_t at = interiorAllowed ? word : word & ~(kAlign - 1);
            const auto first = reinterpret_cast<uintptr_t>(block->firstItem);
            if (at < first) return nullptr;
            const auto* allocator = static_cast<const GCAlloc*>(block->common.allocator);
            const uintptr_t start = first + uintptr_t{allocator->itemIndex(at - first)} * block->common.itemSize;
            if (!interiorAllowed && at != start && at != start + kAlign) return nullptr;
            return reinterpret_cast<void*>(start);
        }
        case PageKind::kLargeFirst: {
            // The header below the object belongs to no object.
            const uintptr_t start = (word & ~uintptr_t{0xFFF}) + LargeObjectHeader::kSize;
            if (interiorAllowed ? word < start : (word & ~(kAlign - 1)) != start) return nullptr;
            return reinterpret_cast<void*>(start);
        }
        case PageKind::kLargeContinuation:
            if (!interiorAllowed) return nullptr;
            return reinterpret_cast<void*>(map.largeObjectFirstPage(address) + LargeObjectHeader::kSize);
    }
    return nullptr;
}

inline __attribute__((always_inline)) void Marker::markWord(uintptr_t word, bool interiorAllowed) {
    void* object = objectFor(word, interiorAllowed);
    if (object == nullptr) return;
    if (edgeSink_ != nullptr) [[unlikely]] {
        edgeSink_->edge(object);
        return;
    }
    markIfWhite<false>(object);
}

template <bool kQueueWhite>
inline __attribute__((always_inline)) void Marker::markIfWhite(void* object) {
    GCPageHeader* header = GCPageHeader::of(object);
    uint8_t& bits = header->bitsOf(object);
    // Already grey or black, or a free slot.
    if ((bits & ObjectBits::kFreeSlot) != 0) return;
    if constexpr (kQueueWhite) {
        queueWhite(object, header, bits);
    } else {
        markWhite(object, header, bits);
    }
}

void Marker::markConservative(uintptr_t word, bool interiorAllowed) { markWord(word, interiorAllowed); }

void Marker::markWhite(void* object, GCPageHeader* header, uint8_t& bits) {
    if (header->containsPointers == 0) {
        markPointerFree(header, bits);
        return;
    }
    // Short chains are marked at once while the drain's scan budget lasts; deeper ones, large objects
    // and everything found outside a drain go through the stack.
    const bool large = header->bitsShift == LargeObjectHeader::kBitsShift;
    if (!large && recursionBudget_ > 0 && scansLeft_ > 0) {
        --scansLeft_;
        if (queueing_) {
            bits |= ObjectBits::kQueued;
            scanAfterPrefetch(object);
            return;
        }
        --recursionBudget_;
        markItem(object);
        ++recursionBudget_;
        return;
    }
    queue(object, bits);
}

inline __attribute__((always_inline)) void Marker::scanAfterPrefetch(void* object) {
    // The object's first line and its block header, which its scan reads first.
    __builtin_prefetch(object);
    __builtin_prefetch(GCPageHeader::of(object));
    if (waitingCount_ < kPrefetchDepth) {
        waiting_[(waitingHead_ + waitingCount_++) % kPrefetchDepth] = object;
        return;
    }
    void* oldest = waiting_[waitingHead_];
    waiting_[waitingHead_] = object;
    waitingHead_ = (waitingHead_ + 1) % kPrefetchDepth;
    scanWaiting(oldest);
}

inline __attribute__((always_inline)) void Marker::scanWaiting(void* object) {
    GCPageHeader* header = GCPageHeader::of(object);
    uint8_t& bits = header->bitsOf(object);
    if ((bits & ObjectBits::kFreeSlot) == ObjectBits::kFreeSlot) return;
    if ((bits & ObjectBits::kExactlyTraced) != 0 || header->bitsShift == LargeObjectHeader::kBitsShift) {
        --recursionBudget_;
        markItem(object);
        ++recursionBudget_;
        return;
    }
    // A small conservative object, the common case: it turns black, then what its words select is
    // marked at once when it holds no pointers and otherwise goes on the mark stack, from which the drain
    // moves it into the queue: no scan recurses.
    const std::size_t size = header->itemSize & ~(kAlign - 1);
    beginPiece(size, &bits);
    const auto* word = static_cast<const uintptr_t*>(object);
    markWords<false, true>(word, word + size / sizeof(uintptr_t), gc_.pageMap().lowest(), gc_.pageMap().highest());
}

void* Marker::takeOldestWaiting() {
    void* oldest = waiting_[waitingHead_];
    waitingHead_ = (waitingHead_ + 1) % kPrefetchDepth;
    --waitingCount_;
    return oldest;
}

void Marker::queueUnmarked(void* object) {
    GCPageHeader* header = GCPageHeader::of(object);
    uint8_t& bits = header->bitsOf(object);
    if ((bits & ObjectBits::kFreeSlot) != 0) return;
    queueWhite(object, header, bits);
}

// ---- Scanning -------------------------------------------------------------------------------------

inline __attribute__((always_inline)) void Marker::beginPiece(std::size_t size, uint8_t* freshBits) {
    // A fresh object turns black before its words are scanned, so that cycles end at it.
    if (freshBits != nullptr) {
        *freshBits = static_cast<uint8_t>((*freshBits & ~ObjectBits::kFreeSlot) | ObjectBits::kMarked);
    }
    GCPolicy::MarkCounts& counts = policy_.markCounts();
    ++counts.rangeCount;
    counts.rangeBytes += size;
}

inline __attribute__((always_inline)) void Marker::scanPiece(const void* start, std::size_t size, bool interiorAllowed,
                                                            uint8_t* freshBits) {
    beginPiece(size, freshBits);
    // The common piece, a fresh heap object's words while marking, runs the scanning loop inline. Roots,
    // scratch ranges (which can cover a machine stack, poisoned in part under the address sanitizer) and
    // later pieces of large objects go through scanWords, which the sanitizer leaves alone: an inlined
    // loop would be checked as the caller's code.
    if (freshBits != nullptr && !interiorAllowed && edgeSink_ == nullptr) {
        const auto* word = static_cast<const uintptr_t*>(start);
        markWords<false>(word, word + size / sizeof(uintptr_t), gc_.pageMap().lowest(), gc_.pageMap().highest());
        return;
    }
    scanWords(start, size, interiorAllowed);
}

void Marker::markItem(void* object) {
    GCPageHeader* header = GCPageHeader::of(object);
    uint8_t& bits = header->bitsOf(object);
    // An entry pushed without its bits (pushObject) may name an object freed since.
    if ((bits & ObjectBits::kFreeSlot) == ObjectBits::kFreeSlot) return;
    // 1. Conservative objects: every word is scanned, in pieces when large. A small object is one
    // piece: it turns black and its words are scanned at once.
    if ((bits & ObjectBits::kExactlyTraced) == 0) {
        if (header->bitsShift == LargeObjectHeader::kBitsShift) {
            scanRange(object, header->itemSize, RangeType::freshObject, object);
            return;
        }
        static_assert(SizeClasses::kLargestSize <= kPieceBytes);
        scanPiece(object, header->itemSize & ~(kAlign - 1), false, &bits);
        return;
    }
    // 2. Exactly traced objects report their own pointers. A large one is traced one cursor per item
    // from here on, so that no single step runs long.
    bits = static_cast<uint8_t>((bits & ~ObjectBits::kFreeSlot) | ObjectBits::kMarked);
    auto* traced = static_cast<GCObject*>(object);
    if (hasTraceableBody(object, bits) && traced->trace(&gc_, 0)) {
        if (header->bitsShift == LargeObjectHeader::kBitsShift) {
            auto* large = reinterpret_cast<LargeObjectHeader*>(header);
            const auto self = reinterpret_cast<uintptr_t>(object);
            const uintptr_t done[] = {self | 1, tagOf(kLargeDone)};
            const uintptr_t next[] = {1 * 4 + 1, self | 3, tagOf(kContinueExact)};
            if (markStack_.pushItem(done, 2) == nullptr) {
                overflow_ = true;
            } else {
                large->flags2 |= LargeObjectHeader::kScannedInPieces;
                if (markStack_.pushItem(next, 3) == nullptr) overflow_ = true;
            }
        } else {
            for (std::size_t cursor = 1; traced->trace(&gc_, cursor); ++cursor) {
            }
        }
    }
    // 3. Counted as one exactly traced object.
    GCPolicy::MarkCounts& counts = policy_.markCounts();
    ++counts.exactObjects;
    counts.exactBytes += header->itemSize;
}

bool Marker::pushRange(ItemKind kind, const void* origin, std::size_t size, const void* start) {
    const uintptr_t words[] = {reinterpret_cast<uintptr_t>(origin) | 1, size | 3, reinterpret_cast<uintptr_t>(start) | 3,
                               tagOf(kind)};
    return markStack_.pushItem(words, 4) != nullptr;
}

void Marker::scanRange(const void* start, std::size_t size, RangeType type, const void* origin) {
    // Only whole aligned words are scanned.
    const uintptr_t from = alignUp(reinterpret_cast<uintptr_t>(start));
    const uintptr_t end = reinterpret_cast<uintptr_t>(start) + size;
    size = end > from ? (end - from) & ~(kAlign - 1) : 0;
    const auto* first = reinterpret_cast<const char*>(from);
    // 1. More than one piece: the rest goes on the stack as a continuation of its kind.
    if (size > kPieceBytes) {
        const char* next = first + kPieceBytes;
        const std::size_t rest = size - kPieceBytes;
        bool pushed = false;
        switch (type) {
            case RangeType::freshObject: {
                // A large object: the done item clears its being-scanned-in-pieces bit afterwards.
                auto* large = LargeObjectAllocator::headerOf(origin);
                const uintptr_t done[] = {reinterpret_cast<uintptr_t>(origin) | 1, tagOf(kLargeDone)};
                if (markStack_.pushItem(done, 2) != nullptr) {
                    large->flags2 |= LargeObjectHeader::kScannedInPieces;
                    pushed = pushRange(kLargePiece, origin, rest, next);
                }
                break;
            }
            case RangeType::stack:
                pushed = pushRange(kStackRange, origin, rest, next);
                break;
            case RangeType::largePiece:
                pushed = pushRange(kLargePiece, origin, rest, next);
                break;
            case RangeType::root:
                pushed = pushRange(kRootPiece, origin, rest, next);
                break;
        }
        if (!pushed) overflow_ = true;
        size = kPieceBytes;
    }
    // 2. Every word of this piece; a fresh object turns black first.
    uint8_t* freshBits = type == RangeType::freshObject ? &GCPageHeader::of(origin)->bitsOf(origin) : nullptr;
    scanPiece(first, size, type == RangeType::stack, freshBits);
}

// Stack ranges hold whatever the frames left, including bytes the address sanitizer keeps poisoned.
__attribute__((no_sanitize("address"))) void Marker::scanWords(const void* start, std::size_t size,
                                                                 bool interiorAllowed) {
    const uintptr_t lowest = gc_.pageMap().lowest();
    const uintptr_t highest = gc_.pageMap().highest();
    const auto* word = static_cast<const uintptr_t*>(start);
    const auto* end = word + size / sizeof(uintptr_t);
    if (edgeSink_ != nullptr) [[unlikely]] {
        for (; word < end; ++word) markWord(*word, interiorAllowed);
        return;
    }
    if (interiorAllowed) {
        markWords<true>(word, end, lowest, highest);
    } else {
        markWords<false>(word, end, lowest, highest);
    }
}

template <bool kInteriorAllowed, bool kQueueWhite>
inline __attribute__((always_inline, no_sanitize("address"))) void Marker::markWords(const uintptr_t* word,
                                                                                   const uintptr_t* end,
                                                                                   uintptr_t lowest,
                                                                                   uintptr_t highest) {
    for (; word < end; ++word) {
        const uintptr_t candidate = *word;
        if (candidate < lowest || candidate >= highest) continue;
        if (void* object = objectInRange(candidate, kInteriorAllowed); object != nullptr) {
            markIfWhite<kQueueWhite>(object);
        }
    }
}

void Marker::reportEdgesOf(void* object) {
    GCPageHeader* header = GCPageHeader::of(object);
    const uint8_t bits = header->bitsOf(object);
    if (header->containsPointers == 0) return;
    if ((bits & ObjectBits::kExactlyTraced) != 0) {
        if (!hasTraceableBody(object, bits)) return;
        auto* traced = static_cast<GCObject*>(object);
        for (std::size_t cursor = 0; traced->trace(&gc_, cursor); ++cursor) {
        }
        return;
    }
    scanWords(object, header->itemSize & ~std::size_t{7}, false);
}

void Marker::reportRange(const void* start, std::size_t size) {
    const uintptr_t from = alignUp(reinterpret_cast<uintptr_t>(start));
    const uintptr_t end = reinterpret_cast<uintptr_t>(start) + size;
    if (end > from) scanWords(reinterpret_cast<const void*>(from), (end - from) & ~(kAlign - 1), false);
}

// ---- Draining -------------------------------------------------------------------------------------

void Marker::drain() { drain(~std::size_t{0}); }

void Marker::drain(std::size_t limit) {
    ++nesting_;
    // Nested drains leave the waiting objects to the outermost one.
    const bool ownsQueue = !queueing_ && edgeSink_ == nullptr;
    if (ownsQueue) queueing_ = true;
    // Every entry and every object scanned at once on the way counts against the limit.
    const std::size_t outerScansLeft = scansLeft_;
    scansLeft_ = limit;
    for (;;) {
        while (scansLeft_ != 0 && !markStack_.empty()) {
            --scansLeft_;
            const uintptr_t top = markStack_.peek();
            if ((top & 3) == 2) {
                dispatchItem();
                continue;
            }
            markStack_.pop();
            if (top == 0 || top == filler_) continue;
            auto* object = reinterpret_cast<void*>(top);
            if (queueing_) {
                scanAfterPrefetch(object);
            } else {
                markItem(object);
            }
        }
        if (!ownsQueue || waitingCount_ == 0) break;
        // Out of budget: the waiting objects are scanned now, without the queue, so that every drain
        // makes progress however small its budget (their children go on the stack as before).
        if (scansLeft_ == 0) queueing_ = false;
        // Otherwise the stack ran dry: the oldest waiting object is scanned, which may queue more.
        scanWaiting(takeOldestWaiting());
    }
    if (ownsQueue) queueing_ = false;
    scansLeft_ = outerScansLeft;
    --nesting_;
}

void Marker::dispatchItem() {
    const uintptr_t tag = markStack_.pop();
    const auto kind = static_cast<ItemKind>((tag >> 2) - 1);
    switch (kind) {
        case kContinueExact: {
            // The continuation of the next cursor stays below whatever this trace pushes; it cancels
            // itself when the trace turns out to be complete.
            const uintptr_t objectWord = markStack_.pop();
            const std::size_t cursor = markStack_.pop() >> 2;
            auto* traced = reinterpret_cast<GCObject*>(objectWord & ~uintptr_t{3});
            // Freed explicitly since its first piece: the rest is skipped.
            if (!hasTraceableBody(traced, GCPageHeader::of(traced)->bitsOf(traced))) return;
            const uintptr_t next[] = {(cursor + 1) * 4 + 1, objectWord, tag};
            uintptr_t* item = markStack_.pushItem(next, 3);
            if (item == nullptr) overflow_ = true;
            if (!traced->trace(&gc_, cursor) && item != nullptr) markStack_.cancel(item, 3);
            return;
        }
        case kStackRange:
        case kLargePiece:
        case kRootPiece: {
            const auto* start = reinterpret_cast<const void*>(markStack_.pop() & ~uintptr_t{3});
            const std::size_t size = markStack_.pop() & ~uintptr_t{3};
            const auto* origin = reinterpret_cast<const void*>(markStack_.pop() & ~uintptr_t{3});
            const RangeType type = kind == kStackRange   ? RangeType::stack
                                   : kind == kLargePiece ? RangeType::largePiece
                                                         : RangeType::root;
            scanRange(start, size, type, origin);
            return;
        }
        case kRootDone:
            reinterpret_cast<GCRoot*>(markStack_.pop() & ~uintptr_t{3})->pendingDone_ = nullptr;
            return;
        case kLargeDone: {
            const auto* object = reinterpret_cast<const void*>(markStack_.pop() & ~uintptr_t{3});
            LargeObjectAllocator::headerOf(object)->flags2 &= static_cast<uint8_t>(~LargeObjectHeader::kScannedInPieces);
            return;
        }
    }
    GC::consistencyAbort("unknown mark stack item");
}

// ---- Roots and stacks -----------------------------------------------------------------------------

void Marker::markRoots(bool drainAfterEachRoot, int pass) {
    ++nesting_;
    gc_.forEachRoot([&](GCRoot& root) {
        if (root.sizeFromVirtual_ != (pass == 1)) return;
        if (root.exact_) {
            for (std::size_t cursor = 0; root.trace(&gc_, cursor); ++cursor) {
            }
        } else if (root.start_ != nullptr) {
            // A root of more than one piece leaves a done item below its continuations, so that it can
            // cancel them when it is destroyed or moved meanwhile.
            if (root.size_ > kPieceBytes) {
                cancelRootEntries(root);
                const uintptr_t words[] = {reinterpret_cast<uintptr_t>(&root) | 1, tagOf(kRootDone)};
                root.pendingDone_ = markStack_.pushItem(words, 2);
                if (root.pendingDone_ == nullptr) overflow_ = true;
            }
            scanRange(root.start_, root.size_, RangeType::root, &root);
        }
        if (drainAfterEachRoot) drain();
    });
    // The scratch ranges go with the StackMemory roots; only their owner thread changes them, never
    // while a final mark runs, so their pieces need no done item.
    if (pass == 1) {
        gc_.forEachScratchRange([&](const void* start, std::size_t size) {
            scanRange(start, size, RangeType::largePiece, start);
            if (drainAfterEachRoot) drain();
        });
    }
    --nesting_;
}

void Marker::cancelRootEntries(GCRoot& root) {
    uintptr_t* done = root.pendingDone_;
    if (done == nullptr) return;
    const uintptr_t rootWord = reinterpret_cast<uintptr_t>(&root) | 1;
    uintptr_t* piece = nullptr;
    // The continuation nearest above the done item is the root's one pending piece.
    markStack_.walkDownTo(done, [&](uintptr_t* word) {
        if (*word == tagOf(kRootPiece) && word[-3] == rootWord) piece = word - 3;
        return false;
    });
    markStack_.cancel(done, 2);
    if (piece != nullptr) markStack_.cancel(piece, 4);
    root.pendingDone_ = nullptr;
}

namespace {

// The whole words from a spilled stack pointer up to the top of the thread's stack.
std::size_t bytesUpToStackTop(const void* stackPointer) {
    return (platform::stackTop() - reinterpret_cast<uintptr_t>(stackPointer)) & ~uintptr_t{7};
}

void scanSpilledStack(void* stackPointer, void* argument) {
    static_cast<Marker*>(argument)->scanStackAndDrain(stackPointer, bytesUpToStackTop(stackPointer));
}

}  // namespace

void Marker::scanThreadStack() { platform::callWithRegistersSpilled(scanSpilledStack, this); }

void Marker::queueThreadStack() {
    platform::callWithRegistersSpilled(
        [](void* stackPointer, void* argument) {
            auto* marker = static_cast<Marker*>(argument);
            const std::size_t size = bytesUpToStackTop(stackPointer);
            // Outside a drain every white object a word selects goes grey on the mark stack.
            marker->scanPiece(stackPointer, size, true, nullptr);
            marker->rememberStackObjects(stackPointer, size);
        },
        this);
}

__attribute__((no_sanitize("address"))) void Marker::rememberStackObjects(const void* start, std::size_t size) {
    const auto* words = static_cast<const uintptr_t*>(start);
    for (std::size_t i = 0; i < size / sizeof(uintptr_t); ++i) {
        void* object = objectFor(words[i], true);
        if (object == nullptr || GCPageHeader::of(object)->containsPointers == 0) continue;
        // A lost entry, or a list grown past its bound over many slices of a deep stack, is made good by
        // the final mark's rescan of every black object.
        if (stackObjects_.count() >= kMostStackObjects || !stackObjects_.push(reinterpret_cast<uintptr_t>(object))) {
            overflow_ = true;
            return;
        }
    }
}

void Marker::rescanStackObjects() {
    while (!stackObjects_.empty()) {
        // A recorded word is an object's start; one freed (or its slot reused) since is passed over by
        // trapContainer's test of the black bit. A permanent object is never being built: its stores
        // all pass the barrier.
        void* object = objectFor(stackObjects_.pop(), false);
        if (object != nullptr && (GC::objectBits(object) & ObjectBits::kPermanent) == 0) {
            gc_.trapContainer(object);
        }
    }
}

void Marker::scanStackAndDrain(const void* start, std::size_t size) {
    // The whole stack goes on the mark stack as one range, so that the drain scans it and the objects it
    // reaches pass through the prefetch queue; the frames of the drain lie below the range.
    if (!pushRange(kStackRange, start, size, start)) scanRange(start, size, RangeType::stack, start);
    drain();
}

void Marker::rescanMarked() {
    ++nesting_;
    for (uint32_t sizeClass = 0; sizeClass < SizeClasses::kCount; ++sizeClass) {
        for (const GCAlloc::Kind kind : {GCAlloc::kPointers, GCAlloc::kPointersFinalizable,
                                         GCAlloc::kPointersFinalizableCounted}) {
            GCAlloc& allocator = gc_.allocator(kind, sizeClass);
            allocator.forEachItem([this](void* item, uint8_t bits) {
                if ((bits & ObjectBits::kFreeSlot) != ObjectBits::kMarked) return;
                markItem(item);
                drain();
            });
        }
    }
    gc_.largeAllocator().forEachObject([this](void* object, LargeObjectHeader& header) {
        if (header.common.containsPointers == 0 || (header.flags & ObjectBits::kFreeSlot) != ObjectBits::kMarked) return;
        markItem(object);
        drain();
    });
    --nesting_;
}

void Marker::moveBarrierStack() {
    if (barrierStack_.empty()) return;
    if (markStack_.takeAllFrom(barrierStack_)) return;
    // No segment could be had to leave behind: one entry moves, the rest waits for the next rescan.
    overflow_ = true;
    auto* object = reinterpret_cast<void*>(barrierStack_.pop());
    if (!markStack_.push(reinterpret_cast<uintptr_t>(object))) lostPush(GCPageHeader::of(object)->bitsOf(object));
}

void Marker::queueBlackForRescan(void* object, uint8_t& bits) {
    bits ^= ObjectBits::kFreeSlot;
    if (markStack_.push(reinterpret_cast<uintptr_t>(object))) return;
    // Black again: the overflow's rescan of every black object scans it.
    bits ^= ObjectBits::kFreeSlot;
    overflow_ = true;
}

void Marker::takeBarrierWork() { static_cast<void>(markStack_.takeAllFrom(barrierStack_)); }

void Marker::pushBarrier(void* object, uint8_t& bits) {
    // The sweep has begun: nothing is rescanned any more, the object stays black.
    if (gc_.isSweeping()) {
        bits = static_cast<uint8_t>((bits & ~ObjectBits::kFreeSlot) | ObjectBits::kMarked);
        return;
    }
    const auto entry = reinterpret_cast<uintptr_t>(object);
    if (barrierStack_.push(entry) || markStack_.push(entry)) return;
    lostPush(bits);
}

void Marker::clearStacks() {
    markStack_.clear();
    barrierStack_.clear();
    stackObjects_.clear();
    // A drain cut short by an abort leaves its waiting objects and its queue and recursion state behind:
    // the next cycle starts without them.
    waitingHead_ = 0;
    waitingCount_ = 0;
    queueing_ = false;
    recursionBudget_ = kRecursionBudget;
    scansLeft_ = 0;
}

}  // namespace pelgc
