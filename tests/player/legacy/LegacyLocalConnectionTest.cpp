#include <gtest/gtest.h>

#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/security/SandboxTypes.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCObjectObserver.h"
#include "platform/system/LocalConnectionArea.h"
#include "platform/system/LocalConnectionStore.h"
#include "platform/system/SharedMemorySegments.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyLocalConnectionListener.h"
#include "player/legacy/LocalConnectionMessage.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/natives/LegacyLocalConnectionNatives.h"
#include "tests/player/legacy/LegacyLoadsFixture.h"

namespace lumio::testing {
namespace {

namespace lc = legacy_local_connection;

constexpr uint32_t kLocalConnectionClass = 2200;

// Areas under names of this process only, so that no other player of the machine is met.
platform::LocalConnectionNames testChannelNames(bool perUser) {
    const std::string tag = std::to_string(getpid()) + (perUser ? "u" : "g");
    return {"/lumio-test-lc-" + tag, static_cast<int32_t>((static_cast<uint32_t>(getpid()) << 8) | (perUser ? 0x6B : 0x6A)),
            0600};
}

// What "onStatus" heard: the level of each status object.
std::vector<std::string>& statusLevels() {
    static std::vector<std::string> levels;
    return levels;
}

// LocalConnection objects of legacy content on a real player, talking through channels of the test's
// own; a second view of the machine-wide area shows what is registered there.
class LegacyLocalConnectionTest : public LegacyLoadsFixture {
protected:
    void SetUp() override {
        LegacyLoadsFixture::SetUp();
        statusLevels().clear();
        loadMovie(8);
        LegacyPlayerState::of(*player_).setLocalConnectionNames(&testChannelNames);
        enter("http://www.site.lan/games/m.lmv");
        view_ = platform::LocalConnectionArea::create(globals_, false, testChannelNames(false));
        ASSERT_NE(view_->area(), nullptr);
        store_ = std::make_unique<platform::LocalConnectionStore>(*view_);
    }
    void TearDown() override {
        runtime().setCurrentSecurityContext(nullptr);
        store_.reset();
        view_.reset();
        LegacyLoadsFixture::TearDown();
        for (bool perUser : {false, true}) {
            const platform::LocalConnectionNames names = testChannelNames(perUser);
            sem_unlink(names.semaphoreName.c_str());
            shm_unlink((platform::sharedMemoryObjectPrefix() + std::to_string(static_cast<uint32_t>(names.segmentKey))).c_str());
        }
    }

    void enter(const std::string& url, int32_t version = 8) {
        runtime().setCurrentSecurityContext(table_.contextForURL(UrlResolution(url), version, true, 1));
    }
    // A new LocalConnection object of the running content, with an "onStatus" that notes the level.
    ScriptObject* newConnection() {
        ScriptObject* object = construct(kLocalConnectionClass, lc::kConstructor).objectValue();
        ScriptObject* onStatus = runtime().newPlainObject();
        onStatus->setNativeDispatcher(+[](NativeCallRecord* call) {
            ScriptObject* info = NativeCallRecord::objectOfValue(call->arg(0));
            statusLevels().push_back(info != nullptr ? shown(call->runtime->readMember(*info, call->runtime->internName("level")).unwrapped())
                                                     : "?");
        });
        (void)object->setVariable(runtime().internName("onStatus"), objectAtom(onStatus), 0);
        return object;
    }
    ScriptAtom call(ScriptObject& object, int64_t method, const std::vector<ScriptAtom>& args = {}) {
        return callNative(kLocalConnectionClass, static_cast<uint32_t>(method), objectAtom(&object), args);
    }
    ScriptAtom text(const std::string& value) {
        ScriptAtom atom;
        atom.makeString(runtime(), value.c_str(), 8);
        return atom;
    }
    ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }
    // The names registered on the machine-wide channel.
    std::vector<std::string> registered() {
        std::vector<std::string> names;
        for (const char* name : store_->listNames({}, {})) names.emplace_back(name);
        return names;
    }
    // One frame's network phase of the player.
    void networkPhase() { LegacyPlayerState::of(*player_).networkPhase(); }
    // Connects a new object under the name and lets go of it, in a frame of its own so that no word of
    // the caller's frame still points at it; its handle tells whether it died.
    [[gnu::noinline]] const ScriptObjectHandle* connectAndDrop(const char* name) {
        RCScriptAtom holder;
        holder.setObject(newConnection());
        EXPECT_EQ(shown(call(*holder.objectValue(), lc::kConnect, {text(name)})), "true");
        const ScriptObjectHandle* handle = holder.objectValue()->getHandle();
        holder.release();
        return handle;
    }
    // Clears the stack below, so that no stale word keeps a dropped object alive.
    [[gnu::noinline]] static void scrubStack() {
        volatile uintptr_t words[4096];
        for (volatile uintptr_t& word : words) word = 0;
    }

    SecurityTestHost host_;
    SecurityContextTable table_{host_};
    std::unique_ptr<platform::LocalConnectionArea> view_;
    std::unique_ptr<platform::LocalConnectionStore> store_;
};

TEST_F(LegacyLocalConnectionTest, ConnectRegistersTheFullNameOnceAndCloseUnregistersIt) {
    struct Case {
        const char* name;
        const char* answer;
        const char* registeredAs;  // null: nothing registered
    } cases[] = {
        {"", "false", nullptr},
        {"a:b", "false", nullptr},
        {"_a:b", "false", nullptr},
        {"chat", "true", "site.lan:chat"},  // the super-domain form of www.site.lan
        {"_Chat", "true", "_Chat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptObject* connection = newConnection();
        EXPECT_EQ(shown(call(*connection, lc::kConnect, {text(c.name)})), c.answer);
        EXPECT_EQ(registered(), c.registeredAs != nullptr ? std::vector<std::string>{c.registeredAs}
                                                          : std::vector<std::string>{});
        if (c.registeredAs == nullptr) continue;
        // One listener per object; a name is taken once (without letter case) on the channel.
        EXPECT_EQ(shown(call(*connection, lc::kConnect, {text("other")})), "false");
        ScriptObject* rival = newConnection();
        EXPECT_EQ(shown(call(*rival, lc::kConnect, {text(c.registeredAs[0] == '_' ? "_CHAT" : "CHAT")})), "false");
        EXPECT_EQ(shown(call(*connection, lc::kClose)), "true");
        EXPECT_EQ(shown(call(*connection, lc::kClose)), "false");
        EXPECT_EQ(registered(), std::vector<std::string>{});
    }
    // Not a string, or no argument at all.
    ScriptObject* connection = newConnection();
    EXPECT_EQ(shown(call(*connection, lc::kConnect, {number(5)})), "false");
    EXPECT_EQ(shown(call(*connection, lc::kConnect)), "false");
    // A plain object that no constructor made is no LocalConnection: nothing happens.
    ScriptObject* plain = runtime().newPlainObject();
    EXPECT_EQ(shown(call(*plain, lc::kConnect, {text("_p")})), "undefined");
    // The constructor run again on a LocalConnection changes nothing: the registration stays.
    ASSERT_EQ(shown(call(*connection, lc::kConnect, {text("_kept")})), "true");
    (void)callNative(kLocalConnectionClass, lc::kConstructor, objectAtom(connection), {}, true);
    EXPECT_EQ(shown(call(*connection, lc::kClose)), "true");
}

// Sender and receiver in one player: the send is queued, written in a frame (the sender hears
// "status"), and delivered in the next, with the arguments in the order given; a send nobody listens
// to ends in "error".
TEST_F(LegacyLocalConnectionTest, ASentMessageReachesTheListenersMethodInALaterFrame) {
    // The frames collect what nothing holds: the test holds both objects.
    ScopedRCScriptAtom receiverHolder;
    ScopedRCScriptAtom senderHolder;
    ScriptObject* receiver = newConnection();
    receiverHolder.setObject(receiver);
    listen(*receiver, "onMessage");
    ASSERT_EQ(shown(call(*receiver, lc::kConnect, {text("_recv")})), "true");
    ScriptObject* sender = newConnection();
    senderHolder.setObject(sender);
    EXPECT_EQ(shown(call(*sender, lc::kSend, {text("_RECV"), text("onMessage"), number(1), text("two"),
                                               ScriptAtom::boolean(true)})),
              "true");
    EXPECT_EQ(shown(call(*sender, lc::kSend, {text("_nobody"), text("onMessage")})), "true");
    networkPhase();
    EXPECT_EQ(statusLevels(), std::vector<std::string>{"'status'"});
    EXPECT_TRUE(heard().empty()) << "the message waits in the slot for the receiver's frame";
    // The receiver takes it; the second message had to wait for the slot and now finds nobody.
    networkPhase();
    EXPECT_EQ(heard(), std::vector<std::string>{"onMessage(1, 'two', true)"});
    EXPECT_EQ(statusLevels(), (std::vector<std::string>{"'status'", "'error'"}));
    // The player's frames do the same work: one writes the message, the next takes it.
    heard().clear();
    ASSERT_EQ(shown(call(*sender, lc::kSend, {text("_recv"), text("onMessage"), text("again")})), "true");
    player_->doPlay(false);
    EXPECT_TRUE(heard().empty());
    player_->doPlay(false);
    EXPECT_EQ(heard(), std::vector<std::string>{"onMessage('again')"});
}

// Calls a LocalConnection method of another player's runtime as its scripts would.
ScriptAtom callIn(LegacyRuntime& runtime, ScriptObject& self, int64_t method, const std::vector<ScriptAtom>& args,
                  bool constructing = false) {
    LumioScriptStack& stack = LegacyPlayerState::of(runtime.player()).actionStack();
    ScriptAtom function;
    EXPECT_TRUE(runtime.makeNativeFunction(kLocalConnectionClass, static_cast<uint32_t>(method), constructing, &function));
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack.push(*arg);
    EXPECT_TRUE(runtime.callNativeFunction(*function.objectValue(), stack, static_cast<int32_t>(args.size()),
                                           objectAtom(&self), constructing, nullptr));
    return stack.pop().unwrapped();
}

// Two players of one process, each with its own manager over the same area: the message written by
// one player's frame is taken by the other's, and a message that the receiver cannot read is dropped
// from the slot without a call.
TEST_F(LegacyLocalConnectionTest, AnotherPlayersListenerReceivesTheMessage) {
    TestPlayer& other = makePlayer();
    LegacyPlayerState& otherState = LegacyPlayerState::of(other);
    otherState.setLocalConnectionNames(&testChannelNames);
    LegacyRuntime& peerRuntime = otherState.runtime();
    peerRuntime.setCurrentSecurityContext(
        table_.contextForURL(UrlResolution("http://www.site.lan/peer.lmv"), 8, true, 1));
    ScopedRCScriptAtom peerHolder;
    ScriptObject* peer = peerRuntime.newLegacyObject(0);
    peerHolder.setObject(peer);
    (void)callIn(peerRuntime, *peer, lc::kConstructor, {}, true);
    static std::vector<std::string> peerHeard;
    peerHeard.clear();
    ScriptObject* onChat = peerRuntime.newPlainObject();
    onChat->setNativeDispatcher(+[](NativeCallRecord* call) {
        std::string line;
        for (int32_t index = 0; index < call->argc; ++index) line += shown(call->args[index].unwrapped()) + " ";
        peerHeard.push_back(line);
    });
    (void)peer->setVariable(peerRuntime.internName("onChat"), objectAtom(onChat), 0);
    ScriptAtom name;
    name.makeString(peerRuntime, "chat", 8);
    ASSERT_EQ(shown(callIn(peerRuntime, *peer, lc::kConnect, {name})), "true");
    EXPECT_EQ(registered(), std::vector<std::string>{"site.lan:chat"});

    ScopedRCScriptAtom senderHolder;
    ScriptObject* sender = newConnection();
    senderHolder.setObject(sender);
    ASSERT_EQ(shown(call(*sender, lc::kSend, {text("chat"), text("onChat"), text("hello"), number(2.5)})), "true");
    networkPhase();
    EXPECT_EQ(statusLevels(), std::vector<std::string>{"'status'"});
    otherState.networkPhase();
    EXPECT_EQ(peerHeard, std::vector<std::string>{"'hello' 2.5 "});

    // Another process's bytes: the target name, then a value that ends past the message.
    const std::vector<uint8_t> truncated{2, 0, 13, 's', 'i', 't', 'e', '.', 'l', 'a', 'n', ':', 'c', 'h', 'a', 't',
                                         2, 0, 200, 'x'};
    ASSERT_EQ(store_->postMessage(truncated, 8, 3, kSandboxRemote), platform::LocalConnectionStore::PostResult::kPosted);
    otherState.networkPhase();
    EXPECT_FALSE(store_->peekMessage().has_value()) << "taken from the slot";
    EXPECT_EQ(peerHeard.size(), 1u);
    peerRuntime.setCurrentSecurityContext(nullptr);
}

TEST_F(LegacyLocalConnectionTest, SendRefusesReservedMethodsAndMessagesOverTheLimit) {
    ScriptObject* sender = newConnection();
    EXPECT_EQ(shown(call(*sender, lc::kSend, {text("_x")})), "false");
    // Refused before the channel was chosen: isPerUser still changes.
    (void)call(*sender, lc::kIsPerUserSet, {ScriptAtom::boolean(true)});
    EXPECT_EQ(shown(call(*sender, lc::kIsPerUserGet)), "true");
    (void)call(*sender, lc::kIsPerUserSet, {ScriptAtom::boolean(false)});
    for (const char* reserved : {"ONSTATUS", "allowdomain", "Connect", "send", "close", "domain", "allowInsecureDomain"}) {
        EXPECT_EQ(shown(call(*sender, lc::kSend, {text("_x"), text(reserved)})), "false") << reserved;
    }
    EXPECT_EQ(shown(call(*sender, lc::kSend, {text(""), text("m")})), "false");
    // With nobody listening under "_x" the message has the oldest layout: the target (3 + 2 bytes), the
    // super-domain "site.lan" (3 + 8), the method "m" (3 + 1), then the argument's 3 bytes and text.
    constexpr int32_t kFixedBytes = 5 + 11 + 4 + 3;
    EXPECT_EQ(shown(call(*sender, lc::kSend, {text("_x"), text("m"), text(std::string(40960 - kFixedBytes, 'a'))})),
              "true");
    EXPECT_EQ(shown(call(*sender, lc::kSend, {text("_x"), text("m"), text(std::string(40961 - kFixedBytes, 'a'))})),
              "false");
}

// The answered record stays held while its sender hears the answer: a collection that "onStatus" runs
// without looking at the stack does not free it under the manager, and the next frame deletes it.
TEST_F(LegacyLocalConnectionTest, ACollectionInsideOnStatusKeepsTheRecord) {
    // The record is the last object a send makes; the observer notes the releases of the records.
    struct RecordWatch final : pelgc::GCObjectObserver {
        void onObjectAllocated(const void* item, std::size_t) override {
            if (sending) lastAllocated = item;
        }
        void onObjectReleased(const void* item, std::size_t) override {
            if (std::find(records.begin(), records.end(), item) == records.end()) return;
            (collecting ? releasedInCollection : releasedAfter).push_back(item);
        }
        bool sending = false;
        bool collecting = false;
        const void* lastAllocated = nullptr;
        std::vector<const void*> records;
        std::vector<const void*> releasedInCollection;
        std::vector<const void*> releasedAfter;
    };
    static RecordWatch watch;
    watch = RecordWatch();
    pelgc::GCObjectObserver* previous = runtime().gc().objectObserver();
    runtime().gc().setObjectObserver(&watch);
    ScopedRCScriptAtom senderHolder;
    ScriptObject* sender = newConnection();
    senderHolder.setObject(sender);
    (void)sender->getHandle();  // made now, so that a send's last new object is its record
    static int answers = 0;
    answers = 0;
    ScriptObject* onStatus = runtime().newPlainObject();
    onStatus->setNativeDispatcher(+[](NativeCallRecord* call) {
        ++answers;
        watch.collecting = true;
        call->runtime->gc().collect(false);
        watch.collecting = false;
    });
    (void)sender->setVariable(runtime().internName("onStatus"), objectAtom(onStatus), 0);
    for (const char* target : {"_nobody", "_again"}) {
        const std::vector<ScriptAtom> arguments{text(target), text("m"), text(std::string(4096, 'p'))};
        watch.sending = true;
        const ScriptAtom sent = call(*sender, lc::kSend, arguments);
        watch.sending = false;
        ASSERT_EQ(shown(sent), "true");
        watch.records.push_back(watch.lastAllocated);
    }
    networkPhase();
    networkPhase();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(watch.releasedAfter, std::vector<const void*>{watch.records[0]}) << "deleted by the second frame";
    networkPhase();
    runtime().gc().setObjectObserver(previous);
    EXPECT_TRUE(watch.releasedInCollection.empty());
    EXPECT_EQ(watch.releasedAfter, watch.records);
}

// A receiver reads the target name of a waiting message into 1024 bytes: a longer full name is refused
// by connect and send alike, since it could never be delivered; the longest one that fits is.
TEST_F(LegacyLocalConnectionTest, NamesLongerThanAReceiverReadsBackAreRefused) {
    constexpr size_t kLongest = 1023;
    const std::string prefix = "site.lan:";
    struct Case {
        std::string name;
        const char* answer;
    } cases[] = {
        {"_" + std::string(kLongest - 1, 'n'), "true"},
        {"_" + std::string(kLongest, 'n'), "false"},
        {std::string(kLongest - prefix.size(), 'd'), "true"},  // with the domain prefix
        {std::string(kLongest - prefix.size() + 1, 'd'), "false"},
    };
    ScopedRCScriptAtom receiverHolder;
    ScopedRCScriptAtom senderHolder;
    ScriptObject* sender = newConnection();
    senderHolder.setObject(sender);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        heard().clear();
        statusLevels().clear();
        ScriptObject* receiver = newConnection();
        receiverHolder.setObject(receiver);
        listen(*receiver, "onMessage");
        EXPECT_EQ(shown(call(*receiver, lc::kConnect, {text(c.name)})), c.answer);
        EXPECT_EQ(shown(call(*sender, lc::kSend, {text(c.name), text("onMessage")})), c.answer);
        networkPhase();
        networkPhase();
        const bool fits = std::string(c.answer) == "true";
        EXPECT_EQ(heard(), fits ? std::vector<std::string>{"onMessage()"} : std::vector<std::string>{});
        EXPECT_EQ(statusLevels(), fits ? std::vector<std::string>{"'status'"} : std::vector<std::string>{});
        (void)call(*receiver, lc::kClose);
    }
}

// An argument the writer cannot encode refuses the send: nothing is queued.
TEST_F(LegacyLocalConnectionTest, SendRefusesArgumentsNestedTooDeep) {
    ScopedRCScriptAtom holder;
    ScriptObject* outer = runtime().newPlainObject();
    holder.setObject(outer);
    ScriptObject* inner = outer;
    for (int depth = 0; depth < 1100; ++depth) {
        ScriptObject* next = runtime().newPlainObject();
        (void)inner->setVariable(runtime().internName("inner"), objectAtom(next), 0);
        inner = next;
    }
    ScopedRCScriptAtom senderHolder;
    ScriptObject* sender = newConnection();
    senderHolder.setObject(sender);
    EXPECT_EQ(shown(call(*sender, lc::kSend, {text("_x"), text("m"), objectAtom(outer)})), "false");
    EXPECT_EQ(shown(call(*sender, lc::kSend, {text("_x"), text("m"), objectAtom(inner)})), "true");
    // A frame answers one queued message: two frames would answer two.
    networkPhase();
    networkPhase();
    EXPECT_EQ(statusLevels(), std::vector<std::string>{"'error'"}) << "only the second send was queued";
}

TEST_F(LegacyLocalConnectionTest, IsPerUserLocksOnceTheChannelIsChosenAndNetworkingOffRefuses) {
    player_->hostMessages = {{59, "Error: "}, {lc::kPerUserLockedMessage, "isPerUser is locked"}};
    globals_.settings().errorReportingEnabled = true;
    ScriptObject* connection = newConnection();
    (void)call(*connection, lc::kIsPerUserSet, {ScriptAtom::boolean(true)});
    EXPECT_EQ(shown(call(*connection, lc::kIsPerUserGet)), "true");
    ASSERT_EQ(shown(call(*connection, lc::kConnect, {text("_mine")})), "true");
    EXPECT_EQ(registered(), std::vector<std::string>{}) << "registered on the user's channel";
    (void)call(*connection, lc::kIsPerUserSet, {number(1)});  // its current value: nothing said
    EXPECT_TRUE(player_->record.warnings.empty());
    (void)call(*connection, lc::kIsPerUserSet, {ScriptAtom::boolean(false)});
    EXPECT_EQ(shown(call(*connection, lc::kIsPerUserGet)), "true");
    EXPECT_EQ(player_->record.warnings, std::vector<std::string>{"Error: isPerUser is locked\n"});

    // With networking off, connect and send refuse before the channel is chosen; close still chooses it.
    host_.networking = kNetworkingNone;
    ScriptObject* offline = newConnection();
    EXPECT_EQ(shown(call(*offline, lc::kConnect, {text("_off")})), "false");
    EXPECT_EQ(shown(call(*offline, lc::kSend, {text("_off"), text("m")})), "false");
    (void)call(*offline, lc::kIsPerUserSet, {ScriptAtom::boolean(true)});
    EXPECT_EQ(shown(call(*offline, lc::kIsPerUserGet)), "true");
    EXPECT_EQ(shown(call(*offline, lc::kClose)), "false");
    (void)call(*offline, lc::kIsPerUserSet, {ScriptAtom::boolean(false)});
    EXPECT_EQ(shown(call(*offline, lc::kIsPerUserGet)), "true");
}

TEST_F(LegacyLocalConnectionTest, DomainFollowsTheContentsRealm) {
    struct Case {
        const char* url;
        int32_t version;
        const char* domain;
    } cases[] = {
        {"http://www.site.lan/m.lmv", 8, "'www.site.lan'"},  // exact realm from version 7
        {"http://www.site.lan/old.lmv", 6, "'site.lan'"},
        {"http://a.b.site.lan/m.lmv", 6, "'b.site.lan'"},  // only the first label goes
        {"http://site.lan/m.lmv", 6, "'site.lan'"},
        {"file:///games/m.lmv", 8, "'localhost'"},
    };
    for (const Case& c : cases) {
        enter(c.url, c.version);
        ScriptObject* connection = newConnection();
        EXPECT_EQ(shown(call(*connection, lc::kDomain)), c.domain) << c.url << " " << c.version;
    }
}

TEST_F(LegacyLocalConnectionTest, AListenerWhoseObjectDiedWithoutCloseIsUnregistered) {
    // The object's handle, held by its listener, resolves to nothing once the object is gone.
    const ScriptObjectHandle* connection = connectAndDrop("_gone");
    EXPECT_EQ(registered(), std::vector<std::string>{"_gone"});
    scrubStack();
    runtime().gc().collect(false);
    ASSERT_EQ(connection->resolve(ScriptObjectHandle::kSkipAccessRule), nullptr) << "the object died";
    networkPhase();
    EXPECT_EQ(registered(), std::vector<std::string>{});
    // The name is free again.
    ScriptObject* next = newConnection();
    EXPECT_EQ(shown(call(*next, lc::kConnect, {text("_gone")})), "true");
}

TEST_F(LegacyLocalConnectionTest, AResetOfTheContentClosesItsConnections) {
    ScriptObject* connection = newConnection();
    ASSERT_EQ(shown(call(*connection, lc::kConnect, {text("_reset")})), "true");
    ASSERT_EQ(shown(call(*connection, lc::kSend, {text("_reset"), text("m")})), "true");
    player_->resetContent(false);
    EXPECT_EQ(registered(), std::vector<std::string>{});
    networkPhase();
    EXPECT_TRUE(statusLevels().empty()) << "the queued message went with its manager";
    EXPECT_FALSE(store_->peekMessage().has_value());
    EXPECT_EQ(shown(call(*connection, lc::kClose)), "false");
}

// A message written by another player's sender, built with the layout of each listener version and read
// back; then who may receive it, asked of a listening object whose allowDomain the test answers.
class LocalConnectionPermissionTest : public LegacyLocalConnectionTest {
protected:
    std::vector<uint8_t> message(const LocalConnectionSender& sender, int32_t version) {
        Amf0Writer writer(runtime(), 0);
        writeLocalConnectionHeader(writer, sender, version, "onMessage");
        return writer.buffer().bytes();
    }
};

TEST_F(LocalConnectionPermissionTest, EachLayoutReadsBackAndMalformedHeadersAreRefused) {
    LocalConnectionSender sender{"_t", "www.site.lan", "site.lan", true, false, 1, 9, "/games/m.lmv"};
    struct Case {
        int32_t version;
        int32_t format;
        const char* domain;
        int32_t sandbox;
    } cases[] = {{0, 6, "site.lan", 1}, {1, 6, "site.lan", 1}, {2, 7, "www.site.lan", 1},
                 {3, 8, "www.site.lan", 1}, {4, 9, "www.site.lan", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = message(sender, c.version);
        LocalConnectionMessage header;
        ASSERT_TRUE(parseLocalConnectionMessage(runtime(), bytes, header));
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.senderDomain, c.domain);
        EXPECT_EQ(header.methodName, "onMessage");
        EXPECT_EQ(header.headerLength, bytes.size());
        EXPECT_EQ(header.exactDomain, c.version >= 2);
        EXPECT_EQ(header.https, c.version < 2) << "defaults to true when the layout has no flag";
        // Cut anywhere inside the header, the message is malformed.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            EXPECT_FALSE(parseLocalConnectionMessage(runtime(), std::span(bytes).first(cut), header)) << cut;
        }
    }
    // The application's domain names its sandbox whatever number came with it.
    sender = {"_t", "app#game", "app#game", true, false, 0, 9, ""};
    LocalConnectionMessage header;
    ASSERT_TRUE(parseLocalConnectionMessage(runtime(), message(sender, 3), header));
    EXPECT_EQ(header.senderSandbox, 5);
    // A number where the domain belongs.
    const std::vector<uint8_t> wrongType{2, 0, 1, 't', 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 'm'};
    EXPECT_FALSE(parseLocalConnectionMessage(runtime(), wrongType, header));
    // An object of a registered class where the target name or the domain belongs is refused by its
    // marker alone: reading it costs no more of the heap than a value that is refused after it was read.
    struct AllocationCount final : pelgc::GCObjectObserver {
        void onObjectAllocated(const void*, std::size_t) override { ++count; }
        void onObjectReleased(const void*, std::size_t) override {}
        int count = 0;
    };
    ScriptObject* widget = runtime().newPlainObject();
    (void)widget->setVariable(runtime().internName("prototype"), objectAtom(runtime().newPlainObject()), 0);
    ASSERT_TRUE(runtime().registerClass("Widget", widget));
    const std::vector<uint8_t> typed{0x10, 0, 6, 'W', 'i', 'd', 'g', 'e', 't', 0, 1, 'x', 0, 0x3F, 0xF0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 9};
    // A number is read in full and then refused for its type.
    const std::vector<uint8_t> refusedAfterReading{0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> name{2, 0, 1, 't'};
    const std::vector<uint8_t> method{2, 0, 1, 'm'};
    const auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> bytes;
        for (const std::vector<uint8_t>& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    const auto allocationsOfParse = [this, &header](const std::vector<uint8_t>& bytes) {
        AllocationCount allocations;
        pelgc::GCObjectObserver* previous = runtime().gc().objectObserver();
        runtime().gc().setObjectObserver(&allocations);
        EXPECT_FALSE(parseLocalConnectionMessage(runtime(), bytes, header));
        runtime().gc().setObjectObserver(previous);
        return allocations.count;
    };
    EXPECT_EQ(allocationsOfParse(join({typed, name, method})), allocationsOfParse(join({refusedAfterReading, name, method})));
    EXPECT_EQ(allocationsOfParse(join({name, typed, method})), allocationsOfParse(join({name, refusedAfterReading, method})));
}

TEST_F(LocalConnectionPermissionTest, TheListenersHandlerAndTheSandboxesDecide) {
    // The handler's answer: 0 none (no allowDomain), 1 true, 2 false.
    struct Case {
        const char* what;
        const char* receiverUrl;
        int32_t receiverVersion;
        int32_t receiverNetwork;  // 2: local content with network access
        LocalConnectionSender sender;
        int32_t listenerVersion;
        int handler;
        LocalConnectionVerdict verdict;
        const char* asked;  // the domain the handler was asked with
        const char* handlerName = "allowDomain";
    };
    const LocalConnectionSender sameSite{"_t", "www.site.lan", "site.lan", true, false, 0, 8, ""};
    const LocalConnectionSender otherSite{"_t", "www.other.lan", "other.lan", true, false, 0, 8, ""};
    const LocalConnectionSender fileSender{"_t", "localhost", "localhost", true, false, 1, 8, "/d/m.lmv"};
    const LocalConnectionSender trusted{"_t", "localhost", "localhost", true, false, 3, 8, ""};
    const LocalConnectionSender oldSite{"_t", "www.site.lan", "site.lan", false, false, 0, 6, ""};
    // Old content of a host of four labels and of an IP address, each sending to itself.
    const LocalConnectionSender deepHost{"_t", "a.b.site.lan", "b.site.lan", false, false, 0, 6, ""};
    const LocalConnectionSender address{"_t", "10.0.0.5", "10.0.0.5", false, false, 0, 6, ""};
    const LocalConnectionSender shouting{"_t", "A.B.Site.LAN", "B.Site.LAN", false, false, 0, 6, ""};
    using V = LocalConnectionVerdict;
    const Case cases[] = {
        {"same remote domain, no handler", "http://www.site.lan/r.lmv", 8, 1, sameSite, 3, 0, V::kDeliver, ""},
        {"other remote domain, no handler", "http://www.site.lan/r.lmv", 8, 1, otherSite, 3, 0, V::kRefuse, ""},
        {"other domain that the handler allows", "http://www.site.lan/r.lmv", 8, 1, otherSite, 3, 1, V::kDeliver,
         "www.other.lan"},
        {"same domain that the handler refuses", "http://www.site.lan/r.lmv", 8, 1, sameSite, 3, 2, V::kRefuse,
         "www.site.lan"},
        {"local file to local network, allowed", "file:///d/n.lmv", 8, 2, fileSender, 3, 1, V::kRefuse, "localhost"},
        {"local file to remote, allowed: trust only", "http://www.site.lan/r.lmv", 8, 1, fileSender, 3, 1,
         V::kTrustGrant, "localhost"},
        {"local trusted to remote, no handler", "http://www.site.lan/r.lmv", 8, 1, trusted, 3, 0, V::kDeliver, ""},
        {"old content compares super-domains", "http://old.site.lan/r.lmv", 6, 1, oldSite, 2, 0, V::kDeliver, ""},
        {"an exact old-layout message is refused", "http://www.site.lan/r.lmv", 8, 1, sameSite, 1, 0, V::kRefuse, ""},
        {"a four-label host reaches itself", "http://a.b.site.lan/r.lmv", 6, 1, deepHost, 3, 0, V::kDeliver, ""},
        {"a four-label host's handler hears its super-domain", "http://a.b.site.lan/r.lmv", 6, 1, deepHost, 3, 1,
         V::kDeliver, "b.site.lan"},
        {"an IPv4 host reaches itself", "http://10.0.0.5/r.lmv", 6, 1, address, 3, 0, V::kDeliver, ""},
        {"an IPv4 host's handler hears the whole address", "http://10.0.0.5/r.lmv", 6, 1, address, 3, 1,
         V::kDeliver, "10.0.0.5"},
        {"a sender's domain in capitals is read lower case", "http://a.b.site.lan/r.lmv", 6, 1, shouting, 3, 1,
         V::kDeliver, "b.site.lan"},
        {"a secure receiver without allowInsecureDomain refuses", "https://www.site.lan/r.lmv", 8, 1, sameSite, 3, 0,
         V::kRefuse, ""},
        {"a secure receiver asks allowInsecureDomain", "https://www.site.lan/r.lmv", 8, 1, sameSite, 3, 1,
         V::kDeliver, "www.site.lan", "allowInsecureDomain"},
        {"a secure receiver does not ask allowDomain", "https://www.site.lan/r.lmv", 8, 1, sameSite, 3, 1,
         V::kRefuse, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SecurityContext* receiverContext =
            table_.contextForURL(UrlResolution(c.receiverUrl), c.receiverVersion, true, c.receiverNetwork);
        runtime().setCurrentSecurityContext(receiverContext);
        ScriptObject* listening = runtime().newPlainObject();
        static std::string asked;
        asked.clear();
        if (c.handler != 0) {
            ScriptObject* handler = runtime().newPlainObject();
            handler->setNativeDispatcher(c.handler == 1 ? +[](NativeCallRecord* call) {
                asked = atomToText(*call->runtime, call->arg(0));
                call->result.makeBoolean(true);
            }
                                                         : +[](NativeCallRecord* call) {
                                                               asked = atomToText(*call->runtime, call->arg(0));
                                                               call->result.makeBoolean(false);
                                                           });
            (void)listening->setVariable(runtime().internName(c.handlerName), objectAtom(handler), 0);
        }
        LocalConnectionMessage header;
        ASSERT_TRUE(parseLocalConnectionMessage(runtime(), message(c.sender, c.listenerVersion), header));
        EXPECT_EQ(decideLocalConnectionDelivery(runtime(), *listening, header, *receiverContext), c.verdict);
        EXPECT_EQ(asked, c.asked);
    }
}

// A message plays in the context the listening object inherits from its movie: its allowDomain and the
// method run there. The object's own context, which differs, is the receiver the rules judge.
TEST_F(LocalConnectionPermissionTest, AMessagePlaysInTheInheritedContextAndTheOwnOneIsJudged) {
    SecurityContext* movie = table_.contextForURL(UrlResolution("http://www.site.lan/r.lmv"), 8, true, 1);
    SecurityContext* own = table_.contextForURL(UrlResolution("http://www.other.lan/r.lmv"), 8, true, 1);
    ScopedRCScriptAtom holder;
    ScriptObject* listening = runtime().newPlainObject();
    holder.setObject(listening);
    listening->setBaseSecurityContext(movie);
    listening->setOwnSecurityContext(own);
    // Each call the delivery made, with the context it ran in: functions without a context of their own
    // run in their caller's.
    static std::vector<std::pair<std::string, SecurityContext*>> ranIn;
    const auto recorder = [this](AuxiliaryData::NativeDispatcher dispatcher) {
        ScriptObject* function = runtime().newPlainObject();
        function->setBaseSecurityContext(nullptr);
        function->setOwnSecurityContext(nullptr);
        function->setNativeDispatcher(dispatcher);
        return objectAtom(function);
    };
    (void)listening->setVariable(runtime().internName("onMessage"), recorder(+[](NativeCallRecord* call) {
        ranIn.emplace_back("onMessage", call->runtime->currentSecurityContext());
    }), 0);
    auto* listener = new (&runtime().gc()) LegacyLocalConnectionListener(*listening, "_t");
    const LocalConnectionSender sameAsMovie{"_t", "www.site.lan", "site.lan", true, false, 0, 8, ""};
    const std::vector<uint8_t> bytes = message(sameAsMovie, 3);
    runtime().setCurrentSecurityContext(nullptr);
    // Without allowDomain, the sender's domain is the movie's but not the object's: refused.
    ranIn.clear();
    listener->deliver(bytes);
    EXPECT_TRUE(ranIn.empty());
    (void)listening->setVariable(runtime().internName("allowDomain"), recorder(+[](NativeCallRecord* call) {
        ranIn.emplace_back("allowDomain", call->runtime->currentSecurityContext());
        call->result.makeBoolean(true);
    }), 0);
    listener->deliver(bytes);
    EXPECT_EQ(ranIn, (std::vector<std::pair<std::string, SecurityContext*>>{{"allowDomain", movie}, {"onMessage", movie}}));
    EXPECT_EQ(runtime().currentSecurityContext(), nullptr) << "the caller's context comes back";
    delete listener;
}

}  // namespace
}  // namespace lumio::testing
