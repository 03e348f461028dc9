#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "media/codecs/SoundDefinition.h"
#include "platform/gc/GCMember.h"
#include "player/events/EventDispatcherObject.h"

namespace lumio::media {
class SoundDecompressor;
}

namespace vexcore {

class ByteArray;

// The native half of lumio.media::Sound: one sound definition and the bytes behind it, got from MP3
// bytes, from raw samples, or filled by "sampleData" listeners (a generated sound). The data block
// grows by doubling under the mixer's lock, since the output may be decoding from it meanwhile.
class SoundObject final : public EventDispatcherObject {
public:
    // The largest data block: buffer sizes stay within 32 bits.
    static constexpr int64_t kMaxDataBytes = 0x7FFFFFFF;

    SoundObject(DispatchTable* vtable, ScriptObject* delegate);
    ~SoundObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] lumio::media::SoundDefinition& definition() { return definition_; }
    [[nodiscard]] bool hasData() const { return definition_.data != nullptr || sampleDataBytes_.get() != nullptr; }
    [[nodiscard]] bool progressive() const { return progressive_; }

    // Appends n bytes: the first bytes find the ID3v2 tag and the first MP3 frame, which makes the
    // definition an MP3 sound. False (and nothing appended) past kMaxDataBytes.
    [[nodiscard]] bool appendData(const uint8_t* bytes, int32_t n);
    // Whether a complete ID3v2 tag (of version 3 or later) arrived since the last call.
    [[nodiscard]] bool takeId3Pending() { return std::exchange(id3Pending_, false); }
    // The data's MP3 frames in 44.1 kHz frames, the scan going on from where it stopped.
    [[nodiscard]] int32_t scanLength();
    // The length in milliseconds for content of that version.
    [[nodiscard]] double lengthMs(int32_t contentVersion);
    // A byte-array load is complete: the definition's length from the frame scan, and whether the
    // data ends in an ID3v1 tag.
    [[nodiscard]] bool finishByteArrayLoad();
    void setProgress(uint32_t loaded, uint32_t total) {
        bytesLoaded_ = loaded;
        bytesTotal_ = total;
    }
    [[nodiscard]] uint32_t bytesLoaded() const { return bytesLoaded_; }
    [[nodiscard]] uint32_t bytesTotal() const { return bytesTotal_; }
    // The bytes received, ID3 tags included.
    [[nodiscard]] const std::vector<uint8_t>& data() const { return dataBuffer_; }
    [[nodiscard]] int32_t bytesReceived() const { return bytesReceived_; }
    [[nodiscard]] int32_t dataOffset() const { return dataOffset_; }

    // Raw samples: the definition becomes 16-bit stereo PCM of frames frames at 44.1 kHz, zeroed,
    // into which the caller writes.
    [[nodiscard]] int16_t* preparePcm(int32_t frames);

    // Writes up to length 44.1 kHz frames of the decoded sound from startPosition (the position
    // after the last extraction when negative) into target as float pairs; answers the frames.
    [[nodiscard]] double extract(ByteArray& target, double length, double startPosition);

    // A generated sound: the byte array of its "sampleData" events, made by the first play.
    [[nodiscard]] ScriptObject* sampleDataBytes() const { return sampleDataBytes_.get(); }
    void becomeGenerated(ScriptObject* bytes);

private:
    // Finds the ID3v2 tag and the first frame header in what arrived so far.
    [[nodiscard]] bool findFirstFrame();

    lumio::media::SoundDefinition definition_;
    std::vector<uint8_t> dataBuffer_;
    int32_t bytesReceived_ = 0;
    int32_t scanPosition_ = 0;
    int32_t mp3Frames_ = 0;
    bool progressive_ = false;
    bool id3Pending_ = false;
    int32_t mp3Rate_ = 0;
    int32_t dataOffset_ = 0;
    // Where the search for the first frame header goes on: every earlier start failed the probe.
    int32_t firstFrameSearched_ = 0;
    uint32_t bytesLoaded_ = 0;
    uint32_t bytesTotal_ = 0;
    pelgc::GCMember<ScriptObject> sampleDataBytes_;
    // The cursor and decoder of extract.
    int64_t extractPosition_ = 0;
    std::unique_ptr<lumio::media::SoundDecompressor> extractDecompressor_;
};

}  // namespace vexcore
