// Our GIF decoder: arbitrary bytes as a GIF file, its header and first image decoded into a store.
#include <cstddef>
#include <cstdint>

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/GifDecoder.h"
#include "tests/fuzz/FuzzImageHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumio::fuzzing::FuzzImageHost host;
    lumio::SBitmapCore store;
    lumio::GifDecoder decoder(data, static_cast<int32_t>(size), &store, &host);
    if (decoder.readHeader()) (void)decoder.readImage();
    return 0;
}
