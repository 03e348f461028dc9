#pragma once

#include "render/stage3d/Stage3DTelemetry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vexcore {
class Amf3Writer;
}

namespace lumio {

// The typed telemetry records of the 3D API, one per row of Stage3DMetrics.def.
enum class Stage3DMetric : uint32_t {
#define METRIC_FIELD(name, kind)
#define STAGE3D_METRIC(record, metric, ...) record,
#include "render/stage3d/Stage3DMetrics.def"
};

enum class MetricFieldKind : uint8_t { Id, Bool, Int, Uint, Bytes, Double };

struct MetricField {
    const char* name;
    MetricFieldKind kind;
};

// What a record type is: its name and its fields in the order they are written.
struct MetricDescriptor {
    const char* recordName;
    const MetricField* fields;
    uint32_t fieldCount;
};

// The descriptor of a record type, made once on first use (thread-safe).
[[nodiscard]] const MetricDescriptor& metricDescriptor(Stage3DMetric metric);
// The metric name the record is written under.
[[nodiscard]] const char* metricName(Stage3DMetric metric);
// Whether any descriptor has been made yet (nothing is touched while telemetry is off).
[[nodiscard]] bool metricDescriptorsMade();

// One record value: its descriptor and its field values, added in field order. Bytes are referred
// to, not copied; the record lives on the stack of the call that writes it.
class MetricRecord {
public:
    static constexpr uint32_t kMaxFields = 10;

    explicit MetricRecord(Stage3DMetric metric) : descriptor_(&metricDescriptor(metric)) {}

    // The next field's value, by the field's kind.
    MetricRecord& id(const void* object) { return id(reinterpret_cast<uintptr_t>(object)); }
    MetricRecord& id(uint64_t identity) { return add({.unsignedValue = identity}); }
    MetricRecord& boolean(bool value) { return add({.boolValue = value}); }
    MetricRecord& integer(int64_t value) { return add({.signedValue = value}); }
    MetricRecord& unsignedInteger(uint64_t value) { return add({.unsignedValue = value}); }
    MetricRecord& number(double value) { return add({.doubleValue = value}); }
    MetricRecord& bytes(const uint8_t* data, uint32_t length) {
        return add({.bytes = data, .length = length});
    }

    [[nodiscard]] const MetricDescriptor& descriptor() const { return *descriptor_; }
    [[nodiscard]] uint32_t valueCount() const { return count_; }
    // Writes the values in field order: identities and unsigned values as AMF3 integers below 2^28
    // (identities up to 0x0FFFFFFF), ints as integers in [-2^28, 2^28 - 1], doubles beyond.
    void serialize(vexcore::Amf3Writer& writer) const;

private:
    struct Value {
        int64_t signedValue = 0;
        uint64_t unsignedValue = 0;
        double doubleValue = 0;
        bool boolValue = false;
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
    };
    MetricRecord& add(const Value& value);

    const MetricDescriptor* descriptor_;
    std::array<Value, kMaxFields> values_{};
    uint32_t count_ = 0;
};

// Builds and writes one record, only when the telemetry is capturing 3D calls: otherwise no
// descriptor is touched and `fill` never runs.
template <typename Fill>
void writeStage3DMetric(Stage3DTelemetry* telemetry, Stage3DMetric metric, Fill&& fill) {
    if (telemetry == nullptr || !telemetry->capturing3D()) return;
    MetricRecord record(metric);
    fill(record);
    telemetry->writeMetric(metricName(metric), record);
}

// The part of an upload's source a texture upload record carries: compressed sources by their
// rows, a source wider than the mip level cut down to the level.
struct TextureUploadRecordSource {
    std::vector<uint8_t> bytes;
    uint32_t bytesPerLine = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};
[[nodiscard]] TextureUploadRecordSource textureUploadRecordSource(const uint8_t* data, uint32_t bytesPerLine,
                                                                  uint32_t sourceFormat, uint32_t sourceWidth,
                                                                  uint32_t sourceHeight, uint32_t textureWidth,
                                                                  uint32_t textureHeight, uint32_t mipLevel);

}  // namespace lumio
