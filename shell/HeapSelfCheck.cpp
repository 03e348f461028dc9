#include "shell/HeapSelfCheck.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/SizeClasses.h"

namespace lumio {
namespace {

struct CheckResult {
    std::size_t objects = 0;
    std::size_t failures = 0;
};

// Allocates `count` objects of each size, checks that every interior address leads back to its
// object, then frees them all.
CheckResult allocateFindAndFree(pelgc::GC& gc, const std::vector<std::size_t>& sizes, int count) {
    CheckResult result;
    std::vector<std::pair<void*, std::size_t>> live;
    for (std::size_t size : sizes) {
        for (int i = 0; i < count; ++i) {
            void* object = gc.alloc(size, pelgc::GC::kZero | pelgc::GC::kContainsPointers);
            live.emplace_back(object, size);
        }
    }
    for (const auto& [object, size] : live) {
        const auto* bytes = static_cast<const std::uint8_t*>(object);
        for (std::size_t offset : {std::size_t{0}, size / 2, size - 1}) {
            if (gc.findBeginning(bytes + offset, true) != object) ++result.failures;
        }
        ++result.objects;
    }
    for (const auto& entry : live) gc.free(entry.first);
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
            result = allocateFindAndFree(*gc, sizes, 4);
            out << "collector: " << result.objects << " objects allocated, found from interior addresses and freed; "
                << gc->bytesInUse() << " bytes still in use\n";
        }
        delete gc;
    });

    const std::size_t leaked = pelgc::GCHeap::destroy();
    out << "heap: torn down, " << leaked << " bytes of fixed memory left\n";
    const bool passed = completed && result.failures == 0 && leaked == 0;
    out << (passed ? "self-check passed\n" : "self-check FAILED\n");
    return passed;
}

}  // namespace lumio
