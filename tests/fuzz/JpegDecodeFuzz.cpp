// The JPEG glue: arbitrary bytes as JPEG data, decoded at full size and at 1/4 with smoothing, through
// one decoder (as a movie's shared decoder is reused).
#include <cstddef>
#include <cstdint>

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/ImageRecordReader.h"
#include "render/bitmap/decode/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto decoder = lumio::JpegDecoder::create();
    if (decoder == nullptr) return 0;
    for (const int32_t scale : {1, 4}) {
        lumio::ImageRecordReader reader(data, static_cast<int32_t>(size));
        bool fatal = false;
        if (!decoder->readHeader(reader, fatal)) continue;
        // Images up to 512 x 512 pixels are decoded, so that an input costs milliseconds; larger
        // headers are only read (the decoder's steps do not change with the size past a few blocks).
        if (int64_t{decoder->width()} * decoder->height() > (1 << 18)) continue;
        lumio::SBitmapCore store;
        (void)decoder->decodeInto(store, fatal, scale == 1 ? 0 : 256, scale);
    }
    return 0;
}
