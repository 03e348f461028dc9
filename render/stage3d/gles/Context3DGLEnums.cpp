/*
 * Translates the core's numeric blend, compare, stencil action and texture format codes into GL
 * enums. The first three share one lookup over constant arrays in which a code is simply the row
 * index; texture formats go through a switch that also depends on the ES major version. Nothing
 * here calls GL or keeps state.
 */
#include "render/stage3d/gles/Context3DGLEnums.h"

#include <GLES2/gl2ext.h>

#include <array>

namespace lumio {

namespace {

template <std::size_t kCount>
GLenum glEnumFromTable(const std::array<GLenum, kCount>& table, uint32_t code) {
    // The unsigned code needs no lower check. Blend code 12, past the ten rows, gives row 0,
    // GL_ZERO.
    return code < kCount ? table[code] : table[0];
}

// Row order is the mapping: code 4 is GL_ONE_MINUS_SRC_ALPHA, so moving or inserting a row
// renumbers every code after it.
constexpr std::array<GLenum, 10> kContext3DBlendFactors = {
    GL_ZERO,      GL_ONE,       GL_SRC_COLOR,           GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
    GL_DST_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE_MINUS_DST_COLOR};
constexpr std::array<GLenum, 8> kContext3DCompareModes = {GL_ALWAYS, GL_NEVER,   GL_LESS,    GL_LEQUAL,
                                                          GL_EQUAL,  GL_GEQUAL, GL_GREATER, GL_NOTEQUAL};
constexpr std::array<GLenum, 8> kContext3DStencilActions = {GL_KEEP,   GL_ZERO,      GL_INCR,      GL_DECR,
                                                            GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP, GL_REPLACE};

}  // namespace

GLenum glBlendFactorOf(uint32_t factor) { return glEnumFromTable(kContext3DBlendFactors, factor); }
GLenum glCompareOf(uint32_t compare) { return glEnumFromTable(kContext3DCompareModes, compare); }
GLenum glStencilActionOf(uint32_t action) { return glEnumFromTable(kContext3DStencilActions, action); }

GLTextureFormat glTextureFormatOf(uint32_t format, int32_t apiMajor) {
    const bool es3 = apiMajor >= 3;
    switch (format) {
        case 1:  // bgra, sent as RGBA bytes
            return {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
        case 2:  // rgbaHalfFloat
            // ES 2 wants an unsized internal format equal to the pixel format, and its half-float
            // extension has a type enum whose value differs from the ES 3 one.
            return es3 ? GLTextureFormat{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT}
                       : GLTextureFormat{GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES};
        case 3:  // rgFloat, rgbaFloat, rFloat and rgHalfFloat exist as GL textures on ES 3 only
            return es3 ? GLTextureFormat{GL_RG32F, GL_RG, GL_FLOAT} : GLTextureFormat{};
        case 4:
            return es3 ? GLTextureFormat{GL_RGBA32F, GL_RGBA, GL_FLOAT} : GLTextureFormat{};
        case 5:
            return es3 ? GLTextureFormat{GL_R32F, GL_RED, GL_FLOAT} : GLTextureFormat{};
        case 7:
            return es3 ? GLTextureFormat{GL_RG16F, GL_RG, GL_HALF_FLOAT} : GLTextureFormat{};
        case 9:  // bgrPacked565
            return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case 10:  // bgraPacked4444
            return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case 11:  // bgraSRGB: an sRGB texture on ES 3 fed the RGBA bytes of bgra; plain RGBA on ES 2
            return es3 ? GLTextureFormat{GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE}
                       : GLTextureFormat{GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
        default:
            // Codes without a case, such as 0, 6 and 8, give all zeros, as do the float formats on
            // ES 2.
            return {};
    }
}

}  // namespace lumio
