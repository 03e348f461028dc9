#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCTaggedMember.h"
#include "platform/gc/GCWeakMember.h"
#include "vm/core/Atom.h"

namespace vexcore {

class BlockErrorReporter;
class LeafExpression;
class MethodEnv;
class PoolObject;
class ResolvedSignature;
class String;
class TextWriter;
class Traits;
struct NativeMethodEntry;

// One method of a bytecode block: where its description and body lie in the block, what kind of
// method it is, the traits it belongs to, and how it is entered (native handler, ahead-of-time
// compiled function, or its bytecode body). Its resolved signature is built on demand and held weakly.
class MethodInfo final : public pelgc::GCObject {
public:
    // Flags: the low byte is the description's flags byte, the rest are the VM's own.
#define LUMIO_METHOD_FLAG(bit, identifier) static constexpr uint32_t k##identifier = bit;
#include "vm/format/BlockFormat.def"
    static constexpr uint32_t kGetter = 0x100;
    static constexpr uint32_t kSetter = 0x200;
    static constexpr uint32_t kOverride = 0x400;
    static constexpr uint32_t kBuiltinBlock = 0x800;
    static constexpr uint32_t kMadeWithNativeInfo = 0x2000;
    static constexpr uint32_t kNeedsDxns = 0x4000;
    static constexpr uint32_t kHasExceptions = 0x8000;
    static constexpr uint32_t kEagerlyVerified = 0x10000;
    static constexpr uint32_t kQueuedForVerification = 0x20000;
    static constexpr uint32_t kFinal = 0x40000;
    static constexpr uint32_t kHasDeclarer = 0x80000;
    static constexpr uint32_t kExpectsBody = 0x100000;
    static constexpr uint32_t kSignatureResolved = 0x200000;
    static constexpr uint32_t kStaticInit = 0x400000;
    static constexpr uint32_t kTypedArguments = 0x800000;
    // An initialiser whose invoke entry is the interpreter's (slot step, then the body) and whose body
    // has no handlers: a new of its class may run it inside the caller's dispatch loop, the slot step
    // done there; any other entry set clears it.
    static constexpr uint32_t kConstructedInCallersLoop = 0x1000000;
    static constexpr uint32_t kInterpreted = 0x2000000;
    static constexpr uint32_t kVerifyFailed = 0x4000000;
    // A static native of a class that takes one Number and answers a Number (Math.sqrt, Math.abs, ...),
    // entered through the plain native invoker: its handler is the glue's function
    // double(MethodEnv*, ClassClosure*, double), which the interpreter calls with the argument's
    // double when it is a number (see callNumberFunction); any other entry set clears it.
    static constexpr uint32_t kNumberFunctionNative = 0x8000000;
    static constexpr uint32_t kAllParamsUntyped = 0x40000000;
    static constexpr uint32_t kFunctionClosure = 0x80000000;

    // Extra flags.
    static constexpr uint8_t kLooseArity = 0x01;
    static constexpr uint8_t kBindingAttempted = 0x02;
    static constexpr uint8_t kCompiledEntry = 0x04;
    static constexpr uint8_t kNativeEntryAttached = 0x08;
    static constexpr uint8_t kHasOsrThreshold = 0x10;
    static constexpr uint8_t kRecordMark = 0x20;
    // The invoke entry is a plain interpreter invoker (no initialiser's slot step) and the body has no
    // handlers, so the interpreter may run a call into the method inside the caller's dispatch loop; any
    // other entry set clears it.
    static constexpr uint8_t kInterpretedInCallersLoop = 0x40;
    // The body opens by pushing its receiver as its first scope (getlocal0, pushscope, as most method
    // bodies do), which the interpreter then does as it enters the method, past the two instructions.
    static constexpr uint8_t kOpensWithReceiverScope = 0x80;

    // The two entries of a method (their calling conventions belong to the method environments).
    using ImplementationEntry = uintptr_t (*)(MethodEnv* env, int32_t argc, uint32_t* args);
    using InvokeEntry = Atom (*)(MethodEnv* env, int32_t argc, Atom* args);

    // The native entry's two words: for a native method the handler and its adjustment (odd values
    // name a virtual operation slot); for a compiled method {code address, 0}.
    struct NativeEntry {
        uintptr_t handler = 0;
        intptr_t adjustment = 0;
    };

    // A method of a block's description list. nativeInfo: the native method entry, or null.
    [[nodiscard]] static MethodInfo* create(pelgc::GC* gc, int32_t methodId, PoolObject* pool,
                                            uint32_t descriptionPos, uint8_t flagsByte,
                                            const NativeMethodEntry* nativeInfo);
    // A method without a description: the synthetic initialiser of a traits (id -1).
    [[nodiscard]] static MethodInfo* createSynthetic(Traits* traits);
    // A method of a traits with a ready compiled entry (activation initialisers, functions made by
    // compiled code): native, compiled, signature resolved, never expecting a body.
    [[nodiscard]] static MethodInfo* createWithEntry(Traits* traits, uintptr_t codeAddress, uintptr_t entryThunk,
                                                     int32_t methodId);

    // ---- Identity and flags ----------------------------------------------------------------------------

    [[nodiscard]] PoolObject* pool() const { return pool_; }
    [[nodiscard]] int32_t methodId() const { return methodId_; }
    [[nodiscard]] uint32_t descriptionPos() const { return descriptionPos_; }
    [[nodiscard]] uint32_t flags() const { return flags_; }
    [[nodiscard]] uint8_t extraFlags() const { return extraFlags_; }
    [[nodiscard]] bool hasFlag(uint32_t bit) const { return (flags_ & bit) != 0; }
    void setFlag(uint32_t bit) { flags_ |= bit; }
    void clearFlag(uint32_t bit) { flags_ &= ~bit; }
    void setExtraFlag(uint8_t bit) { extraFlags_ |= bit; }
    [[nodiscard]] bool hasExtraFlag(uint8_t bit) const { return (extraFlags_ & bit) != 0; }
    [[nodiscard]] bool isNative() const { return hasFlag(kNative); }
    [[nodiscard]] bool isCompiled() const { return hasExtraFlag(kCompiledEntry); }
    [[nodiscard]] bool expectsBody() const { return hasFlag(kExpectsBody); }
    [[nodiscard]] bool isGetter() const { return hasFlag(kGetter); }
    [[nodiscard]] bool isSetter() const { return hasFlag(kSetter); }
    [[nodiscard]] bool isFinal() const { return hasFlag(kFinal); }
    [[nodiscard]] bool isOverride() const { return hasFlag(kOverride); }
    [[nodiscard]] bool isFunctionClosure() const { return hasFlag(kFunctionClosure); }
    [[nodiscard]] bool needsActivation() const { return hasFlag(kNeedActivation); }

    // ---- Entries ---------------------------------------------------------------------------------------

    [[nodiscard]] ImplementationEntry implementationEntry() const { return implementation_; }
    void setImplementationEntry(ImplementationEntry entry) { implementation_ = entry; }
    [[nodiscard]] InvokeEntry invokeEntry() const { return invoke_; }
    void setInvokeEntry(InvokeEntry entry) {
        invoke_ = entry;
        extraFlags_ &= static_cast<uint8_t>(~kInterpretedInCallersLoop);
        flags_ &= ~(kConstructedInCallersLoop | kNumberFunctionNative);
    }
    [[nodiscard]] const NativeEntry& nativeEntry() const { return native_; }
    // Marks the method native and compiled with its code address (the parser's binding step).
    void bindCompiledCode(uintptr_t codeAddress, uintptr_t invoker);
    // For a bytecode method: the exception handler table the verifier built (null until then).
    [[nodiscard]] void* exceptionTable() const { return isNative() ? nullptr : exceptionTable_.get(); }
    void setExceptionTable(void* table);
    // For an interpreted method: where it keeps Numbers in boxes of its frame (FrameNumberBoxes; null
    // when nowhere). Set once, as the method is prepared, before its first frame is made; the frame
    // of its signature then has room for the boxes.
    [[nodiscard]] const uint8_t* frameNumberBoxes() const {
        return static_cast<const uint8_t*>(frameNumberBoxes_.get());
    }
    void setFrameNumberBoxes(uint8_t* facts);
    // For an interpreted method: the interpreter's copy of its code with specialised forms (see
    // InterpreterCode.h; null when it has none, and the interpreter runs the block's code). Set once,
    // as the method is prepared, before its first frame is made.
    [[nodiscard]] const uint8_t* interpreterCode() const { return static_cast<const uint8_t*>(interpreterCode_.get()); }
    void setInterpreterCode(uint8_t* code) { interpreterCode_ = code; }
    // For an interpreted method: its body as a leaf expression, which the interpreter may evaluate in
    // place of a call (see LeafExpression.h; null when the body is not one). Set once, as the method
    // is prepared.
    [[nodiscard]] const LeafExpression* leafExpression() const {
        return static_cast<const LeafExpression*>(leafExpression_.get());
    }
    void setLeafExpression(LeafExpression* leaf) { leafExpression_ = leaf; }
    [[nodiscard]] int32_t osrThreshold() const { return static_cast<int32_t>(native_.adjustment); }
    void setOsrThreshold(int32_t threshold);

    // ---- Body or entry thunk ---------------------------------------------------------------------------

    // A bytecode method's body, recorded once by the parser: the block offset of its header (just
    // after the body's method index), of its code, and the code length. All 0 while it has none.
    [[nodiscard]] bool hasBody() const { return bodyPos_ != 0; }
    [[nodiscard]] uint32_t codePos() const { return codePos_; }
    [[nodiscard]] uint32_t codeLength() const { return codeLength_; }
    void setBody(uint32_t bodyPos, uint32_t codePos, uint32_t codeLength);
    // The frame a body's header gives: max stack, local count, and scope range (max scope depth less
    // init scope depth). Read errors throw through toplevel.
    struct BodyFrame {
        int32_t maxStack = 0;
        int32_t localCount = 0;
        int32_t scopeRange = 0;
    };
    [[nodiscard]] BodyFrame readBodyFrame(BlockErrorReporter* toplevel) const;
    // A native method's generated argument thunk, or a compiled method's invoker: code the execution
    // manager enters, cast to its own signature by whoever calls it. Null when none.
    using EntryThunk = void (*)();
    [[nodiscard]] EntryThunk entryThunk() const { return entryThunk_; }

    // ---- Declaring traits and activation --------------------------------------------------------------

    // The declaring traits, also through a function closure's scope; null when none.
    [[nodiscard]] Traits* declaringTraits() const {
        if (declaring_.word() <= 1) return nullptr;
        if (declaring_.tag() != 0) return scopeTraits_;
        return static_cast<Traits*>(declaring_.pointer());
    }
    [[nodiscard]] bool hasDeclaringTraits() const { return declaring_.word() > 1; }
    // The scope of a function closure (tagged declaring field), or null.
    [[nodiscard]] void* declaringScope() const {
        return declaring_.tag() != 0 ? declaring_.pointer() : nullptr;
    }
    // Binds the method to traits; false (with a warning under the "parse" verbose word) when it
    // already belongs to one.
    [[nodiscard]] bool makeMethodOf(Traits* traits);
    // Turns the method into a function closure over scope (whose traits is the declaring traits);
    // 1107 when a traits binding was attempted. Its activation takes its compiled slot initialiser.
    void makeFunction(BlockErrorReporter* toplevel, void* scope, Traits* scopeTraits);
    [[nodiscard]] Traits* activationTraits() const;
    void setActivationTraits(Traits* traits);
    // An activation without a slot initialiser yet takes the compiled one that the block's record
    // gives this method (its pair table), if any. Called before the first activation is made, so that
    // the activation traits never get the synthetic initialiser in its place.
    void adoptCompiledActivationInitializer();
    // A scope record whose traits is the activation traits.
    void setActivationScope(void* scope, Traits* activationTraits);
    [[nodiscard]] void* activationScope() const {
        return activation_.tag() != 0 ? activation_.pointer() : nullptr;
    }
    // The initialiser of its declaring traits.
    [[nodiscard]] bool isInitMethodOf() const;

    // ---- Signature --------------------------------------------------------------------------------------

    // Builds the signature once (later calls return at once); errors throw through toplevel.
    MethodInfo* resolveSignature(BlockErrorReporter* toplevel);
    // The signature: the weakly held one, else a rebuilt one.
    [[nodiscard]] ResolvedSignature* getSignature();
    // Parameter count of the description (0 without one).
    [[nodiscard]] int32_t declaredParamCount() const;

    // ---- Names ------------------------------------------------------------------------------------------

    // The display name ("Foo/set x", "Foo$cinit", "MethodInfo-12", ...).
    [[nodiscard]] String* getMethodName();
    // The display name and "()", or "?()" without one.
    TextWriter& writeTo(TextWriter& writer);
    [[nodiscard]] std::size_t bytesUsed();

    // ---- Typed argument storage ------------------------------------------------------------------------

    // Type codes: 0 atom, 1 String, 2 Namespace, 3 object, 4 int, 5 uint, 6 Boolean, 7 Number.
    // Reads argument index from typed native storage (8 bytes per argument) as an atom.
    [[nodiscard]] Atom boxArgument(const uint64_t* storage, int32_t index, const uint8_t* typeCodes);
    void unboxArgument(Atom value, uint64_t* storage, int32_t index, const uint8_t* typeCodes);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    friend class BlockParser;
    MethodInfo(int32_t methodId, PoolObject* pool, uint32_t descriptionPos, uint32_t flags);
    [[nodiscard]] ResolvedSignature* buildSignature(BlockErrorReporter* toplevel);
    void rememberSignature(ResolvedSignature* signature);
    // The words signature's frame gives the Number boxes (none without the facts).
    [[nodiscard]] int32_t frameBoxWords(const ResolvedSignature* signature) const;

    ImplementationEntry implementation_ = nullptr;
    InvokeEntry invoke_ = nullptr;
    pelgc::GCWeakMember<ResolvedSignature> signatureRef_;
    // The declaring traits, or (tag 1) a function closure's scope; 0 or 1: none.
    pelgc::GCTaggedMember<void, 1> declaring_;
    // The traits of that scope, kept so that the declaring traits of a closure can be answered.
    pelgc::GCMember<Traits> scopeTraits_;
    // The activation traits, or (tag 1) an activation scope record; 0 or 1: none.
    pelgc::GCTaggedMember<void, 1> activation_;
    pelgc::GCMember<Traits> activationScopeTraits_;
    pelgc::GCMember<PoolObject> pool_;
    uint32_t descriptionPos_;
    int32_t methodId_;
    uint32_t bodyPos_ = 0;
    uint32_t codePos_ = 0;
    uint32_t codeLength_ = 0;
    EntryThunk entryThunk_ = nullptr;
    NativeEntry native_;
    pelgc::GCMember<void> exceptionTable_;
    pelgc::GCMember<void> frameNumberBoxes_;
    pelgc::GCMember<void> interpreterCode_;
    pelgc::GCMember<void> leafExpression_;
    pelgc::GCMember<String> displayName_;
    uint32_t flags_;
    uint8_t extraFlags_ = 0;
};

}  // namespace vexcore
