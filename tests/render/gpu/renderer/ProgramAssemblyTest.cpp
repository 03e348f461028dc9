// Program assembly of the GL display renderer: the texts the snippets produce for the keys' edge
// cases, the program cache's hashing, matching and growth, and every key the renderer can build
// compiling and linking on the host's driver and passing the reference validator.
#include <gtest/gtest.h>

#include "../gl/support/GLTestHost.h"
#include "render/gpu/gl/ShaderSource.h"
#include "render/gpu/renderer/ProgramCache.h"
#include "render/gpu/renderer/ProgramSnippets.h"
#include "support/RendererTestSupport.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumio::test {
namespace {

// Assembles shader programs from compact keys and checks them at three depths: as text, as entries
// of the program cache, and as stages a real driver links and a validator accepts. A key packs the
// fill kind, option flags, geometry, gradient type and blend mode, and the helpers below turn it
// into a vertex and a fragment text. The text and cache tests need no GL context, while the build
// tests create a host first and stop where none is available. Keys the assembler refuses are part
// of its contract: one test lists them, and the exhaustive test passes over them.
constexpr int32_t kAssemblyVS = ShaderSource::kVertexStage;
constexpr int32_t kAssemblyFS = ShaderSource::kFragmentStage;

ProgramKey assemblyKey(uint32_t kind, uint16_t flags = 0, uint8_t geometry = 0, uint8_t gradientType = 0,
                       uint8_t blend = 0) {
    ProgramKey key;
    key.kindWord = ProgramKey::makeKindWord(kind, 0);
    key.flags = flags;
    // Geometry takes the high four bits and the gradient type the low four, so geometry 5 with
    // type 2 gives 0x52. Both must stay within 0 to 15: a larger gradient type would spill into
    // the geometry.
    key.types = static_cast<uint8_t>(geometry << 4 | gradientType);
    key.blend = blend;
    return key;
}

// Both texts are read even when assembly fails, so a caller looks at the built flag before it
// trusts them.
struct AssembledTexts {
    bool built = false;
    std::string vertex;
    std::string fragment;
};

AssembledTexts assembleTexts(const ProgramKey& key, ProgramOptions options = {}) {
    ShaderSource source;
    AssembledTexts out;
    out.built = assembleProgram(source, key, options);
    out.vertex = source.stageText(kAssemblyVS);
    out.fragment = source.stageText(kAssemblyFS);
    return out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ProgramAssemblyText, KeysShapeTheirTexts) {
    struct Case {
        const char* what;
        ProgramKey key;
        bool shaderBlending;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // The parts are matched character for character, including spaces and line ends, so a change
    // to a snippet's layout fails here even if the shader means the same. The absent parts matter
    // as much as the present ones: they show that one option's uniforms and attributes do not leak
    // into another's program.
    const Case cases[] = {
        {"a bitmap with an alpha-only transform scales the premultiplied colour",
         assemblyKey(2, ProgramKey::kColorTransform | ProgramKey::kAlphaOnlyTransform),
         false,
         {"uniform float u_alpha_scale;\n", "  cur_color *= u_alpha_scale;\n"},
         {"u_ct_scale", "cur_color.rgb *= cur_color.a;\n"}},
        {"a bitmap with a full transform unpremultiplies, transforms and premultiplies",
         assemblyKey(2, ProgramKey::kColorTransform),
         false,
         {"uniform vec4 u_ct_scale;\nuniform vec4 u_ct_bias;\n", "cur_color.rgb *= 1.0/cur_color.a;",
          "cur_color.rgb *= cur_color.a;\n"},
         {"u_alpha_scale"}},
        {"a solid fill never carries the colour transform",
         assemblyKey(1, ProgramKey::kColorTransform),
         false,
         {"uniform vec4 u_solidColor;\n"},
         {"u_ct_scale", "u_alpha_scale", "u_textureMatrix"}},
        {"shader blending with mode 0 needs no extension", assemblyKey(1, 0, 0, 0, 0), true, {}, {"#extension"}},
        {"shader blending with an unknown mode has the extension and no blend",
         assemblyKey(1, 0, 0, 0, 15),
         true,
         {"#extension GL_NV_shader_framebuffer_fetch : enable\n"},
         {"gl_LastFragColor"}},
        {"shader blending overlay selects on the target",
         assemblyKey(1, 0, 0, 0, 13),
         true,
         {"lessThanEqual ( gl_LastFragColor, vec4(gl_LastFragColor.a*0.5) )"},
         {}},
        {"invert without shader blending writes the alpha into the colour",
         assemblyKey(1, 0, 0, 0, 10),
         false,
         {"cur_color.rgb = cur_color.aaa;\n"},
         {"#extension"}},
        {"a stroke extrudes along normals without angles",
         assemblyKey(1, 0, 3),
         false,
         {"attribute vec2 a_normal;\n", "uniform float u_halfStrokeWidth;\n"},
         {"a_angle"}},
        {"a miter stroke reads its limit",
         assemblyKey(1, 0, 4),
         false,
         {"uniform float u_miterLimit;\n", "attribute float a_miterid;\n"},
         {"a_roundid"}},
        {"a scale-9 fill maps from world positions",
         assemblyKey(2, ProgramKey::kScale9 | ProgramKey::kScale9Mapping),
         false,
         {"uniform mat4 s9_mapping; \n", "v_texCoord = ( u_textureMatrix * s9_mapping * world_pos).xy;\n"},
         {"u_modelTransform"}},
        {"perspective triangles with uvt",
         assemblyKey(2, ProgramKey::kProjectiveCoords | ProgramKey::kUvtAttribute),
         false,
         {"attribute vec3 a_uvt;\n", "varying highp vec4 v_texCoord;\n", "texture2DProj"},
         {}},
        // The grid moves the vertices; the texture goes with them, from their own values.
        {"scale-9 triangles with uvt",
         assemblyKey(2, ProgramKey::kScale9 | ProgramKey::kProjectiveCoords | ProgramKey::kUvtAttribute),
         false,
         {"// <scale9>9  \n", "attribute vec3 a_uvt;\n", "v_texCoord = u_textureMatrix * tmpuvt;\n"},
         {"u_modelTransform", "world_pos).xy"}},
        {"a repeating projective bitmap divides in the shader",
         assemblyKey(2, ProgramKey::kProjectiveCoords | ProgramKey::kShaderRepeat),
         false,
         {"fract(v_texCoord.xy/v_texCoord.z)"},
         {"texture2DProj"}},
        {"opaque two-plane video",
         assemblyKey(2, ProgramKey::kYuvOpaque),
         false,
         {"cur_color.a = 1.0;\n", "uniform sampler2D u_uvtexture;\n"},
         {"uniform sampler2D u_texture;\n"}},
        {"a focal gradient", assemblyKey(3, 0, 0, 2), false, {"uniform float u_focalDenom;\n"}, {}},
        {"a swapped bitmap swizzles",
         assemblyKey(2, ProgramKey::kSwapRedBlue),
         false,
         {"cur_color = cur_color.zyxw;\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AssembledTexts texts = assembleTexts(c.key, ProgramOptions{c.shaderBlending, true});
        ASSERT_TRUE(texts.built);
        // The stages are joined because a part may belong to either one: attributes sit in the
        // vertex text and samplers in the fragment text. An absent part must therefore be missing
        // from both.
        const std::string both = texts.vertex + texts.fragment;
        for (const char* part : c.present) EXPECT_TRUE(contains(both, part)) << part << "\n" << both;
        for (const char* part : c.absent) EXPECT_FALSE(contains(both, part)) << part << "\n" << both;
    }
}

TEST(ProgramAssemblyText, OnlyInvertChangesTheTextWithoutShaderBlending) {
    const AssembledTexts plain = assembleTexts(assemblyKey(2, 0, 0, 0, 0));
    for (uint8_t mode = 1; mode <= 14; ++mode) {
        const AssembledTexts blended = assembleTexts(assemblyKey(2, 0, 0, 0, mode));
        // The check works both ways: mode 10 must change the fragment text, and each other mode
        // from 1 to 14 must leave it identical to mode 0. Without shader blending those modes are
        // left to the GL blend state.
        EXPECT_EQ(blended.fragment == plain.fragment, mode != 10) << "mode " << int{mode};
    }
    EXPECT_EQ(assembleTexts(assemblyKey(2, ProgramKey::kYuvOpaque)).fragment,
              assembleTexts(assemblyKey(2, ProgramKey::kYuvOpaque | ProgramKey::kYuvFullRange)).fragment)
        << "the full-range flag only tells programs apart";
}

TEST(ProgramAssemblyText, RefusedKeys) {
    // The gradient types that assemble are 0 to 2, so 3 is the first one past the end, and 15 is
    // the largest the four-bit field can hold.
    EXPECT_FALSE(assembleTexts(assemblyKey(3, 0, 0, 3)).built) << "a gradient type without a lookup";
    EXPECT_FALSE(assembleTexts(assemblyKey(3, 0, 0, 15)).built);
    EXPECT_FALSE(assembleTexts(assemblyKey(2, ProgramKey::kProjectiveCoords, 3)).built);
    EXPECT_FALSE(assembleTexts(assemblyKey(2, ProgramKey::kProjectiveCoords | ProgramKey::kUvtAttribute, 3)).built)
        << "a stroke's coordinates come from world positions";
    // The same key with the uvt flag added does assemble, as the scale-9 triangles case above
    // shows.
    EXPECT_FALSE(assembleTexts(assemblyKey(2, ProgramKey::kScale9 | ProgramKey::kProjectiveCoords)).built)
        << "without uvt values a scale-9 fill has only two-component coordinates";
    EXPECT_FALSE(assembleTexts(assemblyKey(1, ProgramKey::kScale9, 5)).built);
    EXPECT_FALSE(assembleTexts(assemblyKey(4)).built);
}

TEST(ProgramCacheTable, FindInsertGrowAndClear) {
    ProgramCache cache;
    EXPECT_EQ(cache.bucketCount(), 16u);
    std::vector<ProgramKey> keys;
    // The kinds repeat every three keys, but the blend mode differs in each, so all nine keys are
    // distinct. Keys 0 and 3 share kind 1 and are told apart by blend 0 and 3.
    for (uint8_t i = 0; i < 9; ++i) keys.push_back(assemblyKey(1 + i % 3, 0, 0, 0, i));
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(cache.find(keys[i]), nullptr);
        // The table is tested without GL, so the entries carry no context and no real program.
        ASSERT_TRUE(cache.insert(nullptr, keys[i], 1));
        // The table doubles once more than half its buckets would be used: eight entries still fit
        // in 16, and the ninth, at index 8, makes it 32. Looking each key up before its insert
        // also checks for false matches in a partly filled table.
        EXPECT_EQ(cache.bucketCount(), i < 8 ? 16u : 32u) << "grows at the ninth insert";
    }
    for (const ProgramKey& key : keys) {
        const ProgramCache::Entry* entry = cache.find(key);
        ASSERT_NE(entry, nullptr) << "every entry is found again after the rehash";
        EXPECT_EQ(entry->key.optionWord(), key.optionWord());
    }
    // Extra words: a stored key with extra words matches only the same words; one without matches any.
    const std::vector<uint32_t> words{7, 9, 11};
    const std::vector<uint32_t> other{7, 9, 12};
    ProgramKey filter = assemblyKey(256, 0, 0, 0, 1);
    filter.extra = &words;
    ASSERT_TRUE(cache.insert(nullptr, filter, 1));
    // The probe differs from the stored key in its last word alone, 12 against 11, so the match
    // has to compare the words to the end.
    ProgramKey probe = filter;
    probe.extra = &other;
    EXPECT_EQ(cache.find(probe), nullptr);
    // A separate vector with equal contents must match, which shows that words are compared by
    // value and not by the address of the vector.
    std::vector<uint32_t> same = words;
    probe.extra = &same;
    EXPECT_NE(cache.find(probe), nullptr) << "the cache keeps its own copy of the words";
    ProgramKey withExtra = keys[0];
    withExtra.extra = &other;
    if (ProgramCache::hash(withExtra) == ProgramCache::hash(keys[0])) {
        EXPECT_NE(cache.find(withExtra), nullptr);
    }
    // The hash follows its definition: kind ^ options ^ owner, extra words folded by index.
    ProgramKey folded = assemblyKey(1);
    // Each word is folded in as itself shifted right by its index, xor itself shifted left by its
    // index. At index 0 the two halves cancel to 0. At index 1, 0x80000001 gives 0x40000000 ^
    // 0x00000002 = 0x40000002, the top bit being lost on the left shift. Options and owner add
    // nothing to this key, so the hash is the kind word ^ 0x40000002.
    const std::vector<uint32_t> one{0x80000001u, 0x80000001u};
    folded.extra = &one;
    const uint32_t base = ProgramKey::makeKindWord(1, 0);
    EXPECT_EQ(ProgramCache::hash(folded),
              base ^ (0x80000001u ^ 0x80000001u) ^ ((0x80000001u >> 1) ^ (0x80000001u << 1)));
    cache.clear();
    EXPECT_EQ(cache.bucketCount(), 16u);
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_EQ(cache.find(keys[0]), nullptr);
}

// Every key the renderer can ask for: fill kinds over every geometry and scale-9 form, the bitmap
// options, gradient types, the copy and text programs, and every blend mode.
std::vector<ProgramKey> everyRendererKey() {
    // The loops combine options freely, so the list also holds keys the assembler refuses, such as
    // projective coordinates on a stroke. The user of the list must check that a key assembled
    // before using its texts. In all it has 7 * 3 * 14 = 294 keys from geometry and options, 15 *
    // 6 = 90 from blend modes and 2 for the batch, 386 together.
    std::vector<ProgramKey> keys;
    const uint16_t scale9Forms[] = {0, ProgramKey::kScale9, ProgramKey::kScale9 | ProgramKey::kScale9Mapping};
    const uint16_t bitmapForms[] = {0,
                                    ProgramKey::kColorTransform,
                                    ProgramKey::kColorTransform | ProgramKey::kAlphaOnlyTransform,
                                    ProgramKey::kShaderRepeat | ProgramKey::kSwapRedBlue,
                                    ProgramKey::kYuvOpaque,
                                    ProgramKey::kYuvWithAlpha | ProgramKey::kColorTransform,
                                    ProgramKey::kYuvOpaque | ProgramKey::kYuvFullRange,
                                    ProgramKey::kProjectiveCoords,
                                    ProgramKey::kProjectiveCoords | ProgramKey::kShaderRepeat,
                                    ProgramKey::kProjectiveCoords | ProgramKey::kUvtAttribute};
    for (uint8_t geometry = 0; geometry <= 6; ++geometry) {
        for (uint16_t s9 : scale9Forms) {
            keys.push_back(assemblyKey(1, s9, geometry));
            for (uint16_t form : bitmapForms) keys.push_back(assemblyKey(2, s9 | form, geometry));
            for (uint8_t type = 0; type <= 2; ++type) keys.push_back(assemblyKey(3, s9, geometry, type));
        }
    }
    for (uint8_t blend = 0; blend <= 14; ++blend) {
        keys.push_back(assemblyKey(1, 0, 0, 0, blend));
        keys.push_back(assemblyKey(2, ProgramKey::kColorTransform, 0, 0, blend));
        keys.push_back(assemblyKey(3, 0, 0, 1, blend));
        for (uint32_t variant = 0; variant <= 1; ++variant) {
            ProgramKey copy = assemblyKey(256, variant == 0 ? ProgramKey::kColorTransform : 0, 0, 0, blend);
            // The helper fixes the variant at 0, so the kind word is built again here to carry the
            // variant. Variant 0 goes with the colour transform flag and variant 1 without it.
            copy.kindWord = ProgramKey::makeKindWord(ProgramKey::kTextureCopyKind, variant);
            keys.push_back(copy);
        }
        keys.push_back(assemblyKey(512, 0, 0, 0, blend));
    }
    // The gathered solid triangles draw with no blend or the normal one.
    for (uint8_t blend = 0; blend <= 1; ++blend) keys.push_back(assemblyKey(ProgramKey::kSolidBatchKind, 0, 0, 0, blend));
    return keys;
}

// Hands finished texts to the driver as they are, without the snippets, so texts rewritten for the
// host can be tried too. It needs a current GL context.
bool linksOnDriver(const std::string& vertex, const std::string& fragment) {
    ShaderSource source;
    source.setCompleteSource(kAssemblyVS, vertex.c_str());
    source.setCompleteSource(kAssemblyFS, fragment.c_str());
    std::unique_ptr<GLShaderProgram> program = source.link();
    GLint linked = 0;
    // The status starts at 0 and is queried only for a program that exists, so a failed build and
    // a failed link both return false.
    if (program && program->programName() != 0) gl().GetProgramiv(program->programName(), GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

TEST(ProgramAssemblyBuild, EveryKeyLinksAndValidates) {
    GLTestHost host(8, 8);
    LUMIO_REQUIRE_GL(host);
    const bool fetchOnDriver = rendererContextHasExtension("GL_EXT_shader_framebuffer_fetch");
    // Many keys share a text, since most blend modes change nothing without shader blending. The
    // sets keep each pair and each stage once, so the slow compiling and validating is done once
    // per distinct text.
    std::set<std::pair<std::string, bool>> stages;
    std::set<std::pair<std::string, std::string>> programs;
    for (const ProgramKey& key : everyRendererKey()) {
        for (bool shaderBlending : {false, true}) {
            // Blend mode 0 puts no framebuffer fetch into the text, so it has nothing to add in
            // the shader-blending round.
            if (shaderBlending && key.blend == 0) continue;
            const AssembledTexts texts = assembleTexts(key, ProgramOptions{shaderBlending, true});
            if (!texts.built) continue;
            // Shader-blended texts run through the extension form the driver and validator know.
            const std::string fragment = shaderBlending ? framebufferFetchAsExt(texts.fragment) : texts.fragment;
            // The driver gets shader-blended pairs only when it offers framebuffer fetch. The
            // validator gets them regardless, because its copy reads the target through a uniform
            // instead. That copy is made from the assembled text, not from the form already
            // rewritten for the driver.
            if (!shaderBlending || fetchOnDriver) programs.emplace(texts.vertex, fragment);
            stages.emplace(rendererStageAsEs100(texts.vertex), false);
            // The flag beside each stage text tells the validator which stage it is: true for a
            // fragment text, false for a vertex text.
            stages.emplace(rendererStageAsEs100(framebufferFetchAsUniform(texts.fragment)), true);
        }
    }
    // A floor on the count keeps the test from passing on nothing: if assembly refused most keys,
    // the loops below would have little or no work and report no failure.
    EXPECT_GT(programs.size(), 150u);
    for (const auto& [vertex, fragment] : programs) {
        EXPECT_TRUE(linksOnDriver(vertex, fragment)) << vertex << "\n----\n" << fragment;
    }
    const auto refused = rendererValidatorRefusals({stages.begin(), stages.end()});
    // The result is optional: without one the validator's part goes unchecked and the test rests
    // on the driver alone.
    if (refused) {
        for (const std::string& text : *refused) ADD_FAILURE() << "the validator refuses:\n" << text;
    }
}

TEST(ProgramAssemblyBuild, AttributesAndSamplersBindWhereTheRendererFeedsThem) {
    GLTestHost host(8, 8);
    LUMIO_REQUIRE_GL(host);
    struct Case {
        ProgramKey key;
        std::vector<std::pair<const char*, GLint>> attributes;
    };
    // Vertex data is fed by fixed slot: position 0, normal 1, texture coordinates 2, colour 3,
    // angle 4 and round id 5. The two-component and the uvt coordinates share slot 2, since a
    // program reads one or the other.
    const Case cases[] = {
        {assemblyKey(1, 0, 5), {{"a_position", 0}, {"a_normal", 1}, {"a_angle", 4}, {"a_roundid", 5}}},
        {assemblyKey(2, ProgramKey::kProjectiveCoords | ProgramKey::kUvtAttribute), {{"a_position", 0}, {"a_uvt", 2}}},
        {assemblyKey(2, ProgramKey::kScale9 | ProgramKey::kProjectiveCoords | ProgramKey::kUvtAttribute),
         {{"a_position", 0}, {"a_uvt", 2}}},
        {assemblyKey(512), {{"a_position", 0}, {"a_texCoord", 2}, {"a_color", 3}}},
        {assemblyKey(ProgramKey::kSolidBatchKind), {{"a_position", 0}, {"a_color", 3}}},
    };
    for (const Case& c : cases) {
        ShaderSource source;
        ASSERT_TRUE(assembleProgram(source, c.key, {}));
        std::unique_ptr<GLShaderProgram> program = source.link();
        ASSERT_NE(program->programName(), 0u);
        for (const auto& [name, location] : c.attributes) {
            // GL answers -1 for a name that is not an active attribute, so this also fails when
            // the linked program no longer uses the attribute.
            EXPECT_EQ(gl().GetAttribLocation(program->programName(), name), location) << name;
        }
    }
}

}  // namespace
}  // namespace lumio::test
