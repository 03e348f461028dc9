#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCVectorMember.h"
#include "vm/core/Atom.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/TypeCheck.h"

namespace vexcore {

class Traits;

// The resolved parameter and frame description of a method, built from its description on demand and
// held weakly by the method (the core's recent-signature cache keeps the latest ones alive).
class ResolvedSignature final : public pelgc::GCObject {
public:
    [[nodiscard]] Traits* returnType() const { return returnType_; }
    [[nodiscard]] int32_t paramCount() const { return paramCount_; }
    [[nodiscard]] int32_t optionalCount() const { return optionalCount_; }
    [[nodiscard]] int32_t requiredCount() const { return requiredCount_; }
    // Entry 0 is the receiver type; 1..paramCount the declared types (null: any).
    [[nodiscard]] Traits* paramType(int32_t index) const { return paramTypes_[static_cast<std::size_t>(index)]; }
    // The default of parameter index, for paramCount - optionalCount < index <= paramCount.
    [[nodiscard]] Atom defaultValue(int32_t index) const {
        return defaults_[static_cast<std::size_t>(index - requiredCount_ - 1)];
    }
    [[nodiscard]] int32_t argumentAreaSize() const { return argumentAreaSize_; }
    [[nodiscard]] int32_t maxStack() const { return maxStack_; }
    [[nodiscard]] int32_t localCount() const { return localCount_; }
    [[nodiscard]] int32_t scopeRange() const { return scopeRange_; }
    // The interpreter's frame words: localCount + scopeRange + maxStack, and the words of the Number
    // boxes after them (FrameNumberBoxes) when the method keeps any; -1 when that does not fit an int32.
    [[nodiscard]] int32_t frameSize() const { return frameSize_; }
    // Gives the frame words for Number boxes after the operand stack (see MethodInfo::frameNumberBoxes).
    void setFrameBoxWords(int32_t words);
    // Block offset of the first code byte; 0 without a body.
    [[nodiscard]] uint32_t codePos() const { return codePos_; }
    [[nodiscard]] bool isNative() const { return native_; }
    [[nodiscard]] bool acceptsExtraArguments() const { return acceptsExtra_; }
    // Whether a call may pass argc arguments: every required one, and more than the declared ones
    // only when the method takes extra arguments (else ArgumentError #1063).
    [[nodiscard]] bool acceptsArgumentCount(int32_t argc) const {
        return argc >= requiredCount() && (argc <= paramCount_ || acceptsExtra_);
    }
    // The arguments of a call with argc that have declared parameters: min(argc, paramCount).
    [[nodiscard]] int32_t declaredArgumentCount(int32_t argc) const { return argc < paramCount_ ? argc : paramCount_; }

    // Whether value passes as argument index (1 .. paramCount) with no coercion: it has no declared
    // type, or its coercion to the declared Number, int, uint, Boolean or String would keep it, or
    // the declared type is a class (see passesClassCheck) and the value null or an object of exactly it.
    [[nodiscard]] bool argumentPassesUnchanged(int32_t index, Atom value) const {
        if (index <= kPreparedParams) return preparedArgumentPasses(index, value);
        return laterArgumentPassesUnchanged(index, value);
    }
    // The index of the first of args[1 .. count] (count at most paramCount) that does not pass
    // unchanged; count + 1 when every one does.
    [[nodiscard]] int32_t firstChangedArgument(const Atom* args, int32_t count) const {
        return firstArgumentNotPassing(args, count, [](int32_t) {});
    }
    // Whether every one of args[1 .. count] (count at most paramCount) passes unchanged.
    [[nodiscard]] bool argumentsPassUnchanged(const Atom* args, int32_t count) const {
        return firstChangedArgument(args, count) > count;
    }
    // Copies args[1 .. count] (count at most paramCount) to into[1 .. count] while each passes
    // unchanged; whether every one did (those after the first that does not are left uncopied).
    [[nodiscard]] bool copyArgumentsPassingUnchanged(const Atom* args, int32_t count, Atom* into) const {
        return firstArgumentNotPassing(args, count, [args, into](int32_t index) { into[index] = args[index]; }) > count;
    }
    // The largest argument count a call may pass with every declared argument able to pass
    // unchanged: paramCount unless the method takes extra arguments.
    [[nodiscard]] int32_t mostArgumentsPassingUnchanged() const { return mostArgumentsPassingUnchanged_; }
    // Whether argc is from requiredCount to mostArgumentsPassingUnchanged: one comparison.
    [[nodiscard]] bool takesArgumentCountUnchanged(int32_t argc) const {
        return static_cast<uint32_t>(argc - requiredCount_) < argumentCountsPassingUnchanged_;
    }
    // Whether value is returned with no coercion to the return type.
    [[nodiscard]] bool resultPassesUnchanged(Atom value) const {
        return passesTypeCheck(value, returnCheck_) || passesClassCheck(value, returnClass_);
    }

    // Whether value passes unchanged as a value of type, a class whose coercion keeps null and
    // every object of the class (any type with no check of its own but void; null: no such class): it
    // is null or an object of exactly that class. (Objects of its subclasses take the coercion.)
    [[nodiscard]] static bool passesClassCheck(Atom value, const Traits* type) {
        if (type == nullptr) return false;
        return value == kNullObjectAtom || (isObjectAtom(value) && atomObject(value)->traits() == type);
    }
    // The class of passesClassCheck for a declared type (null for none, void and the types with a
    // check of their own).
    [[nodiscard]] static const Traits* classCheckOf(const Traits* type);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    friend class MethodInfo;
    ResolvedSignature() = default;

    // Parameters whose checks are kept beside the signature; later ones read their types.
    static constexpr int32_t kPreparedParams = 8;
    [[nodiscard]] bool laterArgumentPassesUnchanged(int32_t index, Atom value) const;
    [[nodiscard]] bool preparedArgumentPasses(int32_t index, Atom value) const {
        const auto k = static_cast<std::size_t>(index - 1);
        return passesTypeCheck(value, paramChecks_[k]) || passesClassCheck(value, paramClasses_[k]);
    }
    // The index of the first of args[1 .. count] that does not pass unchanged (count + 1: none);
    // passed(index) runs for each one before it.
    template <typename Passed>
    [[nodiscard]] int32_t firstArgumentNotPassing(const Atom* args, int32_t count, Passed passed) const {
        for (int32_t index = 1; index <= count; ++index) {
            if (index > kPreparedParams) [[unlikely]] return firstLaterArgumentNotPassing(args, count, passed);
            if (!preparedArgumentPasses(index, args[index])) return index;
            passed(index);
        }
        return count + 1;
    }
    // The same for the arguments after the prepared ones (count above kPreparedParams), out of line:
    // few calls pass that many.
    template <typename Passed>
    [[gnu::noinline]] [[nodiscard]] int32_t firstLaterArgumentNotPassing(const Atom* args, int32_t count,
                                                                          Passed passed) const {
        for (int32_t index = kPreparedParams + 1; index <= count; ++index) {
            if (!laterArgumentPassesUnchanged(index, args[index])) return index;
            passed(index);
        }
        return count + 1;
    }
    // Sets the checks from the return and parameter types and what calls read of the counts, once
    // they are all set.
    void prepareCalls();
    // frameSize from the sizes and the boxes' words.
    void computeFrameSize();

    // Fields that hold collected pointers are members: the signature may be marked before it is filled.
    pelgc::GCMember<Traits> returnType_;
    uint32_t codePos_ = 0;
    int32_t paramCount_ = 0;
    int32_t optionalCount_ = 0;
    int32_t argumentAreaSize_ = 8;
    int32_t maxStack_ = 0;
    int32_t localCount_ = 0;
    int32_t scopeRange_ = 0;
    int32_t frameBoxWords_ = 0;
    bool native_ = false;
    bool acceptsExtra_ = false;
    int32_t mostArgumentsPassingUnchanged_ = 0;
    // Set from the fields above by prepareCalls.
    int32_t requiredCount_ = 0;
    int32_t frameSize_ = 0;
    // How many argument counts from requiredCount on take every declared argument unchanged (0: none).
    uint32_t argumentCountsPassingUnchanged_ = 0;
    TypeCheck returnCheck_ = TypeCheck::kNone;
    std::array<TypeCheck, kPreparedParams> paramChecks_{};
    // The classes of passesClassCheck (kept alive by returnType_ and paramTypes_).
    const Traits* returnClass_ = nullptr;
    std::array<const Traits*, kPreparedParams> paramClasses_{};
    pelgc::GCVectorMember<Traits*> paramTypes_;
    // Not counted: the block's constants stay alive with the pool.
    pelgc::GCVectorMember<Atom> defaults_;
};

}  // namespace vexcore
