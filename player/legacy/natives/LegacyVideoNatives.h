#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of native class 667 (the legacy Video) by index.
enum class LegacyVideoMethod : int32_t {
    kConstructor = 0,
    kAttachVideo = 1,
    kClear = 2,
    kGetWidth = 32,
    kSetWidth = 33,
    kGetHeight = 34,
    kSetHeight = 35,
    kGetSmoothing = 36,
    kSetSmoothing = 37,
    kGetDeblocking = 38,
    kSetDeblocking = 39,
};

// Class 667: this is a video node's own object. The constructor turns a plain object into a video
// (kind 17, the natives "width", "height", "smoothing", "deblocking" on it); the other methods attach
// a source (through the runtime's attachVideoSource), hide the picture shown until the next frame,
// answer the size of the picture held, hidden or not (the setters do nothing), and read and write
// the drawing flags of the node's video character, which every node showing it shares. Arguments
// are converted first; the node is found again afterwards. No script errors are raised.
void legacyVideoNative(NativeCallRecord* call);

}  // namespace lumio
