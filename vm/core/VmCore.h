#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObserver.h"
#include "platform/gc/GCRoot.h"
#include "vm/core/Atom.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/CallStack.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/CoreStrings.h"
#include "vm/core/CoreThrowHooks.h"
#include "vm/core/ErrorId.h"
#include "vm/core/ExceptionHandlerTable.h"
#include "vm/core/Namespace.h"
#include "vm/core/RegexCache.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/StackAddress.h"
#include "vm/core/StringContext.h"
#include "vm/core/TextWriter.h"

namespace vexcore {

class BlockEnv;
class BlockErrorReporter;
class BlockLoader;
class CallFrame;
class CodeContext;
class Domain;
class DomainEnv;
class ErrorClass;
class ExecutionHooks;
class ExecutionObserver;
class HostExtension;
class MethodEnv;
class MethodFilter;
class MethodInfo;
class NamespaceSet;
class ObjectModelHooks;
class OutputStream;
class PoolObject;
class ScriptEnv;
class ScriptException;
class Sampler;
class Debugger;
class ScriptObject;
class InterpreterToplevel;
class Toplevel;
class WorkerContext;
class Traits;
class TryFrame;
struct MethodSubject;
struct NativeBlockGlue;
struct NativeClassEntry;

// One virtual machine instance: the collector root through which the VM reaches its heap, the
// intern tables that make every name a unique String and every prefixed namespace a unique
// Namespace, the constant strings the conversions compare against, the settings and verbose flags,
// the interrupt state, and the hooks through which the host (the player's core) supplies policy.
//
// The core is abstract: the host derives from it and supplies the pure hooks. It lives in
// FixedMalloc memory (allocate it with plain `new`), is a conservative root over its own fields,
// and serves as the string context of its collector. A core belongs to one thread at a time (the
// one that entered its collector); only the interrupt request may come from other threads.
class VmCore : public pelgc::GCRoot, public StringContext {
public:
    // Verbose flag bits.
    static constexpr uint32_t kVerboseParse = 0x40000000;
    static constexpr uint32_t kVerboseVerify = 0x20000000;
    static constexpr uint32_t kVerboseInterp = 0x10000000;
    static constexpr uint32_t kVerboseTraits = 0x04000000;
    static constexpr uint32_t kVerboseBuiltins = 0x80000000;
    static constexpr uint32_t kVerboseExecPolicy = 0x02000000;
    static constexpr uint32_t kVerboseAll = 0xFFFFFFFF;

    // Interrupt reasons.
    static constexpr int32_t kNoInterrupt = 0;
    static constexpr int32_t kScriptTimeout = 1;
    static constexpr int32_t kWorkerTermination = 2;
    static constexpr int32_t kSafepointPoll = 3;

    static constexpr int32_t kInitialInternCapacity = 1024;
    // Intern table capacities stay below this; a larger request stops the process.
    static constexpr int64_t kInternCapacityLimit = int64_t{1} << 29;

    // Settings the host sets after construction.
    struct Settings {
        // From the configuration key "LS3JIT" (executionModeFromConfig).
        uint8_t executionMode = 0;
        uint8_t verifyOnly = 0;
        uint8_t deferInitializers = 0;
        // -1: not chosen.
        int32_t localeIndex = -1;
    };

    // series: the API series (0 for the player), which picks the column of the version table.
    VmCore(pelgc::GC* gc, int32_t series);
    ~VmCore() override;

    // The core of the collector the calling thread has entered, or null.
    [[nodiscard]] static VmCore* getActiveCore();

    // The worker context of the worker this core runs for, null outside a worker group.
    [[nodiscard]] WorkerContext* workerContext() const { return workerContext_; }
    void setWorkerContext(WorkerContext* context) { workerContext_ = context; }

    // The host's sampling profiler, or null (the host owns it and outlives its use here).
    [[nodiscard]] Sampler* sampler() const { return sampler_; }
    void setSampler(Sampler* sampler) { sampler_ = sampler; }
    // The attached debugger, or null (it sets and clears this itself).
    [[nodiscard]] Debugger* debugger() const { return debugger_; }
    void setDebugger(Debugger* debugger) { debugger_ = debugger; }
    // The profiler or the debugger that running code reports to, or null. The observer outlives its
    // attachment.
    [[nodiscard]] ExecutionObserver* executionObserver() const { return executionObserver_; }
    void setExecutionObserver(ExecutionObserver* observer) {
        executionObserver_ = observer;
        updateCallObserver();
    }
    // The execution observer while it watches calls, else null: calls, lines and files are reported to
    // it (call-stack records linked); unwatched, a call costs the test of this pointer.
    [[nodiscard]] ExecutionObserver* callObserver() const { return callObserver_; }
    // Asks the execution observer again whether it watches calls.
    void updateCallObserver();
    // The host layer's extension, or null (the host owns it; it outlives the core's running code).
    [[nodiscard]] HostExtension* hostExtension() const { return hostExtension_; }
    void setHostExtension(HostExtension* extension) { hostExtension_ = extension; }

    [[nodiscard]] pelgc::GC* gc() const { return StringContext::gc(); }
    [[nodiscard]] int32_t apiSeries() const { return series_; }
    [[nodiscard]] uint32_t apiSeriesBit() const { return series_ >= 0 && series_ < 32 ? 1u << series_ : 0; }
    Settings settings;
    // The jitter the Date class adds around clock reads, in microseconds (0: off).
    [[nodiscard]] uint32_t timingJitterMicros() const { return timingJitterMicros_; }
    void setTimingJitterMicros(uint32_t micros) { timingJitterMicros_ = micros; }

    // ---- Hooks the host overrides -----------------------------------------------------------------
    // (The execution manager, debugger, host object, sampler, domain identification and toplevel
    // join this table with their subsystems.)

    virtual void setStackBaseFromThread() {}
    [[nodiscard]] virtual uintptr_t stackBase() { return 0; }
    virtual void setStackBase(uintptr_t /*address*/) {}
    virtual void checkStackRecovery(int32_t /*reason*/) {}
    // Before every sweep: drops the intern table entries whose strings and namespaces die and
    // empties the regular-expression cache.
    virtual void presweep();
    virtual void postsweep() {}
    // The API version index of code that runs outside any script frame.
    [[nodiscard]] virtual int32_t defaultApiVersion() = 0;
    // Delivers an interrupt as a script error; must not return.
    virtual void interrupt(InterpreterToplevel* toplevel, int32_t reason) = 0;
    // Throws the stack-overflow error; must not return.
    virtual void stackOverflow(InterpreterToplevel* toplevel) = 0;
    // The stored locale index; -1 (not chosen) reads as 0.
    [[nodiscard]] virtual int32_t localeIndex();
    // The message of a numbered error (its placeholders still in it): the core's own table, whose
    // text shows only with a debugger attached. The host answers its own ids and texts.
    [[nodiscard]] virtual String* getErrorMessage(int32_t id);
    // The compatibility record of a level. The core's records are shared and immutable (one per
    // level, see CompatibilityFlags::forLevel); a host returns a longer record of its own that it
    // keeps alive as long as the core.
    [[nodiscard]] virtual const CompatibilityFlags* createCompatibilityFlags(int32_t level);

    // Asks the host for the level-35 record that code outside any code context runs under. The host
    // calls it once after construction (a virtual hook cannot be reached from the constructor);
    // until then that code runs under the core's own level-35 record.
    void initDefaultCompatibilityFlags();

    // ---- The object model seam ---------------------------------------------------------------------

    void setObjectModel(ObjectModelHooks* hooks) { objectModel_ = hooks; }
    [[nodiscard]] ObjectModelHooks* objectModel() const { return objectModel_; }
    // The installed object model; meeting an object value without one stops the process.
    [[nodiscard]] ObjectModelHooks& requireObjectModel() const;

    // ---- Blocks and the builtin toplevel --------------------------------------------------------------
    // The engine's core (VmEngineCore) starts the core up: it installs the object model and the
    // execution hooks, parses the builtin block, makes the builtin toplevel and prepares blocks.

    // Hook 14: "builtin" for the builtin pool, else null.
    [[nodiscard]] virtual const char* identifyDomain(const PoolObject* pool) const;

    // What the core tells the execution manager (installed by the engine's core before the builtin
    // block is parsed; the core owns it). Null before.
    void setExecutionHooks(std::unique_ptr<ExecutionHooks> hooks);
    [[nodiscard]] ExecutionHooks* executionHooks() const { return executionHooks_.get(); }
    // The counter that moves whenever a global name may have come to resolve elsewhere (a block
    // parsed or prepared, a global object given up: the execution hooks move it). Kept in the core
    // itself, one load from the core compiled code holds.
    [[nodiscard]] const uint64_t* definitionGeneration() const { return &definitionGeneration_; }
    // Moves it and empties the notes of resolved definitions of every method environment holding
    // some (MethodEnv::noteDefinition), so that a note that names a definition is always current.
    void moveDefinitionGeneration();
    // An environment that filled a note of the current generation, and one that goes away.
    void addNotingEnv(MethodEnv* env);
    void removeNotingEnv(MethodEnv* env);

    // Makes the builtin domain, parses the glued builtin block into the builtin pool and marks its
    // methods builtin. A builtin block that does not parse stops the process: it is part of the
    // program. (The engine's core installs the object model and the execution hooks first.)
    void parseBuiltinPool(const NativeBlockGlue& builtin);

    // Parses a block into a domain (the builtin domain when null) for code that toplevel runs, bound
    // to its glue (null: no natives); failures throw VerifyError through the toplevel.
    [[nodiscard]] PoolObject* parseBlock(const uint8_t* bytes, std::size_t length, BlockErrorReporter* toplevel,
                                         Domain* domain, const NativeBlockGlue* glue, int32_t apiVersion);

    [[nodiscard]] BlockLoader& blockLoader();
    [[nodiscard]] PoolObject* builtinPool() const { return builtinPool_; }
    [[nodiscard]] Domain* builtinDomain() const { return builtinDomain_; }
    // The builtin toplevel and its code context (null until the engine's core made them).
    [[nodiscard]] Toplevel* builtinToplevel() const { return builtinToplevel_; }
    [[nodiscard]] CodeContext* builtinCodeContext() const { return builtinCodeContext_.get(); }
    void setBuiltinToplevel(Toplevel* toplevel, std::unique_ptr<CodeContext> codeContext);
    [[nodiscard]] const CompatibilityFlags* defaultCompatibilityFlags() const {
        return callStack_.defaultCompatibilityFlags();
    }
    // The native class entry the block of a class was bound with for that class, or null.
    [[nodiscard]] const NativeClassEntry* nativeClassEntry(const Traits* classTraits) const;

    // ---- Atoms (construction) ---------------------------------------------------------------------

    [[nodiscard]] static constexpr Atom intToAtom(int32_t value) { return integerAtom(value); }
    [[nodiscard]] static constexpr Atom uintToAtom(uint32_t value) { return integerAtom(value); }
    // An integer atom for whole values in int32 range other than -0; a new boxed double otherwise.
    [[nodiscard]] Atom doubleToAtom(double value);
    // A new boxed double, whatever the value.
    [[nodiscard]] Atom allocDouble(double value);
    // An int64 value as an integer atom when it fits, else as a double.
    [[nodiscard]] Atom int64ToAtom(int64_t value);
    // A numeric atom plus delta.
    [[nodiscard]] Atom incrementAtom(Atom numeric, int32_t delta);
    // The int32 reading of an atom plus delta, as an int atom.
    [[nodiscard]] Atom incrementIntAtom(Atom atom, int32_t delta);
    [[nodiscard]] Atom nanAtom() const { return nanAtom_; }

    // ---- Conversions ------------------------------------------------------------------------------

    // ToString.
    [[nodiscard]] String* atomToString(Atom atom);
    // null and undefined give null; everything else ToString.
    [[nodiscard]] String* atomToStringOrNull(Atom atom);
    [[nodiscard]] String* doubleToString(double value);
    // ToNumber.
    [[nodiscard]] double atomToNumber(Atom atom);
    // ToNumber as a numeric atom.
    [[nodiscard]] Atom numberAtom(Atom atom);
    // ToBoolean.
    [[nodiscard]] static bool atomToBoolean(Atom atom);
    [[nodiscard]] static Atom booleanAtom(Atom atom) { return atomFromBool(atomToBoolean(atom)); }
    // ToInt32 of a number.
    [[nodiscard]] static int32_t toInt32(double value);
    // ToUint32 of a number.
    [[nodiscard]] static uint32_t doubleToUint32(double value) { return static_cast<uint32_t>(toInt32(value)); }
    // ToUint32 of any value.
    [[nodiscard]] uint32_t toUInt32(Atom atom);
    // ToInt32 of any value.
    [[nodiscard]] int32_t atomToInt32(Atom atom) { return static_cast<int32_t>(toUInt32(atom)); }
    // Objects become their default value; everything else stays.
    [[nodiscard]] Atom primitive(Atom atom);
    // The typeof text (one of the constant strings).
    [[nodiscard]] String* typeOf(Atom atom);
    // The interned property-name form of a value.
    [[nodiscard]] String* internAtom(Atom atom);

    // Typed views of objects; null for anything else.
    [[nodiscard]] ScriptObject* atomToXMLList(Atom atom);
    [[nodiscard]] ScriptObject* atomToXML(Atom atom);
    [[nodiscard]] ScriptObject* atomToQName(Atom atom);
    [[nodiscard]] const void* atomToXMLNode(Atom atom);
    [[nodiscard]] bool isBuiltinType(Atom atom, BuiltinType type);
    [[nodiscard]] bool isBuiltinTypeMask(Atom atom, uint32_t mask);
    [[nodiscard]] bool isDictionary(Atom atom);

    // ---- Comparisons (results are the atoms true 13, false 5, undefined 4) -------------------------

    // Abstract equality, with the E4X rules.
    [[nodiscard]] Atom equals(Atom a, Atom b);
    [[nodiscard]] Atom strictEquals(Atom a, Atom b);
    // a < b: true, false, or undefined when a side is NaN after conversion.
    [[nodiscard]] Atom compare(Atom a, Atom b);
    // The type test under is, as, coercions and catch clauses; a null type is the any type.
    [[nodiscard]] bool istype(Atom value, const Traits* type);

    // ---- Atom stores -------------------------------------------------------------------------------

    // Stores value into a slot of a collected container: the old value loses its counted reference,
    // the new one gains one, and while the collector marks a marked container is queued again.
    static void atomWriteBarrier(pelgc::GC* gc, const void* container, Atom* slot, Atom value);
    // The same for a slot that holds no counted value yet (nothing is released).
    static void atomWriteBarrierInit(pelgc::GC* gc, const void* container, Atom* slot, Atom value);
    // Releases the slot's value and stores 0.
    static void atomSlotRelease(Atom* slot);

    // ---- Strings -----------------------------------------------------------------------------------

    [[nodiscard]] String* constant(CoreString id) const { return constants_[static_cast<int32_t>(id)]; }
    // "false" or "true".
    [[nodiscard]] String* booleanString(bool value) const { return booleanStrings_[value ? 1 : 0]; }
    // length -1 measures to the first zero byte or unit.
    [[nodiscard]] String* newStringLatin1(const char* bytes, int32_t length = -1);
    // A static string over text the program keeps for ever.
    [[nodiscard]] String* newConstantStringLatin1(const char* text);
    // null when strict and the text is not valid UTF-8.
    [[nodiscard]] String* newStringUTF8(const char* text, int32_t length = -1, bool strict = false);
    [[nodiscard]] String* newStringUTF16(const char16_t* units, int32_t length = -1, bool strict = false);
    // Big-endian units.
    [[nodiscard]] String* newStringUTF16Swapped(const char16_t* units, int32_t length = -1);
    [[nodiscard]] String* intToString(int32_t value);
    [[nodiscard]] String* uintToString(uint32_t value);
    // a followed by b; a null operand reads as "null".
    [[nodiscard]] String* concatStrings(String* a, String* b);

    // ---- Interning ---------------------------------------------------------------------------------

    [[nodiscard]] String* internString(String* string);
    [[nodiscard]] String* internStringAtom(Atom stringAtom) { return internString(atomString(stringAtom)); }
    // A static C string: on a miss the interned string refers to the text without copying it.
    [[nodiscard]] String* internConstantStringLatin1(const char* text);
    [[nodiscard]] String* internStringLatin1(const char* bytes, int32_t length = -1);
    // null when strict and the text is not valid UTF-8. constant: the text lives for ever.
    [[nodiscard]] String* internStringUTF8(const char* text, int32_t length = -1, bool constant = false,
                                           bool strict = false);
    [[nodiscard]] String* internStringUTF16(const char16_t* units, int32_t length = -1);
    // Units [start, end) of a string.
    [[nodiscard]] String* internSubstring(String* string, int32_t start, int32_t end);
    [[nodiscard]] String* internInt(int32_t value);
    // Values above 2147483647 through the number formatter.
    [[nodiscard]] String* internUint(uint32_t value);
    [[nodiscard]] String* internDouble(double value);
    // Lookups only: nothing is created or inserted.
    [[nodiscard]] String* findInternedUint(uint32_t value);
    [[nodiscard]] String* findInternedUTF8(const char* text, int32_t length = -1);

    [[nodiscard]] int32_t internTableCapacity() const { return stringTable_.capacity; }
    [[nodiscard]] int32_t internTableLiveCount() const { return stringTable_.live; }
    [[nodiscard]] int32_t internTableDeletedCount() const { return stringTable_.deleted; }

    // ---- Namespaces --------------------------------------------------------------------------------

    // The interned namespace equal to ns (ns itself when it is new or has no prefix).
    [[nodiscard]] Namespace* internNamespace(Namespace* ns);
    // A namespace (not interned) whose version is the table's number for the index in the core's
    // series; its prefix is the empty string for the empty URI, else undefined.
    [[nodiscard]] Namespace* newPublicNamespace(String* uri, Namespace::Kind kind, int32_t versionIndex);
    // A namespace (not interned) of version 78 for the public kind, 0 for the others.
    [[nodiscard]] Namespace* newNamespaceFromString(String* uri, Namespace::Kind kind);
    // The interned namespace of the same URI and kind at a version index, for public-kind
    // namespaces of versioned URIs; any other namespace as it is.
    [[nodiscard]] Namespace* namespaceForApiVersion(Namespace* ns, int32_t versionIndex);
    [[nodiscard]] bool isVersionedURI(const String* uri) const;
    // Adds a null-terminated list of URIs to the versioned set.
    void addVersionedURIs(const char* const* uris);
    // The URI without its trailing version marker and the index the marker gives (-1 without one).
    [[nodiscard]] String* stripVersionMarker(String* uri, int32_t& versionIndex);

    [[nodiscard]] Namespace* publicNamespace() const { return publicNamespace_; }
    // The interned public namespace of a version index (0..78).
    [[nodiscard]] Namespace* publicNamespaceForVersion(int32_t versionIndex) const;
    // The set of the 79 public namespaces, indexed by version index.
    [[nodiscard]] NamespaceSet* publicNamespaceSet() const { return publicNamespaces_; }
    [[nodiscard]] NamespaceSet* emptyNamespaceSet() const { return emptyNamespaceSet_; }

    [[nodiscard]] int32_t namespaceTableCapacity() const { return namespaceTable_.capacity; }
    [[nodiscard]] int32_t namespaceTableCount() const { return namespaceTable_.live; }

    // ---- Regular-expression compile cache --------------------------------------------------------

    // The entry of (pattern, options) and whether it was there; on a miss the caller fills it.
    [[nodiscard]] RegexCache::Result regexCacheLookup(const String* pattern, const String* options) {
        return regexCache_.lookup(pattern, options);
    }
    [[nodiscard]] bool regexCacheContains(const String* pattern, const String* options) const {
        return regexCache_.contains(pattern, options);
    }
    [[nodiscard]] const RegexCache& regexCache() const { return regexCache_; }

    // ---- Verbose output ----------------------------------------------------------------------------

    [[nodiscard]] TextWriter& console() { return console_; }
    void setConsoleStream(OutputStream* stream) { console_.setPrimaryStream(stream); }

    [[nodiscard]] uint32_t verboseFlags() const { return verboseFlags_; }
    void setVerboseFlags(uint32_t flags) { verboseFlags_ = flags; }
    // The method filter rules ("10,foo,%get%"), parsed on the first per-method check.
    void setVerboseOnlyRules(std::string_view rules);
    [[nodiscard]] const std::string& verboseOnlyRules() const { return verboseOnlyRules_; }
    // Any of bits is set and, for a method, no rule exists or one selects it.
    [[nodiscard]] bool isVerbose(uint32_t bits, const MethodSubject* method = nullptr);

    // The flag bits of comma-separated verbose words ("parse", "verify", "interp", "traits",
    // "builtins", "execpolicy"); "memstats", "sweep" and "occupancy" switch on the heap's reports.
    // Other words are collected, comma-separated, in ruleText.
    [[nodiscard]] static uint32_t parseVerboseFlags(std::string_view text, std::string& ruleText);
    // The "LS3Verbose" value: "1", "true" and "yes" set every bit, anything else parseVerboseFlags.
    [[nodiscard]] static uint32_t verboseFlagsFromConfig(std::string_view value, std::string& ruleText);
    // The execution mode an "LS3JIT" value selects: 2 gives 1, 0 gives 2, other values 0.
    [[nodiscard]] static uint8_t executionModeFromConfig(int32_t value);

    // ---- Errors and exceptions ---------------------------------------------------------------------
    // The record of a throw stays in the core (scanned with it) until its catcher takes it with
    // scriptThrower().takeException().

    [[nodiscard]] CoreThrowHooks& throwHooks() { return throwHooks_; }
    [[nodiscard]] ScriptThrower& scriptThrower() { return thrower_; }
    // Builds the numbered error of a class and throws it; a1..a3 fill %1..%3 (any may be null).
    [[noreturn]] void throwErrorV(ErrorClass& errorClass, ErrorId id, const String* a1 = nullptr,
                                  const String* a2 = nullptr, const String* a3 = nullptr);
    [[nodiscard]] String* formatErrorMessage(int32_t id, const String* a1 = nullptr, const String* a2 = nullptr,
                                             const String* a3 = nullptr);
    [[noreturn]] void throwAtom(Atom value);
    [[noreturn]] void throwException(ScriptException* exception);
    // The handler of a bytecode method that takes the exception at pc: the first entry of its table
    // whose range holds pc and whose type accepts the value. Null, with index -1, when none does
    // (always for an uncatchable exception or a method without a table).
    [[nodiscard]] const ExceptionHandlerTable::Handler* findExceptionHandler(const MethodInfo* method, int32_t pc,
                                                                            const ScriptException& exception,
                                                                            int32_t& index);
    // The same, rethrowing the exception when no handler takes it.
    [[nodiscard]] const ExceptionHandlerTable::Handler* findHandlerOrRethrow(const MethodInfo* method, int32_t pc,
                                                                            ScriptException* exception);

    // ---- Frames ------------------------------------------------------------------------------------

    [[nodiscard]] CallStack& callStack() { return callStack_; }
    [[nodiscard]] const CallStack& callStack() const { return callStack_; }
    [[nodiscard]] CodeContext* codeContext() const { return callStack_.codeContext(); }
    [[nodiscard]] int32_t currentApiVersion() const { return callStack_.currentApiVersion(); }
    [[nodiscard]] const CompatibilityFlags* currentCompatibilityFlags() const {
        return callStack_.currentCompatibilityFlags();
    }
    [[nodiscard]] Namespace* defaultXmlNamespace() const { return callStack_.defaultXmlNamespace(); }

    // ---- XML names and escaping ----------------------------------------------------------------------

    // Null words and undefined are no name; anything else is tested in its string form.
    [[nodiscard]] bool isXMLName(Atom value);
    // The attribute-value form of the string form of any value.
    [[nodiscard]] String* escapeAttributeValue(Atom value);
    // The element-content form of any value: XML and XMLList values give their markup; null,
    // undefined, numbers and booleans their text; anything else its text, trimmed and escaped.
    [[nodiscard]] String* escapeElement(Atom value);

    // ---- Stack limit and interrupts ----------------------------------------------------------------

    // The effective stack limit while an interrupt is pending: every stack check fails and takes the
    // slow path, which serves the interrupt. Checks thus make one compare for both causes.
    static constexpr uintptr_t kRaisedStackLimit = ~uintptr_t{0};

    // The pending reason and the reason deferred behind a safepoint poll, changed together.
    struct InterruptState {
        int32_t pending = kNoInterrupt;
        int32_t deferred = kNoInterrupt;
    };

    // Stores the real limit, and the effective one unless an interrupt is pending (that keeps it raised).
    void setStackLimit(uintptr_t limit);
    // The limit stack checks compare with: the real one, or kRaisedStackLimit while an interrupt is pending.
    [[nodiscard]] uintptr_t stackLimit() const { return stackLimit_.load(std::memory_order_relaxed); }
    [[nodiscard]] uintptr_t realStackLimit() const { return realStackLimit_; }
    // Owning thread, before it reads or takes the reason: puts the real limit back, ordered before that
    // read, so that a request whose raise this overwrites is seen by the read. Answers whether the limit
    // was raised.
    bool restoreStackLimit();
    // Any thread: records the reason, then raises the limit. A reason requested while a safepoint poll
    // is pending is deferred behind it, and so is a reason pending when a poll is requested.
    void requestInterrupt(int32_t reason);
    // Drops the pending reason (a deferred one stays).
    void clearInterrupt() { (void)takeInterrupt(); }
    // The pending reason, cleared in the same step, so that a request arriving meanwhile is either
    // taken now or left pending (with the limit raised) for the next check, never lost.
    [[nodiscard]] int32_t takeInterrupt();
    // Replaces the interrupt state with next(state) in one sequentially consistent step (ordered with
    // the stack limit's raise and restore); answers the state replaced.
    template <typename Next>
    InterruptState updateInterrupts(Next&& next) {
        uint64_t before = interrupts_.load(std::memory_order_relaxed);
        while (!interrupts_.compare_exchange_weak(before, packInterrupts(next(unpackInterrupts(before))),
                                                  std::memory_order_seq_cst, std::memory_order_relaxed)) {
        }
        return unpackInterrupts(before);
    }
    // The owning thread's check at its safe points.
    [[nodiscard]] int32_t pendingInterrupt() const {
        return unpackInterrupts(interrupts_.load(std::memory_order_relaxed)).pending;
    }
    [[nodiscard]] bool interruptPending() const { return pendingInterrupt() != kNoInterrupt; }
    // The reason a state carries: a safepoint poll only carries the reason deferred behind it.
    [[nodiscard]] static int32_t carriedReason(const InterruptState& state) {
        return state.pending == kSafepointPoll ? state.deferred : state.pending;
    }
    // The reason the next check would deliver (a poll the collector asked for may stand before it).
    [[nodiscard]] int32_t carriedInterrupt() const {
        return carriedReason(unpackInterrupts(interrupts_.load(std::memory_order_relaxed)));
    }
    [[nodiscard]] int32_t deferredInterrupt() const {
        return unpackInterrupts(interrupts_.load(std::memory_order_relaxed)).deferred;
    }
    void setDeferredInterrupt(int32_t reason);

    // Whether the stack, at stack address sp (stackAddress()), has grown past limit.
    [[nodiscard]] static bool isStackPast(uintptr_t sp, uintptr_t limit) { return sp < limit; }
    // Whether the calling function's stack has grown past the effective limit (isStackPast of its
    // stack address and stackLimit(), in one compare where the machine allows).
    [[nodiscard]] bool isStackPastLimit() const { return isStackBelow(stackLimit_); }
    // Below the effective limit (the stack is exhausted, or an interrupt is pending): the pending
    // interrupt is delivered, else the stack-overflow hook throws.
    void stackCheck(InterpreterToplevel* toplevel) {
        if (isStackPastLimit()) [[unlikely]] handleStackOverflowOrInterrupt(toplevel);
    }
    void handleStackOverflowOrInterrupt(InterpreterToplevel* toplevel);
    // Takes the pending reason; delivers it now, or defers it when now is false.
    void handleInterrupt(InterpreterToplevel* toplevel, bool now);
    // The interpreter's poll: builtin methods defer, content methods deliver.
    void checkInterruptForMethod(const MethodEnv* env);

    // The innermost script frame and the innermost exception frame.
    [[nodiscard]] CallFrame* innermostFrame() const { return innermostFrame_; }
    void setInnermostFrame(CallFrame* frame) { innermostFrame_ = frame; }
    [[nodiscard]] TryFrame* innermostTryFrame() const { return innermostTryFrame_; }
    void setInnermostTryFrame(TryFrame* frame) { innermostTryFrame_ = frame; }

private:
    // An open-addressed table of pointers in system memory, probed with a step that starts at 7
    // and grows by one.
    struct InternTable {
        void** slots = nullptr;
        // The string table's kept hash of each live slot's string, in the same block after the
        // slots, so that a probe passes other texts without reading them (null for namespaces).
        uint32_t* hashes = nullptr;
        int32_t capacity = 0;
        int32_t live = 0;
        int32_t deleted = 0;  // deleted markers (strings only)
    };
    // Collector notifications: the sweep's are forwarded to the hooks; a stalled mark gets a safepoint
    // poll, whose check runs its work (StackCheck).
    class CollectorObserver final : public pelgc::GCObserver {
    public:
        CollectorObserver(pelgc::GC* gc, VmCore* core) : GCObserver(gc), core_(core) {}
        void presweep() override { core_->presweep(); }
        void postsweep() override { core_->postsweep(); }
        void markStalled() override { core_->requestInterrupt(kSafepointPoll); }

    private:
        VmCore* core_;
    };
    void makeConstants();
    // Gives back the counted references of the fields and the intern tables.
    void releaseHoldings();
    void makePublicNamespaces();
    // The interned string equal to a key, inserting make() on a miss.
    template <typename Key, typename Make>
    String* internKey(const Key& key, Make&& make);
    template <typename Key>
    String* findKey(const Key& key);
    // Rehashes the string table when it is more than 80 % used (deleted markers included).
    void growStringTableIfNeeded();
    void rehashStringTable(int32_t newCapacity);
    // Makes copy the remembered answer for from (null for both forgets the last one).
    void rememberInterned(String* from, String* copy);
    void insertInterned(int32_t slot, String* string);
    void rehashNamespaceTable(int32_t newCapacity);
    void parseVerboseOnlyRules();

    // Stack and interrupt state.
    // The interrupt state as one word: the pending reason in the low half, the deferred one in the high.
    static uint64_t packInterrupts(InterruptState state) {
        return static_cast<uint32_t>(state.pending) | uint64_t{static_cast<uint32_t>(state.deferred)} << 32;
    }
    static InterruptState unpackInterrupts(uint64_t word) {
        return {static_cast<int32_t>(static_cast<uint32_t>(word)), static_cast<int32_t>(word >> 32)};
    }
    // The effective limit is read by the owning thread's stack checks and raised by any thread that
    // requests an interrupt; the real limit belongs to the owning thread. The two interrupt reasons
    // share one word, so that a request and the owner's take never interleave halfway.
    std::atomic<uintptr_t> stackLimit_{0};
    uintptr_t realStackLimit_ = 0;
    std::atomic<uint64_t> interrupts_{0};
    CallFrame* innermostFrame_ = nullptr;
    TryFrame* innermostTryFrame_ = nullptr;
    // Beside the words every compiled call reads (definitionGeneration).
    uint64_t definitionGeneration_ = 0;
    // The environments whose notes a move of the generation empties (each knows its place here).
    std::vector<MethodEnv*> notingEnvs_;

    // The throw machinery and the frame queries. They live in the core so that the collector,
    // scanning the core, sees the exception in flight.
    CoreThrowHooks throwHooks_;
    ScriptThrower thrower_;
    CallStack callStack_;

    // (The sampler state and the live-pool list join here.)
    InternTable stringTable_;
    InternTable namespaceTable_;
    // Bumped by every rehash, so that an insertion can tell its probe went stale.
    uint32_t stringTableGeneration_ = 0;
    // The last string that internString answered with another (the table's copy of its text), and
    // that copy: a key made from one string again and again (a word tested, read and written in a
    // dictionary) probes the table once. The string holds a count, so that it is not reaped and its
    // address taken by another text; it is never appendable, so its text does not change. Both are
    // dropped before every sweep, which may remove the copy from the table.
    String* internedFrom_ = nullptr;
    String* internedCopy_ = nullptr;
    const int32_t series_;

    TextWriter console_;
    uint32_t verboseFlags_ = 0;
    std::string verboseOnlyRules_;
    std::vector<std::unique_ptr<MethodFilter>> verboseFilters_;
    bool verboseFiltersParsed_ = false;

    CollectorObserver collectorObserver_;
    ObjectModelHooks* objectModel_ = nullptr;
    // (The runtime caches and the domain manager join here.)

    uint32_t timingJitterMicros_ = 0;

    // Block loading and the builtin toplevel.
    std::unique_ptr<BlockLoader> blockLoader_;
    std::unique_ptr<ExecutionHooks> executionHooks_;
    std::unique_ptr<CodeContext> builtinCodeContext_;
    PoolObject* builtinPool_ = nullptr;
    Domain* builtinDomain_ = nullptr;
    Toplevel* builtinToplevel_ = nullptr;
    // The native class entries of the blocks parsed with bindings, by class index (the entries are
    // static data of the program).
    struct NativeClassEntries;
    std::unique_ptr<NativeClassEntries> nativeClassEntries_;

    // Interned URIs whose public namespaces are versioned: a collected array of member fields, scanned
    // conservatively (which keeps the strings alive: the fields hold no count).
    using VersionedUri = pelgc::GCMember<String, pelgc::MemberCounting::kNever>;
    VersionedUri* versionedUris_ = nullptr;
    int32_t versionedUriCount_ = 0;
    int32_t versionedUriCapacity_ = 0;

    // The worker this core runs for (set while a worker group has the core bound; not owned).
    WorkerContext* workerContext_ = nullptr;
    Sampler* sampler_ = nullptr;
    Debugger* debugger_ = nullptr;
    HostExtension* hostExtension_ = nullptr;
    ExecutionObserver* executionObserver_ = nullptr;
    ExecutionObserver* callObserver_ = nullptr;
    RegexCache regexCache_;
    // (The builtin traits table joins here.)
    String* booleanStrings_[2] = {};
    Namespace* publicNamespace_ = nullptr;
    NamespaceSet* emptyNamespaceSet_ = nullptr;
    NamespaceSet* publicNamespaces_ = nullptr;
    String* constants_[kCoreStringCount] = {};
    Atom nanAtom_ = kNoAtom;
};

}  // namespace vexcore
