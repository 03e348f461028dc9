// Fuzz entry for the database page codec's decoding: arbitrary bytes read as one encrypted page (the
// first byte picks the page size, 512 to 65536, the reserve and the page number) are decoded in place
// without reaching past the page; the same bytes written as a plain page must read back as they were,
// and with one bit of the written page flipped as zeros.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "services/sql/engine/SqlPageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const uint8_t key[16] = {7, 1, 4, 2, 8, 5, 7, 1, 4, 2, 8, 5, 7, 1, 4, 2};
    const int pageSize = 512 << (data[0] & 7);
    const int reserve = (data[0] & 8) ? 48 : 32;
    const uint32_t pageNumber = (data[0] & 16) ? 1 : 2;
    lumio::CodecContext codec;
    if (!lumio::codecKeySchedule(codec.writeKey, key, sizeof key) || !lumio::copyCodecKey(codec.readKey, codec.writeKey))
        std::abort();
    codec.codecSizeChange(pageSize, reserve);

    std::vector<uint8_t> page(static_cast<size_t>(pageSize));
    for (size_t i = 0; i < page.size(); ++i) page[i] = data[1 + i % (size - 1)];
    const std::vector<uint8_t> input = page;
    if (codec.pageCodec(page.data(), pageNumber, lumio::PageOperation::Read) != page.data()) std::abort();

    // The input as plain bytes, written and read back.
    const uint8_t* image = codec.pageCodec(const_cast<uint8_t*>(input.data()), pageNumber, lumio::PageOperation::WriteDatabase);
    if (!image) std::abort();
    std::vector<uint8_t> written(image, image + pageSize);
    std::vector<uint8_t> damaged = written;
    if (!codec.pageCodec(written.data(), pageNumber, lumio::PageOperation::Read)) std::abort();
    const size_t usable = size_t(pageSize - reserve);
    if (std::memcmp(written.data(), input.data(), usable) != 0) std::abort();

    damaged[(size_t(data[size - 1]) * 131) % (usable + 32)] ^= uint8_t(1 << (data[size - 1] & 7));
    if (!codec.pageCodec(damaged.data(), pageNumber, lumio::PageOperation::Read)) std::abort();
    if (!std::all_of(damaged.begin(), damaged.end(), [](uint8_t b) { return b == 0; })) std::abort();
    return 0;
}
