// The check switches of GC: verifying the marking invariant and dumping the heap graph. Both walk the
// edges that marking follows, through the marker's edge sink.

#include <cinttypes>

#include "platform/gc/GC.h"

namespace pelgc {

namespace {

// Every edge from a marked object or a root must reach a marked object.
class MarkingChecker final : public MarkEdgeSink {
public:
    void edge(void* target) override {
        const uint8_t colour = GC::objectBits(target) & ObjectBits::kFreeSlot;
        if (colour == ObjectBits::kMarked || colour == ObjectBits::kFreeSlot) return;
        std::fprintf(stderr, "marking invariant broken: %p (from %s %p) points to unmarked %p\n", from, what, from,
                     target);
        ++violations;
    }

    const char* what = "";
    const void* from = nullptr;
    std::size_t violations = 0;
};

class EdgeWriter final : public MarkEdgeSink {
public:
    explicit EdgeWriter(std::FILE* out) : out_(out) {}
    void edge(void* target) override { std::fprintf(out_, " %p", target); }

private:
    std::FILE* out_;
};

}  // namespace

std::size_t GC::verifyMarking() {
    MarkingChecker checker;
    marker_.setEdgeSink(&checker);
    // The roots of both passes.
    checker.what = "root";
    forEachRoot([&](GCRoot& root) {
        checker.from = &root;
        if (root.isExact()) {
            for (std::size_t cursor = 0; root.trace(this, cursor); ++cursor) {
            }
        } else if (root.start() != nullptr) {
            marker_.reportRange(root.start(), root.size());
        }
    });
    // Every black object.
    checker.what = "object";
    auto checkObject = [&](void* object, uint8_t bits) {
        if ((bits & ObjectBits::kFreeSlot) != ObjectBits::kMarked) return;
        checker.from = object;
        marker_.reportEdgesOf(object);
    };
    forEachAllocator([&](GCAlloc& allocator) {
        if (allocator.containsPointers()) allocator.forEachItem(checkObject);
    });
    largeAllocator_->forEachObject([&](void* object, LargeObjectHeader& header) { checkObject(object, header.flags); });
    marker_.setEdgeSink(nullptr);
    return checker.violations;
}

void GC::dumpHeapGraph(std::FILE* out) {
    EdgeWriter writer(out);
    marker_.setEdgeSink(&writer);
    auto writeObject = [&](void* object, uint8_t bits) {
        if ((bits & ObjectBits::kFreeSlot) == ObjectBits::kFreeSlot) return;
        std::fprintf(out, "%p %" PRIu32 " %02x:", object, headerOf(object)->itemSize, bits);
        marker_.reportEdgesOf(object);
        std::fputc('\n', out);
    };
    forEachAllocator([&](GCAlloc& allocator) { allocator.forEachItem(writeObject); });
    largeAllocator_->forEachObject([&](void* object, LargeObjectHeader& header) { writeObject(object, header.flags); });
    marker_.setEdgeSink(nullptr);
}

}  // namespace pelgc
