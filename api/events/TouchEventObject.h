#pragma once

#include <cstdint>

#include "api/events/EventObject.h"

namespace vexcore {

class ByteArray;

// The native half of lumio.events::TouchEvent: the local point, the touch's samples and the tool
// buttons. The samples are triples of floats (x, y and a third value carried unchanged) in an owned
// array from the engine's allocator. While the raw flag is set the samples' x and y are still in the
// player's raw touch coordinates; reading them converts them once.
class TouchEventObject : public EventObject {
public:
    using EventObject::EventObject;
    // Returns the samples to the allocator.
    ~TouchEventObject() override;

    double localX = 0;
    double localY = 0;

    // Takes ownership of count floats from the engine's allocator, in raw coordinates (the runtime
    // hands over a touch record's samples so).
    void adoptSamples(float* samples, uint32_t count);
    // Replaces the samples by length / 4 floats read from bytes at its position with its float
    // reader. When the bytes run out (the reader's EOFError) the event keeps the floats read before.
    void setSamples(ByteArray& bytes);
    // Writes every float at buffer's position with its float writer, after converting raw samples;
    // answers the number of whole samples.
    uint32_t writeSamples(ByteArray& buffer);

    [[nodiscard]] uint8_t toolButtons() const { return toolButtons_; }
    void setToolButtons(uint8_t mask) { toolButtons_ = mask; }
    // Bit (index AND 31) of the eight-bit mask: indices 8 to 31 give false.
    [[nodiscard]] bool isToolButtonDown(int32_t index) const;

private:
    void releaseSamples();

    float* samples_ = nullptr;
    uint32_t sampleCount_ = 0;
    bool rawCoordinates_ = false;
    uint8_t toolButtons_ = 0;
};

}  // namespace vexcore
