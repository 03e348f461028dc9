#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

// A decoder the view offers for a codec in place of software decoding: it draws the frames itself,
// into a plane surface of the stage-video plane or a GPU surface.
class HardwareVideoDecoder {
public:
    // How it chooses between a GPU surface and the object's pixels.
    enum RenderMode : int32_t { kBySize = 1, kPixels = 2, kSurface = 3 };

    virtual ~HardwareVideoDecoder() = default;
    // A RenderMode, or any other value to keep the last choice.
    [[nodiscard]] virtual int32_t renderMode() const = 0;
    // Attaches its plane surface to the object's stage-video plane; false when it has none.
    virtual bool attachPlaneSurface() = 0;
};

// What offers hardware decoders for a codec: asked with the preferred flag first, then without.
class HardwareDecoderSource {
public:
    virtual ~HardwareDecoderSource() = default;
    [[nodiscard]] virtual std::unique_ptr<HardwareVideoDecoder> offerDecoder(int32_t codecId, bool preferred) = 0;
};

// The view's sources of hardware decoders, in the order a decoder asks them; null where the view
// has none (software decoding then).
struct HardwareDecoderSources {
    // The plane factory's decoders for stage-video planes, asked only for an object with one.
    HardwareDecoderSource* stageVideoPlanes = nullptr;
    // The plane factory's other decoders, then the view renderer's.
    HardwareDecoderSource* planeFactory = nullptr;
    HardwareDecoderSource* renderer = nullptr;
};

}  // namespace lumio
