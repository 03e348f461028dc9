/*
 * Fills a movie's frame record from the decoder's own probe of the header bytes; a header the
 * probe rejects leaves the record untouched.
 */
#include "media/sound/MovieMpegFrames.h"

#include "media/codecs/MpegFrameProbe.h"

namespace lumio::media {

bool readMovieMpegFrame(const uint8_t* header, lumio::MpegFrame& frame) {
    MpegFrameInfo info;
    if (!probeMpegFrame(header, info)) return false;
    frame.frameBits = info.frameBits;
    frame.samplesPerFrame = info.samplesPerFrame;
    frame.sampleRate = info.sampleRate;
    frame.durationMs = info.durationMs;
    return true;
}

}  // namespace lumio::media
