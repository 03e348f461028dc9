/*
 * Connects the path builder to GPU shapes: a finished group wraps the shape built so far, and its
 * styles can be replaced later by index.
 */
#include "render/gpu/shapes/GPUPathShapes.h"

#include "render/gpu/shapes/GPUStoreTexture.h"

namespace lumio {

void GPUShapePathGroup::setFillStyle(int32_t index, std::unique_ptr<GPURenderParams> style) {
    // Indices count from 1; for zero, a negative index or a group without a shape, the style is
    // simply discarded.
    if (shape_ && index > 0) shape_->setFillRecord(static_cast<size_t>(index), std::move(style));
}

void GPUShapePathGroup::setLineStyle(int32_t index, std::unique_ptr<GPULineParams> style) {
    if (shape_ && index > 0) shape_->setLineRecord(static_cast<size_t>(index), std::move(style));
}

std::unique_ptr<GPUPathGroup> GPUShapePathBuilder::finishGroup() {
    return std::make_unique<GPUShapePathGroup>(builder_.finish());
}

std::unique_ptr<GPUBitmapParams> GPUShapePathBuilder::bitmapFill(const std::shared_ptr<const BitmapStore>& store) {
    return std::make_unique<GPUStoreBitmapParams>(store);
}

}  // namespace lumio
