#include "render/bitmap/JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "render/bitmap/LockedSurfaceWords.h"

namespace lumio {

namespace {

constexpr int32_t kJpegLargestSide = 65500;

// The compressor with its error manager in one plain record: the library's fatal errors jump back
// into jpegCompressRows, whose frame holds nothing with a destructor.
struct JpegEncodeGlue {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
};

[[noreturn]] void jpegEncodeErrorExit(j_common_ptr cinfo) {
    std::longjmp(static_cast<JpegEncodeGlue*>(cinfo->client_data)->jump, 1);
}

void jpegEncodeSilentMessage(j_common_ptr, int) {}
void jpegEncodeSilentOutput(j_common_ptr) {}

// Compresses height rows of width pixels (blue, green, red and a skipped byte each) into a buffer the
// library allocates with malloc; false on any library error (the buffer, if any, is freed).
bool jpegCompressRows(JpegEncodeGlue& glue, uint8_t* const* rows, int32_t width, int32_t height, int32_t quality,
                      unsigned char** buffer, unsigned long* size) {
    glue.cinfo.err = jpeg_std_error(&glue.errors);
    glue.errors.error_exit = jpegEncodeErrorExit;
    glue.errors.emit_message = jpegEncodeSilentMessage;
    glue.errors.output_message = jpegEncodeSilentOutput;
    glue.cinfo.client_data = &glue;
    if (setjmp(glue.jump) != 0) {
        jpeg_destroy_compress(&glue.cinfo);
        std::free(*buffer);
        *buffer = nullptr;
        return false;
    }
    jpeg_create_compress(&glue.cinfo);
    jpeg_mem_dest(&glue.cinfo, buffer, size);
    glue.cinfo.image_width = static_cast<JDIMENSION>(width);
    glue.cinfo.image_height = static_cast<JDIMENSION>(height);
    glue.cinfo.input_components = 4;
    glue.cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&glue.cinfo);
    jpeg_set_quality(&glue.cinfo, quality, FALSE);
    jpeg_start_compress(&glue.cinfo, TRUE);
    while (glue.cinfo.next_scanline < glue.cinfo.image_height) {
        JSAMPROW row = rows[glue.cinfo.next_scanline];
        (void)jpeg_write_scanlines(&glue.cinfo, &row, 1);
    }
    jpeg_finish_compress(&glue.cinfo);
    jpeg_destroy_compress(&glue.cinfo);
    return true;
}

}  // namespace

bool encodeJpeg(BitmapSurface& surface, const SRECT& rect, int32_t quality, std::vector<uint8_t>& out) {
    out.clear();
    if (surface.width() > kJpegLargestSide || surface.height() > kJpegLargestSide) return false;
    LockedSurfaceWords words(surface, rect);
    if (!words.ready()) return false;
    const int32_t width = rect.xmax - rect.xmin, height = rect.ymax - rect.ymin;
    std::vector<uint8_t*> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) rows[y] = reinterpret_cast<uint8_t*>(words.row(rect.ymin + y) + rect.xmin);
    JpegEncodeGlue glue{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (!jpegCompressRows(glue, rows.data(), width, height, quality, &buffer, &size)) return false;
    out.assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

}  // namespace lumio
