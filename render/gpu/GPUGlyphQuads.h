#pragma once

#include "base/geom/SRECT.h"

#include <cstdint>
#include <vector>

namespace lumio {

// One glyph's 8-bit coverage image as the text renderer hands it over: rows of exactly width
// bytes, bottom row first. The key identifies the image (the text renderer's glyph bitmap); the
// pixels stay valid while the quads' owner holds a use of it.
struct GlyphImage {
    const void* key = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    const uint8_t* pixels = nullptr;
};

// The glyph cache that owns the images: the renderer takes one use of an image when it first sees
// it and gives it back when it drops the image.
class GlyphImageOwner {
public:
    virtual ~GlyphImageOwner() = default;
    virtual void retain(const void* key) = 0;
    virtual void release(const void* key) = 0;
    // Appends the images the renderers hold a use of that nothing else keeps any more (their
    // caches dropped them). Such an image is never asked for again: the renderer drops it at the
    // end of the frame.
    virtual void collectUnkept(std::vector<const void*>& unkept) = 0;
};

// Where a text object's glyphs go on the GPU: one textured quad per glyph occurrence, queued and
// then drawn together when the text object is flushed, so that the text keeps its place among the
// other objects drawn.
class GPUGlyphQuads {
public:
    virtual ~GPUGlyphQuads() = default;
    // Queues one quad showing the image over rect (target pixels) tinted by colour (ARGB, not
    // premultiplied).
    virtual void drawGlyph(const GlyphImage& image, const SRECT& rect, uint32_t colour) = 0;
    // Draws what was queued since the last flush.
    virtual void flush() = 0;
};

}  // namespace lumio
