// The decode child: whatever the child does (answers, crashes, hangs, exits early, answers short), the
// parent gets a plain answer, told whether the child ended before answering (a hang is not that), and
// no child is left running, whether it was forked here or through the
// fork server; the shared pixel memory carries pixels one way and cannot be resized by the child; a
// child from the fork server is this process's own child and sees the process as it was when the
// server started.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "render/bitmap/decode/DecodeChild.h"
#include "render/bitmap/decode/DecodeForkServer.h"

namespace lumio {
namespace {

struct ChildBehaviourCase {
    const char* name;
    bool (*body)(DecodeChildSide&);
    int32_t timeLimitMs;
    bool answered;
    bool endedUnanswered;
    bool exitedCleanly;
};

constexpr uint64_t kDecodeChildAnswer = 0x0123456789abcdefull;

bool childAnswers(DecodeChildSide& parent) { return parent.send(&kDecodeChildAnswer, sizeof kDecodeChildAnswer); }
bool childCrashes(DecodeChildSide&) {
    raise(SIGSEGV);
    return true;
}
bool childAborts(DecodeChildSide&) { abort(); }
bool childHangs(DecodeChildSide&) {
    for (;;) pause();
}
bool childExitsSilently(DecodeChildSide&) { return true; }
bool childFailsSilently(DecodeChildSide&) { return false; }
bool childAnswersShort(DecodeChildSide& parent) { return parent.send(&kDecodeChildAnswer, 4); }
bool childThrows(DecodeChildSide&) { throw 7; }

using ChildBody = bool (*)(DecodeChildSide&);

// Starts child running body: forked from this process, or through the fork server.
bool startChild(DecodeChild& child, bool throughServer, ChildBody body) {
    if (!throughServer) return child.start(body);
    DecodeForkServer* server = DecodeForkServer::shared();
    const DecodeChildMain runBody = [](DecodeChildSide& parent, uintptr_t argument) {
        return reinterpret_cast<ChildBody>(argument)(parent);
    };
    return server != nullptr && child.startThrough(*server, runBody, reinterpret_cast<uintptr_t>(body));
}

TEST(DecodeChild, EveryChildBehaviourGivesAPlainAnswer) {
    const ChildBehaviourCase cases[] = {
        {"answers", childAnswers, 60000, true, false, true},
        {"crashes", childCrashes, 60000, false, true, false},
        {"aborts", childAborts, 60000, false, true, false},
        {"hangs", childHangs, 200, false, false, false},
        {"exits without answering", childExitsSilently, 60000, false, true, false},
        {"fails without answering", childFailsSilently, 60000, false, true, false},
        {"answers half", childAnswersShort, 60000, false, true, false},
        {"throws", childThrows, 60000, false, true, false},
    };
    for (const bool throughServer : {false, true}) {
        for (const ChildBehaviourCase& c : cases) {
            SCOPED_TRACE(throughServer ? "through the fork server" : "forked here");
            DecodeChild child;
            ASSERT_TRUE(startChild(child, throughServer, c.body)) << c.name;
            uint64_t answer = 0;
            EXPECT_EQ(child.receive(&answer, sizeof answer, c.timeLimitMs), c.answered) << c.name;
            EXPECT_EQ(child.endedUnanswered(), c.endedUnanswered) << c.name;
            if (c.answered) {
                EXPECT_EQ(answer, kDecodeChildAnswer) << c.name;
            }
            EXPECT_EQ(child.finish(60000), c.exitedCleanly) << c.name;
            EXPECT_FALSE(child.running()) << c.name;
        }
    }
}

// One object reset after each child, however that child ended (a hanging one still running when reset),
// starts the next as a new object would: its answers are the next child's and it maps memory again.
TEST(DecodeChild, AResetChildStartsTheNextAsANewOneWould) {
    const ChildBody bodies[] = {childHangs, childCrashes, childAnswersShort, childAnswers, childExitsSilently, childHangs};
    DecodeChild child;
    for (const bool throughServer : {false, true}) {
        SCOPED_TRACE(throughServer ? "through the fork server" : "forked here");
        for (const ChildBody body : bodies) {
            ASSERT_TRUE(startChild(child, throughServer, body));
            EXPECT_NE(child.mapShared(4096), nullptr);
            child.retireAfterThisRequest();
            uint64_t answer = 0;
            if (body != childHangs) {
                EXPECT_EQ(child.receive(&answer, sizeof answer, 60000), body == childAnswers);
                EXPECT_EQ(child.endedUnanswered(), body != childAnswers);
            }
            child.reset();
            EXPECT_FALSE(child.running());
            EXPECT_FALSE(child.retiring());
            EXPECT_FALSE(child.endedUnanswered());
        }
        ASSERT_TRUE(startChild(child, throughServer, childAnswers));
        uint64_t answer = 0;
        EXPECT_TRUE(child.receive(&answer, sizeof answer, 60000));
        EXPECT_EQ(answer, kDecodeChildAnswer);
        EXPECT_TRUE(child.finish(60000));
        child.reset();
    }
}

// Set to 2 only inside the test below, after the fork server has started.
int writtenAfterTheServerStarted = 1;

// What the child sees: the value above and its parent's process id.
bool reportWhatTheChildSees(DecodeChildSide& parent) {
    const int seen[2] = {writtenAfterTheServerStarted, static_cast<int>(getppid())};
    return parent.send(seen, sizeof seen);
}

TEST(DecodeForkServer, AChildIsTheProcesssOwnAndSeesTheProcessAsItWasWhenTheServerStarted) {
    ASSERT_NE(DecodeForkServer::shared(), nullptr);
    writtenAfterTheServerStarted = 2;
    for (const bool throughServer : {true, false}) {
        SCOPED_TRACE(throughServer ? "through the fork server" : "forked here");
        DecodeChild child;
        ASSERT_TRUE(startChild(child, throughServer, reportWhatTheChildSees));
        int seen[2] = {};
        ASSERT_TRUE(child.receive(seen, sizeof seen, 60000));
        EXPECT_EQ(seen[0], throughServer ? 1 : 2);
        EXPECT_EQ(seen[1], static_cast<int>(getpid()));
        // Waited for here: its exit status comes back.
        EXPECT_TRUE(child.finish(60000));
    }
    writtenAfterTheServerStarted = 1;
}

TEST(DecodeChild, SharedMemoryCarriesPixelsAndKeepsItsSize) {
    constexpr size_t kBytes = 3 * 4096 + 100;
    DecodeChild child;
    ASSERT_TRUE(child.start([](DecodeChildSide& parent) {
        uint32_t go = 0;
        if (!parent.receive(&go, sizeof go)) return false;
        // A mapping of any other size is refused; the sized one is written end to end.
        const bool wrongSizeRefused = parent.mapShared(kBytes + 1) == nullptr;
        uint8_t* pixels = parent.mapShared(kBytes);
        if (pixels == nullptr) return false;
        for (size_t i = 0; i < kBytes; ++i) pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        // The parent sealed the memory: no descriptor of the child shrinks it under the parent's reads.
        bool shrinkRefused = true;
        for (int fd = 0; fd < 256; ++fd) shrinkRefused = shrinkRefused && ftruncate(fd, 0) != 0;
        const uint8_t report[2] = {static_cast<uint8_t>(wrongSizeRefused), static_cast<uint8_t>(shrinkRefused)};
        return parent.send(report, sizeof report);
    }));
    const uint8_t* shared = child.mapShared(kBytes);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(child.mapShared(kBytes), nullptr) << "one mapping per child";
    const uint32_t go = 1;
    ASSERT_TRUE(child.send(&go, sizeof go));
    uint8_t report[2] = {};
    ASSERT_TRUE(child.receive(report, sizeof report, 60000));
    EXPECT_EQ(report[0], 1) << "a mapping of the wrong size";
    EXPECT_EQ(report[1], 1) << "a resize of the sealed memory";
    EXPECT_TRUE(child.finish(60000));
    for (size_t i = 0; i < kBytes; ++i) ASSERT_EQ(shared[i], static_cast<uint8_t>(i * 7 + 1)) << i;
}

TEST(DecodeChild, ChildWaitingForWorkEndsWhenTheParentFinishes) {
    DecodeChild child;
    ASSERT_TRUE(child.start([](DecodeChildSide& parent) {
        uint32_t work = 0;
        return !parent.receive(&work, sizeof work);  // the parent's end closes: a clean exit
    }));
    EXPECT_TRUE(child.finish(60000));
}

}  // namespace
}  // namespace lumio
