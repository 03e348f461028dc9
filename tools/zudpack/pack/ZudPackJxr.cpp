#include "tools/zudpack/pack/ZudPackJxr.h"

#include <lzma.h>

#include <cstring>

#include "render/bitmap/JpegXrEncodedEnd.h"
#include "render/stage3d/zud/ZudSamples.h"

// jxrlib's headers define min and max as macros; this file is compiled on its own.
#include <JXRGlue.h>
#undef min
#undef max

namespace zudpack {

bool encodeJxr(lumio::ZudJxrFormat format, int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
               std::vector<uint8_t>& out) {
    out.clear();
    GUID guid = GUID_PKPixelFormat8bppGray;
    guid.Data4[7] = static_cast<U8>(format);
    const bool alpha = format == lumio::ZudJxrFormat::Bgra32;
    std::vector<uint8_t> buffer(pixels.size() * 2 + 65536);
    WMPStream* stream = nullptr;
    PKImageEncode* encoder = nullptr;
    if (CreateWS_Memory(&stream, buffer.data(), buffer.size()) < 0) return false;
    if (PKImageEncode_Create_WMP(&encoder) < 0) {
        stream->Close(&stream);
        return false;
    }
    CWMIStrCodecParam params;
    std::memset(&params, 0, sizeof params);
    params.cfColorFormat = format == lumio::ZudJxrFormat::Gray8 ? Y_ONLY : YUV_444;
    params.bdBitDepth = BD_LONG;
    params.bfBitstreamFormat = SPATIAL;
    params.olOverlap = OL_ONE;
    params.sbSubband = SB_ALL;
    params.uAlphaMode = alpha ? 2 : 0;
    params.uiDefaultQPIndex = 1;  // lossless
    params.uiDefaultQPIndexAlpha = 1;
    bool encoded = encoder->Initialize(encoder, stream, &params, sizeof params) >= 0;
    if (encoded && alpha) encoder->WMP.wmiSCP_Alpha.uiDefaultQPIndex = 1;
    std::vector<uint8_t> rows = pixels;
    encoded = encoded && encoder->SetPixelFormat(encoder, guid) >= 0 && encoder->SetSize(encoder, width, height) >= 0 &&
              encoder->SetResolution(encoder, 96.0f, 96.0f) >= 0 &&
              encoder->WritePixels(encoder, static_cast<U32>(height), rows.data(),
                                   static_cast<U32>(width * lumio::zudJxrPixelBytes(format))) >= 0;
    const size_t written = !encoded ? 0
                                    : lumio::jpegXrEncodedEnd(encoder->WMP.nOffImage, encoder->WMP.nCbImage,
                                                              encoder->WMP.nOffAlpha, encoder->WMP.nCbAlpha);
    encoded = encoded && written > 0 && written <= buffer.size();
    if (encoded) out.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(written));
    encoder->pStream = stream;
    encoder->Release(&encoder);
    return encoded;
}

bool encodeLzma(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 6)) return false;
    options.dict_size = 1 << 16;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    out.assign(5, 0);
    uint32_t propertiesSize = 0;
    if (lzma_properties_size(&propertiesSize, &filters[0]) != LZMA_OK || propertiesSize != 5 ||
        lzma_properties_encode(&filters[0], out.data()) != LZMA_OK) {
        return false;
    }
    lzma_stream encoder = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&encoder, filters) != LZMA_OK) return false;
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
