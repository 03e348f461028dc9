// The JPEG XR decode: arbitrary bytes as a JPEG XR file, its header read and its planes decoded in the
// decode child; a child that crashes or hangs on them must end as a failed decode.
#include <cstddef>
#include <cstdint>

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/JxrImage.h"
#include "tests/fuzz/FuzzImageHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumio::fuzzing::FuzzImageHost host;
    lumio::SBitmapCore store;
    lumio::JxrImage image(data, static_cast<int32_t>(size), &store, &host);
    bool separateAlpha = false;
    if (image.readHeader(separateAlpha)) (void)image.decode();
    return 0;
}
