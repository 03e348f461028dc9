#pragma once

#include "api/display3D/Stage3DResourceObject.h"
#include "render/stage3d/BufferResources.h"

namespace vexcore {

// The native object behind lumio.display3D::IndexBuffer3D.
class IndexBuffer3DObject final : public Stage3DResourceObject<IndexBuffer3DObject, lumio::IndexBufferResource> {
public:
    using Stage3DResourceObject::Stage3DResourceObject;
};

}  // namespace vexcore
