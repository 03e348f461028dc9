#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/misc/SocketTransport.h"
#include "services/misc/TelemetryRequestReader.h"

namespace lumio {

class MetricFilter;
class TelemetryRecord;
class TelemetryWriter;

// The telemetry session of one player: the records of the measuring code go out through the
// transport as a stream of AMF3 objects, and the client's requests come back through it. The session
// is created closed; openSession starts one (the header records first) and closeSession ends it.
// While no session is open, or while a record is being written (a record made meanwhile, on the same
// thread, is dropped), the record operations write nothing.
class Telemetry final : public TransportListener {
public:
    // The platform tick counter and its rate.
    struct Clock {
        std::function<uint64_t()> ticks;
        uint64_t ticksPerSecond = 1;
    };
    // A command's handler: the request, and the session to answer through.
    using CommandHandler = std::function<void(Telemetry& session, const TelemetryRequestReader::Request& request)>;
    static constexpr uint32_t kDefaultSpanThreshold = 5;

    // Registers the built-in commands and listens to the transport (not owned; it outlives the session).
    Telemetry(SocketTransport& transport, Clock clock);
    // Stops listening, closes a running session and frees the commands.
    ~Telemetry();
    Telemetry(const Telemetry&) = delete;
    Telemetry& operator=(const Telemetry&) = delete;

    // A new session: fresh reference tables, the span threshold back to 5, and the header records
    // ".tlm.version" "3,2", ".tlm.meta" 0 and ".tlm.date" (milliseconds since 1970, as doubles).
    void openSession(double dateMs);
    // Closes a running session (its buffered bytes flushed first, then the transport disconnected);
    // with reopen a new session starts at once.
    void resetSession(bool reopen, double dateMs = 0);
    void closeSession() { resetSession(false); }
    [[nodiscard]] bool active() const { return active_; }

    // Microseconds since the session opened.
    [[nodiscard]] uint64_t elapsedMicros() const;

    // ".value" records.
    void recordBool(const char* name, bool value);
    void recordInt(const char* name, int32_t value);
    void recordUInt(const char* name, uint32_t value);
    void recordInt64(const char* name, int64_t value);
    void recordUInt64(const char* name, uint64_t value);
    void recordDouble(const char* name, double value);
    void recordString(const char* name, const char* value);
    void recordBytes(const char* name, const uint8_t* bytes, size_t length);
    void recordIntVector(const char* name, const int32_t* values, size_t count);
    // ".time": the microseconds since the last ".time" or ".span" record.
    void recordTime(const char* name);
    // ".span" of a span that began at `start` (microseconds since the session opened): written when
    // forced or when it lasted the span threshold at least; only a written span moves the last record
    // time.
    void recordSpan(const char* name, uint64_t start, bool force);
    // Writes a ".response" record; any other record is ignored.
    void sendResponse(const TelemetryRecord& record);

    // The buffered bytes to the transport, and the transport's queue to its socket.
    void flush();
    // The end of a player's frame: a flush when the buffer length asked for is 256 bytes or less and
    // bytes wait, else at most once a second.
    void onFrameEnd();
    static constexpr uint64_t kFlushIntervalMicros = 1000000;

    // The metric filter (everything enabled at the start of a session); records of disabled metrics
    // are not written. While no session is open nothing is enabled.
    void setMetricEnabled(std::string_view pattern, bool enabled);
    [[nodiscard]] bool isMetricEnabled(std::string_view name, bool useCache);
    // The capacity of the session's buffer (0 while no session is open); set within 256 .. 1048576.
    [[nodiscard]] uint32_t bufferLength();
    void setBufferLength(uint32_t length);
    // The client's bytes, read for requests; each request runs its command.
    void receive(const uint8_t* bytes, size_t length);
    // Adds a command; false (the first kept) for a name already registered.
    bool registerCommand(const std::string& name, CommandHandler handler);

    [[nodiscard]] uint32_t spanThreshold() const { return spanThreshold_; }
    void setSpanThreshold(uint32_t microseconds) { spanThreshold_ = microseconds; }
    [[nodiscard]] int32_t openSpans() const { return openSpans_; }
    void spanOpened() { ++openSpans_; }
    void spanClosed() { openSpans_ = openSpans_ > 0 ? openSpans_ - 1 : 0; }

    // The transport's news.
    void connected() override {}
    void disconnected() override { closeSession(); }
    void received(const uint8_t* bytes, size_t length) override { receive(bytes, length); }

private:
    // Runs write with the lock held and busy set, unless no session is open or a write is under way;
    // the filtered form only when the metric is enabled.
    template <typename Write>
    void writeUnfiltered(Write write);
    template <typename Write>
    void writeRecord(const char* metric, Write write);
    void registerBuiltinCommands();

    bool active_ = false;
    int32_t openSpans_ = 0;
    std::recursive_mutex lock_;
    uint64_t sessionStart_ = 0;
    std::unique_ptr<TelemetryWriter> writer_;
    std::unique_ptr<TelemetryRequestReader> reader_;
    std::unique_ptr<MetricFilter> filter_;
    uint32_t requestedBufferLength_ = 0;
    // Microseconds of the session at the last flush.
    uint64_t lastFlushTime_ = 0;
    uint32_t spanThreshold_ = kDefaultSpanThreshold;
    uint64_t lastRecordTime_ = 0;
    bool busy_ = false;
    std::unordered_map<std::string, CommandHandler> commands_;
    SocketTransport& transport_;
    Clock clock_;
};

}  // namespace lumio
