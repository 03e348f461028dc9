#pragma once

#include <cstdint>

namespace lumio {

// An image the software codecs convert pictures into or camera frames out of.
struct VideoImage {
    enum Format : int32_t {
        kBgr24 = 2,   // bytes B, G, R
        kArgb32 = 3,  // little-endian words 0xAARRGGBB (bytes B, G, R, A)
    };

    int32_t format = kArgb32;
    int32_t width = 0;
    int32_t height = 0;
    bool bottomUp = false;  // the first row in memory is the image's bottom row
    int32_t stride = 0;     // bytes from one row in memory to the next
    uint8_t* pixels = nullptr;
};

}  // namespace lumio
