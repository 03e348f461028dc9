#include "services/misc/Telemetry.h"

#include <algorithm>
#include <utility>

#include "services/misc/MetricFilter.h"
#include "services/misc/TelemetryRecords.h"
#include "services/misc/TelemetryWriter.h"

namespace lumio {

namespace {

// A ".value" record: the name, then the value its writer puts down.
template <typename WriteValue>
struct TelemetryValueRecord final : TelemetryRecord {
    TelemetryValueRecord(const char* recordName, WriteValue write) : name(recordName), writeValue(std::move(write)) {}
    [[nodiscard]] const TelemetryTraits& traits() const override { return valueTraits(); }
    void writeMembers(TelemetryWriter& writer) const override {
        writer.writeString(name);
        writeValue(writer);
    }

    const char* name;
    WriteValue writeValue;
};

// An ".error" {code, message, data null}.
struct TelemetryErrorRecord final : TelemetryRecord {
    TelemetryErrorRecord(int32_t recordCode, const char* recordMessage) : code(recordCode), message(recordMessage) {}
    [[nodiscard]] const TelemetryTraits& traits() const override { return errorTraits(); }
    void writeMembers(TelemetryWriter& writer) const override {
        writer.writeInt64(code);
        writer.writeString(message);
        writer.writeNull();
    }

    int32_t code;
    const char* message;
};

// The answer to a request: a result (a boolean or an unsigned integer) and no error, or a null result
// and an error; and the request's id.
struct TelemetryResponseRecord final : TelemetryRecord {
    enum class Result { kBool, kUInt, kError };
    [[nodiscard]] const TelemetryTraits& traits() const override { return responseTraits(); }
    void writeMembers(TelemetryWriter& writer) const override {
        switch (result) {
            case Result::kBool: writer.writeBool(value != 0); break;
            case Result::kUInt: writer.writeUInt64(value); break;
            case Result::kError: writer.writeNull(); break;
        }
        if (result == Result::kError) {
            writer.writeObject(TelemetryErrorRecord(errorCode, errorMessage));
        } else {
            writer.writeNull();
        }
        writer.writeInt64(id);
    }

    Result result = Result::kBool;
    uint64_t value = 0;
    int32_t errorCode = 0;
    const char* errorMessage = nullptr;
    int32_t id = -1;
};

constexpr int32_t kTelemetryInvalidMethod = -2;
constexpr int32_t kTelemetryInvalidParameters = -3;

// Replies only to a request that carries an id.
void replyToTelemetryRequest(Telemetry& session, const TelemetryRequestReader::Request& request,
                             TelemetryResponseRecord response) {
    if (request.id < 0) return;
    response.id = request.id;
    session.sendResponse(response);
}

void replyTelemetryValue(Telemetry& session, const TelemetryRequestReader::Request& request,
                         TelemetryResponseRecord::Result kind, uint64_t value) {
    TelemetryResponseRecord response;
    response.result = kind;
    response.value = value;
    replyToTelemetryRequest(session, request, response);
}

void replyTelemetryError(Telemetry& session, const TelemetryRequestReader::Request& request, int32_t code,
                         const char* message) {
    TelemetryResponseRecord response;
    response.result = TelemetryResponseRecord::Result::kError;
    response.errorCode = code;
    response.errorMessage = message;
    replyToTelemetryRequest(session, request, response);
}

// The first parameter when it is a (non-null) string; null otherwise.
const TelemetryRequestReader::Value* telemetryTextParameter(const TelemetryRequestReader::Request& request) {
    if (request.params.empty() || request.params[0].kind != TelemetryRequestReader::Value::Kind::kString) return nullptr;
    return &request.params[0];
}

// The first parameter when it is a number sent as an integer (a whole double does not count).
const TelemetryRequestReader::Value* telemetryIntegerParameter(const TelemetryRequestReader::Request& request) {
    if (request.params.empty() || request.params[0].kind != TelemetryRequestReader::Value::Kind::kNumber ||
        !request.params[0].integer) {
        return nullptr;
    }
    return &request.params[0];
}

}  // namespace

Telemetry::Telemetry(SocketTransport& transport, Clock clock) : transport_(transport), clock_(std::move(clock)) {
    registerBuiltinCommands();
    transport_.setListener(this);
}

Telemetry::~Telemetry() {
    transport_.setListener(nullptr);
    resetSession(false);
}

void Telemetry::registerBuiltinCommands() {
    using Request = TelemetryRequestReader::Request;
    using Result = TelemetryResponseRecord::Result;
    // Each command with a missing or mistyped parameter changes nothing and answers the error -3.
    for (const auto& [name, enabled] : {std::pair{".metric.enable", true}, std::pair{".metric.disable", false}}) {
        (void)registerCommand(name, [enabled = enabled](Telemetry& session, const Request& request) {
            const TelemetryRequestReader::Value* pattern = telemetryTextParameter(request);
            if (pattern == nullptr) {
                return replyTelemetryError(session, request, kTelemetryInvalidParameters, "Invalid parameters");
            }
            session.setMetricEnabled(pattern->text, enabled);
            replyTelemetryValue(session, request, Result::kBool, 1);
        });
    }
    (void)registerCommand(".metric.isEnabled", [](Telemetry& session, const Request& request) {
        const TelemetryRequestReader::Value* text = telemetryTextParameter(request);
        if (text == nullptr) return replyTelemetryError(session, request, kTelemetryInvalidParameters, "Invalid parameters");
        replyTelemetryValue(session, request, Result::kBool, session.isMetricEnabled(text->text, false) ? 1 : 0);
    });
    (void)registerCommand(".bufferLength.get", [](Telemetry& session, const Request& request) {
        replyTelemetryValue(session, request, Result::kUInt, session.bufferLength());
    });
    (void)registerCommand(".bufferLength.set", [](Telemetry& session, const Request& request) {
        const TelemetryRequestReader::Value* length = telemetryIntegerParameter(request);
        if (length == nullptr) return replyTelemetryError(session, request, kTelemetryInvalidParameters, "Invalid parameters");
        session.setBufferLength(static_cast<uint32_t>(static_cast<int32_t>(length->number)));
        replyTelemetryValue(session, request, Result::kBool, 1);
    });
    // The threshold in microseconds, as an unsigned 32-bit count (-1 stops every unforced span).
    (void)registerCommand(".spanThreshold.set", [](Telemetry& session, const Request& request) {
        const TelemetryRequestReader::Value* threshold = telemetryIntegerParameter(request);
        if (threshold == nullptr) return replyTelemetryError(session, request, kTelemetryInvalidParameters, "Invalid parameters");
        session.setSpanThreshold(static_cast<uint32_t>(static_cast<int32_t>(threshold->number)));
        replyTelemetryValue(session, request, Result::kBool, 1);
    });
}

bool Telemetry::registerCommand(const std::string& name, CommandHandler handler) {
    return commands_.emplace(name, std::move(handler)).second;
}

uint64_t Telemetry::elapsedMicros() const {
    const uint64_t now = clock_.ticks();
    return static_cast<uint64_t>(static_cast<double>(now - sessionStart_) * 1000000.0 /
                                 static_cast<double>(clock_.ticksPerSecond));
}

void Telemetry::openSession(double dateMs) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (active_) return;
    sessionStart_ = clock_.ticks();
    spanThreshold_ = kDefaultSpanThreshold;
    lastRecordTime_ = 0;
    writer_ = std::make_unique<TelemetryWriter>([this](const uint8_t* bytes, size_t length) { (void)transport_.send(bytes, length); });
    reader_ = std::make_unique<TelemetryRequestReader>();
    filter_ = std::make_unique<MetricFilter>();
    requestedBufferLength_ = TelemetryWriter::kDefaultCapacity;
    lastFlushTime_ = 0;
    active_ = true;
    recordString(".tlm.version", "3,2");
    recordDouble(".tlm.meta", 0);
    recordDouble(".tlm.date", dateMs);
}

void Telemetry::resetSession(bool reopen, double dateMs) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (active_) {
        flush();
        transport_.disconnect();
        writer_.reset();
        reader_.reset();
        filter_.reset();
        active_ = false;
    }
    if (reopen) openSession(dateMs);
}

template <typename Write>
void Telemetry::writeRecord(const char* metric, Write write) {
    writeUnfiltered([&](TelemetryWriter& writer) {
        if (filter_->generation() == 0 || filter_->isEnabled(metric != nullptr ? metric : "")) write(writer);
    });
}

template <typename Write>
void Telemetry::writeUnfiltered(Write write) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!active_ || busy_) return;
    busy_ = true;
    write(*writer_);
    busy_ = false;
}

void Telemetry::recordBool(const char* name, bool value) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeBool(value); }));
    });
}

void Telemetry::recordInt(const char* name, int32_t value) { recordInt64(name, value); }

void Telemetry::recordUInt(const char* name, uint32_t value) { recordUInt64(name, value); }

void Telemetry::recordInt64(const char* name, int64_t value) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeInt64(value); }));
    });
}

void Telemetry::recordUInt64(const char* name, uint64_t value) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeUInt64(value); }));
    });
}

void Telemetry::recordDouble(const char* name, double value) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeDouble(value); }));
    });
}

void Telemetry::recordString(const char* name, const char* value) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeString(value); }));
    });
}

void Telemetry::recordBytes(const char* name, const uint8_t* bytes, size_t length) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        writer.writeObject(
            TelemetryValueRecord(name, [bytes, length](TelemetryWriter& out) { out.writeBytes(bytes, length); }));
    });
}

void Telemetry::recordIntVector(const char* name, const int32_t* values, size_t count) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        writer.writeObject(
            TelemetryValueRecord(name, [values, count](TelemetryWriter& out) { out.writeIntVector(values, count); }));
    });
}

void Telemetry::recordTime(const char* name) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        const uint64_t now = elapsedMicros();
        const TimeRecord record(name, now - lastRecordTime_);
        lastRecordTime_ = now;
        writer.writeObject(record);
    });
}

void Telemetry::recordSpan(const char* name, uint64_t start, bool force) {
    writeRecord(name, [&](TelemetryWriter& writer) {
        const uint64_t now = elapsedMicros();
        const uint64_t span = now - start;
        if (!force && span < spanThreshold_) return;
        const SpanRecord record(name, span, now - lastRecordTime_);
        lastRecordTime_ = now;
        writer.writeObject(record);
    });
}

void Telemetry::sendResponse(const TelemetryRecord& record) {
    if (&record.traits() != &responseTraits()) return;
    writeUnfiltered([&](TelemetryWriter& writer) { writer.writeObject(record); });
}

void Telemetry::flush() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!active_ || busy_) return;
    busy_ = true;
    writer_->flush();
    busy_ = false;
    transport_.flush();
    lastFlushTime_ = elapsedMicros();
}

void Telemetry::onFrameEnd() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!active_) return;
    const bool eager = requestedBufferLength_ <= TelemetryWriter::kMinimumCapacity && writer_->bufferedBytes() > 0;
    if (eager || elapsedMicros() - lastFlushTime_ >= kFlushIntervalMicros) flush();
}

void Telemetry::setMetricEnabled(std::string_view pattern, bool enabled) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (active_) filter_->set(pattern, enabled);
}

bool Telemetry::isMetricEnabled(std::string_view name, bool useCache) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!active_) return false;
    if (filter_->generation() == 0) return true;
    return useCache ? filter_->isEnabled(name) : filter_->lookup(name);
}

uint32_t Telemetry::bufferLength() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return active_ ? static_cast<uint32_t>(writer_->capacity()) : 0;
}

void Telemetry::setBufferLength(uint32_t length) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!active_) return;
    requestedBufferLength_ = length;
    writer_->setCapacity(std::clamp<size_t>(length, TelemetryWriter::kMinimumCapacity, TelemetryWriter::kMaximumCapacity));
}

void Telemetry::receive(const uint8_t* bytes, size_t length) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (reader_ == nullptr) return;
    for (const TelemetryRequestReader::Request& request : reader_->append(bytes, length)) {
        const auto command = commands_.find(request.method);
        if (command != commands_.end()) {
            command->second(*this, request);
        } else {
            replyTelemetryError(*this, request, kTelemetryInvalidMethod, "Invalid method");
        }
        if (!active_) return;  // a command may end the session
    }
}

}  // namespace lumio
