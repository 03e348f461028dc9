// Usage summaries of validated programs, the linkage of a program pair, and the swizzle helpers.
#include "render/stage3d/VoreUsage.h"
#include "render/stage3d/VoreValidator.h"
#include "tests/render/stage3d/Stage3DTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumio {
namespace {

using stage3dtest::assembleOrFail;
using stage3dtest::RecordingErrorTarget;

// The null target keeps a validation error from being raised, so the false return and the streamed
// source are what point to a bad program. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in
// a function that returns a value; collection therefore still runs after a failure.
VoreUsage usageOf(const char* mode, const std::string& source, uint32_t version = 2) {
    // Assembled without the assembler's register ranges: the validator checks them at level 5.
    const std::vector<uint8_t> bytes = assembleOrFail(mode, source, version, true);
    VoreErrorSink sink;
    EXPECT_TRUE(validateVoreProgram(bytes.data(), bytes.size(), false, 5, sink, nullptr, mode)) << source;
    VoreUsage usage;
    collectVoreUsage(bytes.data(), bytes.size(), usage);
    return usage;
}

// Copies just the first constantRangeCount entries in their stored order, so a comparison also
// checks how the ranges are sorted.
std::vector<std::pair<int, int>> rangesOf(const VoreUsage& usage) {
    std::vector<std::pair<int, int>> ranges;
    for (uint32_t index = 0; index < usage.constantRangeCount; ++index)
        ranges.emplace_back(usage.constantRanges[index].first, usage.constantRanges[index].count);
    return ranges;
}

TEST(VoreUsageTest, ConstantRanges) {
    struct RangeCase {
        const char* name;
        const char* mode;
        std::string source;
        std::vector<std::pair<int, int>> expected;
    };
    std::string tenRuns;
    // Ten one-register runs, vc0, vc2 and on to vc18, for eight ranges. Runs 0 to 14 take one
    // range each; vc16 and vc18 then stretch the last one to cover 14 through 18, which is {14, 5}
    // and takes in the unread vc15 and vc17.
    for (int reg = 0; reg < 20; reg += 2) tenRuns += "add vt0, va0, vc" + std::to_string(reg) + "\n";
    // Each pair is a first register and a count. In the first row fc0 and fc1 merge into {0, 2}
    // and the gap at fc2 starts a new range. The m44 reads four matrix rows, fc10 to fc13, through
    // one operand, hence {10, 4}.
    const RangeCase cases[] = {
        {"runs of fragment constants", "fragment", "mov ft0, fc0\nadd ft0, ft0, fc1\nadd ft0, ft0, fc3\nm44 ft0, ft0, fc10\nmov oc, ft0",
         {{0, 2}, {3, 1}, {10, 4}}},
        {"past the eighth run the last range stretches", "vertex", tenRuns + "mov op, vt0",
         {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {12, 1}, {14, 5}}},
        {"an indirect read reaches every constant", "vertex", "mov vt0, vc[va0.x+3]\nmov op, vt0", {{0, 250}}},
        {"no constants", "vertex", "mov op, va0", {}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rangesOf(usageOf(c.mode, c.source)), c.expected);
    }
}

TEST(VoreUsageTest, RecordsWhatTheProgramUses) {
    const VoreUsage fragment = usageOf("fragment",
                                       "tex ft0, v1.xy, fs2 <2d,linear,mipnone,clamp>\n"
                                       "tex ft1, v1.xy, fs2 <2d,linear,mipnone,clamp,ignoresampler>\n"
                                       "sin ft2, ft0\n"
                                       "kil ft2.x\n"
                                       "ddx ft3, ft1\n"
                                       "mov oc, ft0\n");
    EXPECT_EQ(fragment.programType, 1);
    EXPECT_EQ(fragment.version, 2u);
    EXPECT_EQ(fragment.tokenCount, 6u);
    // Counts texture instructions, not samplers: both tex lines read fs2.
    EXPECT_EQ(fragment.textureCount, 2u);
    EXPECT_EQ(fragment.kilCount, 1u);
    EXPECT_TRUE(fragment.trigonometry);
    EXPECT_TRUE(fragment.kilOrSet);
    EXPECT_TRUE(fragment.derivatives);
    EXPECT_FALSE(fragment.indirect);
    EXPECT_TRUE(fragment.usesSampler(2));
    EXPECT_FALSE(fragment.usesSampler(0));
    EXPECT_EQ(fragment.varyings[1], 0x3);  // components read: x and y
    EXPECT_EQ(fragment.varyingCount, 1u);
    EXPECT_EQ(fragment.outputs[0], 0xF);
    // The masks follow writes: ft2 is read only at x and ft3 not at all, yet both were written in
    // full.
    EXPECT_EQ(fragment.temporaries[2], 0xF);
    EXPECT_EQ(fragment.temporaries[3], 0xF);

    const VoreUsage vertex = usageOf("vertex",
                                     "m44 op, va0, vc4\n"
                                     "mov v0, va15\n"
                                     "ife va1.x, vc0.x\n"
                                     "mov v1.xy, va1\n"
                                     "mov v2, va1\n"
                                     "eif\n"
                                     "mov v2.x, va1\n",
                                     3);  // version 3: the enhanced row, with 16 attributes
    EXPECT_EQ(vertex.varyings[0], 0xF);
    // A conditional write that adds components counts; one already covered is dropped.
    EXPECT_EQ(vertex.varyings[1], 0x3);
    EXPECT_EQ(vertex.conditionalVaryings[1], 0x3);
    EXPECT_EQ(vertex.varyings[2], 0xF);
    // The unconditional write to v2.x after the block does not take x out of the conditional mask.
    EXPECT_EQ(vertex.conditionalVaryings[2], 0xF);
    EXPECT_EQ(vertex.varyingCount, 3u);
    // Sorted by register, not by program order: the m44 on vc4 to vc7 comes before the read of
    // vc0.
    EXPECT_EQ(rangesOf(vertex), (std::vector<std::pair<int, int>>{{0, 1}, {4, 4}}));
    // va15 is taken, so the search goes down to 14; with only va0 in use the answer is 15.
    EXPECT_EQ(highestFreeAttribute(vertex), 14);
    EXPECT_EQ(highestFreeAttribute(usageOf("vertex", "mov op, va0")), 15);
}

TEST(VoreUsageTest, Linkage) {
    struct LinkCase {
        const char* name;
        std::string vertex;
        std::string fragment;
        uint32_t fragmentVersion;
        int32_t expectedId;
        std::string expectedMessage;
    };
    // The vertex program is always version 2, so a fragment version of 3 makes the mismatch. The
    // row with a partly written varying fails although its fragment program reads no varying: a
    // partial write is an error by itself.
    const LinkCase cases[] = {
        {"a matching pair", "m44 op, va0, vc0\nmov v0, va1", "mov oc, v0", 2, 0, ""},
        {"varying read but not written", "mov op, va0\nmov v0, va1", "add ft0, v0, v3\nmov oc, ft0", 2, 3632,
         "VORE linkage: Varying 3 is read in the fragment shader but not written to by the vertex shader."},
        {"varying written in part", "mov op, va0\nmov v2.xyz, va1", "mov oc, fc0", 2, 3633,
         "VORE linkage: Varying 2 is only partially written to. Must write all four components."},
        {"colour output not written", "mov op, va0", "mov ft0, fc0", 2, 3634,
         "VORE linkage: Fragment output needs to write to all components."},
        {"outputs 0 and 2 without 1", "mov op, va0", "mov oc, fc0\nmov fo2, fc0", 2, 3775,
         "VORE validation failed: Non-consecutive slots are not allowed."},
        {"outputs 0 to 2 in order", "mov op, va0", "mov oc, fc0\nmov fo1, fc0\nmov fo2, fc0", 2, 0, ""},
        {"vertex output in part", "mov op.xyz, va0", "mov oc, fc0", 2, 3635,
         "VORE linkage: Vertex output needs to write to all components."},
        {"versions differ", "mov op, va0", "mov oc, fc0", 3, 3757,
         "VORE validation failed: Vertex and fragment program need to have the same version."},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VoreUsage vertex = usageOf("vertex", c.vertex);
        const VoreUsage fragment = usageOf("fragment", c.fragment, c.fragmentVersion);
        RecordingErrorTarget toplevel;
        VoreErrorSink sink;
        EXPECT_EQ(checkVoreLinkage(fragment, vertex, sink, &toplevel), c.expectedId == 0);
        // A failed linkage raises exactly one error. ASSERT leaves the test here if the list is
        // empty, before raised[0] is indexed.
        ASSERT_EQ(toplevel.raised.size(), c.expectedId == 0 ? 0u : 1u);
        if (c.expectedId != 0) {
            EXPECT_EQ(toplevel.raised[0].id, c.expectedId);
            EXPECT_EQ(toplevel.raised[0].message, c.expectedMessage);
        }
    }
    // The types are checked first: the pair passed the wrong way round.
    const VoreUsage vertex = usageOf("vertex", "mov op, va0");
    const VoreUsage fragment = usageOf("fragment", "mov oc, fc0");
    // Each pair has one wrong slot: two vertex programs break only the first argument (3630), two
    // fragment programs only the second (3631).
    for (const auto& [first, second, id] : {std::tuple{vertex, vertex, 3630}, std::tuple{fragment, fragment, 3631}}) {
        RecordingErrorTarget toplevel;
        VoreErrorSink sink;
        EXPECT_FALSE(checkVoreLinkage(first, second, sink, &toplevel));
        ASSERT_EQ(toplevel.raised.size(), 1u);
        EXPECT_EQ(toplevel.raised[0].id, id);
    }
}

TEST(VoreUsageTest, SwizzleHelpers) {
    // A swizzle holds two bits per component, with x in the lowest pair, so z (2) repeated four
    // times is binary 10101010, or 0xAA.
    EXPECT_EQ(replicateComponent(0), 0x00);
    EXPECT_EQ(replicateComponent(2), 0xAA);
    // Decoded from the lowest pair up: xxxx, yyyy, zzzz, wwww, xyzw, wzyx, yzxw, zxyw and xxww.
    for (uint8_t swizzle : {0x00, 0x55, 0xAA, 0xFF, 0xE4, 0x1B, 0xC9, 0xD2, 0xF0}) EXPECT_TRUE(isNativeSwizzle(swizzle));
    // These are yxxx, xyyy, wyzx and xxzw.
    for (uint8_t swizzle : {0x01, 0x54, 0x27, 0xE0}) EXPECT_FALSE(isNativeSwizzle(swizzle));
    struct NativeCase {
        uint8_t mask;
        uint8_t swizzle;
        uint8_t expected;
    };
    // The result has to agree with the input only in the masked components. 0x19 decodes to yzyx;
    // under mask 0x5 only x and z matter and both read y, so yyyy serves. The full mask leaves no
    // freedom, so the result can still be a swizzle that is not native.
    const NativeCase cases[] = {
        {0x1, 0x01, 0x55},  // x reads y: yyyy
        {0x3, 0x04, 0xE4},  // x, y read x, y: xyzw
        {0x5, 0x19, 0x55},  // x and z read y: yyyy
        {0xF, 0x27, 0x27},  // nothing fits: unchanged
    };
    // The int braces make the uint8_t values print as numbers instead of characters.
    for (const NativeCase& c : cases) EXPECT_EQ(nativeSwizzleFor(c.mask, c.swizzle), c.expected) << int{c.mask} << "/" << int{c.swizzle};
}

}  // namespace
}  // namespace lumio
