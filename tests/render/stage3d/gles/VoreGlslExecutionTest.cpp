// Generated programs run on the host's driver: a quad drawn into a float target with known
// attributes, constants and textures reads back what the reference machine computes for the same
// program, for each opcode and lowering rule, in both GLSL styles. Also the attribute numbering
// that the draws and the programs share.
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/stage3d/gles/ProgramGL.h"
#include "tests/render/gpu/gl/support/GLTestHost.h"
#include "tests/render/stage3d/gles/VoreGlslSupport.h"
#include "tests/render/stage3d/gles/VoreRandomPrograms.h"
#include "tests/render/stage3d/gles/VoreReferenceMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace lumio {
namespace {

using stage3dtest::ReferenceVec4;
using stage3dtest::translatePair;
using stage3dtest::VoreReferenceMachine;

constexpr int32_t kQuadSize = 4;

// The inputs every case shares: attribute 0 is the quad's corners, attributes 1 to 3 are the same
// at every corner, so that varyings are constant across the quad.
struct ExecutionInputs {
    // Attribute 0 here serves the reference machine alone; draw() sends the real corners instead.
    // The two agree only while va0 goes no further than op, so a test program must not let it
    // influence a varying. Attribute 3 starts with (0.25, 0.75), the centre of a texel in a 2x2
    // texture, which keeps nearest sampling away from texel edges.
    std::array<ReferenceVec4, 4> attributes{{{0, 0, 0.5f, 1}, {0.3f, 0.6f, 0.9f, 1.2f}, {-0.4f, 0.8f, 1.6f, -2.0f},
                                             {0.25f, 0.75f, 0.0f, 2.0f}}};
    std::array<ReferenceVec4, 250> constants{};
    // Two 2x2 RGBA textures (rows from v = 0), on units 0 and 1.
    uint8_t texels[2][2][2][4] = {{{{255, 0, 0, 255}, {0, 255, 0, 128}}, {{0, 0, 255, 64}, {255, 255, 0, 32}}},
                                  {{{10, 200, 30, 40}, {50, 60, 70, 80}}, {{90, 100, 110, 120}, {130, 140, 150, 160}}}};

    ExecutionInputs() {
        // The remainder runs from 0 to 12, so the values are multiples of 0.125 between -0.5 and
        // 1.0, which floats hold exactly. Register 2, for instance, gets 10, 0, 3 and 6, that is
        // {0.75, -0.5, -0.125, 0.25}.
        for (std::size_t i = 0; i < constants.size(); ++i) {
            for (std::size_t c = 0; c < 4; ++c) constants[i][c] = 0.125f * static_cast<float>((i * 5 + c * 3) % 13) - 0.5f;
        }
        constants[0] = {0.5f, -1.25f, 2.0f, 0.75f};
        constants[1] = {1.5f, 0.25f, -0.5f, 3.0f};
        constants[8] = {2.0f, 300.0f, -20.0f, 7.9f};  // index values: in range, past the end, below 0
        // Values of 6 to 9 lie outside the range of the filled registers, so a read clamped to the
        // last register stands out from them. These assignments have to follow the loop, which
        // writes all 250 registers.
        constants[249] = {9.0f, 8.0f, 7.0f, 6.0f};
    }

    // Follows the nearest filter and the edge clamp that draw() sets. For (0.25, 0.75) the column
    // is floor(0.5) = 0 and the row floor(1.5) = 1, so unit 0 gives {0, 0, 255, 64} / 255. Only
    // the lowest bit of unit counts, so unit 2 would read texture 0 again.
    [[nodiscard]] ReferenceVec4 sampleNearest(uint32_t unit, const ReferenceVec4& at) const {
        const auto texel = [](float coordinate) { return std::clamp(static_cast<int>(std::floor(coordinate * 2.0f)), 0, 1); };
        const uint8_t* rgba = texels[unit & 1][texel(at[1])][texel(at[0])];
        return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
    }
};

// The reference result of a pair: the vertex program at one corner, its varyings into the
// fragment program. Discarded fragments keep the clear value.
ReferenceVec4 referenceColour(const stage3dtest::TranslatedPair& pair, const ExecutionInputs& inputs, bool alphaSplit,
                              const ReferenceVec4& clear, bool* finite = nullptr) {
    VoreReferenceMachine vertex;
    vertex.attributes[0] = inputs.attributes[0];
    for (std::size_t i = 1; i < inputs.attributes.size(); ++i) vertex.attributes[i] = inputs.attributes[i];
    vertex.constants = inputs.constants;
    // ASSERT macros return without a value and do not compile in a function that returns one,
    // hence EXPECT: a program the machine rejects fails the test but still yields a colour.
    EXPECT_TRUE(vertex.run(pair.vertex.bytes));
    VoreReferenceMachine fragment;
    // The varyings pass over without interpolation, which holds only because attributes 1 to 3 are
    // equal at the four corners.
    fragment.varyings = vertex.varyings;
    fragment.constants = inputs.constants;
    // The lambda may hold inputs by reference because the machine runs and dies within this call.
    // Bits 40 to 43 of the sampler equal to 2 select the split case: at (0.25, 0.75) on unit 0 the
    // alpha 64 / 255 is replaced by 100 / 255, the y of unit 1's texel {90, 100, 110, 120}.
    fragment.sample = [&inputs, alphaSplit](uint32_t number, const ReferenceVec4& at, uint64_t sampler) {
        ReferenceVec4 colour = inputs.sampleNearest(number, at);
        // A split texture takes its alpha from the y of the next unit's texture.
        if (alphaSplit && ((sampler >> 40) & 0xF) == 2) colour[3] = inputs.sampleNearest(number + 1, at)[1];
        return colour;
    };
    EXPECT_TRUE(fragment.run(pair.fragment.bytes));
    // A non-finite value seen in either stage clears the flag, whatever the final colour is.
    if (finite != nullptr) *finite = !vertex.sawNonFinite && !fragment.sawNonFinite;
    return fragment.discarded ? clear : fragment.outputs[0];
}

// A float colour target and the GL objects of one draw.
class ExecutionTarget {
public:
    // Needs a current GL context, as does the destructor; the tests declare the target after the
    // host, so it is destroyed first. Whether a 32-bit float texture can be drawn into depends on
    // the driver, so the constructor records completeness and leaves the decision to skip to the
    // test. The two input textures get names only; draw() gives them their contents.
    ExecutionTarget() {
        GLDispatch& api = gl();
        api.GenTextures(1, &colour_);
        api.BindTexture(GL_TEXTURE_2D, colour_);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kQuadSize, kQuadSize, 0, GL_RGBA, GL_FLOAT, nullptr);
        api.GenFramebuffers(1, &framebuffer_);
        api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        complete_ = api.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        api.GenTextures(2, textures_);
    }
    ~ExecutionTarget() {
        GLDispatch& api = gl();
        api.BindFramebuffer(GL_FRAMEBUFFER, 0);
        api.DeleteFramebuffers(1, &framebuffer_);
        api.DeleteTextures(1, &colour_);
        api.DeleteTextures(2, textures_);
    }
    [[nodiscard]] bool complete() const { return complete_; }

    // Draws the quad with the program and returns the colour at one pixel.
    ReferenceVec4 draw(GLShaderProgram& program, const stage3dtest::TranslatedPair& pair, const ExecutionInputs& inputs,
                       const ReferenceVec4& clear) {
        GLDispatch& api = gl();
        api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        api.Viewport(0, 0, kQuadSize, kQuadSize);
        api.ClearColor(clear[0], clear[1], clear[2], clear[3]);
        // Clearing before each draw makes a discarded quad read back the clear colour and not the
        // result of the case before. The float target keeps negative clear values unclamped.
        api.Clear(GL_COLOR_BUFFER_BIT);
        for (GLuint unit = 0; unit < 2; ++unit) {
            api.ActiveTexture(GL_TEXTURE0 + unit);
            api.BindTexture(GL_TEXTURE_2D, textures_[unit]);
            api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, inputs.texels[unit]);
            // The default minifying filter reads mipmaps. These textures have only level 0, so
            // without this line they would be incomplete and sample as black.
            api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        api.ActiveTexture(GL_TEXTURE0);
        (void)program.use();
        const GLuint name = program.programName();
        // A location of -1 means that the linked program has no such active uniform, and the call
        // is left out. That lets the code below offer each constant under several names, whatever
        // the generated text declares.
        const auto uniform = [&api, name](const std::string& text, const float* values, GLsizei count) {
            const GLint location = api.GetUniformLocation(name, text.c_str());
            if (location >= 0) api.Uniform4fv(location, count, values);
        };
        // One call fills the array from the address of the first register, which relies on the
        // registers lying next to each other in memory. Both stages get the same constants, as
        // both reference machines do.
        uniform("vcarrr", inputs.constants[0].data(), 250);
        for (int i = 0; i < 250; ++i) {
            uniform("vc" + std::to_string(i), inputs.constants[static_cast<std::size_t>(i)].data(), 1);
            uniform("fc" + std::to_string(i), inputs.constants[static_cast<std::size_t>(i)].data(), 1);
        }
        const GLint yflip = api.GetUniformLocation(name, "yflip");
        if (yflip >= 0) api.Uniform1f(yflip, 1.0f);

        // Streams take consecutive attribute indices in register order, as the draws give them.
        float corners[4][4] = {{-1, -1, 0.5f, 1}, {1, -1, 0.5f, 1}, {-1, 1, 0.5f, 1}, {1, 1, 0.5f, 1}};
        // These arrays live outside the loop because VertexAttribPointer only records the address;
        // GL reads the memory at DrawArrays. The address counts as client memory only while no
        // array buffer is bound.
        float constant[4][4][4];
        GLuint index = 0;
        for (std::size_t attribute = 0; attribute < 4; ++attribute) {
            // An attribute the program does not read takes no index: a program reading va0 and va2
            // gets them at 0 and 1. The linked program has to use the same packing, otherwise
            // streams would feed the wrong registers.
            if (pair.vertex.usage.attributes[attribute] == 0) continue;
            const float* data = &corners[0][0];
            if (attribute != 0) {
                for (auto& corner : constant[attribute]) std::memcpy(corner, inputs.attributes[attribute].data(), sizeof corner);
                data = &constant[attribute][0][0];
            }
            api.VertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, 0, data);
            api.EnableVertexAttribArray(index);
            ++index;
        }
        api.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        EXPECT_EQ(api.GetError(), static_cast<GLenum>(GL_NO_ERROR));
        // An array left enabled would still point at this call's stack when a later program uses
        // fewer streams.
        for (GLuint i = 0; i < index; ++i) api.DisableVertexAttribArray(i);
        ReferenceVec4 pixel{};
        // One pixel stands for the quad, since varyings that are equal at the corners give the
        // covered pixels the same inputs.
        api.ReadPixels(1, 2, 1, 1, GL_RGBA, GL_FLOAT, pixel.data());
        return pixel;
    }

private:
    GLuint colour_ = 0;
    GLuint framebuffer_ = 0;
    GLuint textures_[2] = {0, 0};
    bool complete_ = false;
};

// The texts are std::string because some rows are built by vertexComputing at run time.
struct ExecutionCase {
    const char* name;
    std::string vertex;
    std::string fragment;
    uint32_t version;
    bool alphaSplit = false;
    bool tegra = false;  // the strings of the GPU whose driver needs the kil workaround
};

constexpr const char* kRunVertex = "mov op, va0\nmov v0, va1\nmov v1, va2\nmov v2, va3";
constexpr const char* kRunShow = "mov op, va0\nmov v0, vt0";  // appended to vertex computations

// body has to leave its result in vt0; the appended lines write op and v0.
std::string vertexComputing(const char* body) { return std::string(body) + "\n" + kRunShow; }

TEST(VoreGlslExecution, OpcodesAndRulesMatchTheReference) {
    test::GLTestHost host(8, 8);
    LUMIO_REQUIRE_GL(host);
    ExecutionTarget target;
    if (!target.complete()) GTEST_SKIP() << "no float colour target on this driver";
    // Several rows rest on the shared inputs. kil v0.x sees 0.3 and keeps the fragment; kil v1.x
    // sees -0.4 and discards it, so the expected colour is the clear value. The clamped indirect
    // reads start from vc8: 2 + 1 reads vc3, 300 + 5 lies past vc249 and -20 + 3 below vc0. In the
    // one-path row 0.3 is not greater than 0.5, so v0 is left unwritten. Constant varyings make
    // both derivatives 0.
    const ExecutionCase cases[] = {
        {"mov with a swizzle", kRunVertex, "mov ft0, v0.wzyx\nmov oc, ft0", 1},
        {"add", kRunVertex, "add ft0, v0, v1\nmov oc, ft0", 1},
        {"sub", kRunVertex, "sub ft0, v0, fc0\nmov oc, ft0", 1},
        {"mul", kRunVertex, "mul ft0, v0, v1.yyzx\nmov oc, ft0", 1},
        {"div", kRunVertex, "div ft0, v0, v1\nmov oc, ft0", 1},
        {"rcp", kRunVertex, "rcp ft0, v1\nmov oc, ft0", 1},
        {"min and max", kRunVertex, "min ft0, v0, v1\nmax ft0.zw, ft0, fc0\nmov oc, ft0", 1},
        {"frc", kRunVertex, "mul ft0, v1, fc1.wwww\nfrc ft0, ft0\nmov oc, ft0", 1},
        {"sqt of negatives", kRunVertex, "sqt ft0, v1\nmov oc, ft0", 1},
        {"rsq", kRunVertex, "rsq ft0, v1\nmov oc, ft0", 1},
        {"pow", kRunVertex, "pow ft0, v1, v0\nmov oc, ft0", 1},
        {"log", kRunVertex, "log ft0, v1\nmov oc, ft0", 1},
        {"exp", kRunVertex, "exp ft0, v1\nmov oc, ft0", 1},
        {"nrm", kRunVertex, "mov ft0, v0\nnrm ft0.xyz, v1\nmov oc, ft0", 1},
        {"nrm over its source", kRunVertex, "mov ft0, v1\nnrm ft0.xyz, ft0.yzxw\nmov oc, ft0", 1},
        {"sin and cos", kRunVertex, "sin ft0.xy, v1\ncos ft0.zw, v1\nmov oc, ft0", 1},
        {"crs", kRunVertex, "mov ft0, v0\ncrs ft0.xyz, v0, v1.zxyw\nmov oc, ft0", 1},
        {"dp3 and dp4", kRunVertex, "dp3 ft0.xy, v0, v1\ndp4 ft0.zw, v0, v1.wzyx\nmov oc, ft0", 1},
        {"abs, neg, sat", kRunVertex, "abs ft0.x, v1\nneg ft0.y, v1\nsat ft0.zw, v1.wzyx\nmov oc, ft0", 1},
        {"m33", kRunVertex, "mov ft0, v1\nm33 ft0.xyz, v0, fc0\nmov oc, ft0", 1},
        {"m44", kRunVertex, "m44 ft0, v1, fc2\nmov oc, ft0", 1},
        {"m34", kRunVertex, "mov ft0, v0\nm34 ft0.xyz, v1, fc4\nmov oc, ft0", 1},
        {"sets", kRunVertex, "sge ft0.x, v0, v1\nslt ft0.y, v0, v1\nseq ft0.zw, v0.xxxx, v0.xyxx\nmov oc, ft0", 1},
        {"sne", kRunVertex, "sne ft0, v0, v0.xyyw\nmov oc, ft0", 1},
        {"kil keeps", kRunVertex, "kil v0.x\nmov oc, v0", 1},
        {"kil discards", kRunVertex, "kil v1.x\nmov oc, v0", 1},
        {"kil discards in version 2", kRunVertex, "kil v1.w\nmov oc, v0", 2},
        {"kil keeps under the Tegra workaround", kRunVertex, "kil v0.x\nmov oc, v0", 1, false, true},
        {"kil discards under the Tegra workaround", kRunVertex, "kil v1.x\nmov oc, v0", 1, false, true},
        {"the Tegra workaround in version 2 keeps the colour", kRunVertex, "kil v0.y\nmov ft0, v1\nmov oc, ft0", 2, false, true},
        {"tex", kRunVertex, "tex ft0, v2, fs0 <2d,nearest,clamp>\nmov oc, ft0", 1},
        {"tex into two components", kRunVertex, "mov ft0, v0\ntex ft0.yz, v2.yxzw, fs1 <2d,nearest,clamp>\nmov oc, ft0", 1},
        {"tex of a split texture", kRunVertex, "tex ft0, v2, fs0 <2d,dxt5,nearest,clamp>\nmov oc, ft0", 1, true},
        {"ddx and ddy of a constant varying", kRunVertex, "ddx ft0, v0\nddy ft1, v1\nadd ft0, ft0, ft1\nmov oc, ft0", 2},
        {"if and else", kRunVertex, "mov ft0, v0\nifg v0.x, v1.x\nmov ft0, v1\nels\nmov ft0, fc0\neif\nmov oc, ft0", 2},
        {"nested ifs", kRunVertex,
         "mov ft0, v0\nifl v1.x, v0.y\nine v0.z, v1.z\nmov ft0.x, v2.y\neif\nife v0.x, fc2.x\nmov ft0.y, fc1.y\nels\nmov ft0.y, v2.w\neif\neif\nmov oc, ft0",
         2},
        {"vertex m44, m33, m34", vertexComputing("m44 vt0, va1, vc2\nm33 vt1.xyz, va2, vc6\nm34 vt2.xyz, va3, vc9\nadd vt0.xyz, vt0, vt1.xyzz\nadd vt0.xyz, vt0, vt2.xyzz"),
         "mov oc, v0", 1},
        {"vertex indirect reads, clamped", vertexComputing("mov vt1, vc8\nmov vt0, vc[vt1.x+1]\nadd vt0, vc[vt1.y+5], vt0\nadd vt0, vc[vt1.z+3], vt0\nadd vt0, vc[vt1.w+0], vt0"),
         "mov oc, v0", 1},
        {"vertex matrix through indirect rows", vertexComputing("mov vt1, vc8\nm44 vt0, va1, vc[vt1.x+10]"), "mov oc, v0", 1},
        {"vertex arithmetic", vertexComputing("add vt0, va1, va2\nmul vt0, vt0, vc1\nsat vt0.xy, vt0\nrcp vt0.z, vt0.w\nnrm vt1.xyz, va2\nadd vt0.xyz, vt0, vt1.xyzz"),
         "mov oc, v0", 1},
        {"a varying written on one path only", "mov op, va0\nifg va1.x, vc0.x\nmov v0, va1\neif\nmov v1, va2", "add oc, v0, v1", 2},
        {"passing a varying", vertexComputing("mov vt0, va1"), "mov oc, v0", 2},
    };
    const ReferenceVec4 clear{-7.0f, -7.0f, -7.0f, -7.0f};
    ExecutionInputs inputs;
    for (const ExecutionCase& c : cases) {
        for (int32_t style : {kGlslStyleEs100, kGlslStyleEs300}) {
            SCOPED_TRACE(std::string(c.name) + (style == kGlslStyleEs300 ? " (ES 3.00)" : " (ES 1.00)"));
            const GlslTarget gpu{c.tegra ? "NVIDIA Corporation" : nullptr, c.tegra ? "NVIDIA Tegra" : "llvmpipe", c.alphaSplit, style};
            auto pair = translatePair(c.vertex, c.fragment, c.version, gpu);
            ASSERT_TRUE(pair->translated);
            std::unique_ptr<GLShaderProgram> program = pair->builder.link();
            ASSERT_TRUE(glProgramLinked(*program)) << glProgramFailureLog(program->vertexSource(), program->fragmentSource())
                                                   << pair->text(0) << "\n----\n" << pair->text(1);
            // The reference runs the pair's bytecode and the driver its generated GLSL, so an
            // error in translation shows as a difference between the two.
            const ReferenceVec4 expected = referenceColour(*pair, inputs, c.alphaSplit, clear);
            const ReferenceVec4 actual = target.draw(*program, *pair, inputs, clear);
            for (std::size_t component = 0; component < 4; ++component) {
                // The tolerance is absolute up to a magnitude of 1 and relative above it: 0.002
                // for an expected 0.5, 0.018 for 9.
                EXPECT_NEAR(actual[component], expected[component], 2e-3 * std::max(1.0f, std::fabs(expected[component])))
                    << "component " << component << "\n" << pair->text(1);
            }
        }
    }
}

// Random programs with every kind of swizzle, write mask and operand in both stages, every third
// one with the scalar functions, kil and conditionals: what the driver computes matches the
// reference (programs that meet infinities or NaNs, and very large results, are left out).
TEST(VoreGlslExecution, RandomProgramsMatchTheReference) {
    test::GLTestHost host(8, 8);
    LUMIO_REQUIRE_GL(host);
    ExecutionTarget target;
    if (!target.complete()) GTEST_SKIP() << "no float colour target on this driver";
    const ReferenceVec4 clear{-7.0f, -7.0f, -7.0f, -7.0f};
    ExecutionInputs inputs;
    inputs.constants[8] = {2.0f, 300.0f, -20.0f, 7.5f};
    // Version and style both follow the parity of the seed: odd seeds give version 2 in ES 1.00
    // text, even seeds version 1 in ES 3.00. Every third seed is extended, 50 of the 150, and
    // these fall on odd and even seeds alike (3, 6, 9).
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        const bool extended = seed % 3 == 0;  // scalar functions, kil and conditionals too
        stage3dtest::RandomVoreProgram vertexProgram(seed, false, extended, 1 + seed % 2, false);
        stage3dtest::RandomVoreProgram fragmentProgram(seed * 7919, true, extended, 1 + seed % 2, false);
        const std::string vertex = vertexProgram.text();
        const std::string fragment = fragmentProgram.text();
        const int32_t style = seed % 2 == 0 ? kGlslStyleEs300 : kGlslStyleEs100;
        SCOPED_TRACE(vertex + "\n----\n" + fragment);
        auto pair = translatePair(vertex, fragment, 1 + seed % 2, GlslTarget{nullptr, "llvmpipe", false, style});
        ASSERT_TRUE(pair->translated);
        std::unique_ptr<GLShaderProgram> program = pair->builder.link();
        ASSERT_TRUE(glProgramLinked(*program)) << glProgramFailureLog(program->vertexSource(), program->fragmentSource());
        // Infinities and NaNs on the way go their own ways on a GPU: such programs are left out.
        bool finite = true;
        const ReferenceVec4 expected = referenceColour(*pair, inputs, false, clear, &finite);
        // The pair has been translated and linked by now, so programs left out here are still
        // checked that far.
        if (!finite) continue;
        const ReferenceVec4 actual = target.draw(*program, *pair, inputs, clear);
        for (std::size_t component = 0; component < 4; ++component) {
            // Only the large component is passed over; the others of the same pixel are still
            // compared.
            if (std::fabs(expected[component]) > 1e3f) continue;
            EXPECT_NEAR(actual[component], expected[component], 2e-3 * std::max(1.0f, std::fabs(expected[component])))
                << "component " << component << "\n" << pair->text(0) << "\n----\n" << pair->text(1);
        }
    }
}

// A program reading only attributes 1 and 3 gets them at indices 0 and 1, in its binding and in
// its ES 3.00 declarations alike, which is how the draws pack two set streams.
TEST(VoreGlslExecution, AttributesTakeConsecutiveIndices) {
    test::GLTestHost host(8, 8);
    LUMIO_REQUIRE_GL(host);
    for (int32_t style : {kGlslStyleEs100, kGlslStyleEs300}) {
        SCOPED_TRACE(style);
        auto pair = translatePair("add vt0, va1, va3\nmov op, vt0\nmov v0, va3", "mov oc, v0", 2,
                                  GlslTarget{nullptr, nullptr, false, style});
        ASSERT_TRUE(pair->translated);
        std::unique_ptr<GLShaderProgram> program = pair->builder.link();
        ASSERT_TRUE(glProgramLinked(*program));
        // The names a1 and a3 keep the register numbers while the locations are packed. Both
        // attributes feed op, so neither can be dropped as unused, which would give -1.
        EXPECT_EQ(gl().GetAttribLocation(program->programName(), "a1"), 0);
        EXPECT_EQ(gl().GetAttribLocation(program->programName(), "a3"), 1);
    }
}

}  // namespace
}  // namespace lumio
