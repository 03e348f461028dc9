#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace lumio {

class ImageRecordReader;

// The decompressor with its error and source managers, in one plain record. The library's error exits
// jump back into the small glue functions below, whose frames hold nothing with a destructor; each
// answers 0 or a negative error code instead of leaving the call.
struct JpegGlue {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jpeg_source_mgr source;
    void* jumpBuffer;
    ImageRecordReader* reader;
    int lastError;
    bool created;
    // The buffer holds the made-up end of image, not reader bytes.
    bool suppliedEnd;
    // The made-up end of image given when the data runs out.
    JOCTET buffer[2];
};

// Error codes of the glue besides the library's own (negated message codes).
inline constexpr int kJpegErrorTooLarge = -42;
inline constexpr int kJpegErrorNoMemory = -56;

int jpegGlueCreate(JpegGlue& glue);
void jpegGlueSetReader(JpegGlue& glue, ImageRecordReader* reader);
// requireImage false reads a tables-only stream.
int jpegGlueReadHeader(JpegGlue& glue, bool requireImage);
int jpegGlueStart(JpegGlue& glue);
int jpegGlueReadScanline(JpegGlue& glue, JSAMPROW row);
int jpegGlueFinish(JpegGlue& glue);
void jpegGlueAbort(JpegGlue& glue);
void jpegGlueDestroy(JpegGlue& glue);

}  // namespace lumio
