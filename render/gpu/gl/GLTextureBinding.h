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

// Gives a 2D texture empty RGBA storage of width x height, clamped on both axes (a repeating
// texture of any size is incomplete on OpenGL ES 2), and leaves no texture bound to the active unit.
inline void allocateClampedRGBATexture(GLuint texture, GLsizei width, GLsizei height) {
    GLDispatch& api = gl();
    api.BindTexture(GL_TEXTURE_2D, texture);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.BindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace lumio
