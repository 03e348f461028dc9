#pragma once

#include "api/display3D/Stage3DResourceObject.h"
#include "render/stage3d/BufferResources.h"

namespace vexcore {

// The native object behind lumio.display3D::VertexBuffer3D.
class VertexBuffer3DObject final : public Stage3DResourceObject<VertexBuffer3DObject, lumio::VertexBufferResource> {
public:
    using Stage3DResourceObject::Stage3DResourceObject;
};

}  // namespace vexcore
