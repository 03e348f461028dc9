#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "media/codecs/SoundDefinition.h"
#include "platform/gc/GCMember.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/EventDispatcherObject.h"

namespace lumio {
class CorePlayer;
struct SoundDefinition;
struct LocalUrlTarget;
struct UrlRequestBody;
}  // namespace lumio

namespace lumio::media {
class SoundDecompressor;
}

namespace vexcore {

class ByteArray;
class SoundLoadStream;

// The url a download reports once its data came from finalUrl after redirects: finalUrl with the
// requested URL's query, when it had one, in place of its own; an "mhtml:" URL is cut to the text from
// "mhtml:" up to its first "!".
[[nodiscard]] std::string redirectedSoundUrl(std::string_view requestedUrl, std::string_view finalUrl);

// The native half of lumio.media::Sound: one sound definition and the bytes behind it, got from MP3
// bytes, from raw samples, by a download of a URL, or filled by "sampleData" listeners (a generated
// sound). The data block grows by doubling under the mixer's lock, since the output may be decoding from
// it meanwhile. A download plays as it arrives: a sound that ran dry waits ("buffering") until the
// length downloaded has grown by the buffer time, tested every kBufferingCheckBytes bytes.
class SoundObject final : public EventDispatcherObject {
public:
    // The largest data block: buffer sizes stay within 32 bits.
    static constexpr int64_t kMaxDataBytes = 0x7FFFFFFF;
    static constexpr int32_t kBufferingCheckBytes = 2304;

    SoundObject(DispatchTable* vtable, ScriptObject* delegate);
    ~SoundObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] lumio::media::SoundDefinition& definition() { return definition_; }
    // Whether the sound has data, is generated, or is downloading: it cannot load again.
    [[nodiscard]] bool hasData() const {
        return definition_.data != nullptr || sampleDataBytes_.get() != nullptr || loadStream_ != nullptr;
    }
    [[nodiscard]] bool progressive() const { return progressive_; }

    // Starts the download of target; the sound waits for data (buffering) until bufferTimeMs of it
    // arrived, and stays pinned in its core until the download ends.
    void startDownload(lumio::CorePlayer& player, lumio::LocalUrlTarget target, lumio::UrlRequestBody request,
                       double bufferTimeMs);
    [[nodiscard]] bool downloading() const { return loadStream_ != nullptr; }
    // Stops the download under way; the data that arrived stays and plays.
    void closeDownload();
    // The download's end: complete ("id3" for an ID3v1 tag, then "complete"), or failed (ioError
    // 2032); either way the data that arrived is final and plays.
    void endDownload(bool completed);
    // The download was refused at refusedUrl for its body (2049) or its header fields (2170): it ends
    // with what it had and a securityError of that id naming the requester's URL and the refused one.
    void refuseRequest(lumio::PlayerError error, const std::string& requesterUrl, const std::string& refusedUrl);
    // The URL the data came from; empty for data from elsewhere.
    [[nodiscard]] const std::string& url() const { return url_; }
    // The download's data came from finalUrl after redirects: it becomes the sound's url.
    void takeFinalUrl(std::string_view finalUrl);

    // Appends n bytes: the first bytes find the ID3v2 tag and the first MP3 frame, which makes the
    // definition an MP3 sound. False (and nothing appended) past kMaxDataBytes.
    [[nodiscard]] bool appendData(const uint8_t* bytes, int32_t n);
    // Whether a complete ID3v2 tag (of version 3 or later) arrived since the last call.
    [[nodiscard]] bool takeId3Pending() { return std::exchange(id3Pending_, false); }
    // The data's MP3 frames in 44.1 kHz frames, the scan going on from where it stopped.
    [[nodiscard]] int32_t scanLength();
    // The length in milliseconds for content of that version.
    [[nodiscard]] double lengthMs(int32_t contentVersion);
    // The data is complete: the definition's length from the frame scan, and whether the data ends in
    // an ID3v1 tag.
    [[nodiscard]] bool finishLoad();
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

    // The sound of a movie's sound character (a class bound to it constructs this sound): its format,
    // length and a copy of its data, complete, which outlives the movie.
    void loadEmbedded(const lumio::SoundDefinition& embedded);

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
    // A download's buffering test after n more bytes: a sound that ran dry resumes once its length
    // reached the length at the last test plus the buffer time.
    void checkBuffering(int32_t n);
    // Lets the download go and unpins the sound.
    void releaseDownload();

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
    std::unique_ptr<SoundLoadStream> loadStream_;
    std::string url_;
    double bufferTimeMs_ = 1000;
    double resumeLengthMs_ = 1000;
    int32_t bytesToNextCheck_ = 0;
    // The cursor and decoder of extract.
    int64_t extractPosition_ = 0;
    std::unique_ptr<lumio::media::SoundDecompressor> extractDecompressor_;
};

}  // namespace vexcore
