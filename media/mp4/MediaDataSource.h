#pragma once

#include <cstdint>

namespace lumio::media {

// The seekable bytes of a local or progressive media file, as much of it as is present so far.
// Every operation answers success; a failed read reports nothing read.
class MediaDataSource {
public:
    enum class SeekMode : uint8_t { kRelative = 0, kAbsolute = 1 };

    virtual ~MediaDataSource() = default;

    [[nodiscard]] virtual bool seek(int64_t offset, SeekMode mode) = 0;
    // Reads count bytes at the position; a short read fails, and the position is then undefined.
    [[nodiscard]] virtual bool read(void* buffer, uint32_t count, uint32_t& done) = 0;
    [[nodiscard]] virtual bool tell(int64_t& position) = 0;
    // The number of bytes the source holds now.
    [[nodiscard]] virtual bool length(int64_t& length) = 0;
    // Whether the bytes held now are the whole file: no more will arrive.
    [[nodiscard]] virtual bool allPresent() const = 0;
    [[nodiscard]] virtual bool isView() const { return false; }
};

}  // namespace lumio::media
