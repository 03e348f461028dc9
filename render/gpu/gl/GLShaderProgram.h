#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/IShaderProgram.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumio {

// An attribute location bound before linking, or a sampler's texture unit.
struct ShaderNamedValue {
    int32_t value = 0;
    char name[64] = {};  // at most 63 characters, always terminated

    ShaderNamedValue(int32_t v, const char* text);
};

// The constant-register locations of a program built from Stage3D-translated stages.
struct Stage3DConstantTable {
    static constexpr size_t kEntries = 454;
    static constexpr size_t kVcarrr = 0;
    static constexpr size_t kHighestFragment = 1;
    static constexpr size_t kFirstFragment = 2;     // fc0 .. fc199
    static constexpr size_t kFragmentCount = 200;
    static constexpr size_t kHighestVertex = 202;
    static constexpr size_t kFirstVertex = 203;     // vc0 .. vc249, or vcarrr[0] .. vcarrr[249]
    static constexpr size_t kVertexCount = 250;
    static constexpr size_t kYflip = 453;
    std::vector<int32_t> locations = std::vector<int32_t>(kEntries, -1);
};

// A linked GL program with a cache of uniform locations keyed by the address of the name (callers
// pass string literals), and typed uniform setters that set nothing when the uniform is missing,
// as they are for a program that failed to compile or link.
class GLShaderProgram final : public IShaderProgram {
public:
    static constexpr size_t kLocationCacheSize = 64;

    GLShaderProgram() = default;
    ~GLShaderProgram() override;
    GLShaderProgram(const GLShaderProgram&) = delete;
    GLShaderProgram& operator=(const GLShaderProgram&) = delete;

    bool setUniform1fv(const char* name, const float* values, int32_t count) override;
    bool setUniform2fv(const char* name, const float* values, int32_t count) override;
    bool setUniform3fv(const char* name, const float* values, int32_t count) override;
    bool setUniform4fv(const char* name, const float* values, int32_t count) override;
    [[nodiscard]] bool hasUniform(const char* name) override;
    bool setUniformMatrix3fv(const char* name, const float* values, int32_t count) override;
    bool setUniformMatrix4fv(const char* name, const float* values, int32_t count) override;
    bool setUniform1f(const char* name, float x) override;
    bool setUniform2f(const char* name, float x, float y) override;
    bool setUniform3f(const char* name, float x, float y, float z) override;
    bool use() override;
    bool unuse() override;
    void setLocationCacheEnabled(bool enabled) override;
    bool setUniform1i(const char* name, int32_t value) override;

    // Compiles the texts held (fragment, then vertex), binds the attributes and links. True when
    // there was nothing to compile or the link succeeded.
    bool compileAndLink(const std::vector<ShaderNamedValue>& attributes);
    // Looks up the Stage3D constant registers ("vcarrr", "fc<i>", "vc<i>" or "vcarrr[<i>]", "yflip").
    void buildConstantTable();

    void setSources(std::string vertex, std::string fragment) {
        vertexSource_ = std::move(vertex);
        fragmentSource_ = std::move(fragment);
    }
    [[nodiscard]] const std::string& vertexSource() const { return vertexSource_; }
    [[nodiscard]] const std::string& fragmentSource() const { return fragmentSource_; }
    [[nodiscard]] GLuint programName() const { return program_; }
    // Forgets the GL names without deleting them, for a program whose context may not be called
    // (it is lost, or another user holds it): destruction then issues no GL call.
    void forgetNames() { vertexShader_ = fragmentShader_ = program_ = 0; }
    [[nodiscard]] GLuint vertexShader() const { return vertexShader_; }
    [[nodiscard]] GLuint fragmentShader() const { return fragmentShader_; }
    [[nodiscard]] size_t cachedLocations() const { return cache_.size(); }
    [[nodiscard]] const std::optional<Stage3DConstantTable>& constantTable() const { return constants_; }

private:
    [[nodiscard]] GLint location(const char* name);

    GLuint vertexShader_ = 0;
    GLuint fragmentShader_ = 0;
    GLuint program_ = 0;
    std::vector<std::pair<const char*, GLint>> cache_;  // sorted by name address
    bool cacheDisabled_ = false;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::optional<Stage3DConstantTable> constants_;
};

}  // namespace lumio
