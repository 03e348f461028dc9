/*
 * Lends the renderer a texture it does not own: bind refuses name 0, and neither bind nor unbind
 * deletes anything.
 */
#include "render/gpu/gl/GLTextureRef.h"

#include "render/gpu/gl/GLTextureBinding.h"

namespace lumio {

bool GLTextureRef::bind(IGPURenderInterface&, int32_t unit, int32_t, int32_t filter) {
    if (name_ == 0) return false;
    bindTexture2DWithFilter(name_, unit, filter);
    return true;
}

void GLTextureRef::unbind(IGPURenderInterface&, int32_t unit) { unbindTexture2D(unit); }

}  // namespace lumio
