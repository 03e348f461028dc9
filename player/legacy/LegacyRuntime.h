#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/gc/GCRoot.h"
#include "player/legacy/ScriptAtom.h"

namespace pelgc {
class GC;
}

namespace lumio {

class AuxiliaryData;
class LumioScriptStack;
class RCScriptAtom;
class CorePlayer;
class ScriptObject;
class ScriptThread;
class SecurityContext;
struct ScriptVariable;

// The player's part of the legacy value and object model: the player's collector, the shared default
// extension record of legacy objects, the current and effective security contexts, and the questions
// whose answers belong to the player (content versions, the access rule, the name table, timelines,
// target paths, the debugger). Made with its player, which answers the questions by overriding them;
// the defaults here are those of a player without legacy content: every access allowed, no name table,
// no timelines, no debugger.
//
// Everything here runs on the thread that does the player's script work.
class LegacyRuntime {
public:
    static constexpr int32_t kNewestActionVersion = 0x7fffffff;

    explicit LegacyRuntime(CorePlayer& player);
    virtual ~LegacyRuntime();
    LegacyRuntime(const LegacyRuntime&) = delete;
    LegacyRuntime& operator=(const LegacyRuntime&) = delete;

    [[nodiscard]] CorePlayer& player() const { return player_; }
    [[nodiscard]] pelgc::GC& gc() const { return gc_; }
    // The shared default extension record, tagged with bit 0 as objects hold it.
    [[nodiscard]] uintptr_t sharedAuxiliaryData() const { return sharedAux_; }

    [[nodiscard]] SecurityContext* currentSecurityContext() const { return currentContext_; }
    [[nodiscard]] SecurityContext* effectiveSecurityContext() const { return effectiveContext_; }
    void setCurrentSecurityContext(SecurityContext* context) { currentContext_ = context; }
    void setEffectiveSecurityContext(SecurityContext* context) { effectiveContext_ = context; }
    // The player is shutting down.
    [[nodiscard]] bool isShuttingDown() const;

    // A number value: the integer form for an exact 29-bit integer, else a new collected double.
    [[nodiscard]] ScriptAtom boxNumber(double value);
    // A new legacy object with the current security context as its base and the effective one as its
    // own, reported to the debugger.
    [[nodiscard]] ScriptObject* newLegacyObject(uint32_t capacity);

    // ---- What the player answers ---------------------------------------------------------------------

    // The LMV version that governs version-dependent behaviour.
    [[nodiscard]] virtual int32_t contentVersion() const;
    // Whether names are compared with their case (the current movie is of LMV 7 or later).
    [[nodiscard]] virtual bool namesCaseSensitive() const { return contentVersion() >= 7; }
    // Whether the current movie's header declares LMV 7 or later.
    [[nodiscard]] virtual bool isLmv7Movie() const { return contentVersion() >= 7; }
    // The LMV version of the innermost running action; none (the default) when no actions run.
    [[nodiscard]] virtual std::optional<int32_t> runningActionVersion() const { return std::nullopt; }
    // The LMV version of the running actions, the content version when none run.
    [[nodiscard]] int32_t runningCodeVersion() const { return runningActionVersion().value_or(contentVersion()); }
    // Whether the running actions are of LMV 4 or older (never when none run).
    [[nodiscard]] bool isVersion4Code() const {
        const std::optional<int32_t> version = runningActionVersion();
        return version && *version <= 4;
    }
    // Calls the object's method of that name with no arguments (a queued script body is handled as an
    // abort) and answers the result; undefined when there is no such method or nothing came back.
    [[nodiscard]] virtual ScriptAtom callMethodByName(ScriptObject& self, const char* name);
    // A new object of the global class of that name ("Number", "String", "Boolean") constructed with the
    // value as its one argument; null when it cannot be made.
    [[nodiscard]] virtual ScriptObject* constructGlobalObject(const char* className, ScriptAtom value);
    // Writes a warning line of the script's argument conversions where trace output goes, when it is on.
    virtual void traceWarning(const char* message);
    // The LMV version of a security context's content.
    [[nodiscard]] virtual int32_t securityContextVersion(const SecurityContext& context) const;
    // Whether the running script may touch the object; a refusal is reported when report is set.
    [[nodiscard]] virtual bool canAccessScriptObject(const ScriptObject& object, bool report);
    // The interned name of UTF-8 text for the current movie; undefined when it cannot be made.
    [[nodiscard]] virtual ScriptAtom internName(const char* text);
    // A new plain Object or Array of the global classes.
    [[nodiscard]] virtual ScriptObject* newPlainObject();
    [[nodiscard]] virtual ScriptObject* newArrayObject();
    // The legacy object of a timeline, made on first use; null when it has none.
    [[nodiscard]] virtual ScriptObject* legacyObjectOf(ScriptThread& timeline);
    // The timeline forgets its legacy object (a clip object detaching).
    virtual void forgetLegacyObject(ScriptThread& timeline);
    // The dot-syntax target path of a timeline, newly allocated (systemAlloc), or null.
    [[nodiscard]] virtual char* targetPathOf(ScriptThread& timeline);
    // The legacy object a dot-syntax target path names from the root movie's root timeline, or null.
    [[nodiscard]] virtual ScriptObject* findTargetPath(const char* path);
    // The movie kept at the global pseudo-level, which scope chains pass over.
    [[nodiscard]] virtual bool isGlobalPseudoMovie(const ScriptThread& timeline) const;
    // A slot was added: a connected debugger gives it its two ids.
    virtual void slotAdded(ScriptObject& object, ScriptVariable& slot);
    // Runs a native data destructor inside the security context of its object's content.
    virtual void runInSecurityContext(SecurityContext* context, void (*work)(void*), void* data);
    // The debugger learns of new and gone objects.
    virtual void objectCreated(ScriptObject& object);
    virtual void objectGone(ScriptObject& object);

    // ---- Property assignment -------------------------------------------------------------------------

    // The player's two built-in accessor functions of "arguments"; false when it has none (the default).
    virtual bool argumentsAccessors(ScriptAtom* getter, ScriptAtom* setter);
    // Calls a function object as a method of self with the arguments (first argument first); false
    // when nothing was called, which the default answers.
    virtual bool callMethod(ScriptObject& self, ScriptObject& function, const ScriptAtom* arguments, int count,
                            RCScriptAtom* result);
    // A prototype chain ran past its limit: the debugger learns of it and legacy scripts stop.
    virtual void prototypeChainTooLong() { scriptsAborted_ = true; }
    [[nodiscard]] bool scriptsAborted() const { return scriptsAborted_; }
    // A clip event handler was stored somewhere: the player starts dispatching clip events.
    virtual void noteClipEventHandler() {}
    // The LMV version of the movie a timeline belongs to, or -1 when it has none.
    [[nodiscard]] virtual int32_t clipMovieVersion(ScriptThread& clip);
    // The type of the character a timeline shows (0 when it has none).
    [[nodiscard]] virtual int32_t clipCharacterType(ScriptThread& clip);
    // Stores the clip events a timeline's scripts handle.
    virtual void storeClipEventMask(ScriptThread& clip, uint32_t mask);
    // The debugger learns of changed and deleted properties.
    virtual void variableChanged(ScriptObject& object, ScriptAtom name, ScriptAtom value, uint16_t flags);
    virtual void variableDeleted(ScriptObject& object, ScriptAtom name);

    // ---- Native functions (natives/LegacyNativeFunctions.cpp; the jitter wait in LegacyDate.cpp) -------

    // Stores in out a new native function object of the class and method: a plain object holding the
    // class's dispatcher and the method index, an instance of the global "Function"; a constructor also
    // gets a "prototype" object whose "constructor" is the function. Leaves out unchanged (and answers
    // false) when the class id is not in the native class table. Each id's table position, or its
    // absence, is cached for the runtime's life.
    bool makeNativeFunction(uint32_t classId, uint32_t methodIndex, bool isConstructor, ScriptAtom* out);
    // The cache of class id -> table position (-1: not in the table).
    [[nodiscard]] const std::unordered_map<uint32_t, int32_t>& nativeClassCache() const { return nativeClassCache_; }
    // Calls a native function object with the argc arguments the caller pushed on the stack last first:
    // pops them, runs the dispatcher and pushes its result (this when constructing). False, with the
    // stack untouched, when the object is no native function.
    bool callNativeFunction(ScriptObject& callee, LumioScriptStack& stack, int32_t argc, ScriptAtom thisValue,
                            bool constructing, ScriptThread* thread);
    // How many native calls are running.
    [[nodiscard]] int32_t nativeCallDepth() const { return nativeCallDepth_; }
    // Makes the object an instance of the global class of that name: "constructor" the class, the
    // prototype link the class's "prototype" (hidden from content below LMV 6 when fromVersion6).
    // Nothing when there is no such class.
    void setClassByNameAtom(ScriptObject& object, const char* className, bool fromVersion6);
    // The global object's class of that name ("Object", "Function"); null (the default) when there is
    // none.
    [[nodiscard]] virtual ScriptObject* globalClass(const char* className);
    // A dispatcher turned an object into a native instance: the debugger learns of it.
    virtual void nativeInstanceCreated(ScriptObject& object);
    // The timer jitter around a clock reading: busy-waits a random part of the configured jitter and
    // answers the ticks of the rest, which the caller waits after reading; 0 without jitter.
    [[nodiscard]] uint32_t timerJitterWait();

private:
    CorePlayer& player_;
    pelgc::GC& gc_;
    // The shared record, kept alive by the root over this field.
    AuxiliaryData* sharedAuxRecord_ = nullptr;
    pelgc::GCRoot sharedAuxRoot_;
    uintptr_t sharedAux_;
    SecurityContext* currentContext_ = nullptr;
    SecurityContext* effectiveContext_ = nullptr;
    bool scriptsAborted_ = false;
    // Native functions.
    std::unordered_map<uint32_t, int32_t> nativeClassCache_;
    int32_t nativeCallDepth_ = 0;
};

}  // namespace lumio
