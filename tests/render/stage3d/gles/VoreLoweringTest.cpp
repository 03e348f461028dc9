// The lowering pass: the tokens each rule writes, the same results as the program it replaces (on
// the reference machine) under every rule set the translators use, and the ways it fails.
#include "render/stage3d/gles/NativeShaderEncoder.h"
#include "render/stage3d/gles/VoreLowering.h"
#include "tests/render/stage3d/gles/VoreRandomPrograms.h"
#include "tests/render/stage3d/gles/VoreReferenceMachine.h"
#include "tests/render/stage3d/gles/VoreTestPrograms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lumio {
namespace {

using stage3dtest::ReferenceVec4;
using stage3dtest::validProgram;
using stage3dtest::voreProgramText;
using stage3dtest::VoreReferenceMachine;

// Runs assembled programs through lowerVoreProgram and checks the outcome as text and by value.
// The shape table compares the lowered tokens with an expected listing, while the equivalence
// tests run the original and the lowered bytes on two VoreReferenceMachine objects with the same
// inputs and compare their results. An empty `lowered` after a successful call means that nothing
// changed, so the original bytes stand in for it. The pass also clears the conditional varying
// masks of the usage it is given, which is why tests that lower one program several times copy the
// usage each time. The last test covers the calls that must be refused.
struct LoweringShapeCase {
    const char* name;
    const char* mode;
    uint32_t version;
    // Rule bits joined with OR. A row with a single rule shows that rule's tokens with no other
    // rewrite mixed in.
    uint64_t rules;
    const char* source;
    const char* expected;  // the lowered program as text; "" when nothing changes
};

// Why some rewrites hold: sqt of 4 becomes rsq(rcp(4)) = 1 / sqrt(0.25) = 2. seq takes the min of
// both sge directions, so 2 and 2 give min(1, 1) = 1, while 2 and 3 give min(0, 1) = 0. rcp
// ft0.xy, ft0.yx must gather its results in n0: from (2, 4) it should give (0.25, 0.5), but
// writing x straight into t0 would make the second rcp read 0.25 and give 4.
TEST(VoreLoweringShape, EachRuleWritesItsTokens) {
    // In the expected texts n0 and n1 are temporaries the pass adds, x0 is the index register, and
    // l0 is a literal whose x is 0 and y is 1. So sat of 1.7 is min(1.7, 1) and then max(1, 0),
    // which is 1, and sat of -0.4 ends at max(-0.4, 0) = 0. x0 is loaded again once vt0.y has been
    // overwritten, since the value it holds is then stale.
    const LoweringShapeCase cases[] = {
        {"m44 becomes four dot products", "vertex", 1, kGlslVertexLowering, "m44 vt0, va0, vc0\nmov op, vt0",
         "dp4 n0.x, a0, c0\ndp4 n0.y, a0, c1\ndp4 n0.z, a0, c2\ndp4 n0.w, a0, c3\nmov t0, n0\nmov o0, t0\n"},
        {"m33 reads xyz only", "fragment", 1, kGlslFragmentLowering,
         "mov ft1, v0\nm33 ft0.xyz, ft1, fc0\nmov ft0.w, ft1.w\nmov oc, ft0",
         "mov t1, v0\ndp3 n0.x, t1.xyzz, c0.xyzz\ndp3 n0.y, t1.xyzz, c1.xyzz\ndp3 n0.z, t1.xyzz, c2.xyzz\n"
         "mov t0.xyz, n0.xyzz\nmov t0.w, t1.wwww\nmov o0, t0\n"},
        {"m34 through an indirect row base", "vertex", 1, VoreLoweringRule::ExpandMatrix,
         "mov vt0, va0\nm34 vt1.xyz, va1, vc[vt0.x+4]\nmov vt1.w, va1.w\nmov op, vt1",
         "mov t0, a0\ndp4 n0.x, a1, c[t0.x+4]\ndp4 n0.y, a1, c[t0.x+5]\ndp4 n0.z, a1, c[t0.x+6]\nmov t1.xyz, n0.xyzz\n"
         "mov t1.w, a1.wwww\nmov o0, t1\n"},
        {"a varying written only inside a conditional starts at zero", "vertex", 2, kGlslVertexLowering,
         "mov op, va0\nife va0.x, vc0.x\nmov v0, va1\neif",
         "mov v0, l0.xxxx\nmov o0, a0\nife a0.xxxx, c0.xxxx\nmov v0, a1\neif\n"},
        {"nothing to lower", "fragment", 1, kGlslFragmentLowering, "mov oc, v0", ""},
        {"div through a reciprocal", "fragment", 1, VoreLoweringRule::DivideByReciprocal,
         "mov ft1, v0\ndiv ft0, ft1, fc0\nmov oc, ft0", "mov t1, v0\nrcp n0, c0\nmul t0, t1, n0\nmov o0, t0\n"},
        {"sqt through a reciprocal", "fragment", 1, VoreLoweringRule::SquareRootByReciprocal,
         "sqt ft0.xy, v0\nmov ft0.zw, v0\nmov oc, ft0", "rcp n0.xy, v0\nrsq t0.xy, n0\nmov t0.zw, v0\nmov o0, t0\n"},
        {"sat as min and max", "fragment", 1, VoreLoweringRule::SaturateByMinMax, "mov ft1, v0\nsat ft0, ft1\nmov oc, ft0",
         "mov t1, v0\nmov n0, l0.yyyy\nmin n0, t1, n0\nmax t0, n0, l0.xxxx\nmov o0, t0\n"},
        {"neg as a subtraction", "fragment", 1, VoreLoweringRule::NegateBySubtract, "neg ft0, v0\nmov oc, ft0",
         "sub t0, l0.xxxx, v0\nmov o0, t0\n"},
        {"nrm as dp3, rsq, mul", "fragment", 1, VoreLoweringRule::ExpandNormalize,
         "mov ft0, v0\nnrm ft0.xyz, v0\nmov oc, ft0",
         "mov t0, v0\ndp3 n0.x, v0.xyzz, v0.xyzz\nrsq n0.x, n0.xxxx\nmul t0.xyz, n0.xxxx, v0\nmov o0, t0\n"},
        {"seq as two sge and a min", "vertex", 1, VoreLoweringRule::SetEqualByCompare,
         "mov vt0, va0\nseq vt1, vt0, vc0\nmov op, vt1",
         "mov t0, a0\nsge n0, t0, c0\nsge n1, c0, t0\nmin t1, n0, n1\nmov o0, t1\n"},
        {"sne as two slt and a max", "vertex", 1, VoreLoweringRule::SetEqualByCompare,
         "mov vt0, va0\nsne vt1, vt0, vc0\nmov op, vt1",
         "mov t0, a0\nslt n0, t0, c0\nslt n1, c0, t0\nmax t1, n0, n1\nmov o0, t1\n"},
        {"indirect reads load the index register once", "vertex", 1, VoreLoweringRule::LoadIndexRegister,
         "mov vt0, va0\nmov vt1, vc[vt0.y+2]\nadd vt2, vc[vt0.y+3], vt1\nmov vt0.y, va1.x\nadd vt2, vc[vt0.y+3], vt2\nmov op, vt2",
         "mov t0, a0\nmov x0.x, t0.yyyy\nmov t1, c[x0.x+2]\nadd t2, c[x0.x+3], t1\nmov t0.y, a1.xxxx\n"
         "mov x0.x, t0.yyyy\nadd t2, c[x0.x+3], t2\nmov o0, t2\n"},
        {"a scalar operation per component, gathered when it reads its destination", "fragment", 1,
         VoreLoweringRule::ScalarPerComponent, "mov ft0, v0\nrcp ft0.xy, ft0.yx\nmov oc, ft0",
         "mov t0, v0\nrcp n0.x, t0.yyyy\nrcp n0.y, t0.xxxx\nmov t0.xy, n0\nmov o0, t0\n"},
        {"two attribute sources", "vertex", 1, VoreLoweringRule::AttributePair, "add vt0, va0, va1\nmov op, vt0",
         "mov n0, a0\nadd t0, n0, a1\nmov o0, t0\n"},
        {"an output written by an operation", "fragment", 1, VoreLoweringRule::OutputThroughTemporary,
         "mov ft0, v0\nadd oc, ft0, fc0", "mov t0, v0\nadd n0, t0, c0\nmov o0, n0\n"},
        {"alpha from a second texture", "fragment", 1, kGlslFragmentLowering | VoreLoweringRule::AlphaSplit,
         "tex ft0, v0, fs0 <2d,dxt5,nearest>\nmov oc, ft0",
         "tex n0, v0, s0\nmov n0.w, n0.yyyy\ntex n0.xyz, v0, s0\nmov t0, n0\nmov o0, t0\n"},
        {"opaque compressed texture", "fragment", 1, VoreLoweringRule::CompressedOpaque,
         "tex ft0.xy, v0, fs0 <2d,dxt1,nearest>\nmov ft0.zw, v0\nmov oc, ft0",
         "tex n0, v0, s0\nmov n0.w, l0.yyyy\nmov t0.xy, n0\nmov t0.zw, v0\nmov o0, t0\n"},
        {"tex into part of a register", "fragment", 1, VoreLoweringRule::TexturePartialMask,
         "tex ft0.xy, v0, fs0 <2d,nearest>\nmov ft0.zw, v0\nmov oc, ft0",
         "tex n0, v0, s0\nmov t0.xy, n0\nmov t0.zw, v0\nmov o0, t0\n"},
        {"tex with swizzled coordinates", "fragment", 1, VoreLoweringRule::TextureCoordinateSwizzle,
         "tex ft0, v0.yxzw, fs0 <2d,nearest>\nmov oc, ft0", "mov n0, v0.yxzw\ntex t0, n0, s0\nmov o0, t0\n"},
        {"kil through an internal temporary", "fragment", 1, VoreLoweringRule::KilOnInternalTemporary,
         "kil v0.y\nmov oc, v0", "mov n0, v0.yyyy\nkil n0.xxxx\nmov o0, v0\n"},
        {"depth from a vector read", "fragment", 2, VoreLoweringRule::DepthScalar, "mov oc, v0\nadd od.x, v0, v1",
         "mov o0, v0\nadd n0.x, v0, v1\nmov d0.x, n0.xxxx\n"},
        {"non-native swizzles", "fragment", 1, VoreLoweringRule::NativeSwizzles,
         "mov ft0, v0.yxwz\nadd ft0.xy, v0, v1.yyzw\nmov oc, ft0",
         "mov n0.x, v0.yyyy\nmov n0.y, v0.xxxx\nmov n0.z, v0.wwww\nmov n0.w, v0.zzzz\nmov t0, n0\n"
         "add t0.xy, v0, v1.yyyy\nmov o0, t0\n"},
    };
    for (const LoweringShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        stage3dtest::ValidProgram program = validProgram(c.mode, c.source, c.version);
        std::vector<uint8_t> lowered;
        // program.usage itself is passed here, not a copy, so that the check of its masks below
        // sees what the pass did. Each row assembles its own program, so the change does not carry
        // over.
        ASSERT_TRUE(lowerVoreProgram(program.bytes.data(), program.bytes.size(), c.rules, lowered, program.usage));
        // For the row with nothing to lower, `lowered` stays empty and its text is the empty
        // string.
        EXPECT_EQ(voreProgramText(lowered), c.expected);
        EXPECT_EQ(program.usage.conditionalVaryings, (std::array<uint8_t, 10>{})) << "the masks are consumed";
    }
}

// Deterministic inputs that avoid the edges of the functions under test (no zero divisors, no
// equal components by accident).
void fillLoweringInputs(VoreReferenceMachine& machine) {
    // The remainder runs from 0 to 10, so x, y and w lie between 0.25 and 5.25, and z, lowered by
    // 1.5, between -1.25 and 3.75. The steps of 0.5 from 0.25 never reach zero, which keeps
    // constants usable as divisors. For example, i = 1 and c = 2 give 13 % 11 = 2 and 0.25 + 1 -
    // 1.5 = -0.25.
    for (std::size_t i = 0; i < machine.constants.size(); ++i) {
        for (std::size_t c = 0; c < 4; ++c) machine.constants[i][c] = 0.25f + 0.5f * static_cast<float>((i * 7 + c * 3) % 11) - 1.5f * static_cast<float>(c == 2);
    }
    // Values from 0.3 to 1.5, all positive, so roots, logarithms and powers of an attribute are
    // defined. For i = 1 and c = 3 the remainder is 8 % 7 = 1 and the value 0.5.
    for (std::size_t i = 0; i < machine.attributes.size(); ++i) {
        for (std::size_t c = 0; c < 4; ++c) machine.attributes[i][c] = 0.3f + 0.2f * static_cast<float>((i * 5 + c) % 7);
    }
    // Values from -0.6 to 2.2 with both signs and none at zero, so saturating, negating and kil
    // all have something to act on.
    for (std::size_t i = 0; i < machine.varyings.size(); ++i) {
        for (std::size_t c = 0; c < 4; ++c) machine.varyings[i][c] = -0.6f + 0.35f * static_cast<float>((i * 3 + c * 2) % 9);
    }
    // Must come after the loop, which would overwrite it. With these values vc[vt0.x+3] reads
    // constant 5, vc[vt0.y+5] constant 6, and the m44 based at vt0.w+1 the rows 4 to 7.
    machine.constants[9] = {2.0f, 1.0f, 0.0f, 3.0f};  // index values for the indirect reads
    // The result depends on the sampler number and on both coordinates, so a rewrite that reads
    // another sampler or swaps x and y shows up in the output. Sampler 1 at (0.5, 0.4) gives (1.5,
    // 0.2, 0.1, 0.75).
    machine.sample = [](uint32_t number, const ReferenceVec4& at, uint64_t) {
        return ReferenceVec4{at[0] + static_cast<float>(number), at[1] * 0.5f, at[0] - at[1], 0.75f};
    };
}

bool loweredResultsAgree(const VoreReferenceMachine& a, const VoreReferenceMachine& b) {
    const auto near = [](const ReferenceVec4& x, const ReferenceVec4& y) {
        for (std::size_t c = 0; c < 4; ++c) {
            // The tolerance is absolute below 1 and relative above it: 0.2 may be off by 0.0001
            // and 50 by 0.005. Rewrites such as a division through a reciprocal round differently,
            // so exact equality would be too strict.
            if (std::fabs(x[c] - y[c]) > 1e-4f * std::max(1.0f, std::fabs(x[c]))) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < a.outputs.size(); ++i) {
        if (!near(a.outputs[i], b.outputs[i])) return false;
    }
    for (std::size_t i = 0; i < a.varyings.size(); ++i) {
        if (!near(a.varyings[i], b.varyings[i])) return false;
    }
    return a.discarded == b.discarded && std::fabs(a.depth - b.depth) < 1e-5f;
}

// Holds no rules, since each row runs under each of the rule sets in the test.
struct EquivalenceCase {
    const char* name;
    const char* mode;
    uint32_t version;
    const char* source;
};

TEST(VoreLoweringEquivalence, LoweredProgramsComputeTheSame) {
    const EquivalenceCase cases[] = {
        {"vertex arithmetic", "vertex", 1,
         "mov vt0, va0\ndiv vt1, vt0, vc1\nsqt vt2, vt1.yzxw\nmul vt2, vt2, vc2\nsat vt3, vt2\nneg vt3.xy, vt3.yx\n"
         "add vt3, vt3, va1\npow vt4, vt0.yxzw, vc3\nrcp vt5, vt4.zzwx\nlog vt6.xz, vt5\nexp vt6.yw, vt5.wy\n"
         "add vt4, vt4, vt6\nmov v0, vt3\nmov v1, vt4\nmov op, va0"},
        {"vertex matrices and normalise", "vertex", 1,
         "m44 vt0, va0, vc4\nm33 vt1.xyz, va1, vc10\nm34 vt2.xyz, va0, vc20\nmov vt1.w, va1.w\nmov vt2.w, va0.w\n"
         "nrm vt3.xyz, vt1\nmov vt3.w, vt2.x\ncrs vt4.xyz, vt2, vt1.yzxw\nmov vt4.w, vt0.w\nm44 vt0, vt0, vc4\n"
         "mov v0, vt3\nmov v1, vt4\nmov v2, vt0\nmov op, vt0"},
        {"vertex sets and indirect reads", "vertex", 1,
         "mov vt0, vc9\nmov vt1, vc[vt0.x+3]\nadd vt1, vc[vt0.y+5], vt1\nseq vt2, vt1, vc7\nsne vt3, va0, vc7\n"
         "sge vt4, va1, vc3\nslt vt5, vc3, va1\nadd vt2, vt2, vt3\nadd vt4, vt4, vt5\nm44 vt6, va0, vc[vt0.w+1]\n"
         "mov v0, vt2\nmov v1, vt4\nmov v2, vt6\nmov v3, vt1\nmov op, va0"},
        {"fragment arithmetic", "fragment", 1,
         "mov ft0, v0\nmul ft1, v0, v1\nmin ft2, ft1, fc0\nmax ft2, ft2, v2.wzyx\nfrc ft3, ft2\nabs ft4, v1\n"
         "rsq ft5, ft4.yxzw\nsin ft6.xy, v0\ncos ft6.zw, v1.xxzy\ndp3 ft7, v0, v1\ndp4 ft7.y, v0, v2\n"
         "add ft0, ft3, ft5\nadd ft0, ft0, ft6\nadd ft0, ft0, ft7\nmov oc, ft0"},
        {"fragment texture, kil and swizzles", "fragment", 1,
         "tex ft0, v0, fs0 <2d,nearest>\ntex ft1.xy, v1.yxzw, fs1 <2d,linear>\nmov ft1.zw, v2.wzxy\n"
         "kil ft1.w\nsub ft2, ft0, ft1.yzwx\nmov oc, ft2"},
        {"fragment conditionals", "fragment", 2,
         "mov ft0, v0\nifg v0.x, v1.x\nmov ft0, v1.zyxw\nels\nadd ft0, v0, v1\neif\nife ft0.y, fc1.y\nmov ft0.w, fc2.x\neif\n"
         "slt ft1, ft0, v2\nseq ft2, ft0, ft0.xxxx\nadd ft0, ft1, ft2\nmov oc, ft0"},
        {"vertex writing varyings inside conditionals", "vertex", 2,
         "mov op, va0\nifl va0.x, vc0.x\nmov v0, va1\nels\nmov v1, va0\neif\nmov v2, va1"},
        {"fragment depth", "fragment", 2, "mov oc, v0\nadd od.x, v0, v1.y"},
    };
    // One mask per stage, because the translators use different rules for vertex and fragment
    // programs; the mode of the case picks which of the two applies.
    struct RuleSet {
        const char* name;
        uint64_t vertex;
        uint64_t fragment;
    };
    // The last set leaves out the format rules because they change the value of a texture read on
    // purpose: the shape table shows the alpha split taking w from y, and the opaque rule setting
    // w to 1, where the sampler here returns 0.75.
    const RuleSet ruleSets[] = {
        {"GLSL", kGlslVertexLowering, kGlslFragmentLowering},
        {"native baseline", kNativeVertexLowering, kNativeFragmentLowering},
        {"native constrained", kNativeVertexLowering | kNativeConstrainedVertexLowering,
         kNativeFragmentLowering | kNativeConstrainedFragmentLowering},
        {"every rule but the format rules", ~uint64_t{0} & ~(VoreLoweringRule::CompressedOpaque | VoreLoweringRule::AlphaSplit |
                                                              VoreLoweringRule::SingleChannelFormats),
         ~uint64_t{0} & ~(VoreLoweringRule::CompressedOpaque | VoreLoweringRule::AlphaSplit | VoreLoweringRule::SingleChannelFormats)},
    };
    for (const EquivalenceCase& c : cases) {
        stage3dtest::ValidProgram program = validProgram(c.mode, c.source, c.version);
        // Wrapped in a string so that the characters are compared and not the two pointers.
        const bool vertex = std::string(c.mode) == "vertex";
        for (const RuleSet& rules : ruleSets) {
            SCOPED_TRACE(std::string(c.name) + " under " + rules.name);
            // Taken afresh for each rule set. With one shared copy the first set would clear the
            // conditional varying masks, and later sets would no longer know which varyings must
            // start at zero.
            VoreUsage usage = program.usage;
            std::vector<uint8_t> lowered;
            ASSERT_TRUE(lowerVoreProgram(program.bytes.data(), program.bytes.size(), vertex ? rules.vertex : rules.fragment,
                                         lowered, usage));
            // A reference to one of two vectors that both live until the end of this pass of the
            // loop, so no bytes are copied.
            const std::vector<uint8_t>& result = lowered.empty() ? program.bytes : lowered;
            VoreReferenceMachine original;
            VoreReferenceMachine rewritten;
            fillLoweringInputs(original);
            fillLoweringInputs(rewritten);
            // For a vertex program the varyings are results, so they must not keep the input
            // values filled in above. In the case with conditionals, va0.x is 0.3 and vc0.x is
            // 0.25, so ifl takes the else branch and never writes v0. The lowered program sets v0
            // to zero at its start, and only a cleared original agrees with that; the filled value
            // would have been -0.6.
            if (vertex) original.varyings = rewritten.varyings = {};  // a vertex program starts with none
            ASSERT_TRUE(original.run(program.bytes));
            // Run in full from its own machine, so that nothing the original run wrote can hide a
            // missing write.
            ASSERT_TRUE(rewritten.run(result)) << voreProgramText(result);
            EXPECT_TRUE(loweredResultsAgree(original, rewritten)) << voreProgramText(result);
        }
    }
}

// The results of two runs, leaving out components too large or not finite to compare.
bool loweredResultsAgreeWhereComparable(const VoreReferenceMachine& a, const VoreReferenceMachine& b, std::string& report) {
    const auto compare = [&report](const char* what, std::size_t index, const ReferenceVec4& x, const ReferenceVec4& y) {
        for (std::size_t c = 0; c < 4; ++c) {
            // Only the original's value decides whether a component is left out. If the original
            // is finite and small but the lowered program gives infinity, the next check still
            // reports it.
            if (!std::isfinite(x[c]) || std::fabs(x[c]) > 1e3f) continue;
            // Ten times looser than in the fixed cases, as errors add up over a chain of random
            // operations: 500 may differ by 0.5, and values below 1 by 0.001.
            if (std::fabs(x[c] - y[c]) > 1e-3f * std::max(1.0f, std::fabs(x[c]))) {
                // Comparison stops at the first difference, so the report names one register and
                // component, with the original's value first.
                report = std::string(what) + std::to_string(index) + " component " + std::to_string(c) + ": " +
                         std::to_string(x[c]) + " against " + std::to_string(y[c]);
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < a.outputs.size(); ++i) {
        if (!compare("output ", i, a.outputs[i], b.outputs[i])) return false;
    }
    for (std::size_t i = 0; i < a.varyings.size(); ++i) {
        if (!compare("varying ", i, a.varyings[i], b.varyings[i])) return false;
    }
    // Reached only when the registers agree. Depth is not compared, as the random fragment
    // programs write no depth output.
    if (a.discarded != b.discarded) report = "discard differs";
    return a.discarded == b.discarded;
}

// Up to 300 seeds, two stages and four rule sets, so 2400 comparisons. The same seed gives the
// same program again with the same standard library, which makes a failure repeatable.
TEST(VoreLoweringEquivalence, RandomProgramsComputeTheSameUnderEveryRuleSet) {
    const uint64_t formatRules = VoreLoweringRule::CompressedOpaque | VoreLoweringRule::AlphaSplit | VoreLoweringRule::SingleChannelFormats;
    // The first entry of each pair is for vertex programs and the second for fragment programs;
    // the index below depends on that order.
    const uint64_t ruleSets[][2] = {
        {kGlslVertexLowering, kGlslFragmentLowering},
        {kNativeVertexLowering, kNativeFragmentLowering},
        {kNativeVertexLowering | kNativeConstrainedVertexLowering, kNativeFragmentLowering | kNativeConstrainedFragmentLowering},
        {~formatRules, ~formatRules},
    };
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        for (bool fragment : {false, true}) {
            // Odd seeds give version 2 and even seeds version 1. The generator writes conditionals
            // only from version 2 on, so half of the seeds can contain them.
            const uint32_t version = 1 + seed % 2;
            const std::string source = stage3dtest::RandomVoreProgram(seed, fragment, true, version).text();
            // Puts the assembly text into each failure message, so that a failing program can be
            // read without running the generator.
            SCOPED_TRACE(source);
            stage3dtest::ValidProgram program = validProgram(fragment ? "fragment" : "vertex", source, version);
            // Run once per program and then only read, so the four rule sets are all measured
            // against the same results.
            VoreReferenceMachine original;
            fillLoweringInputs(original);
            if (!fragment) original.varyings = {};
            ASSERT_TRUE(original.run(program.bytes));
            for (const auto& rules : ruleSets) {
                // A fresh copy again, since lowering clears the masks in it.
                VoreUsage usage = program.usage;
                std::vector<uint8_t> lowered;
                if (!lowerVoreProgram(program.bytes.data(), program.bytes.size(), rules[fragment ? 1 : 0], lowered, usage)) {
                    // Only moving a conditional tex's coordinates may fail: the rewrite is refused.
                    EXPECT_NE(source.find("tex"), std::string::npos);
                    // Skips this rule set alone; the remaining ones still run on the same program.
                    continue;
                }
                const std::vector<uint8_t>& result = lowered.empty() ? program.bytes : lowered;
                VoreReferenceMachine rewritten;
                fillLoweringInputs(rewritten);
                // The same clearing as for the original, since unwritten varyings would otherwise
                // differ by their input values.
                if (!fragment) rewritten.varyings = {};
                ASSERT_TRUE(rewritten.run(result));
                std::string report;
                EXPECT_TRUE(loweredResultsAgreeWhereComparable(original, rewritten, report)) << report << "\n" << voreProgramText(result);
            }
        }
    }
}

// Covers two kinds of refusal: a pass number beyond the limit, which fails before the rules
// matter, and a rewrite whose result does not pass validation.
TEST(VoreLoweringFailure, RefusedPassesAndRewritesThatDoNotValidate) {
    stage3dtest::ValidProgram program = validProgram("fragment", "mov ft0, v0\nadd oc, ft0, fc0");
    // Starts with bytes in it, so that the check for emptiness below proves the refused call
    // cleared them.
    std::vector<uint8_t> lowered{1, 2, 3};
    // The last argument is the pass number, and the limit is inclusive: kVoreLastLoweringPass is
    // accepted by the next call with the same program and rules, and one more is refused.
    EXPECT_FALSE(lowerVoreProgram(program.bytes.data(), program.bytes.size(), kGlslFragmentLowering, lowered, program.usage,
                                  kVoreLastLoweringPass + 1));
    EXPECT_TRUE(lowered.empty());
    EXPECT_TRUE(lowerVoreProgram(program.bytes.data(), program.bytes.size(), kGlslFragmentLowering, lowered, program.usage,
                                 kVoreLastLoweringPass))
        << "the last pass may still find nothing to change";

    // Inside a conditional a tex must read a varying: moving swizzled coordinates into a
    // temporary first makes a program the internal validation refuses.
    stage3dtest::ValidProgram conditional = validProgram(
        "fragment", "mov ft0, v1\nifg v0.x, v1.x\ntex ft0, v0.yxzw, fs0 <2d,nearest>\neif\nmov oc, ft0", 2);
    // The swizzled varying v0.yxzw would be copied into n0 and the tex would then read a temporary
    // inside the ifg, which is not allowed there.
    EXPECT_FALSE(lowerVoreProgram(conditional.bytes.data(), conditional.bytes.size(),
                                  VoreLoweringRule::TextureCoordinateSwizzle, lowered, conditional.usage));
    // The same program is accepted under the GLSL rules, which shows that the refusal came from
    // the coordinate rewrite and not from the program itself.
    EXPECT_TRUE(lowerVoreProgram(conditional.bytes.data(), conditional.bytes.size(), kGlslFragmentLowering, lowered,
                                 conditional.usage));
}

}  // namespace
}  // namespace lumio
