#pragma once

#include "platform/host/FrameSink.h"

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// Writes every K-th frame (frames 0, K, 2K, ...) as DIR/frame-NNNNNN.png (8-bit RGBA).
class PngFrameSink final : public FrameSink {
public:
    PngFrameSink(std::filesystem::path directory, uint64_t every);

    void writeFrame(uint64_t frame, int32_t width, int32_t height, std::span<const uint8_t> rgba) override;

    [[nodiscard]] std::filesystem::path pathOfFrame(uint64_t frame) const;
    // The first write that failed, if any (the run goes on without that picture).
    [[nodiscard]] const std::optional<std::string>& firstError() const { return firstError_; }

private:
    std::filesystem::path directory_;
    uint64_t every_;
    std::optional<std::string> firstError_;
};

// Writes one RGBA picture as a PNG file; false when the file cannot be written.
[[nodiscard]] bool writeRgbaPng(const std::filesystem::path& path, int32_t width, int32_t height,
                                std::span<const uint8_t> rgba);

}  // namespace host
