/*
 * Reduces float scalars, vectors, colours and matrices to the one setter a program must supply,
 * setUniform4fv, padding unused components with zero and passing back its answer. It also formats
 * Stage3D constant register names.
 */
#include "render/gpu/gl/IShaderProgram.h"

#include <array>
#include <cstdio>

namespace lumio {

// Forwards the first element whatever count says; values is read unchecked, so it must point to at
// least one float.
bool IShaderProgram::setUniform1fv(const char* name, const float* values, int32_t /*count*/) {
    return setUniform1f(name, values[0]);
}

bool IShaderProgram::setUniform2fv(const char* name, const float* values, int32_t /*count*/) {
    return setUniform2f(name, values[0], values[1]);
}

bool IShaderProgram::setUniform3fv(const char* name, const float* values, int32_t /*count*/) {
    return setUniform3f(name, values[0], values[1], values[2]);
}

bool IShaderProgram::setColorUniform(const char* name, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    constexpr float kByteScale = 0.003921569f;
    const std::array<float, 4> colour{r * kByteScale, g * kByteScale, b * kByteScale, a * kByteScale};
    return setUniform4fv(name, colour.data(), 1);
}

// Goes out as three vec4s, so values must hold twelve floats, four to each vec4, not a packed
// nine.
bool IShaderProgram::setUniformMatrix3fv(const char* name, const float* values, int32_t /*count*/) {
    return setUniform4fv(name, values, 3);
}

// A count of 2 becomes eight vec4s, so values must hold 32 floats.
bool IShaderProgram::setUniformMatrix4fv(const char* name, const float* values, int32_t count) {
    return setUniform4fv(name, values, 4 * count);
}

bool IShaderProgram::setUniform1f(const char* name, float x) {
    const std::array<float, 4> v{x, 0.0f, 0.0f, 0.0f};
    return setUniform4fv(name, v.data(), 1);
}

bool IShaderProgram::setUniform2f(const char* name, float x, float y) {
    const std::array<float, 4> v{x, y, 0.0f, 0.0f};
    return setUniform4fv(name, v.data(), 1);
}

bool IShaderProgram::setUniform3f(const char* name, float x, float y, float z) {
    const std::array<float, 4> v{x, y, z, 0.0f};
    return setUniform4fv(name, v.data(), 1);
}

const IShaderProgram::ConstantRegisterName& IShaderProgram::constantRegisterName(int32_t stage, int32_t index) {
    static ConstantRegisterName record{};
    // Stage 0 gives vc, other stages fc: stage 1 with index 12 gives fc12. snprintf cuts a name
    // longer than seven characters.
    std::snprintf(record.name, sizeof record.name, "%s%d", stage == 0 ? "vc" : "fc", index);
    record.stage = stage;
    record.index = index;
    return record;
}

}  // namespace lumio
