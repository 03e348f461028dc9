#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Where a JPEG XR file that jxrlib's encoder wrote into memory ends, from the encoder's image and alpha
// plane offsets and byte counts: it patches the container at the file's start last, so the file ends
// where the image or its alpha plane does. 0 when neither was written.
[[nodiscard]] constexpr size_t jpegXrEncodedEnd(int64_t imageOffset, int64_t imageBytes, int64_t alphaOffset,
                                                int64_t alphaBytes) {
    const auto end = [](int64_t offset, int64_t count) {
        return offset > 0 && count > 0 ? static_cast<size_t>(offset + count) : size_t{0};
    };
    const size_t imageEnd = end(imageOffset, imageBytes);
    const size_t alphaEnd = end(alphaOffset, alphaBytes);
    return imageEnd > alphaEnd ? imageEnd : alphaEnd;
}

}  // namespace lumio
