/*
 * Turns the bytecode of a small arithmetic method into a flat list of steps that a LeafExpression
 * can hold. leafStepsOf first checks the method's flags and signature, then walks the code once,
 * front to back; stepOf gives the step and stack effect of each instruction, and the first thing
 * that does not fit ends the walk with no result. The yes-or-no test and the construction both go
 * through this walk, so they apply the same rules.
 */
#include "vm/runtime/LeafExpressionBuilder.h"

#include <limits>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "platform/gc/GC.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/InstructionDecoder.h"
#include "vm/core/LeafExpression.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/Traits.h"

namespace vexcore {

namespace {

// A null type, that of an undeclared parameter, is refused, so values of unknown kind never enter
// a leaf body.
bool isNumberOrInt(const Traits* type) {
    return type != nullptr && (type->isBuiltin(BuiltinType::kNumber) || type->isBuiltin(BuiltinType::kInt));
}

// The step of an instruction of a leaf body, with the values it takes and leaves; none for any other
// instruction. (A conversion to Number of a number changes nothing: it takes no step.)
struct StepEffect {
    std::optional<LeafStep> step;
    int32_t pops;
    int32_t pushes;
};

std::optional<StepEffect> stepOf(const DecodedInstruction& instruction, const PoolObject& pool, int32_t paramCount) {
    const auto operation = [](LeafOp op, int32_t pops) {
        return StepEffect{LeafStep{op, 0, 0.0}, pops, 1};
    };
    const auto constant = [](double value) { return StepEffect{LeafStep{LeafOp::kConstant, 0, value}, 0, 1}; };
    const auto argument = [paramCount](uint32_t index) -> std::optional<StepEffect> {
        // Local 0 and locals past the parameters are refused: with two parameters, getlocal3
        // yields no step.
        if (index < 1 || index > static_cast<uint32_t>(paramCount)) return std::nullopt;
        return StepEffect{LeafStep{LeafOp::kArgument, static_cast<uint8_t>(index), 0.0}, 0, 1};
    };
    switch (instruction.opcode) {
        case Opcode::GetLocal1: return argument(1);
        case Opcode::GetLocal2: return argument(2);
        case Opcode::GetLocal3: return argument(3);
        case Opcode::GetLocal: return argument(instruction.operand1);
        // The operand byte is signed: 0xFF pushes -1, not 255.
        case Opcode::PushByte: return constant(static_cast<int8_t>(instruction.firstByte));
        case Opcode::PushShort: return constant(static_cast<int16_t>(instruction.operand1));
        case Opcode::PushInt: return constant(pool.getInt(instruction.operand1));
        case Opcode::PushDouble: return constant(numericAtomValue(pool.getDouble(instruction.operand1)));
        case Opcode::PushNaN: return constant(std::numeric_limits<double>::quiet_NaN());
        // Parameters and constants are all numbers here, so an add can only be numeric and never
        // joins strings.
        case Opcode::Add: return operation(LeafOp::kAdd, 2);
        case Opcode::Subtract: return operation(LeafOp::kSubtract, 2);
        case Opcode::Multiply: return operation(LeafOp::kMultiply, 2);
        case Opcode::Divide: return operation(LeafOp::kDivide, 2);
        case Opcode::Negate: return operation(LeafOp::kNegate, 1);
        case Opcode::Increment: return operation(LeafOp::kIncrement, 1);
        case Opcode::Decrement: return operation(LeafOp::kDecrement, 1);
        case Opcode::LShift: return operation(LeafOp::kLeftShift, 2);
        case Opcode::RShift: return operation(LeafOp::kRightShift, 2);
        case Opcode::URShift: return operation(LeafOp::kUnsignedRightShift, 2);
        case Opcode::BitAnd: return operation(LeafOp::kBitAnd, 2);
        case Opcode::BitOr: return operation(LeafOp::kBitOr, 2);
        case Opcode::BitXor: return operation(LeafOp::kBitXor, 2);
        case Opcode::ConvertI:
        case Opcode::CoerceI: return operation(LeafOp::kToInt32, 1);
        case Opcode::ConvertU:
        case Opcode::CoerceU: return operation(LeafOp::kToUint32, 1);
        // No step, yet one value is still popped and pushed, so that the depth test refuses a
        // conversion on an empty stack.
        case Opcode::ConvertD:
        case Opcode::CoerceD: return StepEffect{std::nullopt, 1, 1};
        // Branches, calls and stores to locals end up here. Since no jump is accepted, the code
        // runs straight through and a single pass with one depth counter is enough.
        default: return std::nullopt;
    }
}

// The steps of method's body as a leaf expression, the last its return, and whether it returns an int;
// none when the body is not one.
struct LeafSteps {
    std::vector<LeafStep> steps;
    int32_t argumentCount;
    // False means Number, the only other return type accepted.
    bool returnsInt;
};

std::optional<LeafSteps> leafStepsOf(MethodInfo* method) {
    // Each of these flags rules the method out before its code is looked at.
    constexpr uint32_t kFrameNeeds = MethodInfo::kNeedArguments | MethodInfo::kNeedActivation | MethodInfo::kNeedRest |
                                     MethodInfo::kHasOptional | MethodInfo::kSetDxns | MethodInfo::kHasExceptions;
    if (method->isNative() || !method->hasBody() || method->isGetter() || method->isSetter() ||
        (method->flags() & kFrameNeeds) != 0) {
        return std::nullopt;
    }
    const ResolvedSignature* signature = method->getSignature();
    if (signature == nullptr || signature->optionalCount() != 0) return std::nullopt;
    const int32_t paramCount = signature->paramCount();
    if (paramCount > LeafExpression::kMaxArguments) return std::nullopt;
    for (int32_t i = 1; i <= paramCount; ++i) {
        if (!isNumberOrInt(signature->paramType(i))) return std::nullopt;
    }
    const Traits* returnType = signature->returnType();
    if (!isNumberOrInt(returnType)) return std::nullopt;

    const PoolObject& pool = *method->pool();
    const std::span<const uint8_t> code(pool.blockBytes() + method->codePos(), method->codeLength());
    const InstructionDecoder decoder(code);
    // (The receiver pushed as the first scope: nothing in such a body reads a scope.)
    const bool opensWithReceiverScope = bodyOpensWithReceiverScope(method);
    LeafSteps leaf{{}, paramCount, returnType->isBuiltin(BuiltinType::kInt)};
    std::vector<LeafStep>& steps = leaf.steps;
    int32_t depth = 0;
    DecodedInstruction instruction;
    // The two skipped opcodes take one byte each. Left in, the getlocal0 would be refused by
    // stepOf as a read of local 0.
    for (uint32_t pc = opensWithReceiverScope ? 2 : 0; pc < code.size(); pc = instruction.nextOffset()) {
        if (decoder.decode(pc, instruction) != DecodeStatus::kOk) return std::nullopt;
        // The one return, the body's last instruction, of the one value left.
        if (instruction.opcode == Opcode::ReturnValue) {
            // The return takes a step of its own, so a list that is already full has no room for
            // it. A return with code after it, or with a depth other than 1, is refused too.
            if (instruction.nextOffset() != code.size() || depth != 1 || steps.size() == LeafExpression::kMaxSteps) {
                return std::nullopt;
            }
            steps.push_back(LeafStep{LeafOp::kReturn, 0, 0.0});
            return leaf;
        }
        const std::optional<StepEffect> effect = stepOf(instruction, pool, paramCount);
        // The body may not be verified yet, so an operation that lacks operands has to be caught
        // here.
        if (!effect || effect->pops > depth) return std::nullopt;
        // Depth follows the original instructions, not the fused steps: getlocal1, getlocal2, add
        // takes it through 1, 2 and 1 even if the add is merged into the second push.
        depth += effect->pushes - effect->pops;
        if (static_cast<std::size_t>(depth) > LeafExpression::kMaxDepth) return std::nullopt;
        // A skipped conversion leaves the last step in place, so an operation after it can still
        // fuse with the push before it.
        if (!effect->step) continue;
        // (An operation right after the push of its second value takes that value itself.)
        const LeafOp fused = steps.empty() ? LeafOp::kReturn : fusedOperationStep(steps.back().op, effect->step->op);
        // kReturn stands for "no fusion", which is unambiguous because a return step is added only
        // when the walk ends. Only the op is replaced: the step keeps the argument index or
        // constant of the push, and the list does not grow, so fusion works even when it is full.
        if (fused != LeafOp::kReturn) {
            steps.back().op = fused;
        } else if (steps.size() < LeafExpression::kMaxSteps) {
            steps.push_back(*effect->step);
        } else {
            return std::nullopt;
        }
    }
    // The code ended without a returnvalue, as an empty body does.
    return std::nullopt;
}

}  // namespace

// Does the whole walk and drops the steps, so it costs as much as building them.
bool hasLeafExpressionBody(MethodInfo* method) { return leafStepsOf(method).has_value(); }

bool bodyOpensWithReceiverScope(const MethodInfo* method) {
    const uint8_t* code = method->pool()->blockBytes() + method->codePos();
    // The length is tested first, so a body shorter than two bytes is never read past its end.
    return method->codeLength() >= 2 && code[0] == static_cast<uint8_t>(Opcode::GetLocal0) &&
           code[1] == static_cast<uint8_t>(Opcode::PushScope);
}

LeafExpression* makeLeafExpression(MethodInfo* method) {
    const std::optional<LeafSteps> leaf = leafStepsOf(method);
    if (!leaf) return nullptr;
    // The block has the same size however many steps there are; the object is then constructed in
    // place in the collector's memory.
    auto* memory = static_cast<LeafExpression*>(method->gc()->alloc(sizeof(LeafExpression), 0));
    return new (memory) LeafExpression(leaf->argumentCount, leaf->returnsInt, leaf->steps);
}

}  // namespace vexcore
