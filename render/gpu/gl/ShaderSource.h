#pragma once

#include "render/gpu/gl/GLShaderProgram.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumio {

// The source of one GL program, collected stage by stage: declarations and body per stage (or one
// complete text), attribute bindings and sampler units. link() builds the program; compile and link
// failures leave a program whose setters set nothing.
class ShaderSource {
public:
    enum class StageState : int32_t { Empty = 0, Complete = 1, Assembled = 2, Translated = 3 };
    static constexpr int32_t kVertexStage = 0;
    static constexpr int32_t kFragmentStage = 1;

    void addNamedValue(int32_t stage, int32_t value, const char* name);
    void bindAttribute(int32_t location, const char* name);
    // Sampler units of group 1 are set before those of group 0; other groups are ignored.
    void addSampler(int32_t unit, const char* name, int32_t group);
    void addDeclarations(int32_t stage, const char* text);
    void addBody(int32_t stage, const char* text);
    // The whole text of a stage, used as it is.
    void setCompleteSource(int32_t stage, const char* text);
    // The Stage3D translator marks the stages it wrote; the program then gets the constant table.
    void markTranslated(int32_t stage);
    void clear();

    // The final text of a stage as it is handed to GL (empty for an empty stage).
    [[nodiscard]] std::string stageText(int32_t stage) const;
    [[nodiscard]] StageState state(int32_t stage) const { return stages_.at(static_cast<size_t>(stage)).state; }
    [[nodiscard]] const std::vector<ShaderNamedValue>& namedValues(int32_t stage) const {
        return stages_.at(static_cast<size_t>(stage)).namedValues;
    }

    // Compiles, links, sets the samplers' units and returns the program, whether or not it linked.
    [[nodiscard]] std::unique_ptr<GLShaderProgram> link();

private:
    struct Stage {
        std::string declarations;
        std::string body;
        StageState state = StageState::Empty;
        std::vector<ShaderNamedValue> namedValues;
    };

    std::array<Stage, 2> stages_{};
    std::vector<ShaderNamedValue> attributes_;
    std::array<std::vector<ShaderNamedValue>, 2> samplerGroups_{};
};

}  // namespace lumio
