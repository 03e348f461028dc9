/*
 * Hashes a byte span into 32 bits, four bytes at a time, then the one to three left over, then
 * closing shifts that spread the last bytes over the whole word.
 */
#include "text/classic/FontHash.h"

namespace lumio::classic {

namespace {

// Built byte by byte, so the result does not depend on the machine's byte order: 34 12 reads as
// 0x1234.
uint32_t fontHashHalf(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }

}  // namespace

uint32_t fontDataHash(std::span<const uint8_t> bytes) {
    // Seeding with the length makes an empty span hash to 0.
    auto h = static_cast<uint32_t>(bytes.size());
    const uint8_t* p = bytes.data();
    size_t groups = bytes.size() / 4;
    for (; groups > 0; --groups, p += 4) {
        h += fontHashHalf(p);
        const uint32_t mixed = (fontHashHalf(p + 2) << 11) ^ h;
        h = (h << 16) ^ mixed;
        h += h >> 11;
    }
    switch (bytes.size() & 3) {
        case 3:
            h += fontHashHalf(p);
            h ^= h << 16;
            h ^= uint32_t{p[2]} << 18;
            h += h >> 11;
            break;
        case 2:
            h += fontHashHalf(p);
            h ^= h << 11;
            h += h >> 17;
            break;
        case 1:
            h += p[0];
            h ^= h << 10;
            h += h >> 1;
            break;
        default:
            break;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 2;
    h += h >> 15;
    h ^= h << 10;
    return h;
}

}  // namespace lumio::classic
