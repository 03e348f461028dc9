// The GLSL texts of the translation: the lines the examples of the bytecode's documentation show,
// names and declarations, the two GLSL styles and the texts the GPU quirks call for.
#include "tests/render/stage3d/gles/VoreGlslSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio {
namespace {

using stage3dtest::translatePair;

// Translates assembled vertex and fragment programs to GLSL and looks for exact pieces of text in
// the result; nothing here compiles or links that text. The table cases go through translatePair,
// which puts both stages into one ShaderSource, and each case then reads just the stage it names,
// 0 for vertex and 1 for fragment. The other tests compare the text of addVoreProgram with that of
// an explicit target, and the texts that different vendor and renderer strings give. Pieces match
// character by character, so a change of spacing or line breaks in the translator fails them too.
constexpr const char* kGlslTextPassVertex = "mov op, va0\nmov v0, va1";
constexpr const char* kGlslTextPassFragment = "mov oc, v0";

bool glslTextHas(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }
// The search resumes one character after the start of the last match, so overlapping matches
// count: "aa" occurs twice in "aaa".
std::size_t glslTextCount(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// Both programs are assembled with the same version and translated for the same target, because
// the fragment text depends on a pair that translates as a whole; only the text of `stage` is then
// examined.
struct GlslLineCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    uint32_t version;
    GlslTarget target;
    int32_t stage;
    std::vector<std::string> present;  // pieces the stage text holds, in this order
    // Searched for in the whole stage text, not just after the last piece of `present`.
    std::vector<std::string> absent;
};

TEST(VoreGlslText, TranslationsHoldTheirLines) {
    GlslTarget es100;
    GlslTarget es300;
    es300.style = kGlslStyleEs300;
    GlslTarget split;
    split.alphaSplit = true;
    // Some numbers behind the pieces: the clamp of an indirect read ends at 249.0 because vcarrr
    // has 250 entries, and in ES 3.00 the used attributes a1 and a3 get locations 0 and 1, not 1
    // and 3. Each version-1 kil opens an if block that closes at the end of main, so two of them
    // need two else lines there. With the alpha split, w1 is sampled first and its y moved into w,
    // and the later read of s1 writes xyz only, which keeps that alpha.
    const GlslLineCase cases[] = {
        {"m44 into a temporary", "m44 vt0, va0, vc0\nmov op, vt0\nmov v0, va1", kGlslTextPassFragment, 1, es100, 0,
         {"intt0.x=float(dot(vec4(a0),vec4(vc0)));\n", "intt0.y=float(dot(vec4(a0),vec4(vc1)));\n",
          "intt0.z=float(dot(vec4(a0),vec4(vc2)));\n", "intt0.w=float(dot(vec4(a0),vec4(vc3)));\n", "t0=vec4(intt0);\n",
          "gl_Position = vec4(outpos.x, yflip*outpos.y, outpos.z*2.0 - outpos.w, outpos.w);\n"},
         {}},
        {"a conditional varying starts at zero", "mov op, va0\nife va0.x, vc0.x\nmov v0, va1\neif", kGlslTextPassFragment, 2,
         es100, 0, {"void main() {\nv0=vec4(vec4(0.000000,1.000000,0.000000,0.000000).xxxx);\n"}, {}},
        {"two kil in a version-1 program", kGlslTextPassVertex, "kil v0.x\nkil v0.y\nmov oc, v0", 1, es100, 1,
         {"if(float(v0.x)>=0.0) {\n", "} else { discard;}\n} else { discard;}\n}"}, {"discard;\n;"}},
        {"kil in a version-2 program", kGlslTextPassVertex, "kil v0.x\nmov oc, v0", 2, es100, 1,
         {"if(float(v0.x)<0.0) discard;\n"}, {"} else"}},
        {"a negative level-of-detail bias", kGlslTextPassVertex, "tex ft0, v0, fs0 <2d,linear,-1>\nmov oc, ft0", 1, es100, 1,
         {"t0=vec4(texture2D(s0,vec2(v0),float(-1.000000)));\n"}, {}},
        {"sge into one component and into two", kGlslTextPassVertex,
         "mov ft0, v0\nsge ft1.x, ft0, fc0\nsge ft1.yz, ft0, fc0\nmov ft1.w, fc1\nmov oc, ft1", 1, es100, 1,
         {"t1.x=float(t0.x>=fc0.x);\n", "t1.yz=vec2(greaterThanEqual(t0.yz,fc0.yz));\n"}, {}},
        {"indirect reads use the clamped constant array", "mov vt0, va0\nmov vt1, vc[vt0.x+3]\nadd vt1, vt1, vc7\nmov op, vt1\nmov v0, va1",
         kGlslTextPassFragment, 1, es100, 0,
         {"uniform highp vec4 vcarrr[250];\n", "t1=vec4(vcarrr[int(clamp(float(int(t0.x))+3.0,0.0,249.0))]);\n",
          "t1=vec4(t1 + vcarrr[7]);\n"},
         {"uniform highp vec4 vc7;"}},
        {"a split texture samples its alpha half on the next unit", kGlslTextPassVertex,
         "tex ft0, v0, fs1 <2d,dxt5,linear>\ntex ft1, v0, fs2 <cube,clamp,linear>\nadd oc, ft0, ft1", 1, split, 1,
         {"uniform sampler2D s1;\nuniform sampler2D w1;\nuniform samplerCube s2;\n", "intt0=vec4(texture2D(w1,vec2(v0)));\n",
          "intt0.w=float(intt0.y);\n", "intt0.xyz=vec3(texture2D(s1,vec2(v0)).xyz);\n", "textureCube(s2,vec3(v0))"},
         {}},
        {"ES 3.00 declarations", "mov op, va0\nmov v0, va2", "mov ft0, v0\nmov oc, ft0\nmov fo1, v0\nmov fd.x, v0.y", 2, es300, 1,
         {"#version 300 es\n", "out mediump vec4 FragData[2];\n", "mediump vec4 t0;\n", "in mediump vec4 v0;\n",
          "highp float tmp_FragDepth;\n", "FragData[0]=vec4(t0);\n", "FragData[1]=vec4(v0);\n",
          "tmp_FragDepth=float(v0.y);\ngl_FragDepth = clamp(tmp_FragDepth,0.0,1.0);\n"},
         {"#extension", "gl_FragData"}},
        {"ES 1.00 extensions of the same program", "mov op, va0\nmov v0, va2",
         "mov ft0, v0\nddx ft1, v0\nadd ft0, ft0, ft1\nmov oc, ft0\nmov fo1, v0\nmov fd.x, v0.y", 2, es100, 1,
         {"#extension GL_EXT_frag_depth : enable \n#extension GL_OES_standard_derivatives : enable \n"
          "#extension GL_EXT_draw_buffers : enable \nuniform highp float yflip;\n",
          "highp float tmp_FragDepth;\n", "gl_FragData[1]=vec4(v0);\n", "gl_FragDepthEXT = clamp(tmp_FragDepth,0.0,1.0);\n"},
         {"#version"}},
        {"the ES 3.00 colour output", kGlslTextPassVertex, "ddx ft0, v0\nmov oc, ft0", 2, es300, 1,
         {"#version 300 es\n", "FragColor=vec4(t0);\n"}, {}},
        {"ES 3.00 attribute locations count the used attributes", "add vt0, va1, va3\nmov op, vt0\nmov v0, va3",
         kGlslTextPassFragment, 2, es300, 0,
         {"out highp vec4 v0;\n", "layout(location=0) in highp vec4 a1;\nlayout(location=1) in highp vec4 a3;\n"}, {"a0", "a2"}},
        {"a version-1 pair under the ES 3.00 style stays ES 1.00", kGlslTextPassVertex, "kil v0.x\nmov oc, v0", 1, es300, 1,
         {"varying highp vec4 v0;\n", "gl_FragColor=vec4(v0);\n", "} else { discard;}\n"}, {"#version", "#extension"}},
    };
    for (const GlslLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pair = translatePair(c.vertex, c.fragment, c.version, c.target);
        // A pair that does not translate ends the whole test, so the rows after it are not run; a
        // missing piece only marks its own row and the loop goes on.
        ASSERT_TRUE(pair->translated);
        const std::string text = pair->text(c.stage);
        std::size_t from = 0;
        for (const std::string& piece : c.present) {
            const std::size_t at = text.find(piece, from);
            EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << piece << "\nin:\n" << text;
            // Moving past the piece just found enforces the order and keeps two pieces from
            // matching the same characters. After a missing piece `from` stays put, so the next
            // one is still searched from the end of the last piece found.
            if (at != std::string::npos) from = at + piece.size();
        }
        for (const std::string& piece : c.absent) EXPECT_FALSE(glslTextHas(text, piece)) << piece << "\nin:\n" << text;
    }
}

TEST(VoreGlslText, TheDisplayRenderersTranslationIsTheDefaultOne) {
    const stage3dtest::ValidProgram fragment = stage3dtest::validProgram("fragment", "kil v0.x\nnrm ft0.xyz, v0\nmov ft0.w, v0.x\nmov oc, ft0");
    // A GPU without quirks first: the translation without strings keeps what the last one said.
    ShaderSource explicitDefaults;
    // Each translation gets its own copy of the usage, so changes made to one copy cannot reach
    // the other.
    VoreUsage usage = fragment.usage;
    const GlslTarget other{"Vendor", "Renderer", false, kGlslStyleEs100};
    ASSERT_TRUE(translateVoreToGlsl(explicitDefaults, ShaderSource::kFragmentStage, fragment.bytes.data(), fragment.bytes.size(),
                                    usage, other));
    ShaderSource plain;
    VoreUsage plainUsage = fragment.usage;
    ASSERT_TRUE(addVoreProgram(plain, ShaderSource::kFragmentStage, fragment.bytes.data(), fragment.bytes.size(), plainUsage));
    // The whole stage text must be equal, so a different precision, helper declaration or line
    // order also fails here.
    EXPECT_EQ(plain.stageText(ShaderSource::kFragmentStage), explicitDefaults.stageText(ShaderSource::kFragmentStage));
    EXPECT_EQ(plain.state(ShaderSource::kFragmentStage), ShaderSource::StageState::Translated);
}

TEST(VoreGlslText, GpuQuirksChangeTheText) {
    // The two Tegra targets differ only in the renderer string, so the presence of outColor in one
    // text and not in the other comes from the trailing " 3".
    GlslTarget tegra{"NVIDIA Corporation", "NVIDIA Tegra", false, kGlslStyleEs100};
    GlslTarget tegra3{"NVIDIA Corporation", "NVIDIA Tegra 3", false, kGlslStyleEs100};
    GlslTarget adreno{"Qualcomm", "Adreno (TM) 330", false, kGlslStyleEs100};
    GlslTarget other{"Qualcomm", "Adreno (TM) 420", false, kGlslStyleEs100};
    GlslTarget noStrings;
    const char* kilFragment = "mov ft0, v0\nkil ft0.x\nmov oc, ft0";

    // Tegra: high precision in fragment programs; the kil workaround only on the first Tegra.
    const std::string tegra3Text = translatePair(kGlslTextPassVertex, kilFragment, 1, tegra3)->text(1);
    EXPECT_TRUE(glslTextHas(tegra3Text, "highp vec4 t0;\n"));
    EXPECT_FALSE(glslTextHas(tegra3Text, "outColor"));
    // text() returns its own string, so it outlives the pair, which is destroyed at the end of
    // this statement.
    const std::string kilText = translatePair(kGlslTextPassVertex, kilFragment, 1, tegra)->text(1);
    // The kil only sets dodiscard, and the discard itself waits for the end of the program. Its
    // second condition holds for ordinary colours: with r = 1 and b = 0.5, dummy is 0.01 + 0.5 =
    // 0.51 and (1 + 50) / 100 is 0.51 too, so the difference is about 0 and below 0.1. Each piece
    // is looked up on its own, so their order is not checked.
    for (const char* piece : {"highp vec4 outColor = vec4(1.0, 1.0, 1.0, 1.0);\nbool dodiscard=false;\nhighp float dummy;\n",
                              "outColor=vec4(t0);\n", "} else { dodiscard=true;}\n",
                              "dummy = outColor.r / 100.0 + outColor.b;\n",
                              "if (dodiscard && ((outColor.r + outColor.b * 100.0) / 100.0 - dummy) < 0.1) { discard; }\n",
                              "gl_FragColor=outColor;\n"}) {
        EXPECT_TRUE(glslTextHas(kilText, piece)) << piece << "\nin:\n" << kilText;
    }
    // A version-2 program under the workaround still reaches its colour output.
    GlslTarget tegraEs3 = tegra;
    // The program must also be version 2 to get ES 3.00 text; a version-1 pair stays ES 1.00 under
    // this style.
    tegraEs3.style = kGlslStyleEs300;
    const std::string kil2Text = translatePair(kGlslTextPassVertex, kilFragment, 2, tegraEs3)->text(1);
    EXPECT_TRUE(glslTextHas(kil2Text, "if(float(t0.x)<0.0) discard;\n"));
    // The closing brace is part of the piece, so the copy to FragColor must be the last statement
    // of main.
    EXPECT_TRUE(glslTextHas(kil2Text, "outColor=vec4(t0);\nFragColor=outColor;\n}")) << kil2Text;
    // Version 2 discards at once, so nothing may set the flag. The count looks for the assignment
    // and would not notice a mere declaration of dodiscard.
    EXPECT_EQ(glslTextCount(kil2Text, "dodiscard=true"), 0u);

    // Adreno 320/330: normalise through a high-precision temporary, kept when no renderer is given.
    const char* nrmFragment = "mov ft0, v0\nnrm ft0.xyz, v0\nmov oc, ft0";
    EXPECT_TRUE(glslTextHas(translatePair(kGlslTextPassVertex, nrmFragment, 1, adreno)->text(1),
                        "highp vec4 ht;\n"));
    // Relies on the line before: a target without strings keeps the GPU named last, here the
    // Adreno 330. The coordinates are copied into ht inside the normalize call itself.
    EXPECT_TRUE(glslTextHas(translatePair(kGlslTextPassVertex, nrmFragment, 1, noStrings)->text(1),
                        "t0.xyz=vec3(normalize((ht.xyz=v0.xyz)));\n"));
    EXPECT_TRUE(glslTextHas(translatePair(kGlslTextPassVertex, nrmFragment, 1, other)->text(1),
                        "t0.xyz=vec3(normalize(v0.xyz));\n"));
    // The same target and program as two checks earlier, but the renderer named last is now the
    // 420, so ht must be gone. Reordering these calls changes what the stringless ones expect.
    EXPECT_FALSE(glslTextHas(translatePair(kGlslTextPassVertex, nrmFragment, 1, noStrings)->text(1), "ht"));
}

}  // namespace
}  // namespace lumio
