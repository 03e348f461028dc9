// The reusable decode process: requests are served one after another by one child; a request that
// crashes, hangs, is refused or is answered short fails alone, and the next request is served by a new
// child; a child is retired after its quota of requests and replaced when it died between requests;
// memory passed with a request is sealed the way each side needs. Then the JPEG XR images decoded
// through it: one process for many images, a crashing image failing alone (and at once when asked
// again), an image the library refuses failing without ending its process.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "render/bitmap/decode/DecodeProcess.h"
#include "render/bitmap/decode/DecodeProcessPool.h"
#include "render/bitmap/decode/DecodeSharedMemory.h"
#include "render/bitmap/decode/JxrImage.h"
#include "tests/render/bitmap/BitmapTestSupport.h"

namespace lumio {
namespace {

// What the test child does with a request.
enum class ProcessTestCommand : uint32_t { Answer, Crash, Hang, Refuse, AnswerShort, AnswerLast, Print };

struct ProcessTestAnswer {
    uint32_t echo = 0;
    int32_t pid = 0;
    // Print's: what printing a line to standard output and to standard error returned.
    int32_t printedOut = 0;
    int32_t printedError = 0;
};

DecodeRequestOutcome serveProcessTestRequest(DecodeChildSide& parent) {
    uint32_t command = 0;
    if (!parent.receive(&command, sizeof command)) return DecodeRequestOutcome::ParentClosed;
    ProcessTestAnswer answer{command, static_cast<int32_t>(getpid())};
    switch (static_cast<ProcessTestCommand>(command)) {
        case ProcessTestCommand::Answer: break;
        case ProcessTestCommand::Crash: raise(SIGSEGV); break;
        case ProcessTestCommand::Hang:
            for (;;) pause();
        case ProcessTestCommand::Refuse: return DecodeRequestOutcome::Failed;
        case ProcessTestCommand::AnswerShort:
            (void)parent.send(&answer, 2);
            return DecodeRequestOutcome::Served;
        case ProcessTestCommand::AnswerLast:
            return parent.send(&answer, sizeof answer) ? DecodeRequestOutcome::ServedLast : DecodeRequestOutcome::Failed;
        case ProcessTestCommand::Print:
            answer.printedOut = std::printf("unrecognized tag %d\n", 300);
            answer.printedError = std::fprintf(stderr, "unrecognized tag %d\n", 300);
            break;
    }
    return parent.send(&answer, sizeof answer) ? DecodeRequestOutcome::Served : DecodeRequestOutcome::Failed;
}

// Runs one command; the answering child's pid when it answered in full, else 0.
int32_t runProcessTestCommand(DecodeProcess& process, ProcessTestCommand command, int32_t timeLimitMs = 60000,
                              ProcessTestAnswer* answered = nullptr) {
    ProcessTestAnswer unused;
    ProcessTestAnswer& answer = answered != nullptr ? *answered : unused;
    const uint32_t sent = static_cast<uint32_t>(command);
    const bool ok = process.run([&](DecodeChild& child) {
        if (!child.send(&sent, sizeof sent) || !child.receive(&answer, sizeof answer, timeLimitMs) || answer.echo != sent) {
            return false;
        }
        // The protocol's answer says when the child exits after it.
        if (command == ProcessTestCommand::AnswerLast) child.retireAfterThisRequest();
        return true;
    });
    return ok ? answer.pid : 0;
}

// True when the process pid has ended and been reaped (a zombie still answers kill(pid, 0)) within ten
// seconds: a child taken out of service is reaped off the request's path, soon after.
bool goneSoon(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        if (kill(pid, 0) != 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct ProcessFailureCase {
    const char* name;
    ProcessTestCommand command;
    int32_t timeLimitMs;
};

TEST(DecodeProcess, AFailedRequestFailsAloneAndTheNextIsServedByANewProcess) {
    std::vector<pid_t> failed;
    auto process = std::make_unique<DecodeProcess>(serveProcessTestRequest, 1000);
    const ProcessFailureCase failures[] = {
        {"crash", ProcessTestCommand::Crash, 60000},
        {"hang", ProcessTestCommand::Hang, 200},
        {"refusal", ProcessTestCommand::Refuse, 60000},
        {"half answer", ProcessTestCommand::AnswerShort, 300},
    };
    for (const ProcessFailureCase& c : failures) {
        // Two requests served by one process...
        const int32_t first = runProcessTestCommand(*process, ProcessTestCommand::Answer);
        ASSERT_GT(first, 0) << c.name;
        EXPECT_EQ(runProcessTestCommand(*process, ProcessTestCommand::Answer), first) << c.name;
        EXPECT_EQ(process->processId(), first) << c.name;
        const int32_t startedBefore = process->processesStarted();
        // ...then the failing one, which leaves no process behind...
        EXPECT_EQ(runProcessTestCommand(*process, c.command, c.timeLimitMs), 0) << c.name;
        EXPECT_EQ(process->processId(), -1) << c.name;
        failed.push_back(first);
        // ...and the next request is served by a new process.
        const int32_t next = runProcessTestCommand(*process, ProcessTestCommand::Answer);
        EXPECT_GT(next, 0) << c.name;
        EXPECT_NE(next, first) << c.name;
        EXPECT_EQ(process->processesStarted(), startedBefore + 1) << c.name;
    }
    EXPECT_TRUE(goneSoon(failed.front())) << "the failed process is reaped";
    // Every failed process is reaped by the time the object is gone: none is left a zombie.
    process.reset();
    for (const pid_t pid : failed) EXPECT_NE(kill(pid, 0), 0) << pid << ": the failed process is gone";
}

// The spare forked ahead once a first child was replaced; -1 when none came within ten seconds.
pid_t waitForSpare(const DecodeProcess& process, pid_t other) {
    for (int i = 0; i < 1000; ++i) {
        const pid_t spare = process.spareProcessId();
        if (spare > 0 && spare != other) return spare;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// Replacing a failed child costs no fork of the player on the request: from the first replacement
// on, a spare child waits, forked ahead, and serves the request after the next failure, whatever the
// failure; it is fresh (it served nothing before), and a spare that died while waiting is not used.
TEST(DecodeProcess, AFailedChildIsReplacedByASpareForkedAhead) {
    DecodeProcess process(serveProcessTestRequest, 1000);
    const int32_t first = runProcessTestCommand(process, ProcessTestCommand::Answer);
    ASSERT_GT(first, 0);
    EXPECT_EQ(process.spareProcessId(), -1) << "no spare before a first replacement";
    EXPECT_EQ(runProcessTestCommand(process, ProcessTestCommand::Crash), 0);
    int32_t serving = runProcessTestCommand(process, ProcessTestCommand::Answer);
    ASSERT_GT(serving, 0);
    const ProcessFailureCase failures[] = {
        {"crash", ProcessTestCommand::Crash, 60000},
        {"hang", ProcessTestCommand::Hang, 200},
        {"refusal", ProcessTestCommand::Refuse, 60000},
    };
    for (const ProcessFailureCase& c : failures) {
        const pid_t spare = waitForSpare(process, -1);
        ASSERT_GT(spare, 0) << c.name;
        EXPECT_NE(spare, serving) << c.name;
        EXPECT_EQ(runProcessTestCommand(process, c.command, c.timeLimitMs), 0) << c.name;
        const int32_t next = runProcessTestCommand(process, ProcessTestCommand::Answer);
        EXPECT_EQ(next, spare) << c.name << ": the spare served the next request";
        EXPECT_TRUE(goneSoon(serving)) << c.name << ": the failed child is gone";
        serving = next;
    }
    const pid_t dead = waitForSpare(process, serving);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(kill(dead, SIGKILL), 0);
    usleep(20000);
    EXPECT_EQ(runProcessTestCommand(process, ProcessTestCommand::Crash), 0);
    const int32_t afterDeadSpare = runProcessTestCommand(process, ProcessTestCommand::Answer);
    EXPECT_GT(afterDeadSpare, 0);
    EXPECT_NE(afterDeadSpare, dead);
    EXPECT_EQ(process.processesStarted(), 6) << "a spare counts once it serves";
}

// What a decoding library prints inside the child is refused by the C library at once (nothing is
// formatted or written), on standard output and standard error alike, and the child serves on.
TEST(DecodeProcess, AChildsPrintingIsRefused) {
    DecodeProcess process(serveProcessTestRequest, 1000);
    ProcessTestAnswer answer;
    const int32_t printer = runProcessTestCommand(process, ProcessTestCommand::Print, 60000, &answer);
    ASSERT_GT(printer, 0);
    EXPECT_LT(answer.printedOut, 0);
    EXPECT_LT(answer.printedError, 0);
    EXPECT_EQ(runProcessTestCommand(process, ProcessTestCommand::Answer), printer);
}

TEST(DecodeProcess, AProcessIsRetiredAfterItsQuotaAndReplacedWhenItDiedBetweenRequests) {
    DecodeProcess process(serveProcessTestRequest, 3);
    std::vector<int32_t> pids;
    for (int i = 0; i < 7; ++i) pids.push_back(runProcessTestCommand(process, ProcessTestCommand::Answer));
    for (int i = 0; i < 7; ++i) {
        ASSERT_GT(pids[i], 0) << i;
        EXPECT_EQ(pids[i], pids[i - i % 3]) << i << ": three requests per process";
        if (i % 3 == 0 && i > 0) {
            EXPECT_NE(pids[i], pids[i - 1]) << i << ": a new process after the quota";
        }
    }
    EXPECT_EQ(process.processesStarted(), 3);
    // A child that answers and says it serves no more exits cleanly and is retired: the request
    // succeeds, and the next one goes to a new process.
    const int32_t last = runProcessTestCommand(process, ProcessTestCommand::AnswerLast);
    EXPECT_EQ(last, pids[6]) << "answered by the running process";
    EXPECT_EQ(process.processId(), -1);
    EXPECT_TRUE(goneSoon(last)) << "the retired process is gone";
    const int32_t afterLast = runProcessTestCommand(process, ProcessTestCommand::Answer);
    EXPECT_GT(afterLast, 0);
    EXPECT_NE(afterLast, last);
    EXPECT_EQ(process.processesStarted(), 4);
    // A process killed from outside while idle costs no request.
    const pid_t idle = process.processId();
    ASSERT_GT(idle, 0);
    ASSERT_EQ(kill(idle, SIGKILL), 0);
    usleep(20000);
    const int32_t after = runProcessTestCommand(process, ProcessTestCommand::Answer);
    EXPECT_GT(after, 0);
    EXPECT_NE(after, idle);
}

// The threads end one after another while the others still send requests: the process must not end
// with the thread that happened to start it.
TEST(DecodeProcess, RequestsFromManyThreadsShareOneProcess) {
    DecodeProcess process(serveProcessTestRequest, 1000);
    std::atomic<int32_t> served{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) served += runProcessTestCommand(process, ProcessTestCommand::Answer) > 0 ? 1 : 0;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(served.load(), 100);
    EXPECT_EQ(process.processesStarted(), 1);
}

// A pool lets two requests be inside their exchanges at once, each on its own child (a single process
// would hold the second back until the first ended, and the first waits for the second here); a
// throwing exchange ends its child (it may be half answered) and gives its process back; a lone
// thread's requests keep reaching the first process.
TEST(DecodeProcess, APoolServesRequestsSideBySide) {
    DecodeProcessPool pool(serveProcessTestRequest, 1000, 2);
    std::atomic<int32_t> inside{0};
    const auto answerTogether = [&](int32_t& pid) {
        return pool.run([&](DecodeChild& child, int32_t /*slot*/) {
            ++inside;
            for (int i = 0; i < 10000 && inside.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ProcessTestAnswer answer;
            const uint32_t sent = 0;
            if (!child.send(&sent, sizeof sent) || !child.receive(&answer, sizeof answer, 60000)) return false;
            pid = answer.pid;
            return inside.load() >= 2;
        });
    };
    int32_t pids[2] = {0, 0};
    bool together[2] = {false, false};
    std::thread other([&] { together[1] = answerTogether(pids[1]); });
    together[0] = answerTogether(pids[0]);
    other.join();
    EXPECT_TRUE(together[0] && together[1]) << "the requests did not overlap";
    EXPECT_GT(pids[0], 0);
    EXPECT_GT(pids[1], 0);
    EXPECT_NE(pids[0], pids[1]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_THROW((void)pool.run([](DecodeChild&, int32_t) -> bool { throw std::runtime_error("exchange"); }),
                     std::runtime_error);
    }
    int32_t slots[3] = {-1, -1, -1};
    for (int32_t& slot : slots) {
        EXPECT_TRUE(pool.run([&](DecodeChild&, int32_t at) {
            slot = at;
            return true;
        }));
    }
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[2], 0);
    // The first process: its first child, two after the first two throws, one after the third.
    EXPECT_EQ(pool.process(0).processesStarted(), 4);
    EXPECT_EQ(pool.process(1).processesStarted(), 1);
}

// The child reads the input copy, doubles each byte into the room, and reports whether it could write
// to the input or resize either memory.
DecodeRequestOutcome serveSharedMemoryTestRequest(DecodeChildSide& parent) {
    uint32_t sizes[2] = {};
    int descriptors[2] = {-1, -1};
    size_t count = 0;
    if (!parent.receiveWithDescriptors(sizes, sizeof sizes, descriptors, count)) return DecodeRequestOutcome::ParentClosed;
    if (count != 2) return DecodeRequestOutcome::Failed;
    const bool inputWritable = mapDecodeMemoryExactly(descriptors[0], sizes[0], true) != nullptr;
    const bool resized = ftruncate(descriptors[0], 0) == 0 || ftruncate(descriptors[1], 0) == 0 ||
                         ftruncate(descriptors[1], sizes[1] + 4096) == 0;
    const bool wrongSizeMapped = mapDecodeMemoryExactly(descriptors[1], sizes[1] + 1, true) != nullptr;
    const DecodeSharedView input(descriptors[0], sizes[0], false);
    const DecodeSharedView room(descriptors[1], sizes[1], true);
    if (input.data() == nullptr || room.data() == nullptr || sizes[1] < sizes[0]) return DecodeRequestOutcome::Failed;
    for (uint32_t i = 0; i < sizes[0]; ++i) room.data()[i] = static_cast<uint8_t>(input.data()[i] * 2);
    const uint8_t report[3] = {inputWritable, resized, wrongSizeMapped};
    return parent.send(report, sizeof report) ? DecodeRequestOutcome::Served : DecodeRequestOutcome::Failed;
}

TEST(DecodeProcess, RequestMemoryIsReadOnlyInputAndFixedSizeRoom) {
    DecodeProcess process(serveSharedMemoryTestRequest, 1000);
    for (const uint32_t bytes : {1u, 4096u, 3u * 4096u + 77u}) {
        std::vector<uint8_t> data(bytes);
        for (uint32_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>(i * 13 + 5);
        DecodeSharedMemory input;
        DecodeSharedMemory room;
        ASSERT_TRUE(input.holdCopyOf(data.data(), bytes)) << bytes;
        const uint8_t* result = room.holdRoomForChild(bytes);
        ASSERT_NE(result, nullptr) << bytes;
        const uint32_t sizes[2] = {bytes, bytes};
        const int descriptors[2] = {input.descriptor(), room.descriptor()};
        uint8_t report[3] = {9, 9, 9};
        ASSERT_TRUE(process.run([&](DecodeChild& child) {
            return child.sendWithDescriptors(sizes, sizeof sizes, descriptors) && child.receive(report, sizeof report, 60000);
        })) << bytes;
        EXPECT_EQ(report[0], 0) << bytes << ": the input is writable in the child";
        EXPECT_EQ(report[1], 0) << bytes << ": a memory was resized by the child";
        EXPECT_EQ(report[2], 0) << bytes << ": a mapping of the wrong size";
        for (uint32_t i = 0; i < bytes; ++i) ASSERT_EQ(result[i], static_cast<uint8_t>(data[i] * 2)) << bytes << " at " << i;
    }
    EXPECT_EQ(process.processesStarted(), 1);
    DecodeSharedMemory empty;
    EXPECT_FALSE(empty.holdCopyOf(nullptr, 0));
    EXPECT_EQ(empty.holdRoomForChild(0), nullptr);
}

// The kept view maps a room once while the same file comes again (each time a fresh descriptor, as a
// request brings), follows a different file, and refuses a wrong size.
TEST(DecodeProcess, AKeptViewMapsTheSameRoomOnceAndFollowsANewOne) {
    constexpr size_t kBytes = 3 * 4096;
    DecodeSharedMemory first;
    DecodeSharedMemory second;
    const uint8_t* firstView = first.holdRoomForChild(kBytes);
    const uint8_t* secondView = second.holdRoomForChild(kBytes);
    ASSERT_NE(firstView, nullptr);
    ASSERT_NE(secondView, nullptr);
    DecodeKeptView kept;
    uint8_t* mapped = kept.map(dup(first.descriptor()), kBytes);
    ASSERT_NE(mapped, nullptr);
    mapped[kBytes - 1] = 7;
    EXPECT_EQ(kept.map(dup(first.descriptor()), kBytes), mapped) << "the same room mapped again";
    EXPECT_EQ(firstView[kBytes - 1], 7);
    uint8_t* other = kept.map(dup(second.descriptor()), kBytes);
    ASSERT_NE(other, nullptr);
    other[0] = 9;
    EXPECT_EQ(secondView[0], 9);
    EXPECT_EQ(firstView[0], 0) << "writes went to the new room";
    EXPECT_EQ(kept.map(dup(second.descriptor()), kBytes + 1), nullptr);
    EXPECT_EQ(kept.map(-1, kBytes), nullptr);
}

// Whether a JPEG XR image decodes, header first, into exactly the expected pixels.
bool decodesTo(const std::vector<uint8_t>& data, bitmaptest::FakeHost& host, const bitmaptest::ArgbPicture& expected) {
    SBitmapCore store;
    JxrImage image(data.data(), static_cast<int32_t>(data.size()), &store, &host);
    bool separateAlpha = false;
    const bool decoded = image.readHeader(separateAlpha) && image.decode();
    return decoded && bitmaptest::storeWords(store) == expected.pixels;
}

// jxrlib dies of a memory fault on a damaged bitstream: that decode fails, the good images before and
// after it decode in full, and the one after gets a new process.
TEST(DecodeProcess, JpegXrImagesShareAProcessAndACrashingImageFailsAlone) {
    const std::vector<uint8_t> good = bitmaptest::readFile(bitmaptest::fixturePath("jxr_bgr24.jxr"));
    const std::vector<uint8_t> damaged = bitmaptest::readFile(bitmaptest::fixturePath("jxr_crash_significant_run.jxr"));
    const bitmaptest::ArgbPicture expected = bitmaptest::readArgbFixture("jxr_bgr24");
    bitmaptest::FakeHost host;
    const auto decodeOne = [&](const std::vector<uint8_t>& data) { return decodesTo(data, host, expected); };
    ASSERT_TRUE(decodeOne(good));
    const pid_t first = jxrDecodeProcesses().process(0).processId();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(decodeOne(good));
    EXPECT_EQ(jxrDecodeProcesses().process(0).processId(), first) << "the second image went to the same process";
    EXPECT_FALSE(decodeOne(damaged));
    EXPECT_TRUE(decodeOne(good));
    EXPECT_GT(jxrDecodeProcesses().process(0).processId(), 0);
    EXPECT_NE(jxrDecodeProcesses().process(0).processId(), first);
}

// A request that ended its process (jxrlib dies on the damaged bitstream) fails at once when asked
// again: no process sees it, and the process that replaced the crashed one serves on. That holds for a
// samples request and for a decode after a header read; the same image asked for with other room still
// goes to a process. The damaged image is padded with bytes its container never points at, so no other
// test has asked for it.
TEST(DecodeProcess, AJpegXrRequestThatEndedItsProcessFailsWithoutOneTheNextTime) {
    const std::vector<uint8_t> good = bitmaptest::readFile(bitmaptest::fixturePath("jxr_bgr24.jxr"));
    std::vector<uint8_t> damaged = bitmaptest::readFile(bitmaptest::fixturePath("jxr_crash_significant_run.jxr"));
    damaged.resize(damaged.size() + 16, 0x5a);
    const auto samplesOf = [](const std::vector<uint8_t>& data, int32_t room) {
        JxrSamples samples;
        return decodeJxrSamples(data.data(), static_cast<int32_t>(data.size()), room, room, samples);
    };
    const auto decodeAfterHeader = [](const std::vector<uint8_t>& data) {
        bitmaptest::FakeHost host;
        SBitmapCore store;
        JxrImage image(data.data(), static_cast<int32_t>(data.size()), &store, &host);
        bool separateAlpha = false;
        EXPECT_TRUE(image.readHeader(separateAlpha)) << "the header is intact";
        const int64_t before = jxrDecodeProcesses().requestsRun();
        const bool decoded = image.decode();
        return std::pair{decoded, jxrDecodeProcesses().requestsRun() - before};
    };
    const DecodeProcess& process = jxrDecodeProcesses().process(0);
    ASSERT_TRUE(samplesOf(good, 300));
    const pid_t first = process.processId();
    EXPECT_FALSE(samplesOf(damaged, 300));
    EXPECT_EQ(decodeAfterHeader(damaged), std::pair(false, int64_t{1}));
    ASSERT_TRUE(samplesOf(good, 300));
    const pid_t replacement = process.processId();
    EXPECT_NE(replacement, first);
    const int64_t requests = jxrDecodeProcesses().requestsRun();
    const int32_t started = process.processesStarted();
    EXPECT_FALSE(samplesOf(damaged, 300)) << "asked again";
    EXPECT_EQ(jxrDecodeProcesses().requestsRun(), requests) << "no process saw it";
    EXPECT_EQ(decodeAfterHeader(damaged), std::pair(false, int64_t{0})) << "the decode asked again";
    ASSERT_TRUE(samplesOf(good, 300));
    EXPECT_EQ(process.processId(), replacement) << "the replacement served on";
    EXPECT_EQ(process.processesStarted(), started);
    const int64_t beforeOtherRoom = jxrDecodeProcesses().requestsRun();
    EXPECT_FALSE(samplesOf(damaged, 301));
    EXPECT_EQ(jxrDecodeProcesses().requestsRun(), beforeOtherRoom + 1) << "other room goes to a process";
}

// A samples request sends a small image's bytes inline with the request and a large one's in a sealed
// memory file: the same image (padded past the inline limit with bytes after its end, which the
// container never points at) decodes to the same samples both ways, in the same process, and a crashing
// image sent inline fails alone.
TEST(DecodeProcess, JpegXrSamplesAreTheSameSentInlineOrInAMemoryFile) {
    const std::vector<uint8_t> good = bitmaptest::readFile(bitmaptest::fixturePath("jxr_bgr24.jxr"));
    const std::vector<uint8_t> damaged = bitmaptest::readFile(bitmaptest::fixturePath("jxr_crash_significant_run.jxr"));
    const bitmaptest::ArgbPicture expected = bitmaptest::readArgbFixture("jxr_bgr24");
    std::vector<uint8_t> padded = good;
    padded.resize(size_t{128} << 10, 0x5a);
    const auto samplesOf = [](const std::vector<uint8_t>& data, JxrSamples& out) {
        return decodeJxrSamples(data.data(), static_cast<int32_t>(data.size()), 256, 256, out);
    };
    JxrSamples inlineSamples;
    ASSERT_TRUE(samplesOf(good, inlineSamples));
    EXPECT_EQ(inlineSamples.width, expected.width);
    EXPECT_EQ(inlineSamples.height, expected.height);
    const pid_t serving = jxrDecodeProcesses().process(0).processId();
    JxrSamples fileSamples;
    ASSERT_TRUE(samplesOf(padded, fileSamples));
    EXPECT_EQ(jxrDecodeProcesses().process(0).processId(), serving) << "the same process served both";
    EXPECT_EQ(fileSamples.width, inlineSamples.width);
    EXPECT_EQ(fileSamples.height, inlineSamples.height);
    EXPECT_EQ(fileSamples.pixelFormat, inlineSamples.pixelFormat);
    EXPECT_EQ(fileSamples.bytes, inlineSamples.bytes);
    JxrSamples crashed;
    EXPECT_FALSE(samplesOf(damaged, crashed));
    JxrSamples after;
    ASSERT_TRUE(samplesOf(good, after));
    EXPECT_EQ(after.bytes, inlineSamples.bytes);
    EXPECT_NE(jxrDecodeProcesses().process(0).processId(), serving) << "a new process served the next";
}

// The fixture with one entry of its directory (the eight start at byte 34, twelve bytes each) replaced.
std::vector<uint8_t> withDirectoryEntry(std::vector<uint8_t> image, int entry, uint16_t tag, uint16_t type,
                                        uint32_t count, uint32_t value) {
    uint8_t* at = image.data() + 34 + 12 * entry;
    std::memcpy(at, &tag, 2);
    std::memcpy(at + 2, &type, 2);
    std::memcpy(at + 4, &count, 4);
    std::memcpy(at + 8, &value, 4);
    return image;
}

// An image that does not open is refused without harm to the process: jxrlib refuses it, or, for a
// container jxrlib would assert on (which ends its process), the parent before any process sees it.
// The decode fails, and the same process decodes the next image in full.
TEST(DecodeProcess, AJpegXrImageThatDoesNotOpenFailsAndItsProcessServesTheNext) {
    const std::vector<uint8_t> good = bitmaptest::readFile(bitmaptest::fixturePath("jxr_bgr24.jxr"));
    const bitmaptest::ArgbPicture expected = bitmaptest::readArgbFixture("jxr_bgr24");
    const std::string text = "a text file, not an image of any kind";
    struct RefusedCase {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Entry 4 is the width resolution, which the decode does not need.
    const uint32_t software = 0x0131;
    const uint32_t orientation = 0xbc02;
    const uint32_t abcd = 'a' | 'b' << 8 | 'c' << 16 | uint32_t{'d'} << 24;
    std::vector<uint8_t> directoryPastTheEnd = good;
    const auto fileLength = static_cast<uint32_t>(good.size());
    std::memcpy(directoryPastTheEnd.data() + 4, &fileLength, 4);
    const RefusedCase refused[] = {
        {"not an image", std::vector<uint8_t>(text.begin(), text.end())},
        {"only the file's signature", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"a directory past the file's end", directoryPastTheEnd},
        {"a software name that is a number", withDirectoryEntry(good, 4, software, 3, 1, 7)},
        {"a software name without its NUL", withDirectoryEntry(good, 4, software, 2, 4, abcd)},
        {"a software name past the file's end", withDirectoryEntry(good, 4, software, 2, 16, fileLength - 8)},
        {"a rating of two values", withDirectoryEntry(good, 4, 0x4746, 3, 2, 0)},
        {"an orientation past the eight there are", withDirectoryEntry(good, 4, orientation, 1, 1, 8)},
        {"an orientation of two values", withDirectoryEntry(good, 4, orientation, 1, 2, 0)},
    };
    bitmaptest::FakeHost host;
    const auto decodeOne = [&](const std::vector<uint8_t>& data) { return decodesTo(data, host, expected); };
    for (const RefusedCase& c : refused) {
        ASSERT_TRUE(decodeOne(good)) << c.name;
        const pid_t serving = jxrDecodeProcesses().process(0).processId();
        ASSERT_GT(serving, 0) << c.name;
        const int32_t started = jxrDecodeProcesses().process(0).processesStarted();
        // Through both requests: the header alone, and the header and pixels in one exchange.
        SBitmapCore store;
        JxrImage headerFirst(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), &store, &host);
        bool separateAlpha = false;
        EXPECT_FALSE(headerFirst.readHeader(separateAlpha)) << c.name;
        JxrImage decodedAtOnce(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), &store, &host);
        EXPECT_FALSE(decodedAtOnce.decode()) << c.name;
        EXPECT_EQ(jxrDecodeProcesses().process(0).processId(), serving) << c.name;
        EXPECT_TRUE(decodeOne(good)) << c.name;
        EXPECT_EQ(jxrDecodeProcesses().process(0).processId(), serving) << c.name << ": the same process decoded it";
        EXPECT_EQ(jxrDecodeProcesses().process(0).processesStarted(), started) << c.name;
    }
    const uint32_t abc = 'a' | 'b' << 8 | 'c' << 16;
    EXPECT_TRUE(decodeOne(withDirectoryEntry(good, 4, software, 2, 4, abc))) << "a sound software name";
    EXPECT_TRUE(decodeOne(withDirectoryEntry(good, 4, orientation, 1, 1, 0))) << "the upright orientation";
}

}  // namespace
}  // namespace lumio
