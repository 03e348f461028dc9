#pragma once

#include "media/mp4/MediaDataSource.h"

namespace lumio::media {

// The payload of one box, seen through its file: reads that would pass the payload's end fail
// (the position moves on by the count, so that the box loop over it ends), everything else is the
// root source's. A view over a view reads the same root and never reaches past its parent's end.
// Destroying a view leaves the root as it is.
class MediaDataRangeView final : public MediaDataSource {
public:
    // The payload starts at the source's position and holds payloadLength bytes.
    MediaDataRangeView(MediaDataSource& source, int64_t payloadLength);

    [[nodiscard]] bool seek(int64_t offset, SeekMode mode) override { return root_.seek(offset, mode); }
    [[nodiscard]] bool read(void* buffer, uint32_t count, uint32_t& done) override;
    [[nodiscard]] bool tell(int64_t& position) override { return root_.tell(position); }
    [[nodiscard]] bool length(int64_t& length) override { return root_.length(length); }
    [[nodiscard]] bool allPresent() const override { return root_.allPresent(); }
    [[nodiscard]] bool isView() const override { return true; }

    [[nodiscard]] MediaDataSource& root() const { return root_; }
    [[nodiscard]] int64_t end() const { return end_; }
    // Bytes from the position to the payload's end (0 when the position lies beyond it).
    [[nodiscard]] int64_t remaining();

private:
    MediaDataSource& root_;
    int64_t end_ = 0;
};

}  // namespace lumio::media
