/*
 * Rewrites a program token by token until the rules of the target GPU have nothing left to change.
 * One pass copies the header, puts zero writes for conditional varyings in front, and then copies
 * a token or replaces it by the tokens of the first matching rule. When the bytes come out
 * different, they are validated as an internal program and lowered again, so a rule may emit
 * tokens that another rule still has to rewrite. The pass number doubles as the first internal
 * temporary a pass may write, and the next pass starts beyond those used. That keeps values of
 * different passes apart and bounds the recursion.
 */
#include "render/stage3d/gles/VoreLowering.h"

#include "render/stage3d/VoreValidator.h"
#include "render/stage3d/gles/VoreOperand.h"

#include <algorithm>
#include <cstring>

namespace lumio {

namespace {

namespace op = voreop;
namespace rule = VoreLoweringRule;

// One token as the lowering reads and writes it.
struct LoweringToken {
    // The opcode indexes kVoreOpcodes without a check in info(), and nearly all the queries below
    // rest on it. lowerVoreProgram refuses opcodes of kVoreOpcodeCount and above before it builds
    // a token, and emitted tokens take theirs from VoreOpcode.
    uint32_t opcode = 0;
    uint32_t destination = 0;
    uint64_t sources[2] = {0, 0};

    [[nodiscard]] bool is(VoreOpcode candidate) const { return opcode == static_cast<uint32_t>(candidate); }
    [[nodiscard]] const VoreOpcodeInfo& info() const { return kVoreOpcodes[opcode]; }
    [[nodiscard]] VoreUse use(int index) const { return index == 0 ? info().source1 : info().source2; }
    // Whether source `index` is a register read (not unused and not a sampler).
    [[nodiscard]] bool reads(int index) const {
        const VoreUse u = use(index);
        return u != VoreUse::None && u != VoreUse::Sampler;
    }
    [[nodiscard]] bool twoSource() const { return info().has(VoreRule::TwoSource); }
    [[nodiscard]] bool hasDestination() const { return !info().has(VoreRule::NoDestination); }
    [[nodiscard]] bool isTexture() const { return is(VoreOpcode::Tex) || is(VoreOpcode::Tld); }
    [[nodiscard]] bool isMatrix() const { return is(VoreOpcode::M33) || is(VoreOpcode::M44) || is(VoreOpcode::M34); }
};

constexpr uint8_t kLoweringIdentity = vore::kIdentitySwizzle;
// Two bits per component from x upwards: 0xA4 is 10 10 01 00, so x, y and z read themselves and w
// reads z. It reads back a temporary of which x, y and z alone were written.
constexpr uint8_t kLoweringXyzz = 0xA4;
constexpr uint8_t kLoweringMaskXyz = 7;

// Literal row 0 read as 0.0 (xxxx) or 1.0 (yyyy).
constexpr uint64_t kLiteralZero = op::makeSource(VoreRegister::LiteralConstant, 0, 0x00);
constexpr uint64_t kLiteralOne = op::makeSource(VoreRegister::LiteralConstant, 0, 0x55);

// An indirect source does not count as the same register, because its number names the register
// that holds the index, not the one that is read.
bool loweringSameRegister(uint32_t destination, uint64_t source) {
    return !op::indirect(source) && op::destType(destination) == op::type(source) &&
           op::destNumber(destination) == op::number(source);
}

// Temporaries of the program and of the lowering alike.
bool loweringWritesTemporary(uint32_t destination) {
    return op::isDestType(destination, VoreRegister::Temporary) || op::isDestType(destination, VoreRegister::InternalTemporary);
}

// Literals count as constants here, so an operation on a program constant and the literal 0.0 is a
// constant pair too.
bool loweringReadsConstant(uint64_t source) {
    return op::isType(source, VoreRegister::Constant) || op::isType(source, VoreRegister::LiteralConstant);
}

// One pass over a program: every token is copied or replaced by the first rule that applies.
class VoreLoweringPass {
public:
    // `pass` becomes the number of T, the pass's first internal temporary. Pass 3 writes internal
    // temporary 3 and, where a rule needs a second one, 4.
    VoreLoweringPass(uint64_t rules, uint32_t pass) : rules_(rules), temporary_(pass) {}

    void start(const uint8_t* header, const VoreUsage& usage) {
        // The header is taken over unchanged. The zero writes go right behind it, ahead of the
        // program's own tokens and so outside any of its blocks.
        out_.assign(header, header + vore::kHeaderSize);
        // Varyings written only inside conditionals start at 0.0 on every path.
        for (uint32_t varying = 0; varying < usage.conditionalVaryings.size(); ++varying) {
            // The caller clears these marks after start(), so the passes that follow do not add
            // the same writes again.
            if (usage.conditionalVaryings[varying] == 0) continue;
            emit(VoreOpcode::Mov, op::makeDestination(VoreRegister::Varying, varying, 15), kLiteralZero);
        }
    }

    // The index register is checked after the rules and against the token as read. A token such as
    // a move into t0 from c[t0.x] first uses the loaded index and then overwrites the component it
    // came from, so the load may serve this token but not the next.
    void lower(const LoweringToken& token) {
        if (!applyFirstRule(token)) emit(token);
        forgetIndexRegister(token);
    }

    [[nodiscard]] std::vector<uint8_t>& bytes() { return out_; }
    // How many internal temporaries from the pass's own one this pass wrote (1 or 2): the next pass
    // starts after them, so that it never overwrites one that a rewritten token still reads.
    [[nodiscard]] uint32_t temporariesUsed() const { return std::max<uint32_t>(temporariesUsed_, 1); }

private:
    [[nodiscard]] bool has(uint64_t bit) const { return (rules_ & bit) != 0; }

    // Writes to temporaries go through here so that the highest one used is counted. An `extra` of
    // 1 raises the count to 2, and the next pass then skips both. temporarySource need not count,
    // since what it reads was written in the same rewrite.
    uint32_t temporaryDestination(uint8_t mask, uint32_t extra = 0) {
        if (extra + 1 > temporariesUsed_) temporariesUsed_ = extra + 1;
        return op::makeDestination(VoreRegister::InternalTemporary, temporary_ + extra, mask);
    }
    uint64_t temporarySource(uint8_t swizzle, uint32_t extra = 0) const {
        return op::makeSource(VoreRegister::InternalTemporary, temporary_ + extra, swizzle);
    }

    // Appends a token as it lies in the program: opcode at byte 0, destination at 4, the sources
    // at 8 and 16, low half first. The bytes are written low to high by shifting, whatever the
    // host's byte order. An untouched token has to come out byte for byte as it was read, as
    // lowerVoreProgram detects a change by comparing bytes.
    void emit(const LoweringToken& token) {
        uint8_t bytes[vore::kTokenSize];
        const auto put32 = [&bytes](std::size_t at, uint32_t value) {
            for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        };
        put32(0, token.opcode);
        put32(4, token.destination);
        for (std::size_t s = 0; s < 2; ++s) {
            put32(8 + 8 * s, static_cast<uint32_t>(token.sources[s]));
            put32(12 + 8 * s, static_cast<uint32_t>(token.sources[s] >> 32));
        }
        out_.insert(out_.end(), bytes, bytes + vore::kTokenSize);
    }
    void emit(VoreOpcode opcode, uint32_t destination, uint64_t source1, uint64_t source2 = 0) {
        emit(LoweringToken{static_cast<uint32_t>(opcode), destination, {source1, source2}});
    }

    // Copies source `index` into T (all four components, its own swizzle) and returns the token
    // reading T instead.
    LoweringToken throughTemporary(LoweringToken token, int index) {
        emit(VoreOpcode::Mov, temporaryDestination(15), token.sources[index]);
        // The move has already applied the source's own swizzle, so T is read straight. A scalar
        // operand must still name one component for all four, and T.x serves for it.
        const uint8_t swizzle = token.use(index) == VoreUse::Scalar ? 0x00 : kLoweringIdentity;
        token.sources[index] = temporarySource(swizzle);
        return token;
    }

    // Runs the token into T with the destination's mask, then moves T into the destination.
    void operateIntoTemporary(LoweringToken token) {
        const uint32_t destination = token.destination;
        // T receives just the components in the mask, and the final move carries the same mask, so
        // components of T that were not written do not reach the destination.
        token.destination = temporaryDestination(op::destMask(destination));
        emit(token);
        emit(VoreOpcode::Mov, destination, temporarySource(kLoweringIdentity));
    }

    // Tries the rules in a fixed order and stops at the first that emits. The tokens a rule emits
    // are not tested in this pass but in the next one. Each rule must therefore produce tokens
    // that it does not match itself, or the passes run up to the limit and the whole lowering
    // fails. A token that matches several rules is usually finished over several passes.
    bool applyFirstRule(const LoweringToken& token) {
        if (has(rule::LoadIndexRegister) && loadIndexRegister(token)) return true;
        if (has(rule::NativeSwizzles) && useNativeSwizzles(token)) return true;
        // Texture reads are left out because their second source is a sampler, which cannot be
        // paired with or swapped for a register.
        const bool two = token.twoSource() && !token.isTexture();
        if (has(rule::IndirectFirstSource) && two && op::indirect(token.sources[0])) {
            emit(throughTemporary(token, 0));
            return true;
        }
        if (has(rule::AttributePair) && two && op::isType(token.sources[0], VoreRegister::Attribute) &&
            op::isType(token.sources[1], VoreRegister::Attribute)) {
            emit(throughTemporary(token, 0));
            return true;
        }
        // This comes before the varying and constant pairs, so a comparison of two constants is
        // first split into two comparisons. Those still read the same pair and are taken apart in
        // the next pass.
        if (has(rule::SetEqualByCompare) && (token.is(VoreOpcode::Seq) || token.is(VoreOpcode::Sne))) {
            setEqualByCompare(token);
            return true;
        }
        if (has(rule::VaryingPair) && two && op::isType(token.sources[0], VoreRegister::Varying) &&
            op::isType(token.sources[1], VoreRegister::Varying)) {
            emit(throughTemporary(token, 0));
            return true;
        }
        if (has(rule::ConstantPair) && two && loweringReadsConstant(token.sources[0]) && loweringReadsConstant(token.sources[1])) {
            emit(throughTemporary(token, 0));
            return true;
        }
        // The plain move has to be exempt: operateIntoTemporary itself ends in an unswizzled move
        // from T to the output, which would match again in every later pass.
        if (has(rule::OutputThroughTemporary) && token.hasDestination() &&
            op::isDestType(token.destination, VoreRegister::Output) && !isPlainMov(token)) {
            operateIntoTemporary(token);
            return true;
        }
        // The operation is narrowed to T.x, and the depth output then gets a move from T.xxxx.
        // That move has a replicated swizzle, so it does not match this rule again.
        if (has(rule::DepthScalar) && token.hasDestination() &&
            op::isDestType(token.destination, VoreRegister::DepthOutput) && readsVectorSwizzle(token)) {
            const uint32_t destination = token.destination;
            LoweringToken scalar = token;
            scalar.destination = temporaryDestination(1);
            emit(scalar);
            emit(VoreOpcode::Mov, destination, temporarySource(0x00));
            return true;
        }
        if (has(rule::ScalarPerComponent) && isScalarOperation(token) && readsVectorSwizzle(token)) {
            scalarPerComponent(token);
            return true;
        }
        return applyOperationRule(token);
    }

    bool applyOperationRule(const LoweringToken& token) {
        switch (static_cast<VoreOpcode>(token.opcode)) {
        case VoreOpcode::Div:
            if (!has(rule::DivideByReciprocal)) return false;
            // a / b becomes a * (1 / b): for 6 / 4, T holds 0.25 and the product is 1.5. The
            // destination is written last, so it may be one of the sources. If b is read with a
            // vector swizzle, ScalarPerComponent, where set, splits the reciprocal in the next
            // pass.
            emit(VoreOpcode::Rcp, temporaryDestination(op::destMask(token.destination)), token.sources[1]);
            emit(VoreOpcode::Mul, token.destination, token.sources[0], temporarySource(kLoweringIdentity));
            return true;
        case VoreOpcode::Sqt:
            if (!has(rule::SquareRootByReciprocal)) return false;
            // The reciprocal square root of the reciprocal is the square root: for 16, T holds
            // 0.0625 and the second step gives 4.
            emit(VoreOpcode::Rcp, temporaryDestination(op::destMask(token.destination)), token.sources[0]);
            emit(VoreOpcode::Rsq, token.destination, temporarySource(kLoweringIdentity));
            return true;
        case VoreOpcode::Pow:
            // Two separate reasons lead to the same detour: a destination that is not a temporary,
            // or one that is also the register of the exponent. Afterwards the operation writes T,
            // which is a temporary and is not read by it, so neither condition holds again.
            if ((has(rule::PowCrossIntoTemporary) && !loweringWritesTemporary(token.destination)) ||
                (has(rule::PowDestinationAliasing) && loweringSameRegister(token.destination, token.sources[1]))) {
                operateIntoTemporary(token);
                return true;
            }
            return false;
        case VoreOpcode::Nrm: return lowerNormalize(token);
        case VoreOpcode::Crs: return lowerCross(token);
        case VoreOpcode::Neg:
            if (!has(rule::NegateBySubtract)) return false;
            // 0 - x. With x a constant this gives a pair of constants, which ConstantPair, where
            // set, resolves in the next pass.
            emit(VoreOpcode::Sub, token.destination, kLiteralZero, token.sources[0]);
            return true;
        case VoreOpcode::Sat: {
            if (!has(rule::SaturateByMinMax)) return false;
            const uint8_t mask = op::destMask(token.destination);
            // The 1.0 goes through T so that Min does not pair a constant source with a literal.
            // An input of 1.7 becomes 1 in Min and stays 1 in Max; -0.5 passes Min unchanged and
            // becomes 0 in Max.
            emit(VoreOpcode::Mov, temporaryDestination(mask), kLiteralOne);
            emit(VoreOpcode::Min, temporaryDestination(mask), token.sources[0], temporarySource(kLoweringIdentity));
            emit(VoreOpcode::Max, token.destination, temporarySource(kLoweringIdentity), kLiteralZero);
            return true;
        }
        case VoreOpcode::M33:
        case VoreOpcode::M44:
        case VoreOpcode::M34: return lowerMatrix(token);
        case VoreOpcode::Kil:
            // The test for an internal temporary ends the rewriting: the emitted Kil reads T, so
            // the next pass leaves it alone.
            if (!has(rule::KilOnInternalTemporary) || op::isType(token.sources[0], VoreRegister::InternalTemporary)) return false;
            emit(VoreOpcode::Mov, temporaryDestination(15), token.sources[0]);
            emit(VoreOpcode::Kil, 0, temporarySource(0x00));
            return true;
        case VoreOpcode::Tex:
        case VoreOpcode::Tld: return lowerTexture(token);
        default: return false;
        }
    }

    // An indirect move is not plain even with the identity swizzle.
    [[nodiscard]] static bool isPlainMov(const LoweringToken& token) {
        return token.is(VoreOpcode::Mov) && op::swizzle(token.sources[0]) == kLoweringIdentity &&
               !op::indirect(token.sources[0]);
    }

    [[nodiscard]] static bool isScalarOperation(const LoweringToken& token) {
        switch (static_cast<VoreOpcode>(token.opcode)) {
        case VoreOpcode::Rcp:
        case VoreOpcode::Sqt:
        case VoreOpcode::Rsq:
        case VoreOpcode::Pow:
        case VoreOpcode::Log:
        case VoreOpcode::Exp: return true;
        default: return false;
        }
    }

    [[nodiscard]] static bool readsVectorSwizzle(const LoweringToken& token) {
        for (int index = 0; index < 2; ++index) {
            if (token.reads(index) && !op::isScalarSwizzle(op::swizzle(token.sources[index]))) return true;
        }
        return false;
    }

    // One instruction per written component, each source read through its field at that component.
    // When the destination is also a source register, the results gather in T first so that no
    // component is overwritten before it is read.
    void scalarPerComponent(const LoweringToken& token) {
        const uint8_t mask = op::destMask(token.destination);
        const bool aliased = loweringSameRegister(token.destination, token.sources[0]) ||
                             (token.reads(1) && loweringSameRegister(token.destination, token.sources[1]));
        for (uint32_t component = 0; component < 4; ++component) {
            if (((mask >> component) & 1) == 0) continue;
            LoweringToken single = token;
            const auto componentMask = static_cast<uint8_t>(1u << component);
            single.destination = aliased ? temporaryDestination(componentMask) : op::withMask(token.destination, componentMask);
            for (int index = 0; index < 2; ++index) {
                if (!token.reads(index)) continue;
                const uint8_t swizzle = op::swizzle(token.sources[index]);
                single.sources[index] = op::withSwizzle(token.sources[index], replicateComponent(op::field(swizzle, component)));
            }
            emit(single);
        }
        if (aliased) emit(VoreOpcode::Mov, token.destination, temporarySource(kLoweringIdentity));
    }

    // Equal means a >= b and b >= a, so Min of the two results; unequal means a < b or b < a, so
    // Max. For 2 and 3, Sge gives 0 and 1, whose Min is 0, while Slt gives 1 and 0, whose Max is
    // 1. Both results wait in T and T + 1 until the destination is written, so it may be one of
    // the operands.
    void setEqualByCompare(const LoweringToken& token) {
        const bool equal = token.is(VoreOpcode::Seq);
        const VoreOpcode compare = equal ? VoreOpcode::Sge : VoreOpcode::Slt;
        const uint8_t mask = op::destMask(token.destination);
        emit(compare, temporaryDestination(mask), token.sources[0], token.sources[1]);
        emit(compare, temporaryDestination(mask, 1), token.sources[1], token.sources[0]);
        emit(equal ? VoreOpcode::Min : VoreOpcode::Max, token.destination, temporarySource(kLoweringIdentity),
             temporarySource(kLoweringIdentity, 1));
    }

    // The components of source `index` that the operation's result depends on.
    [[nodiscard]] static uint8_t componentsThatMatter(const LoweringToken& token, int index) {
        switch (static_cast<VoreOpcode>(token.opcode)) {
        case VoreOpcode::Crs:
        case VoreOpcode::Dp3:
        case VoreOpcode::M33: return kLoweringMaskXyz;
        case VoreOpcode::Dp4:
        case VoreOpcode::M44:
        case VoreOpcode::M34:
        case VoreOpcode::Tld: return 15;
        case VoreOpcode::Tex:
            // A read with sampler dimension 0 depends on the first two coordinates alone, so the
            // other fields of its swizzle may be chosen freely.
            return index == 0 && op::samplerDimension(token.sources[1]) == 0 ? 3 : 15;
        default: return token.hasDestination() ? op::destMask(token.destination) : 0;
        }
    }

    // First tries to keep the source and change just those swizzle fields that do not affect the
    // result. Where no native swizzle agrees on the fields that matter, the components are
    // gathered in a temporary, which costs one move for each.
    bool useNativeSwizzles(const LoweringToken& token) {
        bool changed = false;
        LoweringToken rewritten = token;
        bool gathered[2] = {false, false};
        for (int index = 0; index < 2; ++index) {
            if (!token.reads(index)) continue;
            const uint8_t swizzle = op::swizzle(token.sources[index]);
            if (isNativeSwizzle(swizzle)) continue;
            changed = true;
            const uint8_t native = nativeSwizzleFor(componentsThatMatter(token, index), swizzle);
            if (isNativeSwizzle(native)) rewritten.sources[index] = op::withSwizzle(token.sources[index], native);
            else gathered[index] = true;
        }
        if (!changed) return false;
        // Two operands that only differed in components that do not matter would become one
        // operand, which a comparison refuses: the first is gathered instead.
        if (token.twoSource() && rewritten.sources[0] == rewritten.sources[1] && !gathered[0]) gathered[0] = true;
        // Counts the gathered sources, so that the second one lands in T + 1 and does not
        // overwrite the first.
        uint32_t extra = 0;
        for (int index = 0; index < 2; ++index) {
            if (!gathered[index]) continue;
            rewritten.sources[index] = gatherComponents(token, index, extra);
            ++extra;
        }
        emit(rewritten);
        return true;
    }

    // Moves each component of source `index` that matters into T + extra with a scalar read, and
    // returns the read of T that replaces the source.
    uint64_t gatherComponents(const LoweringToken& token, int index, uint32_t extra) {
        const uint8_t swizzle = op::swizzle(token.sources[index]);
        const uint8_t matter = componentsThatMatter(token, index);
        for (uint32_t component = 0; component < 4; ++component) {
            if (((matter >> component) & 1) == 0) continue;
            // With components x and y needed and a swizzle that starts with z, x, this moves
            // s.zzzz into T.x and s.xxxx into T.y. The operation then reads T with the identity
            // swizzle.
            emit(VoreOpcode::Mov, temporaryDestination(static_cast<uint8_t>(1u << component), extra),
                 op::withSwizzle(token.sources[index], replicateComponent(op::field(swizzle, component))));
        }
        return temporarySource(kLoweringIdentity, extra);
    }

    // Replaces an index taken from an ordinary register by the index register's x. The load is
    // left out while the same type, number and component are still loaded, so a run of reads
    // through one index costs one move. Sources that already go through the index register are
    // skipped, which keeps later passes from loading again.
    bool loadIndexRegister(const LoweringToken& token) {
        for (int index = 0; index < 2; ++index) {
            const uint64_t source = token.sources[index];
            if (!token.reads(index) || !op::indirect(source) ||
                op::indexType(source) == static_cast<uint32_t>(VoreRegister::IndexRegister)) {
                continue;
            }
            // In an indirect source the number belongs to the index. The place within the indexed
            // registers is in the offset, which the rewrite below leaves untouched.
            const IndexLoad wanted{op::indexType(source), op::number(source), op::indexSelect(source)};
            if (!indexLoaded_ || !(loaded_ == wanted)) {
                const auto indexSource = static_cast<VoreRegister>(wanted.type);
                emit(VoreOpcode::Mov, op::makeDestination(VoreRegister::IndexRegister, 0, 1),
                     op::makeSource(indexSource, wanted.number, replicateComponent(wanted.component)));
                loaded_ = wanted;
                indexLoaded_ = true;
            }
            LoweringToken rewritten = token;
            uint64_t through = op::withNumber(source, 0);
            // Sixteen bits from bit 40 are cleared and the type is put back in the lower eight.
            // The select thus becomes 0, which is x, the component the load above wrote; the
            // number was set to 0 to match its register.
            through &= ~(uint64_t{0xFFFF} << 40);  // index type and select
            through |= uint64_t{static_cast<uint8_t>(VoreRegister::IndexRegister)} << 40;
            rewritten.sources[index] = through;
            emit(rewritten);
            return true;
        }
        return false;
    }

    // The index register's value stays valid until its source component is written; a block
    // boundary also ends it, since the load may lie on one path only.
    void forgetIndexRegister(const LoweringToken& token) {
        // With nothing loaded, loaded_ has no meaning and must not be compared with the
        // destination.
        if (!indexLoaded_) return;
        if (token.info().has(VoreRule::OpensBlock) || token.info().has(VoreRule::ElseBlock) ||
            token.info().has(VoreRule::ClosesBlock)) {
            indexLoaded_ = false;
            return;
        }
        // A write to another component of the same register leaves the load valid: with t0.x
        // loaded, a write to t0.yz keeps it and one to t0.xy ends it.
        if (token.hasDestination() && op::destType(token.destination) == loaded_.type &&
            op::destNumber(token.destination) == loaded_.number &&
            ((op::destMask(token.destination) >> loaded_.component) & 1) != 0) {
            indexLoaded_ = false;
        }
    }

    bool lowerNormalize(const LoweringToken& token) {
        const uint64_t source = token.sources[0];
        if (has(rule::ExpandNormalize)) {
            // Dot product, reciprocal square root, then scaling. For (3, 0, 4), T.x becomes 25,
            // then 0.2, and the result is (0.6, 0, 0.8). The source is read again in the last
            // step, so nothing before that step may write the destination.
            const uint64_t xyzOnly = op::withSwizzle(source, op::wFromZ(op::swizzle(source)));
            emit(VoreOpcode::Dp3, temporaryDestination(1), xyzOnly, xyzOnly);
            emit(VoreOpcode::Rsq, temporaryDestination(1), temporarySource(0x00));
            emit(VoreOpcode::Mul, token.destination, temporarySource(0x00), source);
            return true;
        }
        if (has(rule::NormalizeIntoTemporary) &&
            (!loweringWritesTemporary(token.destination) || loweringSameRegister(token.destination, source))) {
            // Normalises into T.xyz and reads it back as xyzz, because T.w is not written here.
            // The new Nrm writes a temporary that differs from its source, so the rule does not
            // match it again.
            emit(VoreOpcode::Nrm, temporaryDestination(kLoweringMaskXyz), source);
            emit(VoreOpcode::Mov, token.destination, temporarySource(kLoweringXyzz));
            return true;
        }
        if (has(rule::NormalizeMaskXyz) && op::destMask(token.destination) != kLoweringMaskXyz) {
            emit(VoreOpcode::Nrm, temporaryDestination(kLoweringMaskXyz), op::withSwizzle(source, kLoweringXyzz));
            emit(VoreOpcode::Mov, token.destination, temporarySource(op::swizzle(source)));
            return true;
        }
        return false;
    }

    bool lowerCross(const LoweringToken& token) {
        if (has(rule::PowCrossIntoTemporary) && !loweringWritesTemporary(token.destination)) {
            operateIntoTemporary(token);
            return true;
        }
        if (has(rule::CrossSwizzledSource)) {
            for (int index = 0; index < 2; ++index) {
                if (op::swizzle(token.sources[index]) == kLoweringIdentity) continue;
                // One source per pass is enough: the copy is read with the identity swizzle, so
                // the next pass passes over it and finds the other source if that is swizzled too.
                emit(throughTemporary(token, index));
                return true;
            }
        }
        if (has(rule::CrossDestinationAliasing) &&
            (loweringSameRegister(token.destination, token.sources[0]) || loweringSameRegister(token.destination, token.sources[1]))) {
            operateIntoTemporary(token);
            return true;
        }
        return false;
    }

    // Whether a matrix operation writes a register that its vector or matrix rows read.
    [[nodiscard]] static bool matrixOverSources(const LoweringToken& token) {
        if (loweringSameRegister(token.destination, token.sources[0])) return true;
        const uint64_t rows = token.sources[1];
        if (op::indirect(rows) || op::destType(token.destination) != op::type(rows)) return false;
        // The matrix is read from consecutive registers, four for M44 and three otherwise. With
        // rows from register 4, an M33 reads 4, 5 and 6, so a destination of 6 overlaps and 7 does
        // not.
        const uint32_t count = token.is(VoreOpcode::M44) ? 4 : 3;
        const uint32_t written = op::destNumber(token.destination);
        return written >= op::number(rows) && written < op::number(rows) + count;
    }

    bool lowerMatrix(const LoweringToken& token) {
        // The full mask follows the number of rows, as each row yields one component. M34 has
        // three rows of four columns and so is full at xyz.
        const uint8_t fullRows = token.is(VoreOpcode::M44) ? 15 : kLoweringMaskXyz;
        const bool expand = has(rule::ExpandMatrix) ||
                            (has(rule::MatrixPartialMask) && op::destMask(token.destination) != fullRows);
        if (expand) {
            expandMatrix(token);
            return true;
        }
        if (has(rule::MatrixDestinationAliasing) && matrixOverSources(token)) {
            operateIntoTemporary(token);
            return true;
        }
        return false;
    }

    // One dot product per row into T, then one move into the destination.
    void expandMatrix(const LoweringToken& token) {
        const bool threeColumns = token.is(VoreOpcode::M33);
        const uint32_t rows = token.is(VoreOpcode::M44) ? 4 : 3;
        // The vector is read again for every row, so the results gather in T and the destination,
        // which may be the vector's own register, is written after the last row.
        uint64_t vector = token.sources[0];
        if (threeColumns) vector = op::withSwizzle(vector, op::wFromZ(op::swizzle(vector)));
        for (uint32_t row = 0; row < rows; ++row) {
            uint64_t matrixRow = token.sources[1];
            // The next row is one register on. For a direct source that is the number: rows from 8
            // are 8, 9, 10 and, for M44, 11. For an indirect one the number names the index
            // register and must stay, so the offset moves instead.
            matrixRow = op::indirect(matrixRow) ? op::withOffset(matrixRow, op::offset(matrixRow) + row)
                                                : op::withNumber(matrixRow, op::number(matrixRow) + row);
            if (threeColumns) matrixRow = op::withSwizzle(matrixRow, op::wFromZ(op::swizzle(matrixRow)));
            emit(threeColumns ? VoreOpcode::Dp3 : VoreOpcode::Dp4, temporaryDestination(static_cast<uint8_t>(1u << row)),
                 vector, matrixRow);
        }
        // With three rows T.w is not written, so the move reads z in its place.
        emit(VoreOpcode::Mov, token.destination,
             temporarySource(token.is(VoreOpcode::M44) ? kLoweringIdentity : kLoweringXyzz));
    }

    // Texture reads: the single-channel formats first; it does not end the chain, and the rule
    // that follows works on the token as it was read.
    bool lowerTexture(const LoweringToken& token) {
        const bool singleChannel = has(rule::SingleChannelFormats) && lowerSingleChannel(token);
        if (lowerTextureFormatOrShape(token)) return true;
        return singleChannel;
    }

    bool lowerSingleChannel(const LoweringToken& token) {
        const uint64_t sampler = token.sources[1];
        const uint32_t format = op::samplerFormat(sampler);
        // The alpha flag marks a sampler as dealt with. Without this test the flagged read emitted
        // below would be rewritten again in each pass.
        if ((format != 4 && format != 5) || (op::samplerSpecial(sampler) & op::kSamplerAlphaTexture) != 0) return false;
        LoweringToken flagged = token;
        flagged.sources[1] = op::withSamplerSpecial(sampler, op::samplerSpecial(sampler) | op::kSamplerAlphaTexture);
        emit(flagged);
        // The components to be set to 0.0: y and z for format 4, z for format 5. The move comes
        // after the read, since the read writes them as well, and it is left out when the
        // destination's mask holds none of them.
        const uint8_t lacking = format == 4 ? 0x6 : 0x4;
        const auto missing = static_cast<uint8_t>(op::destMask(token.destination) & lacking);
        if (missing != 0) emit(VoreOpcode::Mov, op::withMask(token.destination, missing), kLiteralZero);
        return true;
    }

    bool lowerTextureFormatOrShape(const LoweringToken& token) {
        const uint64_t sampler = token.sources[1];
        const uint32_t format = op::samplerFormat(sampler);
        const uint32_t special = op::samplerSpecial(sampler);
        const bool flagged = (special & op::kSamplerAlphaTexture) != 0;
        const uint64_t flaggedSampler = op::withSamplerSpecial(sampler, special | op::kSamplerAlphaTexture);
        const uint8_t mask = op::destMask(token.destination);
        LoweringToken read = token;
        if (has(rule::AlphaSplit) && format == 2 && !flagged) {
            // The alpha texture into T, its alpha from y; then the colour texture into T.xyz.
            read.destination = temporaryDestination(15);
            read.sources[1] = flaggedSampler;
            emit(read);
            emit(VoreOpcode::Mov, temporaryDestination(8), temporarySource(0x55));
            read.destination = temporaryDestination(kLoweringMaskXyz);
            emit(read);
            emit(VoreOpcode::Mov, op::withMask(token.destination, 15), temporarySource(kLoweringIdentity));
            return true;
        }
        if (has(rule::CompressedOpaque) && format == 1 && !flagged) {
            // The read fills all of T, then 1.0 replaces T.w before the result moves on under the
            // destination's mask. The sampler now carries the flag, so the next pass does not
            // match it here.
            read.destination = temporaryDestination(15);
            read.sources[1] = flaggedSampler;
            emit(read);
            emit(VoreOpcode::Mov, temporaryDestination(8), kLiteralOne);
            emit(VoreOpcode::Mov, token.destination, temporarySource(kLoweringIdentity));
            return true;
        }
        if (has(rule::TexturePartialMask) && token.is(VoreOpcode::Tex) && mask != 15) {
            // Reads all four components into T and leaves the masking to the move. The new read
            // has the full mask, so it does not match again.
            read.destination = temporaryDestination(15);
            emit(read);
            emit(VoreOpcode::Mov, token.destination, temporarySource(kLoweringIdentity));
            return true;
        }
        const uint64_t coordinates = token.sources[0];
        if (token.is(VoreOpcode::Tex) &&
            ((has(rule::TextureCoordinateSwizzle) && op::swizzle(coordinates) != kLoweringIdentity) ||
             (has(rule::ConstantCoordinate) && loweringReadsConstant(coordinates)))) {
            // The copy settles both conditions at once: T is read with the identity swizzle and is
            // not a constant.
            emit(throughTemporary(token, 0));
            return true;
        }
        return false;
    }

    // The register component whose value the index register holds. Two loads are the same when
    // type, number and component all agree.
    struct IndexLoad {
        uint32_t type = 0;
        uint32_t number = 0;
        uint32_t component = 0;
        bool operator==(const IndexLoad&) const = default;
    };

    uint64_t rules_;
    uint32_t temporary_;
    // Stays 0 until a temporary is written; temporariesUsed() reports at least 1.
    uint32_t temporariesUsed_ = 0;
    std::vector<uint8_t> out_;
    // Valid while indexLoaded_ is set. Both belong to one pass, and a new pass starts with nothing
    // loaded.
    IndexLoad loaded_{};
    bool indexLoaded_ = false;
};

}  // namespace

// Returns true with `result` empty when no rule changed anything; the caller's own bytes are then
// the lowered program. On false `result` is empty as well, but the conditional varyings in `usage`
// may already be cleared. Since `result` is cleared first, `bytes` must not point into it.
bool lowerVoreProgram(const uint8_t* bytes, std::size_t length, uint64_t rules, std::vector<uint8_t>& result,
                      VoreUsage& usage, uint32_t pass) {
    result.clear();
    // The limit on `pass` turns rules that do not settle, or that need too many temporaries, into
    // a failure. The length has to be checked before the unsigned subtraction below, which would
    // wrap for a program shorter than its header.
    if (pass > kVoreLastLoweringPass || bytes == nullptr || length < vore::kMinimumSize) return false;
    const std::size_t tokens = (length - vore::kHeaderSize) / vore::kTokenSize;
    // Bytes after the last whole token are neither lowered nor compared.
    const std::size_t used = vore::kHeaderSize + tokens * vore::kTokenSize;

    // Rewrite every token; the conditional varyings are initialised first, once.
    VoreLoweringPass lowering(rules, pass);
    lowering.start(bytes, usage);
    // This must follow start(), which reads the marks. The varyings are now written on every path,
    // and the next pass gets the same `usage`.
    usage.conditionalVaryings.fill(0);
    for (std::size_t offset = vore::kHeaderSize; offset < used; offset += vore::kTokenSize) {
        const VoreToken read = VoreToken::read(bytes + offset);
        if (read.opcode >= kVoreOpcodeCount) return false;
        lowering.lower(LoweringToken{read.opcode, read.destinationBits(), {read.sourceBits[0], read.sourceBits[1]}});
    }
    std::vector<uint8_t>& lowered = lowering.bytes();
    // Nothing changed, so the rules have settled. `result` stays empty, which spares the caller a
    // copy.
    if (lowered.size() == used && std::equal(lowered.begin(), lowered.end(), bytes)) return true;

    // A rewritten program must hold as an internal program before it is lowered again.
    VoreErrorSink sink;
    if (!validateVoreProgram(lowered.data(), lowered.size(), true, 5, sink, nullptr, "")) return false;
    std::vector<uint8_t> further;
    // The recursion starts at the first temporary this pass left free: after pass 3 with two
    // temporaries the next one is pass 5.
    if (!lowerVoreProgram(lowered.data(), lowered.size(), rules, further, usage, pass + lowering.temporariesUsed())) return false;
    // An empty `further` means that the next pass found nothing to change, so this pass's output
    // is the final program.
    result = further.empty() ? std::move(lowered) : std::move(further);
    return true;
}

}  // namespace lumio
