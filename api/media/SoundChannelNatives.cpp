// The native half of lumio.media::SoundChannel: the mixer's channel of one play of a sound, its
// position, peaks and transform, stopping, "soundComplete", and the sample-data pump of a generated
// sound.
#include <cmath>
#include <vector>

#include "api_glue.h"
#include "base/geom/SaturatingConversion.h"
#include "media/codecs/SoundDefinition.h"
#include "media/sound/CSoundChannel.h"
#include "media/sound/GeneratedSoundDecompressor.h"
#include "media/sound/PlayerSoundState.h"
#include "media/sound/ProcessSoundMix.h"
#include "api/media/SoundChannelObject.h"
#include "media/sound/SoundMix.h"
#include "api/media/SoundNativeSupport.h"
#include "api/media/SoundObject.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using lumio::media::CSoundChannel;
using lumio::media::SoundDefinition;
using lumio::media::SoundXform;

ScriptObject* SoundChannelObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) SoundChannelObject(instances, classObject->prototypePtr());
}

SoundChannelObject::~SoundChannelObject() {
    if (channel_ == nullptr) return;
    channel_->scriptChannel = nullptr;
    channel_->stop();
}

bool SoundChannelObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) sound_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

lumio::PlayerVmCore* SoundChannelObject::playerCore() const { return dynamic_cast<lumio::PlayerVmCore*>(core()); }

bool SoundChannelObject::start(SoundObject& sound, lumio::media::PlayerSoundState& sounds, int32_t loops,
                               double startTimeMs, int32_t priority) {
    auto channel = std::make_shared<CSoundChannel>(&sounds);
    channel->definition = &sound.definition();
    channel->scriptChannel = this;
    channel->deferredStart = sound.progressive();
    channel->loopsLeft = loops;
    channel->inPoint = lumio::saturatingTruncate(startTimeMs * 44.1);
    // Known before the channel is added: a generated sound asks for its first data while it starts.
    sound_ = &sound;
    channel_ = channel;
    if (!sounds.mixer().addChannel(channel, priority)) {
        channel_.reset();
        sound_ = nullptr;
        return false;
    }
    if (lumio::PlayerVmCore* vmCore = playerCore()) vmCore->pinnedObjects().pin(this);
    return true;
}

void SoundChannelObject::setTransform(const SoundXform& xform) {
    cachedTransform_ = xform;
    if (channel_ != nullptr) channel_->setTransform(xform);
}

SoundXform SoundChannelObject::transform() const {
    return channel_ != nullptr && channel_->transform ? *channel_->transform : cachedTransform_;
}

double SoundChannelObject::position() {
    if (channel_ != nullptr) lastPosition_ = channel_->positionMs();
    return lastPosition_;
}

double SoundChannelObject::peak(bool left) {
    if (channel_ == nullptr) return 0;
    channel_->peakRequested = true;
    return (left ? channel_->leftPeak : channel_->rightPeak) / 65536.0;
}

void SoundChannelObject::stop() {
    if (channel_ != nullptr) {
        lumio::media::SoundMix* mixer = channel_->mixer;
        if (mixer != nullptr) mixer->lock().enter();
        // A generator stopped by its script ends: no more "sampleData" events.
        if (auto* generator = dynamic_cast<lumio::media::GeneratedSoundDecompressor*>(channel_->decompressor.get())) {
            generator->end();
        }
        channel_->scriptChannel = nullptr;
        channel_->stop();
        if (mixer != nullptr) mixer->lock().leave();
    }
    releaseChannel();
}

void SoundChannelObject::releaseChannel() {
    channel_.reset();
    sound_ = nullptr;
    if (lumio::PlayerVmCore* vmCore = playerCore()) vmCore->pinnedObjects().unpin(this);
}

void SoundChannelObject::soundCompleted() {
    lumio::PlayerVmCore* vmCore = playerCore();
    if (channel_ != nullptr) lastPosition_ = channel_->positionMs();
    if (channel_ != nullptr) channel_->scriptChannel = nullptr;
    // The object stays pinned until its listeners have heard the completion.
    channel_.reset();
    sound_ = nullptr;
    if (vmCore == nullptr) return;
    vmCore->runEngineWork(std::nullopt, ".player.sound", this, [&] {
        (void)dispatchSimpleEvent(vmCore->constantString(lumio::ConstantString::SoundComplete), false, false);
    });
    vmCore->pinnedObjects().unpin(this);
}

void SoundChannelObject::requestSampleData() {
    lumio::PlayerVmCore* vmCore = playerCore();
    SoundObject* sound = sound_.get();
    if (vmCore == nullptr || sound == nullptr || channel_ == nullptr) return;
    auto* generator = dynamic_cast<lumio::media::GeneratedSoundDecompressor*>(channel_->decompressor.get());
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(sound->sampleDataBytes() != nullptr ? sound->sampleDataBytes()->toAtom() : 0);
    if (generator == nullptr || bytes == nullptr) return;
    // The channel may be starting, not yet in the mixer's list.
    const lumio::media::SoundMix* mixer = lumio::media::existingSoundMix();
    if (mixer == nullptr) return;
    const int32_t mixerFrames = mixer->bufferFrames44() * mixer->bufferCount();
    vmCore->runEngineWork(std::nullopt, ".player.sound", sound, [&] {
        // Ask until the ring holds enough, or the script ends the sound.
        while (generator->wantsData()) {
            // Each event gets the array empty at position 0, as ByteArray.clear leaves it for scripts:
            // the listener's writes are this event's samples alone.
            ByteArray& array = bytes->array();
            array.clear();
            array.setPosition(0);
            (void)sound->dispatchSampleDataEvent(vmCore->constantString(lumio::ConstantString::SampleData), false, false,
                                                 generator->position(), bytes);
            const uint32_t length = array.length();
            if (length % 8 != 0 || length > kMaxSampleDataBytes) {
                generator->end();
                scriptToplevel().errorClassById(BuiltinClassId::ArgumentError).throwError(ErrorId::InvalidParameter);
            }
            if (length > 0) {
                std::vector<float> samples(length / 4);
                array.setPosition(0);
                for (float& sample : samples) sample = array.readFloat();
                generator->write(samples, mixerFrames);
                sound->definition().underrun = false;
            }
            if (length / 8 < kFullSampleDataFrames) {
                generator->end();
                break;
            }
        }
    });
}

double SoundChannel_get_position(MethodEnv* /*env*/, SoundChannelObject* self) { return self->position(); }

Atom SoundChannel_get_soundTransform(MethodEnv* env, SoundChannelObject* self) {
    return lumio::media::sound_natives::newSoundTransform(*env->toplevel(), self->transform());
}

void SoundChannel_set_soundTransform(MethodEnv* env, SoundChannelObject* self, Atom value) {
    ScriptObject* transform = lumio::media::sound_natives::soundTransformArgument(value);
    if (transform == nullptr) {
        env->toplevel()->errorClassById(BuiltinClassId::TypeError)
            .throwError(ErrorId::ParameterNull, env->core()->newStringLatin1("soundChannel"));
    }
    self->setTransform(lumio::media::sound_natives::xformFromScript(transform));
}

void SoundChannel_stop(MethodEnv* /*env*/, SoundChannelObject* self) { self->stop(); }

double SoundChannel_get_leftPeak(MethodEnv* /*env*/, SoundChannelObject* self) { return self->peak(true); }

double SoundChannel_get_rightPeak(MethodEnv* /*env*/, SoundChannelObject* self) { return self->peak(false); }

}  // namespace vexcore
