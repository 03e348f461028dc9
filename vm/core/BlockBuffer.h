#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"

namespace vexcore {

// The bytes of one block, kept alive for as long as the pool parsed from them: either a copy the
// buffer owns (blocks that arrive at run time) or a view of bytes the program keeps for ever (blocks
// compiled into the program).
class BlockBuffer final : public pelgc::GCObject {
public:
    // A buffer owning a copy of the bytes.
    [[nodiscard]] static BlockBuffer* copyOf(pelgc::GC* gc, const uint8_t* bytes, std::size_t length);
    // A buffer over bytes that outlive every core (the program's read-only data).
    [[nodiscard]] static BlockBuffer* over(pelgc::GC* gc, const uint8_t* bytes, std::size_t length);

    [[nodiscard]] const uint8_t* data() const { return bytes_; }
    [[nodiscard]] uint64_t length() const { return length_; }

    ~BlockBuffer() override;

private:
    BlockBuffer(const uint8_t* bytes, uint64_t length, bool owned) : bytes_(bytes), length_(length), owned_(owned) {}

    const uint8_t* bytes_;
    uint64_t length_;
    bool owned_;
};

}  // namespace vexcore
