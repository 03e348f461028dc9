// Compositing of a stack of visible fills whose top does not hide what lies below, with the fills
// nested in blend groups composited per group instance.
#include <algorithm>

#include "render/software/BitmapFill.h"
#include "render/software/BlendModes.h"
#include "render/software/FillCompositing.h"
#include "render/software/GlyphRunSource.h"
#include "render/software/RBlendGroup.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// The level a fill is blended at: the first from `from` up whose mode is not normal, else the last.
int32_t blendLevelOf(const RBlendGroup& group, int32_t from) {
    const int32_t last = group.levelCount - 1;
    int32_t level = std::min(from, last);
    while (level < last && group.modes[level] == static_cast<uint8_t>(BlendMode::Normal)) ++level;
    return level;
}

bool hasAlphaOrEraseFrom(const RBlendGroup& group, int32_t level) {
    for (int32_t i = level; i < group.levelCount; ++i) {
        const auto mode = static_cast<BlendMode>(group.modes[i]);
        if (mode == BlendMode::Alpha || mode == BlendMode::Erase) return true;
    }
    return false;
}

// Whether `fill` belongs to the same group instance at `level` as `group`.
bool sharesInstance(const RColor* fill, const RBlendGroup& group, int32_t level) {
    return fill && fill->blendGroup && fill->blendGroup->levelCount > level &&
           fill->blendGroup->ids[level] == group.ids[level];
}

}  // namespace

void Rasterizer::compositeStack(int32_t x0, int32_t x1, RColor* const* visible, int32_t count) {
    RColor* bottom = visible[count - 1];
    // Bitmaps and glyph runs alone over the target they read (overlapping text) are composited into
    // the target row in place, from the bottom up.
    if (readsTarget_ && std::all_of(visible, visible + count, [](const RColor* fill) {
            return compositesBitmapOverTarget(*fill) || compositesGlyphRunOverTarget(*fill);
        })) {
        for (int32_t i = count - 1; i >= 0; --i) {
            if (visible[i]->kind == FillKind::GlyphRun) {
                compositeGlyphRunOverTarget(*visible[i], target_, x0, x1);
            } else {
                compositeBitmapOverTarget(*visible[i], target_, x0, x1);
            }
        }
        return;
    }
    // Over an opaque solid bottom, the solid fills from the bottom up fold into one colour, found once
    // for all chunks; `unfolded` is the lowest fill left above it (-1: the colour is the whole stack's).
    const bool folds = bottom->mode == kModeOpaque && !bottom->blendGroup && bottom->kind == FillKind::Solid;
    RPixel folded{};
    int32_t unfolded = count - 1;
    if (folds) {
        folded = bottom->color;
        for (--unfolded; unfolded >= 0 && visible[unfolded]->kind == FillKind::Solid && !visible[unfolded]->blendGroup;
             --unfolded) {
            folded = over(visible[unfolded]->color, folded);
        }
        // The colour is the whole stack's: one run over the span (a dithered format's pattern follows x).
        if (unfolded < 0) {
            procs_->colorRun(target_, x0, x1, folded);
            return;
        }
    }
    for (int32_t start = x0; start < x1; start += kChunkPixels) {
        const int32_t end = std::min(x1, start + kChunkPixels);
        const int32_t n = end - start;
        RPixelChunk chunk;
        int32_t i = count - 1;
        if (folds) {
            std::fill(chunk.pixels, chunk.pixels + n, folded);
            i = unfolded;
        } else if (bottom->mode != kModeOpaque || bottom->blendGroup || bottom->kind == FillKind::GlyphRunOverTarget) {
            if (bottom->kind == FillKind::Eraser) {
                std::fill(chunk.pixels, chunk.pixels + n, RPixel{});
                --i;
            } else {
                baseLayer_(target_, start, end, chunk);
            }
        } else {
            // Starts from transparent: a kind without a painter yet leaves the chunk as it is.
            std::fill(chunk.pixels, chunk.pixels + n, RPixel{});
            bottom->compositeRun(*bottom, start, end, chunk);
            --i;
        }
        while (i >= 0) {
            RColor* fill = visible[i];
            if (fill->blendGroup) {
                i = compositeGroupRun(visible, i, start, end, chunk, -1);
            } else {
                fill->compositeRun(*fill, start, end, chunk);
                --i;
            }
        }
        procs_->writeRun(target_, start, end, chunk, false);
    }
}

int32_t Rasterizer::compositeGroupRun(RColor* const* visible, int32_t lowest, int32_t x0, int32_t x1, RPixel* dst,
                                      int32_t level) {
    const int32_t k = std::max(level, 0);
    const int32_t n = x1 - x0;
    const uint16_t id = visible[lowest]->blendGroup->ids[k];
    while (lowest >= 0) {
        RColor* fill = visible[lowest];
        RBlendGroup* group = fill->blendGroup.get();
        if (!group || group->levelCount <= k || group->ids[k] != id) break;
        const int32_t i = blendLevelOf(*group, level + 1);
        if (level < 0 && !alphaLevels_ && hasAlphaOrEraseFrom(*group, i)) {
            --lowest;
            continue;
        }
        const BlendShaderJob* shader = group->shaders[i].get();
        if (i < group->levelCount - 1 && lowest > 0 && sharesInstance(visible[lowest - 1], *group, i)) {
            // Several fills in this instance: composite them apart, then blend the result.
            RPixel scratch[kChunkPixels] = {};
            lowest = compositeGroupRun(visible, lowest, x0, x1, scratch, i);
            if (const RColorTable* table = group->tableOf(i)) table->apply(scratch, n);
            blendRun(scratch, dst, n, group->modes[i], false, shader);
            continue;
        }
        const uint8_t savedMode = fill->mode;
        fill->mode = group->modes[i];
        fill->blendShader = shader;
        group->currentLevel = static_cast<uint8_t>(i | RBlendGroup::kApplyTablesBit);
        fill->compositeRun(*fill, x0, x1, dst);
        fill->mode = savedMode;
        fill->blendShader = nullptr;
        group->currentLevel = 0;
        --lowest;
    }
    return lowest;
}

int32_t Rasterizer::compositeGroupPixel(int32_t x, RColor* const* visible, int32_t lowest, RPixel& dst, int32_t level) {
    const int32_t k = std::max(level, 0);
    const uint16_t id = visible[lowest]->blendGroup->ids[k];
    while (lowest >= 0) {
        RColor* fill = visible[lowest];
        RBlendGroup* group = fill->blendGroup.get();
        if (!group || group->levelCount <= k || group->ids[k] != id) break;
        const int32_t i = blendLevelOf(*group, level + 1);
        if (level < 0 && !alphaLevels_ && hasAlphaOrEraseFrom(*group, i)) {
            --lowest;
            continue;
        }
        const BlendShaderJob* shader = group->shaders[i].get();
        if (i < group->levelCount - 1 && lowest > 0 && sharesInstance(visible[lowest - 1], *group, i)) {
            RPixel scratch{};
            lowest = compositeGroupPixel(x, visible, lowest, scratch, i);
            if (const RColorTable* table = group->tableOf(i)) table->apply(&scratch, 1);
            blendPixel(scratch, dst, group->modes[i], shader);
            continue;
        }
        const uint32_t key = (static_cast<uint32_t>(target_.pixelRow) << 16) | (static_cast<uint32_t>(x) & 0xffff);
        if (fill->pixelKey != key) {
            if (fill->kind != FillKind::Solid) fill->pixelColor(*fill, x);
            fill->pixelKey = key;
        }
        const uint8_t savedMode = fill->mode;
        fill->mode = group->modes[i];
        fill->blendShader = shader;
        group->currentLevel = static_cast<uint8_t>(i | RBlendGroup::kApplyTablesBit);
        compositeFillPixel(*fill, fill->color, dst);
        fill->mode = savedMode;
        fill->blendShader = nullptr;
        group->currentLevel = 0;
        --lowest;
    }
    return lowest;
}

}  // namespace lumio
