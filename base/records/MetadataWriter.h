#pragma once

#include <cstdint>

namespace lumio {

// The byte buffer in which a media file's metadata message is built: it starts at 2048 bytes when
// the first bytes come and doubles as needed. The media subsystem sets prefixZero and media after a
// reset and fills the message.
class MetadataWriter {
public:
    static constexpr uint64_t kInitialCapacity = 2048;

    MetadataWriter() = default;
    ~MetadataWriter();
    MetadataWriter(const MetadataWriter&) = delete;
    MetadataWriter& operator=(const MetadataWriter&) = delete;

    // No buffer, nothing written (an owned buffer is freed first).
    void reset();
    void append(const void* bytes, uint64_t n);

    [[nodiscard]] const uint8_t* buffer() const { return buffer_; }
    [[nodiscard]] uint64_t capacity() const { return capacity_; }
    [[nodiscard]] uint64_t length() const { return length_; }

    // The message begins with one zero byte.
    bool prefixZero = false;
    // The media file whose metadata is written (not owned).
    void* media = nullptr;

private:
    uint8_t* buffer_ = nullptr;
    uint64_t capacity_ = 0;
    uint64_t length_ = 0;
};

}  // namespace lumio
