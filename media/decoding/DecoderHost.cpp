/*
 * Decodes a stream on two worker threads, one for sound and one for video, between a player that
 * pushes samples and one that pulls pictures and PCM. Samples wait in audioSamples_ and
 * videoSamples_; the audio thread turns them into blocks in pcm_, the video thread into pictures
 * in frames_, and the pull methods mostly just empty those two. Flags and times such as
 * endOfStream_ and playTimeMs_ steer both loops. Locks nest in the order controlLock_,
 * queuesLock_, decoderLock_, and the frame queue's own lock comes last. Threads are stopped before
 * the objects they use are replaced, and started once those exist.
 */
#include "media/decoding/DecoderHost.h"

#include <new>

#include "media/decoding/AudioDecoderFilter.h"
#include "media/video/filters/MediaSample.h"
#include "media/video/filters/VideoDecoderFilters.h"
#include "platform/os/ThreadPrimitives.h"
#include "platform/system/CriticalSectionLock.h"

namespace lumio {

using platform::CriticalSectionLock;

namespace {

// A stop waits this long for a decode thread to end.
constexpr uint32_t kThreadStopMs = 100000;
// With one record the queue never holds the two frames its trim needs, so it drops none itself;
// late video is dropped as samples, in videoLoop.
constexpr int32_t kFrameQueueCapacity = 1;
// Ten blocks of 4096 bytes are 40960 bytes, about 232 ms of 16-bit stereo at 44100 Hz.
constexpr int32_t kPcmBufferBytes = 4096;
constexpr int32_t kPcmBufferCount = 10;
// The audio thread polls and is not signalled. At 44100 Hz in 16-bit stereo, 20 ms use up 3528
// bytes, less than one PCM block, so the other blocks cover the sleep.
constexpr uint32_t kAudioIdleMs = 20;
// The short wait is for a refused sample that is worth offering again soon; the long one relies on
// wake_ being signalled when there is something to do.
constexpr uint32_t kVideoBusyWaitMs = 5;
constexpr uint32_t kVideoIdleWaitMs = 1000;
// A decoder whose render flags have bit 0 hands its pictures out itself.
constexpr int32_t kSelfPresenting = 1;
// The codecs the host takes, in the order it lists them.
constexpr int32_t kVideoCodecs[] = {4, 5, 2, MediaFormat::kNone, 3, 6};
constexpr int32_t kSoundFormats[] = {32, 224, 160, 96, 80, 64, 176, 16, 112, 128, 0, 48, MediaFormat::kNone};

// The platform's H.264 decoder: this platform has none, so the row is never available.
MediaFilter* createPlatformVideoDecoder(int32_t /*videoCodec*/, pelgc::GCHeap* /*heap*/) { return nullptr; }

// Entries beyond the list's capacity are left out, and count tells how many were written; a list
// without an array gets a count of 0.
template <size_t N>
void copyList(const int32_t (&entries)[N], FormatLists::List& list) {
    list.count = 0;
    if (list.entries == nullptr) return;
    for (size_t i = 0; i < N && list.count < list.capacity; ++i) list.entries[list.count++] = entries[i];
}

// An H.264 sample whose second byte is 0 is a sequence header.
bool isAvcSequenceHeader(const MediaSample& sample) { return sample.length() >= 2 && sample.data()[1] == 0; }

}  // namespace

// The order matters: selectVideoDecoder takes the first row that works, and noPlatformH264 skips
// row 0 by its position. A fallback searches only the rows below the chosen one, so it needs a
// table with a further row for the same codec.
const VideoDecoderRow DecoderHost::kDecoderTable[kTableRows] = {
    {MediaFormat::kH264, &createPlatformVideoDecoder},
    {MediaFormat::kVp6, &createSoftwareVideoFilter},
    {MediaFormat::kVp6WithAlpha, &createSoftwareVideoFilter},
    {MediaFormat::kSorensonSpark, &createSoftwareVideoFilter},
    {MediaFormat::kScreenVideo, &createSoftwareVideoFilter},
    {MediaFormat::kScreenVideo2, &createSoftwareVideoFilter},
};

// Answers null when there is no memory for the host. The table is not copied and must outlive the
// host.
DecoderHost* DecoderHost::create(pelgc::GCHeap* heap, const VideoDecoderRow* table, int32_t rows) {
    return new (std::nothrow) DecoderHost(heap, table, rows);
}

DecoderHost::DecoderHost(pelgc::GCHeap* heap, const VideoDecoderRow* table, int32_t rows)
    : heap_(heap), table_(table), rows_(rows), wake_(this) {}

DecoderHost::~DecoderHost() {
    // Both threads have to end before any member they use is destroyed.
    shutdown(false);
    // The frames still queued go back to their decoders.
    CriticalSectionLock guard(decoderLock_);
    // Destroying the queue calls releaseFrame on this host, so it happens here, while decoderLock_
    // and wake_ still exist. Each frame's own reference keeps its decoder alive although shutdown
    // has released the host's.
    frames_.reset();
}

bool DecoderHost::getFormats(FormatLists& lists) {
    copyList(kVideoCodecs, lists.videoCodecs);
    copyList(kSoundFormats, lists.audioFormats);
    lists.inputKind = MediaFormat::kSoftwareDecoding;
    return true;
}

// Both threads are stopped when this runs. With the drain flags cleared, the next end of stream
// drains the decoders again.
void DecoderHost::resetStreamState() {
    awaitingFrame_ = true;
    endOfStream_ = false;
    audioDrainSent_ = false;
    videoDrainSent_ = false;
}

// The refusal of platform playback comes before shutdown and leaves a running stream alone. Each
// later failure returns with both threads stopped and out not written.
bool DecoderHost::setFormats(const MediaFormat& in, MediaFormat& out) {
    if (in.kind == kPlatformPlayback) return false;
    shutdown(false);
    playTimeMs_ = 0;
    seekTimeMs_ = 0;
    bufferLimitMs_ = in.decoderBufferMs;
    droppedFrames_ = 0;
    resetStreamState();
    relay_.forward = in.sink;
    output_ = out;
    {
        // The player's thread reads the format's kind in pullPicture while a host is opened again.
        CriticalSectionLock queues(queuesLock_);
        CriticalSectionLock guard(decoderLock_);
        format_ = in;
    }
    if (!selectVideoDecoder(0)) return false;

    {
        // The old queue's frames go back to their decoders.
        CriticalSectionLock queues(queuesLock_);
        CriticalSectionLock guard(decoderLock_);
        frames_ = std::make_unique<DecodedFrameQueue>(this, kFrameQueueCapacity);
    }
    audioDecoder_ = AudioDecoderFilter::create();
    if (audioDecoder_ == nullptr) return false;
    relay_.audioError = 0;
    if (format_.audioFormat != MediaFormat::kNone) {
        // The audio decoder gets a copy of the format without the video codec, and relay_ as its
        // sink, so its events pass through the host before they reach the player's sink.
        MediaFormat audio = format_;
        audio.videoCodec = MediaFormat::kNone;
        audio.kind = MediaFormat::kSoftwareDecoding;
        audio.sink = &relay_;
        // output_ is filled even when the decoder refuses, so the PCM queue made below has a rate
        // in the AAC case too.
        if (!audioDecoder_->setFormats(audio, output_)) {
            if (format_.audioFormat != AudioDecoderFilter::kAacFormat) return false;
            // AAC that cannot be decoded plays without sound.
            format_.audioFormat = MediaFormat::kNone;
        }
    }
    out = output_;
    {
        CriticalSectionLock queues(queuesLock_);
        pcm_ = std::make_unique<PcmBufferQueue>(this, kPcmBufferBytes, kPcmBufferCount);
        // For 44100 Hz, 2 bytes a sample and 2 channels this is 176400.
        pcm_->setBytesPerSecond(output_.sampleRate * output_.sampleBytes * output_.channels);
    }
    // The threads come last because their loops end at once when they find the decoder or the
    // queue they need missing.
    startAudioThread();
    if (hasVideoDecoder()) startVideoThread();
    return true;
}

bool DecoderHost::hasVideoDecoder() {
    CriticalSectionLock guard(decoderLock_);
    return videoDecoder_ != nullptr;
}

// Walks the table from firstRow and keeps the first decoder that can be made and takes the format.
// A stream without a video codec also answers true, with no decoder chosen, so true alone does not
// prove that videoDecoder_ is set.
bool DecoderHost::selectVideoDecoder(int32_t firstRow) {
    if (format_.videoCodec == MediaFormat::kNone) return true;
    bool found = false;
    for (int32_t row = firstRow; row < rows_ && !found; ++row) {
        if (table_[row].videoCodec != format_.videoCodec) continue;
        if (row == 0 && format_.noPlatformH264) continue;
        CriticalSectionLock guard(decoderLock_);
        videoDecoder_ = table_[row].create(format_.videoCodec, heap_);
        if (videoDecoder_ == nullptr) continue;
        MediaFormat video = format_;
        video.audioFormat = MediaFormat::kNone;
        video.sink = &relay_;
        MediaFormat out;
        bool accepted = videoDecoder_->setFormats(video, out);
        std::string description;
        // Only a decoder that describes itself can be refused by its maker; one whose describe
        // answers false stays accepted.
        if (accepted && (format_.hostFlags & kRefuseNamedMaker) != 0 && videoDecoder_->describe(description)) {
            accepted = description.find(kRefusedMaker) == std::string::npos;
        }
        if (accepted) {
            chosenRow_ = row;
            found = true;
        } else {
            // Released and cleared under the lock that covered its creation, so no other thread
            // meets a decoder that was turned down.
            videoDecoder_->release();
            videoDecoder_ = nullptr;
        }
    }
    if (!found) return false;
    CriticalSectionLock guard(decoderLock_);
    // The engine's decoders decode in software and hand their pictures to the host.
    decodeMode_ = kSoftwareDecodeMode;
    renderFlags_ = 0;
    // An error left by the former decoder would otherwise be charged to this one at its first
    // refused sample.
    relay_.videoError = 0;
    // A decoder made after a seek was not there for the flush that announced the resume time, so
    // it is told now. A time of 0 needs no announcement.
    if (seekTimeMs_ != 0) videoDecoder_->flush(seekTimeMs_);
    return true;
}

namespace {

// Whether a queue holds the buffer limit's worth of time; a queue whose times ran backwards (a stream
// restarted its clock without a seek) counts as full, so that it drains before it grows again.
bool spansLimit(int32_t span, int32_t limit) { return span < 0 || span >= limit; }

}  // namespace

// False leaves the sample with the caller, to be offered again. True means the host has taken it,
// and that includes a sample of an unknown kind, which is released here.
bool DecoderHost::pushSample(MediaSample* sample, bool /*wait*/) {
    // A limit of 0 means no limit. With a limit of 1000, a queue spanning 999 ms still takes a
    // sample and one spanning 1000 ms refuses it.
    const int32_t limit = bufferLimitMs_;
    switch (sample->kind()) {
        case MediaSample::kAudio:
        case MediaSample::kAudioGap:
        // Changes and gaps wait in the same queue as the sound, so they take effect exactly
        // between the samples they were pushed between.
        case MediaSample::kAudioFormatChange:
            if (limit != 0 && spansLimit(audioSamples_.span(), limit)) return false;
            audioSamples_.push(sample);
            return true;
        case MediaSample::kVideo:
        case MediaSample::kVideoFormatChange:
            // A sample already due is taken however full the queue is.
            if (limit != 0 && spansLimit(videoSamples_.span(), limit) && sample->timestamp() > playTimeMs_) return false;
            videoSamples_.push(sample);
            // The video thread may be in its long wait when the first sample arrives. A span above
            // zero means earlier samples are queued already, so no further signal is sent.
            if (videoSamples_.span() <= 0) wake_.signal();
            return true;
        default:
            sample->release();
            return true;
    }
}

void DecoderHost::getStatistics(MediaStatistics& statistics) {
    {
        CriticalSectionLock guard(decoderLock_);
        if (videoDecoder_ != nullptr) videoDecoder_->getStatistics(statistics);
    }
    statistics.queuedAudioBytes = audioSamples_.byteTotal();
    statistics.queuedVideoBytes = videoSamples_.byteTotal();
    // Without decoderLock_: the frame queue's lock is never taken before it.
    CriticalSectionLock queues(queuesLock_);
    // Adds to the decoder's own figure the samples dropped before decoding and the frames dropped
    // after it.
    statistics.droppedFrames += droppedFrames_ + (frames_ != nullptr ? frames_->droppedCount() : 0);
}

// Only marks the end. Each thread tells its decoder once its sample queue is empty and no sample
// is pending, so what was pushed before still gets decoded.
void DecoderHost::endOfStream() {
    CriticalSectionLock guard(decoderLock_);
    endOfStream_ = true;
    audioDrainSent_ = false;
    videoDrainSent_ = false;
    // An idle video thread drains its decoder now rather than at its next time-out.
    wake_.signal();
}

void DecoderHost::setQueueLimit(int32_t limitMs) {
    bool sound = false;
    {
        CriticalSectionLock guard(decoderLock_);
        sound = format_.audioFormat != MediaFormat::kNone;
    }
    // Going from no limit to a limit revives an audio thread that has ended by itself, which
    // audioLoop shows by clearing audioRunning_. The stop comes first so that audioThread_ is
    // finished with its last run before it is started again.
    if (limitMs != 0 && bufferLimitMs_ == 0 && sound && !audioRunning_) {
        stopAudioThread();
        startAudioThread();
    }
    bufferLimitMs_ = limitMs;
}

// Serves to add video to a host that has no video decoder; with one present, changes arrive as
// samples in the queue instead. True does not promise that a decoder was found.
bool DecoderHost::changeFormat(const MediaFormat& in, MediaFormat& /*out*/) {
    if (in.audioFormat == AudioDecoderFilter::kAacFormat) return false;
    if (hasVideoDecoder() || in.videoCodec == MediaFormat::kNone) return true;
    // Keeps a flush on another thread from stopping and starting the video thread at the same
    // time.
    CriticalSectionLock control(controlLock_);
    stopVideoThread();
    if (!hasVideoDecoder()) {
        // The video half of the format only: the audio thread goes on reading the sound's.
        CriticalSectionLock guard(decoderLock_);
        format_.videoCodec = in.videoCodec;
        format_.width = in.width;
        format_.height = in.height;
        format_.context = in.context;
        format_.hostFlags = in.hostFlags;
        format_.deblocking = in.deblocking;
        format_.noPlatformH264 = in.noPlatformH264;
    }
    (void)selectVideoDecoder(0);
    // Without a decoder the thread ends at once.
    startVideoThread();
    return true;
}

bool DecoderHost::setDeblocking(int32_t flags) {
    CriticalSectionLock guard(decoderLock_);
    // Kept in the format as well, so that a decoder chosen later is opened with the same setting.
    format_.deblocking = flags;
    if (videoDecoder_ != nullptr) (void)videoDecoder_->setDeblocking(flags);
    return true;
}

// Empties the pipeline for a seek. Both threads stop first, which also releases the sample each
// may hold pending; then the queues are cleared, then the decoders are flushed, and only then do
// the threads start on the new time.
void DecoderHost::flush(int32_t resumeMs) {
    CriticalSectionLock control(controlLock_);
    stopAudioThread();
    stopVideoThread();
    audioSamples_.clear(true);
    videoSamples_.clear(true);
    {
        // The frames go back to their decoders under decoderLock_, taken before the queue's lock.
        CriticalSectionLock queues(queuesLock_);
        // Flushing the frames calls releaseFrame, which takes decoderLock_ again on this thread,
        // so the lock must allow re-entry.
        CriticalSectionLock guard(decoderLock_);
        if (pcm_ != nullptr) pcm_->flush();
        if (frames_ != nullptr) frames_->flush();
    }
    // No lock is needed for the audio decoder, because the audio thread that uses it is stopped.
    if (audioDecoder_ != nullptr) audioDecoder_->flush(resumeMs);
    {
        CriticalSectionLock guard(decoderLock_);
        if (videoDecoder_ != nullptr) videoDecoder_->flush(resumeMs);
    }
    resetStreamState();
    playTimeMs_ = resumeMs;
    // Remembered for selectVideoDecoder, which passes it to any decoder made after the seek.
    seekTimeMs_ = resumeMs;
    startAudioThread();
    startVideoThread();
}

bool DecoderHost::stop(bool keep) {
    // The threads, the audio decoder and the PCM go, but the video decoder is kept so that it can
    // answer the stop below.
    if (!keep) shutdown(true);
    CriticalSectionLock guard(decoderLock_);
    return videoDecoder_ != nullptr ? videoDecoder_->stop(keep) : true;
}

bool DecoderHost::pullPicture(int32_t timeMs, VideoPicture& out, bool force) {
    // kTakeFirst is a request and not a time. Stored as the play time, INT32_MAX would make every
    // queued sample look overdue.
    if (timeMs != DecodedFrameQueue::kTakeFirst) playTimeMs_ = timeMs;
    {
        // The format is written under this lock too while the host is opened again.
        CriticalSectionLock queues(queuesLock_);
        // In frame queue mode the pictures were already decoded by the video thread; otherwise the
        // decoder is asked directly, further down.
        if (format_.kind == kHostFrameQueue && (renderFlags_ & kSelfPresenting) == 0) {
            if (frames_ == nullptr) return false;
            VideoFrame frame;
            if (!frames_->take(timeMs, frame, force)) return false;
            out = frame.picture;
            // The reference that pullPictures added for the frame passes to the caller with the
            // picture, so none is added here. releasePicture gives it back.
            out.owner = frame.decoder;
            return true;
        }
    }
    CriticalSectionLock guard(decoderLock_);
    if (videoDecoder_ == nullptr || !videoDecoder_->pullPicture(timeMs, out, force)) return false;
    out.owner = videoDecoder_;
    videoDecoder_->addRef();
    awaitingFrame_ = false;
    return true;
}

// Counterpart of pullPicture. The owner is cleared at the end, so a second call with the same
// picture does nothing.
void DecoderHost::releasePicture(VideoPicture& picture) {
    MediaFilter* decoder = picture.owner;
    if (decoder == nullptr) return;
    {
        CriticalSectionLock guard(decoderLock_);
        // The picture goes back before the reference does, since that reference may be the
        // decoder's last.
        decoder->releasePicture(picture);
        // The picture's reference: a decoder replaced since lives until its last picture is back.
        decoder->release();
    }
    picture.owner = nullptr;
    // pullPicture empties the frame queue without a signal; this one lets the video thread refill
    // it before its wait runs out.
    wake_.signal();
}

// The frame queue calls this for frames it drops or flushes, on whichever thread is using the
// queue. While queued, a frame names its decoder only in its own field, so the picture's owner is
// filled in first.
void DecoderHost::releaseFrame(VideoFrame& frame) {
    frame.picture.owner = frame.decoder;
    releasePicture(frame.picture);
}

// Copies out what the audio thread has decoded and never decodes itself. An empty queue gives
// false, as does a host that is not open.
bool DecoderHost::pullAudio(PcmPull& pull) {
    CriticalSectionLock queues(queuesLock_);
    if (pcm_ == nullptr) return false;
    pull.written = pcm_->read(pull.buffer, pull.capacity, pull.timestampMs);
    return pull.written != 0;
}

void DecoderHost::getDisplaySize(int32_t& width, int32_t& height) {
    CriticalSectionLock guard(decoderLock_);
    if (videoDecoder_ != nullptr) videoDecoder_->getDisplaySize(width, height);
}

bool DecoderHost::describe(std::string& out) {
    CriticalSectionLock guard(decoderLock_);
    return videoDecoder_ != nullptr && videoDecoder_->describe(out);
}

void DecoderHost::audioFormatChanged(int32_t timeMs, const DecoderOutput& format) {
    if (format_.sink != nullptr) {
        format_.sink->audioFormatChanged(timeMs, format.sampleRate, format.sampleBytes, format.channels);
    }
}

// The threads end first because they use pcm_ and audioDecoder_ without a lock. frames_ is left in
// place; its frames hold their own references to their decoders.
void DecoderHost::shutdown(bool keepVideoDecoder) {
    stopAudioThread();
    stopVideoThread();
    {
        CriticalSectionLock queues(queuesLock_);
        pcm_.reset();
    }
    if (audioDecoder_ != nullptr) audioDecoder_->release();
    audioDecoder_ = nullptr;
    CriticalSectionLock guard(decoderLock_);
    if (!keepVideoDecoder && videoDecoder_ != nullptr) {
        videoDecoder_->release();
        videoDecoder_ = nullptr;
    }
    if (avcHeader_ != nullptr) avcHeader_->release();
    avcHeader_ = nullptr;
}

void DecoderHost::startAudioThread() {
    // Set before the start, because the new thread tests it at once and would otherwise end.
    audioRunning_ = true;
    (void)audioThread_.start(&DecoderHost::audioEntry, this, 0, nullptr, 0, nullptr);
}

void DecoderHost::startVideoThread() {
    videoRunning_ = true;
    (void)videoThread_.start(&DecoderHost::videoEntry, this, 0, nullptr, 0, nullptr);
}

void DecoderHost::stopAudioThread() {
    audioRunning_ = false;
    (void)audioThread_.stop(kThreadStopMs);
}

void DecoderHost::stopVideoThread() {
    // Cleared before the signal: woken first, the thread could still read true and go back into
    // its long wait.
    videoRunning_ = false;
    wake_.signal();
    (void)videoThread_.stop(kThreadStopMs);
}

void DecoderHost::notifyDecodeMode() {
    if (format_.sink != nullptr) format_.sink->decodeModeChanged(modeValue_, decodeMode_);
}

// Runs on the video thread, without decoderLock_. On a fatal video error it swaps in the next
// usable decoder for the codec, and the sink hears of a switch and not of an error.
void DecoderHost::onDecoderEvent(int32_t kind, int32_t code) {
    if (kind == DecodeEventSink::kVideoError && code == DecodeEventSink::kFatalDecoderError && hasVideoDecoder()) {
        {
            CriticalSectionLock guard(decoderLock_);
            videoDecoder_->release();
            videoDecoder_ = nullptr;
        }
        // Starting below the failed row keeps the same decoder from being chosen again.
        if (selectVideoDecoder(chosenRow_ + 1)) {
            CriticalSectionLock guard(decoderLock_);
            // The new decoder has not seen the stream's sequence header, without which H.264
            // pictures cannot be decoded. An accepted push takes over a reference, so one is added
            // before it and dropped again on refusal.
            if (avcHeader_ != nullptr) {
                avcHeader_->addRef();
                if (!videoDecoder_->pushSample(avcHeader_, true)) avcHeader_->release();
            }
            // Lets the next format change, even to the same codec, try the table from its start
            // again.
            fellBack_ = true;
            notifyDecodeMode();
            if (format_.sink != nullptr) format_.sink->decoderSwitched();
            return;
        }
    }
    // Without another decoder the host goes on without video.
    if (format_.sink != nullptr) format_.sink->errorReported(kind, code);
}

// The audio thread.

void DecoderHost::audioEntry(void* host) { static_cast<DecoderHost*>(host)->audioLoop(); }

// Moves decoded sound into PCM blocks until the decoder runs dry or the blocks are full. False
// tells audioLoop to feed the decoder another sample.
bool DecoderHost::fillPcm() {
    bool produced = false;
    while (pcm_->freeCapacity() > 0) {
        uint8_t* room = nullptr;
        const int32_t length = pcm_->acquireWrite(room);
        if (length == 0 || room == nullptr) return produced;
        PcmPull pull;
        pull.buffer = room;
        pull.capacity = length;
        (void)audioDecoder_->pullAudio(pull);
        // Each acquired block is followed by a commit or a mark, here even when nothing was
        // decoded and the count is 0.
        pcm_->commitWrite(pull.timestampMs, pull.written);
        produced = pull.written > 0;
        if (!produced) return false;
    }
    return produced;
}

// True means the sample is used up; false leaves it with audioLoop, which offers it again on a
// later pass.
bool DecoderHost::handleAudioSample(MediaSample* sample) {
    switch (sample->kind()) {
        case MediaSample::kAudio:
            // Sound that cannot be decoded is dropped: kept, it would fill the queue and stall the feed.
            if (format_.audioFormat == MediaFormat::kNone) {
                sample->release();
                return true;
            }
            return audioDecoder_->pushSample(sample, true);
        case MediaSample::kAudioFormatChange: {
            // The marker needs a buffer of its own.
            uint8_t* room = nullptr;
            if (pcm_->acquireWrite(room) == 0 || room == nullptr) return false;
            const MediaSample::AudioFormat audio = sample->audioFormat();
            MediaFormat in;
            {
                CriticalSectionLock guard(decoderLock_);
                format_.audioFormat = sample->formatCodec();
                in = format_;
            }
            // Set from the sample first, since changeFormat receives output_ and may replace these
            // values with what the decoder delivers.
            output_.sampleRate = audio.sampleRate;
            output_.sampleBytes = audio.sampleBytes;
            output_.channels = audio.channels;
            if (in.audioFormat != MediaFormat::kNone) {
                in.videoCodec = MediaFormat::kNone;
                in.kind = MediaFormat::kSoftwareDecoding;
                in.sink = &relay_;
                if (!audioDecoder_->changeFormat(in, output_)) {
                    // A sound that cannot be decoded plays as none.
                    CriticalSectionLock guard(decoderLock_);
                    format_.audioFormat = MediaFormat::kNone;
                }
            }
            const int32_t timeMs = sample->timestamp();
            if (format_.audioFormat == MediaFormat::kNone) {
                sample->release();
            } else if (!audioDecoder_->pushSample(sample, true)) {
                // Hands the block back empty. The sample stays pending, and the whole change is
                // carried out again at the next try.
                pcm_->commitWrite(timeMs, 0);
                return false;
            }
            DecoderOutput marker;
            marker.sampleRate = output_.sampleRate;
            marker.sampleBytes = output_.sampleBytes;
            marker.channels = output_.channels;
            // The marker stands behind the PCM of the old format, so the change takes its place in
            // the order of the sound.
            pcm_->markFormat(timeMs, marker);
            notifyDecodeMode();
            return true;
        }
        case MediaSample::kAudioGap: {
            uint8_t* room = nullptr;
            if (pcm_->acquireWrite(room) == 0 || room == nullptr) return false;
            pcm_->markGap(sample->timestamp());
            sample->release();
            return true;
        }
        default:
            sample->release();
            return true;
    }
}

// Drains the decoder before feeding it: a new sample is fetched only when fillPcm gets nothing
// more. pending holds a sample the decoder refused, so that its place in the order is kept.
void DecoderHost::audioLoop() {
    MediaSample* pending = nullptr;
    while (audioRunning_) {
        if (audioDecoder_ == nullptr || pcm_ == nullptr) break;
        bool idle = true;
        while (audioRunning_ && pcm_->freeCapacity() > 0) {
            if (fillPcm()) {
                idle = false;
                continue;
            }
            // The decoder has nothing more of its sample: the next one.
            if (pending == nullptr) pending = audioSamples_.pop();
            if (pending == nullptr || !handleAudioSample(pending)) break;
            pending = nullptr;
            idle = false;
        }
        // Sleeps only when a pass did nothing or the blocks are full.
        if (!idle && pcm_->freeCapacity() > 0) continue;
        // A pending sample has already left the queue, so an empty queue alone does not prove that
        // all sound was decoded.
        if (endOfStream_ && !audioDrainSent_ && audioSamples_.byteTotal() == 0 && pending == nullptr &&
            format_.audioFormat != MediaFormat::kNone) {
            audioDrainSent_ = true;
            audioDecoder_->endOfStream();
        }
        platform::sleepMillis(kAudioIdleMs);
    }
    if (pending != nullptr) pending->release();
    audioRunning_ = false;
}

// The video thread.

void DecoderHost::videoEntry(void* host) { static_cast<DecoderHost*>(host)->videoLoop(); }

// Moves finished pictures from the decoder to the frame queue. In the other modes pullPicture asks
// the decoder itself, and taking pictures here would steal them.
void DecoderHost::pullPictures() {
    if (format_.kind != kHostFrameQueue || (renderFlags_ & kSelfPresenting) != 0) return;
    // Room is checked before a picture is pulled, so that one is not decoded only to be handed
    // back.
    while (frames_->freeCount() > 0) {
        CriticalSectionLock guard(decoderLock_);
        if (videoDecoder_ == nullptr) return;
        VideoFrame frame;
        if (!videoDecoder_->pullPicture(playTimeMs_, frame.picture, false)) return;
        frame.timeMs = frame.picture.timestamp;
        frame.decoder = videoDecoder_;
        // The frame holds a reference to its decoder until it is released.
        videoDecoder_->addRef();
        // The queue copies the frame on success. On refusal it is still held here, and must be
        // released along with its decoder reference.
        if (!frames_->put(frame, playTimeMs_)) {
            releaseFrame(frame);
            return;
        }
        awaitingFrame_ = false;
    }
}

void DecoderHost::switchCodec(int32_t videoCodec) {
    // The decoder chosen now comes from the table's start, not from a fallback (kept set, a change to
    // the same codec would switch again on every pass).
    fellBack_ = false;
    {
        CriticalSectionLock guard(decoderLock_);
        format_.videoCodec = videoCodec;
        if (videoDecoder_ != nullptr) {
            videoDecoder_->endOfStream();
            videoDecoder_->release();
            videoDecoder_ = nullptr;
        }
        chosenRow_ = 0;
    }
    (void)selectVideoDecoder(0);
    notifyDecodeMode();
}

// True sends videoLoop round again at once; false makes it wait. pending is set to null only when
// the decoder has taken the sample.
bool DecoderHost::handleVideoSample(MediaSample*& pending) {
    if (pending->kind() == MediaSample::kVideoFormatChange) {
        const int32_t codec = pending->formatCodec();
        // A change to the same codec matters only after a fallback, when the table is tried from
        // its start again. switchCodec clears fellBack_, so on the next pass the change goes on to
        // the decoder.
        if (codec != format_.videoCodec || (decodeMode_ == kSoftwareDecodeMode && fellBack_)) {
            // The change stays pending for the new decoder.
            switchCodec(codec);
            return true;
        }
    } else if (pending->kind() == MediaSample::kVideo && format_.videoCodec == MediaFormat::kH264 &&
               isAvcSequenceHeader(*pending)) {
        CriticalSectionLock guard(decoderLock_);
        // A refused header passes here again at its next try and may be the one already kept; the
        // reference behind pending keeps it alive between the release and the addRef.
        if (avcHeader_ != nullptr) avcHeader_->release();
        avcHeader_ = pending;
        avcHeader_->addRef();
    }
    bool accepted = false;
    {
        CriticalSectionLock guard(decoderLock_);
        // The sample stays pending; videoLoop then finds no decoder, ends and releases it.
        if (videoDecoder_ == nullptr) return true;
        accepted = videoDecoder_->pushSample(pending, true);
    }
    if (accepted) {
        pending = nullptr;
        return true;
    }
    if (pending->kind() == MediaSample::kVideoFormatChange) return false;
    // Each report is acted on once.
    const int32_t error = relay_.videoError.exchange(0);
    // Refused without an error, the sample just has to wait until the decoder can take it.
    if (error == 0) return false;
    onDecoderEvent(DecodeEventSink::kVideoError, error);
    // After a fatal error the sample goes to the decoder that replaced this one (or is dropped with
    // the video); after any other it waits, like every refused sample.
    return error == DecodeEventSink::kFatalDecoderError;
}

void DecoderHost::videoLoop() {
    MediaSample* pending = nullptr;
    while (videoRunning_) {
        if (frames_ == nullptr || !hasVideoDecoder()) break;
        bool worked = false;
        // With no free frame nothing is decoded, so the speed at which the player takes pictures
        // holds back the decoder.
        if (frames_->freeCount() > 0) {
            pullPictures();
            if (pending == nullptr) {
                int32_t dropped = 0;
                // Samples the play time has left behind may be skipped here, and they count as
                // dropped frames.
                pending = videoSamples_.popForTime(playTimeMs_, dropped);
                droppedFrames_ += dropped;
            }
            worked = pending != nullptr && handleVideoSample(pending);
        }
        if (worked) continue;
        if (endOfStream_ && !videoDrainSent_ && videoSamples_.byteTotal() == 0 && pending == nullptr &&
            format_.videoCodec != MediaFormat::kNone) {
            CriticalSectionLock guard(decoderLock_);
            // The drain counts as sent only when a decoder was there to receive it.
            if (videoDecoder_ != nullptr) {
                videoDrainSent_ = true;
                videoDecoder_->endOfStream();
            }
        }
        const bool busy = pending != nullptr && frames_->freeCount() > 0;
        (void)wake_.wait(busy ? kVideoBusyWaitMs : kVideoIdleWaitMs);
    }
    if (pending != nullptr) pending->release();
    videoRunning_ = false;
}

// The relay.

void DecoderHost::Relay::endOfStream(int32_t which) {
    // switchCodec also ends a decoder's stream in mid-play. An end reported then is not the
    // stream's, so it is passed on only once the host itself was told of the end.
    if (host_.endOfStream_ && forward != nullptr) forward->endOfStream(which);
}

// A decoder can report from inside a call made under decoderLock_, where it cannot be replaced.
// The code is only stored, and handleVideoSample acts on a video error after the call has
// returned.
void DecoderHost::Relay::errorReported(int32_t kind, int32_t code) {
    (kind == kAudioError ? audioError : videoError) = code;
}

void DecoderHost::Relay::decodeModeChanged(int32_t value, int32_t mode) {
    // A 0 means unchanged: a call with 0 and 2 keeps the value and sets the mode to 2.
    if (value == 0) value = host_.modeValue_;
    if (mode == 0) mode = host_.decodeMode_;
    host_.modeValue_ = value;
    host_.decodeMode_ = mode;
    if (forward != nullptr) forward->decodeModeChanged(value, mode);
}

void DecoderHost::Relay::framesFlushed() {
    // Pictures still waiting in the host's queue go as well, before the player's sink is told.
    if (host_.frames_ != nullptr) host_.frames_->flush();
    if (forward != nullptr) forward->framesFlushed();
}

}  // namespace lumio
