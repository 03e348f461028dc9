#include "render/stage3d/MetricRecord.h"

#include "render/stage3d/Context3DCodes.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/Amf3Writer.h"

#include <atomic>

namespace lumio {

namespace {

// Every record's fields, one run per record in table order.
constexpr MetricField kStage3DMetricFields[] = {
#define METRIC_FIELD(name, kind) MetricField{#name, MetricFieldKind::kind},
#define STAGE3D_METRIC(record, metric, ...) __VA_ARGS__
#include "render/stage3d/Stage3DMetrics.def"
};

struct Stage3DMetricRow {
    const char* recordName;
    const char* metricName;
    uint32_t fieldCount;
};

constexpr Stage3DMetricRow kStage3DMetricRows[] = {
#define METRIC_FIELD(name, kind) +1
#define STAGE3D_METRIC(record, metric, ...) {#record, metric, 0 __VA_ARGS__},
#include "render/stage3d/Stage3DMetrics.def"
};
constexpr std::size_t kStage3DMetricCount = std::size(kStage3DMetricRows);

std::atomic<bool> stage3DMetricDescriptorsMade{false};

struct Stage3DMetricDescriptors {
    std::array<MetricDescriptor, kStage3DMetricCount> descriptors{};

    Stage3DMetricDescriptors() {
        uint32_t first = 0;
        for (std::size_t index = 0; index < kStage3DMetricCount; ++index) {
            const Stage3DMetricRow& row = kStage3DMetricRows[index];
            descriptors[index] = {row.recordName, kStage3DMetricFields + first, row.fieldCount};
            first += row.fieldCount;
        }
        stage3DMetricDescriptorsMade = true;
    }
};

}  // namespace

const MetricDescriptor& metricDescriptor(Stage3DMetric metric) {
    static const Stage3DMetricDescriptors made;
    return made.descriptors[static_cast<std::size_t>(metric)];
}

const char* metricName(Stage3DMetric metric) { return kStage3DMetricRows[static_cast<std::size_t>(metric)].metricName; }

bool metricDescriptorsMade() { return stage3DMetricDescriptorsMade; }

MetricRecord& MetricRecord::add(const Value& value) {
    if (count_ < descriptor_->fieldCount) values_[count_++] = value;
    return *this;
}

void MetricRecord::serialize(vexcore::Amf3Writer& writer) const {
    for (uint32_t index = 0; index < count_; ++index) {
        const Value& value = values_[index];
        switch (descriptor_->fields[index].kind) {
        case MetricFieldKind::Id:
            // Identities are unsigned: integers up to 0x0FFFFFFF.
            writer.writeUnsignedOrDouble(value.unsignedValue);
            break;
        case MetricFieldKind::Uint: writer.writeUnsignedOrDouble(value.unsignedValue); break;
        case MetricFieldKind::Int: writer.writeIntegerOrDouble(value.signedValue); break;
        case MetricFieldKind::Bool: writer.writeBooleanValue(value.boolValue); break;
        case MetricFieldKind::Bytes: writer.writeByteArrayBytes(value.bytes, value.length); break;
        case MetricFieldKind::Double:
            writer.writeU8(static_cast<uint8_t>(vexcore::amf3::Marker::kDouble));
            writer.writeDouble(value.doubleValue);
            break;
        }
    }
}

TextureUploadRecordSource textureUploadRecordSource(const uint8_t* data, uint32_t bytesPerLine, uint32_t sourceFormat,
                                                    uint32_t sourceWidth, uint32_t sourceHeight, uint32_t textureWidth,
                                                    uint32_t textureHeight, uint32_t mipLevel) {
    TextureUploadRecordSource source{{}, bytesPerLine, sourceWidth, sourceHeight};
    const auto take = [&](uint64_t length) {
        if (data != nullptr) source.bytes.assign(data, data + length);
    };
    // Block sources (every compressed format, Y/Co/Cg blocks too): their block rows, four pixel rows each.
    if (textureFormatInfo(sourceFormat).blockSize == 4) {
        take(uint64_t{sourceHeight} * bytesPerLine / 4);
        return source;
    }
    const uint32_t levelWidth = mipLevel < 32 ? textureWidth >> mipLevel : 0;
    const uint32_t levelHeight = mipLevel < 32 ? textureHeight >> mipLevel : 0;
    if (levelHeight > sourceHeight || levelWidth >= sourceWidth) {
        take(uint64_t{sourceHeight} * bytesPerLine);
        return source;
    }
    // A source wider than the level: only the level's rows and columns.
    const uint32_t rowBytes = levelWidth * textureFormatInfo(sourceFormat).bytesPerBlock;
    if (data != nullptr) {
        source.bytes.reserve(uint64_t{rowBytes} * levelHeight);
        for (uint32_t row = 0; row < levelHeight; ++row) {
            const uint8_t* line = data + uint64_t{row} * bytesPerLine;
            source.bytes.insert(source.bytes.end(), line, line + rowBytes);
        }
    }
    source.bytesPerLine = rowBytes;
    source.width = levelWidth;
    source.height = levelHeight;
    return source;
}

}  // namespace lumio
