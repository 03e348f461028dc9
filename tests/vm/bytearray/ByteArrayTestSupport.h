/*
 * Supplies a host for streams that counts the callbacks it receives, and a fixture that builds
 * arrays on that host and checks the errors they raise. The host keeps a separate recorder for
 * each error kind, and the fixture's raises inspects that same recorder to learn who threw and
 * with which number. Arrays refer to the host they were built on, so a test keeps them as locals
 * that are gone before TearDown resets it.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/vm/core/ThrowTestCore.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObserver.h"
#include "vm/bytearray/StreamHost.h"

namespace vexcore::testing {

// A toplevel for streams whose error classes record what they raise, with switchable worker
// safepoints and a byte-array observer that counts what it is told.
class TestStreamHost final : public StreamHost, public ByteArrayObserver {
public:
    explicit TestStreamHost(ThrowTestCore& core) : core_(core) {
        for (auto& errorClass : errorClasses_) errorClass = std::make_unique<RecordingErrorClass>(core.thrower);
    }

    VmCore& core() override { return core_; }
    ErrorClass& errorClass(StreamErrorKind kind) override { return recorder(kind); }
    [[nodiscard]] RecordingErrorClass& recorder(StreamErrorKind kind) {
        // The kind's numeric value is the index and is not checked, so the kinds must stay within
        // the six slots of errorClasses_.
        return *errorClasses_[static_cast<size_t>(kind)];
    }

    bool takesPartInSafepoints() override { return inSafepointGroup; }
    // The task runs at once on the calling thread and no other thread is stopped; the counter
    // shows that a safepoint was requested.
    void runSafepointTask(SafepointTask& task) override {
        ++safepointTasks;
        task.run();
    }
    void pollSafepoint() override { ++safepointPolls; }

    ByteArrayObserver* byteArrayObserver() override { return this; }
    void created(const ByteArray&) noexcept override { ++arraysCreated; }
    void bufferChanged(const ByteArray&) noexcept override { ++buffersChanged; }
    void destroyed(const ByteArray&) noexcept override { ++arraysDestroyed; }

    bool inSafepointGroup = false;
    int safepointTasks = 0;
    int safepointPolls = 0;
    int arraysCreated = 0;
    int buffersChanged = 0;
    int arraysDestroyed = 0;

private:
    ThrowTestCore& core_;
    std::array<std::unique_ptr<RecordingErrorClass>, 6> errorClasses_;
};

// A collector, a core and a stream toplevel; helpers to fill and inspect arrays and to check the
// errors they raise.
class ByteArrayTest : public ThrowTest {
protected:
    void SetUp() override {
        ThrowTest::SetUp();
        host_ = std::make_unique<TestStreamHost>(core());
    }
    void TearDown() override {
        // The host holds a reference to the core, so it goes before the base fixture is torn down.
        host_.reset();
        ThrowTest::TearDown();
    }

    [[nodiscard]] TestStreamHost& host() { return *host_; }
    [[nodiscard]] std::unique_ptr<ByteArray> newArray() { return std::make_unique<ByteArray>(*host_); }
    [[nodiscard]] std::unique_ptr<ByteArray> arrayOf(const std::vector<uint8_t>& bytes) {
        auto array = newArray();
        array->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Writing leaves the position behind the last byte; back at 0, a test's first read starts
        // with the first byte.
        array->setPosition(0);
        return array;
    }
    [[nodiscard]] static std::vector<uint8_t> contents(const ByteArray& array) {
        // Copies from the start up to the length, whatever the position is; length 0 gives an
        // empty vector.
        return {array.data(), array.data() + array.length()};
    }

    // Runs body and checks that it raised the numbered error of the kind.
    template <typename Body>
    ::testing::AssertionResult raises(StreamErrorKind kind, ErrorId id, Body&& body) {
        RecordingErrorClass& recorder = host_->recorder(kind);
        const size_t before = recorder.made.size();
        if (catchThrow(body) == nullptr) return ::testing::AssertionFailure() << "nothing was thrown";
        // Only the expected kind's recorder is counted, so a throw through another kind leaves the
        // count at before and fails here, even if its number would match.
        if (recorder.made.size() != before + 1) return ::testing::AssertionFailure() << "another error class threw";
        if (recorder.made.back().id != errorNumber(id)) {
            return ::testing::AssertionFailure() << "error " << recorder.made.back().id << " instead of " << errorNumber(id);
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<TestStreamHost> host_;
};

}  // namespace vexcore::testing
