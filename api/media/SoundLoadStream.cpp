#include "api/media/SoundLoadStream.h"

#include <algorithm>

#include "api/media/SoundObject.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/ConstantStrings.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerVmCore.h"

namespace vexcore {

namespace {

lumio::PlayerVmCore& soundCore(SoundObject& sound) { return static_cast<lumio::PlayerVmCore&>(*sound.core()); }

}  // namespace

SoundLoadStream::SoundLoadStream(lumio::CorePlayer& player, SoundObject& sound, lumio::LocalUrlTarget target,
                                 lumio::UrlRequestBody request)
    : manager_(player.globals().asyncManager()),
      sound_(sound),
      requesterUrl_(lumio::requestingMovieUrl(soundCore(sound))),
      streamId_(lumio::URLStreamProvider::start(player, std::move(target), *this, std::move(request))) {}

SoundLoadStream::~SoundLoadStream() { lumio::URLStreamProvider::release(manager_, streamId_); }

void SoundLoadStream::onStreamOpen() {
    (void)sound_.dispatchSimpleEvent(soundCore(sound_).constantString(lumio::ConstantString::Open), false, false);
}

void SoundLoadStream::onStreamLength(int64_t length) {
    SoundObject& sound = sound_;
    sound.setProgress(sound.bytesLoaded(), static_cast<uint32_t>(std::clamp<int64_t>(length, 0, INT32_MAX)));
    (void)sound.dispatchProgressEvent(soundCore(sound).constantString(lumio::ConstantString::Progress), false, false,
                                      sound.bytesLoaded(), sound.bytesTotal());
}

void SoundLoadStream::onStreamData(std::span<const uint8_t> bytes) {
    // A listener may close the sound's download, and this stream with it: only locals from here on.
    SoundObject& sound = sound_;
    if (bytes.empty()) return;
    const auto count = static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX));
    if (!sound.appendData(bytes.data(), count)) {
        // Past the largest data block the download fails, keeping what it had.
        sound.endDownload(false);
        return;
    }
    sound.setProgress(sound.bytesLoaded() + static_cast<uint32_t>(count),
                      std::max(sound.bytesTotal(), sound.bytesLoaded() + static_cast<uint32_t>(count)));
    lumio::PlayerVmCore& core = soundCore(sound);
    if (sound.takeId3Pending())
        (void)sound.dispatchSimpleEvent(core.constantString(lumio::ConstantString::Id3), false, false);
    (void)sound.dispatchProgressEvent(core.constantString(lumio::ConstantString::Progress), false, false,
                                      sound.bytesLoaded(), sound.bytesTotal());
}

void SoundLoadStream::onStreamFinalUrl(std::string_view url) { sound_.takeFinalUrl(url); }

void SoundLoadStream::onStreamHeadersRefused(std::string_view url) {
    // Refusing the download lets this stream go: only locals from here on.
    SoundObject& sound = sound_;
    sound.refuseRequest(lumio::PlayerError::SecuritySandboxViolationCannotSend, std::string(requesterUrl_),
                        std::string(url));
}

void SoundLoadStream::onStreamComplete() { sound_.endDownload(true); }

void SoundLoadStream::onStreamError() { sound_.endDownload(false); }

}  // namespace vexcore
