#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "player/core/ByteOutputBuffer.h"
#include "player/core/DebuggerConnectSettings.h"
#include "player/debugger/DebugAgent.h"
#include "player/debugger/DebuggerProtocol.h"
#include "player/debugger/PlayerDebuggerAgent.h"
#include "player/debugger/RemoteDebugger.h"

namespace lumio {

class ASyncManager;
class BackgroundJobHold;
class CorePlayer;
class PlayerScriptDebugger;
class PlayerVmCore;
class ScriptAtom;
class ScriptObject;
class ScriptThread;

// The player's agent towards the remote debugging tool: arms a session when the movie enables
// debugging, connects (out to the tool, or by listening for it), handshakes, batches what goes out,
// drains what came in at every frame, and serves the tool while the player is halted. It is the
// script debugger's agent.
//
// The main player's debugger owns the session; a worker player's debugger is an isolate that joins
// the main one's connection through the process's agent. Its messages reach the tool only when the
// tool had asked for concurrent debugging as it joined; otherwise it is as if no session were up.
class PlayerDebugger final : public DebugAgent {
public:
    // A listening wait lasts this many seconds before the session is given up.
    static constexpr int32_t kListenSeconds = 60;
    // Retries of the configured host after a failed first attempt.
    static constexpr int32_t kHostRetries = 3;

    // contentVersion and movieUrl describe the root movie in the handshake. The debugger joins agent as
    // its main isolate, or as a worker's.
    enum class Isolate : uint8_t { kMain, kWorker };
    PlayerDebugger(PlayerDebuggerAgent& agent, uint32_t contentVersion, std::string movieUrl,
                   Isolate isolate = Isolate::kMain);
    ~PlayerDebugger() override;

    [[nodiscard]] uint32_t isolateId() const { return isolateId_; }
    // Whether the tool knows of this isolate: the main one always, a worker once it introduced itself
    // (until its session ends). Read on the connection's thread too.
    [[nodiscard]] bool joinedTool() const { return joinedTool_.load(); }
    // Where the connection's thread queues what this isolate hears: the tool's requests while it is the
    // active one, and the connection's end (the main isolate also hears the connection's result, the
    // end-of-frame confirmations and the exit request).
    [[nodiscard]] DebuggerSocketEventQueue& socketEvents() { return events_; }
    // Writes an option the tool set (or stored for isolates joining later).
    void applyOption(const std::string& name, const std::string& value);

    // The player's VM and its script debugger, which answer the tool's questions about values.
    void attachScript(PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        core_ = &core;
        scriptDebugger_ = &debugger;
    }

    // From now on a frame held for the tool's confirmation counts as background work of player, so
    // that a host on a virtual clock waits for the answer before its next frame instead of skipping
    // frames while it travels.
    void holdFramesWith(ASyncManager& manager, const CorePlayer& player);

    // The movie's debugging password, given each time a debugger tag is read: the next attempt tries the
    // configured host again, and a new password arms the session and, when debugging is permitted,
    // makes a connection attempt with the settings. A session that ended for good is not armed again.
    void setPassword(std::string_view password, bool debuggingPermitted, const DebuggerConnectSettings& settings);
    [[nodiscard]] bool hasPassword() const { return hasPassword_; }
    // A connection attempt: listening, or the configured host with its retries (when a debugger tag was
    // read since the last attempt); then, unless the settings say not to show it, the user is asked for
    // hosts, one after another, until one connects or the prompt gives nothing (one prompt at a time in
    // the process). After the first attempt, one whose settings say not to show the prompt does nothing;
    // after a session ended for good, none does anything.
    bool tryConnect(const DebuggerConnectSettings& settings);
    // Where the main isolate asks the user for the tool's host; none: no host is asked for.
    using HostPrompt = std::function<std::optional<std::string>()>;
    void setHostPrompt(HostPrompt prompt) { hostPrompt_ = std::move(prompt); }
    // The host's prompt as a main player asks it: an answer becomes the machine of store's settings, with
    // localhost off; the settings are written back either way. An empty answer is none.
    [[nodiscard]] static std::optional<std::string> askForHost(SettingsManager& store);
    // A worker armed before the main isolate's session came up joins it once it is up (the worker's
    // frames ask); true when it joined now.
    bool joinLateSession();
    // One connection attempt of the main isolate (which hears the result), given up at the deadline.
    bool connectToHost(const std::string& host, uint16_t port,
                       RemoteDebugger::Clock::time_point deadline = RemoteDebugger::connectDeadline());
    // Listens for the tool: as soon as the port listens, an alert shows the full count and counts the
    // seconds left down until the tool comes, the user cancels or the time runs out (then the user hears
    // that no session came).
    bool acceptLocal(const std::string& host, uint16_t port);
    // The length of one second of the listening count-down (shorter in tests).
    void setListenTick(std::chrono::milliseconds tick) { listenTick_ = tick; }

    // Handles every queued socket event; true when there was one.
    bool processSocketEvents();
    // One turn of the halted player's loop: a short wait for a socket event, then the queued events.
    void waitAndProcess();
    // The start of a frame: handles what came in, and has the command player's main view drawn again
    // when a prompted host failed to connect since the last frame (the prompt covered the view); true
    // when the frame is to be skipped (the tool has not answered the last end-of-frame message).
    bool onFrame();
    // The end of a frame: what waits in the batch goes out; when something was sent, the tool is asked to
    // confirm (the main isolate's frames only).
    void sendProcessTag();
    // Ends the session. Unless keepArmed (a connection that failed), it ended for good: the tool hung up
    // or asked to exit, so the password is forgotten and no attempt is made again.
    void disconnect(bool keepArmed);
    void onPlayerExit(bool closeConnection);

    [[nodiscard]] bool suspendRequested() const { return suspendRequested_; }
    [[nodiscard]] int32_t breakReason() const { return breakReason_; }
    // Whether the tool's exit request asked the application to end too; answered once.
    [[nodiscard]] bool takeTerminateRequest() { return std::exchange(terminateRequested_, false); }

    // ---- Movies (PlayerDebuggerMovies.cpp) ----
    // A code block of movie (an identity the caller keeps stable while the movie lives) is about to
    // announce its source files: they are the movie's scripts. A movie seen for the first time joins
    // the list of debuggable movies, whose positions are the protocol's movie indexes.
    void noteMovieBlock(const void* movie, std::string_view url);
    // The movie goes: the tool is told to forget its scripts and their breakpoints.
    void onMovieUnloaded(const void* movie);

    // ---- Menu (PlayerDebuggerMenu.cpp) ----
    // What the menu requests drive and the menu state shows: the root timeline, null while there is none.
    void setRootTimelineSource(std::function<ScriptThread*()> source) { rootTimeline_ = std::move(source); }
    // The player whose main stage the zoom requests change and whose root movie the rewind and frame
    // steps move (the view is drawn again), and whose main view a failed prompted host has drawn again;
    // without one these change nothing.
    void setCommandPlayer(CorePlayer* player) { commandPlayer_ = player; }

    // ---- Legacy objects and the focus object (PlayerDebuggerObjects.cpp) ----
    // A legacy object was made (a clip's own object too): it gets a debugger id for its life, by which
    // the tool names it, and the tool hears of it unless squelched.
    void legacyObjectCreated(ScriptObject& object);
    // A legacy object goes (a clip's own object goes when its clip's timeline ends): its id
    // names nothing from now on (nor the focus object, when it was that), and the tool hears of it
    // unless squelched. Told again of the same object, it does nothing.
    void legacyObjectGone(ScriptObject& object);
    // A legacy native made a known object an instance of its class: while legacy content runs and
    // nothing is squelched, the tool hears every getter-backed property of the object and its
    // prototypes, read through its getter on the object (a property hidden from content older than 8
    // is sent as undefined to such content, its getter not called). A getter that builds the same
    // object again while it is reported reports nothing more.
    void legacyInstanceBuilt(ScriptObject& object);
    // The legacy object the id names; null for none.
    [[nodiscard]] ScriptObject* legacyObject(uint64_t id) const;
    // The debugger id of a legacy object; 0 for one made before this debugger.
    [[nodiscard]] uint64_t legacyObjectId(ScriptObject* object) const;
    // A variable of a legacy object the tool knows was assigned (messages 10 for a string, 28 for any
    // other value) or deleted (message 11); nothing while squelched, but for "$version"'s value.
    void legacyVariableChanged(ScriptObject& object, const ScriptAtom& name, const ScriptAtom& value, uint16_t flags);
    void legacyVariableDeleted(ScriptObject& object, const ScriptAtom& name);

    // ---- Reports to the tool ----
    // A line of trace output.
    void sendTrace(std::string_view text);
    // A console error line: sent only while the tool asked for them ("console_errors"), and then a
    // fault.
    void sendConsoleError(std::string_view text);
    // The script time limit was reached.
    void reportScriptStuck();

    // ---- DebugAgent ----
    // A worker's session is up only when the tool debugged isolates concurrently as it joined.
    [[nodiscard]] bool isConnected() const override {
        return connected_ && remote_.state() == RemoteDebugger::kStateConnected && joinedTool();
    }
    void sendMessage(Message kind, std::string_view text, const ByteOutputBuffer& records) override;
    void sendStack(int32_t frameCount, const ByteOutputBuffer& frames) override;
    void announceSources(const ByteOutputBuffer& sources) override;
    void acknowledge() override {}
    [[nodiscard]] bool hasPendingRequests() const override { return isConnected(); }
    void serveUntilResumed() override;
    void poll() override { (void)processSocketEvents(); }
    [[nodiscard]] int32_t state() const override { return suspendRequested_ ? kStateSuspend : 0; }
    [[nodiscard]] bool mayContinue() override { return !suspendRequested_; }
    void notifySuspended() override { halted_ = true; }
    [[nodiscard]] bool playerHalted() const override { return halted_; }
    void setPlayerHalted(bool halted) override { halted_ = halted; }
    [[nodiscard]] vexcore::Atom convertTypedValue(std::string_view text, std::string_view type) override;

private:
    void handleSocketEvent(DebuggerSocketEvent& event);
    void handleRequest(const DebuggerFrame& frame);
    // A connection is up for this isolate: what a fresh session does first.
    bool joinSession();
    // The hosts the prompt answers, each tried until one connects.
    void connectToPromptedHosts();
    void sendHandshake();
    // Sends what outgoing holds as one batch (dropped while unconnected) and empties it.
    void flush();
    void resume(int32_t stepMode);
    // Lets a frame held for the tool's confirmation go (when frames are held at all).
    void releaseFrameHold();
    // The main isolate closes the connection; the workers hear of the end.
    void closeMainConnection();
    // A breakpoint location: the script's module number and the line.
    struct DebuggerLocation {
        uint32_t module;
        uint32_t line;
        auto operator<=>(const DebuggerLocation&) const = default;
    };
    // The location of a breakpoint request: one narrow key, or module and line in wide mode.
    [[nodiscard]] DebuggerLocation readLocation(const std::vector<uint8_t>& body) const;
    void putLocation(ByteOutputBuffer& out, DebuggerLocation location) const;
    void sendOption(const std::string& name);
    [[nodiscard]] bool* booleanOption(std::string_view name);
    // After a fault was reported: with "break_on_fault" (and no evaluation for the tool running) the
    // break reason becomes a fault and a stop is asked for; a fault that counts stops at once.
    void applyFaultRule(bool countsAsFault);
    // The requests about script values, watches, calls and operators, answered by the script debugger.
    void handleScriptRequest(DebuggerRequest request, const std::vector<DebuggerField>& in);
    // Requests 0 to 9: the view (which this player does not zoom), quality, and the root timeline.
    void handleMenuRequest(DebuggerRequest request);
    // Message 0 when the menu masks differ from the last ones sent.
    void sendMenuState();
    // Request 14: the object becomes the focus object and every property it has is sent again.
    void setFocusObject(uint64_t id);
    // Request 12: a built-in clip property of the focus object, as the root movie's content sets it.
    void setFocusProperty(uint32_t index, std::string_view text, std::string_view type);
    // Messages 1 for the focus object's built-in clip properties that differ from the ones last sent.
    void sendFocusProperties();
    // The text message 1 carries for a property value (an object's or a clip's debugger id, 0 for one
    // the tool does not know); none for undefined, sent as the runtime's text for it.
    [[nodiscard]] std::optional<std::string> focusValueText(ScriptObject& focus, uint32_t index) const;
    // After the tool set a variable: its new value (messages 10 or 28), unless squelched.
    void sendVariableValue(vexcore::Atom id, const std::string& name);
    // Message 42's entries: every movie for index 0xFFFF, else the one at index (an empty entry past
    // the list).
    void sendMovieInformation(uint32_t index);
    // Messages 21 and 22: the tool forgets the movie's scripts and their breakpoints.
    struct DebuggableMovie;
    void tellMovieGone(const DebuggableMovie& movie);
    // Messages 20 (with total, the movie's scripts in all) and 14 for scripts of the movie at index.
    void putMovieScripts(std::size_t index, std::size_t total, const std::vector<std::pair<uint32_t, std::string>>& scripts);
    void putMovieEntry(ByteOutputBuffer& out, uint32_t index) const;

    PlayerDebuggerAgent& agent_;
    RemoteDebugger& remote_;
    const bool main_;
    std::atomic<bool> joinedTool_;
    uint32_t isolateId_ = 0;
    uint32_t contentVersion_;
    std::string movieUrl_;
    std::string password_;
    bool hasPassword_ = false;
    // A debugger tag was read since the last attempt: the next one tries the configured host.
    bool connectPending_ = false;
    // A host the user answered did not connect: the next frame draws the view again.
    bool viewRefreshPending_ = false;
    std::chrono::milliseconds listenTick_ = std::chrono::seconds(1);
    bool attempted_ = false;
    bool ended_ = false;
    DebuggerSocketEventQueue events_;
    // Open from an end-of-frame message until the connection's thread queues what came next (null
    // unless holdFramesWith was called).
    std::unique_ptr<BackgroundJobHold> frameHold_;
    ByteOutputBuffer outgoing_;
    PlayerVmCore* core_ = nullptr;
    PlayerScriptDebugger* scriptDebugger_ = nullptr;
    bool connected_ = false;
    bool halted_ = false;
    bool squelch_ = true;
    bool waitingForTagProcessed_ = false;
    bool sentSomething_ = false;
    bool suspendRequested_ = false;
    bool terminateRequested_ = false;
    // While a request of the tool runs script code (a setter), faults do not stop the player.
    bool evaluating_ = false;
    // A movie the tool can debug: the identity its owner gave (null once it went), the id the tool
    // knows it by, its address, and its scripts (id and name).
    struct DebuggableMovie {
        const void* identity;
        uint64_t id;
        std::string url;
        std::vector<std::pair<uint32_t, std::string>> scripts;
    };
    std::vector<DebuggableMovie> movies_;
    // The debugger ids of the legacy objects made while this debugger lives (an object's own id field
    // is not used: the global object's is fixed, and objects of an earlier player's VM keep theirs), the
    // next id to give, the focus object (null: none) and the text of each of its built-in clip
    // properties last sent (none: undefined).
    std::unordered_map<ScriptObject*, uint64_t> legacyObjects_;
    uint64_t nextLegacyObjectId_ = 1;
    // The objects whose getter-backed properties are being reported now.
    std::set<ScriptObject*> reportingInstances_;
    ScriptObject* focusObject_ = nullptr;
    static constexpr std::size_t kFocusPropertyCount = 22;
    std::array<std::optional<std::string>, kFocusPropertyCount> focusValues_;
    [[nodiscard]] static bool movieHasScript(const DebuggableMovie& movie, uint32_t scriptId) {
        return std::any_of(movie.scripts.begin(), movie.scripts.end(),
                           [scriptId](const auto& script) { return script.first == scriptId; });
    }
    // The movie whose block announces its sources next, and whether it was seen for the first time.
    std::size_t announcingMovie_ = 0;
    bool announcingNewMovie_ = true;
    int32_t breakReason_ = 0;
    // The step mode of the last resume (0 into, 1 out, 2 over, 3 none).
    int32_t stepMode_ = 3;
    // The breakpoints the script debugger took.
    std::set<DebuggerLocation> breakpoints_;
    std::function<ScriptThread*()> rootTimeline_;
    HostPrompt hostPrompt_;
    CorePlayer* commandPlayer_ = nullptr;
    // The menu masks last sent.
    uint32_t menuEnabled_ = 0;
    uint32_t menuChecked_ = 0;
    bool breakOnFault_ = false;
    bool notifyOnFailure_ = false;
    bool enumerateOverride_ = false;
    bool lmvLoadMessages_ = false;
    bool invokeSetters_ = false;
    bool consoleErrors_ = false;
    bool wideLines_ = false;
};

}  // namespace lumio
