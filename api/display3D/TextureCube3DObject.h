#pragma once

#include "api/display3D/TextureBase3DObject.h"
#include "render/stage3d/TextureResources.h"

namespace vexcore {

// The native object behind lumio.display3D.textures::CubeTexture.
class TextureCube3DObject final : public Texture3DHolder<TextureCube3DObject, lumio::CubeTextureResource> {
public:
    using Texture3DHolder::Texture3DHolder;
};

}  // namespace vexcore
