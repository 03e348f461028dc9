#pragma once

#include "media/mp4/MediaDataSource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumio::media {

// A media file held in memory, of which only the first present() bytes have arrived (all of them
// unless told otherwise): a progressive download seen at one moment.
class MemoryMediaSource final : public MediaDataSource {
public:
    MemoryMediaSource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size), present_(size) {}
    explicit MemoryMediaSource(const std::vector<uint8_t>& bytes) : MemoryMediaSource(bytes.data(), bytes.size()) {}

    void setPresent(size_t present) { present_ = present < size_ ? present : size_; }

    [[nodiscard]] bool seek(int64_t offset, SeekMode mode) override;
    [[nodiscard]] bool read(void* buffer, uint32_t count, uint32_t& done) override;
    [[nodiscard]] bool tell(int64_t& position) override {
        position = position_;
        return true;
    }
    [[nodiscard]] bool length(int64_t& length) override {
        length = static_cast<int64_t>(present_);
        return true;
    }
    [[nodiscard]] bool allPresent() const override { return present_ == size_; }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t present_;
    int64_t position_ = 0;
};

}  // namespace lumio::media
