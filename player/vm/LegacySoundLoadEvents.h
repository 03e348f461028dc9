#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "api/display/SoundMovies.h"

namespace lumio {

class LegacyPendingRequest;
class LegacyRuntime;
class ScriptObject;

// A legacy Sound object's side of its sound load: the bytes go to its ID3 watch ("onID3" when new tags
// show), and the end calls its "onLoad" with the success flag. The sound stays rooted until the end.
class LegacySoundLoadEvents final : public SoundLoadObserver {
public:
    LegacySoundLoadEvents(LegacyRuntime& runtime, ScriptObject& sound);
    ~LegacySoundLoadEvents() override;
    LegacySoundLoadEvents(const LegacySoundLoadEvents&) = delete;
    LegacySoundLoadEvents& operator=(const LegacySoundLoadEvents&) = delete;

    void soundBytesArrived(std::span<const uint8_t> bytes, bool whole) override;
    void soundLoadEnded(bool success) override;

private:
    LegacyRuntime& runtime_;
    // Holds the sound object as a root of the collector.
    std::unique_ptr<LegacyPendingRequest> hold_;
};

}  // namespace lumio
