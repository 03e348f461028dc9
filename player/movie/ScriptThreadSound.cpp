// The sounds of a timeline: the event sounds its frames start, and its stream sound, fed to the mixer
// one frame of blocks at a time.
#include "display/list/TimelineRegistry.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/sound/EventSounds.h"

namespace lumio {

namespace {

// The buffer time the stream feeder assumes without a mixer to ask.
constexpr double kStreamBufferSecondsWithoutMixer = 5.0;

}  // namespace

void ScriptThread::startSound(uint16_t code, LmvReader& reader) {
    SoundMixer* mixer = services_->sounds;
    if (mixer == nullptr) return;
    if (code == static_cast<uint16_t>(TagCode::StartSound)) {
        static_cast<void>(startEventSound(*movie_, reader, *mixer, false));
    } else if (services_->classes != nullptr) {
        static_cast<void>(startClassSound(*movie_, reader, *services_->classes, *mixer, false));
    }
}

void ScriptThread::startStreamBlock() {
    SoundMixer* mixer = services_->sounds;
    if (mixer == nullptr || has(kSeeking) || !has(kPlaying) || streamSound_.channel()) return;
    // A stream that starts after a goto or a play synchronises its MP3 blocks.
    streamSound_.resyncStream = has(kResyncStream);
    clear(kResyncStream);
    if (!streamSound_.startBlock(reader_, currentFrame_, *mixer, movie_->lmvVersion(), *this)) return;
    services_->registry.streamSoundThreads.add(*this);
}

void ScriptThread::stopStreamSound() {
    if (const std::shared_ptr<SoundChannel>& channel = streamSound_.channel()) {
        channel->feed = nullptr;
        services_->registry.streamSoundThreads.remove(*this);
    }
    if (services_->sounds != nullptr) streamSound_.stop(*services_->sounds, isMovieTimeline());
}

bool ScriptThread::waitingForStream() const {
    const std::shared_ptr<SoundChannel>& channel = streamSound_.channel();
    if (!channel || streamSound_.ended() || services_->sounds == nullptr) return false;
    return services_->sounds->heardPosition(*channel) < streamSound_.framePosition(currentFrame_);
}

DataBlock* ScriptThread::streamData() const { return movie_->dataBlock(); }

int32_t ScriptThread::streamDataLength() const { return tagsEnd(); }

// A sprite's tags are whole once it is defined.
int32_t ScriptThread::lastCompleteFrame() const { return isMovieTimeline() ? movie_->lastCompleteFrame() : spriteFrameCount_; }

bool ScriptThread::allDataPresent() const { return !isMovieTimeline() || movie_->allBytesPresent(); }

double ScriptThread::frameIntervalMs() const { return movie_->frameInterval(); }

double ScriptThread::bufferSeconds() const {
    return services_->sounds != nullptr ? services_->sounds->bufferSeconds() : kStreamBufferSecondsWithoutMixer;
}

void ScriptThread::handleSoundTag(uint16_t code, LmvReader& reader) {
    if (code == static_cast<uint16_t>(TagCode::StartSound) || code == static_cast<uint16_t>(TagCode::StartSound2)) {
        startSound(code, reader);
    } else {
        // The feeder may read a sound's definition before the timeline reaches it; defining an id that
        // exists does nothing.
        static_cast<void>(movie_->dictionary().defineFromTag(code, reader));
    }
}

void ScriptThread::requestShutdown() { movie_->requestShutdown(streamSound_.feedPosition(), "a damaged tag in the stream sound"); }

}  // namespace lumio
