#pragma once

#include "render/stage3d/VoreUsage.h"
#include "render/stage3d/gles/NativeShaderBudget.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumio {

// The rule sets of the native lowering, and what the constrained profile adds to each.
inline constexpr uint64_t kNativeFragmentLowering = 0x1B31DD321B;
inline constexpr uint64_t kNativeVertexLowering = 0x7B34370;
inline constexpr uint64_t kNativeConstrainedFragmentLowering = 0x8000000;
inline constexpr uint64_t kNativeConstrainedVertexLowering = 0x80000000;

// Where a program's registers land among the native registers.
struct NativeRegisterLayout {
    std::array<uint16_t, 16> attributeMap{};  // the native input register of each attribute
    uint16_t literalBase = 0;                  // first constant after the program's own
    uint16_t scratchBase = 0;                  // first temporary after the program's own
    uint16_t positionTemp = 0;                 // where a vertex program collects its position
    uint16_t offsetConstant = 254;             // the constant of the position's depth offset
    uint16_t instanceAttribute = 0xFFFF;       // the input given to the instance id, 0xFFFF: none
};

// Translates VORE programs into the native instruction list of the baseline hardware class (shader
// models 2.0, 2.1 and 3.0 token format) and counts it against that class's budgets. The list is
// never given to a driver: the counts make programs that would not fit the class fail alike on
// every device. One encoder serves one program pair's upload.
class NativeShaderEncoder {
public:
    NativeShaderEncoder(bool constrained, bool compactAttributes)
        : constrained_(constrained), compactAttributes_(compactAttributes) {}

    // Encodes one validated program (`programType` 0 vertex, 1 fragment), counts it into budget()
    // and sets the profile's limits. False when the program has no native form (the caller then
    // skips the budget check). `usage` becomes that of the lowered program. The list is dropped
    // after counting unless `encoded` asks for it.
    [[nodiscard]] bool translate(uint32_t programType, const uint8_t* bytes, std::size_t length, VoreUsage& usage,
                                 NativeShaderCode* encoded = nullptr);

    [[nodiscard]] const NativeShaderBudget& budget() const { return budget_; }
    [[nodiscard]] uint32_t shaderModel() const { return shaderModel_; }
    [[nodiscard]] const NativeRegisterLayout& layout() const { return layout_; }

private:
    void setLimits();

    bool constrained_;
    bool compactAttributes_;
    NativeShaderBudget budget_{};
    NativeRegisterLayout layout_{};
    uint32_t shaderModel_ = 0;
};

}  // namespace lumio
