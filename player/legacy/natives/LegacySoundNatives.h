#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/legacy/natives/Id3TagWatch.h"
#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

struct SoundChannel;

// The methods of a legacy Sound object (native class 500); 9 and 32 are also the getters of the
// "duration" and "id3" properties.
enum class LegacySoundMethod : int32_t {
    kGetPan = 0,
    kGetTransform = 1,
    kGetVolume = 2,
    kSetPan = 3,
    kSetTransform = 4,
    kSetVolume = 5,
    kStop = 6,
    kAttachSound = 7,
    kStart = 8,
    kDuration = 9,
    kPosition = 11,
    kLoadSound = 13,
    kBytesLoaded = 14,
    kBytesTotal = 15,
    kInaccessibleSoundPlaying = 16,
    kConstruct = 17,
    kGetCheckPolicyFile = 18,
    kSetCheckPolicyFile = 19,
    kId3 = 32,
};

// The native record of a Sound object: the clip it controls (by path; empty for the whole player),
// the sound it attached or loaded, the timeline a load made, the ID3 tags of a loaded sound and the
// event sounds it started.
struct LegacySoundRecord {
    static constexpr int32_t kNone = -1;
    // The load flags of a sound played whole and of one played as it streams in.
    static constexpr int32_t kWholeLoadFlags = 4352;
    static constexpr int32_t kStreamingLoadFlags = 6400;

    std::string targetPath;
    int32_t attachedId = kNone;
    int32_t loadedTimelineId = kNone;
    Id3TagWatch id3;
    uint8_t flag = 1;
    bool checkPolicyFile = false;
    // The event sounds started through the object, the last one last.
    std::vector<std::shared_ptr<SoundChannel>> channels;
};

// The record of a Sound object, or null for any other value.
[[nodiscard]] LegacySoundRecord* legacySoundRecordOf(ScriptAtom value);

// Class 500.
void legacySoundNative(NativeCallRecord* call);

// Tells the Sound object of a sound load that data arrived (bytes of the phase, or none to check
// again): announces its ID3 tags with "onID3" when they are new.
void legacySoundDataArrived(LegacyRuntime& runtime, ScriptObject& sound, const uint8_t* bytes, int32_t length,
                            Id3TagWatch::Phase phase);

}  // namespace lumio
