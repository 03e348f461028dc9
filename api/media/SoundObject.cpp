/*
 * Holds a sound's bytes and the definition the mixer plays from, whether they come from a
 * download, a byte array, an embedded sound or script-made samples. Arriving bytes go through
 * appendData, which looks for the first MPEG frame and, for downloads, decides when enough has
 * arrived to play; finishLoad then fixes the length. The definition points into the sound's own
 * buffer, so code that may move the buffer holds the mixer's lock. A download pins the sound until
 * releaseDownload, and its end is reported only after the stream has been let go.
 */
#include "api/media/SoundObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/codecs/MpegFrameProbe.h"
#include "media/sound/ProcessSoundMix.h"
#include "media/sound/SoundDecompressors.h"
#include "api/media/SoundLoadStream.h"
#include "media/sound/SoundMix.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/movie/sound/SoundDefinition.h"
#include "base/errors/PlayerErrorTable.h"
#include "base/records/Id3Reader.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

using lumio::media::SoundDefinition;

namespace {

// Holds the process mixer's lock, when there is a mixer: its output may be decoding from the data.
class SoundDataLock {
public:
    // The mixer is looked up once and remembered, so the destructor leaves exactly the lock that
    // was entered, even if a mixer comes into being meanwhile.
    SoundDataLock() : mixer_(lumio::media::existingSoundMix()) {
        if (mixer_ != nullptr) mixer_->lock().enter();
    }
    ~SoundDataLock() {
        if (mixer_ != nullptr) mixer_->lock().leave();
    }
    // A copy would leave the lock a second time.
    SoundDataLock(const SoundDataLock&) = delete;
    SoundDataLock& operator=(const SoundDataLock&) = delete;

private:
    lumio::media::SoundMix* mixer_;
};

}  // namespace

SoundObject::SoundObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {
    // kNoEnd means the length is not known yet. Together with complete it makes lengthMs report 0
    // for an empty sound.
    definition_.sampleCount = SoundDefinition::kNoEnd;
    definition_.complete = true;
}

SoundObject::~SoundObject() {
    // The stream goes first, as it holds a reference to this sound. The mixer must then drop the
    // definition, which is a member and dies with the object.
    loadStream_.reset();
    if (lumio::media::SoundMix* mixer = lumio::media::existingSoundMix()) mixer->stopDefinition(&definition_);
}

ScriptObject* SoundObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) SoundObject(instances, classObject->prototypePtr());
}

bool SoundObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The sound's own reference is traced once, on the first step; the base class handles every
    // cursor value, including 0.
    if (cursor == 0) sampleDataBytes_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

bool SoundObject::appendData(const uint8_t* bytes, int32_t n) {
    if (n <= 0) return true;
    const int64_t needed = int64_t{bytesReceived_} + n;
    // A refused append leaves the bytes already held, and the definition, unchanged.
    if (needed > kMaxDataBytes) return false;
    {
        SoundDataLock hold;
        // The block doubles from 1024 bytes; a move takes the definition's data pointer along.
        int64_t capacity = std::max<int64_t>(static_cast<int64_t>(dataBuffer_.size()), 1024);
        while (capacity < needed) capacity = std::min(capacity * 2, kMaxDataBytes);
        // The vector's size is the capacity, while bytesReceived_ counts the valid bytes. With
        // 1024 bytes of room and 5000 needed, the capacity goes through 2048 and 4096 to 8192.
        if (capacity != static_cast<int64_t>(dataBuffer_.size())) {
            dataBuffer_.resize(static_cast<size_t>(capacity));
            if (definition_.data != nullptr) definition_.data = dataBuffer_.data() + dataOffset_;
        }
        std::memcpy(dataBuffer_.data() + bytesReceived_, bytes, static_cast<size_t>(n));
        bytesReceived_ += n;
        definition_.dataLength = bytesReceived_ - dataOffset_;
        definition_.dataMayMove = true;
        // The search stands left of the || so that it runs even when a tag is already pending, and
        // the old flag survives a search that reports none.
        if (definition_.format == 0 && bytesReceived_ >= 13) id3Pending_ = findFirstFrame() || id3Pending_;
        // After the first frame's search, so that the length of the bytes that found it counts.
        if (progressive_) checkBuffering(n);
    }
    return true;
}

// Decides when a download that ran dry may play again. With a buffer time of 1000 ms the sound
// waits until 1000 ms are measured; if 1200 ms are there at that check, it plays and the next
// threshold becomes 2200 ms. While it waits, the length is measured only after each
// kBufferingCheckBytes; while it plays, each append measures it and moves the threshold on.
void SoundObject::checkBuffering(int32_t n) {
    bytesToNextCheck_ -= n;
    if (definition_.underrun && bytesToNextCheck_ > 0) return;
    const double lengthMs = scanLength() / 44.1;
    if (definition_.underrun && lengthMs < resumeLengthMs_) {
        bytesToNextCheck_ = kBufferingCheckBytes;
        return;
    }
    definition_.underrun = false;
    bytesToNextCheck_ = kBufferingCheckBytes;
    resumeLengthMs_ = lengthMs + bufferTimeMs_;
}

void SoundObject::startDownload(lumio::CorePlayer& player, lumio::LocalUrlTarget target, lumio::UrlRequestBody request,
                                double bufferTimeMs) {
    // The address is copied before target is moved into the stream. The fields the stream's
    // callbacks rely on are also set before the stream exists.
    url_ = target.url;
    bufferTimeMs_ = resumeLengthMs_ = bufferTimeMs;
    progressive_ = true;
    bytesToNextCheck_ = kBufferingCheckBytes;
    definition_.complete = false;
    definition_.underrun = true;
    // Keeps the collector from taking a sound that script no longer refers to while its download
    // runs. releaseDownload undoes it.
    static_cast<lumio::PlayerVmCore&>(*core()).pinnedObjects().pin(this);
    loadStream_ = std::make_unique<SoundLoadStream>(player, *this, std::move(target), std::move(request));
}

// The query of the request wins over the one in the final address: "a.mp3?x=1" redirected to
// "b.mp3?y=2" gives "b.mp3?x=1". A request without a query keeps the final address's own.
std::string redirectedSoundUrl(std::string_view requestedUrl, std::string_view finalUrl) {
    std::string url(finalUrl);
    if (const std::size_t query = requestedUrl.find('?'); query != std::string_view::npos) {
        // Without a '?' find gives npos, which erase would reject with an exception; the size
        // makes it erase nothing.
        url.erase(std::min(url.find('?'), url.size()));
        url += requestedUrl.substr(query);
    }
    // Only the archive's address is kept: what precedes "mhtml:" and what follows from the next
    // '!' on is cut.
    if (const std::size_t archive = url.find("mhtml:"); archive != std::string::npos) {
        const std::size_t bang = url.find('!', archive);
        url = url.substr(archive, bang == std::string::npos ? std::string::npos : bang - archive);
    }
    return url;
}

void SoundObject::takeFinalUrl(std::string_view finalUrl) { url_ = redirectedSoundUrl(url_, finalUrl); }

void SoundObject::releaseDownload() {
    // The stream may be the caller: it goes when this returns.
    const std::unique_ptr<SoundLoadStream> ending = std::move(loadStream_);
    static_cast<lumio::PlayerVmCore&>(*core()).pinnedObjects().unpin(this);
}

void SoundObject::closeDownload() {
    // Lets refuseRequest call this for a request whose download never started.
    if (loadStream_ == nullptr) return;
    // What arrived is all there is: a sound playing it ends instead of waiting for more.
    (void)finishLoad();
    releaseDownload();
}

void SoundObject::endDownload(bool completed) {
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    // Done before the events, so a listener that closes the sound finds no stream left to end.
    releaseDownload();
    if (!completed) {
        (void)finishLoad();
        (void)dispatchIOErrorEvent(vm.constantString(lumio::ConstantString::IoError), false, false,
                                   static_cast<int32_t>(lumio::PlayerError::StreamError), url_.c_str());
        // A failed download keeps what arrived as a finished sound, but reports neither "id3" nor
        // "complete".
        return;
    }
    // finishLoad tells whether the data ends in an ID3v1 block; its "id3" event comes before
    // "complete".
    if (finishLoad()) (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::Id3), false, false);
    (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::Complete), false, false);
}

void SoundObject::refuseRequest(lumio::PlayerError error, const std::string& requesterUrl,
                                const std::string& refusedUrl) {
    closeDownload();
    VmCore& vm = *core();
    (void)dispatchSecurityErrorEvent(static_cast<int32_t>(error),
                                     vm.newStringUTF8(requesterUrl.data(), static_cast<int32_t>(requesterUrl.size())),
                                     vm.newStringUTF8(refusedUrl.data(), static_cast<int32_t>(refusedUrl.size())),
                                     nullptr);
}

// The result says whether an "id3" event is due, not whether a frame was found; a frame shows in
// the definition's format becoming nonzero, after which appendData stops calling this.
bool SoundObject::findFirstFrame() {
    // A leading ID3v2 tag is skipped once it is complete, also one the reader would not read; it is
    // announced when the reader reads its frames.
    const int32_t tagSize = lumio::leadingId3v2Span(dataBuffer_.data(), bytesReceived_);
    // 0 means the tag is still arriving. Nothing is searched yet, since bytes inside a tag could
    // pass for a frame header.
    if (tagSize == 0) return false;
    lumio::Id3Reader tag;
    const bool id3Due = tagSize > 0 && tag.parseHeader(dataBuffer_.data(), bytesReceived_) > 0 && tag.version() > 2;
    // Runs once, though the function is called again until a frame turns up. The length scan moves
    // past the tag as well, so that tag bytes are not counted as audio.
    if (tagSize > 0 && dataOffset_ == 0) {
        dataOffset_ = scanPosition_ = tagSize;
        mp3Frames_ = 0;
    }
    lumio::media::MpegFrameInfo info;
    // Goes on where the last search stopped. With 100 bytes received, offsets up to 96 are probed
    // and the next search starts at 97.
    for (int32_t at = std::max(dataOffset_, firstFrameSearched_); at + 4 <= bytesReceived_; ++at) {
        if (!lumio::media::probeMpegFrame(dataBuffer_.data() + at, info)) continue;
        mp3Rate_ = info.sampleRate;
        // The decompressor delivers 44.1 kHz 16-bit stereo, whatever the frames hold.
        definition_.format = (SoundDefinition::kMp3 << 4) | 0xF;
        // Playing starts right after the tag, not at the frame found, so stray bytes in between
        // stay part of the data.
        definition_.data = dataBuffer_.data() + dataOffset_;
        definition_.dataLength = bytesReceived_ - dataOffset_;
        return id3Due;
    }
    // A header reads four bytes: the next search starts where the last one had fewer.
    firstFrameSearched_ = std::max(firstFrameSearched_, bytesReceived_ - 3);
    return id3Due;
}

// Returns the length in 44.1 kHz frames. The position and the count persist between calls, so each
// call walks only the headers that have arrived since. A frame counts as soon as its four header
// bytes are there, and the position may then lie beyond the received bytes.
int32_t SoundObject::scanLength() {
    lumio::media::MpegFrameInfo info;
    while (scanPosition_ <= bytesReceived_ - 4) {
        if (lumio::media::probeMpegFrame(dataBuffer_.data() + scanPosition_, info)) {
            mp3Frames_ += info.samplesPerFrame;
            scanPosition_ += info.frameBits / 8;
        } else {
            // No header here: moves on one byte at a time until the frames line up again.
            ++scanPosition_;
        }
    }
    if (mp3Rate_ == 0) return 0;
    if (mp3Rate_ == 44100) return mp3Frames_;
    // Scales to the output rate: 576 samples at 22050 Hz become 1152, and 1152 at 48000 Hz become
    // 1059, rounded up from 1058.4.
    return static_cast<int32_t>(std::ceil(double(mp3Frames_) * 44100.0 / mp3Rate_));
}

double SoundObject::lengthMs(int32_t contentVersion) {
    if (definition_.sampleCount != SoundDefinition::kNoEnd) {
        // For MP3 data found by the frame search, the count is already in 44.1 kHz frames,
        // whatever the file's rate.
        if (mp3Rate_ != 0) return double(definition_.sampleCount) * 1000.0 / 44100.0;
        // Here the count is in the sound's own rate: 22050 samples with a shift of 1 are 44100
        // frames, or 1000 ms. The 64-bit shift keeps large counts from overflowing.
        return double(uint64_t{definition_.sampleCount} << definition_.rateShift()) / 44.1;
    }
    if (definition_.format == 0 || definition_.complete) return 0;
    const int32_t frames = scanLength();
    // Older content sees the 44.1 kHz count divided by the file's own rate while loading: one
    // second at 22050 Hz reads as 2000 ms, against 1000 ms from version 10 on.
    return contentVersion >= 10 ? frames / 44.1 : double(frames) * 1000.0 / mp3Rate_;
}

bool SoundObject::finishLoad() {
    SoundDataLock hold;
    definition_.complete = true;
    // No more bytes will come, so a sound waiting for its buffer must not go on waiting.
    definition_.underrun = false;
    const int32_t frames = scanLength();
    // Without a single frame the count is left alone, so that an unknown length does not turn into
    // a length of zero.
    if (frames > 0) definition_.sampleCount = static_cast<uint32_t>(frames);
    return lumio::hasId3v1Block(dataBuffer_.data(), bytesReceived_);
}

void SoundObject::loadEmbedded(const lumio::SoundDefinition& embedded) {
    SoundDataLock hold;
    // The bytes are copied, so the sound does not depend on the character's data. The lock covers
    // the whole change, as the mixer must not see the new buffer with the old format or length.
    dataBuffer_.assign(embedded.data, embedded.data + embedded.dataLength);
    bytesReceived_ = static_cast<int32_t>(embedded.dataLength);
    dataOffset_ = 0;
    setProgress(embedded.dataLength, embedded.dataLength);
    definition_.format = embedded.format;
    definition_.sampleCount = embedded.sampleCount;
    definition_.seekSamples = static_cast<int32_t>(embedded.seekSamples);
    definition_.data = dataBuffer_.data();
    definition_.dataLength = static_cast<int32_t>(embedded.dataLength);
    definition_.complete = true;
}

int16_t* SoundObject::preparePcm(int32_t frames) {
    SoundDataLock hold;
    // A frame is two 16-bit samples, 4 bytes. The returned pointer holds only until the buffer is
    // next resized.
    dataBuffer_.assign(static_cast<size_t>(frames) * 4, 0);
    bytesReceived_ = frames * 4;
    dataOffset_ = 0;
    definition_.format = (SoundDefinition::kPcmNative << 4) | 0xF;
    definition_.sampleCount = static_cast<uint32_t>(frames);
    definition_.data = dataBuffer_.data();
    definition_.dataLength = frames * 4;
    // The caller still has to write the samples, and sets complete itself once they are in.
    definition_.complete = false;
    return reinterpret_cast<int16_t*>(dataBuffer_.data());
}

double SoundObject::extract(ByteArray& target, double length, double startPosition) {
    constexpr double kLimit = 2147483647.0;
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (definition_.data == nullptr || !(length > 0) || !SoundDefinition::isExtractable(definition_.format)) return 0;
    // A negative or NaN start means "go on where the last extraction stopped".
    const double start = startPosition >= 0 ? startPosition : double(extractPosition_);
    const auto count = static_cast<int64_t>(std::min(length, kLimit));
    // A decoder of its own, attached again when the extraction does not go on where it stopped.
    bool attached = false;
    if (extractDecompressor_ == nullptr) {
        extractDecompressor_ = lumio::media::createSoundDecompressor(definition_.formatCode());
        if (extractDecompressor_ == nullptr) return 0;
        attached = true;
    } else if (start != double(extractPosition_)) {
        attached = true;
    }
    if (attached) {
        extractDecompressor_->attach(&definition_, true, false);
        // Seeks by decoding into nothing, and keeps the position actually reached, which can fall
        // short of the one asked for. A start that does not fit 32 bits counts as 0.
        extractPosition_ = start >= kLimit + 1 ? 0 : extractDecompressor_->decompress(nullptr, static_cast<int32_t>(start));
    }
    const int32_t shift = definition_.rateShift();
    const int32_t channels = definition_.channels();
    const bool sixteen = definition_.sixteenBit();
    std::vector<int16_t> chunk(2048 * 2);
    int64_t written = 0;
    // The length is asked for in 44.1 kHz frames but decoded in the sound's own rate. With a shift
    // of 2, 4096 frames need 1024 decoded ones, each written four times, and the result is 4096
    // again. A length below 4 would then give nothing.
    for (int64_t left = count >> shift; left > 0;) {
        const auto wanted = static_cast<int32_t>(std::min<int64_t>(left, 2048));
        const int32_t got = extractDecompressor_->decompress(chunk.data(), wanted);
        extractPosition_ += got;
        const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
        for (int32_t f = 0; f < got; ++f) {
            float pair[2];
            for (int32_t c = 0; c < 2; ++c) {
                // Mono data has one sample per frame, which goes to both sides.
                const int32_t index = f * channels + (channels == 2 ? c : 0);
                // 8-bit samples are unsigned with their middle at 128: 0 gives -1.0, 128 gives 0.0
                // and 255 gives about 0.992.
                pair[c] = sixteen ? chunk[static_cast<size_t>(index)] / 32768.0f : (bytes[index] * 256 - 32768) / 32768.0f;
            }
            // Lower rates come to 44.1 kHz by repetition.
            for (int32_t repeat = 0; repeat < (1 << shift); ++repeat) {
                target.writeFloat(pair[0]);
                target.writeFloat(pair[1]);
            }
        }
        written += got;
        left -= got;
        // A short read means the decoder has no more data, so the loop ends and the result counts
        // only what was written.
        if (got < wanted) break;
    }
    return double(written << shift);
}

void SoundObject::becomeGenerated(ScriptObject* bytes) {
    // Kept in a traced member, so the array lives as long as the sound.
    sampleDataBytes_ = bytes;
    definition_.format = (SoundDefinition::kGenerated << 4) | 0xF;
    definition_.underrun = true;
    // There is no stored data to play from, so the pointer is null and the length has no end;
    // Sound_play takes this path only when a "sampleData" listener exists.
    definition_.data = nullptr;
    definition_.dataLength = static_cast<int32_t>(SoundDefinition::kNoEnd);
    definition_.complete = true;
}

}  // namespace vexcore
