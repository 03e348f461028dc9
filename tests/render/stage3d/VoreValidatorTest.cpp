// The VORE validator on assembled programs, good and bad: every error with its arguments and
// token number, the limits rows, written-component tracking through conditional blocks, and the
// sampler rules.
#include "render/stage3d/VoreValidator.h"
#include "tests/render/stage3d/Stage3DTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumio {
namespace {

using stage3dtest::assembleOrFail;
using stage3dtest::RecordingErrorTarget;

// One byte changed after assembly: the offset counts from the start of the first token (the
// header's bytes lie before it).
struct BytePatch {
    // May be negative to reach back into the seven-byte header: -6 lands on byte 1, part of the
    // version, which the row "ife at version 1" changes from 2 to 1.
    int tokenOffset;
    uint8_t value;
};

// The version goes to the assembler and the level to the validator. An empty expectedMessage means
// that the text is not compared.
struct ValidationCase {
    const char* name;
    const char* mode;
    uint32_t version;
    uint32_t level;
    // Lifts the register ranges of the assembler only, so that operands such as fs8 or vc128
    // assemble and it is the validator that rejects them.
    bool ignoreLimits;
    std::string source;
    // Applied in order after assembly. A patch replaces a whole byte, so where a byte packs two
    // fields it has to give both.
    std::vector<BytePatch> patches;
    int32_t expectedId;  // 0: valid
    std::string expectedMessage;
};

// An id of 0 with an empty message means that no error reached the target.
struct ValidationOutcome {
    bool valid;
    int32_t id;
    std::string message;
};

// Runs one row in user mode and reports the first error raised. Validity is returned apart from
// the id, so a failure that raises nothing, or an error beside a true result, shows up in the
// test.
ValidationOutcome validateCase(const ValidationCase& c) {
    std::vector<uint8_t> bytes = assembleOrFail(c.mode, c.source, c.version, c.ignoreLimits);
    for (const BytePatch& patch : c.patches) {
        // Seven header bytes come before the first token, so {kSrc1 + 4, 7} writes 7 to byte 19 of
        // the program. The sum is made as a signed int before the cast, which is what lets a
        // negative offset work, and at() throws if the position lies outside the program.
        bytes.at(static_cast<std::size_t>(7 + patch.tokenOffset)) = patch.value;
    }
    RecordingErrorTarget toplevel;
    VoreErrorSink sink;
    const bool valid = validateVoreProgram(bytes.data(), bytes.size(), false, c.level, sink, &toplevel, c.mode);
    if (toplevel.raised.empty()) return {valid, 0, {}};
    return {valid, toplevel.raised.front().id, toplevel.raised.front().message};
}

std::string repeatLines(const std::string& line, int count) {
    std::string text;
    for (int index = 0; index < count; ++index) text += line + "\n";
    return text;
}

// Being a std::string, it can be joined to a literal with + in the table. Some messages come
// without this prefix, among them those for 3725, 3689 and 3701.
const std::string kFailed = "VORE validation failed: ";
// Offsets inside a token: destination at 4, source 1 at 8, source 2 at 16.
constexpr int kDest = 4;
// A source operand takes eight bytes. As the patches use them, byte 2 belongs to the offset, byte
// 4 is the register type, byte 5 the type of the index register, and the top bit of byte 7 marks
// an indirect read. In the four-byte destination, byte 2 is the write mask and byte 3 the register
// type.
constexpr int kSrc1 = 8;
// For a sampler, the last two bytes of this operand pack two fields each. Byte 6 has the wrap mode
// in its high four bits and the special flags in the low four; byte 7 has the filter high and the
// mipmap mode low. So 0x60 in byte 7 is filter 6 with mipmap 0, and 0x03 is filter 0 with mipmap
// 3.
constexpr int kSrc2 = 16;

// The table is built on the first call and kept, so the returned reference stays valid. Since only
// the first error is compared, a new row should hold a single fault, or its id will depend on the
// order of the validator's checks. A program need not write its output to pass here: the 200-token
// row writes only ft0. Output coverage is checked by checkVoreLinkage, which raises 3634 for a
// colour output left unwritten.
const std::vector<ValidationCase>& validationCases() {
    // Several rows stand on either side of a limit. At level 1, 200 tokens pass and 201 fail; four
    // nested ifs pass and a fifth fails at token 5; vt7 fails at level 0 and passes at level 1. An
    // m44 at vc125 reads four rows, vc125 to vc128, so it raises the same 3659 as a plain read of
    // vc128. Equal sources pass for sge at version 1 but raise 3758 for ife at version 2.
    static const std::vector<ValidationCase> cases = {
        // Good programs.
        {"one mov", "fragment", 1, 1, false, "mov oc, v0", {}, 0, ""},
        {"vertex transform", "vertex", 1, 0, false, "m44 op, va0, vc0\nmov v0, va1", {}, 0, ""},
        {"mov from a constant", "fragment", 1, 1, false, "mov oc, fc0", {}, 0, ""},
        {"four nested ifs", "fragment", 2, 2, false,
         "ife v0.x, fc0.x\nine v0.y, fc0.y\nifg v0.z, fc0.z\nifl v0.w, fc0.w\nmov ft0, v0\neif\neif\neif\neif\nmov oc, v0",
         {}, 0, ""},
        {"version 0 at level 0", "fragment", 0, 0, false, "mov oc, v0", {}, 0, ""},
        {"nrm with xyz", "fragment", 1, 1, false, "mov ft1, v0\nnrm ft0.xyz, ft1", {}, 0, ""},
        {"tex twice, special flags differ", "fragment", 1, 1, false,
         "tex ft0, v0, fs0 <2d,linear,mipnone,clamp>\ntex ft1, v0, fs0 <2d,linear,mipnone,clamp,ignoresampler>", {}, 0, ""},
        {"instance id read in a vertex program", "vertex", 1, 1, false, "mov vt0, va0\nmov op, vt0",
         {{kSrc1 + 4, 7}}, 0, ""},
        {"vertex sampler 3 at level 5", "vertex", 4, 5, false, "tld vt0, va0, fs3 <2d,nearest>", {}, 0, ""},

        // The header.
        {"version above 4", "fragment", 5, 5, false, "mov oc, v0", {}, 3617, kFailed + "Bad VORE version for fragment program. Current version is 4."},
        {"version 2 at level 1", "fragment", 2, 1, false, "mov oc, v0", {}, 3725,
         "The requested VORE version (2) is not valid under the Context3D profile. For example VORE version 2 requires standard profile."},
        {"version 3 at level 3", "vertex", 3, 3, false, "mov op, va0", {}, 3725, ""},
        {"version 4 at level 4", "vertex", 4, 4, false, "mov op, va0", {}, 3725, ""},

        // Opcodes.
        {"opcode out of range", "fragment", 1, 1, false, "mov oc, v0", {{0, 47}}, 3620,
         kFailed + "Invalid opcode, value out of range: 47 at token 1 of fragment program."},
        {"sgn is not implemented", "fragment", 1, 1, false, "mov ft1, v0\nsgn ft0, ft1", {}, 3621,
         kFailed + "Invalid opcode, sgn is not implemented in this version at token 2 of fragment program."},
        {"kil in a vertex program", "vertex", 1, 1, false, "mov op, va0", {{0, 39}}, 3622,
         kFailed + "Opcode kil only allowed in fragment programs at token 1 of vertex program."},
        {"ife at version 1", "fragment", 2, 1, false, "ife v0.x, fc0.x\nmov ft0, v0\neif", {{-6, 1}}, 3726, ""},
        {"tld in a fragment program", "fragment", 1, 1, false, "tex ft0, v0, fs0 <2d,nearest>", {{0, 46}}, 3803,
         kFailed + "Opcode tld only allowed in vertex programs at token 1 of fragment program."},
        {"tld below version 4", "vertex", 3, 5, false, "tld vt0, va0, fs0 <2d,nearest>", {}, 3805,
         kFailed + "Vertex Texture Fetch is supported in Vore version 4 and above."},
        {"201 tokens at level 1", "fragment", 1, 1, false, repeatLines("mov ft0, v0", 201), {}, 3629,
         kFailed + "Too many tokens (201) for fragment program."},
        {"200 tokens at level 1", "fragment", 1, 1, false, repeatLines("mov ft0, v0", 200), {}, 0, ""},

        // Operand pairing.
        {"rcp of a constant", "fragment", 1, 1, false, "rcp ft0, fc0", {}, 3625,
         kFailed + "Bad VORE source operands. Both are constants (this must be precomputed) at token 1 of fragment program."},
        {"add of two constants", "vertex", 1, 1, false, "add vt0, vc0, vc1", {}, 3625, ""},
        {"ife of two indirect reads", "vertex", 2, 2, false, "ife vc[va0.x+0].x, vc[va1.x+0].x\nmov vt0, va0\neif", {}, 3626,
         kFailed + "Opcode ife, both operands are indirect reads at token 1 of vertex program."},
        {"m44 with a swizzled matrix", "vertex", 1, 1, false, "m44 op, va0, vc0.xxxx", {}, 3689,
         "You can not swizzle second operand for m44 at token 1 of vertex program."},
        {"condition on equal sources", "fragment", 2, 2, false, "ife v0.x, v0.x\nmov ft0, v0\neif", {}, 3758,
         kFailed + "Conditional source are exactly the same, condition is constant. At token 1 of fragment program."},
        {"equal set sources below row 2", "fragment", 1, 1, false, "sge ft0, v0, v0", {}, 0, ""},

        // Blocks.
        {"eif without if", "fragment", 2, 2, false, "mov ft0, v0\neif", {}, 3623,
         kFailed + "Block nesting underflow - EIF without opening IF condition. At token 2 of fragment program."},
        {"five nested ifs", "fragment", 2, 2, false, repeatLines("ife v0.x, fc0.x", 5), {}, 3624,
         kFailed + "Block nesting overflow. Too many nested IF blocks. At token 5 of fragment program."},
        {"els without if", "fragment", 2, 2, false, "els", {}, 3752, kFailed + "Broken else chain."},
        {"second els", "fragment", 2, 2, false, "ife v0.x, fc0.x\nmov ft0, v0\nels\nmov ft0, v0\nels", {}, 3752, ""},
        {"empty if", "fragment", 2, 2, false, "ife v0.x, fc0.x\neif", {}, 3748, kFailed + "Empty conditional branch in VORE of fragment program."},
        {"empty else", "fragment", 2, 2, false, "ife v0.x, fc0.x\nmov ft0, v0\nels\neif", {}, 3748, ""},
        {"open block at the end", "fragment", 2, 2, false, "ife v0.x, fc0.x\nmov ft0, v0", {}, 3739,
         kFailed + "Open conditional block at end of fragment program."},
        {"output inside a conditional", "fragment", 2, 2, false, "ife v0.x, fc0.x\nmov oc, v0\neif", {}, 3751,
         kFailed + "Output registers can not be written inside conditionals."},
        {"ddx inside a conditional", "fragment", 2, 2, false, "ife v0.x, fc0.x\nddx ft0, v0\neif", {}, 3742,
         kFailed + "DDX and DDY opcodes are not allowed inside conditional blocks. At token 2 of fragment program."},
        {"tex on computed coordinates in a conditional", "fragment", 2, 2, false,
         "mov ft1, v0\nife v0.x, fc0.x\ntex ft0, ft1, fs0 <2d,nearest>\neif", {}, 3741,
         kFailed + "TEX instructions in an if block can not use computed texture coordinates. Either use interpolated texture coordinates or use the TED instruction instead. At token 3 of fragment program."},
        {"colour output written twice", "fragment", 1, 1, false, "mov oc, v0\nmov oc, v0", {}, 3744,
         kFailed + "Color output written to multiple times. At token 2 of fragment program."},
        {"vertex output written twice", "vertex", 1, 1, false, "mov op, va0\nmov op, va0", {}, 0, ""},

        // Destinations.
        {"kil with a destination", "fragment", 1, 1, false, "kil v0.x", {{kDest, 1}}, 3627,
         kFailed + "Opcode kil destination operand must be all zero at token 1 of fragment program."},
        {"nrm with xy", "fragment", 1, 1, false, "mov ft1, v0\nnrm ft0.xy, ft1", {}, 3628,
         kFailed + "The destination operand for the nrm instruction must mask w (use .xyz or less) at token 2 of fragment program."},
        {"write a sampler", "fragment", 1, 1, false, "mov fs0, v0", {}, 3649,
         kFailed + "Sampler registers can not be written to for destination operand at token 1 of fragment program."},
        {"write a varying in a fragment program", "fragment", 1, 1, false, "mov v0, v0", {}, 3650, ""},
        {"write an attribute", "vertex", 1, 1, false, "mov va0, va1", {}, 3651, ""},
        {"write a constant", "vertex", 1, 1, false, "mov vc0, va0", {}, 3652, ""},
        {"zero write mask", "fragment", 1, 1, false, "mov ft0, v0", {{kDest + 2, 0}}, 3653, ""},
        {"reserved destination type bit", "fragment", 1, 1, false, "mov ft0, v0", {{kDest + 3, 0x12}}, 3654, ""},
        {"unknown destination type", "fragment", 1, 1, false, "mov ft0, v0", {{kDest + 3, 8}}, 3655, ""},
        {"masked colour output", "fragment", 1, 1, false, "mov oc.xyz, v0", {}, 3701,
         "The output color register can not use a write mask. All components must be written."},
        {"depth output masked xy", "fragment", 2, 3, false, "mov fd.xy, v0", {}, 3756,
         kFailed + "Depth output must set only x as a write mask. At token 1 of fragment program."},
        {"depth output beyond the limit", "fragment", 2, 2, false, "mov fd.x, v0", {}, 3749, ""},
        {"depth output in a vertex program", "vertex", 1, 1, false, "mov op, va0", {{kDest + 3, 6}}, 3750,
         kFailed + "Depth output register is only available in fragment programs."},
        {"write the instance id", "vertex", 1, 1, false, "mov vt0, va0", {{kDest + 3, 7}}, 3786, ""},

        // Sources.
        {"unused operand not zero", "fragment", 1, 1, false, "mov ft0, v0", {{kSrc2, 1}}, 3636,
         kFailed + "Unused operand is not set to zero for source operand 2 at token 1 of fragment program."},
        {"sampler in a vertex program at level 4", "vertex", 3, 4, false, "tld vt0, va0, fs0 <2d,nearest>", {}, 3637, ""},
        {"sampler as first source", "fragment", 1, 1, false, "mov ft0, fs0", {}, 3638, ""},
        {"indirect read in a fragment program", "fragment", 1, 1, false, "mov ft0, fc0", {{kSrc1 + 7, 0x80}}, 3639, ""},
        {"indirect read of an attribute", "vertex", 1, 1, false, "mov vt0, va0", {{kSrc1 + 7, 0x80}}, 3640, ""},
        {"indirect texture coordinate", "vertex", 4, 5, false, "tld vt0, vc[va0.x+0], fs0 <2d,nearest>", {}, 3641, ""},
        {"indirect through an output", "vertex", 1, 1, false, "mov vt0, vc[vo.x+0]", {}, 3642, ""},
        {"direct read with an offset", "fragment", 1, 1, false, "mov ft0, v0", {{kSrc1 + 2, 4}}, 3643, ""},
        {"varying read in a vertex program", "vertex", 1, 1, false, "mov op, v0", {}, 3644, ""},
        {"attribute read in a fragment program", "fragment", 1, 1, false, "mov ft0, v0", {{kSrc1 + 4, 0}}, 3645, ""},
        {"output read", "vertex", 1, 1, false, "mov op, va0\nmov vt0, op", {}, 3646, ""},
        {"temporary never written", "fragment", 1, 1, false, "mov ft0, ft1", {}, 3647,
         kFailed + "Temporary register read without being written to for source operand 1 at token 1 of fragment program."},
        {"temporary component never written", "fragment", 1, 1, false, "mov ft1.x, v0\nmov ft0, ft1.y", {}, 3648, ""},
        {"temporary read as written", "fragment", 1, 1, false, "mov ft1.xy, v0\nmov ft0, ft1.xy", {}, 0, ""},
        {"sampler index out of bounds", "fragment", 1, 1, true, "tex ft0, v0, fs8 <2d,nearest>", {}, 3656, ""},
        {"vertex sampler 4 at level 5", "vertex", 4, 5, true, "tld vt0, va0, fs4 <2d,nearest>", {}, 3656, ""},
        {"varying out of bounds", "fragment", 1, 1, true, "mov ft0, v8", {}, 3657, ""},
        {"attribute out of bounds", "vertex", 1, 1, true, "mov vt0, va8", {}, 3658, ""},
        {"vertex constant out of bounds", "vertex", 1, 1, true, "mov vt0, vc128", {}, 3659, ""},
        {"matrix rows out of bounds", "vertex", 1, 1, true, "m44 op, va0, vc125", {}, 3659, ""},
        {"fragment output out of bounds", "fragment", 1, 1, true, "mov fo1, v0", {}, 3660, ""},
        {"temporary 7 at level 0", "vertex", 1, 0, false, "mov vt7, va0", {}, 3661, ""},
        {"temporary 7 at level 1", "vertex", 1, 1, false, "mov vt7, va0", {}, 0, ""},
        {"cube sampler that repeats", "fragment", 1, 1, false, "tex ft0, v0, fs0 <cube,repeat>", {}, 3662, ""},
        {"sampler dimension 3d", "fragment", 1, 1, false, "tex ft0, v0, fs0 <3d>", {}, 3664,
         kFailed + "Unknown sampler dimension 2 for source operand 2 at token 1 of fragment program."},
        {"sampler filter 6", "fragment", 1, 1, false, "tex ft0, v0, fs0 <2d>", {{kSrc2 + 7, 0x60}}, 3665,
         kFailed + "Unknown filter mode in sampler: 6 for source operand 2 at token 1 of fragment program."},
        {"sampler mipmap 3", "fragment", 1, 1, false, "tex ft0, v0, fs0 <2d>", {{kSrc2 + 7, 0x03}}, 3666, ""},
        {"sampler wrap 4", "fragment", 1, 1, false, "tex ft0, v0, fs0 <2d>", {{kSrc2 + 6, 0x40}}, 3667, ""},
        {"sampler special flag centroid", "fragment", 1, 1, false, "tex ft0, v0, fs0 <2d,centroid>", {}, 3668,
         kFailed + "Unknown special flag used in sampler: 1 for source operand 2 at token 1 of fragment program."},
        {"sampler operand not a sampler", "fragment", 1, 1, false, "tex ft0, v0, fs0 <2d>", {{kSrc2 + 4, 1}}, 3693, ""},
        {"sampler reused with another filter", "fragment", 1, 1, false,
         "tex ft0, v0, fs0 <2d,linear>\ntex ft1, v0, fs0 <2d,nearest>", {}, 3696,
         kFailed + "Second use of sampler register needs to specify the exact same properties. At token 2 of fragment program."},
        {"anisotropic vertex sampler", "vertex", 4, 5, false, "tld vt0, va0, fs0 <2d>", {{kSrc2 + 7, 0x20}}, 3804,
         kFailed + "Anistropic Filter is not allowed in Vertex Texture Sampler."},
        {"condition swizzle not scalar", "fragment", 2, 2, false, "ife v0.xy, fc0.x\nmov ft0, v0\neif", {}, 3703, ""},
        {"instance id read in a fragment program", "fragment", 1, 1, false, "mov ft0, v0", {{kSrc1 + 4, 7}}, 3788,
         "Instance id register can only be read in the vertex shader."},
        {"instance id as index at version 2", "vertex", 2, 2, false, "mov vt0, vc[va0.x+0]", {{kSrc1 + 5, 7}}, 3789, ""},
        {"instance id as index at version 3", "vertex", 3, 4, false, "mov vt0, vc[va0.x+0]", {{kSrc1 + 5, 7}}, 0, ""},
        {"internal register type in a user program", "fragment", 1, 1, false, "mov ft0, v0", {{kSrc1 + 4, 17}}, 3654, ""},
    };
    return cases;
}

// Some rows mark exceptions to a rule: two uses of fs0 may differ in ignoresampler but not in
// filter (3696), and op may be written twice while oc may not (3744).
TEST(VoreValidatorTest, ProgramsGoodAndBad) {
    for (const ValidationCase& c : validationCases()) {
        SCOPED_TRACE(c.name);
        const ValidationOutcome outcome = validateCase(c);
        EXPECT_EQ(outcome.valid, c.expectedId == 0);
        EXPECT_EQ(outcome.id, c.expectedId) << outcome.message;
        // An empty expectation is skipped, not compared, so a failing row without text pins the id
        // alone.
        if (!c.expectedMessage.empty()) {
            EXPECT_EQ(outcome.message, c.expectedMessage);
        }
    }
}

// A row changes one header byte, or only the stated length, of a good program, so the id raised
// can be tied to that one change.
TEST(VoreValidatorTest, HeaderBytes) {
    const std::vector<uint8_t> good = assembleOrFail("fragment", "mov oc, v0");
    // Seven header bytes plus one 24-byte token. The lengths and patches below rely on this size,
    // so the test stops here if it differs.
    ASSERT_EQ(good.size(), 31u);
    struct HeaderCase {
        const char* name;
        std::size_t length;
        std::size_t patchAt;
        uint8_t value;
        int32_t expectedId;
    };
    // Bytes 0, 5 and 6 hold the magic, the type marker and the program type. The first two rows
    // write the correct magic, 0xA0, and so test the length alone: 31 bytes just hold the header
    // and one token, and 30 fall one short.
    const HeaderCase cases[] = {
        {"31 bytes, one token", 31, 0, 0xA0, 0},
        {"30 bytes", 30, 0, 0xA0, 3615},
        {"wrong magic", 31, 0, 0xA1, 3616},
        {"wrong type marker", 31, 5, 0xA0, 3618},
        {"program type 2", 31, 6, 2, 3619},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        bytes[c.patchAt] = c.value;
        RecordingErrorTarget toplevel;
        VoreErrorSink sink;
        // The row's length is passed instead of bytes.size(): the buffer keeps its 31 bytes and
        // only the stated length shrinks.
        EXPECT_EQ(validateVoreProgram(bytes.data(), c.length, false, 1, sink, &toplevel, "fragment"), c.expectedId == 0);
        EXPECT_EQ(toplevel.raised.empty() ? 0 : toplevel.raised.front().id, c.expectedId);
    }
    // A 40-byte program is read as one token; the bytes after it are ignored.
    std::vector<uint8_t> longer = good;
    // 40 less the 7 header bytes leaves 33, which is one whole token and nine bytes over. Were
    // that tail read as a second token, its opcode would be 0xFF, far out of range, and validation
    // would fail.
    longer.resize(40, 0xFF);
    VoreErrorSink sink;
    EXPECT_TRUE(validateVoreProgram(longer.data(), longer.size(), false, 1, sink, nullptr, "fragment"));
    // A null pointer is refused even with a length that would be acceptable.
    EXPECT_FALSE(validateVoreProgram(nullptr, 31, false, 1, sink, nullptr, "fragment"));
}

TEST(VoreValidatorTest, ToplevelAndDeferral) {
    // ft1 is read without having been written, which is error 3647.
    const std::vector<uint8_t> bad = assembleOrFail("fragment", "mov ft0, ft1");
    // Without a toplevel the failure is silent and nothing is recorded.
    VoreErrorSink silent;
    EXPECT_FALSE(validateVoreProgram(bad.data(), bad.size(), false, 1, silent, nullptr, "fragment"));
    // The return value is then the only sign of failure, so a caller that passes no target has to
    // check it.
    EXPECT_FALSE(silent.failed());
    // With the defer flag it is recorded and raised only on request.
    RecordingErrorTarget toplevel;
    VoreErrorSink deferred;
    // Has to be set before validation, because the error is either raised or held back during that
    // call.
    deferred.defer = true;
    EXPECT_FALSE(validateVoreProgram(bad.data(), bad.size(), false, 1, deferred, &toplevel, "fragment"));
    EXPECT_TRUE(toplevel.raised.empty());
    EXPECT_EQ(deferred.errorId, 3647);
    // raise() takes no arguments: the sink has kept the target that was handed to the validator,
    // so the target must still be alive at this point.
    deferred.raise();
    ASSERT_EQ(toplevel.raised.size(), 1u);
    EXPECT_EQ(toplevel.raised[0].errorClass, Stage3DErrorTarget::ErrorClass::Error);
}

// The rows pin how a block changes the record of written components. The else branch starts from
// the state at the end of the if branch. After eif, a block with an else keeps what the if branch
// had written and drops what only the else branch wrote; a block without an else goes back to the
// state before it opened.
TEST(VoreValidatorTest, WrittenComponentsThroughBlocks) {
    struct BlockCase {
        const char* name;
        const char* source;
        int32_t expectedId;
    };
    // In the row on components, ft1.x is written before the block and stays known. The else branch
    // adds y, which is dropped at eif, so the later read of ft1.x passes and the read of ft1.y
    // raises 3648. That id is for a missing component of a register written in part; 3647 is for a
    // register with no component written.
    const BlockCase cases[] = {
        {"written in both branches counts after the block",
         "ife v0.x, fc0.x\nmov ft1, v0\nels\nmov ft1, v0\neif\nmov oc, ft1", 0},
        {"written in the if branch is visible in the else branch",
         "ife v0.x, fc0.x\nmov ft1, v0\nels\nmov ft0, ft1\neif", 0},
        {"written only inside an if without else is not written after it",
         "ife v0.x, fc0.x\nmov ft1, v0\neif\nmov oc, ft1", 3647},
        // The else branch starts from what the if branch wrote, so the if branch's writes survive.
        {"written in the if branch counts after the block",
         "ife v0.x, fc0.x\nmov ft1, v0\nels\nmov ft2, v0\neif\nmov oc, ft1", 0},
        {"written only in the else branch is not written after the block",
         "ife v0.x, fc0.x\nmov ft2, v0\nels\nmov ft1, v0\neif\nmov oc, ft1", 3647},
        {"components written in the else branch alone",
         "mov ft1.x, v0\nife v0.x, fc0.x\nmov ft2, v0\nels\nmov ft1.y, v0\neif\nmov ft0, ft1.x\nmov ft0, ft1.y", 3648},
        {"nested else starts from the enclosing if",
         "mov ft2, v0\nife v0.x, fc0.x\nmov ft1, v0\nife v0.y, fc0.y\nmov ft3, v0\nels\nmov ft0, ft1\neif\neif", 0},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Version 2 is needed for the conditionals: an ife at version 1 raises 3726.
        const std::vector<uint8_t> bytes = assembleOrFail("fragment", c.source, 2);
        RecordingErrorTarget toplevel;
        VoreErrorSink sink;
        EXPECT_EQ(validateVoreProgram(bytes.data(), bytes.size(), false, 2, sink, &toplevel, "fragment"), c.expectedId == 0);
        EXPECT_EQ(toplevel.raised.empty() ? 0 : toplevel.raised.front().id, c.expectedId);
    }
}

TEST(VoreValidatorTest, LimitRowsByVersionAndLevel) {
    struct RowCase {
        uint32_t version;
        uint32_t level;
        uint32_t row;
    };
    // The version caps the row and a lower level brings it down: version 1 stays in row 1 even at
    // level 5, and version 2 is in row 2 at level 2 and in row 3 at levels 3 and 5. Version 0
    // follows the level instead, giving row 4 at level 4 and row 0 at level 0.
    const RowCase cases[] = {
        {1, 0, 0}, {1, 1, 1}, {1, 5, 1}, {2, 2, 2}, {2, 3, 3}, {2, 5, 3}, {0, 4, 4}, {3, 4, 4}, {4, 5, 5}, {0, 0, 0},
    };
    for (const RowCase& c : cases) EXPECT_EQ(voreLimitsRow(c.version, c.level), c.row) << c.version << "/" << c.level;
    // Each row's token limit, reached by a program of that many tokens plus one.
    struct TokenLimitCase {
        uint32_t version;
        uint32_t level;
        int tokens;
    };
    for (const TokenLimitCase& c : {TokenLimitCase{1, 0, 200}, TokenLimitCase{2, 2, 1024}, TokenLimitCase{0, 3, 1024}}) {
        // With extra at 0 the program sits exactly at the limit and passes; with 1 it has 201 or
        // 1025 tokens and fails.
        for (int extra = 0; extra <= 1; ++extra) {
            const std::vector<uint8_t> bytes = assembleOrFail("fragment", repeatLines("mov ft0, v0", c.tokens + extra), c.version);
            // A new sink and target for each run, so that an error from one program cannot show up
            // in the next.
            VoreErrorSink sink;
            RecordingErrorTarget toplevel;
            EXPECT_EQ(validateVoreProgram(bytes.data(), bytes.size(), false, c.level, sink, &toplevel, "fragment"), extra == 0)
                << c.tokens;
            // The internal mode has no token limit.
            VoreErrorSink internalSink;
            EXPECT_TRUE(validateVoreProgram(bytes.data(), bytes.size(), true, c.level, internalSink, nullptr, "fragment"));
        }
    }
}

// The rows hold programs that pass as internal ones and fail as user ones, with the patched bytes
// making the difference.
TEST(VoreValidatorTest, InternalProgramRules) {
    struct InternalCase {
        const char* name;
        const char* source;
        std::vector<BytePatch> patches;
        bool internalValid;
        bool userValid;
    };
    // The patches make forms that only internal programs may use: register type 18 as a
    // destination, type 17 as a source, and flag 8 in the low half of sampler byte 6. The last row
    // changes two bytes: opcode 5 and source type 1 turn mov ft0, v0 into rcp ft0, fc0, which
    // raises 3625 in user mode.
    const InternalCase cases[] = {
        {"internal temporary destination", "tex ft0, v0, fs0 <2d,linear>", {{kDest + 3, 18}}, true, false},
        {"literal constant source", "tex ft0, v0, fs0 <2d,linear>", {{kSrc1 + 4, 17}}, true, false},
        {"alpha-texture special flag 8", "tex ft0, v0, fs0 <2d,linear>", {{kSrc2 + 6, 0x08}}, true, false},
        {"rcp of a constant", "mov ft0, v0", {{0, 5}, {kSrc1 + 4, 1}}, true, false},
    };
    for (const InternalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = assembleOrFail("fragment", c.source);
        // The same arithmetic as in validateCase: {kDest + 3, 18} writes byte 14.
        for (const BytePatch& patch : c.patches) bytes.at(static_cast<std::size_t>(7 + patch.tokenOffset)) = patch.value;
        VoreErrorSink internalSink;
        VoreErrorSink userSink;
        // Both runs take the same bytes at level 5, so a differing result comes from the internal
        // flag alone. Without a target no id is seen, so these rows pin validity and not which
        // error a user program gets.
        EXPECT_EQ(validateVoreProgram(bytes.data(), bytes.size(), true, 5, internalSink, nullptr, "fragment"), c.internalValid);
        EXPECT_EQ(validateVoreProgram(bytes.data(), bytes.size(), false, 5, userSink, nullptr, "fragment"), c.userValid);
    }
}

}  // namespace
}  // namespace lumio
