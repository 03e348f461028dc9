// Feeds arbitrary bytes to the MP4 box parser as a whole file and as a progressive download cut
// where the first byte says, then pulls every record of the sample iterator and builds every
// message from them: the metadata in both encodings, timed text and image samples from the bytes
// the records point at, and the XMP packet. Nothing may crash, read outside the input, loop without
// end or allocate far beyond the input's size.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/mp4/MediaScriptDataWriter.h"
#include "media/mp4/MemoryMediaSource.h"
#include "media/mp4/Mp4BoxParser.h"
#include "media/mp4/Mp4MetadataMessages.h"
#include "media/mp4/XmpBoxScanner.h"

using namespace lumio::media;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    static auto* parser = new Mp4BoxParser;
    const std::atomic<bool> abort{false};
    MemoryMediaSource source(data + 1, size - 1);
    // The first byte: 0 the whole file, else the share of it present (in 255ths), with a limit.
    const size_t present = data[0] == 0 ? size - 1 : (size - 1) * data[0] / 255;
    source.setPresent(present);
    parser->reset();
    const bool complete = parser->parse(source, abort, data[0] == 0 ? -1 : int64_t(present));
    const Mp4Movie& movie = parser->movie();
    const uint8_t* file = data + 1;
    for (const bool amf3Mode : {false, true}) {
        MediaScriptDataWriter writer(amf3Mode);
        (void)buildOnMetaData(writer, movie);
    }
    if (complete) {
        MediaScriptDataWriter writer(true);
        Mp4SampleRecord record;
        for (uint64_t index = 0; index < movie.messageCount && parser->nextSample(record); ++index) {
            if (record.offset > size - 1 || record.size > size - 1 - record.offset) continue;
            if (record.kind == Mp4MessageKind::kText)
                (void)buildOnTextData(writer, movie, uint32_t(record.track), file + record.offset, record.size);
            else if (record.kind == Mp4MessageKind::kImage)
                (void)buildOnImageData(writer, movie, uint32_t(record.track), file + record.offset, record.size);
        }
        // Timed text of the whole input, whatever it holds.
        (void)buildOnTextData(writer, movie, 0, file, uint32_t(size - 1));
    }
    XmpBoxScanner scanner;
    if (scanner.scan(source, abort, -1)) (void)buildOnXMPData(scanner, data[0] & 1);
    return 0;
}
