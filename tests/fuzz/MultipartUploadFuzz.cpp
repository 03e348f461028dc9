// The multipart upload test on arbitrary content types and bodies: the input up to its first NUL is
// the content type, the rest the body (copied so that it ends exactly where the input does). Every
// input must answer without crashing, reading out of bounds or running without end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/url/MultipartUpload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0x10000) return 0;
    const auto* end = data + size;
    const auto* split = std::find(data, end, uint8_t{0});
    const std::string contentType(data, split);
    const std::size_t length = split == end ? 0 : static_cast<std::size_t>(end - split - 1);
    const auto body = std::make_unique<uint8_t[]>(length + 1);
    if (length != 0) std::copy(split + 1, end, body.get());
    (void)lumio::isMultipartFileUpload(contentType.c_str(), body.get(), length);
    return 0;
}
