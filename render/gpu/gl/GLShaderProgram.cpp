/*
 * Builds a GL program from held source texts and sets its uniforms by name. compileAndLink creates
 * the names, after which the setters resolve a uniform through a small address-keyed cache and
 * report false when it is missing. Uniform calls write to the program currently in use, so use has
 * to come before the setters. buildConstantTable makes a separate pass over the linked program and
 * stores the register locations in one flat table.
 */
#include "render/gpu/gl/GLShaderProgram.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace lumio {

namespace {

// The text handed to GL: the buffer without its trailing zero bytes.
GLint programTextLength(const std::string& text) {
    // GL would take trailing zero bytes as part of the source when given an explicit length, so
    // they are not counted.
    size_t length = text.size();
    while (length > 0 && text[length - 1] == '\0') --length;
    return static_cast<GLint>(length);
}

GLuint programCompileStage(GLenum kind, const std::string& text) {
    GLDispatch& api = gl();
    const GLuint shader = api.CreateShader(kind);
    if (shader == 0) return 0;
    const char* data = text.data();
    const GLint length = programTextLength(text);
    api.ShaderSource(shader, 1, &data, &length);
    api.CompileShader(shader);
    GLint compiled = GL_FALSE;
    api.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        api.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderNamedValue::ShaderNamedValue(int32_t v, const char* text) : value(v) {
    // Copies at most 63 characters, so a longer name is cut; the next line guarantees the
    // terminator that strncpy leaves out in that case.
    std::strncpy(name, text, sizeof name - 1);
    name[sizeof name - 1] = '\0';
}

GLShaderProgram::~GLShaderProgram() {
    GLDispatch& api = gl();
    for (GLuint shader : {vertexShader_, fragmentShader_}) {
        if (shader == 0) continue;
        // A shader deleted while attached is only marked for deletion, so it is detached first.
        if (program_ != 0) api.DetachShader(program_, shader);
        api.DeleteShader(shader);
    }
    if (program_ != 0) api.DeleteProgram(program_);
}

bool GLShaderProgram::compileAndLink(const std::vector<ShaderNamedValue>& attributes) {
    GLDispatch& api = gl();
    if (!fragmentSource_.empty()) fragmentShader_ = programCompileStage(GL_FRAGMENT_SHADER, fragmentSource_);
    if (!vertexSource_.empty()) vertexShader_ = programCompileStage(GL_VERTEX_SHADER, vertexSource_);
    if (vertexShader_ == 0 && fragmentShader_ == 0) return true;
    program_ = api.CreateProgram();
    if (program_ == 0) return false;
    if (vertexShader_ != 0) api.AttachShader(program_, vertexShader_);
    if (fragmentShader_ != 0) api.AttachShader(program_, fragmentShader_);
    // Bindings apply at the next link, hence their place before LinkProgram.
    for (const ShaderNamedValue& attribute : attributes) {
        api.BindAttribLocation(program_, static_cast<GLuint>(attribute.value), attribute.name);
    }
    api.LinkProgram(program_);
    GLint linked = GL_FALSE;
    api.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    // After a failed link the program name is kept for the destructor to delete; uniform lookups
    // on it yield -1, so the setters return false.
    return linked != GL_FALSE;
}

// Compares pointers, not text: equal names at two addresses get two entries, and a buffer reused
// for another name would return the first name's location. Names must therefore be constant and
// outlive the cache, as literals do.
GLint GLShaderProgram::location(const char* name) {
    const auto byAddress = [](const std::pair<const char*, GLint>& entry, const char* key) {
        // std::less gives a total order even for pointers into unrelated objects, which the plain
        // operator does not promise.
        return std::less<const char*>()(entry.first, key);
    };
    const auto at = std::lower_bound(cache_.begin(), cache_.end(), name, byAddress);
    if (at != cache_.end() && at->first == name) return at->second;
    const GLint found = gl().GetUniformLocation(program_, name);
    // Inserting at the lower bound keeps the cache sorted. Missing uniforms are not cached and are
    // asked of GL again; once 64 entries are held, further names still work but cost a GL query
    // per call.
    if (found >= 0 && !cacheDisabled_ && cache_.size() < kLocationCacheSize) cache_.insert(at, {name, found});
    return found;
}

void GLShaderProgram::setLocationCacheEnabled(bool enabled) {
    cacheDisabled_ = !enabled;
    // Emptying the cache makes the lookup in location miss, so no second check of the flag is
    // needed there.
    if (!enabled) cache_.clear();
}

bool GLShaderProgram::hasUniform(const char* name) {
    // Goes past the cache, so the name may sit in a temporary buffer.
    return program_ != 0 && gl().GetUniformLocation(program_, name) >= 0;
}

// Declares the local "where" that the call passed in refers to. True means the GL call was issued,
// not that GL accepted the value.
#define LUMIO_PROGRAM_SETTER(call)          \
    const GLint where = location(name);      \
    if (where < 0) return false;             \
    gl().call;                               \
    return true

bool GLShaderProgram::setUniform1fv(const char* name, const float* values, int32_t count) {
    LUMIO_PROGRAM_SETTER(Uniform1fv(where, count, values));
}
bool GLShaderProgram::setUniform2fv(const char* name, const float* values, int32_t count) {
    LUMIO_PROGRAM_SETTER(Uniform2fv(where, count, values));
}
bool GLShaderProgram::setUniform3fv(const char* name, const float* values, int32_t count) {
    LUMIO_PROGRAM_SETTER(Uniform3fv(where, count, values));
}
// count is in vectors, not floats: a count of 2 reads 8 floats.
bool GLShaderProgram::setUniform4fv(const char* name, const float* values, int32_t count) {
    LUMIO_PROGRAM_SETTER(Uniform4fv(where, count, values));
}
bool GLShaderProgram::setUniformMatrix3fv(const char* name, const float* values, int32_t count) {
    LUMIO_PROGRAM_SETTER(UniformMatrix3fv(where, count, GL_FALSE, values));
}
// GL_FALSE means no transposing, so each matrix is 16 floats in column order.
bool GLShaderProgram::setUniformMatrix4fv(const char* name, const float* values, int32_t count) {
    LUMIO_PROGRAM_SETTER(UniformMatrix4fv(where, count, GL_FALSE, values));
}
bool GLShaderProgram::setUniform1f(const char* name, float x) { LUMIO_PROGRAM_SETTER(Uniform1f(where, x)); }
bool GLShaderProgram::setUniform2f(const char* name, float x, float y) { LUMIO_PROGRAM_SETTER(Uniform2f(where, x, y)); }
bool GLShaderProgram::setUniform3f(const char* name, float x, float y, float z) {
    LUMIO_PROGRAM_SETTER(Uniform3f(where, x, y, z));
}
bool GLShaderProgram::setUniform1i(const char* name, int32_t value) { LUMIO_PROGRAM_SETTER(Uniform1i(where, value)); }

#undef LUMIO_PROGRAM_SETTER

bool GLShaderProgram::use() {
    gl().UseProgram(program_);
    return true;
}

bool GLShaderProgram::unuse() {
    gl().UseProgram(0);
    return true;
}

void GLShaderProgram::buildConstantTable() {
    GLDispatch& api = gl();
    Stage3DConstantTable table;
    // Queries GL directly because these names are temporary strings, whose addresses would be
    // useless as cache keys.
    auto locationOf = [&](const std::string& name) { return program_ != 0 ? api.GetUniformLocation(program_, name.c_str()) : -1; };
    table.locations[Stage3DConstantTable::kVcarrr] = locationOf("vcarrr");
    // An array's bare name resolves to its first element, so this one lookup decides whether the
    // vertex registers are named as array elements or as separate uniforms.
    const bool vertexArray = table.locations[Stage3DConstantTable::kVcarrr] >= 0;
    int32_t highest = -1;
    for (size_t at = 0; at < Stage3DConstantTable::kFragmentCount; ++at) {
        const GLint found = locationOf("fc" + std::to_string(at));
        table.locations[Stage3DConstantTable::kFirstFragment + at] = found;
        // Keeps the last index found, not a count: with only fc0 and fc2 present the result is 2,
        // fc1's slot holds -1 and fc2 sits in slot 4.
        if (found >= 0) highest = static_cast<int32_t>(at);
    }
    table.locations[Stage3DConstantTable::kHighestFragment] = highest;
    highest = -1;
    for (size_t at = 0; at < Stage3DConstantTable::kVertexCount; ++at) {
        const std::string index = std::to_string(at);
        const GLint found = locationOf(vertexArray ? "vcarrr[" + index + "]" : "vc" + index);
        table.locations[Stage3DConstantTable::kFirstVertex + at] = found;
        if (found >= 0) highest = static_cast<int32_t>(at);
    }
    // Stays -1 when no vertex register was found.
    table.locations[Stage3DConstantTable::kHighestVertex] = highest;
    table.locations[Stage3DConstantTable::kYflip] = locationOf("yflip");
    constants_ = std::move(table);
}

}  // namespace lumio
