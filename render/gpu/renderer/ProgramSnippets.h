#pragma once

#include "render/gpu/renderer/ProgramKey.h"

#include <cstdint>

namespace lumio {

class ShaderSource;
struct ColorTransform;

// The fixed GLSL snippets the display programs are assembled from, and the assembly of every
// program the renderer builds. The snippet texts are part of the renderer: every draw of a key gets
// the same text.

// Vertex attribute locations and sampler units of the display programs.
struct ProgramLocations {
    static constexpr int32_t kPosition = 0;
    static constexpr int32_t kNormal = 1;
    static constexpr int32_t kUvt = 2;
    static constexpr int32_t kTexCoord = 2;
    static constexpr int32_t kColor = 3;
    static constexpr int32_t kAngle = 4;
    static constexpr int32_t kJoinId = 5;
};

// The device options that change the texts beyond the key.
struct ProgramOptions {
    // Blending happens in the fragment shader through the framebuffer-fetch extension.
    bool shaderBlending = false;
    // The device's projective lookup (texture2DProj) is trusted for vec4 texture coordinates.
    bool projectiveLookup = true;
};

// Whether only the alpha multiplier (at most 256) differs from the identity: the transform's
// programs take the alpha-only snippet.
[[nodiscard]] bool alphaOnlyTransform(const ColorTransform& transform);
// Colour-transform snippet (fragment stage); the result is always premultiplied.
void appendColorTransform(ShaderSource& source, bool hasTransform, bool alphaOnly, bool premultiplied);
// Blend snippet (fragment stage) of a resolved blend mode.
void appendBlend(bool shaderBlending, ShaderSource& source, uint32_t blendMode);

// The whole source of a solid, bitmap or gradient fill key (kinds 1 to 3). False for a key the
// renderer refuses: another kind, a gradient type that has no lookup (the colour would be
// undefined), four-component texture coordinates taken from world positions, or a join stroke
// under scale-9 (neither would compile).
[[nodiscard]] bool assembleFillProgram(ShaderSource& source, const ProgramKey& key, const ProgramOptions& options);
// The texture-copy programs (kind 256; variant 0 single quad, 1 batched quads, 2 a single quad
// blended by the key's mode with the destination's copy on sampler unit 1, u_backdrop, read at the
// fragment's framebuffer pixel times u_backdropScale; the result replaces the destination).
void assembleTextureCopyProgram(ShaderSource& source, const ProgramKey& key, const ProgramOptions& options);
// The alpha-mask text program (kind 512).
void assembleAlphaMaskProgram(ShaderSource& source, const ProgramKey& key, const ProgramOptions& options);
// The batched textured quads program (kind 1024): world positions and texture coordinates per
// vertex over one texture, sampled as the plain bitmap fill samples it.
void assembleTextureBatchProgram(ShaderSource& source, const ProgramKey& key, const ProgramOptions& options);
// The batched solid triangles program (kind 2048): world positions and colours (not premultiplied)
// per vertex.
void assembleSolidBatchProgram(ShaderSource& source, const ProgramKey& key, const ProgramOptions& options);
// Any of the above by the key's kind; false for a refused key.
[[nodiscard]] bool assembleProgram(ShaderSource& source, const ProgramKey& key, const ProgramOptions& options);

}  // namespace lumio
