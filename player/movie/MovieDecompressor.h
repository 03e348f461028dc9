#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

// The decompressor of one compressed movie: zlib for "CWS" files, raw LZMA1 for "ZWS" files. Each step
// decodes one chunk of compressed input straight into the movie buffer. A stream that fails, that ends
// before its output is complete, or that would write past the room it is given fails the step.
class MovieDecompressor {
public:
    enum class Method : uint8_t { Zlib, Lzma };

    // The LZMA file header that follows the 8 file header bytes: the compressed length (4 bytes,
    // little-endian) and the 5 properties bytes.
    static constexpr int kLzmaHeaderSize = 9;

    struct Step {
        bool ok = false;
        int64_t produced = 0;  // bytes written to the output
        int64_t consumed = 0;  // bytes of input taken, the LZMA header included
    };

    // outputSize: the uncompressed bytes the stream must produce in all (the declared length less the
    // file header).
    [[nodiscard]] static std::unique_ptr<MovieDecompressor> create(Method method, int64_t outputSize);
    virtual ~MovieDecompressor() = default;

    [[nodiscard]] Method method() const { return method_; }
    // The stream reached its end (all output produced).
    [[nodiscard]] bool finished() const { return finished_; }

    // Decodes input into output, which has room bytes.
    [[nodiscard]] virtual Step step(const uint8_t* input, int64_t inLength, uint8_t* output, int64_t room) = 0;

protected:
    MovieDecompressor(Method method, int64_t outputSize) : method_(method), outputSize_(outputSize) {}

    Method method_;
    int64_t outputSize_;
    int64_t producedTotal_ = 0;
    bool finished_ = false;
};

}  // namespace lumio
