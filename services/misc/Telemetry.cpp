#include "services/misc/Telemetry.h"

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

// The answer to a request: its result (true, or null when the request failed) and its id.
struct TelemetryResponseRecord final : TelemetryRecord {
    TelemetryResponseRecord(bool recordSucceeded, int32_t recordId) : succeeded(recordSucceeded), id(recordId) {}
    [[nodiscard]] const TelemetryTraits& traits() const override { return responseTraits(); }
    void writeMembers(TelemetryWriter& writer) const override {
        if (succeeded) {
            writer.writeBool(true);
        } else {
            writer.writeNull();
        }
        writer.writeNull();
        writer.writeInt64(id);
    }

    bool succeeded;
    int32_t id;
};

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
    // ".spanThreshold.set" takes the threshold in microseconds; the metric filter and the buffer
    // length are not kept yet, so their commands answer that they failed.
    (void)registerCommand(".spanThreshold.set", [](Telemetry& session, const TelemetryRequestReader::Request& request) {
        const bool valid = !request.params.empty() && request.params[0].kind == TelemetryRequestReader::Value::Kind::kNumber &&
                           request.params[0].number >= 0 && request.params[0].number <= UINT32_MAX;
        if (valid) session.setSpanThreshold(static_cast<uint32_t>(request.params[0].number));
        session.sendResponse(TelemetryResponseRecord(valid, request.id));
    });
    for (const char* name : {".metric.enable", ".metric.disable", ".metric.isEnabled", ".bufferLength.get", ".bufferLength.set"}) {
        (void)registerCommand(name, [](Telemetry& session, const TelemetryRequestReader::Request& request) {
            session.sendResponse(TelemetryResponseRecord(false, request.id));
        });
    }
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
        active_ = false;
    }
    if (reopen) openSession(dateMs);
}

template <typename Write>
void Telemetry::writeRecord(Write write) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!active_ || busy_) return;
    busy_ = true;
    write(*writer_);
    busy_ = false;
}

void Telemetry::recordBool(const char* name, bool value) {
    writeRecord([&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeBool(value); }));
    });
}

void Telemetry::recordInt(const char* name, int32_t value) { recordInt64(name, value); }

void Telemetry::recordUInt(const char* name, uint32_t value) { recordUInt64(name, value); }

void Telemetry::recordInt64(const char* name, int64_t value) {
    writeRecord([&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeInt64(value); }));
    });
}

void Telemetry::recordUInt64(const char* name, uint64_t value) {
    writeRecord([&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeUInt64(value); }));
    });
}

void Telemetry::recordDouble(const char* name, double value) {
    writeRecord([&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeDouble(value); }));
    });
}

void Telemetry::recordString(const char* name, const char* value) {
    writeRecord([&](TelemetryWriter& writer) {
        writer.writeObject(TelemetryValueRecord(name, [value](TelemetryWriter& out) { out.writeString(value); }));
    });
}

void Telemetry::recordBytes(const char* name, const uint8_t* bytes, size_t length) {
    writeRecord([&](TelemetryWriter& writer) {
        writer.writeObject(
            TelemetryValueRecord(name, [bytes, length](TelemetryWriter& out) { out.writeBytes(bytes, length); }));
    });
}

void Telemetry::recordIntVector(const char* name, const int32_t* values, size_t count) {
    writeRecord([&](TelemetryWriter& writer) {
        writer.writeObject(
            TelemetryValueRecord(name, [values, count](TelemetryWriter& out) { out.writeIntVector(values, count); }));
    });
}

void Telemetry::recordTime(const char* name) {
    writeRecord([&](TelemetryWriter& writer) {
        const uint64_t now = elapsedMicros();
        const TimeRecord record(name, now - lastRecordTime_);
        lastRecordTime_ = now;
        writer.writeObject(record);
    });
}

void Telemetry::recordSpan(const char* name, uint64_t start, bool force) {
    writeRecord([&](TelemetryWriter& writer) {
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
    writeRecord([&](TelemetryWriter& writer) { writer.writeObject(record); });
}

void Telemetry::flush() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!active_ || busy_) return;
    busy_ = true;
    writer_->flush();
    busy_ = false;
}

void Telemetry::receive(const uint8_t* bytes, size_t length) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (reader_ == nullptr) return;
    for (const TelemetryRequestReader::Request& request : reader_->append(bytes, length)) {
        const auto command = commands_.find(request.method);
        if (command != commands_.end()) command->second(*this, request);
        if (!active_) return;  // a command may end the session
    }
}

}  // namespace lumio
