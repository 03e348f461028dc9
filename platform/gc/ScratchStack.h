#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

class GC;
class ScratchStack;

// A range of memory whose words count as roots along with the scratch stack's: the final mark scans it
// with the StackMemory roots, and the reaper scans it for pinning. GC::callWithStackRooted covers the
// caller's stack with one while it gives the collector up. Linked into its scratch stack for its
// lifetime.
class ScratchRoot {
public:
    ScratchRoot(ScratchStack& stack, const void* start, std::size_t size);
    ~ScratchRoot();
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    [[nodiscard]] const void* start() const { return start_; }
    [[nodiscard]] std::size_t size() const { return size_; }
    // The rooted range grows or shrinks from its start (a stack of frames rooted only up to its top).
    void resize(std::size_t size) { size_ = size; }

private:
    friend class ScratchStack;

    ScratchStack& stack_;
    const void* start_;
    std::size_t size_;
    ScratchRoot* previousScratch_ = nullptr;
    ScratchRoot* nextScratch_ = nullptr;
};

// Releases, when it goes out of scope, the scratch memory allocated through it.
struct ScratchGuard {
    ScratchGuard() = default;
    ScratchGuard(const ScratchGuard&) = delete;
    ScratchGuard& operator=(const ScratchGuard&) = delete;
    // Most guards never allocate: the test stays inline.
    ~ScratchGuard() {
        if (gc != nullptr) release();
    }

    GC* gc = nullptr;
    char* savedTop = nullptr;  // null: nothing was allocated

private:
    void release();
};

// Cheap LIFO temporary memory for the VM and the player whose allocated contents count as roots. Memory
// comes in segments of at least 1000 bytes, newest first. Allocation bumps the top; releasing a guard
// moves the top back, popping the segments that lie above it. Only the allocated part of a segment is a
// root: the words above its top are left over from released allocations, and scanning them would keep
// dead objects alive. Used only by the thread that owns the collector.
class ScratchStack {
public:
    static constexpr std::size_t kMinimumSegment = 1000;

    explicit ScratchStack(GC& gc) : gc_(gc) {}
    ~ScratchStack() { destroy(); }
    ScratchStack(const ScratchStack&) = delete;
    ScratchStack& operator=(const ScratchStack&) = delete;

    // The first segment, made with the collector; destroy pops every segment.
    void init();
    void destroy();

    // size bytes, rounded up to a multiple of 8; sizes that overflow the address arithmetic abort as too
    // large. The guard records the top before the allocation.
    [[nodiscard]] void* push(std::size_t size, ScratchGuard& guard);
    // Moves the top back to a saved top, popping every segment above the one that holds it.
    void popTo(char* savedTop);
    // What a guard does when it goes out of scope.
    void release(char* savedTop);

    [[nodiscard]] char* top() const { return top_; }
    [[nodiscard]] std::size_t segmentCount() const;
    [[nodiscard]] std::size_t currentSegmentSize() const;

    // visit(start, size) for the allocated part of every segment, then for every ScratchRoot.
    template <typename Visit>
    void forEachRootRange(Visit& visit) {
        for (const Segment* segment = current_; segment != nullptr; segment = segment->previous) {
            const char* top = segment == current_ ? top_ : segment->savedTop;
            if (top > segment->start) visit(segment->start, static_cast<std::size_t>(top - segment->start));
        }
        for (ScratchRoot* root = roots_; root != nullptr; root = root->nextScratch_) visit(root->start(), root->size());
    }

private:
    friend class ScratchRoot;

    struct Segment {
        char* start;
        char* limit;
        char* savedTop;  // the top when a newer segment was pushed above this one
        Segment* previous;
    };

    void pushSegment(std::size_t size);
    void popSegment();
    void link(ScratchRoot* root);
    void unlink(ScratchRoot* root);

    GC& gc_;
    Segment* current_ = nullptr;
    char* top_ = nullptr;
    ScratchRoot* roots_ = nullptr;
};

// Inline: roots are made and dropped on hot call paths, where an out-of-line call would cost more
// than the linking itself.
inline ScratchRoot::ScratchRoot(ScratchStack& stack, const void* start, std::size_t size)
    : stack_(stack), start_(start), size_(size) {
    stack_.link(this);
}

inline ScratchRoot::~ScratchRoot() { stack_.unlink(this); }

inline void ScratchStack::link(ScratchRoot* root) {
    root->previousScratch_ = nullptr;
    root->nextScratch_ = roots_;
    if (roots_ != nullptr) roots_->previousScratch_ = root;
    roots_ = root;
}

inline void ScratchStack::unlink(ScratchRoot* root) {
    if (root->previousScratch_ != nullptr) {
        root->previousScratch_->nextScratch_ = root->nextScratch_;
    } else if (roots_ == root) {
        roots_ = root->nextScratch_;
    }
    if (root->nextScratch_ != nullptr) root->nextScratch_->previousScratch_ = root->previousScratch_;
    root->previousScratch_ = root->nextScratch_ = nullptr;
}

}  // namespace pelgc
