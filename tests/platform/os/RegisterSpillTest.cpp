#include "platform/os/RegisterSpill.h"

#include "platform/os/ThreadPrimitives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace platform {
namespace {

struct Scan {
    uintptr_t callerLocal;
    uintptr_t wanted;
    uintptr_t stackPointer = 0;
    bool found = false;
};

// The scan reads whole frames, the sanitizer's guard zones between locals included, as the
// collector's own stack scan does.
__attribute__((no_sanitize("address"))) void scanStack(void* stackPointer, void* argument) {
    auto* scan = static_cast<Scan*>(argument);
    scan->stackPointer = reinterpret_cast<uintptr_t>(stackPointer);
    // A conservative scan: every aligned word from the given depth up to the top of the stack.
    for (auto* word = static_cast<uintptr_t*>(stackPointer); reinterpret_cast<uintptr_t>(word) < stackTop(); ++word) {
        if (*word == scan->wanted) scan->found = true;
    }
}

TEST(RegisterSpillTest, ScanFromTheGivenDepthSeesTheCallersPointers) {
    auto object = std::make_unique<int>(5);
    int local = 0;
    Scan scan{reinterpret_cast<uintptr_t>(&local), reinterpret_cast<uintptr_t>(object.get())};
    callWithRegistersSpilled(scanStack, &scan);
    EXPECT_EQ(scan.stackPointer % 8, 0u);
    EXPECT_LT(scan.stackPointer, scan.callerLocal);
    EXPECT_TRUE(scan.found);
}

}  // namespace
}  // namespace platform
