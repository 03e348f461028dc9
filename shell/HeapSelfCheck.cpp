#include "shell/HeapSelfCheck.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/SizeClasses.h"

namespace lumio {
namespace {

struct CheckResult {
    std::size_t objects = 0;
    std::size_t failures = 0;
    std::size_t bytesWhileRooted = 0;
    std::size_t bytesAfterDrop = 0;
};

// Allocates `count` objects of each size, keeps them alive through a root over the list that holds
// them, checks across a full collection that every interior address leads back to its object, then
// drops the root and collects again.
CheckResult allocateFindAndCollect(pelgc::GC& gc, const std::vector<std::size_t>& sizes, int count) {
    CheckResult result;
    std::vector<void*> live(sizes.size() * count, nullptr);
    {
        pelgc::GCRoot root(&gc, live.data(), live.size() * sizeof(void*));
        std::size_t next = 0;
        for (std::size_t size : sizes) {
            for (int i = 0; i < count; ++i) {
                live[next++] = gc.alloc(size, pelgc::GC::kZero | pelgc::GC::kContainsPointers);
            }
        }
        gc.collect();
        for (std::size_t i = 0; i < live.size(); ++i) {
            const std::size_t size = sizes[i / count];
            const auto* bytes = static_cast<const std::uint8_t*>(live[i]);
            for (std::size_t offset : {std::size_t{0}, size / 2, size - 1}) {
                if (gc.findBeginning(bytes + offset, true) != live[i]) ++result.failures;
            }
            ++result.objects;
        }
        result.bytesWhileRooted = gc.bytesInUse();
    }
    std::fill(live.begin(), live.end(), nullptr);
    gc.collect();
    result.bytesAfterDrop = gc.bytesInUse();
    return result;
}

}  // namespace

bool runHeapSelfCheck(std::ostream& out) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeapSettings settings;
    pelgc::GCHeap* heap = pelgc::GCHeap::init(settings);
    out << "heap: started with " << settings.startPages << " pages\n";

    std::vector<std::size_t> sizes;
    for (std::size_t size = 8; size <= pelgc::SizeClasses::kLargestSize; size += 8) sizes.push_back(size);
    for (std::size_t size : {std::size_t{4000}, std::size_t{70000}, std::size_t{1u << 20}}) sizes.push_back(size);

    CheckResult result;
    const bool completed = pelgc::runInsideHeap([&] {
        auto* gc = new pelgc::GC(*heap, pelgc::GCConfig{});
        {
            pelgc::GCOwnerScope owner(gc);
            result = allocateFindAndCollect(*gc, sizes, 4);
        }
        delete gc;
    });
    out << "collector: " << result.objects << " rooted objects survived a collection and were found from "
        << "interior addresses (" << result.failures << " misses); " << result.bytesWhileRooted
        << " bytes in use while rooted, " << result.bytesAfterDrop << " after dropping the root\n";

    const std::size_t leaked = pelgc::GCHeap::destroy();
    out << "heap: torn down, " << leaked << " bytes of fixed memory left\n";
    const bool passed = completed && result.failures == 0 && result.bytesWhileRooted > 0 &&
                        result.bytesAfterDrop < result.bytesWhileRooted && leaked == 0;
    out << (passed ? "self-check passed\n" : "self-check FAILED\n");
    return passed;
}

}  // namespace lumio
