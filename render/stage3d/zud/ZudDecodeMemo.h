#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/stage3d/zud/ZudFormat.h"
#include "render/stage3d/zud/ZudJxrImage.h"
#include "render/stage3d/zud/ZudLzma.h"

namespace lumio {

// What the decodes of one ZUD file's pieces answered, kept by the file's reader across its parses. A
// texture upload tries one target after another on the same file, and the decoding targets read the
// block sets the raw targets read, so the same JPEG XR images and LZMA streams come up again: each
// image decode is a round trip to a decode process, and a failed one (the image did not open or
// decode, crashed its process, or was refused for its format or size) costs the process, which is
// replaced; each stream decode sets up a decoder and its dictionary. A request answered once is
// answered the same again, so it is not decoded a second time: a failure is remembered, and what was
// decoded is kept while it adds up to at most kKeptBytes (a large texture's pieces are decoded again
// rather than held).
template <typename Request, typename Decoded>
class ZudDecodeMemo {
public:
    static constexpr size_t kKeptBytes = size_t{1} << 20;

    [[nodiscard]] bool failed(const Request& request) const {
        return std::find(failed_.begin(), failed_.end(), request) != failed_.end();
    }
    // What a request decoded to, or null when it is not kept.
    [[nodiscard]] const Decoded* decoded(const Request& request) const {
        for (const Kept& kept : decoded_) {
            if (kept.request == request) return &kept.decoded;
        }
        return nullptr;
    }

    void noteFailure(const Request& request) {
        if (!failed(request)) failed_.push_back(request);
    }
    void noteDecoded(const Request& request, const Decoded& decoded) {
        const size_t bytes = keptBytes(decoded);
        if (this->decoded(request) != nullptr || bytes > kKeptBytes - keptBytes_) return;
        keptBytes_ += bytes;
        decoded_.push_back({request, decoded});
    }

private:
    struct Kept {
        Request request;
        Decoded decoded;
    };

    static size_t keptBytes(const ZudJxrImage& image) { return image.samples.bytes.size(); }
    static size_t keptBytes(const std::vector<uint8_t>& elements) { return elements.size(); }

    std::vector<Request> failed_;
    std::vector<Kept> decoded_;
    size_t keptBytes_ = 0;
};

// An image's samples by its request; a stream's elements by its bytes and decoded size.
using ZudImageMemo = ZudDecodeMemo<ZudImageRequest, ZudJxrImage>;
using ZudStreamMemo = ZudDecodeMemo<ZudStreamRequest, std::vector<uint8_t>>;

}  // namespace lumio
