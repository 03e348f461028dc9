#pragma once

#include <cstdint>
#include <vector>

namespace lumio {

class GLRenderInterface;

// The key of one assembled display program: every option that changes the program's text (fill
// kind, geometry, texture-coordinate form, colour transform, blend mode when the shader blends).
// Values that only change uniforms stay out of it.
struct ProgramKey {
    // Program kinds (upper 16 bits of kindWord); fills are the fill record's kind + 1.
    static constexpr uint32_t kSolidKind = 1;
    static constexpr uint32_t kBitmapKind = 2;
    static constexpr uint32_t kGradientKind = 3;
    static constexpr uint32_t kTextureCopyKind = 256;
    static constexpr uint32_t kAlphaMaskTextKind = 512;
    static constexpr uint32_t kTextureBatchKind = 1024;
    static constexpr uint32_t kSolidBatchKind = 2048;
    static constexpr uint32_t kSingleQuadVariant = 0;
    static constexpr uint32_t kBatchedQuadsVariant = 1;
    // A layer's texture blended by its mode with the copy of the pixels below it.
    static constexpr uint32_t kBackdropBlendVariant = 2;

    // Flag bits.
    static constexpr uint16_t kColorTransform = 0x0001;
    static constexpr uint16_t kScale9 = 0x0002;
    static constexpr uint16_t kProjectiveCoords = 0x0004;
    static constexpr uint16_t kShaderRepeat = 0x0008;
    static constexpr uint16_t kSwapRedBlue = 0x0010;
    static constexpr uint16_t kScale9Mapping = 0x0020;
    static constexpr uint16_t kYuvOpaque = 0x0040;
    static constexpr uint16_t kYuvWithAlpha = 0x0080;
    static constexpr uint16_t kYuvFullRange = 0x0100;
    static constexpr uint16_t kUvtAttribute = 0x1000;
    static constexpr uint16_t kAlphaOnlyTransform = 0x2000;

    // Geometry kinds (high nibble of types).
    static constexpr uint8_t kHairline = 2;
    static constexpr uint8_t kStroke = 3;
    static constexpr uint8_t kMiterStroke = 4;
    static constexpr uint8_t kRoundStroke = 5;
    static constexpr uint8_t kSquareStroke = 6;

    [[nodiscard]] static constexpr uint32_t makeKindWord(uint32_t kind, uint32_t variant) {
        return kind << 16 | variant;
    }
    [[nodiscard]] uint32_t kind() const { return kindWord >> 16; }
    [[nodiscard]] uint8_t geometryKind() const { return static_cast<uint8_t>(types >> 4); }
    [[nodiscard]] uint8_t gradientType() const { return static_cast<uint8_t>(types & 0xF); }
    // flags in bits 0-15, blend in 16-23, types in 24-31.
    [[nodiscard]] uint32_t optionWord() const {
        return uint32_t{flags} | uint32_t{blend} << 16 | uint32_t{types} << 24;
    }

    uint32_t kindWord = 0;
    uint16_t flags = 0;
    uint8_t blend = 0;
    uint8_t types = 0;
    const GLRenderInterface* owner = nullptr;
    // Further words distinguishing programs (filter programs); null for display programs.
    const std::vector<uint32_t>* extra = nullptr;
};

}  // namespace lumio
