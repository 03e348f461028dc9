// The bitmap-record dispatcher: the first byte picks a bitmap tag (DefineBits, the lossless and the JPEG
// family tags), the rest is its body. The record is decoded for its header, in full, and into two
// half-size levels (decoded straight from the record when the store above is empty). Images up to
// 512 x 512 pixels are decoded, so that an input costs milliseconds; of larger ones only the header
// is read (the decoders' and the levels' steps do not change with the size past a few blocks).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/ImageDecodeContext.h"
#include "tests/fuzz/FuzzImageHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 24)) return 0;
    static constexpr int kTags[] = {6, 20, 21, 35, 36, 90};
    const int tag = kTags[data[0] % 6];
    auto record = std::make_shared<std::vector<uint8_t>>();
    const uint32_t length = static_cast<uint32_t>(size - 1);
    const uint16_t word = static_cast<uint16_t>((tag << 6) | 0x3f);
    record->push_back(static_cast<uint8_t>(word));
    record->push_back(static_cast<uint8_t>(word >> 8));
    for (int i = 0; i < 4; ++i) record->push_back(static_cast<uint8_t>(length >> (8 * i)));
    record->insert(record->end(), data + 1, data + size);
    lumio::fuzzing::FuzzImageHost host;
    lumio::SBitmapCore store(lumio::ImageRecord{record->data(), static_cast<int32_t>(record->size()), record});
    lumio::decodeOnDemand(store, host, nullptr, true);
    if (int64_t{store.width()} * store.height() > (1 << 18)) return 0;
    lumio::SBitmapCore* level = store.reducedLevelFor(host);
    if (level != nullptr) level = level->reducedLevelFor(host);
    if (level != nullptr) {
        level->lockBits(false);
        level->unlockBits();
    }
    store.lockBits(false);
    store.unlockBits();
    return 0;
}
