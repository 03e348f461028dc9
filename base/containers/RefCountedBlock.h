#pragma once

#include <cstdint>

namespace lumio {

// A counted handle to an object that other records may outlive (a timeline): its owner makes it with
// one count and clears target when the object goes; holders add a count each. The last release frees
// the block, never the target.
class RefCountedBlock {
public:
    // A new block from the engine allocator holding target, with one count.
    [[nodiscard]] static RefCountedBlock* create(void* target);

    void addRef() { ++count_; }
    // One count less; the block is freed when that leaves 0 or less.
    void release();

    [[nodiscard]] void* target() const { return target_; }
    void clearTarget() { target_ = nullptr; }
    [[nodiscard]] int32_t count() const { return count_; }

private:
    explicit RefCountedBlock(void* target) : target_(target) {}

    void* target_;
    int32_t count_ = 1;
};

}  // namespace lumio
