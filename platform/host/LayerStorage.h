#pragma once

#include "platform/host/FrameSink.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace host {

// The backing store of the stage's layer on the headless host, shown by handing its pixels to a frame
// sink. On OpenGL ES it is an RGBA colour texture behind a framebuffer, drawn into by the current context
// and made, drawn and presented with the same context current (after a copy over the whole layer from a
// source holding its top row first, the texture holds the rows in that order too). In memory (the CPU engine, which only
// shows finished pictures) it is the pixels themselves and needs no context at all.
class LayerStorage {
public:
    // Null when the framebuffer cannot be completed at that size.
    [[nodiscard]] static std::unique_ptr<LayerStorage> create(int32_t width, int32_t height);
    // A layer in memory, white until drawn; null for an empty size.
    [[nodiscard]] static std::unique_ptr<LayerStorage> createInMemory(int32_t width, int32_t height);
    ~LayerStorage();
    LayerStorage(const LayerStorage&) = delete;
    LayerStorage& operator=(const LayerStorage&) = delete;

    // Gives the layer a new size (white until drawn); false, keeping the old size, when
    // the framebuffer cannot be completed at it.
    bool resize(int32_t width, int32_t height);
    // Moves a layer in memory, its pixels kept, onto a framebuffer of the current context (a layer on one
    // stays); false, the layer left in memory, when the framebuffer cannot be completed.
    [[nodiscard]] bool moveToFramebuffer();
    // Makes the layer the target of drawing (an OpenGL ES layer: the current context's).
    void bind() const;
    // Paints the whole layer white.
    void clearWhite();
    // Replaces the layer's pixels with a picture of RGBA bytes, bottom row first, its top left corner at
    // (left, top) from the layer's top left (the part that fits).
    void write(int32_t left, int32_t top, int32_t width, int32_t height, std::span<const uint8_t> rgba);
    // Replaces the layer's pixels with the colour of a framebuffer of the current context (RGBA8; its
    // bottom row at GL row 0, or its top row with topRowFirst), copied on the GPU: the framebuffer's
    // width x height picture placed as write() places one (the part that fits). The source is left
    // bound. False for a layer in memory, which only takes pixels.
    [[nodiscard]] bool copyFramebuffer(GLuint source, int32_t left, int32_t top, int32_t width, int32_t height,
                                       bool topRowFirst);
    // Whether anything shows the layer's pixels (a sink that takes frames, a window); true until told
    // otherwise. A layer nobody shows takes no copies and no pictures (a copy only hands the source's
    // drawing to the GPU): a full-frame copy is a frame-sized memory copy, on a software rasteriser
    // after waiting for the frame to be drawn, every frame.
    void setShown(bool shown) { shown_ = shown; }
    [[nodiscard]] bool shown() const { return shown_; }
    // Paints the layer opaque black outside the rectangle (from the top left, right and bottom excluded).
    void blackOutside(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Reads the layer back once and hands it to each sink that takes the frame (null ones left out), top
    // row first; a frame no sink takes is not read back.
    void present(uint64_t frame, std::initializer_list<FrameSink*> sinks);

    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] bool inMemory() const { return framebuffer_ == 0; }
    // How many times the layer was painted white (a resize included): what was painted on it before
    // a change of this count is gone.
    [[nodiscard]] uint64_t clears() const { return clears_; }

private:
    // Where a width x height picture with its top left corner at (left, top) lands: its first column and
    // row (rows counted from the bottom) on the layer, how many of each fit, and the layer row (from the
    // bottom) of the picture's first row; nothing when no pixel fits.
    struct Placement {
        int32_t firstColumn = 0;
        int32_t columns = 0;
        int32_t bottom = 0;
        int32_t firstRow = 0;
        int32_t rows = 0;
    };
    [[nodiscard]] std::optional<Placement> place(int32_t left, int32_t top, int32_t width, int32_t height) const;
    LayerStorage(int32_t width, int32_t height, GLuint framebuffer, GLuint texture)
        : width_(width), height_(height), framebuffer_(framebuffer), texture_(texture) {}
    // Reads the framebuffer into pixels_, top row first.
    void readBack();

    int32_t width_;
    int32_t height_;
    GLuint framebuffer_;
    GLuint texture_;
    // In memory the layer's pixels, top row first; on OpenGL ES the last frame read back.
    std::vector<uint8_t> pixels_;
    // On OpenGL ES the framebuffer as read, bottom row first.
    std::vector<uint8_t> readRows_;
    // The texture's row order: GL's own (its row 0 the layer's bottom row) unless the last copy over the
    // whole layer came from a source holding its top row first, which the layer then keeps as it is (no
    // turning over); writes and read-backs place rows by it.
    bool topRowFirst_ = false;
    bool shown_ = true;
    // Opaque black, as much as the largest bar blackOutside painted.
    std::vector<uint8_t> black_;
    uint64_t clears_ = 0;
};

}  // namespace host
