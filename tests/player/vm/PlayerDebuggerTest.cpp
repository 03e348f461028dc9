#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "player/core/ASyncManager.h"
#include "player/core/FrameStages.h"
#include "player/core/SettingsManager.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/legacy/natives/LegacyTextExtent.h"
#include "player/legacy/natives/LegacyTextFormatNatives.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/debugger/PlayerDebugger.h"
#include "player/debugger/PlayerScriptDebugger.h"
#include "player/debugger/RemoteDebugger.h"
#include "platform/host/Alerts.h"
#include "platform/host/DebuggerHostPrompt.h"
#include "platform/host/DebuggerWaitAlert.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyClipFixture.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"
#include "text/classic/TextFormatRecord.h"

namespace lumio::testing {
namespace {

using namespace std::string_literals;

// The debugging tool's end of the connection: a loopback listener (on any free port unless one is
// given) and the one connection it accepts.
class DebuggingTool {
public:
    explicit DebuggingTool(uint32_t host = INADDR_LOOPBACK, uint16_t port = 0) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // A given port is taken again at once after an earlier run's connection on it closed.
        const int reuse = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(host);
        address.sin_port = htons(port);
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~DebuggingTool() {
        hangUp();
        ::close(listener_);
    }
    [[nodiscard]] uint16_t port() const { return port_; }

    bool accept() {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, 5000) <= 0) return false;
        connection_ = ::accept(listener_, nullptr, nullptr);
        return connection_ >= 0;
    }
    void hangUp() {
        if (connection_ >= 0) ::close(connection_);
        connection_ = -1;
    }

    // One message: its number and body; number -1 when none arrives in time.
    struct Message {
        int64_t number = -1;
        std::string body;
    };
    Message read() {
        std::string header = readBytes(8);
        if (header.size() < 8) return {};
        uint32_t length = 0;
        uint32_t number = 0;
        std::memcpy(&length, header.data(), 4);
        std::memcpy(&number, header.data() + 4, 4);
        return {number, readBytes(length)};
    }
    // The numbers of the messages until one numbered last arrives (or none does).
    std::vector<int64_t> readThrough(int64_t last) {
        std::vector<int64_t> numbers;
        for (Message m = read(); m.number >= 0; m = read()) {
            numbers.push_back(m.number);
            if (m.number == last) break;
        }
        return numbers;
    }
    // The stop that a block's new scripts make before its code runs: the messages through the stop's
    // stack (the block's sources first), the break reason the tool is told there; then the tool lets
    // the player go on.
    struct LoadStop {
        std::vector<Message> seen;
        Message reason;
    };
    LoadStop passLoadStop() {
        LoadStop stop;
        for (Message m = read(); m.number >= 0; m = read()) {
            stop.seen.push_back(m);
            if (m.number == 27) break;
        }
        write(35);
        stop.reason = read();
        write(15);
        (void)readThrough(17);
        return stop;
    }
    void write(uint32_t number, const std::string& body = {}) {
        const auto length = static_cast<uint32_t>(body.size());
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &length, 4);
        std::memcpy(bytes.data() + 4, &number, 4);
        bytes += body;
        ASSERT_EQ(::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

private:
    std::string readBytes(std::size_t n) {
        std::string bytes;
        char chunk[256];
        while (bytes.size() < n) {
            pollfd entry{connection_, POLLIN, 0};
            if (::poll(&entry, 1, 5000) <= 0) break;
            const ssize_t got = ::recv(connection_, chunk, std::min(sizeof chunk, n - bytes.size()), 0);
            if (got <= 0) break;
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    int listener_ = -1;
    int connection_ = -1;
    uint16_t port_ = 0;
};

// Waits (a bounded time) for the next message from the tool to the debugger and handles it.
void handleNextBy(PlayerDebugger& debugger) {
    for (int tries = 0; tries < 5000 && !debugger.processSocketEvents(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The tool's connection to a player listening on the loopback port, tried again while the player does
// not listen yet; -1 when it never does.
int connectToListeningPlayer(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    for (int tries = 0; tries < 500; ++tries) {
        const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return connection;
        ::close(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// What the tool reads up to and including the process tag (message 15).
std::vector<std::pair<int64_t, std::string>> joinMessages(DebuggingTool& tool) {
    std::vector<std::pair<int64_t, std::string>> messages;
    for (DebuggingTool::Message m = tool.read(); m.number >= 0; m = tool.read()) {
        messages.emplace_back(m.number, m.body);
        if (m.number == 15) break;
    }
    return messages;
}

// The messages of worker isolate 3 (movie "app:/[Worker3].lmv", password "secret") joining a session.
std::vector<std::pair<int64_t, std::string>> workerThreeJoins() {
    return {{62, "\x03\0\0\0"s}, {26, "\x0A\0\0\0\x08"s}, {58, "\x03\0\0\0"s},
            {12, "movie\0app:/[Worker3].lmv\0"s}, {12, "password\0secret\0"s}, {15, ""s}};
}

// The alerts the host shows, as title|message|button.
struct AlertRecorder final : host::AlertPresenter {
    AlertRecorder() { host::setAlertPresenter(this); }
    ~AlertRecorder() override { host::setAlertPresenter(nullptr); }
    void present(const host::Alert& alert) override {
        shown.push_back(alert.title + "|" + alert.message + "|" + alert.button);
    }
    std::vector<std::string> shown;
};

// A player debugger connected to the tool, with the handshake read.
struct ConnectedSession {
    DebuggingTool tool;
    PlayerDebuggerAgent agent;
    PlayerDebugger debugger{agent, 10, "file:///movie.lmv"};

    bool connect() {
        debugger.setPassword("secret", false, {});
        std::thread acceptor([this] { EXPECT_TRUE(tool.accept()); });
        const bool up = debugger.connectToHost("127.0.0.1", tool.port());
        acceptor.join();
        return up;
    }
    void handleNext() { handleNextBy(debugger); }
};

TEST(PlayerDebuggerTest, HandshakeNamesTheIsolateMovieAndPassword) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    EXPECT_TRUE(session.debugger.isConnected());
    const DebuggingTool::Message prefix = session.tool.read();
    EXPECT_EQ(prefix.number, 62);
    EXPECT_EQ(prefix.body, "\x01\0\0\0"s);
    const DebuggingTool::Message version = session.tool.read();
    EXPECT_EQ(version.number, 26);
    EXPECT_EQ(version.body, "\x0A\0\0\0\x08"s);
    EXPECT_EQ(session.tool.read().body, "movie\0file:///movie.lmv\0"s);
    EXPECT_EQ(session.tool.read().body, "password\0secret\0"s);
    EXPECT_EQ(session.tool.read().number, 15);
}

TEST(PlayerDebuggerTest, RequestsAreAnsweredWhenTheQueueIsDrained) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    struct Case {
        uint32_t request;
        std::string body;
        int64_t reply;
        std::string replyBody;
    };
    const Case cases[] = {
        {27, "can_call_functions\0"s, 32, "can_call_functions\0true\0"s},
        {27, "astrace\0"s, 32, "astrace\0undefined\0"s},
        {27, "can_terminate\0"s, 32, "can_terminate\0false\0"s},
        {28, "concurrent_debugger\0true\0"s, 32, "concurrent_debugger\0true\0"s},
        {28, "break_on_fault\0TRUE\0"s, 32, "break_on_fault\0true\0"s},
        // Without a player the time limit reads 0; the stuck-script switch cannot be written.
        {27, "script_timeout\0"s, 32, "script_timeout\0" "0\0"s},
        {28, "disable_script_stuck\0true\0"s, 32, "disable_script_stuck\0false\0"s},
        {28, "trace\0" "2\0"s, 32, "trace\0undefined\0"s},
        {24, "\x00\x01\0\0"s, 29, "\0\0\0\0"s},
        {53, ""s, 60, "\x01\0\0\0"s},
        {54, "\x07\0\0\0"s, 61, "\x07\0\0\0\x01"s},
        {35, ""s, 40, "\0\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s},
        // Movies carry no debug-information bytes; an index past the movie list has an entry without
        // a movie (id 0).
        {33, "\0\0"s, 35, ""s},
        {38, "\x05\0"s, 42, "\x01\0\x05\0\0\0"s + std::string(8, '\0')},
        // Watches on objects the player does not know fail, answering the previous values 0 and the
        // requested ones, with the object id in the width of the request.
        {29, "\x07\0size\0\x02\0\x09\0"s, 33, "\0\0\0\0\0\0\x02\0\x09\0\x07\0size\0"s},
        {50, "\x07\0\0\0\0\0\0\0size\0"s, 55, std::string(10, '\0') + "\x07\0\0\0\0\0\0\0size\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        session.tool.write(c.request, c.body);
        session.handleNext();
        const DebuggingTool::Message reply = session.tool.read();
        EXPECT_EQ(reply.number, c.reply);
        EXPECT_EQ(reply.body, c.replyBody);
    }
}

// The movies whose blocks announce sources are the tool's movie list: each announcement carries its
// movie's index, the movie information lists every movie with its scripts, and a movie that goes takes
// its scripts away while its index stays.
TEST(PlayerDebuggerTest, MoviesAreListedByIndexAndForgottenWhenTheyGo) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    const int first = 0;
    const int second = 0;
    struct Announced {
        const void* movie;
        const char* url;
        uint32_t scriptId;
        const char* script;
    } const movies[] = {{&first, "file:///a.lmv", 1, "a.ls"}, {&second, "file:///b.lmv", 2, "b.ls"}};
    for (const Announced& movie : movies) {
        session.debugger.noteMovieBlock(movie.movie, movie.url);
        ByteOutputBuffer sources;
        sources.putU32(movie.scriptId);
        sources.putCString(movie.script);
        sources.putCString("");
        session.debugger.announceSources(sources);
        const DebuggingTool::Message count = session.tool.read();
        EXPECT_EQ(count.number, 20);
        const uint32_t index = movie.scriptId - 1;
        EXPECT_EQ(count.body, "\x01\0\0\0"s + std::string(reinterpret_cast<const char*>(&index), 4));
        const DebuggingTool::Message script = session.tool.read();
        EXPECT_EQ(script.number, 14);
        EXPECT_EQ(script.body.substr(script.body.size() - 4), std::string(reinterpret_cast<const char*>(&index), 4));
        EXPECT_EQ(session.tool.read().number, 15);
    }
    session.tool.write(38, "\xFF\xFF"s);
    session.handleNext();
    const DebuggingTool::Message all = session.tool.read();
    ASSERT_EQ(all.number, 42);
    EXPECT_EQ(all.body.substr(0, 2), "\x02\0"s);
    // The second entry: index 1, id 2, no debug-information bytes, VM code, one script, its address,
    // and its module map (script 2 as module 2).
    const std::string entry = "\x01\0\0\0\x02\0\0\0\0\0\0\0\x01\x01\0\0"s + std::string(8, '\0') + "\x01\0\0\0"s +
                              std::string(12, '\0') + "file:///b.lmv\0file:///b.lmv\0file:///b.lmv\0"s +
                              "\x01\0\0\0\x02\0\0\0\0\0\0\0\x02\0\0\0"s;
    EXPECT_EQ(all.body.substr(all.body.size() - entry.size()), entry);
    session.debugger.onMovieUnloaded(&first);
    const DebuggingTool::Message removed = session.tool.read();
    EXPECT_EQ(removed.number, 21);
    EXPECT_EQ(removed.body, "\x01\0\0\0"s);
    const DebuggingTool::Message breakpoints = session.tool.read();
    EXPECT_EQ(breakpoints.number, 22);
    EXPECT_EQ(breakpoints.body, "\0\0\0\0"s);
    session.tool.write(38, "\0\0"s);
    session.handleNext();
    EXPECT_EQ(session.tool.read().body, "\x01\0\0\0\0\0"s + std::string(8, '\0'));
}

// Trace lines always reach the tool; console errors only once it asked for them, and without their
// line end.
TEST(PlayerDebuggerTest, TraceLinesAndRequestedConsoleErrorsReachTheTool) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    session.debugger.sendTrace("frame 1");
    session.debugger.sendConsoleError("quiet\n");
    session.tool.write(28, "console_errors\0on\0"s);
    session.handleNext();
    session.debugger.sendConsoleError("loud\r\n");
    // The lines wait in the batch until the frame ends (the option's answer took the first along).
    session.debugger.sendProcessTag();
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {5, "frame 1\0"s}, {32, "console_errors\0true\0"s}, {44, "loud\0"s}};
    for (const auto& [number, body] : expected) {
        const DebuggingTool::Message message = session.tool.read();
        EXPECT_EQ(message.number, number);
        EXPECT_EQ(message.body, body);
    }
}

TEST(PlayerDebuggerTest, HaltedPlayerServesUntilContinued) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    // The tool's suspend stops the player; requests are served while halted until it continues.
    session.tool.write(16);
    session.handleNext();
    EXPECT_FALSE(session.debugger.mayContinue());
    EXPECT_EQ(session.debugger.breakReason(), 4);
    session.tool.write(27, "wide_line_player\0"s);
    session.tool.write(15);
    session.debugger.serveUntilResumed();
    EXPECT_FALSE(session.debugger.playerHalted());
    EXPECT_EQ(session.tool.read().number, 32);
    EXPECT_EQ(session.tool.read().number, 17);
    EXPECT_TRUE(session.debugger.mayContinue());
}

TEST(PlayerDebuggerTest, ClosedConnectionEndsTheHaltAndTheSession) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    session.tool.hangUp();
    session.debugger.serveUntilResumed();
    EXPECT_FALSE(session.debugger.isConnected());
    EXPECT_FALSE(session.debugger.onFrame());
}

TEST(PlayerDebuggerTest, FramesWaitForTheToolToConfirmTheLastOne) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    session.debugger.sendProcessTag();
    EXPECT_EQ(session.tool.read().number, 25);
    EXPECT_TRUE(session.debugger.onFrame());
    // Nothing was sent since: no second process tag.
    session.tool.write(23);
    bool skipped = true;
    for (int tries = 0; tries < 2000 && skipped; ++tries) {
        session.debugger.waitAndProcess();
        skipped = session.debugger.onFrame();
    }
    EXPECT_FALSE(skipped);
    session.debugger.sendProcessTag();
    session.tool.write(53);
    session.handleNext();
    EXPECT_EQ(session.tool.readThrough(60).size(), 1u);
}

// Once the configured host gave no session, the main isolate asks the user for hosts, trying each on
// the tool's port, until the prompt gives nothing; settings that say not to show the prompt ask
// nothing, and while one player's prompt is up another player's attempt asks nothing either (nothing
// listens on the tool's port of 127.0.0.1 here, so every answer is refused). Then a player alone asks
// again only for a new password, and a tag connects it to a tool listening on the stored machine.
TEST(PlayerDebuggerTest, TheUserIsAskedForHostsUntilThePromptGivesNothingAndATagTriesTheStoredMachine) {
    struct Case {
        const char* what;
        bool dontShow;
        std::vector<std::string> answers;
        std::vector<std::string> tried;  // the answers asked for, then "-" for the question answered by nothing
    };
    const Case cases[] = {
        {"not shown", true, {"127.0.0.1"}, {}},
        {"shown", false, {"127.0.0.1", "localhost"}, {"127.0.0.1", "localhost", "-"}},
        {"nothing answered", false, {}, {"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerDebuggerAgent agent;
        PlayerDebuggerAgent otherAgent;
        PlayerDebugger debugger{agent, 10, "file:///movie.lmv"};
        PlayerDebugger other{otherAgent, 10, "file:///other.lmv"};
        std::vector<std::string> tried;
        int otherAsked = 0;
        other.setHostPrompt([&]() -> std::optional<std::string> {
            ++otherAsked;
            return std::nullopt;
        });
        DebuggerConnectSettings settings;
        settings.localhost = false;
        settings.dontShow = c.dontShow;
        debugger.setHostPrompt([&]() -> std::optional<std::string> {
            // Another player armed while this prompt is up.
            if (tried.empty()) other.setPassword("other", true, settings);
            if (tried.size() >= c.answers.size()) {
                tried.emplace_back("-");
                return std::nullopt;
            }
            tried.push_back(c.answers[tried.size()]);
            return tried.back();
        });
        debugger.setPassword("secret", true, settings);
        EXPECT_FALSE(debugger.isConnected());
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(otherAsked, 0);
    }
    // A main player without a prompt asks nothing and keeps no prompt up.
    DebuggerConnectSettings shown;
    shown.localhost = false;
    shown.dontShow = false;
    PlayerDebuggerAgent unpromptedAgent;
    PlayerDebugger unprompted{unpromptedAgent, 10, "file:///unprompted.lmv"};
    unprompted.setPassword("secret", true, shown);
    // Without another prompt up, the other player asks, and asks again for a new password unless told
    // not to show the prompt (then it does nothing at all: not even listen on a port that is taken). Each
    // debugger tag has the next attempt try the configured host again: here the stored machine, where a
    // tool listens on the tool's port. Once that tool hung up, the session ended for good: no tag arms it
    // again.
    DebuggingTool portHolder;
    DebuggerConnectSettings hidden = shown;
    hidden.dontShow = true;
    hidden.listenForConnection = true;
    hidden.port = portHolder.port();
    // A loopback address of this process's own, so that runs side by side do not share the tool's port:
    // 127.79.x.y, in the loopback network but away from 127.0.0.1, with the low 16 bits of the process id
    // as x.y.
    constexpr uint32_t kOwnLoopbackBase = 0x7F4F0000u;
    const uint32_t toolHost = kOwnLoopbackBase | (static_cast<uint32_t>(::getpid()) & 0xFFFFu);
    DebuggingTool tool(toolHost, DebuggerConnectSettings::kToolPort);
    DebuggerConnectSettings stored = shown;
    const in_addr toolAddress{htonl(toolHost)};
    char toolText[INET_ADDRSTRLEN] = {};
    ASSERT_NE(::inet_ntop(AF_INET, &toolAddress, toolText, sizeof toolText), nullptr);
    stored.machine = toolText;
    struct Step {
        const char* what;
        const char* password;
        const DebuggerConnectSettings& settings;
        int asked;
        bool connected;
    };
    const Step steps[] = {
        {"first tag", "secret", shown, 1, false},
        {"the same password", "secret", shown, 1, false},
        {"a new password", "another", shown, 2, false},
        {"prompt hidden", "third", hidden, 2, false},
        {"stored machine", "fourth", stored, 2, true},
        {"after the tool hung up", "fifth", stored, 2, false},
    };
    PlayerDebuggerAgent agent;
    PlayerDebugger alone{agent, 10, "file:///movie.lmv"};
    int asked = 0;
    alone.setHostPrompt([&]() -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The tool hangs up on the session the step before made.
        if (alone.isConnected()) {
            ASSERT_TRUE(tool.accept());
            tool.hangUp();
            handleNextBy(alone);
            EXPECT_FALSE(alone.isConnected());
        }
        AlertRecorder alerts;
        alone.setPassword(step.password, true, step.settings);
        EXPECT_EQ(asked, step.asked);
        EXPECT_EQ(alone.isConnected(), step.connected);
        EXPECT_TRUE(alerts.shown.empty());
    }
    EXPECT_FALSE(alone.hasPassword());
}

// What the user answers the host prompt becomes the settings' machine, with localhost off; nothing
// answered (an empty answer, or a cancel) leaves the stored host as it was.
using PlayerDebuggerHostAnswerTest = PlayerFixture;

TEST_F(PlayerDebuggerHostAnswerTest, AnAnsweredHostIsStoredInTheSettings) {
    struct Answer final : host::DebuggerHostPrompt {
        explicit Answer(std::optional<std::string> given) : given_(std::move(given)) {}
        std::optional<std::string> askForHost() override { return given_; }
        std::optional<std::string> given_;
    };
    struct Case {
        std::optional<std::string> answer;
        std::optional<std::string> asked;
        bool localhost;
        const char* machine;
    };
    const Case cases[] = {
        {"tool.example", "tool.example", false, "tool.example"},
        {"", std::nullopt, true, "stored.example"},
        {std::nullopt, std::nullopt, true, "stored.example"},
    };
    globals_.debuggingPermitted = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(cancelled)"));
        SettingsManager& store = makePlayer().settingsManager();
        DebuggerConnectSettings stored = DebuggerConnectSettings::read(store);
        stored.machine = "stored.example";
        stored.port = 4000;
        stored.write(store);
        host::setDebuggerHostPrompt(std::make_shared<Answer>(c.answer));
        EXPECT_EQ(PlayerDebugger::askForHost(store), c.asked);
        host::setDebuggerHostPrompt(nullptr);
        const DebuggerConnectSettings after = DebuggerConnectSettings::read(store);
        EXPECT_EQ(after.localhost, c.localhost);
        EXPECT_EQ(after.machine, c.machine);
        EXPECT_TRUE(after.dontShow);
        EXPECT_EQ(after.port, 4000);
    }
}

// Listening fails at once on a port another socket listens on, and ends without a connection when no
// tool comes in time; a player's listening attempt that fails tells the user why through the host's
// alerts.
TEST(PlayerDebuggerTest, AFailedListenTellsTheUserWhy) {
    const auto loopbackListener = [](uint16_t& port) {
        const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(descriptor, 1), 0);
        EXPECT_EQ(::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
        return descriptor;
    };
    uint16_t takenPort = 0;
    const int taken = loopbackListener(takenPort);
    uint16_t freedPort = 0;
    ::close(loopbackListener(freedPort));
    using Failure = RemoteDebugger::ListenResult::Failure;
    // One short tick, and no count-down.
    const RemoteDebugger::ListenCountdown brief{1, std::chrono::milliseconds(50), {}, {}};
    const RemoteDebugger::ListenResult busy = RemoteDebugger::listenAndAccept("127.0.0.1", takenPort, brief);
    EXPECT_EQ(busy.failure, Failure::kCannotListen);
    EXPECT_EQ(busy.descriptor, -1);
    EXPECT_EQ(busy.port, takenPort);
    const RemoteDebugger::ListenResult unanswered = RemoteDebugger::listenAndAccept("127.0.0.1", freedPort, brief);
    EXPECT_EQ(unanswered.failure, Failure::kNoConnection);
    EXPECT_EQ(unanswered.descriptor, -1);

    PlayerDebuggerAgent agent;
    PlayerDebugger debugger{agent, 10, "file:///movie.lmv"};
    DebuggerConnectSettings settings;
    settings.listenForConnection = true;
    settings.port = takenPort;
    AlertRecorder recorder;
    debugger.setPassword("secret", true, settings);
    ::close(taken);
    EXPECT_FALSE(debugger.isConnected());
    EXPECT_EQ(recorder.shown, (std::vector<std::string>{"Qorvane Nimbra: Listening for Port.|The Nimbra application was "
                                                        "unable to listen on the port " + std::to_string(takenPort) +
                                                        ". Please use another port.|Continue"}));
}

// While the player listens, an alert counts the seconds left down from the full count, shown as soon as
// the port listens (seconds of 2 ms here): the tool coming takes it down and opens the session; the
// user's cancel ends the wait with nothing more shown or said, even in the last second, and the port is
// free for the next wait; the time running out tells the user that no session came.
TEST(PlayerDebuggerTest, ListeningCountsTheSecondsLeftDown) {
    uint16_t port = 0;
    {
        DebuggingTool probe;
        port = probe.port();
    }
    // The alert's messages as the seconds they count; the tool connects as the count reaches a given
    // number, or the user presses Cancel while it shows one, before the next second is shown.
    struct CountingAlert final : host::DebuggerWaitAlert {
        void show(const host::Alert& alert) override {
            EXPECT_FALSE(pressedCancel) << "shown after the cancel: " << alert.message;
            const std::string prefix = "The Nimbra application is waiting for the debugger to make a connection. This may take upto ";
            EXPECT_EQ(alert.title, "Qorvane Nimbra: Waiting for Connection");
            EXPECT_EQ(alert.button, "Cancel");
            ASSERT_EQ(alert.message.rfind(prefix, 0), 0u) << alert.message;
            EXPECT_EQ(alert.message.substr(alert.message.size() - 9), " seconds.");
            counts.push_back(std::stoi(alert.message.substr(prefix.size())));
            if (counts.back() == connectAt) tool = connectToListeningPlayer(port);
            if (counts.back() == cancelAt) pressedCancel = true;
        }
        bool cancelled() override { return pressedCancel; }
        void dismiss() override { ++dismissed; }
        uint16_t port = 0;
        int32_t connectAt = 0;
        int32_t cancelAt = 0;
        bool pressedCancel = false;
        int tool = -1;
        std::vector<int32_t> counts;
        int32_t dismissed = 0;
    };
    const auto countDown = [](int32_t from, int32_t to) {
        std::vector<int32_t> counts;
        for (int32_t left = from; left >= to; --left) counts.push_back(left);
        return counts;
    };
    struct Case {
        const char* what;
        int32_t connectAt;
        int32_t cancelAt;
        std::vector<int32_t> counts;
        bool connected;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {"cancelled", 0, 59, {60, 59}, false, {}},
        {"cancelled in the last second", 0, 1, countDown(60, 1), false, {}},
        {"no tool", 0, 0, countDown(60, 1), false, {"Qorvane Nimbra|Unable to connect to the debugger.|Continue"}},
        {"the tool comes at once", 60, 0, {60}, true, {}},
        {"the tool comes later", 58, 0, {60, 59, 58}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto alert = std::make_shared<CountingAlert>();
        alert->port = port;
        alert->connectAt = c.connectAt;
        alert->cancelAt = c.cancelAt;
        host::setDebuggerWaitAlert(alert);
        AlertRecorder recorder;
        PlayerDebuggerAgent agent;
        PlayerDebugger debugger{agent, 10, "file:///movie.lmv"};
        debugger.setListenTick(std::chrono::milliseconds(2));
        DebuggerConnectSettings settings;
        settings.listenForConnection = true;
        settings.port = port;
        debugger.setPassword("secret", true, settings);
        host::setDebuggerWaitAlert(nullptr);
        EXPECT_EQ(debugger.isConnected(), c.connected);
        EXPECT_EQ(alert->counts, c.counts);
        EXPECT_EQ(alert->dismissed, 1);
        EXPECT_EQ(recorder.shown, c.alerts);
        if (alert->tool >= 0) ::close(alert->tool);
    }
}

// A worker's debugger joins the main isolate's connection. A worker joining before the tool debugs
// isolates concurrently stays silent (and unknown to the tool); a worker joining afterwards introduces
// itself, takes the options the tool wrote, and answers once the tool made it the active isolate (an
// unknown isolate leaves it so); when it exits the main isolate takes over again.
TEST(PlayerDebuggerTest, WorkerIsolatesShareTheMainConnection) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    PlayerDebugger silent(session.agent, 10, "app:/[Worker2].lmv", PlayerDebugger::Isolate::kWorker);
    EXPECT_EQ(silent.isolateId(), 2u);
    EXPECT_TRUE(silent.tryConnect({}));
    EXPECT_FALSE(silent.isConnected());
    EXPECT_TRUE(silent.mayContinue());
    silent.sendTrace("unheard");
    silent.sendProcessTag();
    session.tool.write(53);
    session.handleNext();
    const DebuggingTool::Message isolates = session.tool.read();
    EXPECT_EQ(isolates.number, 60);
    EXPECT_EQ(isolates.body, "\x01\0\0\0"s);
    // The tool cannot switch to an isolate it does not know of: the main one stays active and answers.
    const uint32_t silentId = silent.isolateId();
    session.tool.write(54, std::string(reinterpret_cast<const char*>(&silentId), 4));
    session.handleNext();
    const DebuggingTool::Message refused = session.tool.read();
    EXPECT_EQ(refused.number, 61);
    EXPECT_EQ(refused.body, "\x02\0\0\0\x01"s);
    EXPECT_EQ(session.agent.activeIsolate(), PlayerDebuggerAgent::kMainIsolate);
    for (const std::string& option : {"concurrent_debugger\0on\0"s, "break_on_fault\0true\0"s}) {
        session.tool.write(28, option);
        session.handleNext();
        EXPECT_EQ(session.tool.read().number, 32);
    }
    // A worker that joined before stays silent: the tool never heard of it.
    EXPECT_FALSE(silent.isConnected());
    silent.sendTrace("still unheard");
    silent.sendProcessTag();
    PlayerDebugger worker(session.agent, 10, "app:/[Worker3].lmv", PlayerDebugger::Isolate::kWorker);
    worker.setPassword("secret", false, {});
    ASSERT_TRUE(worker.tryConnect({}));
    EXPECT_TRUE(worker.isConnected());
    EXPECT_FALSE(worker.mayContinue());
    EXPECT_EQ(joinMessages(session.tool), workerThreeJoins());
    // The switch happens as the message arrives: the worker answers it, and what follows.
    for (const uint32_t id : {3u, 9u}) {
        session.tool.write(54, std::string(reinterpret_cast<const char*>(&id), 4));
        handleNextBy(worker);
        const DebuggingTool::Message active = session.tool.read();
        EXPECT_EQ(active.number, 61);
        EXPECT_EQ(active.body, std::string(reinterpret_cast<const char*>(&id), 4) + "\x01"s);
    }
    EXPECT_FALSE(session.debugger.processSocketEvents());
    session.tool.write(27, "break_on_fault\0"s);
    handleNextBy(worker);
    EXPECT_EQ(session.tool.read().body, "break_on_fault\0true\0"s);
    worker.onPlayerExit(false);
    const DebuggingTool::Message exited = session.tool.read();
    EXPECT_EQ(exited.number, 59);
    EXPECT_EQ(exited.body, "\x03\0\0\0"s);
    const DebuggingTool::Message mainAgain = session.tool.read();
    EXPECT_EQ(mainAgain.number, 61);
    EXPECT_EQ(mainAgain.body, "\x01\0\0\0\x01"s);
    EXPECT_EQ(session.agent.activeIsolate(), PlayerDebuggerAgent::kMainIsolate);
    session.tool.write(53);
    session.handleNext();
    EXPECT_EQ(session.tool.read().number, 62);
    EXPECT_EQ(session.tool.read().body, "\x01\0\0\0"s);
}

// A session whose tool debugs isolates concurrently, with a worker that joined it and that the tool
// made its active isolate.
struct ConcurrentSession : ConnectedSession {
    PlayerDebugger worker{agent, 10, "app:/[Worker2].lmv", PlayerDebugger::Isolate::kWorker};

    void joinWorker() {
        ASSERT_TRUE(connect());
        (void)tool.readThrough(15);
        tool.write(28, "concurrent_debugger\0on\0"s);
        handleNext();
        EXPECT_EQ(tool.read().number, 32);
        worker.setPassword("secret", false, {});
        ASSERT_TRUE(worker.tryConnect({}));
        (void)tool.readThrough(15);
        const uint32_t id = worker.isolateId();
        tool.write(54, std::string(reinterpret_cast<const char*>(&id), 4));
        handleNextBy(worker);
        EXPECT_EQ(tool.read().number, 61);
    }
};

// The tool confirms the main isolate's frames whichever isolate it talks to; a worker's frames do not
// wait for it.
TEST(PlayerDebuggerTest, OnlyTheMainIsolatesFramesWaitForTheTool) {
    ConcurrentSession session;
    session.joinWorker();
    session.debugger.sendProcessTag();
    EXPECT_EQ(session.tool.readThrough(25), (std::vector<int64_t>{62, 25}));
    // The worker's lines go out at the end of its frame, with no end-of-frame message.
    session.worker.sendTrace("from the worker");
    session.worker.sendProcessTag();
    EXPECT_EQ(session.tool.readThrough(5), (std::vector<int64_t>{62, 5}));
    session.tool.write(23);
    bool skipped = true;
    for (int tries = 0; tries < 2000 && skipped; ++tries) {
        session.debugger.waitAndProcess();
        skipped = session.debugger.onFrame();
    }
    EXPECT_FALSE(skipped);
    session.tool.write(27, "break_on_fault\0"s);
    handleNextBy(session.worker);
    EXPECT_EQ(session.tool.readThrough(32), (std::vector<int64_t>{32}));
}

// The tool ending the session while it talks to a worker ends the main isolate's session too: the
// main isolate closes the connection on the exit request and tells the other isolates, and every
// isolate hears of a hang-up.
TEST(PlayerDebuggerTest, TheSessionEndsForTheMainIsolateWhileAWorkerIsActive) {
    for (const bool hangUp : {true, false}) {
        SCOPED_TRACE(hangUp ? "hang-up" : "exit request");
        ConcurrentSession session;
        session.joinWorker();
        if (hangUp) {
            session.tool.hangUp();
        } else {
            session.tool.write(13, "\x01"s);
        }
        handleNextBy(session.debugger);
        EXPECT_FALSE(session.debugger.hasPassword());
        EXPECT_FALSE(session.debugger.isConnected());
        EXPECT_EQ(session.debugger.takeTerminateRequest(), !hangUp);
        EXPECT_FALSE(session.worker.isConnected());
        // Either way the worker hears the connection's end, and no isolate armed later shares the dead
        // connection.
        handleNextBy(session.worker);
        EXPECT_FALSE(session.worker.hasPassword());
        EXPECT_FALSE(session.worker.joinedTool());
        EXPECT_FALSE(session.agent.connectedBySocket());
        PlayerDebugger late(session.agent, 10, "app:/[Worker3].lmv", PlayerDebugger::Isolate::kWorker);
        late.setPassword("secret", false, {});
        EXPECT_FALSE(late.tryConnect({}));
        EXPECT_FALSE(late.joinLateSession());
    }
}

// A worker armed before the main player does not take the main isolate's id.
TEST(PlayerDebuggerTest, TheMainIsolateIsTheFirstWhicheverRegistersFirst) {
    PlayerDebuggerAgent agent;
    PlayerDebugger worker(agent, 10, "app:/[Worker2].lmv", PlayerDebugger::Isolate::kWorker);
    PlayerDebugger main(agent, 10, "file:///movie.lmv");
    EXPECT_EQ(worker.isolateId(), 2u);
    EXPECT_EQ(main.isolateId(), PlayerDebuggerAgent::kMainIsolate);
    EXPECT_EQ(agent.activeIsolate(), PlayerDebuggerAgent::kMainIsolate);
    EXPECT_EQ(agent.isolateIds(), std::vector<uint32_t>{PlayerDebuggerAgent::kMainIsolate});
}

// A worker armed (its tag read) before the main isolate's session is up stays armed and joins the
// session at its next frame once it is up: heard by the tool when it debugs isolates concurrently, else
// silently, never stopped.
TEST(PlayerDebuggerTest, AWorkerArmedBeforeTheSessionJoinsItOnceItIsUp) {
    ConnectedSession session;
    PlayerDebugger silent(session.agent, 10, "app:/[Worker2].lmv", PlayerDebugger::Isolate::kWorker);
    PlayerDebugger worker(session.agent, 10, "app:/[Worker3].lmv", PlayerDebugger::Isolate::kWorker);
    for (PlayerDebugger* early : {&silent, &worker}) {
        early->setPassword("secret", false, {});
        EXPECT_FALSE(early->tryConnect({}));
        EXPECT_FALSE(early->joinLateSession());
        EXPECT_FALSE(early->isConnected());
        EXPECT_TRUE(early->hasPassword());
    }
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    EXPECT_TRUE(silent.joinLateSession());
    EXPECT_FALSE(silent.isConnected());
    EXPECT_TRUE(silent.mayContinue());
    session.tool.write(28, "concurrent_debugger\0on\0"s);
    session.handleNext();
    EXPECT_EQ(session.tool.read().number, 32);
    EXPECT_FALSE(silent.joinLateSession()) << "one attempt per armed session";
    ASSERT_TRUE(worker.joinLateSession());
    EXPECT_TRUE(worker.isConnected());
    EXPECT_FALSE(worker.mayContinue());
    EXPECT_FALSE(worker.joinLateSession());
    EXPECT_EQ(joinMessages(session.tool), workerThreeJoins());
    session.tool.write(53);
    session.handleNext();
    EXPECT_EQ(session.tool.read().number, 62);
    const DebuggingTool::Message isolates = session.tool.read();
    EXPECT_EQ(isolates.number, 60);
    EXPECT_EQ(isolates.body, "\x01\0\0\0\x03\0\0\0"s);
}

// A main stage that notes the zoom requests and the whole redraws it gets.
class ZoomNotingStages final : public FrameStages {
public:
    void renderStages() override {}
    void applyRenderMode(uint32_t) override {}
    void zoomMainView(Zoom zoom) override { zooms.push_back(zoom); }
    void invalidateMainView() override { ++mainViewRedraws; }
    std::vector<Zoom> zooms;
    int32_t mainViewRedraws = 0;
};

class PlayerDebuggerMenuTest : public PlayerFixture {};

TEST_F(PlayerDebuggerMenuTest, ZoomRequestsReachThePlayersMainStage) {
    TestPlayer& player = makePlayer();
    ZoomNotingStages stages;
    player.setStages(&stages);
    ConnectedSession session;
    session.debugger.setCommandPlayer(&player);
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    // Zoom in, zoom out, 100 %, show all; the timeline requests need a root timeline (none here).
    for (const uint32_t request : {0u, 1u, 2u, 3u, 7u, 8u}) {
        session.tool.write(request);
        session.handleNext();
    }
    using Zoom = FrameStages::Zoom;
    EXPECT_EQ(stages.zooms, (std::vector<Zoom>{Zoom::In, Zoom::Out, Zoom::ActualSize, Zoom::ShowAll}));
    player.setStages(nullptr);
}

// The host prompt covers the player's view: once a host the user answered did not connect, the next
// frame draws the main view again, once however many hosts failed; a prompt answered by nothing leaves
// the view alone (nothing listens on the tool's port of 127.0.0.1 here).
TEST_F(PlayerDebuggerMenuTest, AFailedPromptedHostHasTheViewDrawnAgainAtTheNextFrame) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        int32_t redraws;
    };
    const Case cases[] = {
        {"nothing answered", {}, 0},
        {"one host", {"127.0.0.1"}, 1},
        {"two hosts", {"127.0.0.1", "localhost"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPlayer& player = makePlayer();
        ZoomNotingStages stages;
        player.setStages(&stages);
        PlayerDebuggerAgent agent;
        PlayerDebugger debugger{agent, 10, "file:///movie.lmv"};
        debugger.setCommandPlayer(&player);
        std::size_t asked = 0;
        debugger.setHostPrompt([&]() -> std::optional<std::string> {
            if (asked >= c.answers.size()) return std::nullopt;
            return c.answers[asked++];
        });
        DebuggerConnectSettings settings;
        settings.localhost = false;
        settings.dontShow = false;
        debugger.setPassword("secret", true, settings);
        EXPECT_FALSE(debugger.isConnected());
        EXPECT_EQ(stages.mainViewRedraws, 0) << "drawn before the frame";
        EXPECT_FALSE(debugger.onFrame());
        EXPECT_EQ(stages.mainViewRedraws, c.redraws);
        EXPECT_FALSE(debugger.onFrame());
        EXPECT_EQ(stages.mainViewRedraws, c.redraws);
        player.setStages(nullptr);
    }
}

// A frame waiting for the tool's confirmation holds a virtual-time host until the confirmation
// itself arrives: another message first releases the hold only until the next frame drains it.
class PlayerDebuggerHoldTest : public PlayerFixture {};

TEST_F(PlayerDebuggerHoldTest, AFrameStaysHeldUntilTheToolConfirmsIt) {
    TestPlayer& player = makePlayer();
    ASyncManager& async = player.globals().asyncManager();
    ConnectedSession session;
    session.debugger.holdFramesWith(async, player);
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    session.debugger.sendProcessTag();
    EXPECT_EQ(session.tool.read().number, 25);
    EXPECT_FALSE(async.waitWhileBusy(player, 0));
    session.tool.write(53);
    ASSERT_TRUE(async.waitWhileBusy(player, 5000));
    EXPECT_TRUE(session.debugger.onFrame());
    EXPECT_FALSE(async.waitWhileBusy(player, 50));
    session.tool.write(23);
    EXPECT_TRUE(async.waitWhileBusy(player, 5000));
    EXPECT_FALSE(session.debugger.onFrame());
}

// The tool names legacy objects by the ids it hears in messages 3 and 4, makes a clip's object its
// focus object and watches and sets its built-in clip properties (messages 1).
class PlayerDebuggerFocusTest : public LegacyClipFixture {
protected:
    // The messages the tool reads after a request (none: only what waits to go), up to the answer to an
    // isolate list (60) that the tool asks for once the request is handled.
    std::vector<DebuggingTool::Message> step(ConnectedSession& session, int64_t number = -1, const std::string& body = {}) {
        if (number >= 0) {
            session.tool.write(static_cast<uint32_t>(number), body);
            session.handleNext();
        }
        session.tool.write(53);
        session.handleNext();
        std::vector<DebuggingTool::Message> seen;
        for (DebuggingTool::Message m = session.tool.read(); m.number >= 0 && m.number != 60; m = session.tool.read()) {
            if (m.number != 62) seen.push_back(m);
        }
        return seen;
    }
    // Messages 1 as "index=text" of the object id.
    static std::vector<std::string> properties(const std::vector<DebuggingTool::Message>& seen, uint64_t id) {
        std::vector<std::string> shown;
        for (const DebuggingTool::Message& m : seen) {
            if (m.number != 1) continue;
            uint64_t of = 0;
            uint16_t index = 0;
            std::memcpy(&of, m.body.data(), 8);
            std::memcpy(&index, m.body.data() + 8, 2);
            EXPECT_EQ(of, id);
            shown.push_back(std::to_string(index) + "=" + m.body.substr(10, m.body.size() - 11));
        }
        return shown;
    }
    static uint64_t idOf(const DebuggingTool::Message& m) {
        uint64_t id = 0;
        std::memcpy(&id, m.body.data(), 8);
        return id;
    }
    // A session whose notices of objects and variables are squelched or not, told of the legacy
    // objects made and gone, whose root movie's content has a context of its own; greeting: the
    // numbers of the messages through the first stop (15).
    bool connect(ConnectedSession& session, bool squelched, std::vector<int64_t>* greeting = nullptr) {
        vm_->debugger = &session.debugger;
        vm_->rootContext = rootContext_;
        if (!session.connect()) return false;
        std::vector<int64_t> numbers = session.tool.readThrough(15);
        if (greeting != nullptr) *greeting = std::move(numbers);
        session.tool.write(24, std::string(1, squelched ? '\1' : '\0') + "\0\0\0"s);
        session.handleNext();
        return session.tool.read().number == 29;
    }
    void TearDown() override {
        if (vm_ != nullptr) vm_->debugger = nullptr;
        if (vm_ != nullptr) vm_->rootContext = nullptr;
        LegacyClipFixture::TearDown();
    }
    // A variable notice (10, 28 or 11) as "number parent name", then for 10 and 28 the type code and
    // the value (text, or the bytes in hex), the flags left out.
    static std::string variableNotice(const DebuggingTool::Message& m) {
        std::string shown = std::to_string(m.number) + " " + std::to_string(idOf(m));
        const std::size_t nameEnd = m.body.find('\0', 8);
        shown += " " + m.body.substr(8, nameEnd - 8);
        if (m.number == 11) return shown;
        uint16_t type = 0;
        std::memcpy(&type, m.body.data() + nameEnd + 1, 2);
        shown += " " + std::to_string(type) + " ";
        const std::string value = m.body.substr(nameEnd + 7);
        if (m.number == 10) return shown + value.substr(0, value.size() - 1);
        static const char* const kDigits = "0123456789abcdef";
        for (const char byte : value) {
            shown += kDigits[static_cast<uint8_t>(byte) >> 4];
            shown += kDigits[static_cast<uint8_t>(byte) & 15];
        }
        return shown;
    }
    static std::string setProperty(uint16_t index, const std::string& type, const std::string& value) {
        std::string body = "\x63\0\0\0\0\0\0\0"s;  // an object id the request ignores
        body.append(reinterpret_cast<const char*>(&index), 2);
        return body + type + '\0' + value + '\0';
    }

    // The clip's object, made anew now (the tool hears of it).
    ScriptObject* freshClipObject() {
        runtime().forgetLegacyObject(clipTimeline());
        return runtime().legacyObjectOf(clipTimeline());
    }

    SecurityTestHost host_;
    SecurityContextTable contexts_{host_};
    SecurityContext* rootContext_ = contexts_.contextForURL(UrlResolution(kMovieUrl), 10, true, 1);
};

TEST_F(PlayerDebuggerFocusTest, TheToolWatchesAndSetsTheFocusObjectsClipProperties) {
    loadMovie(10);
    ConnectedSession session;
    ASSERT_TRUE(connect(session, false));

    // The clip's object, made now, and a plain object that goes again at once.
    ScriptObject* clip = freshClipObject();
    ASSERT_NE(clip, nullptr);
    (void)runtime().newPlainObject();
    runtime().gc().reap(false);
    std::vector<DebuggingTool::Message> seen = step(session);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].number, 3);
    EXPECT_EQ(seen[1].number, 3);
    EXPECT_EQ(seen[2].number, 4);
    EXPECT_EQ(idOf(seen[2]), idOf(seen[1]));
    const uint64_t clipId = idOf(seen[0]);
    EXPECT_NE(clipId, idOf(seen[1]));
    EXPECT_EQ(session.debugger.legacyObject(clipId), clip);
    EXPECT_EQ(session.debugger.legacyObject(idOf(seen[1])), nullptr) << "a gone object's id names nothing";

    // The clip's object sends every property it has; an id that names nothing (the gone object's)
    // afterwards changes nothing: the clip's object stays the focus (the first set below reaches it).
    const std::vector<std::string> all = properties(step(session, 14, seen[0].body), clipId);
    for (const char* expected : {"0=0", "6=100", "7=true", "11=/clip", "13=clip", "15=http://media.example/clips.lmv"}) {
        EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end()) << expected;
    }
    EXPECT_TRUE(step(session, 14, seen[1].body).empty());

    // Sets through the typed texts; only what changed comes back (the mouse's position in the clip
    // moves with it). A read-only property changes nothing.
    struct Case {
        const char* what;
        uint16_t index;
        const char* type;
        const char* value;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"a number", 0, "Number", "12.5", {"0=12.5", "20=-12.5"}},
        {"the type name in any case", 6, "nUMBER", "50", {"6=50"}},
        {"a boolean", 7, "Boolean", "FALSE", {"7=false"}},
        {"a string", 13, "String", "hero", {"11=/hero", "13=hero"}},
        {"the same value again", 0, "Number", "12.5", {}},
        {"a read-only property", 11, "String", "/elsewhere", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(properties(step(session, 12, setProperty(c.index, c.type, c.value)), clipId), c.sent);
    }
    EXPECT_EQ(read(0), "12.5");

    // A change made by the content is sent at the next frame.
    runtime().setClipProperty(*clip, 0, text("3"));
    EXPECT_FALSE(session.debugger.onFrame());
    session.debugger.sendProcessTag();
    std::vector<DebuggingTool::Message> frame;
    for (DebuggingTool::Message m = session.tool.read(); m.number >= 0 && m.number != 25; m = session.tool.read()) frame.push_back(m);
    EXPECT_EQ(properties(frame, clipId), (std::vector<std::string>{"0=3", "20=-3"}));

    // The clip's object goes (its node let go of it): the tool is told, its id names nothing, and
    // nothing more is sent for the focus object.
    runtime().forgetLegacyObject(clipTimeline());
    runtime().gc().reap(false);
    EXPECT_EQ(session.debugger.legacyObject(clipId), nullptr);
    const std::vector<DebuggingTool::Message> gone = step(session, 12, setProperty(0, "Number", "7"));
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].number, 4);
    EXPECT_EQ(idOf(gone[0]), clipId);
    EXPECT_EQ(read(0), "3");
}

TEST_F(PlayerDebuggerFocusTest, SetsAreWrittenAsTheRootMoviesContentWritesThem) {
    loadMovie(10);
    ConnectedSession session;
    ASSERT_TRUE(connect(session, false));
    ScriptObject* clip = freshClipObject();
    ASSERT_NE(clip, nullptr);
    const std::vector<DebuggingTool::Message> made = step(session);
    ASSERT_EQ(made.size(), 1u);
    (void)step(session, 14, made[0].body);

    // A clip of privileged content is not the root movie's content's to write.
    SecurityContext& application = contexts_.applicationContext();
    ASSERT_TRUE(application.isPrivileged());
    ASSERT_FALSE(rootContext_->isPrivileged());
    clip->setOwnSecurityContext(&application);
    EXPECT_TRUE(step(session, 12, setProperty(0, "Number", "30")).empty());
    EXPECT_EQ(read(0), "0");
    clip->setOwnSecurityContext(nullptr);

    // Without a context for the root movie (none plays, or the table refused it) nothing is written.
    vm_->rootContext = nullptr;
    EXPECT_TRUE(step(session, 12, setProperty(0, "Number", "30")).empty());
    EXPECT_EQ(read(0), "0");

    // With both as usual, the same set goes through.
    vm_->rootContext = rootContext_;
    const std::vector<std::string> sent = properties(step(session, 12, setProperty(0, "Number", "30")), idOf(made[0]));
    EXPECT_NE(std::find(sent.begin(), sent.end(), "0=30"), sent.end());
    EXPECT_EQ(read(0), "30");
}

TEST_F(PlayerDebuggerFocusTest, NothingOfObjectsIsSentBeforeTheToolConnects) {
    loadMovie(10);
    ConnectedSession session;
    vm_->debugger = &session.debugger;
    ScopedRCScriptAtom holder;
    ScriptObject* kept = runtime().newPlainObject();
    holder.setObject(kept);
    (void)kept->setVariable(runtime().internName("greeting"), text("hi"), 0);
    (void)kept->setVariable(runtime().internName("shown"), ScriptAtom::boolean(true), 0);
    EXPECT_TRUE(kept->deleteVariable(runtime().internName("greeting")));
    (void)runtime().newPlainObject();
    runtime().gc().reap(false);
    EXPECT_EQ(session.debugger.legacyObjectId(kept), 1u) << "ids start at 1";

    std::vector<int64_t> greeting;
    ASSERT_TRUE(connect(session, false, &greeting));
    for (const int64_t number : greeting) EXPECT_TRUE(number != 3 && number != 4 && number != 10 && number != 11 && number != 28) << number;
    EXPECT_TRUE(step(session).empty());
}

TEST_F(PlayerDebuggerFocusTest, TheToolHearsAClipsObjectGoWhenItsClipLeaves) {
    loadMovie(10);
    ConnectedSession session;
    ASSERT_TRUE(connect(session, false));
    ScopedRCScriptAtom holder;
    ScriptObject* clip = freshClipObject();
    ASSERT_NE(clip, nullptr);
    holder.setObject(clip);
    const std::vector<DebuggingTool::Message> made = step(session);
    ASSERT_EQ(made.size(), 1u);
    const uint64_t clipId = idOf(made[0]);

    // The clip leaves while the script still holds its object: message 4 now, and none again when the
    // object is freed.
    runtime().timelineEnding(clipTimeline());
    const std::vector<DebuggingTool::Message> left = step(session);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].number, 4);
    EXPECT_EQ(idOf(left[0]), clipId);
    EXPECT_EQ(session.debugger.legacyObject(clipId), nullptr);
    holder.release();
    runtime().gc().reap(false);
    EXPECT_TRUE(step(session).empty());
}

TEST_F(PlayerDebuggerFocusTest, AKnownObjectsVariablesReachTheToolAsTheyChange) {
    loadMovie(10);
    ScopedRCScriptAtom earlierHolder;
    ScriptObject* earlier = runtime().newPlainObject();
    earlierHolder.setObject(earlier);
    ConnectedSession session;
    ASSERT_TRUE(connect(session, false));
    ScopedRCScriptAtom holder;
    ScriptObject* object = runtime().newPlainObject();
    holder.setObject(object);
    const std::vector<DebuggingTool::Message> made = step(session);
    ASSERT_EQ(made.size(), 1u);
    const uint64_t objectId = idOf(made[0]);
    const std::string id = std::to_string(objectId);
    // Little-endian bytes in hex.
    const auto hex = [](uint64_t value) {
        std::string shown;
        for (int byte = 0; byte < 8; ++byte, value >>= 8) {
            shown += "0123456789abcdef"[(value >> 4) & 15];
            shown += "0123456789abcdef"[value & 15];
        }
        return shown;
    };

    ScriptAtom self;
    self.makeObject(object);
    ScriptAtom number;
    number.makeNumber(runtime(), 2.5);
    struct Case {
        const char* name;
        ScriptAtom value;
        std::string shown;
    };
    const Case cases[] = {
        {"greeting", text("hi"), "10 " + id + " greeting 2 hi"},
        {"count", number, "28 " + id + " count 0 0000000000000440"},
        {"small", ScriptAtom(uint64_t{3} << 3), "28 " + id + " small 0 0000000000000840"},
        {"shown", ScriptAtom::boolean(true), "28 " + id + " shown 1 01"},
        {"nothing", ScriptAtom::null(), "28 " + id + " nothing 5 "},
        {"gone", ScriptAtom::undefined(), "28 " + id + " gone 6 "},
        {"self", self, "28 " + id + " self 3 " + hex(objectId)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)object->setVariable(runtime().internName(c.name), c.value, 0);
        const std::vector<DebuggingTool::Message> seen = step(session);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(variableNotice(seen[0]), c.shown);
    }
    EXPECT_TRUE(object->deleteVariable(runtime().internName("greeting")));
    const std::vector<DebuggingTool::Message> deleted = step(session);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(variableNotice(deleted[0]), "11 " + id + " greeting");

    // An object made before the session has no id the tool knows: nothing is heard of it.
    (void)earlier->setVariable(runtime().internName("score"), number, 0);
    EXPECT_TRUE(step(session).empty());

    // An object whose own id field changes after it was made (as the global object's does) keeps the
    // id the tool heard, until it goes.
    ScopedRCScriptAtom renamedHolder;
    ScriptObject* renamed = runtime().newPlainObject();
    renamedHolder.setObject(renamed);
    const std::vector<DebuggingTool::Message> renamedMade = step(session);
    ASSERT_EQ(renamedMade.size(), 1u);
    renamed->setDebuggerId(ScriptObject::kGlobalObjectDebuggerId);
    (void)renamed->setVariable(runtime().internName("shown"), ScriptAtom::boolean(false), 0);
    renamedHolder.release();
    runtime().gc().reap(false);
    const std::vector<DebuggingTool::Message> renamedSeen = step(session);
    ASSERT_EQ(renamedSeen.size(), 2u);
    EXPECT_EQ(variableNotice(renamedSeen[0]), "28 " + std::to_string(idOf(renamedMade[0])) + " shown 1 00");
    EXPECT_EQ(renamedSeen[1].number, 4);
    EXPECT_EQ(idOf(renamedSeen[1]), idOf(renamedMade[0]));
    EXPECT_EQ(session.debugger.legacyObject(idOf(renamedMade[0])), nullptr);
}

// Calls of the object's own getters in the test below.
int laterGetterCalls = 0;
int rebuiltGetterCalls = 0;

// A TextFormat made by its native while content runs: after the new object, the tool hears every
// property its prototype backs with a getter, read through the getter on the new object. Told again
// once the object has getter properties of its own, it sends those first: one that content older than 8
// cannot see goes to such content as undefined, its getter not called; one whose getter tells of the
// object again (which reports nothing more meanwhile); then the prototype's again. Told while no
// content runs, or squelched, it calls no getter.
TEST_F(PlayerDebuggerFocusTest, ABuiltInstanceSendsItsGetterBackedProperties) {
    struct Case {
        const char* what;
        uint8_t version;
        bool squelched;
        bool contentRunsWhenToldAgain;
        const char* later;  // the own property as "name type value"; null: not heard
        int laterCalls;     // calls of its getter when told again
    };
    const Case cases[] = {
        {"content runs", 10, false, true, "later 1 01", 1},
        {"older content", 7, false, true, "later 6 ", 0},
        {"no content runs", 10, false, false, nullptr, 0},
        {"squelched", 10, true, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case's session went with its scope, while its player's objects, which tell the VM
        // as they die on the shared heap, live on: that VM tells it nothing more.
        if (vm_ != nullptr) vm_->debugger = nullptr;
        loadMovie(c.version);
        ConnectedSession session;
        ASSERT_TRUE(connect(session, c.squelched));
        ScopedRCScriptAtom holder;
        ScriptObject* format = nullptr;
        {
            const SecurityContextScope running(runtime(), rootContext_);
            ScriptAtom textFormatClass;
            ASSERT_TRUE(runtime().makeNativeFunction(kLegacyTextFormatClassId, 0, true, &textFormatClass));
            ScriptObject* global = runtime().getGlobalObject(true);
            ASSERT_NE(global, nullptr);
            (void)global->setVariable(runtime().internName("TextFormat"), textFormatClass, 0);
            classic::TextFormatRecord record;
            record.setFontName("Serif");
            record.size = 12;
            record.present |= classic::TextFormatRecord::kSize;
            format = newLegacyTextFormat(runtime(), record);
            ASSERT_NE(format, nullptr);
            holder.setObject(format);
        }
        // The format's variable notices as "name type value".
        const uint64_t formatId = session.debugger.legacyObjectId(format);
        const auto heardOf = [&](const std::vector<DebuggingTool::Message>& seen) {
            std::vector<std::string> heard;
            for (const DebuggingTool::Message& m : seen) {
                if ((m.number != 10 && m.number != 28) || idOf(m) != formatId) continue;
                const std::string shown = variableNotice(m);
                heard.push_back(shown.substr(shown.find(' ', shown.find(' ') + 1) + 1));
            }
            return heard;
        };
        const std::vector<std::string> built = heardOf(step(session));
        {
            const SecurityContextScope running(runtime(), rootContext_);
            ASSERT_TRUE(format->addNativeProperty("later", [](NativeCallRecord* call) {
                ++laterGetterCalls;
                call->result = ScriptAtom::boolean(true);
            }, 0, -1, kFromVersion8));
            // A getter that tells of the object being built again, while it is reported.
            ASSERT_TRUE(format->addNativeProperty("rebuilt", [](NativeCallRecord* call) {
                ++rebuiltGetterCalls;
                if (ScriptObject* self = call->thisObject()) call->runtime->nativeInstanceCreated(*self);
                call->result = ScriptAtom::boolean(true);
            }, 0, -1, 0));
        }
        // What adding them told the tool.
        (void)step(session);
        laterGetterCalls = 0;
        rebuiltGetterCalls = 0;
        {
            std::optional<SecurityContextScope> running;
            if (c.contentRunsWhenToldAgain) running.emplace(runtime(), rootContext_);
            runtime().nativeInstanceCreated(*format);
        }
        const std::vector<std::string> again = heardOf(step(session));
        EXPECT_EQ(laterGetterCalls, c.laterCalls);
        EXPECT_EQ(rebuiltGetterCalls, c.later != nullptr ? 1 : 0) << "the report from its getter reads nothing";
        if (c.squelched) {
            EXPECT_TRUE(built.empty());
            EXPECT_TRUE(again.empty());
            continue;
        }
        const auto font = std::find(built.begin(), built.end(), "font 2 Serif");
        ASSERT_NE(font, built.end());
        ASSERT_NE(font + 1, built.end());
        EXPECT_EQ(font[1], "size 0 0000000000002840");
        if (c.later == nullptr) {
            EXPECT_TRUE(again.empty());
            continue;
        }
        // The own properties, then the prototype's as the native's own report sent them.
        std::vector<std::string> expected = {c.later, "rebuilt 1 01"};
        expected.insert(expected.end(), font, built.end());
        EXPECT_EQ(again, expected);
    }
}

TEST_F(PlayerDebuggerFocusTest, SquelchedNoticesKeepOnlyTheVersionVariable) {
    loadMovie(10);
    ConnectedSession session;
    ASSERT_TRUE(connect(session, true));
    ScopedRCScriptAtom holder;
    ScriptObject* object = runtime().newPlainObject();
    holder.setObject(object);
    (void)object->setVariable(runtime().internName("score"), text("1"), 0);
    (void)object->setVariable(runtime().internName("$version"), text("LUM 10,0"), 0);
    EXPECT_TRUE(object->deleteVariable(runtime().internName("score")));
    const std::vector<DebuggingTool::Message> seen = step(session);
    ASSERT_EQ(seen.size(), 1u) << "neither the new object nor the score nor its deletion";
    EXPECT_EQ(variableNotice(seen[0]).substr(0, 3), "10 ");
    EXPECT_NE(variableNotice(seen[0]).find(" $version 2 LUM 10,0"), std::string::npos);
    holder.release();
    runtime().gc().reap(false);
    EXPECT_TRUE(step(session).empty()) << "nor the object's going";
}

TEST(PlayerDebuggerTest, UnreachableHostLeavesThePlayerRunning) {
    uint16_t closedPort = 0;
    {
        DebuggingTool gone;
        closedPort = gone.port();
    }
    PlayerDebuggerAgent agent;
    PlayerDebugger debugger(agent, 10, "file:///movie.lmv");
    debugger.setPassword("secret", false, {});
    EXPECT_FALSE(debugger.connectToHost("127.0.0.1", closedPort));
    EXPECT_FALSE(debugger.isConnected());
    EXPECT_FALSE(debugger.onFrame());
}

// A connect the tool's machine never answers (its listener's queue is full, so the handshake is
// dropped) ends when the connection is closed, however far off its deadline lies, with a failed result.
TEST(PlayerDebuggerTest, ClosingEndsAConnectThatGetsNoAnswer) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // One connection fills the queue of a listener that never accepts.
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    std::atomic<int> results{0};
    std::atomic<int32_t> result{0};
    RemoteDebugger connection;
    connection.setDelivery([&](DebuggerSocketEvent event) {
        if (event.kind != DebuggerSocketEvent::Kind::kConnectResult) return;
        result = event.result;
        ++results;
    });
    ASSERT_TRUE(connection.start(-1, "127.0.0.1", ntohs(address.sin_port),
                                 RemoteDebugger::Clock::now() + std::chrono::hours(1)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(results.load(), 0) << "the connect is still waiting";
    connection.close();
    EXPECT_EQ(results.load(), 1);
    EXPECT_EQ(result.load(), ECANCELED);
    EXPECT_EQ(connection.state(), 0);
    ::close(filler);
    ::close(listener);
}

// Listening wins over the configured hosts: the player waits for the tool instead of connecting out,
// and the new session asks for a stop.
TEST(PlayerDebuggerTest, ListeningAcceptsTheToolOnTheGivenPort) {
    uint16_t port = 0;
    {
        DebuggingTool probe;
        port = probe.port();
    }
    PlayerDebuggerAgent agent;
    PlayerDebugger debugger(agent, 10, "file:///movie.lmv");
    // The tool stays connected until the player's side has been looked at.
    std::atomic<bool> checked{false};
    std::thread tool([port, &checked] {
        const int connection = connectToListeningPlayer(port);
        ASSERT_GE(connection, 0);
        char header[8];
        EXPECT_EQ(::recv(connection, header, sizeof header, MSG_WAITALL), 8);
        for (int tries = 0; tries < 5000 && !checked; ++tries) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::close(connection);
    });
    debugger.setPassword("secret", false, {});
    DebuggerConnectSettings settings;
    settings.localhost = true;
    settings.machine = "tools.invalid";
    settings.listenForConnection = true;
    settings.port = port;
    EXPECT_TRUE(debugger.tryConnect(settings));
    EXPECT_TRUE(debugger.isConnected());
    EXPECT_FALSE(debugger.mayContinue());
    checked = true;
    tool.join();
    // One attempt per armed session.
    EXPECT_FALSE(debugger.tryConnect(settings));
}

// A tool that stops reading cannot hold the player for ever: the handshake's send gives up after its
// time limit and the session closes, while the tool still keeps its end open.
TEST(PlayerDebuggerTest, ListeningSessionDropsAToolThatStopsReading) {
    uint16_t port = 0;
    {
        DebuggingTool probe;
        port = probe.port();
    }
    // A movie address far larger than the loopback buffers hold makes the handshake wait for room.
    PlayerDebuggerAgent agent;
    PlayerDebugger debugger(agent, 10, std::string(std::size_t{32} << 20, 'm'));
    std::atomic<bool> checked{false};
    std::atomic<bool> toolGaveUp{false};
    std::thread tool([port, &checked, &toolGaveUp] {
        const int connection = connectToListeningPlayer(port);
        ASSERT_GE(connection, 0);
        for (int tries = 0; tries < 3000 && !checked; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        toolGaveUp = !checked;
        ::close(connection);
    });
    debugger.setPassword("secret", false, {});
    DebuggerConnectSettings settings;
    settings.listenForConnection = true;
    settings.port = port;
    (void)debugger.tryConnect(settings);
    for (int tries = 0; tries < 5000 && debugger.isConnected(); ++tries) {
        (void)debugger.processSocketEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(debugger.isConnected());
    EXPECT_FALSE(toolGaveUp) << "the player waited for the tool to hang up";
    checked = true;
    tool.join();
}

// The line of debugger.ls that halt() traces on, and the one after it.
constexpr uint32_t kTraceLine = 25;

class PlayerDebuggerScriptTest : public PlayerVmFixture {
protected:
    // Runs the debugger block with the session's agent and calls halt(21, "tag") once beforeHalt is done.
    void playHalt(ConnectedSession& session, const std::function<void()>& beforeHalt) {
        EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                      PlayerScriptDebugger* debugger = core.attachDebugAgent(session.debugger);
                      ASSERT_NE(debugger, nullptr);
                      session.debugger.attachScript(core, *debugger);
                      const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("debugger").c_str());
                      vexcore::ScriptObject* scope = nullptr;
                      ASSERT_EQ(describe(core, core.runBlock(bytes, nullptr, &scope)), "(none)");
                      beforeHalt();
                      const vexcore::Atom halt = core.engineToplevel()->getPublicProperty(
                          scope->toAtom(), core.internConstantStringLatin1("halt"));
                      EXPECT_EQ(core.runScriptEntry([&] {
                                    vexcore::Atom argv[] = {scope->toAtom(), core.intToAtom(21),
                                                            vexcore::stringAtom(core.newStringLatin1("tag"))};
                                    (void)vexcore::atomObject(halt)->call(2, argv);
                                }),
                                nullptr);
                  }),
                  "");
    }

    // The line of a break message's narrow location.
    static uint32_t breakLine(const DebuggingTool::Message& message) {
        uint32_t key = 0;
        if (message.body.size() >= 4) std::memcpy(&key, message.body.data(), 4);
        return key >> 16;
    }
};

// A breakpoint set by the tool stops halt() on its line; stepping over stops on the next line.
TEST_F(PlayerDebuggerScriptTest, BreakpointsAndSteppingStopOnTheirLines) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    std::atomic<bool> acknowledged{false};
    DebuggingTool::Message reply;
    std::vector<uint32_t> stops;
    std::vector<int64_t> trail;
    std::thread tool([&] {
        uint32_t module = 0;
        for (const DebuggingTool::Message& m : session.tool.passLoadStop().seen) {
            if (m.number == 14 && module == 0) std::memcpy(&module, m.body.data(), 4);
        }
        const uint32_t key = (kTraceLine << 16) | module;
        session.tool.write(17, std::string(reinterpret_cast<const char*>(&key), 4));
        reply = session.tool.read();
        acknowledged = true;
        for (const uint32_t request : {20u, 15u}) {
            for (DebuggingTool::Message m = session.tool.read(); m.number >= 0; m = session.tool.read()) {
                trail.push_back(m.number);
                if (m.number == 16) stops.push_back(breakLine(m));
                if (m.number == 27) break;
            }
            session.tool.write(request);
        }
        (void)session.tool.readThrough(17);
    });
    playHalt(session, [&] {
        for (int tries = 0; tries < 5000 && !acknowledged; ++tries) {
            (void)session.debugger.processSocketEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    tool.join();
    EXPECT_EQ(reply.number, 19);
    ASSERT_EQ(reply.body.size(), 8u);
    EXPECT_EQ(reply.body.substr(0, 4), "\x01\0\0\0"s);
    EXPECT_EQ(stops, (std::vector<uint32_t>{kTraceLine, kTraceLine + 1}));
    // The step's resume is confirmed before the next stop.
    EXPECT_EQ(trail, (std::vector<int64_t>{16, 27, 17, 16, 27}));
}

// The script debugger's halt through the agent: the tool hears of the block's sources, gets the break
// and its stack, asks about the halted frame and continues.
TEST_F(PlayerDebuggerScriptTest, TheToolDrivesAHaltInScript) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    std::vector<int64_t> beforeBreak;
    DebuggingTool::Message breakStack;
    DebuggingTool::Message frame;
    DebuggingTool::Message local;
    std::vector<int64_t> afterwards;
    DebuggingTool::LoadStop loadStop;
    std::atomic<bool> blockRan{false};
    std::thread tool([&] {
        loadStop = session.tool.passLoadStop();
        while (!blockRan) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        session.tool.write(16);
        for (DebuggingTool::Message m = session.tool.read(); m.number >= 0; m = session.tool.read()) {
            beforeBreak.push_back(m.number);
            if (m.number == 27) {
                breakStack = m;
                break;
            }
        }
        session.tool.write(26, "\0\0\0\0"s);
        frame = session.tool.read();
        session.tool.write(25, "\0\0\0\0\0\0\0\0doubled\0\0\0\0\0"s);
        local = session.tool.read();
        session.tool.write(15);
        afterwards = session.tool.readThrough(17);
    });
    playHalt(session, [&] {
        // The tool's suspend is taken in before halt() runs: it stops at halt()'s first line.
        blockRan = true;
        for (int tries = 0; tries < 5000 && !session.debugger.suspendRequested(); ++tries) session.handleNext();
        ASSERT_TRUE(session.debugger.suspendRequested());
    });
    tool.join();
    // The block's sources were announced (their count, each script, the ask for breakpoints), and its
    // code stopped before it ran, for a script load (7).
    std::vector<int64_t> sources;
    for (const DebuggingTool::Message& m : loadStop.seen) sources.push_back(m.number);
    ASSERT_GE(sources.size(), 5u);
    EXPECT_EQ(sources.front(), 20);
    EXPECT_EQ(sources[1], 14);
    EXPECT_EQ(std::vector<int64_t>(sources.end() - 3, sources.end()), (std::vector<int64_t>{15, 16, 27}));
    EXPECT_EQ(loadStop.reason.number, 40);
    EXPECT_EQ(loadStop.reason.body.substr(0, 2), "\x07\0"s);
    EXPECT_EQ(beforeBreak, (std::vector<int64_t>{16, 27}));
    EXPECT_EQ(breakStack.number, 27);
    EXPECT_GE(breakStack.body.size(), 8u);
    EXPECT_EQ(frame.number, 31);
    // Depth 0 exists: its depth and a zero word, not the -1 of a missing frame.
    EXPECT_EQ(frame.body.substr(0, 8), std::string(8, '\0'));
    EXPECT_EQ(local.number, 30);
    EXPECT_NE(local.body.find("doubled"), std::string::npos);
    EXPECT_EQ(afterwards.back(), 17);
}

// Scripts of a block that loaded before any session, and breakpoints set in an earlier session, are
// told in the handshake of a tool that connects afterwards; so are the VM-only options.
TEST_F(PlayerDebuggerScriptTest, AToolConnectingLaterHearsOfScriptsAndBreakpoints) {
    ConnectedSession session;
    const int movie = 0;
    std::vector<int64_t> firstHandshake;
    DebuggingTool::Message breakpoint;
    std::vector<DebuggingTool::Message> options;
    std::vector<int64_t> secondHandshake;
    DebuggingTool::Message resent;
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  PlayerScriptDebugger* debugger = core.attachDebugAgent(session.debugger);
                  ASSERT_NE(debugger, nullptr);
                  session.debugger.attachScript(core, *debugger);
                  session.debugger.noteMovieBlock(&movie, "file:///movie.lmv");
                  const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("debugger").c_str());
                  ASSERT_EQ(describe(core, core.runBlock(bytes, nullptr, nullptr)), "(none)");
                  ASSERT_TRUE(session.connect());
                  (void)debugger->setClientAttached(true);
                  firstHandshake = session.tool.readThrough(15);
                  const uint32_t key = (kTraceLine << 16) | 1;
                  session.tool.write(17, std::string(reinterpret_cast<const char*>(&key), 4));
                  session.handleNext();
                  breakpoint = session.tool.read();
                  for (const std::string& request : {"astrace\0" "2\0"s, "trace\0"s, "verbose\0on\0"s, "verbose\0"s}) {
                      session.tool.write(request.find('\0') + 1 < request.size() ? 28 : 27, request);
                      session.handleNext();
                      options.push_back(session.tool.read());
                  }
                  core.setVerboseFlags(0);
                  session.tool.hangUp();
                  session.handleNext();
                  std::thread acceptor([&] { EXPECT_TRUE(session.tool.accept()); });
                  EXPECT_TRUE(session.debugger.connectToHost("127.0.0.1", session.tool.port()));
                  acceptor.join();
                  for (DebuggingTool::Message m = session.tool.read(); m.number >= 0; m = session.tool.read()) {
                      secondHandshake.push_back(m.number);
                      if (m.number == 19) resent = m;
                      if (m.number == 15) break;
                  }
              }),
              "");
    // The first handshake names the block's scripts (the movie at index 0), then its breakpoints (none).
    ASSERT_GE(firstHandshake.size(), 7u);
    EXPECT_EQ(std::vector<int64_t>(firstHandshake.begin(), firstHandshake.begin() + 5), (std::vector<int64_t>{62, 26, 12, 12, 20}));
    EXPECT_EQ(firstHandshake[5], 14);
    EXPECT_EQ(std::vector<int64_t>(firstHandshake.end() - 2, firstHandshake.end()), (std::vector<int64_t>{19, 15}));
    EXPECT_EQ(breakpoint.number, 19);
    EXPECT_EQ(breakpoint.body.substr(0, 4), "\x01\0\0\0"s);
    const std::string answers[] = {"astrace\0undefined\0"s, "trace\0" "2\0"s, "verbose\0true\0"s, "verbose\0true\0"s};
    ASSERT_EQ(options.size(), 4u);
    for (std::size_t i = 0; i < options.size(); ++i) {
        EXPECT_EQ(options[i].number, 32);
        EXPECT_EQ(options[i].body, answers[i]);
    }
    // The second session (the first ended for good: no password) hears of the scripts and the breakpoint.
    EXPECT_EQ(std::vector<int64_t>(secondHandshake.begin(), secondHandshake.begin() + 4), (std::vector<int64_t>{62, 26, 12, 20}));
    EXPECT_EQ(resent.body, "\x01\0\0\0"s + std::string(reinterpret_cast<const char*>(&breakpoint.body[4]), 4));
}

// The requests the script debugger answers, with the block's square object named by its id: a call,
// an operator, the exception switch, and a member changed through the object and read back.
TEST_F(PlayerDebuggerScriptTest, ValueRequestsAreAnsweredByTheScriptDebugger) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    std::vector<DebuggingTool::Message> replies;
    vexcore::Atom squareId = 0;
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  PlayerScriptDebugger* debugger = core.attachDebugAgent(session.debugger);
                  ASSERT_NE(debugger, nullptr);
                  session.debugger.attachScript(core, *debugger);
                  const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("debugger").c_str());
                  vexcore::ScriptObject* scope = nullptr;
                  std::thread loadTool([&] { (void)session.tool.passLoadStop(); });
                  ASSERT_EQ(describe(core, core.runBlock(bytes, nullptr, &scope)), "(none)");
                  loadTool.join();
                  const vexcore::Atom square = core.engineToplevel()->getPublicProperty(
                      scope->toAtom(), core.internConstantStringLatin1("square"));
                  squareId = square;
                  const std::string id = std::to_string(square);
                  const std::string wideId(reinterpret_cast<const char*>(&square), 8);
                  const struct {
                      uint32_t request;
                      std::string body;
                  } requests[] = {
                      {48, std::string(8, '\0') + "object\0"s + id + "\0describe\0"s + std::string(4, '\0')},
                      {52, "\x09\0\0\0\x02string\0colour\0object\0"s + id + "\0"s},
                      {51, "\0"s},
                      {51, "\x01"s},
                      // Squelched, the change is not told; unsquelched, its new value comes back.
                      {11, wideId + "size\0number\0" "3\0"s},
                      {24, "\0\0\0\0"s},
                      {11, wideId + "colour\0string\0blue\0"s},
                      {11, wideId + "size\0number\0" "3\0"s},
                      {34, wideId + "area\0"s},
                  };
                  bool squelched = true;
                  for (const auto& r : requests) {
                      session.tool.write(r.request, r.body);
                      session.handleNext();
                      if (r.request == 24) squelched = false;
                      if (r.request != 11 || !squelched) replies.push_back(session.tool.read());
                  }
              }),
              "");
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[0].number, 54);
    EXPECT_NE(replies[0].body.find("square"), std::string::npos);
    EXPECT_EQ(replies[1].number, 57);
    EXPECT_EQ(replies[1].body.substr(0, 4), "\x09\0\0\0"s);
    EXPECT_EQ(replies[2].number, 56);
    EXPECT_EQ(replies[2].body, "\0"s);
    EXPECT_EQ(replies[3].body, "\x01"s);
    EXPECT_EQ(replies[4].number, 29);
    // A string's new value as message 10, a number's as 28: the object's id, the name, the type code
    // (string 2, number 0), the flags and the value.
    const std::string wideId(reinterpret_cast<const char*>(&squareId), 8);
    EXPECT_EQ(replies[5].number, 10);
    EXPECT_EQ(replies[5].body.substr(0, 17), wideId + "colour\0\x02\0"s);
    EXPECT_EQ(replies[5].body.substr(replies[5].body.size() - 5), "blue\0"s);
    EXPECT_EQ(replies[6].number, 28);
    EXPECT_EQ(replies[6].body.substr(0, 15), wideId + "size\0\0\0"s);
    EXPECT_EQ(replies[6].body.substr(replies[6].body.size() - 2), "3\0"s);
    // The area getter sees the size written through the object's id: 3 * 3.
    EXPECT_EQ(replies[7].number, 30);
    EXPECT_NE(replies[7].body.find("area"), std::string::npos);
    EXPECT_NE(replies[7].body.find("9\0"s), std::string::npos) << replies[7].body;
}

// With "break_on_fault" each exception report stops the script where it throws, its break reason a
// fault; the caught exception and the uncaught one each stop once.
TEST_F(PlayerDebuggerScriptTest, FaultsStopTheScriptWhenTheToolAsks) {
    ConnectedSession session;
    ASSERT_TRUE(session.connect());
    (void)session.tool.readThrough(15);
    session.tool.write(28, "break_on_fault\0true\0"s);
    session.handleNext();
    ASSERT_EQ(session.tool.read().number, 32);
    std::vector<int64_t> trail;
    DebuggingTool::Message reason;
    std::thread tool([&] {
        (void)session.tool.passLoadStop();
        for (int stop = 0; stop < 2; ++stop) {
            for (DebuggingTool::Message m = session.tool.read(); m.number >= 0; m = session.tool.read()) {
                trail.push_back(m.number);
                if (m.number == 27) break;
            }
            session.tool.write(35);
            reason = session.tool.read();
            session.tool.write(15);
            trail.push_back(session.tool.read().number);
        }
    });
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  PlayerScriptDebugger* debugger = core.attachDebugAgent(session.debugger);
                  ASSERT_NE(debugger, nullptr);
                  session.debugger.attachScript(core, *debugger);
                  const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("debugger").c_str());
                  vexcore::ScriptObject* scope = nullptr;
                  ASSERT_EQ(describe(core, core.runBlock(bytes, nullptr, &scope)), "(none)");
                  const vexcore::Atom fail = core.engineToplevel()->getPublicProperty(
                      scope->toAtom(), core.internConstantStringLatin1("fail"));
                  EXPECT_NE(core.runScriptEntry([&] {
                                vexcore::Atom argv[] = {scope->toAtom()};
                                (void)vexcore::atomObject(fail)->call(0, argv);
                            }),
                            nullptr);
              }),
              "");
    tool.join();
    EXPECT_EQ(trail, (std::vector<int64_t>{36, 16, 27, 17, 36, 16, 27, 17}));
    EXPECT_EQ(reason.number, 40);
    EXPECT_EQ(reason.body.substr(0, 2), "\x03\0"s);
}

// Values the tool types: type names and the special number texts in any case.
TEST_F(PlayerDebuggerScriptTest, TypedValuesFollowTheirTypeNames) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  PlayerDebuggerAgent agent;
    PlayerDebugger debugger(agent, 10, "file:///movie.lmv");
                  PlayerScriptDebugger* script = core.attachDebugAgent(debugger);
                  debugger.attachScript(core, *script);
                  const struct {
                      const char* type;
                      const char* text;
                      double number;
                  } numbers[] = {{"Number", "-infinity", -inf}, {"number", "INFINITY", inf}, {"NUMBER", "12.5", 12.5},
                                 {"number", "12x", std::nan("")}, {"number", "NaN", std::nan("")}};
                  for (const auto& c : numbers) {
                      const double value = core.atomToNumber(debugger.convertTypedValue(c.text, c.type));
                      if (std::isnan(c.number)) {
                          EXPECT_TRUE(std::isnan(value)) << c.text;
                      } else {
                          EXPECT_EQ(value, c.number) << c.text;
                      }
                  }
                  EXPECT_EQ(debugger.convertTypedValue("TRUE", "Boolean"), vexcore::kTrueAtom);
                  EXPECT_EQ(debugger.convertTypedValue("yes", "boolean"), vexcore::kFalseAtom);
                  EXPECT_EQ(debugger.convertTypedValue("", "NULL"), vexcore::kNullObjectAtom);
                  EXPECT_EQ(debugger.convertTypedValue("1", "thing"), vexcore::kUndefinedAtom);
                  const vexcore::Atom text = debugger.convertTypedValue("caf\xC3\xA9", "String");
                  ASSERT_TRUE(vexcore::isStringAtom(text));
                  EXPECT_EQ(PlayerVmFixture::text(vexcore::atomString(text)), "caf\xC3\xA9");
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
