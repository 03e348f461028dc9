// Every kind of generated text compiles: each opcode and lowering rule, operand form, sampler kind
// and read format, both GLSL styles and each GPU quirk pass the reference validator as OpenGL ES
// 1.00 or 3.00 and compile and link on the host's driver.
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/stage3d/gles/ProgramGL.h"
#include "tests/render/gpu/gl/support/GLTestHost.h"
#include "tests/render/stage3d/gles/VoreGlslSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lumio {
namespace {

using stage3dtest::translatePair;

// Several registers are filled by two partial writes before they are read whole: nrm writes
// vt6.xyz and sin vt6.w before cos reads vt6. The closing adds sum vt1 to vt5 into vt0 and from
// there into v0, so those results reach the fragment stage.
constexpr const char* kCompileVertexArithmetic =
    "mov vt0, va0\nadd vt1, vt0, vc0\nsub vt1, vt1, vc1\nmul vt2, vt1, va1\ndiv vt2, vt2, vc2\nrcp vt3, vt2\n"
    "min vt3, vt3, vc3\nmax vt3, vt3, vc4\nfrc vt4, vt3\nsqt vt4.xy, vt3\nrsq vt4.zw, vt3.yyzw\npow vt5, vt4, vc5\n"
    "log vt5.x, vt4.y\nexp vt5.yzw, vt4\nnrm vt6.xyz, vt5\nsin vt6.w, vt5.x\ncos vt7, vt6\ncrs vt7.xyz, vt6, vt5\n"
    "dp3 vt7.w, vt6, vt5\ndp4 vt6.w, vt7, vt6\nabs vt0, vt7\nneg vt0.xy, vt0\nsat vt1, vt0\nm33 vt1.xyz, vt1, vc10\n"
    "m44 vt2, vt1, vc20\nm34 vt3.xyz, vt2, vc30\nsge vt3.w, vt2.x, vc6.y\nslt vt4, vt2, vc6\nseq vt5.x, vt2, vc7\n"
    "sne vt5.yzw, vt2, vc7\nadd vt0, vt1, vt2\nadd vt0, vt0, vt3\nadd vt0, vt0, vt4\nadd vt0, vt0, vt5\n"
    "mov op, va0\nmov v0, vt0\nmov v1, va1";
// This follows the vertex text in fragment registers, with kil added and the matrix rows at lower
// constants: m44 reads fc14 to fc17 and m34 fc20 to fc22, where the vertex program goes up to
// vc32.
constexpr const char* kCompileFragmentArithmetic =
    "mov ft0, v0\nadd ft1, ft0, fc0\nsub ft1, ft1, v1\nmul ft2, ft1, v1\ndiv ft2, ft2, fc2\nrcp ft3, ft2\n"
    "min ft3, ft3, fc3\nmax ft3, ft3, fc4\nfrc ft4, ft3\nsqt ft4.xy, ft3\nrsq ft4.zw, ft3.yyzw\npow ft5, ft4, fc5\n"
    "log ft5.x, ft4.y\nexp ft5.yzw, ft4\nnrm ft6.xyz, ft5\nsin ft6.w, ft5.x\ncos ft7, ft6\ncrs ft7.xyz, ft6, ft5\n"
    "dp3 ft7.w, ft6, ft5\ndp4 ft6.w, ft7, ft6\nabs ft0, ft7\nneg ft0.xy, ft0\nsat ft1, ft0\nm33 ft1.xyz, ft1, fc10\n"
    "m44 ft2, ft1, fc14\nm34 ft3.xyz, ft2, fc20\nsge ft3.w, ft2.x, fc6.y\nslt ft4, ft2, fc6\nseq ft5.x, ft2, fc7\n"
    "sne ft5.yzw, ft2, fc7\nkil ft5.w\nadd ft0, ft1, ft2\nadd ft0, ft0, ft3\nadd ft0, ft0, ft4\nadd oc, ft0, ft5";
// ft1 is put together from two samplers, fs1 into xy and fs2 into zw, and ft3 gets its w from a
// mov because the tex before it writes only xyz. The adds then sum all five temps into oc.
constexpr const char* kCompileFragmentTextures =
    "tex ft0, v0, fs0 <2d,linear,repeat>\ntex ft1.xy, v0.yxzw, fs1 <2d,dxt1,nearest,mipnearest>\n"
    "tex ft1.zw, v1, fs2 <2d,dxt5,linear,miplinear,-4>\ntex ft2, v0, fs3 <cube,clamp,linear>\n"
    "tex ft3.xyz, v1, fs4 <cube,dxt5,clamp,nearest,6>\nmov ft3.w, v1.x\ntex ft4, v0, fs5 <2d,video,linear>\n"
    "add ft0, ft0, ft1\nadd ft0, ft0, ft2\nadd ft0, ft0, ft3\nadd oc, ft0, ft4";
// Index values come from temps and from attributes, with offsets from 0 to 249, the last constant.
// m44 and m33 also take their rows from an indirect start. The program is only compiled and linked
// in this test; no index is evaluated.
constexpr const char* kCompileVertexIndirect =
    "mov vt0, va0\nmov vt1, vc[vt0.x+3]\nadd vt1, vc[va1.w+10], vt1\nm44 vt2, va1, vc[vt0.y+20]\nm33 vt3.xyz, vt2, vc[vt0.z+0]\n"
    "mov vt3.w, vc[va0.x+249].z\nmov op, vt2\nmov v0, vt1\nmov v1, vt3";
constexpr const char* kCompileFragmentVersion2 =
    "mov ft0, v0\nddx ft1, v0\nddy ft2, v1\nife ft0.x, fc0.x\nmov ft0, ft1\nels\nine ft0.y, fc0.y\nmov ft0, ft2\neif\neif\n"
    "ifg ft0.z, fc1.x\nifl ft0.w, fc1.y\nadd ft0, ft0, ft1\neif\neif\nkil ft0.x\nmov oc, ft0\nmov fo1, ft1\nmov fo2, ft2\n"
    "mov fd.x, ft0.y";
constexpr const char* kCompilePassVertex = "mov op, va0\nmov v0, va1\nmov v1, va2";
// v2 is written only inside the conditional while the fragment program reads it regardless, so the
// vertex shader has to declare it even though one path does not assign it.
constexpr const char* kCompilePassVertex2 = "mov op, va0\nmov v0, va1\nmov v1, va2\nifg va0.x, vc0.x\nmov v2, va3\neif";
constexpr const char* kCompileFragmentVarying2 = "add ft0, v0, v1\nadd oc, ft0, v2";

// A version-4 vertex program with a 2D and a cube vertex texture fetch: two movs of the assembled
// text become tld tokens with sampler operands.
stage3dtest::ValidProgram vertexFetchProgram() {
    const char* source = "mov vt0, va1\nmov vt1, vt0\nmov vt2, vt0\nmov op, va0\nmov v0, vt1\nmov v1, vt2";
    std::vector<uint8_t> bytes = stage3dtest::assembleOrFail("vertex", source, 4);
    // Each value is stored low byte first into bytes 16 to 23 of its token. Both put 5 into byte
    // 20; the second also puts 1 into byte 16 and 0x10 into bytes 21 and 23 (bits 44 and 60).
    const uint64_t samplers[2] = {uint64_t{5} << 32, (uint64_t{5} << 32) | (uint64_t{1} << 44) | (uint64_t{1} << 60) | 1};
    for (std::size_t token = 1; token <= 2; ++token) {
        // Tokens 1 and 2 are the second and third mov, at bytes 31 and 55. Their destinations and
        // the source vt0 stay as assembled, so vt0 is the operand of both fetches. Adding or
        // moving lines in the text above changes which instructions are rewritten.
        uint8_t* at = bytes.data() + 7 + 24 * token;
        at[0] = 46;
        for (std::size_t byte = 0; byte < 8; ++byte) at[16 + byte] = static_cast<uint8_t>(samplers[token - 1] >> (8 * byte));
    }
    return stage3dtest::validBytes("vertex", std::move(bytes), source);
}

struct GlslCompileCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    uint32_t version;
};

TEST(VoreGlslCompile, GeneratedTextsValidateCompileAndLink) {
    test::GLTestHost host(8, 8);
    // A missing GL context does not end the test, because the text validator needs none; only the
    // link step depends on haveGL.
    const bool haveGL = host.usable();
    const GlslCompileCase programs[] = {
        {"every arithmetic opcode", kCompileVertexArithmetic, kCompileFragmentArithmetic, 1},
        {"every sampler kind and read format", kCompilePassVertex, kCompileFragmentTextures, 1},
        {"indirect constant reads", kCompileVertexIndirect, "add oc, v0, v1", 1},
        {"conditionals, derivatives, outputs and depth", kCompilePassVertex, kCompileFragmentVersion2, 2},
        {"version-2 arithmetic", kCompileVertexArithmetic, kCompileFragmentArithmetic, 2},
        {"version-2 textures", kCompilePassVertex, kCompileFragmentTextures, 2},
        {"conditional varyings", kCompilePassVertex2, kCompileFragmentVarying2, 2},
    };
    struct NamedTarget {
        const char* name;
        GlslTarget target;
    };
    const NamedTarget targets[] = {
        {"ES 1.00", {nullptr, "llvmpipe", false, kGlslStyleEs100}},
        {"ES 3.00", {nullptr, "llvmpipe", false, kGlslStyleEs300}},
        {"alpha split", {nullptr, "llvmpipe", true, kGlslStyleEs300}},
        {"Tegra", {"NVIDIA Corporation", "NVIDIA Tegra", false, kGlslStyleEs100}},
        {"Tegra, ES 3.00", {"NVIDIA Corporation", "NVIDIA Tegra", false, kGlslStyleEs300}},
        {"Tegra 3", {"NVIDIA Corporation", "NVIDIA Tegra 3", false, kGlslStyleEs100}},
        {"Adreno", {"Qualcomm", "Adreno (TM) 320", true, kGlslStyleEs100}},
    };
    int validated = 0;
    std::set<std::string> checkedTexts;  // targets that write the same text are checked once
    // The loop runs one index past the table, and that extra round stands for the vertex fetch
    // pair, so programs[index] may be read only when fetch is false. Eight pairs and seven targets
    // give 56 translations.
    for (std::size_t index = 0; index <= std::size(programs); ++index) {
        for (const NamedTarget& target : targets) {
            // The last pair reads vertex textures, which the assembler cannot write.
            const bool fetch = index == std::size(programs);
            SCOPED_TRACE(std::string(fetch ? "vertex texture fetch" : programs[index].name) + " for " + target.name);
            auto pair = fetch ? stage3dtest::translateValidPair(vertexFetchProgram(),
                                                                stage3dtest::validProgram("fragment", "add oc, v0, v1", 4),
                                                                target.target)
                              : translatePair(programs[index].vertex, programs[index].fragment, programs[index].version,
                                              target.target);
            ASSERT_TRUE(pair->translated);
            for (int32_t stage : {ShaderSource::kVertexStage, ShaderSource::kFragmentStage}) {
                const std::string text = pair->text(stage);
                // Only the validator run is skipped for a text seen before. The pair is still
                // linked below, since a repeated vertex text can come with a new fragment text.
                if (!checkedTexts.insert(text).second) continue;
                std::string messages;
                const std::optional<bool> accepted = stage3dtest::glslangAccepts(text, stage == 1, messages);
                if (!accepted) continue;
                ++validated;
                // glslang knows no GL_EXT_draw_buffers: it warns and accepts, the driver checks it.
                EXPECT_TRUE(*accepted) << messages << "\n" << text;
            }
            if (!haveGL) continue;
            std::unique_ptr<GLShaderProgram> linked = pair->builder.link();
            EXPECT_TRUE(glProgramLinked(*linked)) << glProgramFailureLog(linked->vertexSource(), linked->fragmentSource())
                                                  << pair->text(0) << "\n----\n" << pair->text(1);
        }
    }
    // The skip needs both checks to be absent. One verdict from the validator or a usable context
    // is enough for the test to count as run.
    if (validated == 0 && !haveGL) GTEST_SKIP() << "neither glslangValidator nor headless OpenGL ES";
}

}  // namespace
}  // namespace lumio
