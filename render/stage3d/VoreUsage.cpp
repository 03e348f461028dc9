/*
 * Walks shader bytecode once to record which registers, components and samplers a program touches,
 * then checks two such records against each other. collectVoreUsage marks sources and destinations
 * token by token and derives the varyings, constant ranges and counts after the last token, since
 * those depend on the whole program. checkVoreLinkage and highestFreeAttribute only read the
 * records, so they must be filled first. Register marks are 4-bit component masks that accumulate
 * by OR.
 */
#include "render/stage3d/VoreUsage.h"

#include "base/errors/PlayerErrorTable.h"

namespace lumio {

namespace {

template <std::size_t N>
void voreMarkMask(std::array<uint8_t, N>& masks, uint32_t number, uint8_t mask) {
    // Numbers come straight from bytecode and may be as high as 65535, so one beyond the array is
    // ignored.
    if (number < N) masks[number] |= mask;
}

// Depth output, instance id and index register have a single slot, so their number is not used.
// Samplers and unknown types fall to the default and leave no mark.
void voreMarkRegister(VoreUsage& usage, uint32_t type, uint32_t number, uint8_t mask) {
    switch (static_cast<VoreRegister>(type)) {
    case VoreRegister::Attribute: voreMarkMask(usage.attributes, number, mask); break;
    case VoreRegister::Constant: voreMarkMask(usage.constants, number, mask); break;
    case VoreRegister::Temporary: voreMarkMask(usage.temporaries, number, mask); break;
    case VoreRegister::Output: voreMarkMask(usage.outputs, number, mask); break;
    case VoreRegister::Varying: voreMarkMask(usage.varyings, number, mask); break;
    case VoreRegister::DepthOutput: usage.depthOutput |= mask; break;
    case VoreRegister::InstanceId: usage.instanceIdRead = true; break;
    case VoreRegister::LiteralConstant: voreMarkMask(usage.literalConstants, number, mask); break;
    case VoreRegister::InternalTemporary:
    case VoreRegister::InlineTemporary: voreMarkMask(usage.internalTemporaries, number, mask); break;
    case VoreRegister::IndexRegister: usage.indexRegister |= mask; break;
    default: break;
    }
}

// Runs of used constant registers become ranges; past the eighth run, the eighth range stretches.
void voreCollectConstantRanges(VoreUsage& usage) {
    // The two bounds equal the largest fragment and vertex constant counts in kVoreLimitRows.
    const uint32_t scanned = usage.programType == static_cast<uint8_t>(VoreProgramType::Fragment) ? 200 : 250;
    uint32_t reg = 0;
    while (reg < scanned) {
        if (usage.constants[reg] == 0) {
            ++reg;
            continue;
        }
        const uint32_t first = reg;
        while (reg < scanned && usage.constants[reg] != 0) ++reg;
        if (usage.constantRangeCount < usage.constantRanges.size()) {
            // Stored as first register and count: used registers 0 to 2 and 5 give {0, 3} and {5,
            // 1}.
            usage.constantRanges[usage.constantRangeCount++] = {static_cast<uint16_t>(first), static_cast<uint16_t>(reg - first)};
        } else {
            VoreUsage::ConstantRange& last = usage.constantRanges.back();
            // The stretched range also takes in the unused gap. If it starts at 20 and a further
            // run covers 30 and 31, reg is 32 and the count becomes 12.
            last.count = static_cast<uint16_t>(reg - last.first);
        }
    }
}

}  // namespace

void markVoreSourceUsage(uint64_t operand, VoreUsage& usage, uint32_t registers) {
    const auto number = static_cast<uint16_t>(operand);
    const auto swizzle = static_cast<uint8_t>(operand >> 24);
    const auto type = static_cast<uint8_t>(operand >> 32);
    const auto indexType = static_cast<uint8_t>(operand >> 40);
    const auto indexSelect = static_cast<uint8_t>(operand >> 48);
    const bool indirect = ((operand >> 56) & vore::kIndirectBit) != 0;
    if (indirect && type != static_cast<uint8_t>(VoreRegister::Sampler)) {
        // In an indirect operand the number names the index register, and indexSelect the one
        // component read from it: 2 marks mask 4. The register finally reached is unknown here, so
        // the flag makes collectVoreUsage mark the constants as a whole.
        voreMarkRegister(usage, indexType, number, static_cast<uint8_t>(1u << (indexSelect & 3)));
        usage.indirect = true;
        return;
    }
    // Matrix rows are consecutive registers read with the same swizzle. All four swizzle fields
    // count, whatever the destination mask, so the marks can exceed what the instruction uses.
    for (uint32_t offset = 0; offset < registers; ++offset) voreMarkRegister(usage, type, number + offset, swizzleComponents(swizzle));
}

void collectVoreUsage(const uint8_t* bytes, std::size_t length, VoreUsage& usage) {
    // The reset comes before the length test, so null or short input leaves a default record and
    // nothing from an earlier program.
    usage = VoreUsage{};
    if (bytes == nullptr || length < vore::kHeaderSize) return;
    usage.version = vore::readU32LE(bytes + 1);
    usage.programType = bytes[6];
    int32_t depth = 0;
    // Trailing bytes that do not fill a token are left out.
    for (std::size_t offset = vore::kHeaderSize; offset + vore::kTokenSize <= length; offset += vore::kTokenSize) {
        const VoreToken token = VoreToken::read(bytes + offset);
        const uint32_t opcode = token.opcode;
        // Null for an opcode outside the table; such a token has no rules to consult but is still
        // counted.
        const VoreOpcodeInfo* info = opcode < kVoreOpcodeCount ? &kVoreOpcodes[opcode] : nullptr;
        const auto is = [opcode](VoreOpcode candidate) { return opcode == static_cast<uint32_t>(candidate); };

        // The sources: one register, or the three or four rows of a matrix.
        const bool blockOrUnassigned = opcode >= static_cast<uint32_t>(VoreOpcode::Els) && opcode <= static_cast<uint32_t>(VoreOpcode::Ted);
        if (!blockOrUnassigned) markVoreSourceUsage(token.sourceBits[0], usage, 1);
        if (info != nullptr && info->has(VoreRule::TwoSource)) {
            const uint32_t rows = info->source2 == VoreUse::Read3 ? 3 : info->source2 == VoreUse::Read4 ? 4 : 1;
            markVoreSourceUsage(token.sourceBits[1], usage, rows);
        }
        // Conditional depth, for the varyings written inside conditionals.
        if (info != nullptr && info->has(VoreRule::OpensBlock)) ++depth;
        if (is(VoreOpcode::Eif)) --depth;
        // The destination, unless the opcode has none.
        const bool noDestination = (opcode >= static_cast<uint32_t>(VoreOpcode::Ife) && opcode <= static_cast<uint32_t>(VoreOpcode::Kil)) || is(VoreOpcode::Sgn);
        if (!noDestination) {
            const VoreDestination& dest = token.destination;
            // A varying written inside a conditional is held apart until the end, when it can be
            // compared with the writes made outside. This needs depth to be updated before the
            // destination is looked at.
            if (dest.type == static_cast<uint8_t>(VoreRegister::Varying) && depth > 0) {
                voreMarkMask(usage.conditionalVaryings, dest.number, dest.mask);
            } else if (dest.type != static_cast<uint8_t>(VoreRegister::Attribute) && dest.type != static_cast<uint8_t>(VoreRegister::Constant) &&
                       dest.type != static_cast<uint8_t>(VoreRegister::InstanceId) && dest.type != static_cast<uint8_t>(VoreRegister::Sampler)) {
                voreMarkRegister(usage, dest.type, dest.number, dest.mask);
            }
        }
        // What the opcode itself says about the program.
        if (is(VoreOpcode::Sin) || is(VoreOpcode::Cos)) usage.trigonometry = true;
        if (is(VoreOpcode::Ddx) || is(VoreOpcode::Ddy)) usage.derivatives = true;
        if (is(VoreOpcode::Tex) || is(VoreOpcode::Ted)) {
            // Counts instructions, not distinct samplers. The raw operand is stored per sampler
            // number, so a later instruction with the same sampler replaces the earlier value.
            ++usage.textureCount;
            const auto sampler = static_cast<uint16_t>(token.sourceBits[1]);
            if (sampler < usage.textureSamplers.size()) usage.textureSamplers[sampler] = token.sourceBits[1];
        }
        if (is(VoreOpcode::Kil)) {
            ++usage.kilCount;
            usage.kilOrSet = true;
        }
        if (is(VoreOpcode::Sge) || is(VoreOpcode::Slt) || is(VoreOpcode::Sgn) || is(VoreOpcode::Seq) || is(VoreOpcode::Sne)) usage.kilOrSet = true;
        if (is(VoreOpcode::Tld)) {
            const auto sampler = static_cast<uint16_t>(token.sourceBits[1]);
            if (sampler < usage.vertexSamplers.size()) usage.vertexSamplers[sampler] = token.sourceBits[1];
        }
        ++usage.tokenCount;
    }
    // A varying written only on some paths counts in full when it adds components; else the
    // conditional record is dropped.
    for (std::size_t varying = 0; varying < usage.varyings.size(); ++varying) {
        if (usage.conditionalVaryings[varying] == 0) continue;
        // With 3 written outside and 15 inside, the varying becomes 15 and the conditional mask
        // stays; with 15 outside and 3 inside, the conditional mask is cleared.
        if ((usage.conditionalVaryings[varying] & ~usage.varyings[varying]) != 0) {
            usage.varyings[varying] |= usage.conditionalVaryings[varying];
        } else {
            usage.conditionalVaryings[varying] = 0;
        }
    }
    // An indirect read may reach any constant.
    if (usage.indirect) usage.constants.fill(15);
    voreCollectConstantRanges(usage);
    // Counted after the merge above, so varyings written only in conditionals are included.
    for (uint8_t mask : usage.varyings) usage.varyingCount += mask != 0 ? 1 : 0;
}

// Stops at the first failure, so the order of the checks decides which error is reported. The
// given target replaces the one in the sink; when it is null the result is still false but nothing
// is recorded.
bool checkVoreLinkage(const VoreUsage& fragment, const VoreUsage& vertex, VoreErrorSink& sink, Stage3DErrorTarget* toplevel) {
    sink.toplevel = toplevel;
    const auto failPlain = [&sink](PlayerError error) { return sink.fail(VoreFailureKind::Plain, static_cast<int32_t>(error)); };
    if (fragment.programType != static_cast<uint8_t>(VoreProgramType::Fragment)) return failPlain(PlayerError::FragmentShaderTypeNot);
    if (vertex.programType != static_cast<uint8_t>(VoreProgramType::Vertex)) return failPlain(PlayerError::VertexShaderTypeNot);
    // Every varying the fragment program reads is written in full by the vertex program.
    for (std::size_t varying = 0; varying < 10; ++varying) {
        const uint8_t written = vertex.varyings[varying];
        // Reading mask 7 where the vertex program writes 3 leaves 4 unwritten and fails with the
        // varying's number as text.
        if ((fragment.varyings[varying] & ~written) != 0)
            return sink.failWithText(static_cast<int32_t>(PlayerError::VORELinkageVaryingRead), std::to_string(varying));
        // Applies even to a varying the fragment program does not read: a mask of 7 fails, 0 or 15
        // passes.
        if (written != 0 && written != 15)
            return sink.failWithText(static_cast<int32_t>(PlayerError::VORELinkageVaryingPartially), std::to_string(varying));
    }
    // Colour outputs are written in full and without gaps; the vertex position in full.
    if (fragment.outputs[0] != 15) return failPlain(PlayerError::VORELinkageFragmentOutput);
    for (std::size_t output = 1; output < 4; ++output) {
        if (fragment.outputs[output] != 0 && fragment.outputs[output] != 15) return failPlain(PlayerError::VORELinkageFragmentOutput);
        // Output 2 written while output 1 is empty fails here; comparing neighbours is enough
        // because output 0 is already known to be full.
        if (fragment.outputs[output] != 0 && fragment.outputs[output - 1] == 0) return failPlain(PlayerError::VOREValidationFailedNon);
    }
    if (vertex.outputs[0] != 15) return failPlain(PlayerError::VORELinkageVertexOutput);
    if (fragment.version != vertex.version) return failPlain(PlayerError::VOREValidationFailedVertex);
    return true;
}

// Scans downward, so with 0, 1 and 15 in use the answer is 14; -1 means all sixteen are taken.
int32_t highestFreeAttribute(const VoreUsage& usage) {
    for (int32_t attribute = 15; attribute >= 0; --attribute) {
        if (usage.attributes[static_cast<std::size_t>(attribute)] == 0) return attribute;
    }
    return -1;
}

}  // namespace lumio
