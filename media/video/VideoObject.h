#pragma once

#include <cstdint>

#include "player/vm/DisplayObjectObject.h"

namespace lumio {
struct CharacterRecord;
}

namespace vexcore {

// The native object behind lumio.media::Video: the size it was made with and the video character
// (kind 10) its node shows, whose flags byte holds how frames are drawn: bit 0 smoothing, bits 1 to 3
// the deblocking level.
class VideoObject final : public DisplayObjectObject {
public:
    static constexpr uint8_t kSmoothingBit = 0x01;
    static constexpr int32_t kDeblockingShift = 1;
    static constexpr uint8_t kDeblockingMask = 0x0E;

    VideoObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] lumio::CharacterRecord* videoCharacter() const { return character_; }
    void setVideoCharacter(lumio::CharacterRecord* character) { character_ = character; }
    void setSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }

private:
    // Owned by its movie's dictionary, which outlives every node of the movie.
    lumio::CharacterRecord* character_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace vexcore
