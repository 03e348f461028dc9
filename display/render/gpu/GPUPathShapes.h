#pragma once

#include "display/drawing/GpuPaths.h"
#include "render/gpu/tess/GPUShapeBuilder.h"

#include <cstdint>
#include <map>
#include <memory>

namespace lumio {

class GPUStoreTexture;

// One group of a command list's paths as a GPU shape: the styles the group's indices name become
// the shape's fill and line records.
class GPUShapePathGroup final : public GPUPathGroup {
public:
    explicit GPUShapePathGroup(std::unique_ptr<GPUShape> shape) : shape_(std::move(shape)) {}
    [[nodiscard]] bool isEmpty() const override { return !shape_ || shape_->isEmpty(); }
    void setFillStyle(int32_t index, std::unique_ptr<GPURenderParams> style) override;
    void setLineStyle(int32_t index, std::unique_ptr<GPULineParams> style) override;
    // Null when the group made no shape.
    [[nodiscard]] GPUShape* shape() const { return shape_.get(); }

private:
    std::unique_ptr<GPUShape> shape_;
};

// The GPU renderer's path builder: each group of drawing commands is tessellated as one GPU shape,
// built from the commands' fill selections (left of the edges), lines and segments in integer twips.
class GPUShapePathBuilder final : public GPUPathBuilder {
public:
    // Drawing-command twips are unbounded (up to the 32-bit range), so curve splits take their
    // coordinate differences in 64 bits.
    GPUShapePathBuilder() { builder_.setWideCoords(true); }
    void beginGroup(int32_t fillCount, int32_t lineCount) override { builder_.begin(fillCount, lineCount); }
    [[nodiscard]] std::unique_ptr<GPUPathGroup> finishGroup() override;
    // The fill samples the bitmap's pixels through the texture of their owner, which every fill of
    // that owner's pixels shares while any of them lives, and for a few passes after the last was
    // made (so a drawing made again each frame finds the texture it had). The store is a recorded
    // fill's, never null: the drawing calls refuse a bitmap without pixels.
    [[nodiscard]] std::unique_ptr<GPUBitmapParams> bitmapFill(const std::shared_ptr<const BitmapStore>& store) override;
    // A draw pass begins: textures of owners no fill was made for in the last passes are no longer
    // kept for the fills to come.
    void beginPass();
    void setFill0(int32_t fillStyle, int32_t evenOdd) override { builder_.setFill0(fillStyle, evenOdd != 0); }
    void setLine(int32_t lineStyle) override { builder_.setLine(lineStyle); }
    void moveTo(int32_t x, int32_t y) override { builder_.moveTo(x, y); }
    void lineTo(int32_t x, int32_t y) override { builder_.lineTo(x, y); }
    void curveTo(int32_t controlX, int32_t controlY, int32_t anchorX, int32_t anchorY) override {
        builder_.curveTo(controlX, controlY, anchorX, anchorY);
    }

private:
    GPUShapeBuilder builder_;
    // The texture of a pixel owner fills sample, held by those fills and kept from the pass in which
    // the last was made.
    struct StoreTexture {
        std::weak_ptr<GPUStoreTexture> shared;
        std::shared_ptr<GPUStoreTexture> kept;
        uint64_t pass = 0;
    };
    std::map<const void*, StoreTexture> storeTextures_;
    uint64_t pass_ = 0;
};

}  // namespace lumio
