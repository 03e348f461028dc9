/*
 * Wraps libjpeg's decompressor so that its fatal errors become return codes and its input comes
 * from an in-memory record reader. Each entry point that may fail sets a jump buffer in its own
 * frame before calling the library, and the error handler jumps back there. The source callbacks
 * lend the reader's remaining bytes to the library and, when decoding finishes, give back what it
 * did not use. Creation comes first, and a reader must be set before a header is read.
 */
#include "render/bitmap/decode/JpegGlue.h"

#include <csetjmp>
#include <cstring>

#include "render/bitmap/decode/ImageRecordReader.h"

namespace lumio {

namespace {

JpegGlue& glueOf(j_common_ptr cinfo) { return *static_cast<JpegGlue*>(cinfo->client_data); }

// The library's fatal error: remember the code and jump back to the glue function that called it.
[[noreturn]] void jpegGlueErrorExit(j_common_ptr cinfo) {
    JpegGlue& glue = glueOf(cinfo);
    // Negated, with 0 replaced by 1, so a caught error can't be taken for the success value 0.
    glue.lastError = -(cinfo->err->msg_code != 0 ? cinfo->err->msg_code : 1);
    // The buffer lies in the calling glue function's frame, so it is valid only until that
    // function returns.
    std::longjmp(*static_cast<std::jmp_buf*>(glue.jumpBuffer), 1);
}

// Warnings and traces are dropped; damaged data that the library can recover from doesn't stop the
// decode.
void jpegGlueSilentMessage(j_common_ptr, int) {}
void jpegGlueSilentOutput(j_common_ptr) {}
void jpegGlueInitSource(j_decompress_ptr) {}

// Returns TRUE on both paths, so the library never suspends for lack of data.
boolean jpegGlueFillInput(j_decompress_ptr cinfo) {
    JpegGlue& glue = *static_cast<JpegGlue*>(cinfo->client_data);
    ImageRecordReader* reader = glue.reader;
    const int32_t n = reader != nullptr ? reader->remaining() : 0;
    if (n > 0) {
        // The record is in memory: the library reads the rest of it in place.
        glue.source.next_input_byte = reader->here();
        glue.source.bytes_in_buffer = static_cast<size_t>(n);
        // The reader moves to its end at once; jpegGlueTermSource moves it back over the unread
        // part.
        reader->setPosition(reader->position() + n);
        glue.suppliedEnd = false;
        return TRUE;
    }
    // Out of data: a made-up end of image lets the scan end with what arrived.
    glue.buffer[0] = 0xFF;
    glue.buffer[1] = JPEG_EOI;
    glue.source.next_input_byte = glue.buffer;
    glue.source.bytes_in_buffer = 2;
    glue.suppliedEnd = true;
    return TRUE;
}

void jpegGlueSkipInput(j_decompress_ptr cinfo, long count) {
    JpegGlue& glue = *static_cast<JpegGlue*>(cinfo->client_data);
    // Ends even past the end of data, since each refill brings at least the two made-up bytes.
    // Skipping 10 with 4 in the buffer leaves 6 for the next one.
    while (count > static_cast<long>(glue.source.bytes_in_buffer)) {
        count -= static_cast<long>(glue.source.bytes_in_buffer);
        (void)jpegGlueFillInput(cinfo);
    }
    if (count > 0) {
        glue.source.next_input_byte += count;
        glue.source.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

// Gives the unread bytes back to the reader, then steps over APP segments that follow the image.
void jpegGlueTermSource(j_decompress_ptr cinfo) {
    JpegGlue& glue = *static_cast<JpegGlue*>(cinfo->client_data);
    ImageRecordReader* reader = glue.reader;
    if (reader == nullptr) return;
    const int32_t unread = static_cast<int32_t>(glue.source.bytes_in_buffer);
    // Only bytes that came from the reader go back (not the made-up end of image).
    if (unread > 0 && !glue.suppliedEnd && reader->position() - unread >= 0) {
        reader->setPosition(reader->position() - unread);
    }
    glue.source.bytes_in_buffer = 0;
    for (;;) {
        if (reader->remaining() < 4) return;
        const uint8_t* p = reader->here();
        if (p[0] != 0xFF || p[1] < 0xE0 || p[1] > 0xEF) return;
        // The length counts its own two bytes but not the marker: FF E1 00 10 gives 16, a step of
        // 18.
        const int32_t length = (p[2] << 8) | p[3];
        // A segment cut short is left unread.
        if (reader->remaining() < 2 + length) return;
        reader->setPosition(reader->position() + 2 + length);
    }
}

}  // namespace

int jpegGlueCreate(JpegGlue& glue) {
    // Clears created too, so destroying the glue after a failed creation does nothing.
    std::memset(&glue, 0, sizeof glue);
    std::jmp_buf jump;
    glue.jumpBuffer = &jump;
    // Fills in the whole error manager, so the three handlers must be replaced after it.
    glue.cinfo.err = jpeg_std_error(&glue.errors);
    glue.errors.error_exit = jpegGlueErrorExit;
    glue.errors.emit_message = jpegGlueSilentMessage;
    glue.errors.output_message = jpegGlueSilentOutput;
    glue.cinfo.client_data = &glue;
    if (setjmp(jump) != 0) return glue.lastError;
    jpeg_create_decompress(&glue.cinfo);
    glue.created = true;
    glue.source.init_source = jpegGlueInitSource;
    glue.source.fill_input_buffer = jpegGlueFillInput;
    glue.source.skip_input_data = jpegGlueSkipInput;
    glue.source.resync_to_restart = jpeg_resync_to_restart;
    glue.source.term_source = jpegGlueTermSource;
    // Set after jpeg_create_decompress, which clears the struct apart from err and client_data.
    glue.cinfo.src = &glue.source;
    // Keeps APP14 segments in marker_list, up to full length, for JpegDecoder::readDeblockSegment.
    jpeg_save_markers(&glue.cinfo, JPEG_APP0 + 14, 0xFFFF);
    return 0;
}

void jpegGlueSetReader(JpegGlue& glue, ImageRecordReader* reader) {
    glue.reader = reader;
    // An empty buffer makes the library's next read call jpegGlueFillInput, and so use the new
    // reader.
    glue.source.bytes_in_buffer = 0;
    glue.source.next_input_byte = nullptr;
}

int jpegGlueReadHeader(JpegGlue& glue, bool requireImage) {
    std::jmp_buf jump;
    glue.jumpBuffer = &jump;
    if (setjmp(jump) != 0) return glue.lastError;
    const int result = jpeg_read_header(&glue.cinfo, requireImage ? TRUE : FALSE);
    if (requireImage && result != JPEG_HEADER_OK) return -1;
    return 0;
}

int jpegGlueStart(JpegGlue& glue) {
    std::jmp_buf jump;
    glue.jumpBuffer = &jump;
    if (setjmp(jump) != 0) return glue.lastError;
    // Valid only after a successful header read; cinfo's output size is final once this succeeds.
    return jpeg_start_decompress(&glue.cinfo) ? 0 : -1;
}

int jpegGlueReadScanline(JpegGlue& glue, JSAMPROW row) {
    std::jmp_buf jump;
    glue.jumpBuffer = &jump;
    if (setjmp(jump) != 0) return glue.lastError;
    JSAMPROW rows[1] = {row};
    // Reads one row; row must hold output_width times output_components bytes.
    return jpeg_read_scanlines(&glue.cinfo, rows, 1) == 1 ? 0 : -1;
}

int jpegGlueFinish(JpegGlue& glue) {
    std::jmp_buf jump;
    glue.jumpBuffer = &jump;
    if (setjmp(jump) != 0) return glue.lastError;
    (void)jpeg_finish_decompress(&glue.cinfo);
    return 0;
}

void jpegGlueAbort(JpegGlue& glue) {
    if (glue.created) jpeg_abort_decompress(&glue.cinfo);
}

void jpegGlueDestroy(JpegGlue& glue) {
    // The flag makes a second call harmless.
    if (glue.created) jpeg_destroy_decompress(&glue.cinfo);
    glue.created = false;
}

}  // namespace lumio
