#include "services/filesystem/AsyncFileWorker.h"

#include "FileSandboxTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/filesystem/PlatformFileManager.h"
#include "tests/support/Eventually.h"

namespace lumio {
namespace {

using testing::eventually;

uint8_t asyncPatternByte(std::size_t index) { return static_cast<uint8_t>((index * 7) % 251); }

std::string asyncFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AsyncFileWorkerTest : public ::testing::Test {
protected:
    void open(const std::filesystem::path& path, uint32_t flags, uint64_t readAhead, bool excludeFromBackup = false) {
        const std::thread::id caller = std::this_thread::get_id();
        worker_ = std::make_unique<AsyncFileWorker>(
            path.string(), flags, readAhead, [this] { due_ = true; },
            [this, caller](bool busy) {
                busy_ = busy;
                if (busy && std::this_thread::get_id() == caller) ++busyFromCaller_;
            });
        if (excludeFromBackup) worker_->excludeMadeFileFromBackup();
        worker_->start();
    }

    // Delivers notifications as the player would until one satisfies last; every delivery is kept.
    std::vector<AsyncFileEvents> deliverUntil(const std::function<bool(const AsyncFileEvents&)>& last) {
        std::vector<AsyncFileEvents> delivered;
        for (;;) {
            if (!eventually([this] { return due_.load(); })) {
                ADD_FAILURE() << "no notification after " << delivered.size() << " deliveries";
                return delivered;
            }
            due_ = false;
            delivered.push_back(worker_->takeEvents());
            if (last(delivered.back())) return delivered;
        }
    }

    // Whether the sandbox's file system takes user extended attributes, which backup marks are.
    [[nodiscard]] bool takesBackupMarks() const {
        const std::filesystem::path probe = sandbox_.root() / "probe";
        std::ofstream(probe) << "probe";
        return PlatformFileManager::setExcludedFromBackup(probe.string(), true);
    }

    testing::TemporaryFileSandbox sandbox_;
    std::atomic<bool> due_{false};
    std::atomic<bool> busy_{false};
    // How often a call on the test's thread made the worker busy: the worker may already have done
    // the work and slept again by the time the test reads busy_.
    std::atomic<int> busyFromCaller_{0};
    std::unique_ptr<AsyncFileWorker> worker_;
};

bool asyncClosesStream(const AsyncFileEvents& events) { return events.close; }

TEST_F(AsyncFileWorkerTest, WritesReachTheFileInOrderWithOutputProgressThenClose) {
    const std::filesystem::path path = sandbox_.root() / "made" / "on" / "demand.txt";
    open(path, kFileWrite | kFileCreate | kFileTruncate, AsyncFileWorker::kUnlimitedReadAhead);
    worker_->write("hello ", 6);
    worker_->write("world", 5);
    // Back over queued bytes: the later write lands after them, and the cut follows it.
    worker_->setPosition(6);
    worker_->write("W", 1);
    worker_->truncate();
    worker_->close();
    const std::vector<AsyncFileEvents> delivered = deliverUntil(asyncClosesStream);

    uint64_t lastPending = UINT64_MAX;
    bool sawOutput = false;
    for (const AsyncFileEvents& events : delivered) {
        EXPECT_EQ(events.errorId, 0);
        EXPECT_FALSE(events.progress || events.complete);
        if (!events.outputProgress) continue;
        sawOutput = true;
        EXPECT_EQ(events.bytesTotal, 12u);
        EXPECT_LE(events.bytesPending, lastPending);
        lastPending = events.bytesPending;
    }
    EXPECT_TRUE(sawOutput);
    EXPECT_EQ(lastPending, 0u);
    EXPECT_TRUE(delivered.back().finished);
    EXPECT_EQ(asyncFileText(path), "hello W");
}

TEST_F(AsyncFileWorkerTest, ReadAheadStopsAtItsLimitAndGoesOnAsTheScriptReads) {
    const std::filesystem::path path = sandbox_.root() / "pattern.bin";
    constexpr std::size_t kSize = 20000;
    {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < kSize; ++i) out.put(static_cast<char>(asyncPatternByte(i)));
    }
    open(path, kFileRead, 8192);
    deliverUntil([](const AsyncFileEvents& events) { return events.progress && events.bytesLoaded == 8192; });
    EXPECT_EQ(worker_->available(), 8192u);
    EXPECT_EQ(worker_->fileSize(), static_cast<int64_t>(kSize));

    std::vector<uint8_t> bytes(kSize);
    ASSERT_TRUE(worker_->read(bytes.data(), 100));
    EXPECT_EQ(worker_->position(), 100u);
    deliverUntil([](const AsyncFileEvents& events) { return events.progress && events.bytesLoaded == 8292; });

    worker_->setReadAhead(AsyncFileWorker::kUnlimitedReadAhead);
    const std::vector<AsyncFileEvents> rest = deliverUntil([](const AsyncFileEvents& events) { return events.complete; });
    EXPECT_TRUE(rest.back().progress);
    EXPECT_EQ(rest.back().bytesLoaded, kSize);
    ASSERT_EQ(worker_->available(), kSize - 100);
    ASSERT_TRUE(worker_->read(bytes.data() + 100, kSize - 100));
    for (std::size_t i = 0; i < kSize; ++i) ASSERT_EQ(bytes[i], asyncPatternByte(i)) << "at " << i;
    uint8_t beyond = 0;
    EXPECT_FALSE(worker_->read(&beyond, 1));

    worker_->close();
    EXPECT_TRUE(deliverUntil(asyncClosesStream).back().finished);
}

TEST_F(AsyncFileWorkerTest, UpdateModeWritesReplaceTheBytesReadAhead) {
    const std::filesystem::path path = sandbox_.root() / "update.txt";
    std::ofstream(path, std::ios::binary) << "abcdef";
    open(path, kFileRead | kFileWrite | kFileCreate, AsyncFileWorker::kUnlimitedReadAhead);
    deliverUntil([](const AsyncFileEvents& events) { return events.complete; });
    char taken[2] = {};
    ASSERT_TRUE(worker_->read(taken, 2));
    EXPECT_EQ(std::string(taken, 2), "ab");
    worker_->write("XY", 2);
    EXPECT_EQ(worker_->available(), 2u);
    ASSERT_TRUE(worker_->read(taken, 2));
    EXPECT_EQ(std::string(taken, 2), "ef");
    worker_->close();
    deliverUntil(asyncClosesStream);
    EXPECT_EQ(asyncFileText(path), "abXYef");
}

// A host on a virtual clock waits while the worker is busy: from each call that gives it work until it
// sleeps again, and never while it waits for the player to take its reports.
TEST_F(AsyncFileWorkerTest, CountsAsBusyFromEachCallUntilItSleepsAgain) {
    const std::filesystem::path path = sandbox_.root() / "busy.txt";
    open(path, kFileWrite | kFileCreate | kFileTruncate, AsyncFileWorker::kUnlimitedReadAhead);
    EXPECT_EQ(busyFromCaller_.load(), 1);
    ASSERT_TRUE(eventually([this] { return !busy_.load(); }));
    worker_->write("abc", 3);
    // Busy at once, by the call itself, before the worker has even woken.
    EXPECT_EQ(busyFromCaller_.load(), 2);
    ASSERT_TRUE(eventually([this] { return !busy_.load(); }));
    EXPECT_EQ(asyncFileText(path), "abc");
    worker_->close();
    ASSERT_TRUE(eventually([this] { return worker_->finished(); }));
    EXPECT_FALSE(busy_.load());
}

// Nobody takes the reports of a released stream: its worker must not wait for them, and writes the
// whole queue (far more passes than the reports it may run ahead of the player).
TEST_F(AsyncFileWorkerTest, WritesItsQueueUnheardOnceReportsStop) {
    const std::filesystem::path path = sandbox_.root() / "unheard.bin";
    open(path, kFileWrite | kFileCreate | kFileTruncate, AsyncFileWorker::kUnlimitedReadAhead);
    std::vector<uint8_t> bytes(40 * AsyncFileWorker::kWritePass);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = asyncPatternByte(i);
    worker_->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    worker_->stopReporting();
    worker_->close();
    ASSERT_TRUE(eventually([this] { return worker_->finished(); }));
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
}

TEST_F(AsyncFileWorkerTest, EndsWithTheOwedEventsOnly) {
    const std::filesystem::path existing = sandbox_.root() / "present.txt";
    std::ofstream(existing, std::ios::binary) << "present";
    struct Case {
        const char* name;
        std::filesystem::path path;
        uint32_t flags;
        uint64_t readAhead;
        int32_t errorId;
    };
    const Case cases[] = {
        {"a missing file is ioError 3003 and no close", sandbox_.root() / "absent.txt", kFileRead, 1024, 3003},
        {"read-ahead 0 reads nothing before the close", existing, kFileRead, 0, 0},
        // A device that refuses every write: the failure arrives as an event, not as a close.
        {"a failed write is ioError 2038 and no close", "/dev/full", kFileWrite, 0, 2038},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        due_ = false;
        open(c.path, c.flags, c.readAhead);
        if (c.flags == kFileWrite) worker_->write("lost", 4);
        if (c.errorId == 0) {
            deliverUntil([](const AsyncFileEvents&) { return true; });
            worker_->close();
        }
        const std::vector<AsyncFileEvents> delivered =
            deliverUntil([](const AsyncFileEvents& events) { return events.finished; });
        for (const AsyncFileEvents& events : delivered) EXPECT_FALSE(events.progress || events.complete);
        EXPECT_EQ(delivered.back().errorId, c.errorId);
        EXPECT_EQ(delivered.back().close, c.errorId == 0);
        EXPECT_EQ(worker_->available(), 0u);
    }
}

// The mark is there when the open is reported, so the script never finds the new file unmarked.
TEST_F(AsyncFileWorkerTest, AFileItMakesIsLeftOutOfBackupsAndAnExistingFileKeepsItsMark) {
    if (!takesBackupMarks()) GTEST_SKIP() << "the temporary folder's file system takes no user extended attributes";
    struct Case {
        const char* name;
        bool existing;
        bool markedBefore;
        bool excludeFromBackup;
        bool markedAfter;
    };
    const Case cases[] = {
        {"a file the worker makes takes the flag", false, false, true, true},
        {"a file the worker makes without the flag stays unmarked", false, false, false, false},
        {"an unmarked file keeps its own mark", true, false, true, false},
        {"a marked file keeps its own mark", true, true, false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = sandbox_.root() / "marks" / std::to_string(index++);
        if (c.existing) {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "there";
            ASSERT_TRUE(PlatformFileManager::setExcludedFromBackup(path.string(), c.markedBefore));
        }
        due_ = false;
        open(path, kFileWrite | kFileCreate | kFileTruncate, AsyncFileWorker::kUnlimitedReadAhead, c.excludeFromBackup);
        deliverUntil([](const AsyncFileEvents&) { return true; });
        EXPECT_EQ(PlatformFileManager::isExcludedFromBackup(path.string()), c.markedAfter);
        worker_->close();
        deliverUntil(asyncClosesStream);
        EXPECT_EQ(PlatformFileManager::isExcludedFromBackup(path.string()), c.markedAfter);
    }
}

// The script sets the flag again right after the open, while the worker may or may not have made the
// file: the flag set last is the file's mark either way.
TEST_F(AsyncFileWorkerTest, AFlagSetAfterTheOpenIsTheMarkOfTheFileItMakes) {
    if (!takesBackupMarks()) GTEST_SKIP() << "the temporary folder's file system takes no user extended attributes";
    struct Case {
        const char* name;
        std::vector<bool> flagsAfterOpen;
        bool markedAfter;
    };
    const Case cases[] = {
        {"cleared", {false}, false},
        {"cleared and set again", {false, true}, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = sandbox_.root() / "flags" / std::to_string(index++);
        due_ = false;
        open(path, kFileWrite | kFileCreate | kFileTruncate, AsyncFileWorker::kUnlimitedReadAhead, true);
        for (const bool flag : c.flagsAfterOpen) (void)PlatformFileManager::setExcludedFromBackup(path.string(), flag);
        worker_->close();
        deliverUntil(asyncClosesStream);
        EXPECT_EQ(PlatformFileManager::isExcludedFromBackup(path.string()), c.markedAfter);
    }
}

}  // namespace
}  // namespace lumio
