#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCAllocBase.h"
#include "platform/gc/GCPageHeader.h"

namespace pelgc {

class GC;

// Collected objects above the largest size class: each gets whole pages of its own, with a 48-byte
// header on its first page and the object right after it. The blocks form one list, newest first.
// Runs on the thread that owns the collector; no lock of its own.
class LargeObjectAllocator final : public GCAllocBase {
public:
    // Requests from this size on would overflow the 32-bit usable size.
    static constexpr uint64_t kTooLarge = (uint64_t{1} << 32) - 4144;

    explicit LargeObjectAllocator(GC& gc);
    // Returns the pages of every object still on the list.
    ~LargeObjectAllocator() override;

    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory);

    // The object, or null when the allocation may fail (flag 0x20) and the heap had no pages.
    [[nodiscard]] void* alloc(std::size_t size, uint32_t flags);
    // Explicit free; during a collection the collector may take over an object that marking still holds.
    void free(void* object) override;

    // The sweep: dead objects are finalized and handed to the collector for release, live ones lose
    // their marks.
    void sweep();
    // After an abandoned collection.
    void clearMarks();
    // Gives back the pages of an object the sweep found dead, unzeroed.
    void releaseDead(LargeObjectHeader* block);
    // visit(object, header) for every object.
    template <typename Visit>
    void forEachObject(Visit&& visit) {
        for (LargeObjectHeader* block = blocks_; block != nullptr; block = reinterpret_cast<LargeObjectHeader*>(block->common.next)) {
            visit(block->object(), *block);
        }
    }

    // Sum of the usable sizes of the live objects.
    [[nodiscard]] std::size_t bytesAllocated() const { return bytesAllocated_; }

    [[nodiscard]] static LargeObjectHeader* headerOf(const void* object) {
        return reinterpret_cast<LargeObjectHeader*>(reinterpret_cast<uintptr_t>(object) - LargeObjectHeader::kSize);
    }
    [[nodiscard]] static std::size_t pagesFor(std::size_t size) { return (size + 4143) >> 12; }
    // The pages an object's header and usable size fill.
    [[nodiscard]] static std::size_t pagesOf(const LargeObjectHeader* block) {
        return (block->common.itemSize + LargeObjectHeader::kSize) >> 12;
    }

private:
    // Takes the block off the list; previous is the block before it, null for the head.
    void unlink(LargeObjectHeader* previous, LargeObjectHeader* block);
    void release(LargeObjectHeader* block);

    LargeObjectHeader* blocks_ = nullptr;
    bool sweeping_ = false;
    std::size_t bytesAllocated_ = 0;
    GC& gc_;
};

}  // namespace pelgc
