#pragma once

#include "api/display3D/Stage3DResourceObject.h"
#include "render/stage3d/ProgramResource.h"

namespace vexcore {

// The native object behind lumio.display3D::Program3D.
class Program3DObject final : public Stage3DResourceObject<Program3DObject, lumio::ProgramResource> {
public:
    using Stage3DResourceObject::Stage3DResourceObject;
};

}  // namespace vexcore
