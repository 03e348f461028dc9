#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "net/sharedobject/SharedObjectPaths.h"
#include "platform/gc/GCRoot.h"
#include "player/legacy/LegacyFieldFocusRecord.h"
#include "player/legacy/LegacyNameTable.h"
#include "player/legacy/ScriptAtom.h"
#include "player/movie/sound/TimelineSoundTransform.h"
#include "player/movie/LegacyPlacementSink.h"
#include "player/movie/TimelineEndSink.h"

namespace pelgc {
class GC;
}

namespace lumio {

namespace classic {
class DeviceFontProvider;
class RichEdit;
struct TextRenderSettings;
}  // namespace classic

class AuxiliaryData;
class LegacyActivation;
class LegacyClassRegistry;
class LegacyGlobalObjects;
class LegacyImeHost;
class LegacyLoad;
class LegacyPendingRequest;
class LegacyBoundVariables;
class LegacyExternalCallbacks;
class LegacyXmlSockets;
class LegacySharedObjectList;
class LumioString16;
class LumioScriptStack;
struct NativeCallRecord;
class RCScriptAtom;
class RefCountedBlock;
class CorePlayer;
class ScriptObject;
class ScriptPlayer;
class ScriptThread;
class SObject;
class TimelineRegistry;
class SecurityContext;
class ScriptScopeNode;
struct ScriptVariable;
struct UrlCheckRequest;
struct VariableBoundField;
class LegacyTextFieldBinding;

// How a legacy function call came about: a plain call, the constructor call of a clip being made, or
// a player event's handler (which first waits out the event jitter).
enum class LegacyCallKind : int32_t { kPlain = 0, kClipConstruct = 1, kEvent = 2 };

// The player's part of the legacy runtime: the player's collector, the shared default extension record
// of legacy objects, the name table, the current and effective security contexts, the bound variables,
// the current and code movies, the native class cache, and the questions whose answers belong to the
// player (content versions, the access rule, the stage and its timelines, target paths, clip properties,
// classes, Dates, XML, the debugger). Made with its player, which answers the questions by overriding
// them; each block below says what its defaults are, those of a player without legacy content or stage.
//
// Everything here runs on the thread that does the player's script work.
class LegacyRuntime : public TimelineEndSink, public LegacyPlacementSink {
public:
    static constexpr int32_t kNewestActionVersion = 0x7fffffff;

    explicit LegacyRuntime(CorePlayer& player);
    virtual ~LegacyRuntime();
    LegacyRuntime(const LegacyRuntime&) = delete;
    LegacyRuntime& operator=(const LegacyRuntime&) = delete;

    // Whether a runtime is still there: objects a collection finalizes after their runtime went (held
    // from outside the player, or a teardown collection skipped) ask before they call it.
    [[nodiscard]] static bool isLive(const LegacyRuntime* runtime);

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
    // A new plain Object or Array of the global classes.
    [[nodiscard]] virtual ScriptObject* newPlainObject();
    [[nodiscard]] virtual ScriptObject* newArrayObject();
    // The legacy object of a timeline, made on first use; null when it has none.
    [[nodiscard]] virtual ScriptObject* legacyObjectOf(ScriptThread& timeline);
    // The timeline forgets its legacy object (a clip object detaching).
    virtual void forgetLegacyObject(ScriptThread& timeline);
    // A timeline ends (its clip leaves by any path): the clip's legacy object lets go of it, so that
    // values of the clip find no object once it is gone.
    void timelineEnding(ScriptThread& timeline) override;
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
    // The debugger learns of new and gone objects; a clip's own object is reported gone apart, when it
    // lets go of its clip (the clip's timeline ends, though the script may hold the object longer) or
    // is freed, whichever comes first.
    virtual void objectCreated(ScriptObject& object);
    virtual void objectGone(ScriptObject& object);
    virtual void clipObjectGone(ScriptObject& object);

    // ---- The name table (LegacyNameTable.cpp, LegacyRuntimeNames.cpp) --------------------------------
    // Names are interned in the runtime's one table: equal texts give one name value (tag 5).

    // The interned name of C text as the current movie decodes it (UTF-8 from LMV 6, the system code
    // page before); null or empty text gives the empty name.
    [[nodiscard]] ScriptAtom internName(const char* text);
    // The interned name of a string's text (the string itself becomes the name when the text is new).
    [[nodiscard]] ScriptAtom internString16(StringRep16& text);
    // The decimal name of an integer (array indices), and of a number's text.
    [[nodiscard]] ScriptAtom nameForIndex(int32_t index);
    [[nodiscard]] ScriptAtom nameForNumber(double value);
    // The names the player keeps, and the handler name of a clip event index (0 to 25).
    [[nodiscard]] ScriptAtom playerName(LegacyPlayerName name) const;
    [[nodiscard]] ScriptAtom clipEventName(std::size_t index) const;
    [[nodiscard]] LegacyNameTable& nameTable() const { return *nameTable_; }

    // ---- Property assignment -------------------------------------------------------------------------

    // The player's two built-in accessor functions of "arguments"; false when it has none (the default).
    virtual bool argumentsAccessors(ScriptAtom* getter, ScriptAtom* setter);
    // Calls a function object as a method of self with the arguments (first argument first); false
    // when no result came: nothing was called (the default's answer), or a script-defined function's
    // body was only queued.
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
    // A property was assigned: a variable that text fields show is marked changed, so that they show
    // the new value at the next update (an override calls this first). The debugger learns of changed
    // and deleted properties.
    virtual void variableChanged(ScriptObject& object, ScriptAtom name, ScriptAtom value, uint16_t flags);
    virtual void variableDeleted(ScriptObject& object, ScriptAtom name);

    // ---- Clips, variables and target paths (LegacyMemberLookup.cpp, LegacyTargetPath.cpp) -----------
    // What the lookups ask of the player; the defaults are those of a player without a stage.

    // The root node of the display list the movies sit in, at their level's depth; null without one.
    [[nodiscard]] virtual SObject* displayListRoot() { return nullptr; }
    // The root display node of a security context (null: the player's override context, else the
    // current one); the default is the movie at level 0.
    [[nodiscard]] virtual SObject* securityContextRoot(SecurityContext* context);
    // The security context of the movie whose timeline the clip node plays: the player's VM's context
    // for that movie; null for a node that is no clip, or without a VM.
    [[nodiscard]] virtual const SecurityContext* clipMovieContext(SObject& clip);
    // Whether levels (and those above 2130706428, which need a privileged context) are out of reach of
    // the current security context.
    [[nodiscard]] virtual bool levelAccessDenied() const { return false; }
    // The player's override that lets "_root" pass over lock-root clips, and its flag that reads
    // getter properties as their stored values.
    [[nodiscard]] virtual bool lockRootOverridden() const { return false; }
    [[nodiscard]] virtual bool gettersSuppressed() const { return false; }
    // The legacy global object of the current security context (null without one); made first when
    // create is set and it is missing.
    [[nodiscard]] virtual ScriptObject* getGlobalObject(bool create);
    // The scope chain of the running action context, null when none runs or it has none.
    [[nodiscard]] virtual ScriptScopeNode* currentScopeChain() const { return nullptr; }
    // Makes the object an instance of the class of that name in the global object (getGlobalObject,
    // not made when missing): "constructor" the class (hidden, permanent), the prototype link the
    // class's "prototype" stored with the flags (kFromVersion6 hides it from content below LMV 6).
    // False, and nothing changed, when there is no global object or no such class.
    virtual bool setClassByName(ScriptObject& object, const char* className, uint16_t flags);
    // The built-in clip properties of a timeline's clip, by number from 0 ("_x") to 21 ("_ymouse"), as
    // the clip-property functions below read and write them: false when the clip has no node or no
    // value for the property, or no legacy object to write through.
    virtual bool getClipProperty(ScriptThread& clip, int32_t property, RCScriptAtom* value);
    virtual bool setClipProperty(ScriptThread& clip, int32_t property, ScriptAtom value);
    // The movie at a level was asked to unload.
    virtual void unloadLevel(int32_t level) { (void)level; }
    // The text fields bound to variables: the text of the field bound to a clip's variable (newly
    // allocated, systemAlloc; null when none), a field's owner, text and scroll positions. The default
    // player has no text fields.
    [[nodiscard]] virtual char* boundFieldText(ScriptThread& clip, ScriptAtom name);
    [[nodiscard]] virtual bool boundFieldHasOwner(VariableBoundField& field) { (void)field; return false; }
    // Sets the field's text; true when it changed (the field then redraws).
    virtual bool setBoundFieldText(VariableBoundField& field, const char* text);
    virtual void clearBoundFieldPending(VariableBoundField& field) { (void)field; }
    [[nodiscard]] virtual int32_t boundFieldScroll(VariableBoundField& field, bool maximum);
    virtual void setBoundFieldScroll(VariableBoundField& field, int32_t line);
    // The focused text field shows its variable's new value.
    virtual void refreshFocusedField() {}
    // The bound variables changed since their text fields were last updated, made on first use.
    [[nodiscard]] LegacyBoundVariables& boundVariables();

    // ---- AMF0 values (player/legacy/amf; defaults in Amf0RuntimeHooks.cpp) ---------------------------

    // A member as a script reads it; the default looks in the object's slots, then up its prototypes.
    [[nodiscard]] virtual ScriptAtom readMember(ScriptObject& object, ScriptAtom name);
    // The name a function object is registered under as a class in the current security context;
    // undefined when none.
    [[nodiscard]] virtual ScriptAtom registeredClassName(ScriptObject& function);
    // The class registered under the name in the current security context; null when none.
    [[nodiscard]] virtual ScriptObject* findRegisteredClass(const char* name);
    // Runs the class as a constructor on an existing object (no arguments, the root movie as target);
    // the default only links the object to the class's "prototype".
    virtual void constructInstanceOf(ScriptObject& classFunction, ScriptObject& object);
    // A new object of the global "Date" called as a constructor without arguments; null by default.
    [[nodiscard]] virtual ScriptObject* constructDate();
    // A Date's time in milliseconds since 1970; false for Dates without a time and for other objects
    // (the default).
    [[nodiscard]] virtual bool dateTime(const ScriptObject& date, double* milliseconds);
    virtual void setDateTime(ScriptObject& date, double milliseconds);
    // What getTimezoneOffset answers at the time: minutes west of UTC, truncated toward zero.
    [[nodiscard]] virtual int32_t timezoneOffsetMinutes(double milliseconds);
    // Parses XML text into the document object as a new legacy XML document with its property lists; a
    // malformed text still gives a document, with its status.
    virtual bool parseXmlDocument(ScriptObject& document, const LumioString16& text);

    // ---- Clip properties and coordinates (LegacyClipProperties.cpp) ---------------------------------

    // The built-in clip properties, by index: 0 "_x" to 21 "_ymouse".
    static constexpr int32_t kClipPropertyCount = 22;
    // The index of the built-in property a name or string value names (its first character '_', the
    // name's case ignored); -1 for any other value.
    [[nodiscard]] int32_t builtinPropertyIndex(ScriptAtom name) const;
    // Reads a built-in property of a clip's display node into out. False, out untouched, for a node
    // that shows no movie's content; false with out undefined for an index past 21.
    bool getClipProperty(SObject& node, int32_t index, ScriptAtom* out);
    // The numeric properties in script units (pixels, percent, degrees); 0 for 22 to 25, 1 otherwise.
    [[nodiscard]] double getClipNumber(SObject& node, int32_t index);
    // Writes a built-in property of a clip object: the value is coerced for the property, read-only
    // properties and unknown quality names change nothing, a NaN number is not applied. A clip of
    // privileged content is left alone unless that content runs the script.
    void setClipProperty(ScriptObject& clip, int32_t index, ScriptAtom value);
    // The player's numeric property setter.
    void setClipNumber(SObject& node, int32_t index, double value);
    // The stage's quality as "_quality" reads it, and set by name (case ignored; others change nothing).
    [[nodiscard]] const char* qualityName() const;
    void setQualityByName(const char* name);
    // Maps a stage point (twips) into the node's coordinates, with the device matrix first when asked;
    // below a 3D node the point goes through that node's projection. A point that cannot be mapped (a
    // path scaled to 0) stays as it is.
    void stageToLocal(SObject& node, SPOINT& point, bool useDeviceMatrix);

    // What the display layer answers, with the defaults of a player without it: bounds in the parent's
    // space (empty), the mouse on the stage (the origin), the device matrix of the node's display list
    // (none), the slash-syntax target path in the older form or in that of version 8 and later, newly
    // allocated (systemAlloc; by default the dot-syntax path with '/' for its dots, "/" for level 0; the
    // newer form starts below the nearest lock root), and the registry of queued actions and running
    // contexts (none).
    [[nodiscard]] virtual SRECT clipBoundsInParent(SObject& node);
    [[nodiscard]] virtual SPOINT mouseStagePoint() { return SPOINT{0, 0}; }
    [[nodiscard]] virtual bool deviceMatrixOf(SObject& node, MATRIX* out);
    // Maps a stage point onto the plane of a node drawn through a projected cache (a 3D node), in the
    // node's own twips; false, the point unchanged, when it cannot (the default: no projection).
    [[nodiscard]] virtual bool projectStagePoint(SObject& cachedNode, SPOINT& point);
    [[nodiscard]] virtual char* slashTargetPathOf(ScriptThread& timeline, bool version8Form);
    // Whether a clip's slash path takes the form of version 8 and later: the movie of the clip that
    // ends the walk up from it (a lock root, or a movie's root clip) is of version 8 or later, or else
    // the movie of that clip's parent is.
    [[nodiscard]] static bool usesVersion8TargetForm(const SObject& clipNode);
    [[nodiscard]] virtual TimelineRegistry* actionRegistry() { return nullptr; }

    // ---- Player services (LegacyPlayerServices.cpp, CurrentMovieGuard.cpp) -------------------------

    // After a legacy call that may have queued action blocks: the pending lists, and the contexts of
    // script-defined functions whose bodies were queued, are dropped unless a debugger holds them for a
    // step and the action manager can run them (it then runs them with flag).
    void handleScriptAbort(bool flag);
    // Empties the four pending action lists.
    void discardPendingActions();
    // The debugger's hold on queued actions; the release lets the manager step on (resume inverted).
    void setDebuggerHold() { debuggerHold_ = true; }
    void releaseDebuggerHold(bool resume);
    [[nodiscard]] bool debuggerHold() const { return debuggerHold_; }
    // Set while the action manager runs queued actions.
    void setActionManagerActive(bool active) { actionManagerActive_ = active; }
    // Set while the player builds its global object.
    void setBuildingGlobalObject(bool building) { buildingGlobalObject_ = building; }
    [[nodiscard]] bool buildingGlobalObject() const { return buildingGlobalObject_; }
    // A load target made into a level name or the clip's slash path (see LegacyPlayerServices.cpp); a
    // level clears LegacyPendingRequest::kNoWindow from the request flags, which a load into a clip keeps.
    // The result is systemAlloc'ed and owned by the caller; the target is freed whenever another pointer
    // (or null) comes back.
    [[nodiscard]] char* normalizeLoadTarget(char* target, ScriptThread* clip, int32_t* requestFlags);
    // A trace line: the trace output, the ".trace" telemetry metric and the debugger.
    void trace(const char* text);
    // The class name the profiler shows for an object, as a string value.
    [[nodiscard]] ScriptAtom className(ScriptObject& object);
    // A clip's first frame with the init object its maker gave: every enumerable property of that
    // object is copied to the clip, a built-in property's name through setClipProperty, any other as a
    // variable of the clip's legacy object; the timeline's init object is then let go.
    void applyInitObject(ScriptThread& timeline);
    // The copy itself, from an init object given now (clips that scripts attach or duplicate).
    void applyInitProperties(ScriptObject& init, ScriptThread& timeline);
    // The init object a clip was made with, which the timeline lets go of as it answers (none by default).
    [[nodiscard]] virtual ScriptObject* takeInitObject(ScriptThread& timeline);

    // The movie whose version and case rule govern and the movie whose code runs (null: none, or a
    // movie unloaded since), set by CurrentMovieGuard (CurrentMovieGuard.cpp); the index of the running
    // action, -1 when none.
    [[nodiscard]] ScriptPlayer* currentMovie() const;
    [[nodiscard]] ScriptPlayer* codeMovie() const;
    void setCurrentMovie(ScriptPlayer* movie);
    void setCodeMovie(ScriptPlayer* movie);
    int32_t currentActionIndex = -1;
    // The root movie and the movies the player has loaded (the defaults: none).
    [[nodiscard]] virtual ScriptPlayer* rootMovie() { return nullptr; }
    [[nodiscard]] virtual std::vector<ScriptPlayer*> loadedMovies() { return {}; }
    // Whether a connected debugger evaluates a request of its own.
    [[nodiscard]] virtual bool debuggerEvaluating() const { return false; }

    // ---- XML sockets (xmlsocket/; defaults in XmlSocketRuntimeHooks.cpp) -----------------------------

    // The sockets of the XMLSocket objects, made on first use; the player's state services them in the
    // network phase of every frame (LegacyPlayerState::networkPhase).
    [[nodiscard]] LegacyXmlSockets& xmlSockets();
    [[nodiscard]] LegacyXmlSockets* existingXmlSockets() const { return xmlSockets_.get(); }
    // The URL rules' answer for a socket's "http://" + host in the context (kUrlAllowed: 1); the
    // default asks the player's URL permission rules.
    [[nodiscard]] virtual int32_t socketUrlPermission(const std::string& url, const SecurityContext* context);
    // Decides the socket policy check of an "xmlsocket://host:port" request: its completion runs once,
    // now or later on the player thread. The default hands it to the policy service's sandbox check.
    virtual void checkSocketPolicy(UrlCheckRequest& request);
    // The host names the platform restricts sockets to; null (the default) when it restricts none.
    [[nodiscard]] virtual const std::vector<std::string>* socketHostAllowList() const { return nullptr; }

    // ---- Native functions (natives/LegacyNativeFunctions.cpp) -------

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
    // stack untouched, when the object is no native function. The depth is counted here; the recursion
    // limit over it (scripts abort, the call finds nothing) belongs to the call entry that finds the
    // function, which checks it before calling this.
    bool callNativeFunction(ScriptObject& callee, LumioScriptStack& stack, int32_t argc, ScriptAtom thisValue,
                            bool constructing, ScriptThread* thread);
    // How many native calls are running.
    [[nodiscard]] int32_t nativeCallDepth() const { return nativeCallDepth_; }
    // A dispatcher turned an object into a native instance: the debugger learns of it.
    virtual void nativeInstanceCreated(ScriptObject& object);

    // ---- Shared-object change tracking (natives/SharedObjectChanges.cpp) ------------------------------
    // What the Array natives report of shared-object data they change; the default player has no shared
    // objects and ignores both.

    // Every shared-object data object that holds the object marks its slots referring to it as changed.
    virtual void markSharedObjectHoldersChanged(ScriptObject& object) { (void)object; }
    // The named member of the object was stored; a nested Array or plain object joins the shared data.
    virtual void markSharedObjectMemberChanged(ScriptObject& object, ScriptAtom name) {
        (void)object;
        (void)name;
    }

    // ---- Shared-object store (natives/LegacySharedObjectNatives.cpp) ---------------------------------
    // Where content of the context stores its local shared objects (without the root: named without
    // looking at the disk); the default player has no store, so every getLocal fails.
    [[nodiscard]] virtual std::optional<SharedObjectSite> sharedObjectSite(SecurityContext& context, bool withRoot) {
        (void)context;
        (void)withRoot;
        return std::nullopt;
    }
    // The store's site of content at the URL (local files: of the local-with-network sandbox when
    // asked), which privileged content measures and empties; none in the default player.
    [[nodiscard]] virtual std::optional<SharedObjectSite> sharedObjectSiteOfUrl(const std::string& url, bool localWithNetwork) {
        (void)url;
        (void)localWithNetwork;
        return std::nullopt;
    }
    // The live shared objects of this runtime's player, made on first use (natives/LegacySharedObjectList).
    [[nodiscard]] LegacySharedObjectList& sharedObjects();
    // Writes what changed of every live shared object: the player stops.
    void flushSharedObjects();
    // Writes what changed of every live shared object, then lets go of them all: the content goes.
    void closeSharedObjects();

    // ---- Function calls (LegacyFunctionCall.cpp, LegacyActivation.cpp, DeferredCall.cpp) ----------
    // The one entry native code calls legacy functions through. The caller pushes argumentCount
    // arguments on the action stack, the first one on top; exactly one result replaces them, except
    // while scripts are aborted (nothing popped, nothing pushed) and when a clip's construct step
    // removes the clip (the arguments stay, nothing is pushed).

    // Recursion limits of the activation and native-call depths, for the main player and others.
    static constexpr uint16_t kMainRecursionLimit = 256;
    static constexpr uint16_t kOtherRecursionLimit = 175;
    // A call arriving while the player's deferred list (the calls waiting for a modal dialog to close,
    // CorePlayer::deferCall) holds this many is dropped.
    static constexpr std::size_t kMaxDeferredCalls = 2048;

    // The stacks calls use: arguments and results, registers, local variables (owned by the player's
    // legacy state). Without them, no call is made.
    void attachCallStacks(LumioScriptStack* action, LumioScriptStack* registers, LumioScriptStack* locals);
    [[nodiscard]] LumioScriptStack* actionStack() const { return actionStack_; }
    [[nodiscard]] LumioScriptStack* registerStack() const { return registerStack_; }
    [[nodiscard]] LumioScriptStack* localVariableStack() const { return localVariableStack_; }
    // Calls a function: the function object given, else the member name of thisObject, else the
    // variable name seen from targetClip, else (empty name) thisObject itself. True only when a
    // script-defined function's body was queued: the caller then runs handleScriptAbort(true).
    bool callFunction(ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name, int32_t argumentCount,
                      bool construct, ScriptObject* functionObject, uint32_t lookupFlags, LegacyCallKind callKind);
    // callFunction, then handleScriptAbort(true) when a body was queued; answers callFunction's answer.
    bool callFunctionAndFlush(ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name,
                              int32_t argumentCount, bool construct, ScriptObject* functionObject,
                              uint32_t lookupFlags, LegacyCallKind callKind);
    // callFunction with the name interned.
    bool callMethodByName(ScriptObject* thisObject, ScriptThread* targetClip, const char* name, int32_t argumentCount,
                          bool construct, ScriptObject* functionObject, uint32_t lookupFlags, LegacyCallKind callKind);
    // Calls broadcaster.broadcastMessage(eventName, arguments...); true when it answered true.
    bool broadcastMessage(ScriptObject& broadcaster, const char* eventName, const ScriptAtom* arguments,
                          int32_t count, bool checkAccess);
    [[nodiscard]] uint16_t recursionLimit() const { return recursionLimit_; }
    // Starts as the player's limit from a movie's ScriptLimits tag, else the default for the player;
    // a tag read while the runtime lives replaces it (PlayerMovieContent).
    void setRecursionLimit(uint16_t limit) { recursionLimit_ = limit; }
    [[nodiscard]] uint16_t activationDepth() const { return activationDepth_; }
    // The context of the innermost script-defined function called (null when none), and its end: the
    // runner of its queued body lets it go, with its registers and local variables.
    [[nodiscard]] LegacyActivation* currentActivation() const { return currentActivation_; }
    void finishActivation();
    // Every context whose queued body nobody will run ends, its list emptied (an abort that discards
    // the pending actions).
    void dropQueuedActivations();
    // Ends the aborted state (the frame loop's abort step, LegacyPlayerState::scriptAbortStep).
    void clearScriptsAborted() { scriptsAborted_ = false; }

    // What the call path asks of the player, with the defaults of a player without debugger, clip
    // events or security marks: whether a modal dialog is open (the player is suspended by a modal
    // operation, whose end replays the deferred calls); busy-waits a random part of the event jitter;
    // the debugger hears of a limit reached (code 1); whether a clip has gone; a clip's construct
    // event, its queued actions run (by default its construct clip actions are queued); the two
    // security marks of the retried member lookup.
    [[nodiscard]] virtual bool modalDialogOpen() const;
    virtual void waitEventJitter();
    virtual void reportScriptLimit(int32_t code) { (void)code; }
    [[nodiscard]] virtual bool clipRemoved(const ScriptThread& clip) const;
    virtual void runConstructEvent(ScriptThread& clip);
    [[nodiscard]] virtual bool retriesLookupWithoutContext(const ScriptObject& object) const;
    [[nodiscard]] virtual bool opensCallsAcrossContexts(const ScriptObject& object) const;

    // ---- Transform objects (natives/LegacyTransform.cpp) ------------------------------------------------
    // What the display layer answers for a clip's Transform: the matrix from the node's space to the
    // pixels of the view its stage shows in (by default, without views, to the stage: the product of
    // the node's and its ancestors' matrices), and the node's bounds on the stage in whole pixels (by
    // default all zeros).
    [[nodiscard]] virtual MATRIX clipConcatenatedMatrix(SObject& node);
    [[nodiscard]] virtual SRECT clipPixelBounds(SObject& node);

    // ---- BitmapData natives (natives/LegacyBitmapDataNatives.cpp) ------------------------------------
    // The supersampling factor draw renders clips with (the display list's anti-aliasing scale; by
    // default 4, the stage's high quality), and the player's note that a legacy bitmap was made (by
    // default nothing).
    [[nodiscard]] virtual int32_t bitmapDrawFactor() const { return 4; }
    virtual void legacyBitmapMade() {}

    // ---- Permission-checked legacy loads (LegacyLoad.cpp) --------------------------------------------

    // Performs a load once its sandbox check allowed it, then hands on the actions it queued.
    void startPermittedLoad(LegacyLoad& load, bool allowed, SecurityContext* context);
    // What the player does for loads, with the defaults of a player without load services: processes
    // the load request (nothing); whether the action runner flagged pending actions meanwhile (no); a
    // NetConnection learns its call was prohibited (its "onStatus" hears the error status).
    virtual void processLoadRequest(LegacyLoad& load, const std::string& url, bool allowed, SecurityContext* context) {
        (void)load;
        (void)url;
        (void)allowed;
        (void)context;
    }
    [[nodiscard]] virtual bool actionsPendingAfterLoad() const { return false; }
    virtual void netConnectionCallProhibited(ScriptObject& connection);

    // ---- The legacy global object and broadcasts (LegacyGlobalObject.cpp, LegacyBroadcaster.cpp) ---

    // The global object of the current security context, built on first use (see getGlobalObject).
    [[nodiscard]] ScriptObject* buildLegacyGlobals();
    // The player lets go of every global object and registered class (its content goes).
    void releaseGlobalObjects();
    // A class from a native constructor: constructor and prototype linked both ways, the prototype an
    // Object, the constructor a Function with the native entry and flags. Answers the constructor.
    // The native constructor is the method of a native class; null when the class is not in the table.
    ScriptObject* newLegacyClass(uint32_t classId, uint32_t methodIndex, ScriptObject** prototypeOut);
    // The same over a dispatcher of its own, which serves construction (the global object's own classes).
    ScriptObject* newClassOf(void (*constructor)(NativeCallRecord*), ScriptObject** prototypeOut);
    // The object's "constructor" and prototype link from the global class of that name (the class is
    // made when the global object is missing); false when there is no such class.
    bool makeInstanceOf(ScriptObject& object, const char* className, bool fromVersion6);
    // The "arguments" Array of a call: "callee", "caller" (null when none) and the arguments in order.
    [[nodiscard]] ScriptObject* buildArgumentsObject(ScriptObject* callee, ScriptObject* caller,
                                                     const ScriptAtom* arguments, int32_t count);
    // Broadcasts to the object a path names in the global object of every security context, in the
    // order the global objects were built; true when a listener answered true. With viewCheck, only
    // the contexts whose view is view take part, and those that show none.
    bool broadcastLegacyMessage(const char* objectPath, const char* eventName, const ScriptAtom* arguments,
                                int32_t count, bool privilegedOnly, bool viewCheck, const void* view);
    // The broadcaster's "broadcastMessage" with the event name and the arguments.
    bool callBroadcastMessage(ScriptObject& broadcaster, ScriptAtom eventName, const ScriptAtom* arguments,
                              int32_t count, bool privilegedOnly);
    // Whether a context may receive broadcasts that need privilege (all, by default), and the view a
    // context's content shows in: by default the display list its root sits in (none without a root).
    [[nodiscard]] virtual bool broadcastAllowed(const SecurityContext* context) const { (void)context; return true; }
    [[nodiscard]] virtual const void* securityContextView(SecurityContext* context);

    // ---- Focus, selection and input (LegacyFocusEvents.cpp, natives/LegacySelectionNatives.cpp,
    // natives/LegacyInputNatives.cpp) --------------------------------------------------------------
    // The keyboard focus lives with the player's stages (the one record the newer script classes read
    // too): the focused node, null without a stage; moving it answers whether a stage took the move.
    [[nodiscard]] SObject* focusedNode() const;
    bool moveFocus(SObject* node);
    // The object last announced to legacy scripts as the focus (held alive until the next one).
    [[nodiscard]] SObject* announcedFocus() const { return announcedFocus_; }
    void setAnnouncedFocus(SObject* node) { announcedFocus_ = node; }
    // The caret of a focused text field and the other end of its selection (character indices); false
    // for a node that shows no text field (the default: there is no text engine to ask).
    virtual bool textFieldSelection(SObject& field, int32_t* caret, int32_t* otherEnd);
    // Selects begin .. end of the field (the field clamps them to its text); nothing by default.
    virtual void setTextFieldSelection(SObject& field, int32_t begin, int32_t end);
    // The variable path ("clip path.variable", dot syntax, newly allocated with systemAlloc) a text field
    // is bound to, and the text field bound to the variable at a path; none by default (no field binds).
    [[nodiscard]] virtual char* textFieldVariablePath(SObject& field);
    [[nodiscard]] virtual SObject* textFieldBoundTo(const char* variablePath);
    // The variable binding of a text field node (made on first ask when make is set); null for a node
    // that shows no legacy field, and by default.
    [[nodiscard]] virtual LegacyTextFieldBinding* textFieldBinding(SObject& field, bool make) {
        (void)field, (void)make;
        return nullptr;
    }
    // The focused bound field kept when it went, for a field made again for its variable.
    [[nodiscard]] LegacyFieldFocusRecord& fieldFocusRecord() { return fieldFocusRecord_; }
    // The display object's own focusability test (a clip that takes the keyboard by its settings);
    // the default answers by the clip's "tabEnabled" property.
    [[nodiscard]] virtual bool passesFocusTest(SObject& node);
    // The platform host's answers for a key's state (down, toggled); no key is ever down here.
    [[nodiscard]] virtual bool isKeyDown(int32_t keyCode) {
        (void)keyCode;
        return false;
    }
    [[nodiscard]] virtual bool isKeyToggled(int32_t keyCode) {
        (void)keyCode;
        return false;
    }
    // A security message of the kind and id (CorePlayer::logSecurityMessage, without arguments).
    virtual void reportSecurityMessage(int32_t kind, int32_t messageId);
    // The platform clipboard takes the text; this platform's clipboard hook does nothing.
    virtual void setClipboardText(const char* text) { (void)text; }
    // Whether the player's query of the page URL reported an error status (no page: no error).
    [[nodiscard]] virtual bool pageUrlQueryFailed() { return false; }

    // ---- Interval timers (natives/IntervalNatives.cpp) -------------------------------------------------

    // Whether code of the caller's context may script content of the target's (the access rule between
    // security contexts); a clear of another content's interval asks it.
    [[nodiscard]] virtual bool canAccessContext(const SecurityContext& caller, const SecurityContext& target);

    // ---- Object natives and global functions (natives/LegacyObjectNatives.cpp, LegacyGlobalNatives.cpp)

    // The current security context's class registry: the name's previous entry (by the current
    // movie's case rule) is removed, then a class function (when given) is registered under it. False
    // without a current security context, which keeps no registry. (LegacyClassBinding.cpp)
    virtual bool registerClass(const char* name, ScriptObject* classFunction);
    // The classes registered by every security context, made on first use.
    [[nodiscard]] LegacyClassRegistry& classRegistry();
    // A display object was placed and its legacy object exists: buttons, text fields and videos are
    // constructed by the global "Button", "TextField" and "Video" when those hold objects; a movie
    // clip by the class registered for its symbol's export name, else it becomes a plain "MovieClip"
    // instance. A clip still in place that no constructor ran for runs its construct event actions
    // and gets its init object's properties.
    void bindPlacedObjectClass(ScriptThread& clip);
    // A legacy movie's timeline placed the clip: it gets its class (bindPlacedObjectClass).
    void legacyClipPlaced(ScriptThread& clip) override;

    // ---- Clip events (LegacyClipEvents.cpp) -----------------------------------------------------------
    // One clip event (a single event bit) at a clip: the clip's own clip actions for it are queued,
    // then, in movies of version 6 and later, a call of its handler when the clip's object or its
    // prototypes handle the event. keyCode is the key of a key-press event (0 for other events). True
    // when a clip action record or the handler answers the event; its queue may still drop the entry
    // (a disabled list, no security context).
    bool handleClipEvent(ScriptThread& clip, uint32_t event, uint8_t keyCode);
    // A clip event of the clip's life (its loader's load, its unload): handleClipEvent; always taken.
    bool legacyClipEvent(ScriptThread& clip, uint32_t event) override;
    // A pointer or key clip event sent to every timeline of the player's content; mouse and key events
    // pass over clips whose content may not hear privileged broadcasts (broadcastAllowed). With runNow,
    // what was queued is handed to the abort handling at once. True when any clip answered the event
    // (handleClipEvent).
    bool broadcastClipEvent(uint32_t event, bool runNow);
    // The next value of the player's legacy random generator: 31 random bits.
    [[nodiscard]] virtual uint32_t nextLegacyRandom();

    // ---- Legacy data and movie loads (natives/LegacyPendingRequest.cpp) -------------------------------

    // Takes a request of the data and movie loaders; URLs of 8192 characters or more are refused. The
    // default hands requests with a level target, and those with a browser window that the sender's
    // navigation rules allow, to the player's request queue (levels load and unload there); data loads
    // into objects, window-less sends and movies into clips have no loading service in this player and
    // are dropped.
    virtual void queueLegacyRequest(std::unique_ptr<LegacyPendingRequest> request);
    // The sandbox and policy-file check of a loader's URL in the context, with the names of the headers
    // it sends: completion runs once with the decision, now or later on the player thread. The default
    // refuses without a context and otherwise asks the policy service.
    virtual void checkLegacyRequestUrl(const std::string& url, SecurityContext* context,
                                       std::optional<std::vector<std::string>> headerNames,
                                       std::function<void(bool allowed)> completion);
    // Whether the running script may script the root movie, which loads into levels and stage changes
    // need; the default applies the access rule between the current context and the root movie's
    // context, and refuses when either is missing.
    [[nodiscard]] virtual bool mayScriptRootMovie();
    // The security context the player gave the root movie; null while none plays (the default).
    [[nodiscard]] virtual SecurityContext* rootMovieContext() { return nullptr; }
    // The bytes loaded and expected of the movie a load target shows (a slash-syntax clip path or a
    // level name); false when no movie is there, which the default answers.
    virtual bool movieLoadProgress(const std::string& target, double* loaded, double* total);

    // ---- External interface (natives/LegacyExternalInterface.cpp) --------------------------------------
    // The player's external-interface data, made on first use. Calls into the container, with the
    // defaults of a player without one: whether the context may script the container (the rule for
    // scripting the hosting page); a call with the text (kind 0 or 1, the two kinds of container call)
    // answers the container's text, false for no answer; whether a container is there (never).
    [[nodiscard]] LegacyExternalCallbacks& externalCallbacks();
    [[nodiscard]] virtual bool mayScriptContainer(const SecurityContext* context);
    virtual bool callExternalContainer(int32_t kind, const std::string& text, std::string* answer) {
        (void)kind, (void)text, (void)answer;
        return false;
    }
    [[nodiscard]] virtual bool externalContainerAvailable() const { return false; }
    // A security violation between two contexts reaches the warning output and the debugger: the
    // message's arguments are the subject (when given), then the two contexts' URLs.
    virtual void reportSecurityViolation(int32_t messageId, const char* subject, const SecurityContext* caller,
                                         const SecurityContext* owner);

    // ---- Legacy Sound (natives/LegacySoundNatives.cpp) --------------------------------------------------
    // The sound transform of a timeline's sounds (null: the player's global one), which the timeline
    // keeps itself. The counter of the ids of the internal timelines sound loads make.
    [[nodiscard]] TimelineSoundTransform& soundTransform(ScriptThread* timeline);
    [[nodiscard]] int32_t nextLoadedSoundId() { return ++loadedSoundIds_; }
    // The player's sound loads, with the defaults of a player without a loader for them: starts
    // loading the URL (permitted for the context) into a new internal timeline of the id, which
    // reports to the Sound object (flags 4352 for a sound played whole, 6400 for a streamed one), false
    // when it could not; the timeline of an id (null while none exists or once it went); the deletion
    // of an id's timeline.
    virtual bool startSoundLoad(ScriptObject& sound, const std::string& url, int32_t flags, int32_t timelineId,
                                SecurityContext* context) {
        (void)sound, (void)url, (void)flags, (void)timelineId, (void)context;
        return false;
    }
    [[nodiscard]] virtual ScriptThread* loadedSoundTimeline(int32_t timelineId) {
        (void)timelineId;
        return nullptr;
    }
    virtual void deleteLoadedSoundTimeline(int32_t timelineId) { (void)timelineId; }

    // ---- Text field style sheets (natives/LegacyTextFieldUtilities.cpp) ---------------------------------
    // The legacy style sheet object a node's text field shows its text through (null: the node shows
    // no legacy text field, or its field has no sheet); the field's text formatted again through its
    // sheet (its HTML text, or its pending HTML text, imported again). By default both go through the
    // field's legacy object and engine (natives/LegacyTextFieldRecord.cpp).
    [[nodiscard]] virtual ScriptObject* textFieldStyleSheet(SObject& node);
    virtual void reformatTextField(SObject& node);

    // ---- Legacy text fields (natives/LegacyTextFieldNatives.cpp, natives/LegacyTextExtent.cpp) ---------
    // The text engine of a node's field: null for a node that shows none, as in a player without
    // classic text fields (the default). The fonts a stand-alone engine measures device text with
    // (none by default). The family names of the platform's installed fonts (none by default), and
    // whether the player hides device fonts from content of the context (never by default).
    [[nodiscard]] virtual classic::RichEdit* textFieldEngine(SObject& node) {
        (void)node;
        return nullptr;
    }
    [[nodiscard]] virtual classic::DeviceFontProvider* deviceFontProvider() { return nullptr; }
    // The rendering settings of a node's field (anti-aliasing, grid fit, thickness, sharpness), which
    // scripts change; null without a field (the default).
    [[nodiscard]] virtual classic::TextRenderSettings* textFieldRenderSettings(SObject& node) {
        (void)node;
        return nullptr;
    }
    [[nodiscard]] virtual std::vector<std::string> deviceFontFamilies() { return {}; }
    [[nodiscard]] virtual bool deviceFontsHidden(const SecurityContext* context) {
        (void)context;
        return false;
    }

    // ---- Stage and environment (natives/LegacyStageNatives.cpp, natives/LegacyImeNatives.cpp) --------
    // What the Stage, IME and redraw-outline natives ask beyond the player's stages, with the defaults
    // of a platform that adds nothing: the stage view's input method editor (null: no view, which
    // answers false and "UNKNOWN"); whether the platform lets content outline redrawn regions (yes);
    // whether the display surface offers a hardware surface (no).
    [[nodiscard]] virtual LegacyImeHost* imeHost() { return nullptr; }
    [[nodiscard]] virtual bool redrawRegionsAllowed() const { return true; }
    [[nodiscard]] virtual bool hardwareSurfaceAvailable() const { return false; }

    // ---- MovieClip natives (natives/LegacyMovieClipNatives.cpp) ---------------------------------------
    // The pointer drags a clip's node, its centre under the pointer with lockCenter, kept inside the
    // limits (stage pixels) when they are given; the defaults, those of a player without a pointer,
    // start and stop nothing.
    struct ClipDragLimits {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };
    virtual void startClipDrag(SObject& node, bool lockCenter, const std::optional<ClipDragLimits>& limits) {
        (void)node, (void)lockCenter, (void)limits;
    }
    virtual void stopClipDrag() {}

    // ---- Video sources (natives/LegacyVideoNatives.cpp) ------------------------------------------------
    // A legacy Video's attachVideo: the player links the node to the video source of source (a net
    // stream's, or the camera the value stands for), first letting go of the one linked before, and
    // does nothing when source has none or is the one linked; a null source lets go of the linked one.
    // newerContent: the calling content is of version 8 or later. Legacy net stream and camera objects
    // do not exist yet, so by default nothing is linked.
    virtual void attachVideoSource(SObject& videoNode, ScriptObject* source, bool newerContent) {
        (void)videoNode, (void)source, (void)newerContent;
    }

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
    std::unique_ptr<LegacyBoundVariables> boundVariables_;
    // The XML sockets, made on first use.
    std::unique_ptr<LegacyXmlSockets> xmlSockets_;
    // The live shared objects, made on first use.
    std::unique_ptr<LegacySharedObjectList> sharedObjects_;
    // Player services.
    bool debuggerHold_ = false;
    bool actionManagerActive_ = false;
    bool buildingGlobalObject_ = false;
    // Counted holds on the movies' handles, which name no movie once it is gone.
    RefCountedBlock* currentMovie_ = nullptr;
    RefCountedBlock* codeMovie_ = nullptr;
    // Native functions.
    std::unordered_map<uint32_t, int32_t> nativeClassCache_;
    int32_t nativeCallDepth_ = 0;
    // Function calls.
    LumioScriptStack* actionStack_ = nullptr;
    LumioScriptStack* registerStack_ = nullptr;
    LumioScriptStack* localVariableStack_ = nullptr;
    uint16_t recursionLimit_;
    uint16_t activationDepth_ = 0;
    LegacyActivation* currentActivation_ = nullptr;
    pelgc::GCRoot currentActivationRoot_;
    SObject* announcedFocus_ = nullptr;
    pelgc::GCRoot announcedFocusRoot_;
    LegacyFieldFocusRecord fieldFocusRecord_;
    pelgc::GCRoot fieldFocusParentRoot_;
    // The global objects, one per security context.
    std::unique_ptr<LegacyGlobalObjects> globalObjects_;
    // The classes registered for exported symbols, per security context.
    std::unique_ptr<LegacyClassRegistry> classRegistry_;
    // The interned names.
    std::unique_ptr<LegacyNameTable> nameTable_;
    std::unique_ptr<LegacyExternalCallbacks> externalCallbacks_;
    TimelineSoundTransform globalSoundTransform_;
    int32_t loadedSoundIds_ = 0;

    // Links a constructor and its "prototype" both ways, the prototype an Object.
    ScriptObject* linkLegacyClass(ScriptObject& classObject, ScriptObject** prototypeOut);

    friend class LegacyCallSteps;
};

// The index of a movie's compatibility record for its LMV version.
[[nodiscard]] int32_t compatibilityIndex(int32_t lmvVersion);

}  // namespace lumio
