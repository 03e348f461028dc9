// An asynchronous texture upload's worker: it writes the copied rows from its own thread with its
// own context current, and every way it can end leaves an outcome for the poll, including a worker
// whose body the heap never let run.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"
#include "api/display3D/AsyncTextureUpload.h"
#include "tests/platform/system/InstanceHeapTestSupport.h"
#include "tests/render/stage3d/RecordingContext3D.h"

namespace lumio::testing {
namespace {

using vexcore::AsyncTextureUpload;

// A worker context that counts how often it was made current and released; a slow one takes its
// time to become current.
class CountingWorkerContext final : public UploadWorkerContext {
public:
    CountingWorkerContext(int& made, int& released, bool slow = false) : made_(made), released_(released), slow_(slow) {}
    bool makeCurrent() override {
        if (slow_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ++made_, true;
    }
    void releaseCurrent() override { ++released_; }

private:
    int& made_;
    int& released_;
    bool slow_;
};

class AsyncTextureUploadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(platform::testing::startInstanceHeap(), nullptr); }
    void TearDown() override {
        if (texture_ != nullptr) texture_->releaseReference();
        if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) {
            while (heap->livePlayerInstances() > 0) heap->playerInstanceReleased();
            (void)pelgc::GCHeap::destroy();
        }
    }

    stage3dtest::RecordingTexture& texture() {
        if (texture_ == nullptr) {
            texture_ = static_cast<stage3dtest::RecordingTexture*>(core_.createTextureBackend(2, 2, 1, false, 0));
        }
        return *texture_;
    }
    // Starts an upload of a 2 x 2 bgra level with a counting context (none when withContext is false).
    void start(AsyncTextureUpload& upload, bool withContext, bool refusalIsFormatError = false,
               vexcore::AsyncTextureUploadRecord record = nullptr) {
        TextureUploadSource layout;
        layout.rowBytes = 8;
        layout.sourceFormat = 1;
        layout.width = 2;
        layout.height = 2;
        std::unique_ptr<UploadWorkerContext> context;
        if (withContext) context = std::make_unique<CountingWorkerContext>(made, released);
        upload.start(texture(), std::move(context), rows, layout, refusalIsFormatError, record);
    }

    stage3dtest::ScriptHandles handles_;
    stage3dtest::RecordingContext3D core_{handles_};
    stage3dtest::RecordingTexture* texture_ = nullptr;
    std::vector<uint8_t> rows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    int made = 0;
    int released = 0;
};

TEST_F(AsyncTextureUploadTest, TheWorkerWritesTheRowsFromItsOwnThreadAndContext) {
    AsyncTextureUpload upload;
    start(upload, true);
    upload.wait();
    EXPECT_EQ(upload.outcome(), AsyncTextureUpload::kDone);
    EXPECT_EQ(texture().workerBytes, rows);
    EXPECT_NE(texture().workerThread, std::this_thread::get_id());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(released, 1);
}

// The rows each record saw, in order (records are plain functions).
std::vector<std::vector<uint8_t>> recordedUploadRows;
void recordUploadRows(const TextureResourceBase& /*texture*/, const TextureUploadSource& source) {
    recordedUploadRows.emplace_back(source.data, source.data + std::size_t{source.rowBytes} * source.height);
}

// Only a written upload is recorded, once, with its rows, when its outcome is read on the main thread
// (a dispose reads it too, after waiting for the worker).
TEST_F(AsyncTextureUploadTest, OnlyAWrittenUploadIsRecordedWhenItsOutcomeIsRead) {
    recordedUploadRows.clear();
    {
        AsyncTextureUpload upload;
        start(upload, true, false, &recordUploadRows);
        upload.wait();
        EXPECT_EQ(upload.outcome(), AsyncTextureUpload::kDone);
        EXPECT_EQ(upload.outcome(), AsyncTextureUpload::kDone);
    }
    EXPECT_EQ(recordedUploadRows, (std::vector<std::vector<uint8_t>>{rows}));
    {
        AsyncTextureUpload failed;
        start(failed, false, false, &recordUploadRows);
        EXPECT_EQ(failed.outcome(), AsyncTextureUpload::kFailed);
        texture().refuseWorkerUpload = true;
        AsyncTextureUpload refused;
        start(refused, true, true, &recordUploadRows);
        refused.wait();
        EXPECT_EQ(refused.outcome(), AsyncTextureUpload::kFormatRefused);
        texture().refuseWorkerUpload = false;
        AsyncTextureUpload disposed;
        start(disposed, true, false, &recordUploadRows);
        disposed.markDisposed();
        EXPECT_EQ(disposed.outcome(), AsyncTextureUpload::kDisposed);
    }
    // The disposed texture's upload had been written when the dispose waited for it: recorded too.
    EXPECT_EQ(recordedUploadRows.size(), 2u);
}

TEST_F(AsyncTextureUploadTest, EveryEndLeavesAnOutcome) {
    {
        SCOPED_TRACE("no worker context: failed at once");
        AsyncTextureUpload upload;
        start(upload, false);
        EXPECT_EQ(upload.outcome(), AsyncTextureUpload::kFailed);
    }
    {
        SCOPED_TRACE("a refused upload in content that checks the read mode");
        texture().refuseWorkerUpload = true;
        AsyncTextureUpload upload;
        start(upload, true, true);
        upload.wait();
        EXPECT_EQ(upload.outcome(), AsyncTextureUpload::kFormatRefused);
        texture().refuseWorkerUpload = false;
    }
    {
        SCOPED_TRACE("disposed before the outcome was reported");
        AsyncTextureUpload upload;
        start(upload, true);
        upload.markDisposed();
        EXPECT_EQ(upload.outcome(), AsyncTextureUpload::kDisposed);
    }
}

// A parse whose halves note the thread they ran on.
class NotingParse final : public vexcore::AsyncUploadParse {
public:
    NotingParse(int32_t parsed, std::thread::id& parsedOn, int& uploads) : parsed_(parsed), parsedOn_(parsedOn), uploads_(uploads) {}
    int32_t parseOnWorker() override {
        parsedOn_ = std::this_thread::get_id();
        return parsed_;
    }
    int32_t uploadParsed() override {
        EXPECT_EQ(parsedOn_ == std::this_thread::get_id(), false) << "uploaded on the parsing thread";
        return ++uploads_, AsyncTextureUpload::kTooManyLevels;
    }

private:
    int32_t parsed_;
    std::thread::id& parsedOn_;
    int& uploads_;
};

// A parse runs on the worker; its upload half runs once, at the first outcome read after it, never in
// a wait (a texture operation that waits leaves the parsed upload for the report); a refused parse,
// a disposal and a dropped upload never upload.
TEST_F(AsyncTextureUploadTest, AParseRunsOnTheWorkerAndItsUploadAtTheReport) {
    struct ParseCase {
        const char* name;
        int32_t parsed;
        bool dispose;
        int32_t outcome;
        int uploads;
    };
    const ParseCase cases[] = {
        {"parsed: uploaded at the report", AsyncTextureUpload::kDone, false, AsyncTextureUpload::kTooManyLevels, 1},
        {"refused by the parse", AsyncTextureUpload::kSizeMismatch, false, AsyncTextureUpload::kSizeMismatch, 0},
        {"disposed after the parse", AsyncTextureUpload::kDone, true, AsyncTextureUpload::kDisposed, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread::id parsedOn;
        int uploads = 0;
        AsyncTextureUpload upload;
        upload.startParse(texture(), std::make_unique<NotingParse>(c.parsed, parsedOn, uploads));
        upload.wait();
        EXPECT_EQ(uploads, 0);
        if (c.dispose) upload.markDisposed();
        EXPECT_EQ(upload.outcome(), c.outcome);
        EXPECT_EQ(upload.outcome(), c.outcome);
        EXPECT_EQ(uploads, c.uploads);
        EXPECT_NE(parsedOn, std::this_thread::get_id());
        EXPECT_NE(parsedOn, std::thread::id());
    }
    std::thread::id parsedOn;
    int uploads = 0;
    {
        AsyncTextureUpload dropped;
        dropped.startParse(texture(), std::make_unique<NotingParse>(AsyncTextureUpload::kDone, parsedOn, uploads));
    }
    EXPECT_EQ(uploads, 0) << "a parse replaced before its report uploaded";
    EXPECT_EQ(made, 0) << "a parse makes no GPU context current";
}

TEST_F(AsyncTextureUploadTest, AContextThatGoesWaitsForTheWorkersWritingItsTextures) {
    auto core = std::make_unique<stage3dtest::RecordingContext3D>(handles_);
    auto* texture = static_cast<stage3dtest::RecordingTexture*>(core->createTextureBackend(2, 2, 1, false, 0));
    TextureUploadSource layout;
    layout.rowBytes = 8;
    layout.sourceFormat = 1;
    layout.width = 2;
    layout.height = 2;
    AsyncTextureUpload upload;
    upload.start(*texture, std::make_unique<CountingWorkerContext>(made, released, true), rows, layout, false);
    core.reset();
    EXPECT_EQ(texture->workerBytes, rows) << "the worker wrote before the context went";
    EXPECT_EQ(upload.outcome(), AsyncTextureUpload::kDone);
    texture->releaseReference();
}

TEST_F(AsyncTextureUploadTest, AWorkerTheHeapRefusedFailsInsteadOfStayingPending) {
    // The heap is in its abort state (a live player keeps it): a new thread's entry is refused and
    // its body never runs, so it never writes an outcome itself.
    pelgc::GCHeap::instance()->playerInstanceCreated();
    EXPECT_FALSE(pelgc::runInsideHeap([] { pelgc::GCHeap::abortOutOfMemory(); }));
    AsyncTextureUpload upload;
    start(upload, true);
    upload.wait();
    EXPECT_EQ(upload.outcome(), AsyncTextureUpload::kFailed);
    EXPECT_EQ(made, 0) << "the body never ran";
}

}  // namespace
}  // namespace lumio::testing
