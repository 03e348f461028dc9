/*
 * Checks the memory layout that shader objects are built on and the errors with which shader calls
 * are refused. Aligned blocks are tested first, through the saved address in front of each block.
 * Interpreters are then created from small hand-made programs and inspected for their program
 * copy, constants, registers and worker copies. The last test feeds the refusal functions one bad
 * argument or job state at a time and compares error numbers, ending with a job that still fails
 * after every check has passed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "render/bitmap/AlignedBlock.h"
#include "render/bitmap/ShaderInterpreter.h"
#include "render/bitmap/ShaderObjects.h"

namespace lumio {
namespace {

TEST(ShaderObjectsTest, AlignedBlocksSitAfterTheirAddress) {
    const size_t alignments[] = {1, 8, 16, 64, 4096};
    for (size_t alignment : alignments) {
        // The block is the first aligned address at least 8 bytes past the allocation's start,
        // leaving room for the saved address. For alignment 16 the gap is therefore between 8 and
        // 23 bytes.
        void* block = alignedAlloc(alignment, 100);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << alignment;
        // The allocation's address lies 8 to alignment + 7 bytes before the block.
        uintptr_t start = 0;
        // The saved address is copied out bytewise because with alignment 1 its slot may itself be
        // unaligned.
        std::memcpy(&start, static_cast<uint8_t*>(block) - 8, sizeof start);
        const uintptr_t gap = reinterpret_cast<uintptr_t>(block) - start;
        EXPECT_GE(gap, 8u);
        EXPECT_LE(gap, alignment + 7) << alignment;
        std::memset(block, 0xab, 100);
        alignedFree(block);
    }
    // Freeing null must be accepted, and the size-limit test relies on it when its allocation
    // answers null.
    alignedFree(nullptr);
}

TEST(ShaderObjectsTest, AlignedBlockOfFourGigabytesAbortsAsTooLarge) {
    // alignment + size + 8 = 0xffffffff is too large (no heap: the abort ends the process); one byte
    // less is an allocation that succeeds or answers null.
    EXPECT_DEATH((void)alignedAlloc(16, 0xffffffffu - 24), "");
    // The sum is 16 + (0xffffffff - 25) + 8 = 0xfffffffe, just under the limit. The result goes
    // straight to alignedFree, so either outcome passes.
    alignedFree(alignedAlloc(16, 0xffffffffu - 25));
}

// A program of `records` 20-byte records: the tag, a flag, the record count and the register count.
std::vector<uint8_t> shaderProgram(uint8_t tag, uint8_t flag, uint32_t records, uint32_t registers, size_t bytes) {
    // The size is separate from the record count so that a program can claim more records than it
    // holds. It must be at least 16, as the register count occupies bytes 12 to 15. The filler is
    // nonzero, so a copy that was never made can't pass for a good one.
    std::vector<uint8_t> program(bytes, 0x5a);
    program[0] = tag;
    program[1] = flag;
    std::memcpy(&program[4], &records, 4);
    std::memcpy(&program[12], &registers, 4);
    return program;
}

// A program is kept only if its tag is 0x81, it has at least one record and the given bytes cover
// them all. The last row claims 9 records, 180 bytes, but supplies 60. A refused program still
// yields an interpreter, with its inputs and samplers set up and its constants zero.
TEST(ShaderObjectsTest, InterpreterLayoutTable) {
    struct Case {
        uint8_t tag;
        uint8_t flag;
        uint32_t records, registers;
        size_t bytes;
        bool hasProgram;
        uint32_t registerBase;
    };
    const Case cases[] = {
        // Three records, four registers: a 60-byte copy, register base 5.
        {0x81, 1, 3, 4, 60, true, 5},
        // Another tag: no program, base 0, zero constants.
        {0x80, 0, 3, 4, 60, false, 0},
        // No records.
        {0x81, 0, 0, 2, 20, false, 0},
        // More records than bytes given: refused rather than read past.
        {0x81, 0, 9, 1, 60, false, 0},
    };
    std::array<ShaderInputRecord, 16> inputs{};
    // Input i gets format i + 1, so reading 16 from input 15 shows that the inputs arrived in
    // order.
    for (size_t i = 0; i < inputs.size(); ++i) inputs[i].format = static_cast<uint32_t>(i + 1);
    const float constants[8] = {1.0f / 255.0f, 256, 255, 1, -1, 0.5f, 3, 8388608};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        const std::vector<uint8_t> program = shaderProgram(c.tag, c.flag, c.records, c.registers, c.bytes);
        ShaderInterpreter* interpreter = ShaderInterpreter::create(program.data(), program.size(), inputs.data(), false);
        ASSERT_NE(interpreter, nullptr);
        EXPECT_EQ(interpreter->hasProgram(), c.hasProgram);
        EXPECT_EQ(interpreter->registerBase(), c.registerBase);
        EXPECT_EQ(interpreter->inputCount(), 16u);
        EXPECT_EQ(interpreter->input(15).format, 16u);
        EXPECT_EQ(interpreter->sampler(3).origin[0], -0.5f);
        EXPECT_EQ(interpreter->sampler(3).pixels, nullptr);
        EXPECT_EQ(interpreter->workTable(), nullptr);
        EXPECT_NE(interpreter->allocation(), nullptr);
        for (size_t k = 0; k < 8; ++k) {
            // Each constant is repeated in every lane of its vector.
            for (float lane : interpreter->constants()[k]) EXPECT_EQ(lane, c.hasProgram ? constants[k] : 0.0f);
        }
        if (c.hasProgram) {
            EXPECT_EQ(std::memcmp(interpreter->program(), program.data(), c.records * 20), 0);
            EXPECT_EQ(interpreter->headerFlag(), c.flag != 0);
            // The registers: 64 zero bytes ending 8 bytes before the object.
            const uint8_t* registers = interpreter->registers();
            // With four registers of 16 bytes the distance is 8 + 64 = 72 bytes: the register area
            // comes first, then 8 bytes, then the object.
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(interpreter) - registers, 8 + 16 * static_cast<ptrdiff_t>(c.registers));
            for (uint32_t i = 0; i < c.registers * 16; ++i) EXPECT_EQ(registers[i], 0) << i;
        }
        ShaderInterpreter::destroy(interpreter);
    }
    // With copies, the first lists all seventeen.
    const std::vector<uint8_t> program = shaderProgram(0x81, 0, 1, 2, 20);
    ShaderInterpreter* first = ShaderInterpreter::create(program.data(), program.size(), inputs.data(), true);
    ASSERT_NE(first, nullptr);
    // The first interpreter is its own worker 0, so the loop over the copies starts at 1. Only the
    // first is passed to destroy.
    EXPECT_EQ(first->worker(0), first);
    for (int32_t i = 1; i < ShaderInterpreter::kWorkerCount; ++i) {
        ASSERT_NE(first->worker(i), nullptr);
        EXPECT_TRUE(first->worker(i)->hasProgram());
    }
    ShaderInterpreter::destroy(first);
}

TEST(ShaderObjectsTest, RefusalsWithTheirErrors) {
    uint8_t precision = 0;
    // Hints are matched by case, so "FULL" is refused, and a refusal leaves the stored precision
    // as it was, which still reads back as "full".
    EXPECT_EQ(setShaderPrecisionHint("FULL", precision).errorId, 2004);
    EXPECT_STREQ(shaderPrecisionHint(precision), "full");
    EXPECT_FALSE(setShaderPrecisionHint("fast", precision).refused());
    EXPECT_STREQ(shaderPrecisionHint(precision), "fast");
    EXPECT_EQ(checkShaderInput(ShaderValueKind::Other).errorId, 2004);
    EXPECT_EQ(checkShaderInput(ShaderValueKind::Null).errorId, 2004);
    EXPECT_FALSE(checkShaderInput(ShaderValueKind::ByteArray).refused());
    const ShaderRefusal byteCode = checkShaderByteCode(true);
    EXPECT_EQ(byteCode.errorId, 2007);
    EXPECT_TRUE(byteCode.typeError);
    EXPECT_STREQ(byteCode.parameter, "byteCode");
    EXPECT_EQ(compileShaderKernel(nullptr, false), nullptr);

    struct Case {
        ShaderJobState job;
        ShaderValueKind target;
        int32_t error;
        bool typeError;
        const char* parameter;
    };
    // A job that passes every state check. Each failing row below changes one thing, either a
    // member of this state or the target, so its error belongs to that one check.
    const ShaderJobState ready{true, true, 4, 4, false, false};
    const Case cases[] = {
        {{true, true, 4, 4, true, false}, ShaderValueKind::BitmapData, 2172, false, nullptr},
        {{false, true, 4, 4, false, false}, ShaderValueKind::BitmapData, 2007, true, "shader"},
        {{true, false, 4, 4, false, false}, ShaderValueKind::BitmapData, 2171, false, nullptr},
        {ready, ShaderValueKind::Null, 2007, true, "target"},
        {ready, ShaderValueKind::DisposedBitmapData, 2004, false, nullptr},
        {{true, true, 0, 4, false, false}, ShaderValueKind::ByteArray, 2004, false, nullptr},
        {ready, ShaderValueKind::Other, 2004, false, nullptr},
        // Every check passed: the compile yields no kernel.
        {ready, ShaderValueKind::NumberVector, 2004, false, nullptr},
        {ready, ShaderValueKind::BitmapData, 2004, false, nullptr},
    };
    for (const Case& c : cases) {
        const ShaderRefusal r = startShaderJob(c.job, c.target);
        EXPECT_EQ(r.errorId, c.error);
        EXPECT_EQ(r.typeError, c.typeError);
        // The parameter is compared only in rows that name one, which are the type errors.
        if (c.parameter != nullptr) {
            EXPECT_STREQ(r.parameter, c.parameter);
        }
    }
    // A failed start leaves the job unstarted, so a second start fails the same way.
    ShaderJobState job = ready;
    EXPECT_EQ(startShaderJob(job, ShaderValueKind::BitmapData).errorId, 2004);
    EXPECT_EQ(startShaderJob(job, ShaderValueKind::BitmapData).errorId, 2004);
    cancelShaderJob(job);
    EXPECT_TRUE(job.cancelled);
}

}  // namespace
}  // namespace lumio
