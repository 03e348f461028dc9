// The legacy XML socket: the splitting of received bytes into zero-terminated messages and their text,
// then whole connections to a loopback peer of the test (connect, send, receive, closes from either
// side), the arguments and refusals that make connect answer false, the authorisation and the connect
// deadline.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/UrlCheckRequest.h"
#include "net/url/UrlResolution.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/xmlsocket/LegacyXmlSocketNatives.h"
#include "player/legacy/xmlsocket/LegacyXmlSockets.h"
#include "player/legacy/xmlsocket/XmlSocketMessages.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio {
namespace {

using testing::TestLegacyRuntime;

// ---- Messages --------------------------------------------------------------------------------------

std::vector<std::string> splitAll(XmlSocketMessageSplitter& splitter, const std::vector<std::string>& chunks) {
    std::vector<std::string> messages;
    for (const std::string& chunk : chunks) {
        for (std::string& message : splitter.receive(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size())) {
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

TEST(XmlSocketMessagesTest, SplitsAtZeroBytesAcrossChunks) {
    struct Case {
        const char* label;
        std::vector<std::string> chunks;
        std::vector<std::string> messages;
        std::size_t pending;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"two in one packet, a tail waits", {"a\0b\0c"s}, {"a", "b"}, 1},
        {"a message across packets", {"he"s, "ll"s, "o\0"s}, {"hello"}, 0},
        {"empty messages", {"\0\0"s}, {"", ""}, 0},
        {"a zero alone ends the waiting bytes", {"abc"s, "\0"s}, {"abc"}, 0},
        {"nothing complete", {"abc"s, "def"s}, {}, 6},
    };
    for (const Case& c : cases) {
        XmlSocketMessageSplitter splitter;
        EXPECT_EQ(splitAll(splitter, c.chunks), c.messages) << c.label;
        EXPECT_EQ(splitter.pendingBytes(), c.pending) << c.label;
    }
}

TEST(XmlSocketMessagesTest, OversizeMessagesAreDroppedUpToTheirZero) {
    using namespace std::string_literals;
    XmlSocketMessageSplitter splitter(4);
    // Exactly the limit passes; one byte more drops the message, also when it grows over several packets.
    EXPECT_EQ(splitAll(splitter, {"abcd\0abcde\0ok\0"s}), (std::vector<std::string>{"abcd", "ok"}));
    EXPECT_EQ(splitAll(splitter, {"abc"s, "de"s, "fgh"s}), std::vector<std::string>{});
    EXPECT_EQ(splitter.pendingBytes(), 0u);
    EXPECT_EQ(splitAll(splitter, {"ij\0next\0"s}), std::vector<std::string>{"next"});
    EXPECT_EQ(splitter.droppedMessages(), 2u);
}

TEST(XmlSocketMessagesTest, TextOfVersion6Messages) {
    struct Case {
        const char* label;
        std::string bytes;
        bool useCodePage;
        std::string utf8;
    };
    using namespace std::string_literals;
    // The UTF-16 rows come from python3: "é€".encode("utf-16-be") and "-le".
    const Case cases[] = {
        {"UTF-8 as it is", "caf\xC3\xA9", false, "caf\xC3\xA9"},
        {"big-endian UTF-16 after FE FF", "\xFE\xFF\x01\xE9\x20\xAC"s, false, "\xC7\xA9\xE2\x82\xAC"},
        {"little-endian UTF-16 after FF FE", "\xFF\xFE\xE9\x01\xAC\x20"s, false, "\xC7\xA9\xE2\x82\xAC"},
        {"UTF-16 even with the code page setting", "\xFF\xFE\xE9\x01\xAC\x20"s, true, "\xC7\xA9\xE2\x82\xAC"},
        {"an odd last byte of UTF-16 is ignored", "\xFF\xFE\xE9\x01\x41"s, false, "\xC7\xA9"},
        {"the code page setting reads 8-bit text", "caf\xE9", true, "caf\xC3\xA9"},
        {"a lone FE is no mark", "\xFE", false, "\xFE"},
    };
    for (const Case& c : cases) EXPECT_EQ(xmlSocketMessageText(c.bytes, c.useCodePage), c.utf8) << c.label;
}

// ---- Connections -----------------------------------------------------------------------------------

// A loopback listener on a free port, accepting one connection on a thread of its own that runs the
// test's conversation over the accepted descriptor.
class LoopbackPeer {
public:
    LoopbackPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        timeval limit{2, 0};
        (void)::setsockopt(listener_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        socklen_t length = sizeof address;
        EXPECT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackPeer() {
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

    [[nodiscard]] int32_t port() const { return port_; }

    // Runs the conversation on the accepted connection, which closes after it. The listener accepts
    // for two seconds at most.
    void serve(std::function<void(int descriptor)> conversation) {
        thread_ = std::thread([this, conversation = std::move(conversation)] {
            const int descriptor = ::accept(listener_, nullptr, nullptr);
            if (descriptor < 0) return;
            // A conversation that waits for bytes that never come ends after two seconds.
            timeval limit{2, 0};
            (void)::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            conversation(descriptor);
            ::close(descriptor);
        });
    }
    void join() { thread_.join(); }

    static void write(int descriptor, const std::string& bytes) {
        (void)::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Reads until count bytes came or the connection ended.
    static std::string read(int descriptor, std::size_t count) {
        std::string bytes;
        char buffer[4096];
        while (bytes.size() < count) {
            const ssize_t got = ::recv(descriptor, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }
    // Waits until the other side closed.
    static void waitForClose(int descriptor) {
        char buffer[256];
        while (::recv(descriptor, buffer, sizeof buffer, 0) > 0) {
        }
    }

private:
    int listener_ = -1;
    int32_t port_ = 0;
    std::thread thread_;
};

// The runtime of these tests: calls through the real call entry to native handlers of the test, socket
// URLs and policies answered by the test.
class SocketTestRuntime final : public TestLegacyRuntime {
public:
    using TestLegacyRuntime::TestLegacyRuntime;

    bool callMethod(ScriptObject& self, ScriptObject& function, const ScriptAtom* arguments, int count,
                    RCScriptAtom* result) override {
        return LegacyRuntime::callMethod(self, function, arguments, count, result);
    }
    ScriptAtom callMethodByName(ScriptObject& self, const char* method) override {
        return LegacyRuntime::callMethodByName(self, method);
    }
    // Runs the code the test gave the called handler.
    static void dispatch(NativeCallRecord* call) {
        auto& runtime = static_cast<SocketTestRuntime&>(*call->runtime);
        const auto found = runtime.handlers.find(call->callee);
        if (found != runtime.handlers.end()) found->second(*call);
    }

    int32_t socketUrlPermission(const std::string& url, const SecurityContext*) override {
        permissionUrls.push_back(url);
        return urlAllowed ? kUrlAllowed : 2;
    }
    void checkSocketPolicy(UrlCheckRequest& request) override {
        policyUrls.push_back(request.targetUrl);
        if (policyAnswersAtOnce) {
            request.completion(policyAllows);
        } else {
            pending.push_back(request);
        }
    }
    const std::vector<std::string>* socketHostAllowList() const override {
        return restrictHosts ? &allowedHosts : nullptr;
    }

    bool urlAllowed = true;
    bool policyAnswersAtOnce = true;
    bool policyAllows = true;
    bool restrictHosts = false;
    std::vector<std::string> allowedHosts;
    std::vector<std::string> permissionUrls;
    std::vector<std::string> policyUrls;
    std::vector<UrlCheckRequest> pending;
    std::map<const ScriptObject*, std::function<void(NativeCallRecord&)>> handlers;
};

class LegacyXmlSocketTest : public testing::LegacyRuntimeFixture {
protected:
    void SetUp() override {
        LegacyRuntimeFixture::SetUp();
        runtime_ = std::make_unique<SocketTestRuntime>(runtime_->player());
        for (auto* stack : {&action_, &registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        runtime_->attachCallStacks(action_.get(), registers_.get(), locals_.get());
        context_ = contexts_.contextForURL(UrlResolution("http://127.0.0.1/movie.lmv"), 10, false, 0);
        ASSERT_NE(context_, nullptr);
    }
    void TearDown() override {
        holder_.release();
        if (runtime_ != nullptr) runtime_->attachCallStacks(nullptr, nullptr, nullptr);
        for (auto* stack : {&action_, &registers_, &locals_}) stack->reset();
        LegacyRuntimeFixture::TearDown();
    }

    // A handler function object whose calls run the code.
    ScriptAtom handler(std::function<void(NativeCallRecord&)> code) {
        ScriptObject* function = newObject();
        function->setNativeDispatcher(&SocketTestRuntime::dispatch);
        sockets().handlers[function] = std::move(code);
        return objectValue(function);
    }

    [[nodiscard]] SocketTestRuntime& sockets() { return static_cast<SocketTestRuntime&>(runtime()); }

    // A socket object of the movie's context with handlers that write what they receive into events.
    ScriptObject* newSocketObject() {
        ScriptObject* object = newObject();
        object->setBaseSecurityContext(context_);
        holder_.assign(objectValue(object));
        const auto recorder = [this](const char* name, bool withArgument) {
            return handler([this, name, withArgument](NativeCallRecord& call) {
                std::string event = name;
                if (withArgument && call.argc > 0) {
                    char* text = atomToString(*call.runtime, call.args[0]);
                    event += std::string(" ") + text;
                    pelgc::systemFree(text);
                }
                if (!withArgument && call.argc > 0) event += " with arguments";
                events.push_back(event);
            });
        };
        (void)object->setVariable(name("onConnect"), recorder("onConnect", true), 0);
        (void)object->setVariable(name("onData"), recorder("onData", true), 0);
        (void)object->setVariable(name("onClose"), recorder("onClose", false), 0);
        return object;
    }

    // Calls a method of the native class on the object with the arguments; answers the result.
    ScriptAtom call(ScriptObject& object, LegacyXmlSocketMethod method, std::vector<ScriptAtom> args) {
        NativeCallRecord record;
        record.runtime = &runtime();
        record.argc = static_cast<int32_t>(args.size());
        record.args = args.data();
        record.thisValue = objectValue(&object);
        record.methodIndex = static_cast<int64_t>(method);
        callXmlSocketMethod(&record);
        return record.result;
    }
    bool connect(ScriptObject& object, const char* host, int32_t port) {
        const ScriptAtom result = call(object, LegacyXmlSocketMethod::kConnect, {text(host), integer(port)});
        return result == ScriptAtom::boolean(true);
    }
    ScriptAtom text(const char* value) {
        ScriptAtom atom;
        atom.makeString(runtime(), value, 10);
        return atom;
    }

    // Services the sockets until the events reach count (or two seconds passed).
    void pumpUntil(std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (events.size() < count && std::chrono::steady_clock::now() < end) {
            runtime().xmlSockets().service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Services the sockets for a while, for what must not happen.
    void pumpFor(int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            runtime().xmlSockets().service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    testing::SecurityTestHost host_;
    SecurityContextTable contexts_{host_};
    SecurityContext* context_ = nullptr;
    RCScriptAtom holder_;
    std::vector<std::string> events;
    std::unique_ptr<LumioScriptStack> action_;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;
};

TEST_F(LegacyXmlSocketTest, ExchangesZeroTerminatedMessages) {
    LoopbackPeer peer;
    std::string received;
    peer.serve([&](int descriptor) {
        received = LoopbackPeer::read(descriptor, 8);
        // Two messages in one packet, the third split over two with a tail that never ends.
        LoopbackPeer::write(descriptor, std::string("first\0sec", 9));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        LoopbackPeer::write(descriptor, std::string("ond\0tail", 8));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    ScriptObject* object = newSocketObject();
    ASSERT_TRUE(connect(*object, "127.0.0.1", peer.port()));
    EXPECT_EQ(object->kind(), ScriptObjectKind::kXMLSocket);
    EXPECT_EQ(sockets().policyUrls, std::vector<std::string>{"xmlsocket://127.0.0.1:" + std::to_string(peer.port())});
    EXPECT_EQ(sockets().permissionUrls, std::vector<std::string>{"http://127.0.0.1"});
    (void)call(*object, LegacyXmlSocketMethod::kSend, {text("a"), integer(1)});
    (void)call(*object, LegacyXmlSocketMethod::kSend, {text("<x/>")});
    pumpUntil(4);
    peer.join();
    EXPECT_EQ(received, std::string("a1\0<x/>\0", 8));
    EXPECT_EQ(events, (std::vector<std::string>{"onConnect true", "onData first", "onData second", "onClose"}));
    EXPECT_FALSE(runtime().xmlSockets().connectDeadline(*object).has_value());
}

TEST_F(LegacyXmlSocketTest, LongMessagesArriveWhole) {
    LoopbackPeer peer;
    const std::string long_message(100000, 'x');
    peer.serve([&](int descriptor) {
        LoopbackPeer::write(descriptor, long_message + std::string(1, '\0'));
        LoopbackPeer::waitForClose(descriptor);
    });
    ScriptObject* object = newSocketObject();
    ASSERT_TRUE(connect(*object, "127.0.0.1", peer.port()));
    pumpUntil(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "onData " + long_message);
    (void)call(*object, LegacyXmlSocketMethod::kClose, {});
    peer.join();
}

TEST_F(LegacyXmlSocketTest, OlderContentsReadEverythingWaitingInOneService) {
    // Contents of version 8 read 1 KiB a step: one service still takes in all that has arrived.
    sockets().version = 8;
    LoopbackPeer peer;
    const std::string message(60000, 'y');
    std::atomic<bool> go = false;
    std::atomic<bool> written = false;
    peer.serve([&](int descriptor) {
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        LoopbackPeer::write(descriptor, message + std::string(1, '\0'));
        written = true;
        LoopbackPeer::waitForClose(descriptor);
    });
    ScriptObject* object = newSocketObject();
    ASSERT_TRUE(connect(*object, "127.0.0.1", peer.port()));
    pumpUntil(1);
    ASSERT_EQ(events, std::vector<std::string>{"onConnect true"});
    go = true;
    while (!written) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    runtime().xmlSockets().service();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1] == "onData " + message) << events[1].size();
    (void)call(*object, LegacyXmlSocketMethod::kClose, {});
    peer.join();
}

TEST_F(LegacyXmlSocketTest, ClosingMidMessage) {
    // The peer closes with a message unfinished: "onClose", and the part never arrives.
    {
        LoopbackPeer peer;
        peer.serve([](int descriptor) { LoopbackPeer::write(descriptor, "part"); });
        ScriptObject* object = newSocketObject();
        ASSERT_TRUE(connect(*object, "127.0.0.1", peer.port()));
        pumpUntil(2);
        peer.join();
        EXPECT_EQ(events, (std::vector<std::string>{"onConnect true", "onClose"}));
    }
    // The script closes with a message unfinished: no "onClose", nothing more arrives, and the peer
    // sees the connection end.
    events.clear();
    LoopbackPeer peer;
    bool peerSawClose = false;
    peer.serve([&](int descriptor) {
        LoopbackPeer::write(descriptor, "par");
        LoopbackPeer::waitForClose(descriptor);
        peerSawClose = true;
    });
    ScriptObject* object = newSocketObject();
    ASSERT_TRUE(connect(*object, "127.0.0.1", peer.port()));
    pumpUntil(1);
    pumpFor(30);
    // The first object keeps its socket, closed by the peer, until it closes it or goes.
    EXPECT_EQ(runtime().xmlSockets().socketCount(), 2u);
    (void)call(*object, LegacyXmlSocketMethod::kClose, {});
    EXPECT_EQ(runtime().xmlSockets().socketCount(), 1u);
    pumpFor(30);
    peer.join();
    EXPECT_TRUE(peerSawClose);
    EXPECT_EQ(events, std::vector<std::string>{"onConnect true"});
    // Sending on a closed socket writes nothing and fails quietly.
    (void)call(*object, LegacyXmlSocketMethod::kSend, {text("late")});
}

TEST_F(LegacyXmlSocketTest, RefusedConnectionsReportFailure) {
    // A port nobody listens on: the listener is closed before the connect.
    int32_t port = 0;
    {
        LoopbackPeer closed;
        port = closed.port();
    }
    // A first failure waits for the deadline; the socket goes at once.
    ScriptObject* object = newSocketObject();
    ASSERT_TRUE(connect(*object, "127.0.0.1", port));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (runtime().xmlSockets().socketCount() > 0 && std::chrono::steady_clock::now() < end) {
        runtime().xmlSockets().service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(runtime().xmlSockets().socketCount(), 0u);
    EXPECT_EQ(events, std::vector<std::string>{});
    clock_.advance(LegacyXmlSockets::kDefaultTimeoutMillis + 1);
    runtime().xmlSockets().service();
    EXPECT_EQ(events, std::vector<std::string>{"onConnect false"});

    // A refused policy, and a host outside the platform's list, fail without a socket: a second
    // failure of the same connect is reported by the next service, never from inside connect.
    const std::function<void()> refusals[] = {
        [this] { sockets().policyAllows = false; },
        [this] {
            sockets().policyAllows = true;
            sockets().restrictHosts = true;
            sockets().allowedHosts = {"LOCALHOST"};
        },
    };
    for (const auto& refuse : refusals) {
        refuse();
        events.clear();
        const std::size_t policies = sockets().policyUrls.size();
        ASSERT_TRUE(connect(*object, "127.0.0.1", port));
        runtime().xmlSockets().service();
        EXPECT_EQ(events, std::vector<std::string>{});
        ASSERT_TRUE(connect(*object, "127.0.0.1", port));
        EXPECT_EQ(events, std::vector<std::string>{});
        runtime().xmlSockets().service();
        EXPECT_EQ(events, std::vector<std::string>{"onConnect false"});
        EXPECT_EQ(sockets().policyUrls.size() - policies, sockets().restrictHosts ? 0u : 2u);
        EXPECT_EQ(runtime().xmlSockets().socketCount(), 0u);
    }
}

TEST_F(LegacyXmlSocketTest, AHandlerThatConnectsAgainOnFailureWaitsForTheNextReport) {
    // Every attempt is refused at once; each "onConnect false" connects again.
    sockets().restrictHosts = true;
    sockets().allowedHosts = {"a.lan"};
    ScriptObject* object = newSocketObject();
    (void)object->setVariable(name("onConnect"), handler([&](NativeCallRecord&) {
        events.push_back("onConnect");
        EXPECT_TRUE(connect(*object, "127.0.0.1", 1234));
        EXPECT_TRUE(connect(*object, "127.0.0.1", 1234));
    }), 0);
    ASSERT_TRUE(connect(*object, "127.0.0.1", 1234));
    ASSERT_TRUE(connect(*object, "127.0.0.1", 1234));
    EXPECT_EQ(events, std::vector<std::string>{});
    for (std::size_t frame = 1; frame <= 3; ++frame) {
        runtime().xmlSockets().service();
        EXPECT_EQ(events.size(), frame);
    }
}

TEST_F(LegacyXmlSocketTest, ConnectAnswersFalseWithoutEvents) {
    ScriptObject* object = newSocketObject();
    EXPECT_EQ(call(*object, LegacyXmlSocketMethod::kConnect, {text("127.0.0.1")}), ScriptAtom::boolean(false));
    EXPECT_FALSE(connect(*object, "127.0.0.1", 70000));
    EXPECT_FALSE(connect(*object, "127.0.0.1", -1));
    sockets().urlAllowed = false;
    EXPECT_FALSE(connect(*object, "127.0.0.1", 1234));
    sockets().urlAllowed = true;
    // Not a plain object (an array), and an object without a security context.
    ScriptObject* array = runtime().newArrayObject();
    array->setBaseSecurityContext(context_);
    EXPECT_FALSE(connect(*array, "127.0.0.1", 1234));
    ScriptObject* contextless = newObject();
    EXPECT_FALSE(connect(*contextless, "127.0.0.1", 1234));
    // A receiver that is not an object.
    NativeCallRecord record;
    record.runtime = &runtime();
    record.thisValue = integer(3);
    callXmlSocketMethod(&record);
    EXPECT_TRUE(record.result.isUndefined());
    pumpFor(20);
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(sockets().policyUrls, std::vector<std::string>{});

    // Host texts that name more than a host.
    for (const char* host : {"127.0.0.1:843", "a.lan/x", "user@a.lan", "a lan", "a.lan\n", "[a.lan]"}) {
        EXPECT_FALSE(connect(*object, host, 1234)) << host;
    }
    EXPECT_EQ(sockets().permissionUrls, (std::vector<std::string>{"http://127.0.0.1"}));

    // A second connect while the first is still being authorised.
    sockets().policyAnswersAtOnce = false;
    EXPECT_TRUE(connect(*object, "", 1234));
    EXPECT_EQ(object->kind(), ScriptObjectKind::kXMLSocketPeer);
    EXPECT_FALSE(connect(*object, "127.0.0.1", 1234));
    // Without a host, the host of the movie's URL.
    EXPECT_EQ(sockets().policyUrls, std::vector<std::string>{"xmlsocket://127.0.0.1:1234"});
}

TEST_F(LegacyXmlSocketTest, HostsAsThePolicyCheckSeesThem) {
    struct Case {
        const char* host;
        const char* policyUrl;
    };
    const Case cases[] = {
        {"::1", "xmlsocket://[::1]:1234"},
        {"[::1]", "xmlsocket://[::1]:1234"},
        {"a.lan", "xmlsocket://a.lan:1234"},
        {"127.0.0.1", "xmlsocket://127.0.0.1:1234"},
    };
    sockets().policyAnswersAtOnce = false;
    for (const Case& c : cases) {
        ScriptObject* object = newSocketObject();
        sockets().policyUrls.clear();
        ASSERT_TRUE(connect(*object, c.host, 1234)) << c.host;
        EXPECT_EQ(sockets().policyUrls, std::vector<std::string>{c.policyUrl}) << c.host;
    }
}

TEST_F(LegacyXmlSocketTest, HandlersThatCloseOrReconnect) {
    // A handler closes the socket between two messages of one packet: the second never arrives.
    LoopbackPeer peer;
    peer.serve([](int descriptor) {
        LoopbackPeer::write(descriptor, std::string("one\0two\0", 8));
        LoopbackPeer::waitForClose(descriptor);
    });
    ScriptObject* object = newSocketObject();
    (void)object->setVariable(name("onData"), handler([&](NativeCallRecord& record) {
        char* text = atomToString(*record.runtime, record.arg(0));
        events.push_back(std::string("onData ") + text);
        pelgc::systemFree(text);
        (void)call(*object, LegacyXmlSocketMethod::kClose, {});
    }), 0);
    ASSERT_TRUE(connect(*object, "127.0.0.1", peer.port()));
    pumpUntil(2);
    pumpFor(20);
    peer.join();
    EXPECT_EQ(events, (std::vector<std::string>{"onConnect true", "onData one"}));
    EXPECT_EQ(runtime().xmlSockets().socketCount(), 0u);

    // Closing while the connect is under way is a failed attempt, reported by the deadline, and no
    // "onClose"; a handler that connects again then keeps its new socket.
    events.clear();
    LoopbackPeer silent;
    silent.serve([](int descriptor) { LoopbackPeer::waitForClose(descriptor); });
    LoopbackPeer answering;
    answering.serve([](int descriptor) { LoopbackPeer::waitForClose(descriptor); });
    ScriptObject* closing = newSocketObject();
    (void)closing->setVariable(name("onConnect"), handler([&](NativeCallRecord& record) {
        const bool connected = record.arg(0) == ScriptAtom::boolean(true);
        events.push_back(connected ? "onConnect true" : "onConnect false");
        if (!connected) {
            EXPECT_TRUE(connect(*closing, "127.0.0.1", answering.port()));
        }
    }), 0);
    ASSERT_TRUE(connect(*closing, "127.0.0.1", silent.port()));
    (void)call(*closing, LegacyXmlSocketMethod::kClose, {});
    pumpFor(20);
    EXPECT_EQ(events, std::vector<std::string>{});
    clock_.advance(LegacyXmlSockets::kDefaultTimeoutMillis + 1);
    pumpUntil(2);
    EXPECT_EQ(events, (std::vector<std::string>{"onConnect false", "onConnect true"}));
    EXPECT_EQ(runtime().xmlSockets().socketCount(), 1u);
    (void)call(*closing, LegacyXmlSocketMethod::kClose, {});
    silent.join();
    answering.join();
}

TEST_F(LegacyXmlSocketTest, ConnectDeadlines) {
    struct Case {
        const char* label;
        std::optional<int32_t> timeout;
        int32_t waits;
    };
    const Case cases[] = {
        {"no property", std::nullopt, 20000},  {"below the shortest", 100, 250},
        {"in range", 5000, 5000},              {"the longest", 600000, 600000},
        {"past the longest", 700000, 600000}, {"negative", -5, 600000},
    };
    sockets().policyAnswersAtOnce = false;
    for (const Case& c : cases) {
        ScriptObject* object = newSocketObject();
        if (c.timeout) (void)object->setVariable(name("timeout"), integer(*c.timeout), 0);
        const int32_t now = runtime().player().getTime();
        ASSERT_TRUE(connect(*object, "127.0.0.1", 1234)) << c.label;
        EXPECT_EQ(runtime().xmlSockets().connectDeadline(*object), now + c.waits) << c.label;
        // Each object's record goes with its deadline below; the next case starts clean.
        clock_.advance(c.waits + 1);
        events.clear();
        runtime().xmlSockets().service();
        EXPECT_EQ(events, std::vector<std::string>{"onConnect false"}) << c.label;
        EXPECT_EQ(object->kind(), ScriptObjectKind::kXMLSocket) << c.label;
    }
    // An answer after the deadline changes nothing.
    events.clear();
    for (UrlCheckRequest& request : sockets().pending) request.completion(true);
    runtime().xmlSockets().service();
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(runtime().xmlSockets().socketCount(), 0u);
}

TEST_F(LegacyXmlSocketTest, ThePlayersNetworkPhaseServicesTheSockets) {
    sockets().policyAnswersAtOnce = false;
    ScriptObject* object = newSocketObject();
    ASSERT_TRUE(connect(*object, "127.0.0.1", 1234));
    // The player's state around this runtime, as the player owns it.
    std::unique_ptr<LegacyPlayerState> state = LegacyPlayerState::make(std::move(runtime_));
    state->networkPhase();
    EXPECT_EQ(events, std::vector<std::string>{});
    clock_.advance(LegacyXmlSockets::kDefaultTimeoutMillis + 1);
    state->networkPhase();
    EXPECT_EQ(events, std::vector<std::string>{"onConnect false"});
    holder_.release();
    state.reset();
}

TEST_F(LegacyXmlSocketTest, ObjectsThatGoTakeTheirSocketsAlong) {
    LoopbackPeer peer;
    bool peerSawClose = false;
    peer.serve([&](int descriptor) {
        LoopbackPeer::waitForClose(descriptor);
        peerSawClose = true;
    });
    ScriptObject* object = newSocketObject();
    ASSERT_TRUE(connect(*object, "127.0.0.1", peer.port()));
    pumpUntil(1);
    EXPECT_EQ(runtime().xmlSockets().socketCount(), 1u);
    holder_.release();
    gc().collect(false);
    EXPECT_EQ(runtime().xmlSockets().socketCount(), 0u);
    peer.join();
    EXPECT_TRUE(peerSawClose);
}

}  // namespace
}  // namespace lumio
