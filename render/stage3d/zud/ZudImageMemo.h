#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/stage3d/zud/ZudFormat.h"
#include "render/stage3d/zud/ZudJxrImage.h"

namespace lumio {

// What the decodes of one ZUD file's JPEG XR images answered, kept by the file's reader across its
// parses. A texture upload tries one target after another on the same file, and the decoding targets
// read the block sets the raw targets read: each image decode is a round trip to a decode process,
// and a failed one (the image did not open or decode, crashed its process, or was refused for its
// format or size) costs the process, which is replaced. A request answered once is answered the same
// again, so it is not sent a second time: a failure is remembered, and decoded samples are kept while
// they add up to at most kKeptBytes (a large texture's images are decoded again rather than held).
class ZudImageMemo {
public:
    static constexpr size_t kKeptBytes = size_t{1} << 20;

    [[nodiscard]] bool failed(const ZudImageRequest& request) const {
        return std::find(failed_.begin(), failed_.end(), request) != failed_.end();
    }
    // The samples a request decoded to, or null when they are not kept.
    [[nodiscard]] const ZudJxrImage* decoded(const ZudImageRequest& request) const {
        for (const Decoded& kept : decoded_) {
            if (kept.request == request) return &kept.image;
        }
        return nullptr;
    }

    void noteFailure(const ZudImageRequest& request) {
        if (!failed(request)) failed_.push_back(request);
    }
    void noteDecoded(const ZudImageRequest& request, const ZudJxrImage& image) {
        const size_t bytes = image.samples.bytes.size();
        if (decoded(request) != nullptr || bytes > kKeptBytes - keptBytes_) return;
        keptBytes_ += bytes;
        decoded_.push_back({request, image});
    }

private:
    struct Decoded {
        ZudImageRequest request;
        ZudJxrImage image;
    };

    std::vector<ZudImageRequest> failed_;
    std::vector<Decoded> decoded_;
    size_t keptBytes_ = 0;
};

}  // namespace lumio
