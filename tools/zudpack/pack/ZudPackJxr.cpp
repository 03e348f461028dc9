/*
 * Wraps the two compressors of the packed formats: JPEG XR for pixel images and LZMA for byte
 * streams. Both fill the caller's vector and report failure by returning false.
 */
#include "tools/zudpack/pack/ZudPackJxr.h"

#include <lzma.h>

#include "render/bitmap/JpegXrEncoder.h"
#include "render/stage3d/zud/ZudSamples.h"

namespace zudpack {

bool encodeJxr(lumio::ZudJxrFormat format, int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
               std::vector<uint8_t>& out) {
    lumio::JpegXrRowsEncoding encoding;
    encoding.pixelFormat = static_cast<uint8_t>(format);
    encoding.alpha = format == lumio::ZudJxrFormat::Bgra32;
    encoding.chroma = format == lumio::ZudJxrFormat::Gray8 ? 0 : 3;
    encoding.quantizer = 1;  // lossless
    std::vector<uint8_t> rows = pixels;
    return lumio::encodeJpegXrRows(encoding, width, height, rows,
                                   static_cast<size_t>(width) * lumio::zudJxrPixelBytes(format), out);
}

bool encodeLzma(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out) {
    lzma_options_lzma options;
    // This call returns true on failure, unlike the lzma_ret calls below.
    if (lzma_lzma_preset(&options, 6)) return false;
    options.dict_size = 1 << 16;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    out.assign(5, 0);
    uint32_t propertiesSize = 0;
    // The size is checked before the properties are written into the 5 bytes set aside.
    if (lzma_properties_size(&propertiesSize, &filters[0]) != LZMA_OK || propertiesSize != 5 ||
        lzma_properties_encode(&filters[0], out.data()) != LZMA_OK) {
        return false;
    }
    lzma_stream encoder = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&encoder, filters) != LZMA_OK) return false;
    // The loop below adds no room, so the buffer must hold the whole result: 1000 bytes get 5 +
    // 1000 + 500 + 1024 = 2529. Running out ends the loop with an error code and returns false.
    out.resize(5 + bytes.size() + bytes.size() / 2 + 1024);
    encoder.next_in = bytes.data();
    encoder.avail_in = bytes.size();
    encoder.next_out = out.data() + 5;
    encoder.avail_out = out.size() - 5;
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK) result = lzma_code(&encoder, LZMA_FINISH);
    out.resize(out.size() - encoder.avail_out);
    lzma_end(&encoder);
    return result == LZMA_STREAM_END;
}

}  // namespace zudpack
