#include "render/bitmap/JpegXrEncoder.h"

#include <cstring>

#include "render/bitmap/LockedSurfaceWords.h"

// jxrlib's headers define macros (min, max and more): they come last, and the file stays out of the
// unity batches.
#include <JXRGlue.h>

namespace lumio {

namespace {

// The quantization parameter of an option value: 1 is the library's lossless setting.
U8 jpegXrQuantizer(int32_t quantization) {
    if (quantization == 0) return 1;
    if (quantization < 16) return static_cast<U8>(2 * quantization);
    if (quantization <= 48) return static_cast<U8>(quantization + 18);
    return static_cast<U8>(quantization + 20);
}

// The coded colour of an option value: 1 (4:2:0), 2 (4:2:2), else 4:4:4.
uint8_t jpegXrChroma(int32_t code) {
    return code == 1 || code == 2 ? static_cast<uint8_t>(code) : uint8_t{3};
}

// Where a file the encoder wrote into memory ends: it patches the container at the file's start last, so
// the file ends where the image or its alpha plane does. 0 when neither was written.
size_t jpegXrEncodedEnd(const PKImageEncode& encoder) {
    const auto end = [](Long offset, Long count) {
        return offset > 0 && count > 0 ? static_cast<size_t>(offset + count) : size_t{0};
    };
    const size_t imageEnd = end(encoder.WMP.nOffImage, encoder.WMP.nCbImage);
    const size_t alphaEnd = end(encoder.WMP.nOffAlpha, encoder.WMP.nCbAlpha);
    return imageEnd > alphaEnd ? imageEnd : alphaEnd;
}

static_assert(Y_ONLY == 0 && YUV_420 == 1 && YUV_422 == 2 && YUV_444 == 3);

// The rows the encoder reads: BGRA as stored for a transparent surface, BGR for an opaque one.
std::vector<uint8_t> jpegXrRows(const LockedSurfaceWords& words, const SRECT& rect, bool transparent) {
    const int32_t width = rect.xmax - rect.xmin, height = rect.ymax - rect.ymin;
    const size_t pixelBytes = transparent ? 4 : 3;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * pixelBytes);
    uint8_t* out = rows.data();
    for (int32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(words.row(rect.ymin + y) + rect.xmin);
        for (int32_t x = 0; x < width; ++x, out += pixelBytes)
            std::memcpy(out, row + static_cast<size_t>(x) * 4, pixelBytes);
    }
    return rows;
}

}  // namespace

bool encodeJpegXr(BitmapSurface& surface, const SRECT& rect, int32_t quantization, int32_t colorFormat,
                  int32_t trimFlexBits, std::vector<uint8_t>& out) {
    out.clear();
    const bool transparent = !isOpaqueWordSurface(surface);
    if (!transparent && trimFlexBits > 15) return false;
    std::vector<uint8_t> rows;
    {
        LockedSurfaceWords words(surface, rect);
        if (!words.ready()) return false;
        rows = jpegXrRows(words, rect, transparent);
    }
    const int32_t width = rect.xmax - rect.xmin;
    JpegXrRowsEncoding encoding;
    encoding.pixelFormat = transparent ? 0x0f : 0x0c;
    encoding.alpha = transparent;
    encoding.chroma = jpegXrChroma(colorFormat);
    encoding.quantizer = jpegXrQuantizer(quantization);
    encoding.trimFlexBits = static_cast<uint8_t>(transparent ? 0 : trimFlexBits);
    return encodeJpegXrRows(encoding, width, rect.ymax - rect.ymin, rows,
                            static_cast<size_t>(width) * (transparent ? 4 : 3), out);
}

bool encodeJpegXrRows(const JpegXrRowsEncoding& encoding, int32_t width, int32_t height, std::vector<uint8_t>& rows,
                      size_t stride, std::vector<uint8_t>& out) {
    out.clear();
    // Room for the worst case: every pixel kept at more than its raw size, plus the headers.
    std::vector<uint8_t> buffer(rows.size() * 2 + 65536);
    struct WMPStream* stream = nullptr;
    PKImageEncode* encoder = nullptr;
    if (CreateWS_Memory(&stream, buffer.data(), buffer.size()) < 0) return false;
    if (PKImageEncode_Create_WMP(&encoder) < 0) {
        stream->Close(&stream);
        return false;
    }
    CWMIStrCodecParam params;
    std::memset(&params, 0, sizeof params);
    params.bVerbose = FALSE;
    params.cfColorFormat = static_cast<COLORFORMAT>(encoding.chroma);
    params.bdBitDepth = BD_LONG;
    params.bfBitstreamFormat = SPATIAL;
    params.olOverlap = OL_ONE;
    params.sbSubband = SB_ALL;
    params.uAlphaMode = encoding.alpha ? 2 : 0;
    params.uiTrimFlexBits = encoding.trimFlexBits;
    params.uiDefaultQPIndex = encoding.quantizer;
    params.uiDefaultQPIndexAlpha = encoding.quantizer;
    GUID pixelFormat = GUID_PKPixelFormat8bppGray;
    pixelFormat.Data4[7] = encoding.pixelFormat;
    bool encoded = encoder->Initialize(encoder, stream, &params, sizeof params) >= 0;
    if (encoded && encoding.alpha) encoder->WMP.wmiSCP_Alpha.uiDefaultQPIndex = encoding.quantizer;
    encoded = encoded && encoder->SetPixelFormat(encoder, pixelFormat) >= 0 &&
              encoder->SetSize(encoder, width, height) >= 0 && encoder->SetResolution(encoder, 96.0f, 96.0f) >= 0 &&
              encoder->WritePixels(encoder, static_cast<U32>(height), rows.data(), static_cast<U32>(stride)) >= 0;
    const size_t written = encoded ? jpegXrEncodedEnd(*encoder) : 0;
    encoded = encoded && written > 0 && written <= buffer.size();
    if (encoded) out.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(written));
    // Releasing the encoder closes its stream, also when the encoder refused it.
    encoder->pStream = stream;
    encoder->Release(&encoder);
    return encoded;
}

}  // namespace lumio
