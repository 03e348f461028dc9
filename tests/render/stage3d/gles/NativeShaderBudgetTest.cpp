// The native instruction list, its counting and the baseline budgets: growth of the list, costs
// and registers counted from hand-made words, the encoder's lists for programs, and each budget
// error with its arguments at the two baseline profiles.
#include "render/stage3d/gles/NativeShaderEncoder.h"
#include "tests/render/stage3d/gles/VoreTestPrograms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumio {
namespace {

using stage3dtest::RecordingErrorTarget;
using stage3dtest::validProgram;

NativeShaderCode nativeList(std::initializer_list<uint32_t> words) {
    NativeShaderCode code;
    for (uint32_t word : words) code.append(word);
    return code;
}

// A budget with the baseline profile's limits and nothing counted.
NativeShaderBudget profileBudget(bool constrained) {
    stage3dtest::ValidProgram program = validProgram("fragment", "mov oc, v0");
    NativeShaderEncoder encoder(constrained, false);
    EXPECT_TRUE(encoder.translate(1, program.bytes.data(), program.bytes.size(), program.usage));
    NativeShaderBudget budget = encoder.budget();
    budget.instructions = budget.alu = budget.textures = budget.constants = 0;
    budget.temporaries = budget.varyings = budget.dependentReads = 0;
    return budget;
}

TEST(NativeShaderList, GrowsInSteps) {
    NativeShaderCode code;
    EXPECT_EQ(code.capacity(), 16u);
    for (uint32_t word = 0; word < 16; ++word) code.append(word);
    EXPECT_EQ(code.capacity(), 16u);
    code.append(16);
    EXPECT_EQ(code.capacity(), 32u) << "(1 + 16 + 32) rounded down to 32 words";
    code.reserve(100);
    EXPECT_EQ(code.capacity(), 160u) << "(100 + 32 + 32) rounded down";
    for (uint32_t word = 0; word < code.count(); ++word) EXPECT_EQ(code.words()[word], word) << "words survive growth";
}

TEST(NativeShaderListDeathTest, AListOfFourGigawordsIsTheTooLargeAbort) {
    NativeShaderCode code;
    EXPECT_DEATH(code.reserve(0xFFFFFFF0u), "");
}

TEST(NativeShaderCount, CostsRegistersAndDependentReads) {
    NativeShaderBudget budget;
    countNativeShader(nativeList({0xFFFF0200}), budget);
    EXPECT_EQ(budget.instructions, 0) << "the version token alone counts nothing";

    // r2 = c5 * r1 (mul, 3 operands), then nrm (3 ALU), a texld on t0 and one on r2 (dependent),
    // a texkill on r2, a mad announcing only two operand words, and an operation past the table.
    const NativeShaderCode code = nativeList({
        0xFFFF0201,
        0x03000005, 0x800F0002, 0xA0E40005, 0x80E40001,  // mul r2, c5, r1
        0x02000024, 0x800F0003, 0x80E40002,              // nrm r3, r2
        0x03000042, 0x800F0004, 0xB0E40000, 0xA0E40800,  // texld r4, t0, s0
        0x03000042, 0x800F0005, 0x80E40002, 0xA0E40801,  // texld r5, r2, s1: dependent
        0x01000041, 0x800F0002,                          // texkill r2: dependent
        0x02000004, 0x800F0009, 0x90E40003,              // mad announcing two words: r9 and v3
        0x02000061, 0x800F0020, 0x800F0021,              // operation 97: no cost, nothing marked
    });
    countNativeShader(code, budget);
    EXPECT_EQ(budget.alu, 1 + 3 + 1);
    EXPECT_EQ(budget.textures, 1 + 1 + 2);
    EXPECT_EQ(budget.instructions, budget.alu + budget.textures);
    EXPECT_EQ(budget.dependentReads, 2);
    EXPECT_EQ(budget.temporaries, 6) << "r1, r2, r3, r4, r5, r9";
    EXPECT_EQ(budget.constants, 1);
    EXPECT_EQ(budget.varyings, 1) << "v3; t0 is not in the counted banks";

    // A sampling read into a temporary marks it; a second read into the same temporary counts.
    const NativeShaderCode reuse = nativeList({
        0xFFFF0300,
        0x03000042, 0x800F0000, 0xB0E40000, 0xA0E40800,  // texld r0, t0, s0: r0 marked
        0x03000042, 0x800F0000, 0xB0E40001, 0xA0E40800,  // texld r0, t1, s0: dependent
        0x03000042, 0x800F0001, 0x80E40000, 0xA0E40800,  // texld r1, r0, s0: coordinates in a temporary
    });
    countNativeShader(reuse, budget);
    EXPECT_EQ(budget.dependentReads, 2);
}

struct BudgetErrorCase {
    const char* name;
    bool constrained;
    bool vertex;
    int32_t NativeShaderBudget::* field;
    int32_t detected;
    int32_t expectedId;  // 0: passes
    const char* message;
};

TEST(NativeShaderBudgetCheck, EachLimitAtBothProfiles) {
    const BudgetErrorCase cases[] = {
        {"fragment instructions at the limit", true, false, &NativeShaderBudget::instructions, 96, 0, ""},
        {"fragment instructions", true, false, &NativeShaderBudget::instructions, 97, 3715,
         "Too many instructions used in native shader. Detected 97 but can only support 96 for fragment program."},
        {"vertex instructions", true, true, &NativeShaderBudget::instructions, 257, 3715,
         "Too many instructions used in native shader. Detected 257 but can only support 256 for vertex program."},
        {"baseline instructions", false, false, &NativeShaderBudget::instructions, 2049, 3715,
         "Too many instructions used in native shader. Detected 2049 but can only support 2048 for fragment program."},
        {"ALU", true, false, &NativeShaderBudget::alu, 65, 3716,
         "Too many ALU instructions in native shader. Detected 65 but can only support 64 for fragment program."},
        {"ALU is not a vertex limit", true, true, &NativeShaderBudget::alu, 65, 0, ""},
        {"baseline ALU", false, false, &NativeShaderBudget::alu, 2049, 3716,
         "Too many ALU instructions in native shader. Detected 2049 but can only support 2048 for fragment program."},
        {"textures", true, false, &NativeShaderBudget::textures, 33, 3717,
         "Too many texture instructions in native shader. Detected 33 but can only support 32 for fragment program."},
        {"baseline textures", false, false, &NativeShaderBudget::textures, 2049, 3717,
         "Too many texture instructions in native shader. Detected 2049 but can only support 2048 for fragment program."},
        {"fragment constants", true, false, &NativeShaderBudget::constants, 33, 3718,
         "Too many constants used in native shader. Detected 33 but can only support 32 for fragment program."},
        {"vertex constants", false, true, &NativeShaderBudget::constants, 1025, 3718,
         "Too many constants used in native shader. Detected 1025 but can only support 1024 for vertex program."},
        {"temporaries", true, true, &NativeShaderBudget::temporaries, 13, 3719,
         "Too many temporary registers used in native shader. Detected 13 but can only support 12 for vertex program."},
        {"baseline temporaries", false, false, &NativeShaderBudget::temporaries, 13, 3719,
         "Too many temporary registers used in native shader. Detected 13 but can only support 12 for fragment program."},
        {"varyings", true, false, &NativeShaderBudget::varyings, 9, 3720,
         "Too many varying registers used in native shader. Detected 9 but can only support 8 for fragment program."},
        {"baseline varyings", false, true, &NativeShaderBudget::varyings, 17, 3720,
         "Too many varying registers used in native shader. Detected 17 but can only support 16 for vertex program."},
        {"three dependent reads", true, false, &NativeShaderBudget::dependentReads, 3, 0, ""},
        {"four dependent reads", true, false, &NativeShaderBudget::dependentReads, 4, 3721,
         "Too many indirect texture reads in native shader. Detected 4 but can only support 3 for fragment program."},
        {"baseline dependent reads", false, true, &NativeShaderBudget::dependentReads, 2048, 3721,
         "Too many indirect texture reads in native shader. Detected 2048 but can only support 2047 for vertex program."},
    };
    for (const BudgetErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        NativeShaderBudget budget = profileBudget(c.constrained);
        budget.*c.field = c.detected;
        RecordingErrorTarget toplevel;
        VoreErrorSink sink;
        sink.toplevel = &toplevel;
        EXPECT_EQ(checkNativeShaderBudget(budget, sink, c.vertex), c.expectedId == 0);
        if (c.expectedId == 0) {
            EXPECT_TRUE(toplevel.raised.empty());
            continue;
        }
        ASSERT_EQ(toplevel.raised.size(), 1u);
        EXPECT_EQ(toplevel.raised[0].id, c.expectedId);
        EXPECT_EQ(toplevel.raised[0].message, c.message);
    }
}

// The instruction headers of a list after the version token, skipping declarations and literal
// definitions.
std::vector<uint32_t> nativeOperations(const NativeShaderCode& code) {
    std::vector<uint32_t> operations;
    for (uint32_t at = 1; at < code.count(); at += 1 + ((code.words()[at] >> 24) & 0xF)) {
        const uint32_t operation = code.words()[at] & 0xFFFF;
        if (operation != 31 && operation != 81) operations.push_back(operation);
    }
    return operations;
}

uint32_t nativeWordCount(const NativeShaderCode& code, uint32_t word) {
    uint32_t count = 0;
    for (uint32_t at = 0; at < code.count(); ++at) count += code.words()[at] == word ? 1 : 0;
    return count;
}

TEST(NativeShaderEncoding, ProgramsBecomeCountedLists) {
    // sin of two components: mov, mad, frc, mad, then sincos and mov per component; all four
    // literal rows defined.
    {
        stage3dtest::ValidProgram program = validProgram("fragment", "sin ft0.xy, v0\nmov ft0.zw, v0\nmov oc, ft0");
        NativeShaderEncoder encoder(true, false);
        NativeShaderCode code;
        ASSERT_TRUE(encoder.translate(1, program.bytes.data(), program.bytes.size(), program.usage, &code));
        EXPECT_EQ(code.words()[0], 0xFFFF0200u) << "constrained: model 2.0";
        EXPECT_EQ(nativeOperations(code), (std::vector<uint32_t>{1, 4, 19, 4, 37, 1, 37, 1, 1, 1}));
        EXPECT_EQ(nativeWordCount(code, 0x05000051), 4u);
        EXPECT_EQ(encoder.budget().alu, 4 + 2 * (8 + 1) + 2);
        EXPECT_EQ(encoder.budget().constants, 4) << "the literal rows at c28 to c31";
        EXPECT_EQ(encoder.layout().literalBase, 28);
        EXPECT_EQ(encoder.budget().fragmentInstructionLimit, 96);
    }
    // Indirect constant reads: one relative-address token per instruction that reads through the
    // index register, after the index register loads (mova).
    {
        stage3dtest::ValidProgram program = validProgram(
            "vertex", "mov vt0, va0\nmov vt1, vc[vt0.x+3]\nadd vt1, vt1, vc[vt0.y+4]\nmov op, vt1\nmov v0, va1");
        NativeShaderEncoder encoder(false, false);
        NativeShaderCode code;
        ASSERT_TRUE(encoder.translate(0, program.bytes.data(), program.bytes.size(), program.usage, &code));
        EXPECT_EQ(code.words()[0], 0xFFFE0201u) << "baseline: model 2.1";
        EXPECT_EQ(nativeWordCount(code, 0xB0000000), 2u);
        EXPECT_EQ(nativeOperations(code), (std::vector<uint32_t>{1, 46, 1, 46, 2, 1, 1, 4}))
            << "the position ends with a mad";
    }
    // Version 2 programs are model 3.0; sets without the constrained profile use the predicate.
    {
        stage3dtest::ValidProgram program = validProgram("fragment", "mov ft0, v0\nsge ft1, ft0, fc0\nmov oc, ft1", 2);
        NativeShaderEncoder encoder(false, false);
        NativeShaderCode code;
        ASSERT_TRUE(encoder.translate(1, program.bytes.data(), program.bytes.size(), program.usage, &code));
        EXPECT_EQ(code.words()[0], 0xFFFF0300u);
        EXPECT_EQ(nativeOperations(code), (std::vector<uint32_t>{1, 78, 1, 1, 1}));
        EXPECT_EQ(encoder.budget().varyings, 1) << "model 3 reads varyings as inputs";
    }
    // A constrained fragment set compares through a difference.
    {
        stage3dtest::ValidProgram program = validProgram("fragment", "mov ft0, v0\nslt ft1, ft0, fc0\nmov oc, ft1");
        NativeShaderEncoder encoder(true, false);
        NativeShaderCode code;
        ASSERT_TRUE(encoder.translate(1, program.bytes.data(), program.bytes.size(), program.usage, &code));
        EXPECT_EQ(nativeOperations(code), (std::vector<uint32_t>{1, 2, 88, 1}));
    }
}

}  // namespace
}  // namespace lumio
