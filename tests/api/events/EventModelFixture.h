#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gc/GCObserver.h"
#include "player/core/PlayerTelemetry.h"
#include "api/events/DisplayAccess.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "net/security/SecurityContextTable.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/support/EngineFixture.h"
#include "tests/player/support/EngineScriptCompiler.h"
#include "vm/core/ScriptException.h"
#include "vm/core/StringUtf8Buffer.h"

namespace lumio::testing {

// A display list made of plain dispatchers: each registered object is a display object with a parent,
// a security context and flags; stages, loader infos, windows and frame labels are marked by kind.
class FakeDisplay final : public DisplayAccess {
public:
    enum class Kind { kDisplayObject, kStage, kLoaderInfo, kNativeWindow, kFrameLabel, kLoader };

    // All pointers here are borrowed; registering an object does not keep it alive.
    struct Node {
        Kind kind = Kind::kDisplayObject;
        vexcore::ScriptObject* parent = nullptr;
        SecurityContext* context = nullptr;
        // Tests set this flag directly through node().
        bool boundary = false;
        // In the order of registration, which is also the order of childAt's indexes.
        std::vector<vexcore::ScriptObject*> children;
        // Loaders: the uncaughtErrorEvents dispatcher and the level out from them.
        vexcore::EventDispatcherObject* uncaughtErrorEvents = nullptr;
        // Has meaning only while hasEnclosing is true.
        LoaderLevel enclosing;
        bool hasEnclosing = false;
    };

    // Add parents before children and each object once. An unknown parent gets a default entry
    // with no context of its own, and a second add of the same object lists it among its parent's
    // children again. The returned reference stays valid through later adds, because std::map does
    // not move its elements.
    Node& add(vexcore::ScriptObject* object, Kind kind, vexcore::ScriptObject* parent, SecurityContext* context) {
        Node& node = nodes_[object];
        node.kind = kind;
        node.parent = parent;
        node.context = context;
        if (parent != nullptr) nodes_[parent].children.push_back(object);
        return node;
    }
    // Throws std::out_of_range for an object that was not added, so a test's mistake shows at
    // once.
    Node& node(vexcore::ScriptObject* object) { return nodes_.at(object); }
    void setMovieLevel(const LoaderLevel& level) { movieLevel_ = level; }

    // The kind queries accept any pointer and answer false for an unregistered one, such as an
    // application object. A stage counts as a display object as well; the remaining kinds do not.
    bool isDisplayObject(vexcore::ScriptObject* object) override {
        const Node* node = find(object);
        return node != nullptr && (node->kind == Kind::kDisplayObject || node->kind == Kind::kStage);
    }
    bool isStage(vexcore::ScriptObject* object) override { return is(object, Kind::kStage); }
    bool isLoaderInfo(vexcore::ScriptObject* object) override { return is(object, Kind::kLoaderInfo); }
    bool isNativeWindow(vexcore::ScriptObject* object) override { return is(object, Kind::kNativeWindow); }
    bool isFrameLabel(vexcore::ScriptObject* object) override { return is(object, Kind::kFrameLabel); }
    // Null means the top of a chain. The object must be registered, as for the other lookups that
    // use at(), or the call throws.
    vexcore::ScriptObject* parentOf(vexcore::ScriptObject* object) override { return nodes_.at(object).parent; }
    vexcore::ScriptObject* stageOf(vexcore::ScriptObject* object) override {
        // The walk begins at the object itself, so a stage is its own stage. An object whose
        // ancestors include no stage is off stage and gives null.
        for (vexcore::ScriptObject* at = object; at != nullptr; at = nodes_.at(at).parent) {
            if (isStage(at)) return at;
        }
        return nullptr;
    }
    SecurityContext* securityContextOf(vexcore::ScriptObject* object) override { return nodes_.at(object).context; }
    bool isChainBoundary(vexcore::ScriptObject* object) override { return nodes_.at(object).boundary; }
    // There is no real display list behind the fake, so the answer is null even for objects on a
    // stage.
    DisplayList* displayListOf(vexcore::ScriptObject*) override { return nullptr; }
    void countInputListeners(DisplayList&, bool, int32_t) override {}
    int32_t childCount(vexcore::ScriptObject* object) override {
        return static_cast<int32_t>(nodes_.at(object).children.size());
    }
    vexcore::ScriptObject* childAt(vexcore::ScriptObject* object, int32_t index) override {
        // A negative index turns into a huge unsigned one, so at() throws for it just as it does
        // for an index past the end.
        return nodes_.at(object).children.at(static_cast<std::size_t>(index));
    }
    // One level serves for every player. It is written to the result even when the answer is
    // false, which is the case until setMovieLevel supplies one with a loaderInfo.
    bool levelOfMovie(ScriptPlayer*, LoaderLevel& level) override {
        level = movieLevel_;
        return movieLevel_.loaderInfo != nullptr;
    }
    bool enclosingLevel(vexcore::ScriptObject* loader, LoaderLevel& level) override {
        const Node& node = nodes_.at(loader);
        // The caller's level is left untouched when there is nothing further out.
        if (!node.hasEnclosing) return false;
        level = node.enclosing;
        return true;
    }
    vexcore::EventDispatcherObject* uncaughtErrorEventsOf(vexcore::ScriptObject* object) override {
        const Node* node = find(object);
        return node != nullptr ? node->uncaughtErrorEvents : nullptr;
    }

private:
    // Looks up without inserting; operator[] would register every object that is merely asked
    // about.
    const Node* find(vexcore::ScriptObject* object) const {
        const auto found = nodes_.find(object);
        return found != nodes_.end() ? &found->second : nullptr;
    }
    bool is(vexcore::ScriptObject* object, Kind kind) const {
        const Node* node = find(object);
        return node != nullptr && node->kind == kind;
    }

    std::map<vexcore::ScriptObject*, Node> nodes_;
    LoaderLevel movieLevel_;
};

// Telemetry that records its spans as "+name" and "-name".
class SpanRecorder final : public PlayerTelemetry {
public:
    bool isActive() const override { return true; }
    // Always false, even between beginSpan and endSpan; the recorder tracks no nesting, only the
    // sequence of calls.
    bool isSpanOpen() const override { return false; }
    void tick() override {}
    // The name is copied, since a string_view does not own its text.
    void beginSpan(std::string_view name) override { spans.push_back("+" + std::string(name)); }
    void endSpan(std::string_view name) override { spans.push_back("-" + std::string(name)); }
    void writeMarker(std::string_view) override {}
    void writeMetric(std::string_view, int64_t) override {}
    void writeMetric(std::string_view, std::string_view) override {}
    void writeFlag(std::string_view, bool) override {}

    std::vector<std::string> spans;
};

// Player services that record what the event model asks of them.
class RecordingHost final : public EventHost, private pelgc::GCObserver {
public:
    // The same core serves both bases: the event host works on it, and its collector reports
    // finished sweeps to this object.
    explicit RecordingHost(vexcore::VmCore& core) : EventHost(core), GCObserver(core.gc()) {}

    bool acceptsScriptEvents() const override { return accepting; }
    uint16_t maxDispatchDepth() const override { return depth; }
    // Grows by one with each postsweep call from the collector, counted from the creation of this
    // host.
    uint32_t collectionCount() const override { return collections_; }
    void refreshTimer() override {}
    void requestUpdateAfterEvent() override { calls.push_back("requestUpdateAfterEvent"); }
    void answerUpdateAfterEvent() override { calls.push_back("answerUpdateAfterEvent"); }
    void requestQuit() override { calls.push_back("requestQuit"); }
    bool samplerRunning() const override { return sampler; }
    bool debuggerAttached() const override { return debugger; }
    PlayerTelemetry* telemetry() const override { return spans; }
    int32_t rootContentVersion() const override { return contentVersion; }
    // Only the mark from callingMark gives callingContext. Any other context, null included, gives
    // callerContext, so one assignment changes the sandbox of all running code.
    SecurityContext* securityContextOf(const vexcore::CodeContext* context) const override {
        return context != nullptr && context == callingMark() ? callingContext : callerContext;
    }
    // When a test sets callingContext, the mark returned here leads back to it through
    // securityContextOf. Otherwise the base class answers as usual.
    const vexcore::CodeContext* callingCodeContext() const override {
        return callingContext != nullptr ? callingMark() : EventHost::callingCodeContext();
    }
    ScriptPlayer* movieOf(const vexcore::CodeContext*) const override { return nullptr; }
    vexcore::ScriptObject* nativeApplication() const override { return application; }
    DisplayAccess* display() override { return displayAccess; }
    ImeCompositionView* imeViewOf(DisplayList*) override { return imeView; }
    void addBroadcastListener(BroadcastList list, DisplayList*, vexcore::EventDispatcherObject& dispatcher) override {
        // The list is logged as its enum number, for example "add 0" for the enumerator with value
        // 0; the dispatcher is not part of the text.
        calls.push_back("add " + std::to_string(static_cast<int>(list)));
        // The check is needed because calling an empty std::function throws. The registration is
        // already in calls when the callback runs.
        if (onBroadcastAdd) onBroadcastAdd(dispatcher);
    }
    void removeBroadcastListener(BroadcastList list, DisplayList*, vexcore::EventDispatcherObject&) override {
        calls.push_back("remove " + std::to_string(static_cast<int>(list)));
    }
    void addRenderListener(DisplayList&, vexcore::EventDispatcherObject&, SecurityContext*) override {}
    void removeRenderListener(DisplayList&, vexcore::EventDispatcherObject&) override {}
    void addAllCompleteListener(vexcore::EventDispatcherObject&) override { calls.push_back("allComplete"); }
    void consoleWriteLine(vexcore::String* line) override { console.push_back(text(line)); }

    static std::string text(const vexcore::String* line) {
        // The length is passed along with the data, so zero characters inside the text are kept,
        // and the result is a copy that outlives the buffer.
        vexcore::StringUtf8Buffer bytes(line);
        return {bytes.data(), static_cast<std::size_t>(bytes.length())};
    }

    // These fields are the host's answers and may be changed in the middle of a test; the next
    // query sees the new value.
    bool accepting = true;
    uint16_t depth = 256;
    bool debugger = false;
    bool sampler = false;
    // Null in a new host; runModel sets it to sandboxA before any script runs.
    SecurityContext* callerContext = nullptr;
    // When set, the context of the movie code past the running API code (callerContext's).
    SecurityContext* callingContext = nullptr;
    vexcore::ScriptObject* application = nullptr;
    DisplayAccess* displayAccess = nullptr;
    ImeCompositionView* imeView = nullptr;
    SpanRecorder* spans = nullptr;
    int32_t contentVersion = 0;
    // Runs native code inside a listener: a listener that registers for a broadcast event calls it.
    std::function<void(vexcore::EventDispatcherObject&)> onBroadcastAdd;
    std::vector<std::string> calls;
    std::vector<std::string> console;
    std::vector<std::string> uncaught;

private:
    // Stands for the calling movie code's context; never read.
    const vexcore::CodeContext* callingMark() const {
        // The address of this host's own member cannot coincide with that of a real code context,
        // so comparing pointers is enough to recognise it.
        return reinterpret_cast<const vexcore::CodeContext*>(&callingContext);
    }
    void printUncaughtException(vexcore::ScriptException* exception) override {
        // Keeps the exception's value as text, so that tests can compare it after the exception
        // itself is gone.
        uncaught.push_back(text(core().atomToString(exception->value())));
    }
    void postsweep() override { ++collections_; }

    uint32_t collections_ = 0;
};

// Runs a test body in an engine core whose events reach a recording host, after the helper script below
// (plus the test's own public definitions, in the same unnamed package) has run: `log` collects what listeners record, `recorder(name, stop)`
// makes a listener that logs "name@phase" and then calls the stop method named by stop (or none);
// `newDispatcher()` makes a dispatcher that the script keeps alive (the fake display list holds only
// raw pointers).
class EventModelFixture : public EngineFixture {
protected:
    using ModelBody = std::function<void(EngineCore&, RecordingHost&, vexcore::ScriptObject& global)>;

    // The package brace is left open on purpose: runModel appends the test's source and then the
    // closing brace.
    static constexpr const char* kHelpers = R"(
package {
import lumio.events.*;
public var log:Array = [];
public function recorder(name:String, stop:String = ""):Function {
  return function(event:Event):void {
    log.push(name + "@" + event.eventPhase);
    if (stop != "") event[stop]();
  };
}
public var kept:Array = [];
public function newDispatcher():EventDispatcher {
  var dispatcher:EventDispatcher = new EventDispatcher();
  kept.push(dispatcher);
  return dispatcher;
}
public function logText():String { var text:String = log.join(" "); log = []; return text; }
)";

    void runModel(const std::string& source, const ModelBody& body) {
        const std::vector<uint8_t> block = compileAgainstEngine(std::string(kHelpers) + source + "\n}\n");
        // An error that ends the run comes back as text, and the check after the call makes it a
        // test failure.
        const std::string error = runInEngine([&](EngineCore& core, vexcore::Toplevel& toplevel, vexcore::ScriptEnv&) {
            // Lives only as long as this run, so whatever a body sets on the host is gone before
            // the next runModel.
            RecordingHost host(core);
            host.callerContext = &sandboxA;
            vexcore::ScriptObject* global =
                core.prepareBlock(block.data(), block.size(), &toplevel, nullptr, context_.get())->initGlobal();
            // Must be stored before the body runs, because call reaches the script through these
            // two. They are not cleared afterwards, so the script helpers may be used only from
            // within a body.
            toplevel_ = &toplevel;
            global_ = global;
            body(core, host, *global);
        });
        EXPECT_EQ(error, "");
    }

    // Calls a public function of the script with the arguments.
    vexcore::Atom call(const char* name, std::initializer_list<vexcore::Atom> arguments) {
        const vexcore::Atom function =
            toplevel_->getPublicProperty(global_->toAtom(), core_->internConstantStringLatin1(name));
        // EXPECT_TRUE records the failure but does not leave the function, hence the separate
        // return before the atom is used as an object.
        EXPECT_TRUE(vexcore::isObjectAtom(function)) << name << " is no function";
        if (!vexcore::isObjectAtom(function)) return vexcore::kUndefinedAtom;
        // Slot 0 holds the receiver, which the count leaves out: with one argument argv has two
        // entries and the count passed is 1.
        std::vector<vexcore::Atom> argv{global_->toAtom()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return vexcore::atomObject(function)->call(static_cast<int32_t>(arguments.size()), argv.data());
    }
    vexcore::Atom string(const char* text) { return vexcore::stringAtom(core_->internStringLatin1(text)); }
    // The same text as string() gives, but as a plain String pointer for native calls such as
    // addEventListener, not as an atom for script calls.
    vexcore::String* type(const char* text) { return core_->internStringLatin1(text); }
    vexcore::EventDispatcherObject* newDispatcher() {
        // The cast relies on the script function's declared return type, EventDispatcher.
        return static_cast<vexcore::EventDispatcherObject*>(vexcore::atomObject(call("newDispatcher", {})));
    }
    // The stop name must be a method of the event without parameters; with an empty one the
    // listener only logs.
    vexcore::ScriptObject* recorder(const char* name, const char* stop = "") {
        return vexcore::atomObject(call("recorder", {string(name), string(stop)}));
    }
    // The script function replaces the log with an empty array, so each check sees only what was
    // recorded since the previous one.
    std::string logText() { return text(core_->atomToString(call("logText", {}))); }

    // Two remote sandboxes of different hosts, which may not access each other.
    SecurityContext& remoteContext(const char* url) {
        return *securityTable.contextForURL(UrlResolution(url), 9, true, SecurityContextTable::kUseNetwork);
    }
    // The player's security answers, with the reports meant for a debugger written down.
    SecurityTestHost securityHost;
    // Declaration order matters from here on: the table takes the host by reference, and the two
    // sandboxes are looked up in the table while the fixture is being constructed.
    SecurityContextTable securityTable{securityHost};
    SecurityContext& sandboxA = remoteContext("http://a.lan/m.lmv");
    SecurityContext& sandboxB = remoteContext("http://b.lan/m.lmv");
    vexcore::Toplevel* toplevel_ = nullptr;
    vexcore::ScriptObject* global_ = nullptr;
};

}  // namespace lumio::testing
