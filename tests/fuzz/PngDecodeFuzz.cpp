// Our PNG decoder: arbitrary bytes as a PNG file, read for its header and then decoded.
#include <cstddef>
#include <cstdint>

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/PngDecoder.h"
#include "tests/fuzz/FuzzImageHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumio::fuzzing::FuzzImageHost host;
    lumio::SBitmapCore store;
    lumio::PngDecoder decoder(data, static_cast<int32_t>(size), &store, &host);
    if (decoder.readHeader()) (void)decoder.decode();
    return 0;
}
