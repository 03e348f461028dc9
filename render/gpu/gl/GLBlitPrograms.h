#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/GPUResource.h"

#include <array>
#include <cstdint>

namespace lumio {

struct YuvColorMatrix;

// The kinds of textured quad the device draws outside the display-list renderer.
enum class BlitKind : int32_t {
    Copy = 0,
    SwapRedBlue = 1,      // BGRA pixels uploaded as RGBA
    RectangleTexture = 2,
    CopyAlternate = 3,
    CopyThird = 4,
    YuvTwoPlane = 9,      // luma plane and interleaved chroma plane
    YuvThreePlane = 12,
    YuvPacked = 13,       // one packed plane through the colour matrix
    ExternalImage = 14,
};
inline constexpr size_t kBlitKindSlots = 16;

// A quad vertex: position, then texture coordinate.
struct BlitVertex {
    float x;
    float y;
    float u;
    float v;
};
// Four vertices: top-left, top-right, bottom-left, bottom-right.
using BlitQuad = std::array<BlitVertex, 4>;

// A colour matrix: rows for red, green and blue, each with its coefficients for the sample's red
// (luma), blue and green components; the luma offset; then bytes compared but not used.
struct BlitColourMatrix {
    std::array<float, 9> rows{};
    float lumaOffset = 0.0f;
    std::array<uint8_t, 24> reserved{};
};
static_assert(sizeof(BlitColourMatrix) == 64);

// The blit matrix of a YCbCr decoding matrix, with its luma offset.
[[nodiscard]] BlitColourMatrix blitColourMatrixFromYCbCr(const YuvColorMatrix& decoding);

// The source texts of a blit kind; null for a kind without a program.
[[nodiscard]] const char* blitFragmentSource(BlitKind kind);
[[nodiscard]] const char* blitVertexSource();
[[nodiscard]] int32_t blitSamplerCount(BlitKind kind);

// The device's family of blit programs: compiled on first use, their locations and last uniform
// values cached, one textured quad drawn per call. Context loss releases the GL objects; the next
// draw compiles again.
class GLBlitPrograms final : public GPUResourceLink {
public:
    explicit GLBlitPrograms(GPUResourceOwner& owner);
    ~GLBlitPrograms() override;

    // The program of a kind, compiled on first use; 0 when the kind has none or it fails to build.
    [[nodiscard]] GLuint program(BlitKind kind);
    // Draws one quad with the kind's program; `blend` bit 0 blends with premultiplied alpha.
    void drawQuad(BlitKind kind, const std::array<float, 4>& projection, const BlitQuad& quad,
                  const BlitColourMatrix* colourMatrix, uint32_t blend, float lumaOffset);
    // Forgets the program names without deleting them (the context that held them is gone).
    bool reset();
    void releaseGL();

    void release() override { releaseGL(); }
    void forget() override { (void)reset(); }
    [[nodiscard]] bool restore() override { return reset(); }

private:
    struct KindState {
        GLuint program = 0;
        int32_t samplerCount = 0;
        GLint posLocation = -2;
        GLint tex0Location = -2;
        GLint projLocation = -2;
        GLint matLocation = -2;
        std::array<GLint, 4> samplerLocations{-2, -2, -2, -2};
        std::array<float, 4> projCache{};
        bool projCached = false;
        int32_t lastSamplerValue = -2;
        BlitColourMatrix matCache{};
        bool matCached = false;
    };
    static void forgetLocations(KindState& state);

    std::array<KindState, kBlitKindSlots> kinds_{};
};

}  // namespace lumio
