#pragma once

#include <cstdint>
#include <vector>

namespace lumio::media {

class MediaScriptDataWriter;
class XmpBoxScanner;
struct Mp4Movie;
struct Mp4Track;

// The script data messages of a local or progressive MP4 stream, built from the parsed movie, from
// a text or image sample read out of the file, or from the XMP packet. Each returns the message's
// payload; an empty one means no message.

// The sample duration a video track's frame rate is given by: the first sample's for a track of
// the movie box, the one most samples have for a fragmented track; 0 for a track without samples.
[[nodiscard]] uint32_t mp4FrameDelta(const Mp4Track& track);
// "onMetaData": durations, sizes, codecs, frame and sample rates, seek points, tags, chapters,
// download rates and the description of every track.
[[nodiscard]] std::vector<uint8_t> buildOnMetaData(MediaScriptDataWriter& writer, const Mp4Movie& movie);
// "onTextData" of one timed text sample (its text and its style modifiers); none for a malformed
// sample or a track that does not exist.
[[nodiscard]] std::vector<uint8_t> buildOnTextData(MediaScriptDataWriter& writer, const Mp4Movie& movie, uint32_t track,
                                                   const uint8_t* sample, uint32_t length);
// "onImageData" of one image sample (the bytes themselves only in AMF3 mode).
[[nodiscard]] std::vector<uint8_t> buildOnImageData(MediaScriptDataWriter& writer, const Mp4Movie& movie,
                                                    uint32_t track, const uint8_t* sample, uint32_t length);
// "onXMPData" of the packet the scanner found.
[[nodiscard]] std::vector<uint8_t> buildOnXMPData(const XmpBoxScanner& scanner, bool amf3Mode);

}  // namespace lumio::media
