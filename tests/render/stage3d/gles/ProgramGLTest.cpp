// Uploading a VORE pair as a GL program: the native budgets apply under the baseline profiles
// only, a failed translation or link raises 3614 with the driver's messages, and a failed upload
// leaves no program behind.
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/stage3d/gles/ProgramGL.h"
#include "tests/render/gpu/gl/support/GLTestHost.h"
#include "tests/render/stage3d/gles/VoreTestPrograms.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio {
namespace {

using stage3dtest::RecordingErrorTarget;
using stage3dtest::validProgram;

// The text holds count + 2 instructions, because a mov stands on either side of the multiplies: 69
// gives 71 and 98 gives 100. A count of 0 still gives a program that writes oc.
std::string repeatedMul(int count) {
    std::string text = "mov ft0, v0\n";
    for (int i = 0; i < count; ++i) text += "mul ft0, ft0, fc0\n";
    return text + "mov oc, ft0";
}

struct UploadCase {
    const char* name;
    ProgramGL::Target target;
    std::string fragment;
    int32_t expectedId;  // 0: uploads
    const char* message;
};

TEST(ProgramGLUpload, BudgetsHoldUnderTheBaselineProfilesOnly) {
    test::GLTestHost host(8, 8);
    LUMIO_REQUIRE_GL(host);
    // The targets differ in two flags: constrained sets both, baseline only the first and standard
    // neither. The rows below expect a budget error for constrained alone.
    const ProgramGL::Target constrained{true, true, {}};
    const ProgramGL::Target baseline{true, false, {}};
    const ProgramGL::Target standard{false, false, {nullptr, nullptr, false, kGlslStyleEs300}};
    // A failing row expects just one error, even where two limits are passed: 100 instructions
    // break both the total of 96 and the ALU limit of 64, yet only 3715 for the total is raised.
    // With 71 the total still fits, so the ALU error 3716 shows. In the last row the first tex
    // reads at a varying and the four after it at the result before them.
    const UploadCase cases[] = {
        {"71 ALU instructions, constrained", constrained, repeatedMul(69), 3716,
         "Too many ALU instructions in native shader. Detected 71 but can only support 64 for fragment program."},
        {"71 ALU instructions, baseline", baseline, repeatedMul(69), 0, ""},
        {"100 instructions, constrained", constrained, repeatedMul(98), 3715,
         "Too many instructions used in native shader. Detected 100 but can only support 96 for fragment program."},
        {"100 instructions, standard", standard, repeatedMul(98), 0, ""},
        {"five dependent reads, constrained", constrained,
         "tex ft0, v0, fs0 <2d,linear>\ntex ft0, ft0, fs0 <2d,linear>\ntex ft0, ft0, fs0 <2d,linear>\n"
         "tex ft0, ft0, fs0 <2d,linear>\ntex ft0, ft0, fs0 <2d,linear>\nmov oc, ft0",
         3721, "Too many indirect texture reads in native shader. Detected 8 but can only support 3 for fragment program."},
    };
    const stage3dtest::ValidProgram vertex = validProgram("vertex", "mov op, va0\nmov v0, va1");
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const stage3dtest::ValidProgram fragment = validProgram("fragment", c.fragment);
        // A new error target, sink and program for each row keep the count of raised errors and
        // the validity check from carrying over.
        RecordingErrorTarget toplevel;
        VoreErrorSink sink;
        ProgramGL program;
        const bool uploaded = program.upload(vertex.bytes.data(), vertex.bytes.size(), vertex.usage, fragment.bytes.data(),
                                             fragment.bytes.size(), fragment.usage, c.target, &toplevel, sink);
        EXPECT_EQ(uploaded, c.expectedId == 0);
        EXPECT_EQ(program.isValid(), uploaded);
        if (c.expectedId == 0) {
            // GoogleTest evaluates the streamed message only when the check fails, so front() is
            // not reached on an empty list.
            EXPECT_TRUE(toplevel.raised.empty()) << toplevel.raised.front().message;
            ASSERT_NE(program.glProgram(), nullptr);
            EXPECT_TRUE(glProgramLinked(*program.glProgram()));
            continue;
        }
        ASSERT_EQ(toplevel.raised.size(), 1u);
        EXPECT_EQ(toplevel.raised[0].id, c.expectedId);
        EXPECT_EQ(toplevel.raised[0].message, c.message);
    }
}

TEST(ProgramGLUpload, DriverFailuresCarryTheDriverLog) {
    test::GLTestHost host(8, 8);
    LUMIO_REQUIRE_GL(host);
    // The instance id read as a version-1 program: OpenGL ES 1.00 has no gl_InstanceID.
    std::vector<uint8_t> bytes = stage3dtest::assembleOrFail("vertex", "mov vt0, va1\nmov op, va0\nmov v0, vt0");
    // The first 24-byte token starts after 7 header bytes, so byte 19 falls in the source operand
    // of the first mov and turns its va1 into the instance id. The assertion on instanceIdRead
    // below confirms that the edit hit the right byte.
    bytes[7 + 12] = static_cast<uint8_t>(VoreRegister::InstanceId);
    const stage3dtest::ValidProgram vertex = stage3dtest::validBytes("vertex", bytes, "instance id");
    ASSERT_TRUE(vertex.usage.instanceIdRead);
    const stage3dtest::ValidProgram fragment = validProgram("fragment", "mov oc, v0");
    const ProgramGL::Target target{false, false, {}};

    ProgramGL program;
    const stage3dtest::ValidProgram good = validProgram("vertex", "mov op, va0\nmov v0, va1");
    VoreErrorSink firstSink;
    // The program must hold a working upload first; otherwise isValid() being false after the
    // failed one would not show that the old program was released.
    ASSERT_TRUE(program.upload(good.bytes.data(), good.bytes.size(), good.usage, fragment.bytes.data(), fragment.bytes.size(),
                               fragment.usage, target, nullptr, firstSink));
    ASSERT_TRUE(program.isValid());

    RecordingErrorTarget toplevel;
    VoreErrorSink sink;
    EXPECT_FALSE(program.upload(vertex.bytes.data(), vertex.bytes.size(), vertex.usage, fragment.bytes.data(),
                                fragment.bytes.size(), fragment.usage, target, &toplevel, sink));
    EXPECT_FALSE(program.isValid()) << "the previous program is released first";
    ASSERT_EQ(toplevel.raised.size(), 1u);
    EXPECT_EQ(toplevel.raised[0].id, 3614);
    const std::string& message = toplevel.raised[0].message;
    // rfind from position 0 can match only at the very start, which makes this a prefix test. The
    // rest is the driver's own wording, so only the name gl_InstanceID is looked for in it.
    EXPECT_EQ(message.rfind("The native shader compilation failed.enGL specific: ", 0), 0u) << message;
    EXPECT_NE(message.find("gl_InstanceID"), std::string::npos) << message;

    // Without a toplevel the failure is silent.
    VoreErrorSink silent;
    EXPECT_FALSE(program.upload(vertex.bytes.data(), vertex.bytes.size(), vertex.usage, fragment.bytes.data(),
                                fragment.bytes.size(), fragment.usage, target, nullptr, silent));
    // With a null target the return value is the only sign of failure: the sink is not marked
    // either.
    EXPECT_FALSE(silent.failed());

    // A release without permission to call GL issues no GL call; one with it deletes the program.
    ASSERT_TRUE(program.upload(good.bytes.data(), good.bytes.size(), good.usage, fragment.bytes.data(), fragment.bytes.size(),
                               fragment.usage, target, nullptr, firstSink));
    // The count is taken after the upload, whose own GL calls would otherwise hide whether
    // release(false) makes any.
    const uint64_t callsBefore = gl().totalCalls();
    program.release(false);
    EXPECT_FALSE(program.isValid());
    EXPECT_EQ(gl().totalCalls(), callsBefore);
    // release(false) emptied the program, so it is uploaded again to give release(true) something
    // to delete.
    ASSERT_TRUE(program.upload(good.bytes.data(), good.bytes.size(), good.usage, fragment.bytes.data(), fragment.bytes.size(),
                               fragment.usage, target, nullptr, firstSink));
    const uint64_t deletesBefore = gl().calls(GLCall::DeleteProgram);
    program.release(true);
    EXPECT_EQ(gl().calls(GLCall::DeleteProgram), deletesBefore + 1);
}

}  // namespace
}  // namespace lumio
