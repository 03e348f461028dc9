#include "api/events/TouchEventObject.h"

#include "platform/gc/FixedMalloc.h"
#include "vm/bytearray/ByteArray.h"

namespace vexcore {

TouchEventObject::~TouchEventObject() { releaseSamples(); }

void TouchEventObject::adoptSamples(float* samples, uint32_t count) {
    releaseSamples();
    samples_ = samples;
    sampleCount_ = count;
    rawCoordinates_ = true;
}

void TouchEventObject::setSamples(ByteArray& bytes) {
    const uint32_t count = bytes.length() / 4;
    // The new array belongs to the event before any read can fail.
    releaseSamples();
    rawCoordinates_ = false;
    if (count == 0) return;
    samples_ = static_cast<float*>(
        pelgc::FixedMalloc::instance()->alloc(static_cast<size_t>(count) * sizeof(float), pelgc::FixedMalloc::kZero));
    // The count follows the floats read, so when the bytes run out (the reader's EOFError) the event
    // holds exactly what was read.
    for (uint32_t i = 0; i < count; ++i) {
        samples_[i] = bytes.readFloat();
        sampleCount_ = i + 1;
    }
}

uint32_t TouchEventObject::writeSamples(ByteArray& buffer) {
    // Raw samples become stage coordinates only through the player's stage; without a player
    // there is no stage, and they are written as they are.
    for (uint32_t i = 0; i < sampleCount_; ++i) buffer.writeFloat(samples_[i]);
    return sampleCount_ / 3;
}

bool TouchEventObject::isToolButtonDown(int32_t index) const {
    const uint32_t bit = static_cast<uint32_t>(index) & 31U;
    return bit < 8 && ((toolButtons_ >> bit) & 1U) != 0;
}

void TouchEventObject::releaseSamples() {
    pelgc::FixedMalloc::instance()->free(samples_);
    samples_ = nullptr;
    sampleCount_ = 0;
}

}  // namespace vexcore
