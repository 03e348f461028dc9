#pragma once

#include <cstdint>

#include "platform/gl/GLDispatch.h"

namespace lumio {

// Binds a 2D texture to a unit and sets its filter (2 linear, anything else nearest) only when it
// differs from the one the caller last set on that texture, which `cachedFilter` keeps.
inline void bindTexture2DFiltered(GLuint texture, int32_t unit, int32_t filter, GLint& cachedFilter) {
    GLDispatch& api = gl();
    api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    api.BindTexture(GL_TEXTURE_2D, texture);
    const GLint wanted = filter == 2 ? GL_LINEAR : GL_NEAREST;
    if (wanted == cachedFilter) return;
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted);
    cachedFilter = wanted;
}

// Binds a 2D texture to a unit and sets its filter (2 linear, anything else nearest) every time.
inline void bindTexture2DWithFilter(GLuint texture, int32_t unit, int32_t filter) {
    GLint unknown = 0;
    bindTexture2DFiltered(texture, unit, filter, unknown);
}

// Leaves no 2D texture bound to the unit.
inline void unbindTexture2D(int32_t unit) {
    gl().ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    gl().BindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace lumio
