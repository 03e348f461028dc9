#pragma once

#include <cstdint>

#include "render/stage3d/MetricRecord.h"
#include "render/stage3d/TextureResources.h"

namespace lumio {

// The telemetry record of one upload into a texture's level (`withSide`: a cube's, naming the side):
// the source as the record carries it (cut to the level), its format, the texture's compressed kind,
// whether its rows were flipped, the level and the side.
void writeTextureLevelUploadRecord(const TextureResourceBase& texture, Stage3DMetric metric,
                                   const TextureUploadSource& source, uint32_t level, bool withSide, uint32_t side);

// The record of an upload into a rectangle texture: its source rows as given.
void writeRectangleUploadRecord(const RectangleTextureResource& texture, const TextureUploadSource& source);

}  // namespace lumio
