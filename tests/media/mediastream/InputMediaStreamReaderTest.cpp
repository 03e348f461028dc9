// The background reader of a picture's stream over sources of known bytes: "progress" in 8192-byte
// steps up to the size, then "complete"; reads within what was announced; close during a run and a new
// run from byte 0; and the runs that end in "ioError": no source, a failed encoding, and a picture that
// encodes to no bytes (which must end at once, neither spinning nor hanging).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <vector>

#include "media/mediastream/InputMediaStreamReader.h"

namespace lumio::media {
namespace {

class BytesMediaSource final : public MediaSource {
public:
    BytesMediaSource(std::vector<uint8_t> bytes, bool loads) : bytes_(std::move(bytes)), loads_(loads) {}
    bool read(uint8_t* buffer, uint32_t offset, uint32_t length) override {
        if (!loaded_ || uint64_t{offset} + length > bytes_.size()) return false;
        std::copy_n(bytes_.begin() + offset, length, buffer);
        return true;
    }
    [[nodiscard]] bool isLoaded() const override { return loaded_; }
    [[nodiscard]] uint32_t availableSize() const override { return loaded_ ? static_cast<uint32_t>(bytes_.size()) : 0; }
    bool load() override {
        loaded_ = loads_;
        return loads_;
    }

private:
    std::vector<uint8_t> bytes_;
    bool loads_;
    bool loaded_ = false;
};

// Stands for the player's message queue: a notification wakes the test, which delivers.
struct StreamNotifications {
    std::mutex lock;
    std::condition_variable posted;
    int32_t pending = 0;

    InputMediaStreamReader::Notify notifier() {
        return [this] {
            std::lock_guard hold(lock);
            ++pending;
            posted.notify_all();
        };
    }
    // Waits for the next notification (at most two seconds); false when none came.
    bool await() {
        std::unique_lock hold(lock);
        if (!posted.wait_for(hold, std::chrono::seconds(2), [this] { return pending > 0; })) return false;
        --pending;
        return true;
    }
};

std::vector<uint8_t> countingBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

// One delivery's events as lines: "progress N/T", "complete", ...
std::vector<std::string> eventLines(const MediaStreamEvents& events) {
    std::vector<std::string> lines;
    if (events.ioError) lines.push_back("ioError 2032");
    if (events.progress) lines.push_back("progress " + std::to_string(events.bytesLoaded) + "/" + std::to_string(events.bytesTotal));
    if (events.complete) lines.push_back("complete");
    if (events.close) lines.push_back("close");
    return lines;
}

// Delivers until the run's last event, running onProgress inside each "progress" delivery.
std::vector<std::string> runToEnd(InputMediaStreamReader& reader, StreamNotifications& notes,
                                  const std::function<void()>& onProgress = {}) {
    std::vector<std::string> log;
    while (notes.await()) {
        const MediaStreamEvents events = reader.takeEvents();
        if (events.progress && onProgress) onProgress();
        reader.eventsDispatched();
        for (std::string& line : eventLines(events)) log.push_back(std::move(line));
        if (events.ioError || events.complete || events.close) break;
    }
    return log;
}

TEST(InputMediaStreamReader, AnnouncesInStepsThenCompletes) {
    StreamNotifications notes;
    InputMediaStreamReader reader(std::make_unique<BytesMediaSource>(countingBytes(20000), true), notes.notifier());
    EXPECT_FALSE(reader.isLoaded());
    reader.start();
    // A reader that takes everything announced in each handler gets the whole picture.
    std::vector<uint8_t> got;
    const auto log = runToEnd(reader, notes, [&] {
        std::vector<uint8_t> part(reader.bytesAvailable());
        ASSERT_TRUE(reader.read(part.data(), static_cast<uint32_t>(part.size())));
        got.insert(got.end(), part.begin(), part.end());
        EXPECT_EQ(reader.bytesAvailable(), 0u);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"progress 8192/20000", "progress 16384/20000", "progress 20000/20000", "complete"}));
    EXPECT_EQ(got, countingBytes(20000));
    EXPECT_TRUE(reader.stopped());
    EXPECT_FALSE(reader.busy());
}

TEST(InputMediaStreamReader, ReadsStayWithinTheAnnouncedBytes) {
    StreamNotifications notes;
    InputMediaStreamReader reader(std::make_unique<BytesMediaSource>(countingBytes(8196), true), notes.notifier());
    reader.start();
    ASSERT_TRUE(notes.await());
    ASSERT_TRUE(reader.takeEvents().progress);
    EXPECT_TRUE(reader.isLoaded());
    std::vector<uint8_t> bytes(8192);
    ASSERT_TRUE(reader.read(bytes.data(), 8192));
    reader.eventsDispatched();
    const auto rest = runToEnd(reader, notes);
    EXPECT_EQ(rest, (std::vector<std::string>{"progress 8196/8196", "complete"}));
    // Four announced: asking ten takes nothing.
    EXPECT_FALSE(reader.read(bytes.data(), 10));
    EXPECT_EQ(reader.bytesAvailable(), 4u);
    ASSERT_TRUE(reader.read(bytes.data(), 4));
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(8192 & 0xFF));
}

TEST(InputMediaStreamReader, CloseEndsARunAndOpenStartsOver) {
    StreamNotifications notes;
    InputMediaStreamReader reader(std::make_unique<BytesMediaSource>(countingBytes(40000), true), notes.notifier());
    reader.start();
    ASSERT_TRUE(notes.await());
    // The first step is taken; the next waits for this delivery, and the stream closes meanwhile.
    reader.close();
    // One delivery reports every change since the last: the close may come with the first step.
    std::vector<std::string> closed = eventLines(reader.takeEvents());
    reader.eventsDispatched();
    if (closed.back() != "close") {
        for (std::string& line : runToEnd(reader, notes)) closed.push_back(std::move(line));
    }
    EXPECT_EQ(closed, (std::vector<std::string>{"progress 8192/40000", "close"}));
    // Opened again: from byte 0, to the end.
    reader.start();
    const auto log = runToEnd(reader, notes);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "progress 8192/40000");
    EXPECT_EQ(log.back(), "complete");
    EXPECT_EQ(log.size(), 6u);

    // Closed and opened again at once: the new run goes to its end.
    reader.start();
    ASSERT_TRUE(notes.await());
    reader.close();
    reader.start();
    (void)reader.takeEvents();
    reader.eventsDispatched();
    const auto again = runToEnd(reader, notes);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back(), "complete");
}

TEST(InputMediaStreamReader, RunsWithNothingToReadEndInAnError) {
    struct Case {
        const char* what;
        std::unique_ptr<MediaSource> source;
    };
    Case cases[] = {
        {"no source", nullptr},
        {"encoding fails", std::make_unique<BytesMediaSource>(countingBytes(100), false)},
        {"no bytes", std::make_unique<BytesMediaSource>(std::vector<uint8_t>{}, true)},
    };
    for (Case& c : cases) {
        StreamNotifications notes;
        InputMediaStreamReader reader(std::move(c.source), notes.notifier());
        reader.start();
        EXPECT_EQ(runToEnd(reader, notes), (std::vector<std::string>{"ioError 2032"})) << c.what;
        EXPECT_TRUE(reader.stopped()) << c.what;
        EXPECT_FALSE(reader.busy()) << c.what;
        uint8_t byte = 0;
        EXPECT_FALSE(reader.read(&byte, 1)) << c.what;
    }
}

}  // namespace
}  // namespace lumio::media
