/* Encodes raw rows from standard input as a lossless JPEG XR file with jxrlib's encoder, for pixel
 * formats the library's own command-line encoder cannot read from any image file (packed, CMYK, RGBE,
 * fixed-point, half-float, float, premultiplied, 1-bit, n-channel).
 * Usage: jxr_encode_rows FORMAT WIDTH HEIGHT BITS_PER_PIXEL OUT.jxr [ALPHA_MODE] < rows
 * FORMAT is the last byte of the library's pixel format identifier, in hex (09 for 16bppRGB555);
 * ALPHA_MODE is the encoder's: 0 none (the default), 2 a separate plane, 3 interleaved. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <JXRGlue.h>

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        fprintf(stderr, "usage: %s FORMAT WIDTH HEIGHT BITS_PER_PIXEL OUT.jxr [ALPHA_MODE] < rows\n", argv[0]);
        return 2;
    }
    const unsigned format = (unsigned)strtoul(argv[1], NULL, 16);
    const int width = atoi(argv[2]), height = atoi(argv[3]), pixelBits = atoi(argv[4]);
    /* Rows come in whole bytes; the encoder reads them at a stride of whole 32-bit words. */
    const size_t rowBytes = ((size_t)width * (size_t)pixelBits + 7) / 8, stride = (rowBytes + 3) & ~(size_t)3;
    unsigned char* rows = calloc((size_t)height, stride);
    if (rows == NULL) return 1;
    for (int y = 0; y < height; ++y) {
        if (fread(rows + stride * (size_t)y, 1, rowBytes, stdin) != rowBytes) {
            fprintf(stderr, "short input\n");
            return 1;
        }
    }
    struct WMPStream* stream = NULL;
    PKImageEncode* encoder = NULL;
    if (CreateWS_File(&stream, argv[5], "wb") < 0 || PKImageEncode_Create_WMP(&encoder) < 0) return 1;
    PKPixelFormatGUID pixelFormat = GUID_PKPixelFormat8bppGray;
    pixelFormat.Data4[7] = (unsigned char)format;
    PKPixelInfo pixelInfo;
    memset(&pixelInfo, 0, sizeof pixelInfo);
    pixelInfo.pGUIDPixFmt = &pixelFormat;
    if (PixelFormatLookup(&pixelInfo, LOOKUP_FORWARD) < 0) {
        fprintf(stderr, "the library knows no format %02x\n", format);
        return 1;
    }
    CWMIStrCodecParam params;
    memset(&params, 0, sizeof params);
    /* Grey, CMYK, YCC and n-channel samples are coded in their own colour format; RGB as 4:4:4. */
    const COLORFORMAT own = pixelInfo.cfColorFormat;
    params.cfColorFormat = own == Y_ONLY || own == CMYK || own == YUV_420 || own == YUV_422 || own == NCOMPONENT
                               ? own
                               : YUV_444;
    params.bdBitDepth = BD_LONG;
    params.bfBitstreamFormat = SPATIAL;
    params.olOverlap = OL_ONE;
    params.sbSubband = SB_ALL;
    params.uiDefaultQPIndex = 1;
    params.uAlphaMode = argc == 7 ? (U8)atoi(argv[6]) : 0;
    if (encoder->Initialize(encoder, stream, &params, sizeof params) < 0) return 1;
    /* The alpha plane is lossless too. */
    encoder->WMP.wmiSCP_Alpha.uiDefaultQPIndex = 1;
    if (encoder->SetPixelFormat(encoder, pixelFormat) < 0 || encoder->SetSize(encoder, width, height) < 0 ||
        encoder->SetResolution(encoder, 96.0f, 96.0f) < 0 ||
        encoder->WritePixels(encoder, (U32)height, rows, (U32)stride) < 0) {
        fprintf(stderr, "the encoder refused format %02x\n", format);
        return 1;
    }
    encoder->Release(&encoder);
    free(rows);
    return 0;
}
