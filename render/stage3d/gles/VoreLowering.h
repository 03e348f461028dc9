#pragma once

#include "render/stage3d/VoreUsage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumio {

// The rewrite rules of the lowering pass, one bit each; a caller passes the set its target needs.
// Every rule replaces one token by simpler ones that work through internal temporaries.
namespace VoreLoweringRule {
enum : uint64_t {
    ExpandMatrix = uint64_t{1} << 0,               // m33, m44, m34 as dot products
    ExpandNormalize = uint64_t{1} << 1,            // nrm as dp3, rsq, mul
    DivideByReciprocal = uint64_t{1} << 4,         // div as rcp, mul
    SaturateByMinMax = uint64_t{1} << 5,           // sat as min, max against 0 and 1
    NormalizeIntoTemporary = uint64_t{1} << 6,     // nrm into a non-temporary or over its source
    LoadIndexRegister = uint64_t{1} << 8,          // indirect reads through the index register
    SquareRootByReciprocal = uint64_t{1} << 9,     // sqt as rcp, rsq
    NegateBySubtract = uint64_t{1} << 10,          // neg as 0 - x
    TexturePartialMask = uint64_t{1} << 12,        // tex writing fewer than four components
    KilOnInternalTemporary = uint64_t{1} << 13,    // kil reads an internal temporary
    AttributePair = uint64_t{1} << 14,             // two attribute sources
    PowCrossIntoTemporary = uint64_t{1} << 15,     // pow and crs into a non-temporary
    ScalarPerComponent = uint64_t{1} << 16,        // scalar operations with vector swizzles
    NormalizeMaskXyz = uint64_t{1} << 17,          // nrm with a mask other than xyz
    VaryingPair = uint64_t{1} << 18,               // two varying sources
    TextureCoordinateSwizzle = uint64_t{1} << 19,  // tex with swizzled coordinates
    CrossSwizzledSource = uint64_t{1} << 20,       // crs with a swizzled source
    IndirectFirstSource = uint64_t{1} << 21,       // a two-source operation reading source 1 indirectly
    OutputThroughTemporary = uint64_t{1} << 22,    // outputs written only by plain movs
    PowDestinationAliasing = uint64_t{1} << 23,    // pow over its second source
    CrossDestinationAliasing = uint64_t{1} << 24,  // crs over one of its sources
    MatrixDestinationAliasing = uint64_t{1} << 25, // a matrix operation over one of its sources
    MatrixPartialMask = uint64_t{1} << 26,         // a matrix operation writing part of its rows
    NativeSwizzles = uint64_t{1} << 27,            // only the swizzles a native shader takes
    CompressedOpaque = uint64_t{1} << 28,          // read format 1: alpha forced to 1
    ConstantCoordinate = uint64_t{1} << 29,        // tex with constant coordinates
    AlphaSplit = uint64_t{1} << 30,                // read format 2: alpha from a second texture
    SetEqualByCompare = uint64_t{1} << 31,         // seq, sne as two sge or slt
    SingleChannelFormats = uint64_t{1} << 32,      // read formats 4 and 5: missing channels zeroed
    DepthScalar = uint64_t{1} << 35,               // depth written from a scalar read only
    ConstantPair = uint64_t{1} << 36,              // two constant sources
};
}  // namespace VoreLoweringRule

// The rule sets of the GLSL translation.
inline constexpr uint64_t kGlslFragmentLowering = 0x9;
inline constexpr uint64_t kGlslVertexLowering = 0x20009;

// The highest pass number: a program that still changes after pass 25 fails.
inline constexpr uint32_t kVoreLastLoweringPass = 25;

// Rewrites a validated program with the rules in `rules`, pass after pass (pass n uses internal
// temporary n, and n + 1 where a rule needs two; the next pass starts after those) until a pass
// changes nothing; every rewritten pass must validate as an internal
// program. On success `result` holds the new program, or stays empty when nothing changed. The
// usage record's conditional-varying masks are consumed: such varyings are first set to 0.
[[nodiscard]] bool lowerVoreProgram(const uint8_t* bytes, std::size_t length, uint64_t rules,
                                    std::vector<uint8_t>& result, VoreUsage& usage, uint32_t pass = 0);

}  // namespace lumio
