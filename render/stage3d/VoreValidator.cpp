/*
 * Walks a Vore program from header to last token and stops at the first rule it breaks, recording
 * most failures in the sink with an error id. validateVoreProgram checks the header, picks a row
 * of limits and feeds each token to one VoreValidation, which carries state from token to token.
 * checkToken judges the sources first, then the block structure, then the destination, because a
 * token's own write must not satisfy its own reads. Block tokens switch which set of written masks
 * is current, and the source checks consult that set to refuse temporaries that hold no value yet.
 */
#include "render/stage3d/VoreValidator.h"

#include "base/errors/PlayerErrorTable.h"

#include <string>

namespace lumio {

namespace {

constexpr int32_t voreErrorId(PlayerError error) { return static_cast<int32_t>(error); }

// The operand's name is not a parameter: checkToken and checkDestination store it in the sink's
// operandName before they run the checks that end here. The value stays 0 unless the caller has an
// offending number to report, such as a filter code.
bool voreOperandFailure(VoreErrorSink& sink, PlayerError error, int32_t value = 0) {
    return sink.fail(VoreFailureKind::Operand, voreErrorId(error), value);
}

// A failure that the internal-program rules alone allow: refused with no recorded error.
bool voreSilentFailure() { return false; }

// LiteralConstant is left out on purpose of this test's use: as the index of an indirect read it
// is refused as unknown even in an internal program, although validateVoreSource accepts it there
// as a direct source.
bool voreIsInternalOnlyType(uint32_t type) {
    return type == static_cast<uint32_t>(VoreRegister::InternalTemporary) ||
           type == static_cast<uint32_t>(VoreRegister::InlineTemporary) ||
           type == static_cast<uint32_t>(VoreRegister::IndexRegister);
}

// The bound comes first because previousOpcode starts at ~0u, which would otherwise index far past
// the opcode table.
bool voreIsIf(uint32_t opcode) { return opcode < kVoreOpcodeCount && kVoreOpcodes[opcode].has(VoreRule::OpensBlock); }

// The state of one program's validation: the written masks of the temporaries along the current
// path through its conditional blocks, the outputs written, and the samplers seen.
//
// Invariant: `current` points at the base array at depth 0, else at the innermost level's if-array
// before its els and its else-array after it.
struct VoreValidation {
    // The first five members have no initialisers and are filled by position in
    // validateVoreProgram, so their order must match that braced list.
    bool internal;
    VoreProgramType programType;
    uint32_t version;
    // Has to point into kVoreLimitRows itself, because checkToken finds out which row applies by
    // comparing addresses.
    const VoreLimits* limits;
    VoreErrorSink* sink;

    VoreWrittenMasks base{};
    // One slot per nesting level, indexed by the depth before the block opened. The slots are
    // reused by later blocks at the same level, and four entries suffice only while ifNesting is
    // at most 4.
    std::array<VoreWrittenMasks, 4> ifMasks{};
    std::array<VoreWrittenMasks, 4> elseMasks{};
    std::array<bool, 4> elseSeen{};
    // Points into this same object, so a copied or moved VoreValidation would keep writing to the
    // masks of the one it came from. Keep a single instance per program and pass it by reference.
    VoreWrittenMasks* current = &base;
    int32_t depth = 0;
    std::array<uint8_t, 4> outputsWritten{};
    // The first description seen for each sampler number. An entry counts as filled when its type
    // byte, bits 32 to 39, says Sampler, which a zeroed entry does not.
    std::array<uint64_t, 16> samplers{};
    // Opcode of the last token that passed, used to spot a block closed straight after it was
    // opened. The start value matches no opcode.
    uint32_t previousOpcode = ~0u;
    uint32_t tokenNumber = 0;

    bool fragment() const { return programType == VoreProgramType::Fragment; }
    // A kind-2 failure whose value is the token number.
    bool failAtToken(PlayerError error) const {
        return sink->fail(VoreFailureKind::ProgramValue, voreErrorId(error), static_cast<int32_t>(tokenNumber));
    }
    bool checkToken(const VoreToken& token);
    bool checkBlocks(const VoreToken& token);
    bool checkDestination(const VoreToken& token, const VoreOpcodeInfo& info);
    bool checkSamplerReuse(const VoreToken& token);
};

// Keeps depth and current in step with the block tokens and leaves both alone for other opcodes.
// It runs after the sources are checked, so the operands of an if are judged by the masks of the
// enclosing block, and before the destination is checked, so the depth rules there see the new
// depth.
bool VoreValidation::checkBlocks(const VoreToken& token) {
    const VoreOpcodeInfo& info = kVoreOpcodes[token.opcode];
    if (info.has(VoreRule::OpensBlock)) {
        if (depth >= limits->ifNesting) return failAtToken(PlayerError::VOREValidationFailedBlockNesting);
        // An earlier block at this level may have left the flag set. Without the reset, the els of
        // a second, sibling block would be refused as a duplicate.
        elseSeen[depth] = false;
        // The copy must be taken before current moves; the branch then starts with what the
        // enclosing path has written and adds its own writes to the copy alone.
        ifMasks[depth] = *current;
        current = &ifMasks[depth];
        ++depth;
    } else if (info.has(VoreRule::ElseBlock)) {
        // An els needs an open block that has not had one yet. Testing depth first also keeps the
        // index depth - 1 from going negative.
        if (depth < 1 || elseSeen[depth - 1]) return failAtToken(PlayerError::VOREValidationFailedBroken);
        const int32_t level = depth - 1;
        elseSeen[level] = true;
        // The else branch starts from what was written before the if: the level's own if-array at
        // the top level, the enclosing level's if-array inside another block.
        elseMasks[level] = depth == 1 ? ifMasks[level] : ifMasks[level - 1];
        current = &elseMasks[level];
    } else if (info.has(VoreRule::ClosesBlock)) {
        if (depth < 1) return failAtToken(PlayerError::VOREValidationFailedBlock);
        --depth;
        const int32_t closed = depth;
        VoreWrittenMasks* enclosing = &base;
        // The enclosing block may itself be in its else branch, in which case its else-array is
        // the one that later tokens must continue with. For example, closing a block from depth 2
        // leaves depth 1, and elseSeen[0] decides between elseMasks[0] and ifMasks[0].
        if (depth > 0) enclosing = elseSeen[depth - 1] ? &elseMasks[depth - 1] : &ifMasks[depth - 1];
        // A temporary counts as written after the block when both branches wrote it.
        if (elseSeen[closed]) {
            for (std::size_t reg = 0; reg < enclosing->size(); ++reg)
                (*enclosing)[reg] |= static_cast<uint8_t>(ifMasks[closed][reg] & elseMasks[closed][reg]);
        }
        // Without an els nothing was merged above, so writes made inside the block are forgotten
        // here: the block may be skipped at run time, and a later read could then find no value.
        current = enclosing;
        if (voreIsIf(previousOpcode) || previousOpcode == static_cast<uint32_t>(VoreOpcode::Els))
            return failAtToken(PlayerError::VOREValidationFailedEmpty);
    }
    return true;
}

// Decides whether the token may write where it says, then records the write. The recording comes
// last, after the type and mask rules, so a refused destination leaves the masks and
// outputsWritten as they were.
bool VoreValidation::checkDestination(const VoreToken& token, const VoreOpcodeInfo& info) {
    const VoreDestination& dest = token.destination;
    sink->operandName = "destination operand";
    if (info.has(VoreRule::NoDestination) || token.opcode == static_cast<uint32_t>(VoreOpcode::Kil)) {
        // An opcode that writes nothing must leave the whole field zero; stray bits are refused,
        // not ignored.
        if (token.destinationBits() != 0)
            return sink->fail(VoreFailureKind::ProgramOpcode, voreErrorId(PlayerError::VOREValidationFailedOpcodeDestination));
        return true;
    }
    if (!checkVoreRegisterIndex(dest.type, dest.number, programType, *limits, *sink)) return false;
    if (dest.mask > 15 || (dest.type & vore::reservedTypeMask(internal)) != 0) return voreOperandFailure(*sink, PlayerError::VOREValidationFailedReserve);
    if (dest.type > 22) return voreOperandFailure(*sink, PlayerError::VOREValidationFailedUnknown);
    switch (static_cast<VoreRegister>(dest.type)) {
    case VoreRegister::Attribute: return voreOperandFailure(*sink, PlayerError::VOREValidationFailedAttributeRegisters);
    case VoreRegister::Constant: return voreOperandFailure(*sink, PlayerError::VOREValidationFailedConstant);
    case VoreRegister::Sampler: return voreOperandFailure(*sink, PlayerError::VOREValidationFailedSamplerRegisters);
    case VoreRegister::InstanceId: return voreOperandFailure(*sink, PlayerError::VOREValidationFailedInstance);
    case VoreRegister::Output:
        // A fragment colour is written as a whole, mask 15 for xyzw, while a vertex program may
        // write its output in parts.
        if (fragment() && dest.mask != 15) return voreOperandFailure(*sink, PlayerError::OutputColorRegisterNot);
        break;
    case VoreRegister::Varying:
        if (fragment()) return voreOperandFailure(*sink, PlayerError::VOREValidationFailedVaryingRegisters);
        break;
    case VoreRegister::DepthOutput:
        if (fragment() && dest.mask != 1) return voreOperandFailure(*sink, PlayerError::VOREValidationFailedDepthOutputSet);
        break;
    case VoreRegister::Temporary:
        break;
    case VoreRegister::InternalTemporary:
    case VoreRegister::InlineTemporary:
    case VoreRegister::IndexRegister:
        // Returns false without touching the sink, so a caller may see a failure with no error
        // recorded.
        if (!internal) return voreSilentFailure();
        break;
    default:
        return voreOperandFailure(*sink, PlayerError::VOREValidationFailedUnknown);
    }
    if (dest.mask == 0) return voreOperandFailure(*sink, PlayerError::VOREValidationFailedDestinationWritemask);
    // These opcodes need exactly x, y and z: 1 + 2 + 4 = 7. Both a narrower mask and the full 15
    // fail.
    if (info.has(VoreRule::MaskXyz) && dest.mask != 7)
        return sink->fail(VoreFailureKind::ProgramOpcode, voreErrorId(PlayerError::VOREValidationFailedDestination));

    const auto type = static_cast<VoreRegister>(dest.type);
    if (type == VoreRegister::Output || type == VoreRegister::DepthOutput) {
        // Output and depth writes must sit outside conditional blocks, so whether they happen
        // never depends on a branch.
        if (depth > 0) return failAtToken(PlayerError::VOREValidationFailedOutputRegisters);
        if (type == VoreRegister::Output && dest.number < outputsWritten.size()) {
            // The colour mask was forced to 15 above, so a second write to the same fragment
            // output always overlaps the first. Vertex outputs skip this test and may be written
            // repeatedly.
            if (fragment() && (outputsWritten[dest.number] & dest.mask) != 0)
                return failAtToken(PlayerError::VOREValidationFailedColor);
            outputsWritten[dest.number] |= dest.mask;
        }
    }
    // Masks accumulate along the path: a write to xy (3) followed by one to zw (12) gives 15, a
    // fully written register. The writes go to the current branch's array, not directly to base,
    // while a block is open.
    if (type == VoreRegister::Temporary && dest.number < current->size()) (*current)[dest.number] |= dest.mask;
    const bool derivative = token.opcode == static_cast<uint32_t>(VoreOpcode::Ddx) || token.opcode == static_cast<uint32_t>(VoreOpcode::Ddy);
    if (derivative && depth > 0) return failAtToken(PlayerError::VOREValidationFailedDDX);
    return true;
}

// Makes all reads through one sampler number agree on its description, special bits aside. The
// first read stores its operand and later ones are compared with it.
bool VoreValidation::checkSamplerReuse(const VoreToken& token) {
    const VoreSampler sampler{token.sourceBits[1]};
    if (sampler.number() >= samplers.size()) return true;
    uint64_t& entry = samplers[sampler.number()];
    const bool inUse = ((entry >> 32) & 0xFF) == static_cast<uint64_t>(VoreRegister::Sampler);
    if (!inUse) {
        entry = sampler.bits;
        return true;
    }
    if ((entry & ~kVoreSamplerSpecialMask) != (sampler.bits & ~kVoreSamplerSpecialMask))
        return failAtToken(PlayerError::VOREValidationFailedSecond);
    // Special bits may differ between reads, so they were masked out of the comparison and are
    // gathered here: reads with 0 and 4 leave an entry with 4.
    entry |= sampler.bits & kVoreSamplerSpecialMask;
    return true;
}

// Applies the rules to one token in a fixed order, and that order decides which error is reported
// when several rules are broken. State from checkBlocks and checkDestination is updated on the
// way, so the object must not be used further after a false result.
bool VoreValidation::checkToken(const VoreToken& token) {
    // The opcode exists, is implemented, and suits the program type and limits row.
    if (token.opcode >= kVoreOpcodeCount)
        return sink->fail(VoreFailureKind::ProgramValue, voreErrorId(PlayerError::VOREValidationFailedInvalid), static_cast<int32_t>(token.opcode));
    const VoreOpcodeInfo& info = kVoreOpcodes[token.opcode];
    // Stored before the opcode rules run, so that the failures below carry this token's mnemonic
    // and not the previous one's.
    sink->mnemonic = info.mnemonic;
    if (info.has(VoreRule::NotImplemented))
        return sink->fail(VoreFailureKind::ProgramOpcode, voreErrorId(PlayerError::VOREValidationFailedInvalidOpcode));
    if (info.has(VoreRule::FragmentOnly) && !fragment())
        return sink->fail(VoreFailureKind::ProgramOpcode, voreErrorId(PlayerError::VOREValidationFailedOpcode));
    // An address comparison: a local copy of row 0 or 1 would match neither and be treated as row
    // 2 or above.
    const bool rowAtLeast2 = limits != &kVoreLimitRows[0] && limits != &kVoreLimitRows[1];
    if (info.has(VoreRule::NeedsRow2) && !rowAtLeast2)
        return sink->fail(VoreFailureKind::ProgramOpcode, voreErrorId(PlayerError::VOREValidationFailedOpcodeRequires));

    // Both sources under their use codes.
    sink->operandName = "source operand 1";
    if (!validateVoreSource(token.sourceBits[0], info.source1, programType, internal, *current, *limits, *sink, version)) return false;
    sink->operandName = "source operand 2";
    if (!validateVoreSource(token.sourceBits[1], info.source2, programType, internal, *current, *limits, *sink, version)) return false;

    // How the two sources pair up.
    const bool isBlockOnly = token.opcode >= static_cast<uint32_t>(VoreOpcode::Els) && token.opcode <= static_cast<uint32_t>(VoreOpcode::Ted);
    // The opcodes from Els to Ted skip the pairing rules, which read sources[0] and sources[1] as
    // ordinary operands.
    if (!isBlockOnly) {
        const bool twoSource = info.has(VoreRule::TwoSource);
        const bool constant1 = token.sources[0].type == static_cast<uint8_t>(VoreRegister::Constant);
        const bool constant2 = token.sources[1].type == static_cast<uint8_t>(VoreRegister::Constant);
        // A two-source operation on constants alone is refused, but the opcodes that open a block
        // may compare two constants.
        if (twoSource && !info.has(VoreRule::OpensBlock) && constant1 && constant2)
            return failAtToken(PlayerError::VOREValidationFailedBadVORESource);
        if (info.has(VoreRule::MatrixSource) && token.sources[1].swizzle != vore::kIdentitySwizzle)
            return sink->fail(VoreFailureKind::ProgramOpcode, voreErrorId(PlayerError::YouNotSwizzleSecond));
        // Outside internal programs, mov is the one single-source opcode that may read a constant
        // register directly; others have to work on a copy moved into a temporary first.
        if (!internal && token.opcode != static_cast<uint32_t>(VoreOpcode::Mov) && !twoSource && constant1)
            return failAtToken(PlayerError::VOREValidationFailedBadVORESource);
        // Texture opcodes are exempt because their second operand is a sampler, whose bits have
        // another layout.
        if (twoSource && !info.has(VoreRule::Texture) && token.sources[0].indirect() && token.sources[1].indirect())
            return sink->fail(VoreFailureKind::ProgramOpcode, voreErrorId(PlayerError::VOREValidationFailedOpcodeBoth));
    }
    const bool comparison = info.has(VoreRule::OpensBlock) || token.opcode == static_cast<uint32_t>(VoreOpcode::Sge) ||
                            token.opcode == static_cast<uint32_t>(VoreOpcode::Slt) ||
                            token.opcode == static_cast<uint32_t>(VoreOpcode::Seq) ||
                            token.opcode == static_cast<uint32_t>(VoreOpcode::Sne);
    // Compares the raw 64 bits, swizzle included: a register's x against the same x is refused,
    // while x against y has different bits and passes.
    if (rowAtLeast2 && comparison && token.sourceBits[0] == token.sourceBits[1])
        return failAtToken(PlayerError::VOREValidationFailedConditional);

    if (!checkBlocks(token)) return false;
    if (!checkDestination(token, info)) return false;

    // Texture reads: coordinates inside conditionals, the vertex fetch, and one description per sampler.
    const bool isTex = token.opcode == static_cast<uint32_t>(VoreOpcode::Tex);
    const bool isTld = token.opcode == static_cast<uint32_t>(VoreOpcode::Tld);
    // Inside a block the coordinates must come straight from a varying. Implicit derivatives,
    // which choose the mip level, are undefined in GLSL under non-uniform control flow, so a
    // coordinate computed in a branch has no dependable level.
    if (isTex && depth > 0 && fragment() && token.sources[0].type != static_cast<uint8_t>(VoreRegister::Varying))
        return failAtToken(PlayerError::VOREValidationFailedTEX);
    if (isTld && fragment()) {
        sink->mnemonic = "tld";
        return sink->fail(VoreFailureKind::ProgramOpcode, voreErrorId(PlayerError::VOREValidationFailedOpcodeAllowed));
    }
    if (isTld && version <= 3) return sink->fail(VoreFailureKind::Program, voreErrorId(PlayerError::VOREValidationFailedVertexTexture));
    if ((isTex || isTld) && !checkSamplerReuse(token)) return false;

    // tokenNumber counts from 1, so a program of exactly limits->tokens tokens passes and the next
    // token fails. Internal programs are exempt from this limit.
    if (!internal && tokenNumber > limits->tokens)
        return failAtToken(PlayerError::VOREValidationFailedToo);
    // Set last, because checkBlocks above still needs the opcode of the token before this one.
    previousOpcode = token.opcode;
    return true;
}

}  // namespace

// Checks existence alone; whether the register may be read or written in this position is left to
// validateVoreSource and checkDestination, which call this first and then rely on the number being
// in range.
bool checkVoreRegisterIndex(uint32_t type, uint32_t number, VoreProgramType programType, const VoreLimits& limits,
                            VoreErrorSink& sink) {
    const bool fragment = programType == VoreProgramType::Fragment;
    switch (type) {
    case static_cast<uint32_t>(VoreRegister::Attribute):
        if (number >= limits.attributes) return voreOperandFailure(sink, PlayerError::VOREValidationFailedAttributeRegister);
        return true;
    case static_cast<uint32_t>(VoreRegister::Constant):
        if (number >= (fragment ? limits.fragmentConstants : limits.vertexConstants))
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedConstantRegister);
        return true;
    case static_cast<uint32_t>(VoreRegister::Temporary):
        if (number >= limits.temporaries) return voreOperandFailure(sink, PlayerError::VOREValidationFailedTemporaryRegisterIndex);
        return true;
    case static_cast<uint32_t>(VoreRegister::Output):
        // A vertex program has a single output, number 0, whatever the limits row says.
        if (fragment ? number >= limits.fragmentOutputs : number != 0)
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedOutput);
        return true;
    case static_cast<uint32_t>(VoreRegister::Varying):
        if (number >= limits.varyings) return voreOperandFailure(sink, PlayerError::VOREValidationFailedVaryingRegister);
        return true;
    case static_cast<uint32_t>(VoreRegister::Sampler): {
        // The vertex bound is the sampler count less one in 16 bits: with no vertex samplers it
        // wraps round and lets the sampler rules name the fault instead.
        const bool outOfBounds = fragment ? number >= limits.fragmentSamplers
                                          : number > static_cast<uint16_t>(limits.vertexSamplers - 1);
        // With 4 vertex samplers the bound is 3, so 0 to 3 pass. With none, 0 - 1 becomes 65535,
        // every 16-bit number passes, and validateVoreSource then reports that samplers are not
        // available.
        if (outOfBounds) return voreOperandFailure(sink, PlayerError::VOREValidationFailedSamplerRegisterIndex);
        return true;
    }
    case static_cast<uint32_t>(VoreRegister::DepthOutput):
        if (!fragment) return voreOperandFailure(sink, PlayerError::VOREValidationFailedDepthOutput);
        if (number >= limits.depthOutputs) return voreOperandFailure(sink, PlayerError::VOREValidationFailedDepth);
        return true;
    // No bound on the number is applied to these types here. Most of them are refused later unless
    // the program is internal.
    case static_cast<uint32_t>(VoreRegister::InstanceId):
    case static_cast<uint32_t>(VoreRegister::LiteralConstant):
    case static_cast<uint32_t>(VoreRegister::InternalTemporary):
    case static_cast<uint32_t>(VoreRegister::InlineTemporary):
    case static_cast<uint32_t>(VoreRegister::IndexRegister):
        return true;
    default:
        return voreOperandFailure(sink, PlayerError::VOREValidationFailedUnknown);
    }
}

// Judges one operand by layout first, then by register type. Samplers leave early, since their
// bits mean something else; the rest split into direct reads, checked against the written masks,
// and indirect reads, which a vertex program may make from constants.
bool validateVoreSource(uint64_t operand, VoreUse use, VoreProgramType programType, bool internal,
                        const VoreWrittenMasks& written, const VoreLimits& limits, VoreErrorSink& sink, uint32_t version) {
    const bool fragment = programType == VoreProgramType::Fragment;
    uint8_t raw[8];
    // Shifting takes the bytes lowest first whatever the host's byte order: bytes 0x34 and 0x12 at
    // the start give the register number 0x1234.
    for (int index = 0; index < 8; ++index) raw[index] = static_cast<uint8_t>(operand >> (8 * index));
    const VoreSource source{static_cast<uint16_t>(raw[0] | (raw[1] << 8)), raw[2], raw[3], raw[4], raw[5], raw[6], raw[7]};

    // An unused operand is all zero.
    if (use == VoreUse::None) {
        if (operand != 0) return voreOperandFailure(sink, PlayerError::VOREValidationFailedUnused);
        return true;
    }
    // A sampler: where it may appear and what its description may say.
    if (source.type == static_cast<uint8_t>(VoreRegister::Sampler)) {
        const VoreSampler sampler{operand};
        // The range test precedes the test for missing vertex samplers, and the wrapped bound
        // described in checkVoreRegisterIndex lets that second test be reached.
        if (!checkVoreRegisterIndex(source.type, sampler.number(), programType, limits, sink)) return false;
        if (!fragment && limits.vertexSamplers == 0) return voreOperandFailure(sink, PlayerError::VOREValidationFailedSampler);
        if (use != VoreUse::Sampler) return voreOperandFailure(sink, PlayerError::VOREValidationFailedSamplerRegister);
        // Dimension 1 accepts wrap mode 0 alone; the general wrap range of 0 to 3 tested further
        // down applies to dimension 0.
        if (sampler.dimension() == 1 && sampler.wrap() != 0) return voreOperandFailure(sink, PlayerError::VOREValidationFailedCube);
        if (sampler.dimension() >= 2)
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedUnknownSampler, static_cast<int32_t>(sampler.dimension()));
        const bool anisotropic = sampler.filter() >= 2 && sampler.filter() <= 5;
        // Filters 2 to 5 are open to fragment programs, while a vertex program needs special bit 4
        // set as well. Filters 0 and 1 pass in both.
        if (anisotropic && !fragment && (sampler.special() & 4) == 0)
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedAnistropic, static_cast<int32_t>(sampler.filter()));
        if (sampler.filter() >= 6)
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedUnknownFilter, static_cast<int32_t>(sampler.filter()));
        if (sampler.mipFilter() > 2)
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedUnknownMipmap, static_cast<int32_t>(sampler.mipFilter()));
        if (sampler.wrap() > 3)
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedUnknownWrapping, static_cast<int32_t>(sampler.wrap()));
        // Bit 8 is reserved for internal programs: special value 12 (4 + 8) passes there, but
        // leaves 8 over in an ordinary program and fails.
        const uint32_t allowedSpecial = internal ? 4u | 8u : 4u;
        if ((sampler.special() & ~allowedSpecial) != 0)
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedUnknownSpecial, static_cast<int32_t>(sampler.special()));
        return true;
    }
    if (use == VoreUse::Sampler) return voreOperandFailure(sink, PlayerError::VOREValidationFailedSamplerRegisterUsed);

    const uint8_t reserved = vore::reservedTypeMask(internal);
    // Of the flags byte, the top bit alone may be set. indexSelect picks one of four components,
    // and the shift by it further down needs it to stay within 0 to 3.
    if ((source.flags & 0x7F) != 0 || source.indexSelect > 3 || (source.type & reserved) != 0 || (source.indexType & reserved) != 0)
        return voreOperandFailure(sink, PlayerError::VOREValidationFailedReserve);

    if (!source.indirect()) {
        // A direct read must leave the indexing fields zero, so leftovers of an indirect operand
        // are refused instead of being dropped.
        if (source.indirectOffset != 0 || source.indexType != 0 || source.indexSelect != 0)
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedIndirectAddressingFields);
        const uint32_t registers = use == VoreUse::Read3 ? 3 : use == VoreUse::Read4 ? 4 : 1;
        // A matrix operand covers consecutive registers, and each must exist. With a limit of 128
        // constants, Read4 from 126 accepts 126 and 127 and fails at 128.
        for (uint32_t offset = 0; offset < registers; ++offset) {
            if (!checkVoreRegisterIndex(source.type, source.number + offset, programType, limits, sink)) return false;
        }
        // A swizzle holds two bits per component, so these four values repeat one component: 0x55
        // is 01 four times, yyyy. A scalar use refuses mixed swizzles.
        const bool scalar = source.swizzle == 0x00 || source.swizzle == 0x55 || source.swizzle == 0xAA || source.swizzle == 0xFF;
        if (use == VoreUse::Scalar && !scalar) return voreOperandFailure(sink, PlayerError::VOREValidationFailedSource);
        switch (static_cast<VoreRegister>(source.type)) {
        case VoreRegister::Attribute:
            if (fragment) return voreOperandFailure(sink, PlayerError::VOREValidationFailedAttribute);
            return true;
        case VoreRegister::Constant:
            return true;
        case VoreRegister::Temporary: {
            // The index check above must come before this lookup. A zero mask means that no
            // component was written on the current path.
            const uint8_t mask = written[source.number];
            if (mask == 0) return voreOperandFailure(sink, PlayerError::VOREValidationFailedTemporary);
            const bool lenient = (internal && fragment) || mask == 15;
            // With only xy written the mask is 3; swizzle 0xAA reads z, bit 4, and 4 & ~3 is not
            // zero, so the read fails. Internal fragment programs may read a partly written
            // register.
            if (!lenient && (swizzleComponents(source.swizzle) & ~mask) != 0)
                return voreOperandFailure(sink, PlayerError::VOREValidationFailedTemporaryRegister);
            return true;
        }
        case VoreRegister::Output:
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedNotRead);
        case VoreRegister::Varying:
            if (!fragment) return voreOperandFailure(sink, PlayerError::VOREValidationFailedVarying);
            return true;
        case VoreRegister::InstanceId:
            if (fragment) return voreOperandFailure(sink, PlayerError::InstanceIdRegisterRead);
            return true;
        case VoreRegister::LiteralConstant:
        case VoreRegister::InternalTemporary:
        case VoreRegister::InlineTemporary:
        case VoreRegister::IndexRegister:
            return internal ? true : voreSilentFailure();
        default:
            return voreOperandFailure(sink, PlayerError::VOREValidationFailedUnknown);
        }
    }

    // An indirect read: a vertex program reading constants through an index register.
    if (fragment) return voreOperandFailure(sink, PlayerError::VOREValidationFailedIndirect);
    if (source.type != static_cast<uint8_t>(VoreRegister::Constant))
        return voreOperandFailure(sink, PlayerError::VOREValidationFailedIndirectAddressing);
    if (use == VoreUse::Direct) return voreOperandFailure(sink, PlayerError::VOREValidationFailedIndirectAddressingNot);
    // In an indirect read, number names the index register, not a constant, so it is checked
    // against the bounds of indexType.
    if (!checkVoreRegisterIndex(source.indexType, source.number, VoreProgramType::Vertex, limits, sink)) return false;
    switch (static_cast<VoreRegister>(source.indexType)) {
    case VoreRegister::Attribute:
    case VoreRegister::Constant:
        return true;
    case VoreRegister::Temporary: {
        const uint8_t mask = written[source.number];
        // One component supplies the index, so the others may be unwritten: indexSelect 2 needs
        // bit 4, which a mask of 3 lacks. The error tells a register never written from one
        // written in other components.
        if ((mask & (1u << source.indexSelect)) == 0)
            return voreOperandFailure(sink, mask == 0 ? PlayerError::VOREValidationFailedTemporary : PlayerError::VOREValidationFailedTemporaryRegister);
        return true;
    }
    case VoreRegister::InstanceId:
        if (version <= 2) return voreOperandFailure(sink, PlayerError::VOREValidationFailedInstanceId);
        return true;
    default:
        if (voreIsInternalOnlyType(source.indexType)) return internal ? true : voreSilentFailure();
        return voreOperandFailure(sink, PlayerError::VOREValidationFailedIndirectSource);
    }
}

// Returns at the first failure, which the sink then describes. A null pointer returns before the
// sink is touched, so the sink may still hold the details of an earlier program.
bool validateVoreProgram(const uint8_t* bytes, std::size_t length, bool internal, uint32_t level, VoreErrorSink& sink,
                         Stage3DErrorTarget* toplevel, const char* programName) {
    if (bytes == nullptr) return false;
    sink.toplevel = toplevel;
    sink.programName = programName;
    // Clears the last program's token number, since the header failures below belong to no token.
    sink.tokenText.clear();

    // The header: size, magic, version, type marker and type, and the version the profile allows.
    if (length <= vore::kMinimumSize - 1) return sink.fail(VoreFailureKind::Program, voreErrorId(PlayerError::VOREValidationFailedProgram));
    if (bytes[0] != vore::kMagic) return sink.fail(VoreFailureKind::Program, voreErrorId(PlayerError::VOREValidationFailedNot));
    // Bytes 1 to 4 hold the version in little-endian order. The size test above has to precede
    // this and the other fixed header offsets.
    const uint32_t version = vore::readU32LE(bytes + 1);
    if (version > vore::kHighestVersion)
        return sink.fail(VoreFailureKind::ProgramValue, voreErrorId(PlayerError::VOREValidationFailedBad), static_cast<int32_t>(vore::kHighestVersion));
    if (bytes[5] != vore::kTypeMarker) return sink.fail(VoreFailureKind::Program, voreErrorId(PlayerError::VOREValidationFailedBadVORE));
    // Admits 0 and 1 only, which the cast to VoreProgramType below depends on.
    if (bytes[6] > 1) return sink.fail(VoreFailureKind::Program, voreErrorId(PlayerError::VOREValidationFailedShader));
    // Version 2 needs level 2, version 3 level 4 and version 4 level 5. Version 3 at level 3 is
    // therefore refused, while a version not listed here passes at any level.
    const bool versionAllowed = !((version == 2 && level < 2) || (version == 3 && level < 4) || (version == 4 && level < 5));
    if (!versionAllowed)
        return sink.fail(VoreFailureKind::ProgramValue, voreErrorId(PlayerError::RequestedVOREVersionNot), static_cast<int32_t>(version));

    VoreValidation validation{internal, static_cast<VoreProgramType>(bytes[6]), version,
                              &kVoreLimitRows[voreLimitsRow(version, level)], &sink};
    // The condition admits whole tokens only, so VoreToken::read is not handed a token that runs
    // past length.
    for (std::size_t offset = vore::kHeaderSize; offset + vore::kTokenSize <= length; offset += vore::kTokenSize) {
        ++validation.tokenNumber;
        if (toplevel != nullptr) sink.tokenText = std::to_string(validation.tokenNumber);
        if (!validation.checkToken(VoreToken::read(bytes + offset))) return false;
    }
    // Surplus closing tokens fail in checkBlocks, but a block left open can be noticed only once
    // the tokens run out.
    if (validation.depth > 0) return sink.fail(VoreFailureKind::Program, voreErrorId(PlayerError::VOREValidationFailedOpen));
    return true;
}

}  // namespace lumio
