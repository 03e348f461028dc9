#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "render/bitmap/PngWriter.h"

namespace lumio {

// The PNG writer's sink over memory: writes at the position, which it may move back to patch a length.
class MemoryPngSink final : public PngSink {
public:
    bool begin(BitmapSurface& /*surface*/) override { return true; }
    bool write(const uint8_t* bytes, uint32_t count) override {
        if (uint64_t{position_} + count > UINT32_MAX) return false;
        if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
        if (count > 0) std::memcpy(bytes_.data() + position_, bytes, count);
        position_ += count;
        return true;
    }
    uint32_t position() override { return position_; }
    void seek(uint32_t offset) override { position_ = offset; }
    bool finish() override { return true; }
    [[nodiscard]] std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint32_t position_ = 0;
};

}  // namespace lumio
