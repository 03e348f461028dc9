/*
 * Makes method records from a block's descriptions, binds them to traits or closure scopes, and
 * derives their signatures, names and argument conversions. The factories register a record with
 * the pool's loader; afterwards the record gains a body or compiled code, then an owner, and then
 * a resolved signature. buildSignature does the decoding for both resolveSignature, which
 * validates and reports, and getSignature, which rebuilds after the collector has dropped the
 * weakly held result. A rebuild depends on state left in the flags, so the flag words are part of
 * the signature's input and not just a description of the method.
 */
#include "vm/core/MethodInfo.h"

#include <cstring>
#include <string_view>

#include "platform/gc/GC.h"
#include "vm/core/BlockByteReader.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/BlockNativeTables.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/FrameNumberBoxes.h"
#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/String.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// signatureRef_ takes its collector from the pool parameter because it is declared before pool_,
// and members are initialised in declaration order; pool_ is not set yet at that point.
MethodInfo::MethodInfo(int32_t methodId, PoolObject* pool, uint32_t descriptionPos, uint32_t flags)
    : signatureRef_(pool->gc()),
      pool_(pool),
      descriptionPos_(descriptionPos),
      methodId_(methodId),
      flags_(flags) {}

MethodInfo* MethodInfo::create(pelgc::GC* gc, int32_t methodId, PoolObject* pool, uint32_t descriptionPos,
                               uint8_t flagsByte, const NativeMethodEntry* nativeInfo) {
    // The description's byte stays in the low bits and the VM's bits are added above it: byte 0x08
    // with native info gives 0x6008. kNative is not added here, so isNative() follows the
    // description and not nativeInfo.
    const uint32_t flags = flagsByte | (nativeInfo != nullptr ? (kMadeWithNativeInfo | kNeedsDxns) : kExpectsBody);
    auto* method = new (gc) MethodInfo(methodId, pool, descriptionPos, flags);
    if (nativeInfo != nullptr) {
        method->native_ = {nativeInfo->handler, nativeInfo->adjustment};
        method->entryThunk_ = reinterpret_cast<EntryThunk>(nativeInfo->argumentThunk);
    }
    // The loader is told last, when handler and thunk are already in place.
    pool->loader().newMethod(method, nativeInfo);
    return method;
}

// Description position 0 makes buildSignature use its fixed frame. The method counts as resolved
// from the start, so resolveSignature returns at once and getSignature builds the signature on
// first use. Id -1 keeps it out of lookups by method id.
MethodInfo* MethodInfo::createSynthetic(Traits* traits) {
    PoolObject* pool = traits->pool();
    auto* method = new (pool->gc()) MethodInfo(-1, pool, 0, kExpectsBody | kSignatureResolved);
    method->declaring_.set(traits, 0);
    pool->loader().newMethod(method, nullptr);
    return method;
}

// entryThunk may be 0, as it is for activation initialisers. With no description position, the
// signature is the same fixed frame as a synthetic initialiser's, but marked native.
MethodInfo* MethodInfo::createWithEntry(Traits* traits, uintptr_t codeAddress, uintptr_t entryThunk, int32_t methodId) {
    PoolObject* pool = traits->pool();
    auto* method = new (pool->gc()) MethodInfo(methodId, pool, 0, kSignatureResolved | kNative);
    method->declaring_.set(traits, 0);
    method->entryThunk_ = reinterpret_cast<EntryThunk>(entryThunk);
    method->extraFlags_ |= kCompiledEntry;
    method->native_ = {codeAddress, 0};
    // This entry lives on the stack and is valid only until the function returns.
    NativeMethodEntry info{codeAddress, 0, entryThunk, methodId, 0};
    pool->loader().newMethod(method, &info);
    return method;
}

// From here on isNative() holds, so exceptionTable() answers null and buildSignature skips the
// bytecode frame. A signature built earlier is not updated and keeps its old frame and native
// mark.
void MethodInfo::bindCompiledCode(uintptr_t codeAddress, uintptr_t invoker) {
    flags_ = (flags_ | kNative) & ~kExpectsBody;
    extraFlags_ |= kCompiledEntry;
    native_ = {codeAddress, 0};
    entryThunk_ = reinterpret_cast<EntryThunk>(invoker);
}

// bodyPos doubles as the mark that a body exists, with 0 meaning none. The code position and frame
// reach a signature only when it is built, so the body has to be recorded before that.
void MethodInfo::setBody(uint32_t bodyPos, uint32_t codePos, uint32_t codeLength) {
    bodyPos_ = bodyPos;
    codePos_ = codePos;
    codeLength_ = codeLength;
}

MethodInfo::BodyFrame MethodInfo::readBodyFrame(BlockErrorReporter* toplevel) const {
    BlockByteReader body(pool_->blockBytes(), pool_->blockLength(), bodyPos_, toplevel);
    BodyFrame frame;
    frame.maxStack = static_cast<int32_t>(body.u30());
    frame.localCount = static_cast<int32_t>(body.u30());
    // The header is read strictly in sequence, so the initial scope depth must be taken in its own
    // statement before the maximum. Depths 4 and 10 give a range of 6; a maximum below the initial
    // depth gives a negative range, which resolveSignature rejects.
    const int32_t initScope = static_cast<int32_t>(body.u30());
    frame.scopeRange = static_cast<int32_t>(body.u30()) - initScope;
    return frame;
}

void MethodInfo::setExceptionTable(void* table) { exceptionTable_ = table; }

void MethodInfo::setFrameNumberBoxes(uint8_t* facts) {
    // The facts are stored first because frameBoxWords answers 0 without them. The current
    // signature is then patched in place, while one rebuilt later gets the same words from
    // buildSignature.
    frameNumberBoxes_ = facts;
    ResolvedSignature* signature = getSignature();
    signature->setFrameBoxWords(frameBoxWords(signature));
}

// Needs a signature whose max stack and local count are already filled in.
int32_t MethodInfo::frameBoxWords(const ResolvedSignature* signature) const {
    if (frameNumberBoxes_.get() == nullptr) return 0;
    return FrameNumberBoxes::frameWords(signature->maxStack(), signature->localCount());
}

// The threshold shares the adjustment word of the native entry. Setting it on a method with a
// native handler would overwrite that handler's adjustment, and bindCompiledCode resets it to 0.
void MethodInfo::setOsrThreshold(int32_t threshold) { native_.adjustment = threshold; }

// ---- Declaring traits and activation ----------------------------------------------------------------

bool MethodInfo::makeMethodOf(Traits* traits) {
    // Recorded even when the binding is refused, since makeFunction rejects a method on which
    // binding was ever tried.
    extraFlags_ |= kBindingAttempted;
    if (!hasDeclaringTraits()) {
        declaring_.set(traits, 0);
        flags_ |= kHasDeclarer;
        return true;
    }
    // The first owner stays; a second binding changes nothing but the attempt mark.
    VmCore& core = *pool_->core();
    if (core.isVerbose(VmCore::kVerboseParse)) {
        core.console().write("WARNING: method ");
        writeTo(core.console()).write(" was already bound to ");
        declaringTraits()->print(core.console()).write("\n");
    }
    return false;
}

void MethodInfo::makeFunction(BlockErrorReporter* toplevel, void* scope, Traits* scopeTraits) {
    if (hasExtraFlag(kBindingAttempted)) BlockErrorReporter::verifyError(toplevel, ErrorId::CorruptBlock);
    // The closure flag, scope and traits must be set before the signature is resolved:
    // buildSignature reads the flag to choose an Object receiver and to relax the arity.
    flags_ |= kFunctionClosure;
    scopeTraits_ = scopeTraits;
    declaring_.set(scope, 1);
    (void)resolveSignature(toplevel);
    adoptCompiledActivationInitializer();
}

void MethodInfo::adoptCompiledActivationInitializer() {
    Traits* activation = needsActivation() ? activationTraits() : nullptr;
    // An initialiser already present is kept, so calling this again has no effect.
    if (activation == nullptr || activation->init() != nullptr) return;
    const CompiledBlockRecord* record = pool_->compiledRecord();
    // The table is indexed by method id, so a synthetic method's -1 and ids past the record's
    // count must be turned away before the lookup.
    if (record == nullptr || record->methodExtras == nullptr || methodId_ < 0 ||
        static_cast<uint64_t>(methodId_) >= record->methodCount) {
        return;
    }
    const auto& entry = static_cast<const CompiledActivationInitializer*>(record->methodExtras)[methodId_];
    if (entry.methodIndex < 0 || entry.function == 0) return;
    // The new method belongs to the activation traits and takes its id from the table entry, not
    // from this method.
    activation->setInit(createWithEntry(activation, entry.function, 0, entry.methodIndex));
}

Traits* MethodInfo::activationTraits() const {
    // Word 0 is an empty field and word 1 is a null scope that still carries the tag; neither has
    // traits. A tagged scope pointer is untyped here, so its traits come from the separate member.
    if (activation_.word() <= 1) return nullptr;
    if (activation_.tag() != 0) return activationScopeTraits_;
    return static_cast<Traits*>(activation_.pointer());
}

void MethodInfo::setActivationTraits(Traits* traits) { activation_.set(traits, 0); }

void MethodInfo::setActivationScope(void* scope, Traits* activationTraits) {
    activationScopeTraits_ = activationTraits;
    activation_.set(scope, 1);
}

bool MethodInfo::isInitMethodOf() const {
    Traits* declarer = declaringTraits();
    return declarer != nullptr && declarer->init() == this;
}

// ---- Signature -------------------------------------------------------------------------------------------

int32_t MethodInfo::declaredParamCount() const {
    if (descriptionPos_ == 0) return 0;
    BlockByteReader reader(pool_->blockBytes(), pool_->blockLength(), descriptionPos_, nullptr);
    return static_cast<int32_t>(reader.u30());
}

// Flag and signature are stored only after the checks pass, so a thrown error leaves the method
// unresolved.
MethodInfo* MethodInfo::resolveSignature(BlockErrorReporter* toplevel) {
    if (hasFlag(kSignatureResolved)) return this;
    ResolvedSignature* signature = buildSignature(toplevel);
    // Native methods have no bytecode frame to check. For others a corrupt header shows up as a
    // negative number, for example initial scope 5 and maximum 3 giving -2.
    if (!isNative() && (signature->frameSize() < 0 || signature->localCount() < 0 || signature->scopeRange() < 0)) {
        BlockErrorReporter::verifyError(toplevel, ErrorId::CorruptBlock);
    }
    // Interface methods have no body, so the parser must not expect one. Parameter 0 is the
    // receiver, which for a closure is Object.
    if (Traits* receiver = signature->paramType(0); receiver != nullptr && receiver->isInterface()) {
        flags_ &= ~kExpectsBody;
    }
    flags_ |= kSignatureResolved;
    rememberSignature(signature);
    pool_->loader().signatureResolved(this);
    return this;
}

ResolvedSignature* MethodInfo::getSignature() {
    if (auto* signature = signatureRef_.get()) return signature;
    // Without a reporter, as this normally repeats a decoding that resolveSignature has already
    // checked.
    ResolvedSignature* signature = buildSignature(nullptr);
    rememberSignature(signature);
    return signature;
}

void MethodInfo::rememberSignature(ResolvedSignature* signature) {
    // This reference is weak and does not keep the signature alive by itself; the loader's cache
    // receives it too.
    signatureRef_.set(gc(), signature);
    pool_->loader().signatureCache().add(signature);
}

ResolvedSignature* MethodInfo::buildSignature(BlockErrorReporter* toplevel) {
    BlockLoader& loader = pool_->loader();
    auto* signature = new (gc()) ResolvedSignature();
    // A function closure runs on any receiver (call and apply pass any value; null and undefined
    // become the global object): its `this` is an Object, not the Function its scope is typed by.
    Traits* receiver = declaringTraits() != nullptr && !isFunctionClosure() ? declaringTraits() : loader.objectTraits();

    // A method without a description: the synthetic initialiser's fixed frame.
    if (descriptionPos_ == 0) {
        // Parameter count and argument area keep ResolvedSignature's own initial values here, as
        // the single type entry is the receiver.
        signature->returnType_ = loader.voidTraits();
        signature->maxStack_ = 2;
        signature->localCount_ = 1;
        signature->paramTypes_.assign(gc(), 1, receiver);
        signature->native_ = isNative();
        signature->prepareCalls();
        return signature;
    }

    // 1.-2. Parameter count, return type, receiver and parameter types.
    BlockByteReader reader(pool_->blockBytes(), pool_->blockLength(), descriptionPos_, toplevel);
    const int32_t paramCount = static_cast<int32_t>(reader.u30());
    signature->returnType_ = pool_->resolveTypeName(reader.u30(), toplevel, true);
    // One slot more than the parameters, because slot 0 is the receiver and parameter p sits at
    // index p.
    signature->paramTypes_.assign(gc(), static_cast<std::size_t>(paramCount) + 1, nullptr);
    signature->paramTypes_.set(gc(), 0, receiver);
    int32_t untyped = 0;
    for (int32_t p = 1; p <= paramCount; ++p) {
        Traits* type = pool_->resolveTypeName(reader.u30(), toplevel, false);
        signature->paramTypes_.set(gc(), static_cast<std::size_t>(p), type);
        if (type == nullptr) ++untyped;
    }
    (void)reader.u30();  // name
    (void)reader.u8();   // flags byte (the method's flags already hold it)

    // 3.-4. Untyped parameters; function closures accept any arguments when nothing is typed.
    if (untyped == paramCount) flags_ |= kAllParamsUntyped;
    // Runs only with a reporter. A rebuild passes none and relies on the flags set here the first
    // time. A method with its own optional parameters is left alone, so its declared defaults
    // survive.
    if (isFunctionClosure() && toplevel != nullptr) {
        if (paramCount == 0) {
            flags_ |= kIgnoreRest;
        } else if (untyped == paramCount && signature->returnType_ == nullptr && !hasFlag(kHasOptional)) {
            flags_ |= kHasOptional | kIgnoreRest;
            extraFlags_ |= kLooseArity;
        }
    }

    // 5. Defaults of the optional parameters.
    if (hasExtraFlag(kLooseArity)) {
        // Tested before kHasOptional, which the loose form also sets although the description
        // holds no option records to read. For two untyped parameters, both become optional and
        // default to undefined.
        signature->optionalCount_ = paramCount;
        signature->defaults_.assign(gc(), static_cast<std::size_t>(paramCount), kUndefinedAtom);
    } else if (hasFlag(kHasOptional)) {
        const int32_t optionCount = static_cast<int32_t>(reader.u30());
        // A larger count would make the index below reach the receiver's slot or go negative.
        if (optionCount > paramCount) BlockErrorReporter::verifyError(toplevel, ErrorId::CorruptBlock);
        signature->optionalCount_ = optionCount;
        for (int32_t k = 0; k < optionCount; ++k) {
            const uint32_t valueIndex = reader.u30();
            const uint8_t kind = reader.u8();
            // Defaults belong to the trailing parameters: with 3 parameters and 2 options, k = 0
            // and 1 select parameters 2 and 3.
            Traits* type = signature->paramTypes_[static_cast<std::size_t>(paramCount - optionCount + k + 1)];
            signature->defaults_.push_back(gc(), pool_->getDefaultValue(toplevel, valueIndex, kind, type));
        }
    }

    // 6. The frame of a bytecode body.
    if (!isNative() && hasBody()) {
        const BodyFrame frame = readBodyFrame(toplevel);
        signature->maxStack_ = frame.maxStack;
        signature->localCount_ = frame.localCount;
        signature->scopeRange_ = frame.scopeRange;
        signature->codePos_ = codePos_;
        // Must follow the stack and local counts, from which the box words are computed.
        signature->frameBoxWords_ = frameBoxWords(signature);
    }
    signature->paramCount_ = paramCount;
    // Eight bytes for each parameter and for the receiver, so 2 parameters take 24.
    signature->argumentAreaSize_ = 8 * paramCount + 8;
    signature->native_ = isNative();
    // Read after the arity step, which may have just set kIgnoreRest.
    signature->acceptsExtra_ = hasFlag(kNeedArguments) || hasFlag(kNeedRest) || hasFlag(kIgnoreRest);
    signature->prepareCalls();
    return signature;
}

// ---- Names --------------------------------------------------------------------------------------------

String* MethodInfo::getMethodName() {
    VmCore* core = pool_->core();
    TextBuilder text(core);
    bool named = false;
    if (pool_->loader().options.keepMethodNames) {
        Traits* declarer = declaringTraits();
        String* own = methodId_ >= 0 ? pool_->methodNameFromTable(methodId_) : nullptr;
        if (own != nullptr && own->isEmpty()) own = core->internStringLatin1("<anonymous>");
        if (declarer != nullptr && declarer->name() != nullptr) {
            TextBuilder traitsName(core);
            Multiname::writeQualified(traitsName, declarer->ns(), declarer->name(), false, false);
            // A view into traitsName's text, so that builder must outlive it and not be written to
            // again.
            std::string_view name = traitsName.text();
            if (pool_->loader().options.builtinVectorNames) {
                static constexpr std::pair<std::string_view, std::string_view> kVectorNames[] = {
                    {"Vector.<Number>", "Vector$double"},
                    {"Vector.<int>", "Vector$int"},
                    {"Vector.<uint>", "Vector$uint"},
                    {"Vector.<*>", "Vector$object"},
                };
                for (const auto& [from, to] : kVectorNames) {
                    if (name.starts_with(from)) {
                        text.write(to).write(name.substr(from.size()));
                        // The rewritten name is already in text, so the writes below must add
                        // nothing for it. A getter length on Vector.<int> thus becomes
                        // "Vector$int/get length".
                        name = {};
                        break;
                    }
                }
            }
            // Initialisers are named after their traits even if the table has a name for them; an
            // instance initialiser gets the traits name alone.
            if (isInitMethodOf()) {
                text.write(name);
                if (declarer->kind() == TraitsKind::kClass) text.write("cinit");
                if (declarer->kind() == TraitsKind::kScript) text.write("$init");
                named = true;
            } else if (own != nullptr) {
                text.write(name).write(isGetter() ? "/get " : isSetter() ? "/set " : "/").writeString(own);
                named = true;
            }
        } else if (own != nullptr) {
            text.writeString(own);
            named = true;
        }
    }
    if (!named) text.write("MethodInfo-").writeInt(methodId_);
    return text.toString();
}

TextWriter& MethodInfo::writeTo(TextWriter& writer) {
    String* name = getMethodName();
    if (name == nullptr) return writer.write("?()");
    return writer.writeString(name).write("()");
}

// With 3 parameters this is 112 + 48 = 160. The count is read from the block on each call.
std::size_t MethodInfo::bytesUsed() { return 112 + 16 * static_cast<std::size_t>(declaredParamCount()); }

// ---- Typed argument storage ----------------------------------------------------------------------------

Atom MethodInfo::boxArgument(const uint64_t* storage, int32_t index, const uint8_t* typeCodes) {
    const uint64_t word = storage[index];
    if (!hasFlag(kTypedArguments)) return static_cast<Atom>(word);
    // A zero word becomes the null atom of its own type, so a null String stays distinct from a
    // null object. Other pointers must have clear tag bits for the OR to work.
    const auto pointer = [word](Atom tag, Atom nullAtom) { return word == 0 ? nullAtom : static_cast<Atom>(word) | tag; };
    int32_t int32;
    uint32_t uint32;
    double number;
    switch (typeCodes[index]) {
        case 1: return pointer(kStringTag, kNullStringAtom);
        case 2: return pointer(kNamespaceTag, kNullNamespaceAtom);
        case 3: return pointer(kObjectTag, kNullObjectAtom);
        case 4:
            // Four-byte values occupy the first half of the slot; the other half is ignored.
            std::memcpy(&int32, &word, 4);
            return VmCore::intToAtom(int32);
        case 5:
            std::memcpy(&uint32, &word, 4);
            return VmCore::uintToAtom(uint32);
        case 6:
            std::memcpy(&int32, &word, 4);
            return atomFromBool(int32 != 0);
        case 7:
            std::memcpy(&number, &word, 8);
            return pool_->core()->doubleToAtom(number);
        default: return static_cast<Atom>(word);
    }
}

// The inverse of boxArgument. It converts number formats but does not coerce types, so the value
// must already be an atom that suits its type code.
void MethodInfo::unboxArgument(Atom value, uint64_t* storage, int32_t index, const uint8_t* typeCodes) {
    uint64_t& word = storage[index];
    if (!hasFlag(kTypedArguments)) {
        word = value;
        return;
    }
    const auto numeric = [value]() { return isIntegerAtom(value) ? static_cast<double>(atomIntegerValue(value)) : atomDouble(value); };
    switch (typeCodes[index]) {
        case 1:
        case 2:
        // The typed null atoms all become 0; masking strips the tag from any other pointer.
        case 3: word = isNullAtom(value) ? 0 : value & ~kAtomTagMask; break;
        case 4: {
            const int32_t v = isIntegerAtom(value) ? static_cast<int32_t>(atomIntegerValue(value)) : VmCore::toInt32(numeric());
            // Cleared first because the copy writes only four of the eight bytes and would leave
            // stale ones behind.
            word = 0;
            std::memcpy(&word, &v, 4);
            break;
        }
        case 5: {
            const uint32_t v = isIntegerAtom(value) ? static_cast<uint32_t>(atomIntegerValue(value))
                                                    : VmCore::doubleToUint32(numeric());
            word = v;
            break;
        }
        case 6: word = atomBooleanValue(value) ? 1 : 0; break;
        case 7: {
            // An integer atom is widened, so 3 is stored as the double 3.0.
            const double v = numeric();
            std::memcpy(&word, &v, 8);
            break;
        }
        default: word = value;
    }
}

// Every collector-managed member has to be listed here, including any added later. Entries and
// code addresses are plain words and are not traced. All the work is done in one call, so the
// cursor is unused.
bool MethodInfo::trace(pelgc::GC* gc, std::size_t) {
    signatureRef_.trace(gc);
    declaring_.trace(gc);
    scopeTraits_.trace(gc);
    activation_.trace(gc);
    activationScopeTraits_.trace(gc);
    pool_.trace(gc);
    displayName_.trace(gc);
    exceptionTable_.trace(gc);
    frameNumberBoxes_.trace(gc);
    interpreterCode_.trace(gc);
    leafExpression_.trace(gc);
    return false;
}

}  // namespace vexcore
