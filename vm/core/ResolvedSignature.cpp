#include "vm/core/ResolvedSignature.h"

#include "platform/gc/GC.h"
#include "vm/core/Traits.h"

namespace vexcore {

namespace {

// The check of a parameter or return type (null: none).
TypeCheck declaredTypeCheck(const Traits* type) {
    return type == nullptr ? TypeCheck::kNone : typeCheckOf(type->builtinType());
}

}  // namespace

const Traits* ResolvedSignature::classCheckOf(const Traits* type) {
    if (type == nullptr || declaredTypeCheck(type) != TypeCheck::kCoerce) return nullptr;
    return type->builtinType() == BuiltinType::kVoid ? nullptr : type;
}

bool ResolvedSignature::laterArgumentPassesUnchanged(int32_t index, Atom value) const {
    const Traits* type = paramType(index);
    return passesTypeCheck(value, declaredTypeCheck(type)) || passesClassCheck(value, classCheckOf(type));
}

void ResolvedSignature::prepareCalls() {
    requiredCount_ = paramCount_ - optionalCount_;
    computeFrameSize();
    returnCheck_ = declaredTypeCheck(returnType_);
    returnClass_ = classCheckOf(returnType_);
    const int32_t declared = static_cast<int32_t>(paramTypes_.size()) - 1;
    for (int32_t i = 1; i <= declared && i <= kPreparedParams; ++i) {
        paramChecks_[static_cast<std::size_t>(i - 1)] = declaredTypeCheck(paramType(i));
        paramClasses_[static_cast<std::size_t>(i - 1)] = classCheckOf(paramType(i));
    }
    // (Every parameter type has values that pass: void, which has none, is no parameter type.)
    mostArgumentsPassingUnchanged_ = acceptsExtra_ ? INT32_MAX : paramCount_;
    argumentCountsPassingUnchanged_ =
        mostArgumentsPassingUnchanged_ < requiredCount_
            ? 0
            : static_cast<uint32_t>(mostArgumentsPassingUnchanged_) - static_cast<uint32_t>(requiredCount_) + 1;
}

void ResolvedSignature::setFrameBoxWords(int32_t words) {
    frameBoxWords_ = words;
    computeFrameSize();
}

void ResolvedSignature::computeFrameSize() {
    // Sizes of up to 2^30 each may not fit an int32: such a frame is -1, which resolving refuses.
    const int64_t frame = int64_t{localCount_} + scopeRange_ + maxStack_ + frameBoxWords_;
    frameSize_ = frame <= INT32_MAX ? static_cast<int32_t>(frame) : -1;
}

bool ResolvedSignature::trace(pelgc::GC* gc, std::size_t) {
    returnType_.trace(gc);
    paramTypes_.trace(gc);
    for (const Atom value : defaults_) gc->traceAtom(value);
    return false;
}

}  // namespace vexcore
