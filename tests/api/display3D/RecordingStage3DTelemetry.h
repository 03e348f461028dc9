/*
 * Round-trips 3D metrics through AMF3: a record is serialized into a temporary byte array and
 * decoded at once, so tests compare what reaches the stream, not the record's members. The results
 * pile up in call order in one public vector that tests index directly.
 */
#pragma once

#include <string>
#include <vector>

#include "render/stage3d/MetricRecord.h"
#include "render/stage3d/Stage3DTelemetry.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/Amf3Writer.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::testing {

// A telemetry stream capturing 3D calls that keeps each record's name and its fields read back
// (numbers and booleans as numbers, byte arrays by their length).
class RecordingStage3DTelemetry final : public Stage3DTelemetry {
public:
    // The toplevel is kept by reference and must outlive this object.
    explicit RecordingStage3DTelemetry(vexcore::Toplevel& toplevel) : toplevel_(toplevel), host_(toplevel) {}

    bool connected() const override { return true; }
    bool capturing3D() const override { return true; }
    void writeMetric(const char* metricName, const MetricRecord& record) override {
        vexcore::ByteArray bytes(host_);
        vexcore::Amf3Writer writer(toplevel_, bytes);
        record.serialize(writer);
        // Rewind, so that the reader starts at the first value written.
        bytes.setPosition(0);
        vexcore::Amf3Reader reader(toplevel_, bytes);
        std::vector<double> fields;
        // The record's own count bounds the reads, so it must match what serialize() wrote.
        for (uint32_t i = 0; i < record.valueCount(); ++i) {
            const vexcore::Atom value = reader.readAtom();
            // Tested before the numeric fallback: a 60-byte array becomes 60.
            if (auto* array = vexcore::ByteArrayObject::fromAtom(value)) {
                fields.push_back(array->array().length());
            } else if (vexcore::isBooleanAtom(value)) {
                fields.push_back(value == vexcore::kTrueAtom ? 1 : 0);
            } else {
                fields.push_back(toplevel_.core()->atomToNumber(value));
            }
        }
        records.push_back({metricName, std::move(fields)});
    }
    // Plain values are dropped; records holds writeMetric() calls alone.
    void writeValue(const char* /*metricName*/, int64_t /*value*/) override {}
    void writeIfChanged(uint32_t /*slot*/, const char* /*metricName*/, double /*value*/) override {}

    struct Written {
        std::string metric;
        std::vector<double> fields;
    };
    std::vector<Written> records;

private:
    vexcore::Toplevel& toplevel_;
    vexcore::ToplevelStreamHost host_;
};

}  // namespace lumio::testing
