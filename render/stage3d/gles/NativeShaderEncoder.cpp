/*
 * Turns a VORE program into a native instruction list so that its cost can be counted. translate
 * lowers the program with the native rules, fixes where attributes, literals, scratch registers
 * and the position go, and lets a NativeShaderWriter emit declarations, literal definitions and
 * the instructions for the VORE tokens. The writer reads that register layout by reference, so the
 * layout has to be complete before the writer starts. The finished list goes to countNativeShader,
 * which fills the budget, and is handed to the caller only on request.
 */
#include "render/stage3d/gles/NativeShaderEncoder.h"

#include "render/stage3d/gles/VoreLowering.h"
#include "render/stage3d/gles/VoreOperand.h"

#include <bit>
#include <cstring>
#include <vector>

namespace lumio {

namespace {

namespace op = voreop;

// Native register types and the tokens built from them.
enum class NativeRegister : uint32_t {
    // Types 0, 1 and 2 are the bank numbers countNativeShader counts; renumbering them would
    // change what the budget reports.
    Temporary = 0,
    Input = 1,
    Constant = 2,
    Texture = 3,  // also the address register
    Output = 6,  // texture-coordinate output in model 2
    ColourOut = 8,
    DepthOut = 9,
    Sampler = 10,
    Predicate = 19,
};

// Native operation numbers used here.
namespace native {
enum : uint32_t {
    Mov = 1, Add = 2, Mad = 4, Mul = 5, Frc = 19, Dcl = 31, Sincos = 37, Ifc = 41, Mova = 46,
    Texkill = 65, Setp = 78, Def = 81, Cmp = 88,
};
}  // namespace native

// A declaration (usage token and register) and a literal definition (register and four floats).
constexpr uint32_t kNativeDeclaration = native::Dcl | (2u << 24);
constexpr uint32_t kNativeDefinition = native::Def | (5u << 24);
constexpr uint32_t kNativeParameterBit = 0x80000000;
constexpr uint32_t kNativeRelativeBit = 1u << 13;
constexpr uint32_t kNativeSaturate = 1u << 20;
constexpr uint32_t kNativeNegate = 1u << 24;
constexpr uint32_t kNativeNot = 0xDu << 24;
constexpr uint32_t kNativePredicated = 1u << 28;
constexpr uint32_t kNativeRelativeAddressToken = 0xB0000000;
constexpr uint8_t kNativeIdentity = vore::kIdentitySwizzle;

// Splits the five-bit type: its low three bits go to bits 28-30, its upper two to bits 11-12, the
// layout NativeRegisterBanks::bankOf reads back. Predicate, 19, gives 3 << 28 and 2 << 11, which
// with the parameter bit is 0xB0001000.
constexpr uint32_t nativeRegisterBits(NativeRegister type, uint32_t number) {
    const auto code = static_cast<uint32_t>(type);
    return kNativeParameterBit | (number & 0x7FF) | ((code & 7) << 28) | ((code >> 3) << 11);
}
constexpr uint32_t nativeDestination(NativeRegister type, uint32_t number, uint8_t mask) {
    return nativeRegisterBits(type, number) | (uint32_t{mask} << 16);
}
// Two swizzle bits per component: 0x00 reads x everywhere, 0x55 y, 0xAA z and 0xFF w.
constexpr uint32_t nativeSource(NativeRegister type, uint32_t number, uint8_t swizzle) {
    return nativeRegisterBits(type, number) | (uint32_t{swizzle} << 16);
}
constexpr uint32_t kNativePredicateDestination = nativeDestination(NativeRegister::Predicate, 0, 15);
static_assert(kNativePredicateDestination == 0xB00F1000);

// VORE opcodes that become one native instruction with their operands in order.
struct NativeDirectForm {
    uint32_t operation = 0;
    uint8_t parameters = 0;  // 0: no direct form
    // In a fragment program such an opcode is either spelled out by encodeSet (sge, slt) or
    // refused (sgn).
    bool vertexOnly = false;
    // Decides whether a form applies; the parameter count cannot, because els and eif have a form
    // with no parameters.
    bool exists = false;
};

// Parameters are counted from the destination on, so 2 means destination and first source. Opcodes
// that need a changed operand, a comparison number or several instructions are handled in encode
// instead.
constexpr std::array<NativeDirectForm, kVoreOpcodeCount> makeNativeDirectForms() {
    std::array<NativeDirectForm, kVoreOpcodeCount> forms{};
    const auto direct = [&forms](VoreOpcode opcode, uint32_t operation, uint8_t parameters, bool vertexOnly = false) {
        forms[static_cast<uint32_t>(opcode)] = {operation, parameters, vertexOnly, true};
    };
    direct(VoreOpcode::Mov, native::Mov, 2);
    direct(VoreOpcode::Add, native::Add, 3);
    direct(VoreOpcode::Mul, native::Mul, 3);
    direct(VoreOpcode::Rcp, 6, 2);
    direct(VoreOpcode::Min, 10, 3);
    direct(VoreOpcode::Max, 11, 3);
    direct(VoreOpcode::Frc, native::Frc, 2);
    direct(VoreOpcode::Rsq, 7, 2);
    direct(VoreOpcode::Pow, 32, 3);
    direct(VoreOpcode::Log, 15, 2);
    direct(VoreOpcode::Exp, 14, 2);
    direct(VoreOpcode::Nrm, 36, 2);
    direct(VoreOpcode::Crs, 33, 3);
    direct(VoreOpcode::Dp3, 8, 3);
    direct(VoreOpcode::Dp4, 9, 3);
    direct(VoreOpcode::Abs, 35, 2);
    direct(VoreOpcode::M33, 23, 3);
    direct(VoreOpcode::M44, 20, 3);
    direct(VoreOpcode::M34, 21, 3);
    direct(VoreOpcode::Ddx, 91, 2);
    direct(VoreOpcode::Ddy, 92, 2);
    direct(VoreOpcode::Els, 42, 0);
    direct(VoreOpcode::Eif, 43, 0);
    direct(VoreOpcode::Ted, 95, 3);
    direct(VoreOpcode::Tex, 66, 3);
    direct(VoreOpcode::Sge, 13, 3, true);
    direct(VoreOpcode::Slt, 12, 3, true);
    direct(VoreOpcode::Sgn, 34, 2, true);
    return forms;
}

constexpr std::array<NativeDirectForm, kVoreOpcodeCount> kNativeDirectForms = makeNativeDirectForms();

// The comparison number of a VORE comparison opcode (ifs and sets).
uint32_t nativeComparison(VoreOpcode opcode) {
    switch (opcode) {
    case VoreOpcode::Ife:
    case VoreOpcode::Seq: return 2;
    case VoreOpcode::Ine:
    case VoreOpcode::Sne: return 5;
    case VoreOpcode::Ifg: return 1;
    case VoreOpcode::Sge: return 3;
    default: return 4;  // ifl, slt
    }
}

// Row 0 supplies the 0 and 1 of the set instructions, rows 1 and 2 are the extra operands of
// sincos below model 3, and row 3 holds 1/(2 pi), 0.5, 2 pi and -pi for bringing an angle into one
// period.
constexpr float kNativeLiteralRows[4][4] = {
    {0.0f, 1.0f, 0.0f, 0.0f},
    {-1.5500992e-06f, -2.1701389e-05f, 0.0026041667f, 0.00026041668f},
    {-0.020833334f, -0.125f, 1.0f, 0.5f},
    {0.15915494f, 0.5f, 6.2831855f, -3.1415927f},
};

// Writes the instructions of one program into a list.
class NativeShaderWriter {
public:
    NativeShaderWriter(NativeShaderCode& code, const NativeRegisterLayout& layout, bool vertex, uint32_t model, bool constrained)
        : code_(code), layout_(layout), vertex_(vertex), model3_(model >= 3), constrained_(constrained) {}

    void declare(const VoreUsage& usage) {
        if (!vertex_) {
            for (uint32_t i = 0; i < usage.varyings.size(); ++i) {
                if (usage.varyings[i] == 0) continue;
                // Model 3 puts the varying's index into the usage token from bit 16 and declares
                // an input register: varying 2 gives 0x80020005 and 0x900F0002. Below that it is a
                // type 3 register with a plain usage token.
                if (model3_) words({kNativeDeclaration, 0x80000005 + i * 65536, 0x900F0000 + i});
                else words({kNativeDeclaration, 0x80000000, 0xB00F0000 + i});
            }
            for (uint32_t i = 0; i < usage.textureSamplers.size(); ++i) {
                if (!usage.usesSampler(i)) continue;
                const uint32_t dimension = op::samplerDimension(usage.textureSamplers[i]);
                words({kNativeDeclaration, 0x80000000 + (dimension + 2) * (1u << 27), 0xA00F0800 + i});
            }
            return;
        }
        for (uint32_t i = 0; i < usage.attributes.size(); ++i) {
            if (usage.attributes[i] == 0) continue;
            // nativeRegister applies the same map when an attribute is read, so declaration and
            // reads name the same register.
            const uint32_t input = layout_.attributeMap[i];
            words({kNativeDeclaration, 0x80000005 + input * 65536, 0x900F0000 + input});
        }
        if (!model3_) return;
        for (uint32_t i = 0; i < usage.varyings.size(); ++i) {
            if (usage.varyings[i] != 0) words({kNativeDeclaration, 0x80000005 + i * 65536, 0xE00F0000 + i});
        }
        words({kNativeDeclaration, 0x80000000, 0xE00F000B});
    }

    // Each definition marks a constant register when the list is counted, so leaving out rows the
    // program does not need keeps the constant count down.
    void defineLiterals(const VoreUsage& usage) {
        for (uint32_t row = 0; row < 4; ++row) {
            const bool needed = usage.literalConstants[row] != 0 || usage.trigonometry || (row == 0 && usage.kilOrSet);
            if (!needed) continue;
            words({kNativeDefinition, 0xA00F0000 + layout_.literalBase + row});
            for (float value : kNativeLiteralRows[row]) code_.append(std::bit_cast<uint32_t>(value));
        }
    }

    // Writes the native form of one token. False means the opcode is out of range or has no native
    // form here, and translate then gives up on the whole program.
    [[nodiscard]] bool encode(const VoreToken& token) {
        if (token.opcode >= kVoreOpcodeCount) return false;
        const auto opcode = static_cast<VoreOpcode>(token.opcode);
        relative_ = vertex_ && ((token.sources[0].indirect() && token.sources[0].type != static_cast<uint8_t>(VoreRegister::Sampler)) ||
                                (token.sources[1].indirect() && token.sources[1].type != static_cast<uint8_t>(VoreRegister::Sampler)));
        // Reset per token, so that the first instruction of this token can carry the address word
        // again.
        firstWritten_ = false;
        const uint32_t destination = destinationToken(token);
        const uint32_t source1 = sourceToken(token.sourceBits[0]);
        const uint32_t source2 = sourceToken(token.sourceBits[1]);
        switch (opcode) {
        case VoreOpcode::Mov:
            if (token.destination.type == static_cast<uint8_t>(VoreRegister::IndexRegister)) {
                instruction(native::Mova, {destination, source1});
                return true;
            }
            break;
        // a - b is written as a + (-b) by flipping the negate bit of the second source; neg and
        // sat likewise reduce to a move with a modifier.
        case VoreOpcode::Sub: instruction(native::Add, {destination, source1, source2 ^ kNativeNegate}); return true;
        case VoreOpcode::Neg: instruction(native::Mov, {destination, source1 ^ kNativeNegate}); return true;
        case VoreOpcode::Sat: instruction(native::Mov, {destination | kNativeSaturate, source1}); return true;
        case VoreOpcode::Sin:
        case VoreOpcode::Cos: encodeSinCos(opcode == VoreOpcode::Sin, token.destination.mask, destination, source1); return true;
        case VoreOpcode::Ife:
        case VoreOpcode::Ine:
        case VoreOpcode::Ifg:
        case VoreOpcode::Ifl: instruction(native::Ifc | (nativeComparison(opcode) << 16), {source1, source2}); return true;
        case VoreOpcode::Kil:
            // Texkill names its register in destination form. The source's type is ignored and its
            // number counted from scratchBase, so the value must already be in a scratch register;
            // each one adds a dependent read to the budget.
            instruction(native::Texkill, {nativeDestination(NativeRegister::Temporary, layout_.scratchBase + token.sources[0].number, 15)});
            return true;
        default: break;
        }
        const NativeDirectForm& form = kNativeDirectForms[token.opcode];
        if (form.exists && (vertex_ || !form.vertexOnly)) {
            const uint32_t operands[3] = {destination, source1, source2};
            std::vector<uint32_t> parameters(operands, operands + form.parameters);
            instruction(form.operation, parameters);
            return true;
        }
        const bool set = opcode == VoreOpcode::Sge || opcode == VoreOpcode::Slt || opcode == VoreOpcode::Seq ||
                         opcode == VoreOpcode::Sne;
        if (!set) return false;
        encodeSet(opcode, token.destination.mask, destination, source1, source2);
        return true;
    }

    // Has to come after the last token, since writes to the vertex output were collected in
    // positionTemp. Computes position + position.w * offset, which shifts the result by the offset
    // after the divide by w: with x = 2, w = 2 and offset 0.5, x becomes 3 and x / w goes from 1
    // to 1.5.
    void endVertexProgram() {
        const uint32_t position = model3_ ? 0xE00F000B : 0xC00F0000;
        instruction(native::Mad, {position, nativeSource(NativeRegister::Temporary, layout_.positionTemp, 0xFF),
                                  nativeSource(NativeRegister::Constant, layout_.offsetConstant, kNativeIdentity),
                                  nativeSource(NativeRegister::Temporary, layout_.positionTemp, kNativeIdentity)});
    }

private:
    void words(std::initializer_list<uint32_t> list) {
        for (uint32_t word : list) code_.append(word);
    }

    // One instruction; the first of a VORE token that reads relatively also carries the address token.
    void instruction(uint32_t operation, std::initializer_list<uint32_t> parameters) {
        instruction(operation, std::vector<uint32_t>(parameters));
    }
    void instruction(uint32_t operation, const std::vector<uint32_t>& parameters) {
        // The address word counts towards the length, otherwise the walk in countNativeShader
        // would take it for the next header. A relative add has length 4 and the header
        // 0x04000002.
        const bool addressed = relative_ && !firstWritten_;
        firstWritten_ = true;
        const auto count = static_cast<uint32_t>(parameters.size() + (addressed ? 1 : 0));
        code_.append(operation | (count << 24));
        for (uint32_t word : parameters) code_.append(word);
        if (addressed) code_.append(kNativeRelativeAddressToken);
    }

    // Scratch 0 and 1 are the same registers as internal temporaries 0 and 1, which nativeRegister
    // also places at scratchBase.
    [[nodiscard]] uint32_t scratch(uint32_t extra, uint8_t mask) const {
        return nativeDestination(NativeRegister::Temporary, layout_.scratchBase + extra, mask);
    }
    [[nodiscard]] uint32_t scratchRead(uint32_t extra, uint8_t swizzle) const {
        return nativeSource(NativeRegister::Temporary, layout_.scratchBase + extra, swizzle);
    }
    [[nodiscard]] uint32_t literal(uint32_t row, uint8_t swizzle) const {
        return nativeSource(NativeRegister::Constant, layout_.literalBase + row, swizzle);
    }

    void encodeSinCos(bool sine, uint8_t mask, uint32_t destination, uint32_t source) {
        const uint32_t k = 3;
        // Copying first reads the source once, in the instruction that carries the address word,
        // and lets destination and source be the same register.
        instruction(native::Mov, {scratch(0, mask), source});
        // Reduces the angle to the range from -pi to pi: scale by 1/(2 pi), add 0.5, take the
        // fraction, scale back by 2 pi and subtract pi. An angle of 7 goes to 1.614, 0.614 and
        // then 0.717, which is 7 - 2 pi.
        instruction(native::Mad, {scratch(0, mask), scratchRead(0, kNativeIdentity), literal(k, 0x00), literal(k, 0x55)});
        instruction(native::Frc, {scratch(0, mask), scratchRead(0, kNativeIdentity)});
        instruction(native::Mad, {scratch(0, mask), scratchRead(0, kNativeIdentity), literal(k, 0xAA), literal(k, 0xFF)});
        const uint8_t resultMask = sine ? 2 : 1;
        // Sincos takes one angle, so each masked component gets its own run at nine cost units.
        // With the four before the loop, a one-component sine costs 13 and a two-component one 22.
        for (uint32_t component = 0; component < 4; ++component) {
            if (((mask >> component) & 1) == 0) continue;
            const uint32_t angle = scratchRead(0, replicateComponent(component));
            if (model3_) instruction(native::Sincos, {scratch(1, resultMask), angle});
            else instruction(native::Sincos, {scratch(1, resultMask), angle, literal(1, kNativeIdentity), literal(2, kNativeIdentity)});
            const uint32_t single = (destination & ~(0xFu << 16)) | (1u << (16 + component));
            instruction(native::Mov, {single, scratchRead(1, sine ? 0x55 : 0x00)});
        }
    }

    void encodeSet(VoreOpcode opcode, uint8_t mask, uint32_t destination, uint32_t source1, uint32_t source2) {
        const uint32_t zero = literal(0, 0x00);
        const uint32_t one = literal(0, 0x55);
        if (!constrained_) {
            // Both sources are read here before the destination is written, so the destination may
            // be one of them. The two moves then write 0 where the predicate is false and 1 where
            // it is true.
            instruction(native::Setp | (nativeComparison(opcode) << 16), {kNativePredicateDestination, source1, source2});
            const uint32_t predicate = nativeSource(NativeRegister::Predicate, 0, kNativeIdentity);
            instruction(native::Mov | kNativePredicated, {destination, predicate | kNativeNot, zero});
            instruction(native::Mov | kNativePredicated, {destination, predicate, one});
            return;
        }
        if (vertex_) return;  // seq and sne were lowered to sge and slt, which are direct
        const bool equality = opcode == VoreOpcode::Seq || opcode == VoreOpcode::Sne;
        if (!equality) {
            const bool greater = opcode == VoreOpcode::Sge;
            // Cmp picks its middle source where the first is at least zero, else the last. For 3
            // and 5 the difference is -2, so sge yields 0 and slt yields 1.
            instruction(native::Add, {scratch(0, mask), source1, source2 ^ kNativeNegate});
            instruction(native::Cmp, {destination, scratchRead(0, kNativeIdentity), greater ? one : zero, greater ? zero : one});
            return;
        }
        // Equality needs the difference both ways, as each Cmp tests for at least zero. For 3 and
        // 5 seq gets 0 and 1, product 0; sne gets 1 and 0, sum 1. For equal values seq gets 1 * 1
        // and sne 0 + 0.
        const bool equal = opcode == VoreOpcode::Seq;
        const uint32_t a = equal ? one : zero;
        const uint32_t b = equal ? zero : one;
        instruction(native::Add, {scratch(0, mask), source1, source2 ^ kNativeNegate});
        instruction(native::Cmp, {scratch(0, mask), scratchRead(0, kNativeIdentity), a, b});
        instruction(native::Add, {scratch(1, mask), source2, source1 ^ kNativeNegate});
        instruction(native::Cmp, {scratch(1, mask), scratchRead(1, kNativeIdentity), a, b});
        if (equal) instruction(native::Mul, {destination, scratchRead(0, kNativeIdentity), scratchRead(1, kNativeIdentity)});
        else instruction(native::Add, {destination | kNativeSaturate, scratchRead(0, kNativeIdentity), scratchRead(1, kNativeIdentity)});
    }

    // The native register a VORE register becomes (type and number).
    [[nodiscard]] std::pair<NativeRegister, uint32_t> nativeRegister(uint32_t type, uint32_t number, bool written) const {
        switch (static_cast<VoreRegister>(type)) {
        case VoreRegister::Attribute: return {NativeRegister::Input, vertex_ ? layout_.attributeMap[number & 15] : number};
        case VoreRegister::Constant: return {NativeRegister::Constant, number};
        case VoreRegister::LiteralConstant: return {NativeRegister::Constant, layout_.literalBase + number};
        case VoreRegister::Temporary: return {NativeRegister::Temporary, number};
        case VoreRegister::InternalTemporary: return {NativeRegister::Temporary, layout_.scratchBase + number};
        case VoreRegister::Output:
            if (vertex_) return {NativeRegister::Temporary, layout_.positionTemp};
            return {NativeRegister::ColourOut, number};
        case VoreRegister::Varying:
            if (vertex_ || written) return {NativeRegister::Output, number};
            return model3_ ? std::pair{NativeRegister::Input, number} : std::pair{NativeRegister::Texture, number};
        case VoreRegister::Sampler: return {NativeRegister::Sampler, number};
        case VoreRegister::DepthOutput: return {NativeRegister::DepthOut, number};
        case VoreRegister::InstanceId: return {NativeRegister::Input, layout_.instanceAttribute};
        case VoreRegister::IndexRegister: return {NativeRegister::Texture, 0};
        default: return {NativeRegister::Temporary, number};
        }
    }

    [[nodiscard]] uint32_t destinationToken(const VoreToken& token) const {
        const auto [type, number] = nativeRegister(token.destination.type, token.destination.number, true);
        uint32_t word = nativeDestination(type, number, token.destination.mask & 15);
        if (type == NativeRegister::DepthOut) word |= kNativeSaturate;
        return word;
    }

    [[nodiscard]] uint32_t sourceToken(uint64_t source) const {
        if (op::indirect(source) && !op::isType(source, VoreRegister::Sampler)) {
            // The offset is sign-extended and later cut to 11 bits: 5 stays 5, -1 becomes 0x7FF.
            // The index register is not named here; it comes from the address word that
            // instruction() appends.
            const auto offset = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(op::offset(source))));
            return nativeSource(NativeRegister::Constant, offset, op::swizzle(source)) | kNativeRelativeBit;
        }
        const auto [type, number] = nativeRegister(op::type(source), op::number(source), false);
        return nativeSource(type, number, op::swizzle(source));
    }

    NativeShaderCode& code_;
    const NativeRegisterLayout& layout_;
    bool vertex_;
    bool model3_;
    bool constrained_;
    bool relative_ = false;
    bool firstWritten_ = false;
};

}  // namespace

// On failure the budget and `encoded` keep their old contents, though shaderModel_, layout_ and
// usage may have changed.
bool NativeShaderEncoder::translate(uint32_t programType, const uint8_t* bytes, std::size_t length, VoreUsage& usage,
                                    NativeShaderCode* encoded) {
    if (bytes == nullptr || length < vore::kMinimumSize) return false;
    const bool vertex = programType == static_cast<uint32_t>(VoreProgramType::Vertex);
    const uint32_t version = vore::readU32LE(bytes + 1);

    // The version token: model 3.0 for VORE version 2 and above, else 2.0 (constrained) or 2.1.
    uint32_t versionToken = vertex ? 0xFFFE0000 : 0xFFFF0000;
    versionToken |= version > 1 ? 0x0300 : constrained_ ? 0x0200 : 0x0201;
    // The major version goes into the upper half, so shaderModel_ >> 16 below yields 2 or 3;
    // 0x0201 becomes 0x20001.
    shaderModel_ = ((versionToken >> 8) & 0xFF) * 65536 + (versionToken & 0xFF);

    // Lower with the native rules; a rewritten program brings its own usage.
    uint64_t rules = vertex ? kNativeVertexLowering : kNativeFragmentLowering;
    if (constrained_) rules |= vertex ? kNativeConstrainedVertexLowering : kNativeConstrainedFragmentLowering;
    std::vector<uint8_t> lowered;
    if (!lowerVoreProgram(bytes, length, rules, lowered, usage)) return false;
    // An empty result means nothing was rewritten. Otherwise bytes points into lowered, which must
    // live until the encoding loop is done.
    if (!lowered.empty()) {
        collectVoreUsage(lowered.data(), lowered.size(), usage);
        bytes = lowered.data();
        length = lowered.size();
    }

    // The instance id takes the highest attribute register the program leaves free.
    layout_.instanceAttribute = 0xFFFF;
    if (usage.instanceIdRead) {
        const int32_t free = highestFreeAttribute(usage);
        if (free >= 0) {
            layout_.instanceAttribute = static_cast<uint16_t>(free);
            // Marked as used so that the packing below counts it and declare emits it.
            usage.attributes[static_cast<std::size_t>(free)] = 15;
        }
    }
    uint16_t packed = 0;
    for (uint32_t i = 0; i < layout_.attributeMap.size(); ++i) {
        // Stored before packed is raised, so each used attribute gets the number of used ones
        // below it: with 0, 2 and 5 in use they map to 0, 1 and 2.
        layout_.attributeMap[i] = compactAttributes_ ? packed : static_cast<uint16_t>(i);
        if (usage.attributes[i] != 0) ++packed;
    }

    const VoreLimits& row = kVoreLimitRows[constrained_ ? 0 : std::min<uint32_t>(version, kVoreLimitRows.size() - 1)];
    // Literals and scratch registers start right above the limits for program constants and
    // temporaries, so a program within those limits does not collide with them.
    layout_.literalBase = vertex ? row.vertexConstants : row.fragmentConstants;
    layout_.scratchBase = row.temporaries;
    // Leaves four scratch registers, scratchBase to scratchBase + 3, below the position.
    layout_.positionTemp = static_cast<uint16_t>(layout_.scratchBase + 4);
    // Read by endVertexProgram but not defined in the list; each vertex program therefore counts
    // it as a used constant.
    layout_.offsetConstant = 254;

    NativeShaderCode code;
    code.append(versionToken);
    NativeShaderWriter writer(code, layout_, vertex, shaderModel_ >> 16, constrained_);
    writer.declare(usage);
    writer.defineLiterals(usage);
    for (std::size_t at = vore::kHeaderSize; at + vore::kTokenSize <= length; at += vore::kTokenSize) {
        if (!writer.encode(VoreToken::read(bytes + at))) return false;
    }
    if (vertex) writer.endVertexProgram();

    countNativeShader(code, budget_);
    setLimits();
    if (encoded != nullptr) *encoded = std::move(code);
    return true;
}

void NativeShaderEncoder::setLimits() {
    const bool c = constrained_;
    // In constrained mode 96 is the sum of the ALU and texture limits below, so a fragment program
    // that keeps both also keeps this one.
    budget_.fragmentInstructionLimit = c ? 96 : 2048;
    budget_.vertexInstructionLimit = c ? 256 : 2048;
    budget_.aluLimit = c ? 64 : 2048;
    budget_.textureLimit = c ? 32 : 2048;
    budget_.fragmentConstantLimit = c ? 32 : 1024;
    budget_.vertexConstantLimit = c ? 256 : 1024;
    budget_.temporaryLimit = 12;
    budget_.varyingLimit = c ? 8 : 16;
    budget_.dependentReadLimit = c ? 4 : 2048;
}

}  // namespace lumio
