#pragma once

#include <cstdint>

namespace lumio {

// A linked shader program as the renderers and the Stage3D back end use it: typed uniform setters by
// name (each answers whether it set anything), and the program's binding. The defaults reduce every
// setter to setUniform4fv, so a program need only implement that one.
class IShaderProgram {
public:
    // The record constantRegisterName fills: "vc" or "fc" and the decimal index.
    struct ConstantRegisterName {
        char name[8];
        int32_t stage;
        int32_t index;
    };

    virtual ~IShaderProgram() = default;

    virtual bool setUniform1fv(const char* name, const float* values, int32_t count);
    virtual bool setUniform2fv(const char* name, const float* values, int32_t count);
    virtual bool setUniform3fv(const char* name, const float* values, int32_t count);
    virtual bool setUniform4fv(const char* name, const float* values, int32_t count) = 0;
    [[nodiscard]] virtual bool hasUniform(const char* name) = 0;
    // Bytes scaled by 1/255 into a vec4.
    virtual bool setColorUniform(const char* name, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    virtual bool setUniformMatrix3fv(const char* name, const float* values, int32_t count);
    virtual bool setUniformMatrix4fv(const char* name, const float* values, int32_t count);
    virtual bool setUniform1f(const char* name, float x);
    virtual bool setUniform2f(const char* name, float x, float y);
    virtual bool setUniform3f(const char* name, float x, float y, float z);
    virtual bool use() = 0;
    virtual bool unuse() = 0;
    // Writes the name of a Stage3D constant register into one shared record and returns it; each
    // call overwrites the record, so it is not reentrant.
    [[nodiscard]] virtual const ConstantRegisterName& constantRegisterName(int32_t stage, int32_t index);
    virtual void setLocationCacheEnabled(bool /*enabled*/) {}
    virtual bool setUniform1i(const char* name, int32_t value) = 0;
};

}  // namespace lumio
