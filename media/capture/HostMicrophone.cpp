#include "media/capture/HostMicrophone.h"

#include <algorithm>

#include "media/microphone/VoiceProcessingInput.h"
#include "platform/host/SdlMicrophone.h"
#include "platform/host/SyntheticMicrophone.h"

namespace lumio::media {

HostMicrophone::HostMicrophone(host::SyntheticMicrophone& synthetic, std::string setting, bool voiceProcessing)
    : synthetic_(synthetic), setting_(std::move(setting)), voiceProcessing_(voiceProcessing) {}

HostMicrophone::~HostMicrophone() { close(); }

bool HostMicrophone::open(int32_t blockBytes, int32_t rate) {
    close();
    const std::optional<std::string> sdlDevice = host::parseSdlMicrophone(setting_);
    const bool sdlByDefault = !sdlDevice && setting_.empty() && host::sdlMicrophoneByDefault();
    if (sdlDevice || sdlByDefault) {
        sdl_ = std::make_unique<host::SdlMicrophone>();
        if (sdl_->open(blockBytes / 2, rate, sdlDevice.value_or(std::string()))) return true;
        sdl_.reset();
        // A setting that asks for SDL's capture fails with it; without a setting, a host that has no
        // capture device hears silence, as it does without a window.
        if (!sdlByDefault) return false;
    }
    host::SyntheticMicrophone::BlockSource source;
    if (const std::optional<host::SyntheticTone> tone = host::parseSyntheticTone(setting_)) {
        source = [tone = *tone, rate](int64_t first, int16_t* samples, int32_t count) {
            host::drawSyntheticTone(tone, rate, first, samples, count);
        };
    } else if (!setting_.empty()) {
        // The file is read a block at a time as fast as asked; the synthetic microphone paces it.
        file_ = std::make_unique<VoiceProcessingInput>(setting_, false);
        if (!file_->open(blockBytes, rate)) {
            file_.reset();
            return false;
        }
        source = [file = file_.get()](int64_t /*first*/, int16_t* samples, int32_t /*count*/) {
            bool gotData = false;
            (void)file->read(samples, gotData);
        };
    } else {
        source = [](int64_t /*first*/, int16_t* samples, int32_t count) { std::fill_n(samples, count, int16_t{0}); };
    }
    synthetic_.open(blockBytes / 2, rate, std::move(source));
    opened_ = synthetic_.isOpen();
    return opened_;
}

void HostMicrophone::close() {
    if (opened_) synthetic_.close();
    opened_ = false;
    file_.reset();
    sdl_.reset();
}

bool HostMicrophone::read(int16_t* buffer, bool& gotData) {
    gotData = sdl_ != nullptr ? sdl_->read(buffer) : synthetic_.readDue(buffer);
    return true;
}

}  // namespace lumio::media
