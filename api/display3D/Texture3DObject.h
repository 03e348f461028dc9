#pragma once

#include "api/display3D/TextureBase3DObject.h"
#include "render/stage3d/TextureResources.h"

namespace vexcore {

// The native object behind lumio.display3D.textures::Texture.
class Texture3DObject final : public Texture3DHolder<Texture3DObject, lumio::TextureResource> {
public:
    using Texture3DHolder::Texture3DHolder;
};

}  // namespace vexcore
