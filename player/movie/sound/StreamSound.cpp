/*
 * Plays a timeline's stream sound by pulling blocks from the movie data as the mixer asks for
 * them. The head sets the formats, the first block opens a channel, and from then on the channel's
 * callback walks the tags from its own feed position, one frame per call. Blocks update the
 * definition the channel already points to, so nothing is queued. A gate holds feeding back until
 * enough frames have loaded.
 */
#include "player/movie/sound/StreamSound.h"

#include <cmath>

#include "player/movie/DataBlock.h"
#include "player/movie/LmvReader.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

constexpr int32_t kStreamFramesWithoutInterval = 100;
constexpr int32_t kNellymoserFirst = 4;

}  // namespace

void StreamSound::readHead(LmvReader& reader, bool streamingLoad) {
    playbackFormat_ = reader.readU8();
    stream_ = {};
    stream_.format = reader.readU8();
    samplesPerFrame_ = reader.readU16();
    stream_.loadedSoundFile = streamingLoad;
    // With zero here, framePosition answers 0 for every frame of a streaming load.
    positionSamplesPerFrame_ = streamingLoad ? 0 : samplesPerFrame_;
    latencySeek_ = stream_.compression() == SoundDefinition::kMp3 ? reader.readS16() : 0;
}

bool StreamSound::startBlock(const LmvReader& reader, int32_t currentFrame, SoundMixer& mixer, int32_t contentVersion,
                             StreamFeedSource& source) {
    if (channel_ || stream_.compression() > SoundDefinition::kNellymoserLast) return false;
    auto channel = std::make_shared<SoundChannel>();
    channel->sound = &stream_;
    channel->frameSamples = samplesPerFrame_;
    // The callback holds this object and source by reference, so both must outlive its last call.
    channel->feed = [this, &source] { return feed(source); };
    channel->startPosition = framePosition(currentFrame);
    ended_ = false;
    framesFed_ = currentFrame;
    // The feeder starts at this block's own header, short or long.
    feedPosition_ = reader.tagStart();
    if (!mixer.addChannel(channel, contentVersion)) return false;
    channel_ = std::move(channel);
    return true;
}

void StreamSound::takeBlock(LmvReader& reader) {
    int32_t samples = samplesPerFrame_;
    int16_t seek = 0;
    const bool mp3 = stream_.compression() == SoundDefinition::kMp3;
    if (mp3) {
        samples = reader.readU16();
        seek = reader.readS16();
    } else if (stream_.compression() >= kNellymoserFirst && stream_.compression() <= SoundDefinition::kNellymoserLast) {
        // Here the byte count decides: 64 bytes left give 256 samples.
        samples = reader.remaining() * 4;
    }
    stream_.data = reader.data() + reader.position();
    stream_.dataLength = static_cast<uint32_t>(reader.remaining());
    channel_->blockSamples = samples;
    channel_->blockSeek = seek;
    channel_->blockHeader = mp3;
    if (!mp3) return;
    // Synchronise the MP3 stream after a restart: a block that starts behind drops its seek samples.
    while (resyncStream) {
        // Cleared at once, so the loop body runs a single time per request; only a block without
        // samples and with a negative seek marks the stream behind.
        resyncStream = false;
        if (samples > 0 || seek >= 0) break;
        streamBehind = true;
    }
    if (streamBehind && samples > 0) {
        streamBehind = false;
        // For example, 1152 samples with a seek of 200 leave 952.
        channel_->blockSamples = samples - seek;
    }
    if (seek < 0) streamBehind = true;
}

bool StreamSound::feed(StreamFeedSource& source) {
    if (ended_ || !channel_) return false;
    if (gate_) {
        const double budgetMs = source.bufferSeconds() * 1000.0;
        const double interval = source.frameIntervalMs();
        const int32_t frames = interval > 0 ? static_cast<int32_t>(std::lround(budgetMs / interval)) : kStreamFramesWithoutInterval;
        // With a 1 s buffer and 40 ms frames, 25 frames are wanted ahead: after 10 fed frames,
        // frame 35 must be complete.
        if (source.lastCompleteFrame() < framesFed_ + frames) return false;
        gate_ = false;
    }
    LmvReader reader;
    reader.attachShared(source.streamData(), feedPosition_, source.streamDataLength());
    for (;;) {
        reader.setEnd(source.streamDataLength());
        const int code = reader.readTagHeader(source.streamDataLength());
        // The feed position has not moved past this tag, so the next call reads its header again.
        if (code == LmvReader::kTagIncomplete) break;
        if (code == LmvReader::kTagDamaged || reader.failed()) {
            source.requestShutdown();
            return false;
        }
        feedPosition_ = reader.end();
        switch (static_cast<TagCode>(code)) {
        case TagCode::End:
            ended_ = true;
            channel_->ended = true;
            return true;
        case TagCode::ShowFrame:
            ++framesFed_;
            return true;
        case TagCode::DefineSound:
        case TagCode::GeneratedSound:
        case TagCode::StartSound:
        case TagCode::StartSound2:
            source.handleSoundTag(static_cast<uint16_t>(code), reader);
            break;
        case TagCode::SoundStreamBlock:
            takeBlock(reader);
            break;
        default:
            break;
        }
        // Skips whatever the tag's handler left unread, or the next header would be read from the
        // wrong place.
        reader.setPosition(feedPosition_);
    }
    gate_ = true;
    return source.allDataPresent();
}

int64_t StreamSound::framePosition(int32_t frame) const {
    // Frame 10 with 919 samples per frame at 22 kHz gives 10 * 919 * 2 = 18380.
    return int64_t{frame < 0 ? 0 : frame} * positionSamplesPerFrame_ * stream_.rateFactor();
}

void StreamSound::stop(SoundMixer& mixer, bool rootTimeline) {
    if (channel_) {
        mixer.stopChannel(*channel_);
        channel_.reset();
    }
    gate_ = rootTimeline;
}

}  // namespace lumio
