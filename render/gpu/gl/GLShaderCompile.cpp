/*
 * Compiles single shaders and links programs, checking GL's status after each step and deleting
 * the object on failure, so callers only test for 0. The shaders passed for linking stay the
 * caller's to delete.
 */
#include "render/gpu/gl/GLShaderCompile.h"

namespace lumio {

GLuint compileShaderChecked(GLenum kind, const char* text, GLint length) {
    GLDispatch& api = gl();
    const GLuint shader = api.CreateShader(kind);
    if (shader == 0) return 0;
    // A null length array makes GL read up to the terminating zero.
    const GLint* lengths = length >= 0 ? &length : nullptr;
    api.ShaderSource(shader, 1, &text, lengths);
    api.CompileShader(shader);
    GLint compiled = GL_FALSE;
    api.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        api.DeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgramChecked(GLuint vertexShader, GLuint fragmentShader,
                          const std::function<void(GLuint)>& bindAttributes) {
    GLDispatch& api = gl();
    const GLuint program = api.CreateProgram();
    if (program == 0) return 0;
    if (vertexShader != 0) api.AttachShader(program, vertexShader);
    if (fragmentShader != 0) api.AttachShader(program, fragmentShader);
    // Attribute locations take effect at link time, so the callback has to run before LinkProgram.
    if (bindAttributes) bindAttributes(program);
    api.LinkProgram(program);
    GLint linked = GL_FALSE;
    api.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        api.DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace lumio
