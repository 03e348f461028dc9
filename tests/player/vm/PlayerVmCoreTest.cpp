/*
 * Starts a player VM core inside the garbage-collected heap, runs a body against it and checks
 * what the core and its helpers did. The fixture's withCore answers the start-up error text, so
 * comparing its result with an empty string proves that the core started and the body ran. Script
 * tests load a compiled block, run it in the core's toplevel and then read the trace lines
 * gathered in owner, which outlives the core. Settings in owner and the options are made before
 * withCore, because the core is created within that call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "platform/os/ThreadPrimitives.h"
#include "player/core/ApiClassTable.h"
#include "player/movie/ScriptPlayer.h"
#include "api/net/ChosenFiles.h"
#include "player/vm/ConstantStrings.h"
#include "api/net/FileReferenceObject.h"
#include "api/events/ListedDispatchers.h"
#include "player/vm/MovieScripts.h"
#include "api/net/NetMonitor.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/platform/gc/TestObjects.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/player/vm/TestNetStream.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptException.h"

namespace lumio::testing {
namespace {

using ::testing::HasSubstr;

// Adds running of compiled blocks to the fixture. A null answer from run means the script ended
// normally, and describe turns that null into "(none)".
class PlayerVmCoreTest : public PlayerVmFixture {
protected:
    // Runs a compiled test block in the core's toplevel; answers what ended it.
    vexcore::ScriptException* run(PlayerVmCore& core, const std::string& name) {
        // A missing block file fails the test inside blockFile without stopping it, so the block
        // would then run with an empty byte vector.
        const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath(name).c_str());
        return core.runBlock(bytes);
    }
};

TEST_F(PlayerVmCoreTest, ConstantStringsAreTheTableInternedAndDuplicatesAreOneString) {
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  EXPECT_EQ(text(core.constantString(0)), "");
                  EXPECT_EQ(text(core.constantString(189)), "lumio");
                  EXPECT_EQ(core.constantString(ConstantString::Lumio), core.constantString(189));
                  for (std::size_t i = 0; i < kConstantStringCount; ++i) {
                      // The same text can sit at several indexes, so the index is printed to tell
                      // which entry failed.
                      EXPECT_EQ(text(core.constantString(static_cast<int32_t>(i))), kConstantStringTexts[i]) << i;
                  }
                  // The same text at several indexes is the same interned string, so identity compares alike.
                  for (const int32_t index : {122, 498, 559}) EXPECT_EQ(core.constantString(index), core.constantString(84));
                  // These compare String pointers, not characters: two names for the same text
                  // must give one object.
                  EXPECT_EQ(core.constantString(ConstantString::Normal3), core.constantString(ConstantString::Normal));
                  EXPECT_EQ(core.constantString(ConstantString::Empty), core.constant(vexcore::CoreString::kEmpty));
              }),
              "");
}

TEST_F(PlayerVmCoreTest, EveryApiClassIsFoundByItsQualifiedName) {
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  // An ASSERT inside the body returns from the lambda only. withCore still answers
                  // an empty string and the test goes on after it, with the failure recorded.
                  ASSERT_TRUE(core.apiClasses().isResolved());
                  for (std::size_t i = 0; i < kApiClassCount; ++i) {
                      // One index serves as the ApiClass value and as the position in
                      // kApiClassNames, so the printed name is the right one only while both keep
                      // the same order.
                      EXPECT_NE(core.apiClasses().get(static_cast<ApiClass>(i)), nullptr) << kApiClassNames[i].name;
                  }
              }),
              "");
}

TEST_F(PlayerVmCoreTest, StartUpStopsNamingTheFirstMissingApiClass) {
    // An API block that defines none of the classes: start-up ends with the first one named.
    const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("bare").c_str());
    // The record points into bytes, and the glue below points at the record, so these locals have
    // to stay alive until withCore has returned.
    vexcore::CompiledBlockRecord record{};
    record.blockBytes = bytes.data();
    record.blockLength = bytes.size();
    const vexcore::NativeBlockGlue bare{"bare", &record, nullptr, nullptr, 0, 0, nullptr};
    EngineBlocks blocks = engineBlocks();
    // Just the API block is swapped. The builtin block stays the real one, so start-up gets as far
    // as looking up the API classes.
    blocks.api = &bare;
    // withCore calls the body only when a core was made, so reaching it is itself the failure.
    const std::string error = withCore([](PlayerVmCore&) { ADD_FAILURE() << "the core started"; }, {}, blocks);
    // The expected name is built from entry 0 of the table, so it follows a reordering: package
    // "a.b" with name "C" gives "a.b::C".
    const std::string first = std::string(kApiClassNames[0].package) + "::" + kApiClassNames[0].name;
    EXPECT_THAT(error, HasSubstr("Error #1014"));
    EXPECT_THAT(error, HasSubstr(first));
}

TEST_F(PlayerVmCoreTest, TheNetMonitorListsTheStreamsTheCallerMayAccess) {
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  SecurityContextTable& table = core.securityContext().table();
                  const auto remote = [&table](const char* url) {
                      return table.contextForURL(UrlResolution(url), 10, true, 1);
                  };
                  // Two hosts give two contexts to tell apart. The first and third streams share
                  // this one, the second has the other.
                  const SecurityContext* site = remote("http://site.lan/a.lmv");
                  const SecurityContext* other = remote("http://other.lan/b.lmv");
                  vexcore::Toplevel& top = *core.engineToplevel();
                  TestNetStream first(top.newObject(), site);
                  TestNetStream second(top.newObject(), other);
                  TestNetStream third(top.newObject(), site);
                  NetMonitor& monitor = core.netMonitor();
                  for (TestNetStream* stream : {&first, &second, &third}) monitor.streamCreated(core, *stream);
                  using Objects = std::vector<vexcore::ScriptObject*>;
                  // Vector equality checks order too: streams come back in the order they were
                  // reported created.
                  EXPECT_EQ(monitor.streamsFor(*site), (Objects{first.object, third.object}));
                  // The core's own context may access the streams of both hosts, so it gets all
                  // three.
                  EXPECT_EQ(monitor.streamsFor(core.securityContext()), (Objects{first.object, second.object, third.object}));
                  monitor.streamGone(first);
                  EXPECT_EQ(monitor.streamsFor(*site), Objects{third.object});
                  monitor.streamGone(second);
                  monitor.streamGone(third);
                  EXPECT_TRUE(monitor.streamsFor(core.securityContext()).empty());
              }),
              "");
}

// A file reference lets its chosen file go when it chooses another or none, and when it is collected.
TEST_F(PlayerVmCoreTest, AFileReferenceLetsItsChosenFileGoWhenItChoosesAgain) {
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  // The environment of the API block is reached through a class known to live
                  // there, Event, so that FileReference can be resolved by name from the same
                  // block.
                  vexcore::BlockEnv* api = core.apiClasses().get(ApiClass::Event)->vtable()->scope()->blockEnv();
                  const QualifiedClassName names[] = {{"lumio.net", "FileReference"}};
                  vexcore::ClassClosure* referenceClass = nullptr;
                  // The one-element span makes resolveClasses write its result straight into
                  // referenceClass.
                  resolveClasses(*core.engineToplevel(), api, names, std::span(&referenceClass, 1));
                  auto* reference = dynamic_cast<vexcore::FileReferenceObject*>(referenceClass->constructEmpty());
                  ASSERT_NE(reference, nullptr);
                  const uint64_t first = noteChosenFile("/chosen/first.txt");
                  const uint64_t second = noteChosenFile("/chosen/second.txt");
                  reference->holdChosen(first);
                  reference->holdChosen(first);  // held once: the file stays
                  EXPECT_TRUE(chosenFile(static_cast<double>(first)).has_value());
                  reference->holdChosen(second);
                  EXPECT_FALSE(chosenFile(static_cast<double>(first)).has_value());
                  EXPECT_TRUE(chosenFile(static_cast<double>(second)).has_value());
                  // Zero stands for no chosen file: the held one is released and nothing takes its
                  // place.
                  reference->holdChosen(0);
                  EXPECT_FALSE(chosenFile(static_cast<double>(second)).has_value());
                  const uint64_t third = noteChosenFile("/chosen/third.txt");
                  reference->holdChosen(third);
                  // The root covers the array holding the weak reference, which keeps that small
                  // object readable after the collection while leaving the file reference itself
                  // unrooted.
                  pelgc::GCWeakRef* refs[] = {core.gc()->getWeakRef(reference)};
                  const pelgc::GCRoot refsRoot(core.gc(), refs, sizeof(refs));
                  core.gc()->collect(false);
                  EXPECT_TRUE(refs[0]->isNull());
                  EXPECT_FALSE(chosenFile(static_cast<double>(third)).has_value());
              }),
              "");
}

TEST_F(PlayerVmCoreTest, ListedDispatchersHearWhenTheListGoes) {
    struct TestMember final : ListedDispatcher {
        // Nothing here should ask a member for its dispatcher, so a call ends the test process at
        // once.
        vexcore::EventDispatcherObject& listedDispatcher() override { std::abort(); }
        void listGone() override { gone = true; }
        bool gone = false;
    };
    // The members are declared outside the block below so that they outlive the list, whose end
    // calls listGone on those still in it.
    TestMember left;
    TestMember stayed;
    {
        ListedDispatchers list;
        list.add(left);
        list.add(stayed);
        // A removed member is forgotten by the list, so its flag must still be false after the
        // list has gone.
        list.remove(left);
        EXPECT_EQ(list.size(), 1u);
    }
    EXPECT_FALSE(left.gone);
    EXPECT_TRUE(stayed.gone);
}

TEST_F(PlayerVmCoreTest, OnlyAMainPlayersCoreRunsTheWatchdog) {
    struct Case {
        bool mainPlayer;
        bool worker;
        bool watchdog;
    };
    // The second case shows that the worker option wins: even with an owner that says it is the
    // main player, no watchdog runs.
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        owner.mainPlayer = c.mainPlayer;
        PlayerVmCore::Options options;
        options.worker = c.worker;
        EXPECT_EQ(withCore([&](PlayerVmCore& core) { EXPECT_EQ(core.watchdogRunning(), c.watchdog); }, options), "")
            << c.mainPlayer << c.worker;
    }
}

TEST_F(PlayerVmCoreTest, WeakReferencesToTheLiveTokenReadNullOnceTheCoreIsGone) {
    pelgc::GCWeakRef* token = nullptr;
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  // The raw pointer is carried out of the body so that it can be read again once
                  // the core has ended.
                  token = core.liveTokenRef();
                  ASSERT_NE(token, nullptr);
                  EXPECT_FALSE(token->isNull());
                  EXPECT_EQ(core.liveTokenRef(), token);
              }),
              "");
    ASSERT_NE(token, nullptr);
    EXPECT_TRUE(token->isNull());
}

// A movie's script record that outlives its core keeps its reference to the core's token: it reads
// null, also after a collection (the test holds the reference's address hidden from the stack scan).
TEST_F(PlayerVmCoreTest, AMovieRecordOutlivingItsCoreKeepsItsReferenceToTheToken) {
    // XOR with this mask disguises the address, and a second XOR restores it: 0x1000 is stored as
    // 0x5A5A4A5A and comes back as 0x1000.
    constexpr uintptr_t kHidden = 0x5A5A5A5A;
    // Declared before the movie so that it is destroyed after the player that was given it.
    RecordingMovieHost movieHost;
    std::unique_ptr<ScriptPlayer> movie;
    uintptr_t hiddenToken = 0;
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  movie = std::make_unique<ScriptPlayer>(movieHost, "late.lmv");
                  (void)MovieScripts::of(core, *movie);
                  hiddenToken = reinterpret_cast<uintptr_t>(core.liveTokenRef()) ^ kHidden;
              }),
              "");
    // withCore has already left the heap and its owner scope, so both are entered again for the
    // collection and for destroying the movie.
    EXPECT_TRUE(pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope scope(&gc());
        gc().collect(false);
        const auto* token = reinterpret_cast<const pelgc::GCWeakRef*>(hiddenToken ^ kHidden);
        // Liveness is asserted first, because reading through the pointer makes sense only if the
        // collection kept the reference.
        ASSERT_TRUE(pelgc::testing::isLive(gc(), token));
        EXPECT_TRUE(token->isNull());
        movie.reset();
    }));
}

TEST_F(PlayerVmCoreTest, APinnedObjectWithNoHeapReferenceOutlivesAReapUntilUnpinned) {
    // A reap without the stack scan frees every object whose count is zero: the pin must count.
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  vexcore::ScriptObject* object = core.engineToplevel()->newArray(nullptr, 0);
                  pelgc::GCWeakRef* refs[] = {core.gc()->getWeakRef(object)};
                  pelgc::GCRoot refsRoot(core.gc(), refs, sizeof(refs));
                  core.pinnedObjects().pin(object);
                  // The second pin shows that pins do not add up: the single unpin below is enough
                  // to let the object go.
                  core.pinnedObjects().pin(object);
                  core.gc()->reap(false);
                  EXPECT_FALSE(refs[0]->isNull());
                  core.pinnedObjects().unpin(object);
                  core.gc()->reap(false);
                  EXPECT_TRUE(refs[0]->isNull());
              }),
              "");
}

TEST_F(PlayerVmCoreTest, TraceWritesWholeLinesToThePlayersTraceOutput) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) { EXPECT_EQ(describe(core, run(core, "hello")), "(none)"); }), "");
    EXPECT_EQ(owner.lines, (std::vector<std::string>{"hello 1 true null", "true"}));
}

TEST_F(PlayerVmCoreTest, RecursionGivesACatchableStackOverflowError) {
    // The script catches the error itself, so run answers null, and "went on" below shows that
    // execution continued after the handler.
    EXPECT_EQ(withCore([&](PlayerVmCore& core) { EXPECT_EQ(run(core, "recursion"), nullptr); }), "");
    EXPECT_EQ(owner.lines, (std::vector<std::string>{
                               "StackOverflowError 1023 Error #1023: Stack overflow occurred.", "went on"}));
}

TEST_F(PlayerVmCoreTest, TheFourthOverflowWithoutUnwindingEndsTheScriptAndThePlayerGoesOn) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  vexcore::ScriptException* ended = run(core, "overflow_repeated");
                  ASSERT_NE(ended, nullptr);
                  EXPECT_TRUE(ended->isUncatchable());
                  EXPECT_EQ(describe(core, ended), "StackOverflowError: Error #1023: Stack overflow occurred.");
                  // Back above the guard, the limit is the normal one and the next script runs.
                  EXPECT_EQ(core.stackRecovery().overflowCount(), 0);
                  EXPECT_EQ(core.realStackLimit(), core.stackRecovery().normalLimit());
                  EXPECT_EQ(run(core, "hello"), nullptr);
              }),
              "");
    // The handlers saw the first overflows, never a fourth; then the next script ran.
    ASSERT_GE(owner.lines.size(), 3u);
    EXPECT_EQ(owner.lines.front(), "caught 1");
    const std::vector<std::string> after(owner.lines.end() - 2, owner.lines.end());
    EXPECT_EQ(after, (std::vector<std::string>{"hello 1 true null", "true"}));
    // The entry just before hello's two lines. With "caught 1", "caught 2", "caught 3" and those
    // two, the size is 5 and index 2 holds "caught 3".
    const std::string lastCaught = owner.lines[owner.lines.size() - 3];
    EXPECT_TRUE(lastCaught == "caught 1" || lastCaught == "caught 2" || lastCaught == "caught 3") << lastCaught;
}

TEST_F(PlayerVmCoreTest, ASpinningScriptTimesOutCatchablyThenIsEnded) {
    // Shortens the fixture's 15000 ms to keep the test quick. The messages still speak of 15 and
    // 30 seconds, since their text does not follow this limit.
    owner.timeLimitMillis = 50;
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  vexcore::ScriptException* ended = run(core, "timeout");
                  ASSERT_NE(ended, nullptr);
                  EXPECT_TRUE(ended->isUncatchable());
                  EXPECT_EQ(describe(core, ended),
                            "ScriptTimeoutError: Error #1503: A script failed to exit after 30 seconds and was terminated.");
                  // The entry that armed the clock disarmed it as it ended.
                  EXPECT_FALSE(core.scriptTimeout().armed());
                  EXPECT_EQ(run(core, "hello"), nullptr);
              }),
              "");
    ASSERT_FALSE(owner.lines.empty());
    EXPECT_EQ(owner.lines.front(),
              "ScriptTimeoutError 1502 Error #1502: A script has executed for longer than the default timeout period of 15 "
              "seconds.");
    // One line from the handler of the first time-out and two from hello: the second time-out,
    // error 1503, reached no handler.
    EXPECT_EQ(owner.lines.size(), 3u);
}

TEST_F(PlayerVmCoreTest, AWorkersTerminationEndsItsSpinningScriptForGood) {
    owner.mainPlayer = false;
    PlayerVmCore::Options options;
    options.worker = true;
    EXPECT_EQ(withCore(
                  [&](PlayerVmCore& core) {
                      // With no watchdog running, the spinning script has to be ended by the
                      // termination request.
                      EXPECT_FALSE(core.watchdogRunning());
                      // The worker machinery asks from another thread while the script spins.
                      std::thread stopper([&core] {
                          // Gives the script time to start spinning before the request arrives.
                          platform::sleepMillis(50);
                          core.markWorkerTerminating();
                      });
                      vexcore::ScriptException* ended = run(core, "timeout");
                      // Joined before the assertions, because a failing ASSERT_NE returns at once
                      // and destroying a thread that is still joinable ends the process.
                      stopper.join();
                      ASSERT_NE(ended, nullptr);
                      EXPECT_TRUE(ended->isUncatchable());
                      EXPECT_EQ(describe(core, ended),
                                "ScriptTimeoutError: Error #1503: A script failed to exit after 30 seconds and was "
                                "terminated.");
                      // Termination outlasts the script it stopped: the core still reports it
                      // after run has returned.
                      EXPECT_TRUE(core.scriptTerminated());
                  },
                  options),
              "");
    // The handler for the catchable time-out never ran.
    EXPECT_TRUE(owner.lines.empty());
}

}  // namespace
}  // namespace lumio::testing
