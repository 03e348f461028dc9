#pragma once

#include "base/geom/ColorTransform.h"
#include "base/geom/SRECT.h"
#include "render/gpu/IGPURenderInterface.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumio {

class BitmapSurface;
class GLRenderInterface;
class GLTexture;

// One run of text as the text renderer hands it over: 8-bit or UTF-16 characters.
struct GPUTextRun {
    const uint8_t* text8 = nullptr;
    const uint16_t* text16 = nullptr;
    int32_t length = 0;
};

// The font a run cache's runs are drawn in: runs of different fonts never share a texture.
struct GPUFontKey {
    std::string name;
    uint8_t style = 0;  // bold and italic bits
    uint16_t size = 0;
    uint16_t ascent = 0;
    uint16_t descent = 0;
    friend bool operator==(const GPUFontKey&, const GPUFontKey&) = default;
};

// The CPU text renderer behind a run cache: it measures runs and rasterises them into a scratch
// surface in opaque white.
class GPUTextRunSource {
public:
    virtual ~GPUTextRunSource() = default;
    [[nodiscard]] virtual GPUFontKey currentFont() const = 0;
    [[nodiscard]] virtual int32_t advance(const GPUTextRun& run) = 0;
    [[nodiscard]] virtual int32_t ascent() const = 0;
    [[nodiscard]] virtual int32_t descent() const = 0;
    // Draws the run with its origin (left end of the baseline) at (x, y) of the surface.
    virtual void rasterise(BitmapSurface& surface, int32_t x, int32_t y, const GPUTextRun& run) = 0;
    // The colour transform the renderer applies to its text (none by default); run textures are
    // rasterised without it and coloured by the transformed text colour instead.
    [[nodiscard]] virtual ColorTransform colourTransform() const { return {}; }
    virtual void setColourTransform(const ColorTransform& /*transform*/) {}
};

// Text on the GPU as textures of whole runs: each distinct run is rasterised once by the CPU text
// renderer into the scratch surface, its coverage copied into an 8-bit alpha texture, and drawn
// as one coloured quad. Runs are kept most recently used first; their total area never exceeds
// the scratch surface's. The cache registers with the renderer for as long as both live.
class GPUTextRunCache final : public GPURendererResource {
public:
    GPUTextRunCache(GPUTextRunSource& source, GLRenderInterface& renderer);
    ~GPUTextRunCache() override;
    GPUTextRunCache(const GPUTextRunCache&) = delete;
    GPUTextRunCache& operator=(const GPUTextRunCache&) = delete;

    // Draws a run with its origin at (x, y) in colour (ARGB, not premultiplied) through the text
    // renderer's colour transform, inside clip,
    // rasterising it through the scratch surface (32-bit) when it is not cached. False when
    // nothing could be drawn.
    bool drawRun(BitmapSurface& scratch, int32_t x, int32_t y, const GPUTextRun& run, uint32_t colour,
                 const SRECT& clip);
    // Context loss: every run goes with its texture and is rasterised again when next drawn. With
    // no renderer, the renderer is going: nothing is drawn from now on.
    // Its run textures are renderer resources of their own, dropped as any other.
    void dropGLObjects(IGPURenderInterface* renderer, bool mayIssueGLCalls) override;
    // The supersampling factor of the main display list, the scale of every run draw.
    void setAntialiasScale(int32_t scale) { antialiasScale_ = scale; }

    [[nodiscard]] int64_t cachedPixels() const { return cachedPixels_; }
    [[nodiscard]] size_t runCount() const { return entries_.size(); }

private:
    struct Entry {
        size_t hash = 0;  // of the font key and the text
        std::vector<uint8_t> text8;
        std::vector<uint16_t> text16;
        bool clipped = false;
        int32_t offsetX = 0, offsetY = 0;
        int32_t width = 0, height = 0;
        std::unique_ptr<GLTexture> texture;
    };

    // The renderer's font, read at the first draw: every run of the cache is drawn in it, and the
    // key is part of every run's hash.
    void readFontKey();
    void releaseEntries();
    [[nodiscard]] size_t runHash(const GPUTextRun& run) const;
    [[nodiscard]] std::list<Entry>::iterator findEntry(size_t hash, const GPUTextRun& run);
    [[nodiscard]] bool sameText(const Entry& entry, const GPUTextRun& run) const;
    void removeEntry(std::list<Entry>::iterator entry);
    void drawEntry(const Entry& entry, int32_t x, int32_t y, uint32_t colour, const SRECT& clip);

    GPUTextRunSource& source_;
    GLRenderInterface* renderer_;
    int32_t antialiasScale_ = 1;
    std::list<Entry> entries_;  // most recent first
    // The entries by hash, so that a draw finds its run without walking the list.
    std::unordered_multimap<size_t, std::list<Entry>::iterator> index_;
    std::optional<size_t> fontHash_;  // of the font key, read once
    int64_t cachedPixels_ = 0;
};

}  // namespace lumio
