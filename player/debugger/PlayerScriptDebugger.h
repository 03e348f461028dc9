#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "vm/core/Atom.h"
#include "vm/core/HeldAtom.h"
#include "vm/core/ThrowHooks.h"
#include "vm/debugger/Debugger.h"

namespace vexcore {
class CallFrameRecord;
class Namespace;
class PoolObject;
class ScriptException;
class ScriptObject;
class String;
}  // namespace vexcore

namespace lumio {

class ByteOutputBuffer;
class DebugAgent;
class PlayerVmCore;

// The player's script debugger: the VM's debugger with a debug client behind the player's debug
// agent. It halts the player for the client, reports thrown exceptions, announces the sources of
// loaded blocks, watches slots for writes, and answers the client's questions about values while
// the player is halted (DebuggerInspection.cpp). Every use of the agent first checks that a client is
// connected; a lost connection makes every hook a no-op.
class PlayerScriptDebugger final : public vexcore::Debugger {
public:
    static constexpr int32_t kDefaultGetterTimeoutMillis = 1500;
    static constexpr int32_t kDefaultSetterTimeoutMillis = 5000;

    PlayerScriptDebugger(PlayerVmCore& core, DebugAgent& agent, int32_t traceLevel);
    ~PlayerScriptDebugger() override;

    // ---- The client ----------------------------------------------------------------------------------
    // Answers the previous value.
    bool setClientAttached(bool attached);
    [[nodiscard]] bool clientAttached() const { return clientAttached_; }
    [[nodiscard]] bool inHalt() const { return inHalt_; }
    // Whether exceptions that a handler will catch are reported too (the default), or only uncaught ones.
    [[nodiscard]] bool reportsCaughtExceptions() const { return reportsCaught_; }
    void setReportsCaughtExceptions(bool report) { reportsCaught_ = report; }
    [[nodiscard]] int32_t getterTimeout() const { return getterTimeout_; }
    [[nodiscard]] int32_t setterTimeout() const { return setterTimeout_; }
    void setGetterTimeout(int32_t millis) { getterTimeout_ = millis; }
    void setSetterTimeout(int32_t millis) { setterTimeout_ = millis; }

    // ---- Hooks ------------------------------------------------------------------------------------------
    // The halt: the call stack goes to the client, which is served until it resumes the player.
    void enterDebugger();
    // A thrown exception, before a handler (if any) runs; true when it was reported to the client.
    bool onExceptionThrown(vexcore::ScriptException& exception, bool willBeCaught);
    // At each line: whether the client asks the player to stop.
    [[nodiscard]] bool onStepCheck();
    // A block of movie's code was loaded (movie: an identity kept stable while the movie lives, null for
    // the engine's own blocks): the debugger learns it and the client hears of its new source files. A
    // source file has one id in a movie, whichever of its blocks names it, and its breakpoints hold in
    // each of them, also in those loaded later; another movie's file of the same name is another
    // source, unless both movies run one compiled block.
    void onBlockLoaded(vexcore::PoolObject* pool, vexcore::String* blockName, const void* movie);
    // The movie went: a movie later known by the same identity has sources of its own.
    void forgetMovie(const void* movie);
    // The id the client knows the source of the frame's code by, or -1.
    [[nodiscard]] int32_t sourceId(const vexcore::CallFrameRecord& frame) const;
    // Sets (or clears) a breakpoint on a line of the source file the client knows by sourceId; true when
    // the file is known and the line changed (only lines with code take breakpoints).
    bool setBreakpoint(int32_t sourceId, int32_t line, bool set);

    // ---- Watchpoints -------------------------------------------------------------------------------------
    struct WatchOutcome {
        bool done = false;
        int32_t previousKind = 0;
        int32_t previousId = 0;
    };
    // Kind 0 removes the watch of (object, name); a kind with bit 0 (a read watch) is refused; any other
    // kind watches the slot for writes.
    WatchOutcome setWatchpoint(vexcore::Atom objectId, std::string_view name, int32_t kind, int32_t watchId);
    // Whether a watched slot's value differs from the one last seen.
    [[nodiscard]] bool watchpointHit();

    // ---- Inspection while halted (DebuggerInspection.cpp) ---------------------------------------------------
    // One variable record of a member (id 0: the top frame; a namespace id: "uri" and "prefix"). Options:
    // bit 0 looks the name up among the object's members, bit 1 also lists the value's members, bit 2
    // leaves methods out of that list, bit 3 adds class markers.
    void getMember(ByteOutputBuffer& reply, vexcore::Atom id, std::string_view name, int32_t options);
    // The frame's variables, or -1 when there is no frame at depth.
    void frameVariables(ByteOutputBuffer& reply, int32_t depth);
    // A value the client typed, as text with its type name.
    struct TypedValue {
        std::string text;
        std::string type;
    };
    // Changes a member of the object (id 0: a local or argument of the top frame; a value typed as the
    // text "undefined" changes nothing there). What the setter throws is dropped; the client is told
    // that the request was handled.
    void setMember(vexcore::Atom id, std::string_view name, const TypedValue& value);
    // Calls (or, with construct, constructs) the member name of the typed receiver with the typed
    // arguments; one record of the result (a thrown error gives its text and the exception flag).
    void callFunction(ByteOutputBuffer& reply, const TypedValue& receiver, std::string_view name,
                      const std::vector<TypedValue>& arguments, bool construct);
    // is (0), instanceof (1), in (2) or as (3) of two values; one record of the result.
    void evaluateBinary(ByteOutputBuffer& reply, int32_t op, vexcore::Atom left, vexcore::Atom right);
    // The declared members of the value's classes (most derived first), then its dynamic properties.
    void enumerateMembers(ByteOutputBuffer& reply, uint64_t parentId, vexcore::Atom value, bool includeMethods,
                          bool classMarkers);
    // A value the client typed: an object id for the type "object", else the agent's conversion.
    [[nodiscard]] vexcore::Atom parseTypedValue(std::string_view text, std::string_view type);
    // How many objects the debugger keeps alive for the client.
    [[nodiscard]] std::size_t sentObjectCount() const { return sent_.count; }

private:
    // ---- The VM debugger's hooks ----
    void suspendForDebugger() override { enterDebugger(); }
    bool reportException(vexcore::Atom exception, bool willBeCaught) override;
    [[nodiscard]] bool pauseRequested() override { return onStepCheck(); }

    // What the throw machinery calls, with the whole exception record.
    class ThrownReporter final : public vexcore::ExceptionDebugger {
    public:
        explicit ThrownReporter(PlayerScriptDebugger& debugger) : debugger_(debugger) {}
        [[nodiscard]] bool reportsCaughtExceptions() const override { return debugger_.reportsCaught_; }
        bool reportException(vexcore::ScriptException& exception, bool willBeCaught) override {
            return debugger_.onExceptionThrown(exception, willBeCaught);
        }

    private:
        PlayerScriptDebugger& debugger_;
    };

    // A slot watched for writes.
    struct Watchpoint {
        int32_t watchId;
        vexcore::Atom object;
        vexcore::String* name;
        uint32_t slot;
        vexcore::Atom lastValue;
    };
    // Values kept alive from the moment their ids go to the client until the halt ends: roots over
    // fixed chunks of atoms, each holding a count (the script may drop its last reference meanwhile, or
    // never had one, and a reap frees what only a root reaches).
    struct AtomChunk final : pelgc::GCRoot {
        static constexpr std::size_t kAtoms = 256;
        explicit AtomChunk(pelgc::GC* gc) : GCRoot(gc, atoms, sizeof atoms) {}
        vexcore::HeldAtom atoms[kAtoms];
    };
    // As many chunks as the values kept need, filled in order.
    struct RootedAtoms {
        explicit RootedAtoms(pelgc::GC* gc) : gc(gc) {}
        void keep(vexcore::Atom value);
        void clear();
        pelgc::GC* gc;
        std::vector<std::unique_ptr<AtomChunk>> chunks;
        std::size_t count = 0;
    };

    void sendCallStack();
    void keepSent(vexcore::Atom value);
    void forgetSent();
    [[nodiscard]] vexcore::Atom slotValue(const Watchpoint& watch) const;
    void rootWatchpoints();
    // Runs body with the script time limit of an evaluation; what it throws becomes the exception text
    // of result, with the exception flag.
    void evaluate(int32_t limitMillis, const std::function<void()>& body, vexcore::Atom& result, uint32_t& flags);
    // The definition of a (qualified) name in the running code's domain, read under the getter time
    // limit; undefined when the domain does not define it.
    [[nodiscard]] vexcore::Atom readDefinition(std::string_view name, uint32_t& flags);
    // The register of the top frame named name (1 = the first parameter), or 0.
    [[nodiscard]] std::size_t topFrameRegister(std::string_view name) const;
    // The text of a thrown value (a fixed text when describing it fails in turn).
    [[nodiscard]] std::string describeThrown(vexcore::ScriptException& exception);
    // The value of a member read through its getter under the getter time limit; an exception gives its
    // text and flags gains the exception flag.
    [[nodiscard]] vexcore::Atom readMember(vexcore::Atom owner, vexcore::String* local, vexcore::Namespace* ns,
                                           uint32_t& flags);

    PlayerVmCore& core_;
    DebugAgent& agent_;
    ThrownReporter thrownReporter_{*this};
    bool clientAttached_ = false;
    bool inHalt_ = false;
    bool reportsCaught_ = true;
    int32_t getterTimeout_ = kDefaultGetterTimeoutMillis;
    int32_t setterTimeout_ = kDefaultSetterTimeoutMillis;
    std::vector<Watchpoint> watchpoints_;
    RootedAtoms watchRoots_;
    RootedAtoms sent_;
    // The ids of each movie's source files by name; ids count from 1 and are never given twice.
    std::map<std::pair<const void*, std::string>, int32_t> movieSourceIds_;
    // The lines with breakpoints by source id, kept while a movie knows the source: a block registered
    // later, after the blocks that held them went too, takes them.
    std::map<int32_t, std::set<int32_t>> breakpointLines_;
    int32_t nextSourceId_ = 1;
};

}  // namespace lumio
