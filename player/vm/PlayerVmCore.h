#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
#include <string_view>

#include "player/core/ApiClassTable.h"
#include "player/core/EngineHost.h"
#include "player/core/PlayerVm.h"
#include "api/events/PlayerSecurityContexts.h"
#include "player/vm/ConsoleWriter.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/EngineBlocks.h"
#include "player/vm/PlayerEventHost.h"
#include "api/net/NetMonitor.h"
#include "player/vm/RemoteNotifierRegistry.h"
#include "player/vm/RootedWeakRef.h"
#include "player/vm/ScriptSandbox.h"
#include "player/vm/ScriptTimeout.h"
#include "player/vm/StackOverflowRecovery.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/sampler/HostFrameNames.h"

namespace vexcore {
class ApplicationDomainObject;
class ClassClosure;
class DomainEnv;
class PoolObject;
class Sampler;
class EventDispatcherObject;
class ScriptEnv;
class ScriptException;
class ScriptObject;
class VEX1MovieList;
namespace aot {
struct CompiledBlock;
}
}  // namespace vexcore

namespace lumio {

class BitmapCache;
class BitmapDataTelemetry;
class DebugAgent;
class DisplayList;
class FrameLabelQuery;
class ListenerRecord;
class PlayerDebugger;
class PlayerDebuggerAgent;
class PlayerScriptDebugger;
class FrameConstruction;
class PlayerCodeContext;
class PlayerToplevel;
class PlayerVmOwner;
class PinnedObjects;
class ExternalCallbacks;
class PlatformMenuPeer;
class NetContext;
class PolicyFileLoader;
class RegisteredFonts;
class ScriptDragHost;
class ScriptPointerHost;
class SendOnlyStreams;
class CorePlayer;
class ProcessGlobals;
class PlayerWorkerGroup;
class ScriptPlayer;
class SObject;
struct CharacterRecord;
enum class CharacterKind : int32_t;

// The virtual machine instance of one player: the VM core with the player's constant strings, the
// engine's two blocks, error messages with the player's texts, the script-timeout watchdog and
// stack-overflow recovery, and the toplevels and code contexts of the player's code. The player holds
// it as its VM instance (PlayerVm).
class PlayerVmCore final : public vexcore::VmEngineCore, public PlayerVm {
public:
    struct Options {
        // Players, timelines and the application runtime have a debugger object; messages then carry
        // their texts.
        bool debuggingEnabled = true;
        // A worker's core runs no watchdog thread and makes no worker group of its own (it joins the
        // group of the core that created the worker).
        bool worker = false;
        // Movies' code tags that carry whole blocks run on the interpreter (development and tests);
        // otherwise only the stubs of compiled blocks load.
        bool interpretMovieBlocks = false;
        // A sampler of the core's own, for lumio.sampler's samples.
        bool sampler = false;
    };
    // A started core, or the text of the error that stopped start-up.
    struct StartResult {
        std::unique_ptr<PlayerVmCore> core;
        std::string error;
    };

    // Makes a core on gc and starts it: the constant strings, the builtin and API blocks, the API
    // classes (each one found by its qualified name; a missing one stops start-up, named), and the
    // watchdog for a main player's core. The calling thread must be inside the heap with gc entered.
    [[nodiscard]] static StartResult create(PlayerVmOwner& owner, pelgc::GC* gc, const EngineBlocks& blocks,
                                            const Options& options);
    ~PlayerVmCore() override;

    // ---- Constant strings ----------------------------------------------------------------------------
    [[nodiscard]] vexcore::String* constantString(ConstantString id) const { return constantStrings_.get(id); }
    [[nodiscard]] vexcore::String* constantString(int32_t index) const { return constantStrings_.at(index); }

    [[nodiscard]] PlayerVmOwner& owner() const { return owner_; }
    // The worker group of the core of a player that is its own master (null in a worker's core, which
    // its group reaches through its worker).
    [[nodiscard]] PlayerWorkerGroup* workerGroup() const { return workerGroup_.get(); }
    // The sends whose answers nobody reads, made on first use for the player; they go with the core.
    [[nodiscard]] SendOnlyStreams& sendOnlyStreams(CorePlayer& player);
    // The objects the core keeps alive for news from other threads (made on first use).
    [[nodiscard]] PinnedObjects& pinnedObjects();
    // A function of toplevel's content run when the core shuts down (its script errors dropped); it
    // stays pinned until then.
    void addShutdownAction(vexcore::Toplevel& toplevel, vexcore::ScriptObject* action);
    // The functions content offered its container by name: the player's list, which legacy content
    // shares (a core without a player makes its own on first use).
    [[nodiscard]] ExternalCallbacks& externalCallbacks();
    // The player's remote notifiers that listen for the platform's answers.
    [[nodiscard]] RemoteNotifierRegistry& remoteNotifiers() { return remoteNotifiers_; }
    // The player's net streams and the NetMonitor objects that hear of them.
    [[nodiscard]] NetMonitor& netMonitor() { return netMonitor_; }
    // The platform menu objects whose script peers of this core they keep (each release drops its
    // entry): a core going before them lets each of those peers go first.
    [[nodiscard]] std::unordered_set<PlatformMenuPeer*>& keptMenuPeers() { return keptMenuPeers_; }
    // The core's first window, bound to the main stage (pinned by whoever sets it); null until then.
    [[nodiscard]] vexcore::ScriptObject* primordialWindow() const { return primordialWindow_; }
    void setPrimordialWindow(vexcore::ScriptObject* window) { primordialWindow_ = window; }
    // The fonts script registered by class (made on first use).
    [[nodiscard]] RegisteredFonts& registeredFonts();
    // Whether the core is its player's own (not a worker's, whose player has another main player).
    [[nodiscard]] bool isMainPlayerCore() const;
    [[nodiscard]] EngineHost& engineHost() { return engineHost_; }
    [[nodiscard]] const ApiClassTable& apiClasses() { return engineHost_.apiClasses(); }
    // The toplevel of the engine's own code (the builtin and API blocks run in it).
    [[nodiscard]] PlayerToplevel* engineToplevel() const;
    // The toplevel of the running code (the innermost script method's), the engine's when none runs:
    // the one whose error classes a native without an object of its own throws.
    [[nodiscard]] PlayerToplevel& runningToplevel();
    // The code context of engine code and of blocks run without a movie.
    [[nodiscard]] PlayerCodeContext* engineCodeContext() const;
    // The application context: engine code's, and every movie's from under the application root.
    [[nodiscard]] SecurityContext& securityContext() { return securityContexts_.table().applicationContext(); }
    [[nodiscard]] SecurityContextTable& securityContextTable() { return securityContexts_.table(); }
    // The code context of the innermost movie code running, past the engine code it called; null when
    // only engine code runs.
    [[nodiscard]] PlayerCodeContext* callingMovieCodeContext();
    // The movie of that code; null when only engine code runs.
    [[nodiscard]] ScriptPlayer* callingMovie();
    // The context of the running movie code's movie, the application context when only engine code
    // runs: the one every permission check of a script's request reads.
    [[nodiscard]] SecurityContext& callerSecurityContext();

    // ---- Running script ------------------------------------------------------------------------------

    // Runs region as one entry from the engine into script: the timeout clock is armed for it and
    // disarmed when it ends, and an exception that ends it is answered (null when none did).
    [[nodiscard]] vexcore::ScriptException* runScriptEntry(const std::function<void()>& region);
    // Parses a block's bytes into the engine toplevel (with the code of compiled when given) and runs
    // its entry script as one entry into script; answers the exception that ended it, or null. The
    // entry script's global object goes to global when it is given.
    [[nodiscard]] vexcore::ScriptException* runBlock(std::span<const uint8_t> bytes,
                                                     const vexcore::aot::CompiledBlock* compiled = nullptr,
                                                     vexcore::ScriptObject** global = nullptr);

    // ---- Script timeout and stack overflow ------------------------------------------------------------

    [[nodiscard]] ScriptTimeout& scriptTimeout() { return timeout_; }
    [[nodiscard]] bool watchdogRunning() { return timeout_.watchdogRunning(); }
    // The player stops and restarts the timeout clock while it is suspended or modal.
    void pauseScriptTimeout() { timeout_.pause(); }
    void resumeScriptTimeout() { timeout_.resume(); }
    // Ends the running script with the uncatchable timeout error 1503; the core remembers that a
    // script was stopped for good.
    [[noreturn]] void terminateScript();
    [[nodiscard]] bool scriptTerminated() const { return scriptTerminated_; }
    // Ends the running script for the process's exit (System.exit): the script ends like a terminated
    // one, every script the termination returns to ends at its next check, and no script starts on
    // this core after.
    [[noreturn]] void terminateScriptsForExit();
    // What a script entry asked for after the exit ends with, without running: an uncatchable
    // termination.
    [[nodiscard]] vexcore::ScriptException* exitTermination();
    [[nodiscard]] const StackOverflowRecovery& stackRecovery() const { return overflow_; }

    // ---- Error messages ------------------------------------------------------------------------------

    // Whether the core has a debugger object (its messages then carry their texts).
    [[nodiscard]] bool hasDebuggerObject() const { return debuggingEnabled_; }
    // The message of an id with "%1" to "%8" filled from arguments.
    [[nodiscard]] vexcore::String* formatPlayerMessage(int32_t id, std::span<const vexcore::String* const> arguments);
    // Constructs errorClass with the formatted message and the id, and throws the result.
    [[noreturn]] void throwFormattedError(vexcore::ClassClosure& errorClass, int32_t id,
                                          std::span<const vexcore::String* const> arguments = {});

    // ---- The player's VM instance ----------------------------------------------------------------------

    // (This hides the VM core's own accessor on a PlayerVmCore; through VmCore it stays.)
    [[nodiscard]] vexcore::CallStack* callStack() override { return &VmCore::callStack(); }
    [[nodiscard]] bool isScriptCallInProgress() const override { return entryDepth_ > 0; }
    // Enter-frame goes to every stage's receivers.
    void dispatchEnterFrame() override;
    // Constructs the script objects of the nodes queued this frame in tree order, delivers
    // "frameConstructed", runs the queued frame scripts and delivers "exitFrame" (MovieFrameQueue.cpp).
    // Nothing runs once content failed verification.
    void executeQueuedActions() override;
    // Empties the construction and frame-script queues and the waiting block initialisations, those
    // being run too (a queue or run of initialisations stops at its next entry).
    void dropQueuedFrameWork() override;
    // The running script of a worker being stopped ends at its next check (error 1503).
    void markWorkerTerminating() override { requestInterrupt(kWorkerTermination); }
    // The watchdog stops; a debugging session tells the tool that the player exits and closes.
    void prepareForShutdown() override;
    [[nodiscard]] vexcore::VmCore* scriptCore() override { return this; }
    void dispatchThrottle(ThrottleState state, double frameRate) override;
    void setNodeDisplayProperty(SObject& node, int32_t number, double value) override;
    void processPolicyFiles() override;
    // The player's network request queue, made on first use for the core's player and its security
    // context and joined to the player's media components; none without a player.
    [[nodiscard]] NetContext* netContext();
    void setScriptTimeoutPaused(bool paused) override { paused ? timeout_.pause() : timeout_.resume(); }

    // ---- Player events (PlayerEventDelivery.cpp) -----------------------------------------------------
    // Each delivery is one entry into script: it collects its receivers first, so that listeners added
    // or removed meanwhile do not disturb the walk, and a listener's exception is reported as uncaught
    // while the walk goes on. A null display list stands for a stage the display list has not named.

    [[nodiscard]] PlayerEventHost& eventHost() { return eventHost_; }
    // Engine work that runs script (a delivery, queued frame actions): its pseudo frame for the
    // sampler and its telemetry span (each when given), the current event target (when given), and body
    // as one entry into script whose escaping exception is reported as uncaught.
    void runEngineWork(std::optional<vexcore::HostFrame> label, const char* telemetryKey,
                       vexcore::ScriptObject* target, const std::function<void()>& body);
    // Stage-level "resize" (and the others the shell raises) to one target.
    void dispatchStageEvent(vexcore::EventDispatcherObject* target, vexcore::String* type);
    // "resize" to the stage, then, for content of version 12 and later, a render pass of its list.
    void dispatchResize(vexcore::EventDispatcherObject* stage);
    void dispatchRenderEvent(DisplayList* displayList);
    void dispatchFullScreenEvent(vexcore::EventDispatcherObject* stage, bool fullScreen, bool interactive);
    // "orientationChanging" (cancelable, answering whether a listener prevented it) or "orientationChange"
    // to the stage, with the stage's names of the orientations before and after.
    bool dispatchStageOrientationEvent(vexcore::EventDispatcherObject* stage, bool changing, const char* before,
                                       const char* after);
    void dispatchEnterFrame(DisplayList* stage);
    void dispatchFrameConstructed(DisplayList* stage);
    void dispatchExitFrame(DisplayList* stage);
    // "frameLabel" to the labels whose frame the clip has just reached (positions from labels).
    void dispatchFrameLabels(DisplayList* stage, vexcore::EventDispatcherObject* stageObject, FrameLabelQuery& labels);
    void dispatchActivation(bool activated) override;
    void dropContentListeners() override { eventHost_.dropReceivers(); }
    void dispatchActivationTo(vexcore::EventDispatcherObject* target, bool activated);
    // state is "throttle", "pause" or "resume"; a "resume" is announced only after another state was.
    void dispatchThrottle(vexcore::String* state, double targetFrameRate);
    void dispatchAllComplete(vexcore::ScriptObject* target);
    // Whether "allComplete" listeners are taken at all (a debugger object, or content of version 4 on).
    [[nodiscard]] bool takesAllCompleteListeners() const;
    // The object an event is being delivered to, for the duration of the delivery.
    [[nodiscard]] vexcore::ScriptObject* currentEventTarget() const { return currentEventTarget_; }
    // A line of trace output from a native: the console, and the platform's trace output with a
    // debugger object.
    void consoleWriteLine(vexcore::String* text);
    // Why a movie's code block was not loaded, and how to make the movie run (one line, without its
    // line feed): the console or the host's error output, and the platform's trace output with a
    // debugger object. The run fails as with an uncaught error.
    void reportRefusedCode(std::string_view line);

    // ---- Uncaught errors (UncaughtErrors.cpp) ------------------------------------------------------------

    // A dispatch to target ended in the exception: reported for the movie of the listener that threw
    // (when known) if it is of other code than the target's maker, else for the movie that made the
    // target, else for the listener's.
    void uncaughtException(vexcore::ScriptException* exception, vexcore::EventDispatcherObject* target,
                           const ListenerRecord* listener = nullptr);
    // Native code ran script for a known context and it threw.
    void uncaughtExceptionInContext(vexcore::ScriptException* exception, SecurityContext* context,
                                    vexcore::Toplevel* toplevel);
    // The same for code whose movie is known apart from its sandbox (a movie's blocks, constructors and
    // frame scripts): reported for that movie.
    void uncaughtExceptionInContext(vexcore::ScriptException* exception, SecurityContext* context,
                                    vexcore::Toplevel* toplevel, ScriptPlayer* movie);
    // Offers the error to "uncaughtError" listeners, then writes it with its stack trace to the console
    // and the platform's trace output; the player goes on. Re-entrant reports and uncatchable errors
    // are dropped.
    void reportUncaughtError(vexcore::ScriptException* exception, SecurityContext* context,
                             vexcore::Toplevel* toplevel, ScriptPlayer* movie);
    [[nodiscard]] bool verifyErrorSeen() const { return verifyErrorSeen_; }

    // ---- Movies' code (MovieToplevels.cpp) ------------------------------------------------------------------
    // The movies of the first movie's security domain (and of the application's) run in the engine's
    // toplevel; every other security domain's movies run in a toplevel of their own (its
    // ScriptSandbox), with builtin and API classes and prototypes of its own, so that what one
    // sandbox's code changes of them the other's never sees. A Loader's movie defines its names in
    // the domain its load named (by default a child of the loading code's domain) when it runs in the
    // loading code's toplevel, else in a new domain of its own sandbox; the other movies share their
    // toplevel's content domain. Each movie's code context carries the security context of the movie's
    // own URL.

    // The security context of the movie's URL, decided once, when the movie is admitted or its code
    // context made; null when the context table refuses it one (asked again next time).
    [[nodiscard]] SecurityContext* securityContextForMovie(ScriptPlayer& movie);
    [[nodiscard]] SecurityContext* movieSecurityContext(ScriptPlayer& movie) override {
        return securityContextForMovie(movie);
    }
    // The context decided for the movie so far (null before it was decided or when it was refused).
    [[nodiscard]] SecurityContext* decidedSecurityContext(const ScriptPlayer& movie) const;

    // The toplevel of the movie's sandbox; null for no movie, for a movie without a security record
    // and for a movie whose sandbox could not be made (it runs no code).
    [[nodiscard]] PlayerToplevel* toplevelForPlayer(ScriptPlayer* movie);
    // The domain environment the movie's code defines its names in; null for no movie, and for an
    // unloaded movie whose domain was collected (never the shared content domain in its place).
    [[nodiscard]] vexcore::DomainEnv* domainEnvForMovie(ScriptPlayer* movie);
    // The application domain a Loader's load names for its movie, set before the movie's code sink
    // is made (so that the movie's MovieScripts record forgets it) and held until the movie is
    // unloaded. The object is the movie's own (owned by its content), never the one script passed in.
    void setMovieDomain(ScriptPlayer& movie, vexcore::ApplicationDomainObject& domain);
    // The domain environment a Loader's movie defines its names in when its load named the domain
    // environment named (null for none): named itself when the movie's code runs in the toplevel named
    // belongs to, else a new child of the content domain of the movie's own toplevel (a movie of
    // another sandbox never resolves names through the loading code's domains).
    [[nodiscard]] vexcore::DomainEnv* domainEnvForLoad(ScriptPlayer& movie, vexcore::DomainEnv* named);
    // The toplevels of the security domains other than the engine's that ran code so far.
    [[nodiscard]] std::size_t sandboxCount() const { return sandboxes_.size(); }
    // The movie's Loader let it go (unloaded, failed, or collected): its domain and class bindings
    // are held no more, so they live on only while script references the movie's classes, functions
    // or objects; the movie's code context then finds the domain while it lives.
    void retireMovie(ScriptPlayer& movie);
    // The code context of the movie's code (made on first use, with the switches of its content
    // version); null for no movie. The movie's MovieScripts record runs its code with it.
    [[nodiscard]] PlayerCodeContext* codeContextForMovie(ScriptPlayer* movie, int32_t contentVersion);
    // The movie is going away: its code context and domain go with it (its MovieScripts record calls
    // this).
    void forgetMovie(ScriptPlayer* movie);

    // ---- Sampling and the core's lifetime ----------------------------------------------------------------

    // Takes the sampler the player's telemetry asked for: the engine's pseudo-frame names are
    // registered with it, so that the engine's work shows in its samples.
    void attachSampler(std::unique_ptr<vexcore::Sampler> sampler);
    // A weak reference to a token that dies first when the core goes: objects that must notice the
    // end of the core keep it and find it null then.
    [[nodiscard]] pelgc::GCWeakRef* liveTokenRef() { return gc()->getWeakRef(liveToken_); }
    // The token itself, for a reference that must outlive it (RootedWeakRef).
    [[nodiscard]] const void* liveToken() const { return liveToken_; }

    // ---- Script debugger ----------------------------------------------------------------------------------

    // Gives the core a script debugger that talks to agent, its client attached while the agent is
    // connected; nothing when debugging support is off. Blocks loaded from then on are announced.
    PlayerScriptDebugger* attachDebugAgent(DebugAgent& agent, int32_t traceLevel = 0);
    [[nodiscard]] PlayerScriptDebugger* scriptDebugger() const { return scriptDebugger_.get(); }

    // ---- Remote debugging (RemoteDebugging.cpp) -------------------------------------------------------

    // A movie's EnableDebugger2 tag with its password. The first such tag decides which kind of movie
    // (script version 3 or not) may arm the session; a tag counts for the root movie, or for any movie
    // when the root movie runs script version 3, while the process permits debugging and no session is
    // up. The player's debugger agent is made then, connects as the player's debugger settings say,
    // and becomes the script debugger's agent.
    // A worker's core makes its debugger an isolate of its master player's session, which it joins
    // when that session is up.
    void enableRemoteDebugging(const ScriptPlayer& movie, std::string_view password);
    // The process's debugger agent: the main core's own (made with it while debugging support is on),
    // which a worker's core shares through its master player; null without one.
    [[nodiscard]] PlayerDebuggerAgent* debuggerAgent() const;
    // A movie block is about to run: a debugging tool hears of its source files first. Before a
    // script debugger exists (the movie's debugger tag may come later) the block is remembered while
    // the process permits debugging, and announced once the debugger is made.
    void noteMovieBlockForDebugger(ScriptPlayer& movie, vexcore::PoolObject* pool);
    bool debuggerFrameStart() override;
    void debuggerFrameEnd() override;
    [[nodiscard]] bool isDebuggerActive() const override;
    void traceToDebugger(std::string_view text) override;
    void legacyObjectCreated(lumio::ScriptObject& object) override;
    void legacyObjectGone(lumio::ScriptObject& object) override;
    void legacyInstanceBuilt(lumio::ScriptObject& object) override;
    void legacyVariableChanged(lumio::ScriptObject& object, const lumio::ScriptAtom& name, const lumio::ScriptAtom& value,
                               uint16_t flags) override;
    void legacyVariableDeleted(lumio::ScriptObject& object, const lumio::ScriptAtom& name) override;
    void writeTraceLine(std::string_view line) override;
    // ---- Movie scripts (MovieScripts.cpp) --------------------------------------------------------------

    [[nodiscard]] bool interpretsMovieBlocks() const { return interpretMovieBlocks_; }
    // Parses one code block of movie into the movie's domain and binds it; with deferInit its script
    // initialisation waits for runDeferredInits. Errors are reported as uncaught.
    void initScriptsForMovie(const uint8_t* data, int32_t length, ScriptPlayer& movie, bool deferInit);
    // Runs the deferred script initialisations in order, each on its own: one that throws is reported
    // and the next runs.
    void runDeferredInits();
    // Binds the class named className (dotted) in movie's domain to character, or as the movie's
    // document class when character is null; false when the binding failed (reported as uncaught).
    bool attachSymbolClass(ScriptPlayer& movie, CharacterRecord* character, std::string_view className);

    // ---- Queued frame construction (MovieFrameQueue.cpp) -------------------------------------------------

    void queueForConstruction(SObject& node);
    // Queues the node when its parent's script object exists already.
    void queueIfParentConstructed(SObject& node);
    void queueForFrameScript(SObject& node);
    // The node whose script object is being constructed, so that the object binds to it.
    [[nodiscard]] SObject* constructingNode() const;
    // The node of a display object that script constructs with new, outside the tree (placement under
    // a parent comes with the container natives), showing character; without one, the placeholder of
    // placeholderKind (a sprite, an edit text or a shape) of movie (the movie of the running code), made
    // on first use. Null when refused: no display tree, the placeholder cannot be made, or a sprite's or
    // edit text's placeholder id holds a character of another kind (a shape's node takes it anyway:
    // the shape's construction refuses the movie).
    SObject* createNativeDisplayObject(vexcore::ScriptObject& object, CharacterRecord* character, ScriptPlayer* movie,
                                      CharacterKind placeholderKind);
    // The Stage object of the player's stage node, made on first use (StageNatives.cpp); null when the
    // API block has no Stage class or its construction failed (reported).
    vexcore::ScriptObject* createStageObject(SObject& stageRoot);
    // The view's pointer for the display natives: drags and the mouse position (null: drags are not
    // started, the mouse is at the stage origin).
    void setScriptPointerHost(ScriptPointerHost* host) { scriptPointerHost_ = host; }
    [[nodiscard]] ScriptPointerHost* scriptPointerHost() const { return scriptPointerHost_; }
    // The stage's drag and drop for the drag manager's natives (null: no drag starts).
    void setScriptDragHost(ScriptDragHost* host) { scriptDragHost_ = host; }
    [[nodiscard]] ScriptDragHost* scriptDragHost() const { return scriptDragHost_; }
    // The telemetry session's ear for the BitmapData natives (null: none listens).
    void setBitmapTelemetry(BitmapDataTelemetry* telemetry) { bitmapTelemetry_ = telemetry; }
    [[nodiscard]] BitmapDataTelemetry* bitmapTelemetry() const { return bitmapTelemetry_; }
    // The player's bitmap cache, which counts the surfaces of the script's bitmaps (made on first use;
    // each bitmap keeps it for as long as its surfaces live).
    [[nodiscard]] const std::shared_ptr<BitmapCache>& bitmapCache();
    // The stage's text-input service (soft keyboard and input method), when the view has one.
    // Constructs the script object of a placed node at once (of the class bound to its character or
    // the class of its kind); null when it gets none or its construction failed (reported).
    vexcore::ScriptObject* createScriptObjectForNode(SObject& node);
    // Sets the node whose script object is being constructed (null for none); answers the one before.
    SObject* exchangeConstructingNode(SObject* node);
    // The player's live VEX1Movie objects (VEX1MovieNatives.cpp), made on first use.
    [[nodiscard]] vexcore::VEX1MovieList& vex1Movies();

    // One encoded value of a placement's metadata, read in toplevel: the object it encodes; null when
    // it encodes no object or cannot be read (reported as uncaught).
    [[nodiscard]] vexcore::ScriptObject* decodePlacementMetadata(PlayerToplevel& toplevel, const uint8_t* data,
                                                                 int32_t length);

    // ---- Hooks of the VM core --------------------------------------------------------------------------

    int32_t defaultApiVersion() override;
    void interrupt(vexcore::InterpreterToplevel* toplevel, int32_t reason) override;
    void stackOverflow(vexcore::InterpreterToplevel* toplevel) override;
    void checkStackRecovery(int32_t catchKind) override;
    [[nodiscard]] vexcore::String* getErrorMessage(int32_t id) override;
    [[nodiscard]] int32_t localeIndex() override;
    [[nodiscard]] const vexcore::CompatibilityFlags* createCompatibilityFlags(int32_t level) override;
    void setStackBaseFromThread() override;
    [[nodiscard]] uintptr_t stackBase() override { return overflow_.stackBase(); }
    void setStackBase(uintptr_t address) override { overflow_.setStackBase(address); }
    [[nodiscard]] vexcore::Toplevel* createToplevel(vexcore::BlockEnv* blockEnv) override;

    // The characters script-made display objects stand on when no character is bound to their class:
    // one sprite, one button, one edit text and one shape per movie, made on first use. The shape has
    // no definition data: its drawing is the script's.
    static constexpr uint16_t kPlaceholderSpriteId = 65530;
    static constexpr uint16_t kPlaceholderButtonId = 65526;
    static constexpr uint16_t kPlaceholderEditTextId = 65527;
    static constexpr uint16_t kPlaceholderShapeId = 65528;

    // The interrupt reason the core requests of itself when a script keeps catching stack overflows
    // without unwinding: the script is ended at its next check.
    static constexpr int32_t kStackRecoveryFailed = 16;

private:
    // Runs the shutdown actions, oldest first, and lets them go.
    void runShutdownActions();
    PlayerVmCore(PlayerVmOwner& owner, pelgc::GC* gc, const Options& options);
    // The process's start settings of every VM a player makes: verbose flags and method rules, the
    // sizes of the binding and metadata caches, the execution mode.
    void applyInitialSettings(ProcessGlobals& globals);
    // The sandbox of the movie's security domain, made on first use; null when the movie runs in the
    // engine's toplevel (the first movie's or the application's security domain, no security record),
    // or when its sandbox could not be made: the movie is then refused code until it is forgotten.
    [[nodiscard]] ScriptSandbox* sandboxForMovie(ScriptPlayer& movie);
    // A toplevel of its own for the realm, with the API block's classes and a content domain; its
    // engine code runs in security (the context of the sandbox's first movie). Null when it cannot be
    // made: movie is refused code then, before the failure is reported.
    [[nodiscard]] ScriptSandbox* makeSandbox(const SecurityDomain& realm, SecurityContext& security,
                                             ScriptPlayer& movie);
    // Whether the movie belongs to the realm whose toplevel is being made.
    [[nodiscard]] bool isOfCreatingRealm(ScriptPlayer& movie);
    // A movie of the realm whose code context is still held (null for none).
    [[nodiscard]] ScriptPlayer* liveMovieOf(const SecurityDomain& realm) const;
    // The content domain of the movie's toplevel: its sandbox's, or the engine's shared one.
    [[nodiscard]] vexcore::DomainEnv* contentDomainEnvFor(ScriptPlayer& movie);
    // Drops the movie's named domain, unpinning it when no other movie uses it.
    void forgetMovieDomain(const ScriptPlayer& movie);
    // Loads both blocks and resolves the API classes; starts the watchdog of a main player.
    void start(const EngineBlocks& blocks);
    // A new error object of an API error class with the message of id; null when the class is not
    // there (before the API block loaded).
    [[nodiscard]] vexcore::Atom makeApiError(ApiClass errorClass, int32_t id);
    // Throws value as an exception no script handler can catch: it ends the running script up to its
    // entry.
    [[noreturn]] void throwUncatchable(vexcore::Atom value);
    // Dispatches a plain event of type to each receiver.
    void deliverToEach(const std::vector<vexcore::EventDispatcherObject*>& receivers, vexcore::String* type);

    PlayerVmOwner& owner_;
    const bool debuggingEnabled_;
    const bool worker_;
    bool scriptTerminated_ = false;
    bool endedForExit_ = false;
    bool verifyErrorSeen_ = false;
    bool inRenderEvent_ = false;
    // Set until the first state other than "resume" was announced, and after every "resume".
    bool throttleSuppressed_ = true;
    int32_t uncaughtReportDepth_ = 0;
    vexcore::ScriptObject* currentEventTarget_ = nullptr;
    // Entries from the engine into script that have not returned.
    int32_t entryDepth_ = 0;
    int32_t localeIndex_ = -1;
    ConsoleWriter console_;
    EngineHost engineHost_{*this};
    ConstantStringTable constantStrings_;
    PlayerSecurityContexts securityContexts_;
    StackOverflowRecovery overflow_{*this};
    ScriptTimeout timeout_;
    PlayerEventHost eventHost_{*this};
    // The sampler outlives the debugger, which hands the core's execution observer back to it.
    std::unique_ptr<vexcore::Sampler> sampler_;
    std::unique_ptr<vexcore::HostFrameNames> hostFrameNames_;
    // Shared with the workers' debuggers, which end with the worker group before it goes.
    std::unique_ptr<PlayerDebuggerAgent> debuggerAgent_;
    // The remote debugger outlives the script debugger, whose agent it is.
    std::unique_ptr<PlayerDebugger> remoteDebugger_;
    // The kind of movie whose debugger tags count: -1 undecided, 1 script version 3, 0 the others.
    int32_t debuggerMovieKind_ = -1;
    std::unique_ptr<PlayerScriptDebugger> scriptDebugger_;
    // Movie blocks loaded before the script debugger was made (their movies still live). Nothing
    // else keeps an unloaded child's pool, so each is held weakly and a collected one is skipped.
    struct BlockBeforeDebugger {
        ScriptPlayer* movie;
        std::unique_ptr<RootedWeakRef> pool;
    };
    std::vector<BlockBeforeDebugger> blocksBeforeDebugger_;
    void* liveToken_ = nullptr;
    // Held by the core's own root (its allocation is scanned).
    vexcore::DomainEnv* contentDomainEnv_ = nullptr;
    vexcore::PoolObject* apiPool_ = nullptr;
    // The security domain of the engine's toplevel's movies (the first movie's).
    const SecurityDomain* engineRealm_ = nullptr;
    std::vector<std::unique_ptr<ScriptSandbox>> sandboxes_;
    // The sandbox whose toplevel is being made (its builtin and API code running in it), else null: its
    // realm's movies get no toplevel meanwhile, as the half-made one has no API classes yet.
    const ScriptSandbox* creatingToplevel_ = nullptr;
    // The movies whose sandbox could not be made: they get no toplevel and no code context.
    std::unordered_set<const ScriptPlayer*> sandboxRefusedMovies_;
    std::unordered_map<ScriptPlayer*, std::unique_ptr<PlayerCodeContext>> movieCodeContexts_;
    // The code contexts of movies that went: their code's frames and blocks point at them, so each
    // stays until its domain (which every block of the code keeps) is collected.
    std::vector<std::unique_ptr<PlayerCodeContext>> forgottenCodeContexts_;
    std::unordered_map<const ScriptPlayer*, SecurityContext*> movieSecurityContexts_;
    // Pinned while they are here (the map is not scanned).
    std::unordered_map<const ScriptPlayer*, vexcore::ApplicationDomainObject*> movieDomains_;
    // Unloaded movies the core still knows (their code context lives until the content ends).
    std::unordered_set<const ScriptPlayer*> retiredMovies_;
    const bool interpretMovieBlocks_;
    // The frame's construction and frame-script queues and the deferred initialisations.
    std::unique_ptr<FrameConstruction> frameConstruction_;
    std::unique_ptr<PinnedObjects> pinnedObjects_;
    std::vector<std::pair<vexcore::Toplevel*, vexcore::ScriptObject*>> shutdownActions_;
    std::unique_ptr<ExternalCallbacks> externalCallbacks_;
    std::unordered_set<PlatformMenuPeer*> keptMenuPeers_;
    vexcore::ScriptObject* primordialWindow_ = nullptr;
    RemoteNotifierRegistry remoteNotifiers_;
    NetMonitor netMonitor_;
    std::unique_ptr<RegisteredFonts> registeredFonts_;
    ScriptPointerHost* scriptPointerHost_ = nullptr;
    ScriptDragHost* scriptDragHost_ = nullptr;
    BitmapDataTelemetry* bitmapTelemetry_ = nullptr;
    std::shared_ptr<BitmapCache> bitmapCache_;
    std::unique_ptr<vexcore::VEX1MovieList> vex1Movies_;
    std::unique_ptr<SendOnlyStreams> sendOnlyStreams_;
    // The policy files of the core's player (none without a player); destroyed before the security
    // contexts, which point at its manager.
    std::unique_ptr<PolicyFileLoader> policyFiles_;
    // Destroyed before the policy files it hands downloads to.
    std::unique_ptr<NetContext> netContext_;
    // Last, so that it goes first: the background workers end before anything of the core goes.
    std::unique_ptr<PlayerWorkerGroup> workerGroup_;
};

}  // namespace lumio
