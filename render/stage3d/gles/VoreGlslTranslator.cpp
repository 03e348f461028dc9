/*
 * Turns the token stream of a Vore program into GLSL text for one slot of a ShaderSource, in ES
 * 3.00 or the older ES syntax. The bytes are first lowered under GLSL-specific rules, and usage is
 * collected again if that rewrote them. The writer then derives its language choices and driver
 * quirks from the usage and the target, emits the declarations, then the statements token by
 * token, then an epilogue. Declarations and statements agree only through shared register names
 * and flags, so a change to one side needs the matching change to the other. One process-wide
 * flag, for the Adreno quirk, carries over from one translation to the next.
 */
#include "render/stage3d/gles/VoreGlslTranslator.h"

#include "render/gpu/gl/ShaderSource.h"
#include "render/stage3d/gles/GlslTemplate.h"
#include "render/stage3d/gles/VoreLowering.h"
#include "render/stage3d/gles/VoreOperand.h"

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lumio {

namespace {

namespace op = voreop;

// Expands the template list once more, this time into comparisons instead of table rows. The check
// matters because writeToken indexes kGlslTemplates directly by opcode: a row out of place would
// give opcodes another instruction's text.
constexpr bool glslTemplatesInOpcodeOrder() {
    uint32_t next = 0;
    bool ordered = true;
#define GLSL_TEMPLATE(identifier, flags, format, formatEs3) \
    ordered = ordered && static_cast<uint32_t>(VoreOpcode::identifier) == next++;
#include "render/stage3d/gles/GlslTemplates.def"
    // The count is checked as well as the order, so a list that stops before the last opcode fails
    // too.
    return ordered && next == kVoreOpcodeCount;
}
static_assert(glslTemplatesInOpcodeOrder(), "GlslTemplates.def lists every opcode in opcode order");

// The literal constant rows the lowering reads (row 0: 0.0 in x, 1.0 in y).
constexpr float kGlslLiteralRows[4][4] = {
    {0.0f, 1.0f, 0.0f, 0.0f},
    {-1.5500992e-6f, -2.1701389e-5f, 2.6041667e-3f, 2.6041668e-4f},
    {-0.020833334f, -0.125f, 1.0f, 0.5f},
    {0.15915494f, 0.5f, 6.2831855f, -3.1415927f},
};
constexpr char kGlslComponentLetters[] = "xyzw";
// Both the declared size of vcarrr and, less one, the upper clamp of an indirect index (249), so
// the two must stay tied to this value.
constexpr uint32_t kGlslVertexConstants = 250;
constexpr uint32_t kGlslFragmentConstants = 200;

// The Adreno normalise quirk is kept from the previous translation when no renderer is given.
std::atomic<bool> gAdrenoRendererSeen{false};

// Numbers are formatted here before they reach a template, because fillGlslTemplate replaces
// nothing but %s. A formatting error gives an empty string.
std::string glslPrintf(const char* format, auto... values) {
    char text[160];
    const int written = std::snprintf(text, sizeof text, format, values...);
    return std::string(text, written > 0 ? static_cast<std::size_t>(written) : 0);
}

// Fills each %s of a template text with the next argument.
std::string fillGlslTemplate(const char* format, const std::vector<std::string>& arguments) {
    // A template with more %s than arguments gets nothing for the surplus ones, and surplus
    // arguments are dropped. A percent sign not followed by s is copied as it stands.
    std::string text;
    std::size_t next = 0;
    for (const char* cursor = format; *cursor != '\0'; ++cursor) {
        if (cursor[0] == '%' && cursor[1] == 's') {
            if (next < arguments.size()) text += arguments[next];
            ++next;
            // Steps onto the s; the loop's own increment then passes it.
            ++cursor;
            continue;
        }
        text += *cursor;
    }
    return text;
}

// Bit 0 is x and bit 3 is w, so mask 5 gives ".xz". A full mask needs no suffix and gives an empty
// string.
std::string glslWriteMask(uint8_t mask) {
    if (mask == 15) return {};
    std::string suffix = ".";
    for (uint32_t component = 0; component < 4; ++component) {
        if ((mask >> component) & 1) suffix += kGlslComponentLetters[component];
    }
    return suffix;
}

// The constructor type that matches the number of components written: mask 7 has three bits set
// and gives vec3, mask 8 has one and gives float.
const char* glslVectorType(uint8_t mask) {
    static constexpr const char* kTypes[] = {"float", "float", "vec2", "vec3", "vec4"};
    return kTypes[std::popcount(static_cast<unsigned>(mask & 15))];
}

// A null text equals nothing, so a target without vendor or renderer strings matches no driver
// quirk.
bool textEquals(const char* text, const char* expected) { return text != nullptr && std::strcmp(text, expected) == 0; }

// One program's translation: its quirks, names and texts.
class GlslWriter {
public:
    // The flags are computed once from the usage, which therefore has to describe the final,
    // lowered bytes already. The builder and the usage are held by reference and must outlive the
    // writer.
    GlslWriter(ShaderSource& builder, int32_t slot, const VoreUsage& usage, const GlslTarget& target)
        : builder_(builder), slot_(slot), usage_(usage), alphaSplit_(target.alphaSplit) {
        vertex_ = usage.programType == static_cast<uint8_t>(VoreProgramType::Vertex);
        // A version 1 program keeps the older syntax even when the target asks for ES 3.00.
        es3_ = target.style == kGlslStyleEs300 && usage.version >= 2;
        extensions_ = target.style == kGlslStyleEs100;
        const bool nvidia = textEquals(target.vendor, "NVIDIA Corporation");
        tegra_ = nvidia && (textEquals(target.renderer, "NVIDIA Tegra") || textEquals(target.renderer, "NVIDIA Tegra 3"));
        // Narrower than tegra_: the renderer named "NVIDIA Tegra 3" gets the precision choice but
        // not the kil workaround, which also needs a fragment program that contains a kil.
        tegraKil_ = nvidia && textEquals(target.renderer, "NVIDIA Tegra") && !vertex_ && usage.kilCount > 0;
        if (target.renderer != nullptr) {
            // Each renderer given overwrites the flag, so it can go back to false as well as
            // become true.
            gAdrenoRendererSeen = textEquals(target.renderer, "Adreno (TM) 330") || textEquals(target.renderer, "Adreno (TM) 320");
        }
        adrenoNormalise_ = !vertex_ && gAdrenoRendererSeen;
        // Output 0 alone is the ordinary single colour; from version 2 on, any use of outputs 1 to
        // 3 switches all colour outputs to the FragData array form.
        for (uint32_t output = 1; output < 4; ++output) multipleTargets_ |= usage.version >= 2 && usage.outputs[output] != 0;
        constantArray_ = vertex_ && usage.indirect;
        // Fragment programs use mediump except on the Tegra renderers; vertex programs use highp
        // throughout.
        precision_ = !vertex_ && !tegra_ ? "mediump " : "highp ";
    }

    void declare() {
        // GLSL requires the version directive before anything else in the shader, so this stays
        // the first declaration.
        if (es3_) declaration("#version 300 es\n");
        // Drivers refuse extension directives after the first declaration: they come first.
        if (extensions_ && usage_.depthOutput != 0) declaration("#extension GL_EXT_frag_depth : enable \n");
        if (extensions_ && usage_.derivatives) declaration("#extension GL_OES_standard_derivatives : enable \n");
        if (extensions_ && multipleTargets_) declaration("#extension GL_EXT_draw_buffers : enable \n");
        declareUniformsAndOutputs();
        for (uint32_t i = 0; i < usage_.internalTemporaries.size(); ++i) {
            if (usage_.internalTemporaries[i] != 0) declaration(glslPrintf("%svec4 intt%u;\n", precision_, i));
        }
        for (uint32_t i = 0; i < usage_.temporaries.size(); ++i) {
            if (usage_.temporaries[i] != 0) declaration(glslPrintf("%svec4 t%u;\n", precision_, i));
        }
        // The scratch variable that the Adreno form of nrm assigns its operand to; it is declared
        // under the same flag that selects that form.
        if (adrenoNormalise_) declaration("highp vec4 ht;\n");
        for (uint32_t i = 0; i < usage_.varyings.size(); ++i) {
            if (usage_.varyings[i] == 0) continue;
            if (es3_) declaration(glslPrintf("%s %svec4 v%u;\n", vertex_ ? "out" : "in", precision_, i));
            else declaration(glslPrintf("varying highp vec4 v%u;\n", i));
        }
        declareAttributes();
        declareSamplers();
        // Vertex output collects in outpos, since the epilogue still has to convert the position
        // before it becomes gl_Position.
        if (vertex_) declaration(glslPrintf("%svec4 outpos;\n", precision_));
        if (usage_.depthOutput != 0) declaration("highp float tmp_FragDepth;\n");
        if (tegraKil_) {
            // Output 0 is redirected to outColor so that the epilogue can read the finished colour
            // before deciding on the discard. It starts as opaque white.
            declaration(glslPrintf("%svec4 outColor = vec4(1.0, 1.0, 1.0, 1.0);\n", precision_));
            declaration("bool dodiscard=false;\n");
            declaration(glslPrintf("%sfloat dummy;\n", precision_));
        }
    }

    [[nodiscard]] bool writeBody(const uint8_t* bytes, std::size_t length) {
        // Starts after the header and reads whole tokens; leftover bytes shorter than a token are
        // ignored. On failure the statements already added stay in the builder, so the caller has
        // to discard that source.
        for (std::size_t at = vore::kHeaderSize; at + vore::kTokenSize <= length; at += vore::kTokenSize) {
            if (!writeToken(VoreToken::read(bytes + at))) return false;
        }
        writeEpilogue();
        return true;
    }

private:
    void declaration(const std::string& text) { builder_.addDeclarations(slot_, text.c_str()); }
    void body(const std::string& text) { builder_.addBody(slot_, text.c_str()); }

    void declareUniformsAndOutputs() {
        if (vertex_) {
            declaration("uniform highp float yflip;\n");
            // An index computed at run time cannot select among separately named uniforms, so all
            // 250 constants become one array. registerName then sends direct reads through the
            // same array.
            if (constantArray_) {
                declaration(glslPrintf("uniform %svec4 vcarrr[%u];\n", precision_, kGlslVertexConstants));
                return;
            }
            for (uint32_t i = 0; i < kGlslVertexConstants; ++i) {
                if (usage_.constants[i] != 0) declaration(glslPrintf("uniform highp vec4 vc%u;\n", i));
            }
            return;
        }
        // Declared highp like the vertex one, although fragment precision may be mediump: GLSL ES
        // requires a uniform shared by both stages to have the same precision in each.
        if (usage_.derivatives) declaration("uniform highp float yflip;\n");
        if (es3_) {
            // The array reaches up to the highest output used, counting gaps: outputs 0 and 2
            // declare FragData[3].
            if (multipleTargets_) declaration(glslPrintf("out %svec4 FragData[%u];\n", precision_, highestOutput() + 1));
            else declaration(glslPrintf("out %svec4 FragColor;\n", precision_));
        }
        for (uint32_t i = 0; i < kGlslFragmentConstants; ++i) {
            if (usage_.constants[i] != 0) declaration(glslPrintf("uniform highp vec4 fc%u;\n", i));
        }
    }

    [[nodiscard]] uint32_t highestOutput() const {
        uint32_t highest = 0;
        for (uint32_t output = 0; output < usage_.outputs.size(); ++output) {
            if (usage_.outputs[output] != 0) highest = output;
        }
        return highest;
    }

    // Attributes take consecutive locations in register order, in the binding and, for ES 3.00,
    // in the declaration alike: the draw packs the set streams the same way.
    void declareAttributes() {
        // Unused registers take no location: with only a0 and a3 in use, a0 gets location 0 and a3
        // gets location 1.
        int32_t location = 0;
        for (uint32_t i = 0; i < usage_.attributes.size(); ++i) {
            if (usage_.attributes[i] == 0) continue;
            if (es3_) declaration(glslPrintf("layout(location=%d) in %svec4 a%u;\n", location, precision_, i));
            else declaration(glslPrintf("attribute %svec4 a%u;\n", precision_, i));
            builder_.bindAttribute(location, glslPrintf("a%u", i).c_str());
            ++location;
        }
    }

    // Each list numbers its units from its own slot 0. The last argument tells the builder which
    // stage the samplers belong to, 1 for fragment and 0 for vertex.
    void declareSamplers() {
        declareSamplerList(usage_.textureSamplers.data(), usage_.textureSamplers.size(), 1);
        declareSamplerList(usage_.vertexSamplers.data(), usage_.vertexSamplers.size(), 0);
    }

    // Names follow the slot while units may run ahead of it. With the alpha split and a format 2
    // sampler in slot 0, s0 takes unit 0, w0 unit 1, and a sampler in slot 1 is s1 on unit 2.
    void declareSamplerList(const uint64_t* samplers, std::size_t count, int32_t fragmentFlag) {
        for (uint32_t slot = 0; slot < count; ++slot) {
            const uint64_t sampler = samplers[slot];
            // An entry of another type is an unused slot: it declares nothing, though its unit
            // number stays reserved.
            if (op::type(sampler) != static_cast<uint32_t>(VoreRegister::Sampler)) continue;
            const char* dimension = op::samplerDimension(sampler) == 1 ? "Cube" : "2D";
            const auto unit = static_cast<int32_t>(glslSamplerUnit(samplers, slot, alphaSplit_));
            declaration(glslPrintf("uniform sampler%s s%u;\n", dimension, slot));
            builder_.addSampler(unit, glslPrintf("s%u", slot).c_str(), fragmentFlag);
            if (glslSamplerTakesAlphaUnit(sampler, alphaSplit_)) {
                declaration(glslPrintf("uniform sampler%s w%u;\n", dimension, slot));
                builder_.addSampler(unit + 1, glslPrintf("w%u", slot).c_str(), fragmentFlag);
            }
        }
    }

    // The alpha half of a split read, as the lowering flags it.
    [[nodiscard]] static bool isAlphaHalf(uint64_t sampler) {
        return op::samplerFormat(sampler) == 2 && (op::samplerSpecial(sampler) & op::kSamplerAlphaTexture) != 0;
    }

    // The name a fragment colour output has without the Tegra kil workaround.
    [[nodiscard]] std::string colourOutputName(uint32_t output) const {
        if (multipleTargets_) return glslPrintf(es3_ ? "FragData[%u]" : "gl_FragData[%u]", output);
        return es3_ ? "FragColor" : "gl_FragColor";
    }

    // Gives the names declare() introduced, or a built-in or literal expression where the register
    // has no variable of its own. An unknown type gives an empty string.
    [[nodiscard]] std::string registerName(uint32_t type, uint32_t number) const {
        switch (static_cast<VoreRegister>(type)) {
        case VoreRegister::Attribute: return glslPrintf("a%u", number);
        case VoreRegister::Constant:
            // No vcN uniforms exist when the array is declared, so even a constant with a fixed
            // number has to be read from it.
            if (constantArray_) return glslPrintf("vcarrr[%u]", number);
            return glslPrintf("%cc%u", vertex_ ? 'v' : 'f', number);
        case VoreRegister::Temporary: return glslPrintf("t%u", number);
        case VoreRegister::Output:
            if (vertex_) return "outpos";
            // Under the Tegra kil workaround the colour collects in a variable copied at the end.
            if (tegraKil_ && number == 0) return "outColor";
            return colourOutputName(number);
        case VoreRegister::Varying: return glslPrintf("v%u", number);
        case VoreRegister::DepthOutput: return "tmp_FragDepth";
        case VoreRegister::InstanceId: return "vec4(gl_InstanceID)";
        case VoreRegister::LiteralConstant: {
            // The mask keeps the number within the four rows, so row 4 reads row 0 again.
            const float* row = kGlslLiteralRows[number & 3];
            return glslPrintf("vec4(%f,%f,%f,%f)", double{row[0]}, double{row[1]}, double{row[2]}, double{row[3]});
        }
        case VoreRegister::InternalTemporary: return glslPrintf("intt%u", number);
        default: return {};
        }
    }

    // A source's text: its register (an indirect constant read clamps its index to the constant
    // array, since the validator does not check the range), then the swizzle suffix.
    [[nodiscard]] std::string sourceText(uint64_t source, uint8_t destinationMask, const GlslTemplate& form) const {
        std::string name;
        if (op::indirect(source)) {
            // Index register a0, component x and offset 5 give
            // vcarrr[int(clamp(float(int(a0.x))+5.0,0.0,249.0))]: the index is truncated first,
            // then offset and clamped as a float.
            const std::string index = registerName(op::indexType(source), op::number(source)) + "." +
                                      kGlslComponentLetters[op::indexSelect(source)];
            name = glslPrintf("vcarrr[int(clamp(float(int(%s))+%u.0,0.0,%u.0))]", index.c_str(), op::offset(source),
                              kGlslVertexConstants - 1);
        } else {
            name = registerName(op::type(source), op::number(source));
        }
        const uint8_t swizzle = op::swizzle(source);
        // Scalar instructions read one component, the first selector of the swizzle, whatever the
        // destination mask is.
        if (form.has(GlslTemplateFlag::ScalarSources)) return name + "." + kGlslComponentLetters[op::field(swizzle, 0)];
        // Forms that need a whole vector keep all four selectors even for a narrow destination,
        // because the operand's width is then not the result's width.
        if (form.has(GlslTemplateFlag::FullSwizzle) || destinationMask == 15) {
            if (swizzle == vore::kIdentitySwizzle) return name;
            std::string suffix = ".";
            for (uint32_t component = 0; component < 4; ++component) suffix += kGlslComponentLetters[op::field(swizzle, component)];
            return name + suffix;
        }
        // Otherwise the operand is as wide as the destination, with selectors taken at the written
        // positions. Mask 5 with swizzle zyxw takes the first and third selectors and gives ".zx".
        std::string suffix = ".";
        for (uint32_t component = 0; component < 4; ++component) {
            if ((destinationMask >> component) & 1) suffix += kGlslComponentLetters[op::field(swizzle, component)];
        }
        return name + suffix;
    }

    // Picks the template, gathers its arguments in the order of its %s places, and adds one
    // statement to the body. An opcode outside the table, or one with no text for the chosen
    // language version, fails the translation.
    [[nodiscard]] bool writeToken(const VoreToken& token) {
        if (token.opcode >= kVoreOpcodeCount) return false;
        const GlslTemplate& form = kGlslTemplates[token.opcode];
        const char* format = form.text(es3_);
        if (format == nullptr) return false;
        const auto opcode = static_cast<VoreOpcode>(token.opcode);
        const uint8_t mask = token.destination.mask;
        const bool depth = token.destination.type == static_cast<uint8_t>(VoreRegister::DepthOutput);

        std::vector<std::string> arguments;
        // The result's constructor type is the first argument for forms with a destination. Depth
        // is a plain float, so its mask is ignored here and in the assignment below.
        if (form.has(GlslTemplateFlag::Destination)) arguments.emplace_back(depth ? "float" : glslVectorType(mask));
        const bool texture = opcode == VoreOpcode::Tex || opcode == VoreOpcode::Tld;
        if (texture) {
            arguments.push_back(samplerName(token.sourceBits[1], mask));
            arguments.push_back(sourceText(token.sourceBits[0], mask, form));
            // This call may also replace the format with a cube-map text, so it has to run before
            // the template is filled.
            arguments.push_back(textureSuffix(token, format));
        } else {
            if (form.has(GlslTemplateFlag::Source1)) arguments.push_back(sourceText(token.sourceBits[0], mask, form));
            if (form.has(GlslTemplateFlag::Source2)) arguments.push_back(sourceText(token.sourceBits[1], mask, form));
            if (form.has(GlslTemplateFlag::Specialise)) format = specialise(opcode, mask, format);
        }

        std::string line;
        if (form.has(GlslTemplateFlag::Destination)) {
            line = depth ? std::string("tmp_FragDepth") : registerName(token.destination.type, token.destination.number) + glslWriteMask(mask);
            line += "=";
        }
        line += fillGlslTemplate(format, arguments);
        line += ";\n";
        body(line);
        // The real depth output is written right after each write to the temporary, so the last
        // write in the program is the one that counts.
        if (depth) body(extensions_ ? "gl_FragDepthEXT = clamp(tmp_FragDepth,0.0,1.0);\n" : "gl_FragDepth = clamp(tmp_FragDepth,0.0,1.0);\n");
        return true;
    }

    [[nodiscard]] std::string samplerName(uint64_t sampler, uint8_t mask) const {
        // The w sampler is named only by an alpha-half read that writes all four components; every
        // other read uses s.
        const char* prefix = isAlphaHalf(sampler) && mask == 15 ? "w" : "s";
        return glslPrintf("%s%u", prefix, op::number(sampler));
    }

    // The suffix argument of tex and tld, and their cube-map texts (taken into `format`).
    [[nodiscard]] std::string textureSuffix(const VoreToken& token, const char*& format) const {
        const uint64_t sampler = token.sourceBits[1];
        const bool cube = op::samplerDimension(sampler) == 1;
        std::string suffix;
        if (token.opcode == static_cast<uint32_t>(VoreOpcode::Tex)) {
            // The cube texts leave the inner call open. The suffix brings the bracket that closes
            // it, and the template's last bracket closes the type constructor.
            if (cube) format = es3_ ? "%s(texture(%s,vec3(%s)%s)" : "%s(textureCube(%s,vec3(%s)%s)";
            const int32_t bias = op::samplerLodBias(sampler);
            // The bias is stored in eighths of a level: -4 becomes ",float(-0.500000)". A zero
            // bias leaves the argument out.
            if (bias != 0) suffix = glslPrintf(",float(%f)", bias * 0.125);
            suffix += ")";
        } else {
            // The level of detail is the coordinates' w, read as a vertex program names it.
            if (cube) format = es3_ ? "%s(textureLod(%s,vec3(%s)%s)" : "%s(textureCubeLod(%s,vec3(%s)%s)";
            const uint64_t coordinates = token.sourceBits[0];
            suffix = ",float(" + registerName(op::type(coordinates), op::number(coordinates)) + "." +
                     kGlslComponentLetters[op::field(op::swizzle(coordinates), 3)] + "))";
        }
        // The mask lands inside the constructor, right after the texture call, so it picks the
        // written components from the sampled vec4: mask 3 gives vec2(....xy).
        return suffix + glslWriteMask(token.destination.mask);
    }

    [[nodiscard]] const char* specialise(VoreOpcode opcode, uint8_t mask, const char* format) const {
        // GLSL's vector comparison functions do not take scalars, so a one-component destination
        // uses the plain operator. For example, sge into x becomes float(t0.x>=t1.x), which is 1.0
        // or 0.0.
        const bool single = std::popcount(static_cast<unsigned>(mask)) == 1;
        switch (opcode) {
        // From version 2 on, a kil discards on the spot. In version 1 it keeps the table's text,
        // whose open block the epilogue closes.
        case VoreOpcode::Kil: return usage_.version >= 2 ? "if(float(%s)<0.0) discard;\n" : format;
        case VoreOpcode::Sge: return single ? "%s(%s>=%s)" : format;
        case VoreOpcode::Slt: return single ? "%s(%s<%s)" : format;
        case VoreOpcode::Seq: return single ? "%s(%s==%s)" : format;
        case VoreOpcode::Sne: return single ? "%s(%s!=%s)" : format;
        case VoreOpcode::Nrm: return adrenoNormalise_ ? "%s(normalize((ht.xyz=%s)))" : format;
        default: return format;
        }
    }

    void writeEpilogue() {
        if (vertex_) {
            // Converts depth from the 0..w range to GL's -w..w: with w = 1, z = 0 becomes -1 and z
            // = 1 stays 1. The yflip uniform lets the draw choose the vertical orientation.
            body("gl_Position = vec4(outpos.x, yflip*outpos.y, outpos.z*2.0 - outpos.w, outpos.w);\n");
            return;
        }
        if (usage_.version < 2 && usage_.kilCount > 0) {
            // Closes one block per kil, so kilCount must match the number of kil tokens written,
            // or the braces do not balance. Everything after a version 1 kil runs inside its
            // block, and the else branch is the killed case.
            for (uint32_t kil = 0; kil < usage_.kilCount; ++kil) {
                body(tegraKil_ ? "} else { dodiscard=true;}\n" : "} else { discard;}\n");
            }
            if (tegraKil_) {
                body("dummy = outColor.r / 100.0 + outColor.b;\n");
                // Apart from rounding, the difference is zero: red 0.5 and blue 0.2 give 0.205 on
                // both sides. The test therefore follows dodiscard, while the expression still
                // depends on the finished colour.
                body("if (dodiscard && ((outColor.r + outColor.b * 100.0) / 100.0 - dummy) < 0.1) { discard; }\n");
            }
        }
        // The collected colour reaches the real output at the end, whatever the program's version.
        if (tegraKil_) body(colourOutputName(0) + "=outColor;\n");
    }

    ShaderSource& builder_;
    int32_t slot_;
    const VoreUsage& usage_;
    bool vertex_ = false;
    bool es3_ = false;
    bool extensions_ = false;
    bool tegra_ = false;
    bool tegraKil_ = false;
    bool adrenoNormalise_ = false;
    bool multipleTargets_ = false;
    bool constantArray_ = false;
    const char* precision_ = "highp ";
    bool alphaSplit_ = false;
};

}  // namespace

bool glslSamplerTakesAlphaUnit(uint64_t sampler, bool alphaSplit) {
    return alphaSplit && op::type(sampler) == static_cast<uint32_t>(VoreRegister::Sampler) && op::samplerFormat(sampler) == 2;
}

// The slot number plus one for each split sampler below it. With slots 0 and 1 split, slot 3 lands
// on unit 5. Empty slots below still count as one unit.
uint32_t glslSamplerUnit(const uint64_t* samplers, uint32_t slot, bool alphaSplit) {
    uint32_t unit = slot;
    for (uint32_t below = 0; below < slot; ++below) unit += glslSamplerTakesAlphaUnit(samplers[below], alphaSplit) ? 1 : 0;
    return unit;
}

uint32_t glslSamplerUnitsNeeded(const uint64_t* samplers, std::size_t count, bool alphaSplit) {
    uint32_t needed = 0;
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (op::type(samplers[slot]) != static_cast<uint32_t>(VoreRegister::Sampler)) continue;
        const uint32_t unit = glslSamplerUnit(samplers, slot, alphaSplit);
        // Units rise with the slot, so the last sampler found decides the result and no maximum is
        // needed. A split sampler in slot 0 and a plain one in slot 2 need 4 units; no samplers
        // need 0.
        needed = unit + (glslSamplerTakesAlphaUnit(samplers[slot], alphaSplit) ? 2 : 1);
    }
    return needed;
}

// The usage must already describe the incoming bytes, since its program type selects the rules. It
// is updated in place if lowering rewrites the program. False means that lowering or a token
// failed, and in the latter case the slot is already marked and partly filled.
bool translateVoreToGlsl(ShaderSource& builder, int32_t slot, const uint8_t* bytes, std::size_t length,
                         VoreUsage& usage, const GlslTarget& target) {
    // Lower with the GLSL rules; a rewritten program brings its own usage.
    uint64_t rules = usage.programType == static_cast<uint8_t>(VoreProgramType::Fragment) ? kGlslFragmentLowering
                                                                                           : kGlslVertexLowering;
    // The lowering and the writer must get the same setting: one flags the alpha reads, the other
    // declares the w samplers they name.
    if (target.alphaSplit) rules |= VoreLoweringRule::AlphaSplit;
    std::vector<uint8_t> lowered;
    if (!lowerVoreProgram(bytes, length, rules, lowered, usage)) return false;
    // An empty result means the program needed no rewriting, so the caller's bytes and usage still
    // hold. Otherwise bytes points into lowered, which has to live until writeBody returns.
    if (!lowered.empty()) {
        collectVoreUsage(lowered.data(), lowered.size(), usage);
        bytes = lowered.data();
        length = lowered.size();
    }

    builder.markTranslated(slot);
    // Constructed only now because the constructor reads kil count, outputs and indirect use from
    // the usage, which the lowering may just have changed.
    GlslWriter writer(builder, slot, usage, target);
    writer.declare();
    return writer.writeBody(bytes, length);
}

bool addVoreProgram(ShaderSource& builder, int32_t slot, const uint8_t* bytes, std::size_t length, VoreUsage& usage) {
    return translateVoreToGlsl(builder, slot, bytes, length, usage, GlslTarget{});
}

}  // namespace lumio
