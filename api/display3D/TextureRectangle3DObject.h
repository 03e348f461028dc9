#pragma once

#include "api/display3D/TextureBase3DObject.h"
#include "render/stage3d/Context3DCore.h"
#include "render/stage3d/MetricRecord.h"
#include "render/stage3d/TextureResources.h"

namespace vexcore {

// The native object behind lumio.display3D.textures::RectangleTexture.
class TextureRectangle3DObject final : public Texture3DHolder<TextureRectangle3DObject, lumio::RectangleTextureResource> {
public:
    using Texture3DHolder::Texture3DHolder;

    // dispose() is recorded while the texture is still held and its context lives.
    void disposeTexture() override {
        const lumio::RectangleTextureResource* texture = resource();
        if (texture != nullptr && texture->owner() != nullptr) {
            lumio::writeStage3DMetric(texture->owner()->telemetry(), lumio::Stage3DMetric::RectangleTexture3D_dispose,
                                      [&](lumio::MetricRecord& r) { r.id(texture).boolean(false); });
        }
        Texture3DHolder::disposeTexture();
    }
};

}  // namespace vexcore
