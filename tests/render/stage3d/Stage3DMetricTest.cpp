// The telemetry records of the 3D API, written with the VM's AMF3 writer and read back with its
// reader on the builtin toplevel: field order and kinds, identities and numbers past the integer
// range written as doubles, the cropped source of texture uploads, the resource values through the
// change filter, the present value, and nothing touched while telemetry is off.
#include "render/stage3d/MetricRecord.h"
#include "tests/render/stage3d/RecordingContext3D.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/Amf3Writer.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/ToplevelStreamHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumio {
namespace {

// A telemetry stream that records what reaches it: each record's AMF3 bytes and each value.
class Stage3DMetricRecorder final : public Stage3DTelemetry {
public:
    // Keeps references only, so the toplevel and the host must outlive the recorder; the fixture
    // makes the host first and drops the recorder first.
    Stage3DMetricRecorder(vexcore::Toplevel& toplevel, vexcore::ToplevelStreamHost& host)
        : toplevel_(toplevel), host_(host) {}

    bool connected() const override { return connectedStream; }
    // Needs both switches: closing the connection stops 3D capture even while capture3D stays
    // true, so a test can shut one gate at a time.
    bool capturing3D() const override { return connectedStream && capture3D; }
    // Gives each record its own byte array and writer, so no position or reference state carries
    // over from the record before, and decode() can read the stored bytes with a new reader.
    void writeMetric(const char* metricName, const MetricRecord& record) override {
        vexcore::ByteArray bytes(host_);
        vexcore::Amf3Writer writer(toplevel_, bytes);
        record.serialize(writer);
        // Copied out, because the ByteArray that holds these bytes ends with the call.
        metrics.push_back({metricName, std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.length())});
    }
    void writeValue(const char* metricName, int64_t value) override {
        values.emplace_back(metricName, static_cast<double>(value));
    }
    // Compares with the last value of the same slot, not of the same name, and exactly. A repeated
    // value returns before anything is recorded.
    void writeIfChanged(uint32_t slot, const char* metricName, double value) override {
        const auto last = lastSent.find(slot);
        // A slot never sent has to differ from one that sent 0: reading lastSent[slot] directly
        // would create a 0 entry and swallow a first value of 0.
        if (last != lastSent.end() && last->second == value) return;
        lastSent[slot] = value;
        values.emplace_back(metricName, value);
    }

    struct Written {
        std::string metric;
        std::vector<uint8_t> bytes;
    };
    bool connectedStream = true;
    bool capture3D = true;
    std::vector<Written> metrics;
    std::vector<std::pair<std::string, double>> values;
    // Survives values.clear(), so a test can empty the list between two reports and still see the
    // second filtered against the first.
    std::map<uint32_t, double> lastSent;

private:
    vexcore::Toplevel& toplevel_;
    vexcore::ToplevelStreamHost& host_;
};

// One field as read back: its marker and its value (numbers, booleans) or bytes (byte arrays).
struct Stage3DMetricField {
    // Has no default, so decode() must set it. It is kept beside the number because 5 written as
    // an integer and 5 written as a double read back as equal numbers.
    vexcore::amf3::Marker marker;
    double number = 0;
    std::vector<uint8_t> bytes;
};

// Joins both halves of a round trip: recorder_ collects what the tested code writes, and decode()
// turns those bytes back into markers and values.
class Stage3DMetricTest : public vexcore::testing::ToplevelTest {
protected:
    // The base class goes first, because both members are built from toplevel().
    void SetUp() override {
        ToplevelTest::SetUp();
        host_ = std::make_unique<vexcore::ToplevelStreamHost>(toplevel());
        recorder_ = std::make_unique<Stage3DMetricRecorder>(toplevel(), *host_);
    }
    void TearDown() override {
        // The recorder refers to the host, so it goes before the host does; the base class is torn
        // down last, since the collection in between still uses gc().
        recorder_.reset();
        // Byte arrays the reader made are finalised while their core still exists.
        gc().collect(false);
        host_.reset();
        ToplevelTest::TearDown();
    }

    // Reads `count` values with the VM's reader, noting each one's marker.
    std::vector<Stage3DMetricField> decode(const std::vector<uint8_t>& written, uint32_t count) {
        vexcore::ByteArray bytes(*host_);
        bytes.write(written.data(), static_cast<uint32_t>(written.size()));
        // Writing leaves the position at the end. Without the rewind, the first marker would be
        // looked up at written[written.size()], past the vector.
        bytes.setPosition(0);
        std::vector<Stage3DMetricField> fields;
        vexcore::Amf3Reader reader(toplevel(), bytes);
        for (uint32_t index = 0; index < count; ++index) {
            Stage3DMetricField field;
            // Peeked before readAtom() moves the position on, since the value alone does not tell
            // how a number was written. Each turn starts on a marker only because the reader
            // consumes whole values, and `count` must not exceed the values written, or this index
            // runs past the end.
            field.marker = static_cast<vexcore::amf3::Marker>(written[bytes.position()]);
            const vexcore::Atom value = reader.readAtom();
            // What is neither a byte array nor a boolean is converted to a number, so a record
            // with another kind of field would need its own branch here.
            if (auto* array = vexcore::ByteArrayObject::fromAtom(value)) {
                field.bytes.assign(array->array().data(), array->array().data() + array->array().length());
            } else if (vexcore::isBooleanAtom(value)) {
                // Booleans become 1 or 0 so that they fit the same list of expected numbers as the
                // other fields.
                field.number = value == vexcore::kTrueAtom ? 1 : 0;
            } else {
                field.number = core().atomToNumber(value);
            }
            fields.push_back(std::move(field));
        }
        // Catches a record that wrote more fields than the caller named. It is an EXPECT because
        // googletest's ASSERT macros return without a value and do not compile in a function that
        // returns a vector.
        EXPECT_EQ(bytes.position(), written.size()) << "bytes left after the fields";
        return fields;
    }

    std::unique_ptr<vexcore::ToplevelStreamHost> host_;
    std::unique_ptr<Stage3DMetricRecorder> recorder_;
};

using Marker = vexcore::amf3::Marker;

TEST_F(Stage3DMetricTest, NothingIsTouchedWhileTelemetryIsOff) {
    // Run alone (as CTest runs each test), no descriptor exists before the first record is built.
    const bool madeBefore = metricDescriptorsMade();
    int filled = 0;
    // The counter shows whether the callback ran at all: a closed gate must skip the filling, not
    // merely drop a finished record.
    const auto fill = [&](MetricRecord& record) {
        ++filled;
        record.id(uint64_t{1});
    };
    // The three calls close one gate each: no stream, a connected stream without 3D capture, and
    // capture wanted on a stream that is not connected.
    writeStage3DMetric(nullptr, Stage3DMetric::Context3D_setProgram, fill);
    recorder_->capture3D = false;
    writeStage3DMetric(recorder_.get(), Stage3DMetric::Context3D_setProgram, fill);
    recorder_->capture3D = true;
    recorder_->connectedStream = false;
    writeStage3DMetric(recorder_.get(), Stage3DMetric::Context3D_setProgram, fill);
    EXPECT_EQ(filled, 0);
    EXPECT_TRUE(recorder_->metrics.empty());
    // An earlier test in the same process may have made the descriptors already; their absence can
    // be checked only if they were absent at the start.
    if (!madeBefore) {
        EXPECT_FALSE(metricDescriptorsMade());
    }
    recorder_->connectedStream = true;
    // The same callback must run exactly once with both gates open, which shows that the zero
    // above came from the gates.
    writeStage3DMetric(recorder_.get(), Stage3DMetric::Context3D_setProgram, fill);
    EXPECT_EQ(filled, 1);
    EXPECT_TRUE(metricDescriptorsMade());
}

TEST_F(Stage3DMetricTest, TableAndDescriptors) {
    const MetricDescriptor& clear = metricDescriptor(Stage3DMetric::Context3D_clear);
    EXPECT_STREQ(clear.recordName, "Context3D_clear");
    // Fatal, because fields[6] is read below. The seven are the five doubles and two unsigned
    // integers that FieldKindsAndRanges fills for this record.
    ASSERT_EQ(clear.fieldCount, 7u);
    EXPECT_STREQ(clear.fields[0].name, "red");
    EXPECT_EQ(clear.fields[6].kind, MetricFieldKind::Uint);
    EXPECT_EQ(metricDescriptor(Stage3DMetric::Context3D_present).fieldCount, 0u);
    EXPECT_EQ(metricDescriptor(Stage3DMetric::CubeTexture3D_upload).fieldCount, 10u);
    EXPECT_STREQ(metricDescriptor(Stage3DMetric::CubeTexture3D_upload).fields[9].name, "side");
    // The program's dispose record shares the vertex buffer's metric name.
    EXPECT_STREQ(metricName(Stage3DMetric::Program3D_dispose), metricName(Stage3DMetric::VertexBuffer3D_dispose));
    EXPECT_STREQ(metricName(Stage3DMetric::Texture3D_upload), ".3d.ls.Texture.Upload");
}

TEST_F(Stage3DMetricTest, FieldKindsAndRanges) {
    // `markers` and `numbers` run in parallel, one entry for each field that `fill` writes. The
    // length of `markers` is also the count given to decode(), so a forgotten entry shows up as
    // bytes left over.
    struct KindCase {
        const char* name;
        Stage3DMetric metric;
        std::function<void(MetricRecord&)> fill;
        std::vector<Marker> markers;
        std::vector<double> numbers;
    };
    // An AMF3 integer has 29 bits, signed from -268435456 to 268435455. The first two cases stand
    // on these edges and one step past them. Unsigned 0x10000000 would fit 29 bits but read back
    // as -268435456, so it must be a double. The identity 0x7FFF12345678 needs 47 bits, which a
    // double still holds exactly.
    const KindCase cases[] = {
        {"identities up to 0x0FFFFFFF are integers", Stage3DMetric::Context3D_drawTriangles,
         [](MetricRecord& r) { r.id(uint64_t{0x0FFFFFFF}).integer(-268435456).integer(268435455); },
         {Marker::kInteger, Marker::kInteger, Marker::kInteger}, {268435455, -268435456, 268435455}},
        {"past the integer range: doubles", Stage3DMetric::Context3D_drawTriangles,
         [](MetricRecord& r) { r.id(uint64_t{0x10000000}).integer(-268435457).integer(268435456); },
         {Marker::kDouble, Marker::kDouble, Marker::kDouble}, {268435456, -268435457, 268435456}},
        {"a 64-bit identity", Stage3DMetric::Context3D_setProgram, [](MetricRecord& r) { r.id(uint64_t{0x7FFF12345678}); },
         {Marker::kDouble}, {static_cast<double>(0x7FFF12345678)}},
        {"unsigned values below 2^28 only", Stage3DMetric::Context3D_setStencilReferenceValue,
         [](MetricRecord& r) { r.unsignedInteger(0x0FFFFFFF).unsignedInteger(0x10000000).unsignedInteger(0); },
         {Marker::kInteger, Marker::kDouble, Marker::kInteger}, {268435455, 268435456, 0}},
        {"booleans and doubles", Stage3DMetric::Context3D_configureBackBuffer,
         [](MetricRecord& r) { r.integer(640).integer(480).integer(2).boolean(true); },
         {Marker::kInteger, Marker::kInteger, Marker::kInteger, Marker::kTrue}, {640, 480, 2, 1}},
        {"clear colours stay doubles", Stage3DMetric::Context3D_clear,
         [](MetricRecord& r) { r.number(0.5).number(1).number(0).number(0.25).number(1).unsignedInteger(255).unsignedInteger(7); },
         {Marker::kDouble, Marker::kDouble, Marker::kDouble, Marker::kDouble, Marker::kDouble, Marker::kInteger, Marker::kInteger},
         {0.5, 1, 0, 0.25, 1, 255, 7}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeStage3DMetric(recorder_.get(), c.metric, c.fill);
        ASSERT_EQ(recorder_->metrics.size(), 1u);
        EXPECT_EQ(recorder_->metrics[0].metric, metricName(c.metric));
        const std::vector<Stage3DMetricField> fields = decode(recorder_->metrics[0].bytes, c.markers.size());
        for (std::size_t index = 0; index < fields.size(); ++index) {
            EXPECT_EQ(fields[index].marker, c.markers[index]) << index;
            // Exact comparison works here, because each expected number, 0.25 and the 47-bit
            // identity included, has an exact double.
            EXPECT_EQ(fields[index].number, c.numbers[index]) << index;
        }
        // Keeps metrics[0] the record of the current case and lets the size check hold on the next
        // turn.
        recorder_->metrics.clear();
    }
}

TEST_F(Stage3DMetricTest, ByteArraysKeepTheirPlaceInTheReferenceTable) {
    // The two arrays differ in length and in their second byte, so swapped fields, or a second
    // array resolved to the first, would fail the comparisons below.
    const uint8_t vertex[3] = {0xA0, 0x01, 0x00};
    const uint8_t fragment[2] = {0xA0, 0x02};
    const uintptr_t program = 0x1234;
    writeStage3DMetric(recorder_.get(), Stage3DMetric::Program3D_upload,
                       [&](MetricRecord& r) { r.id(uint64_t{program}).bytes(vertex, 3).bytes(fragment, 2); });
    ASSERT_EQ(recorder_->metrics.size(), 1u);
    const std::vector<Stage3DMetricField> fields = decode(recorder_->metrics[0].bytes, 3);
    EXPECT_EQ(fields[0].number, 0x1234);
    EXPECT_EQ(fields[1].marker, Marker::kByteArray);
    EXPECT_EQ(fields[1].bytes, std::vector<uint8_t>(vertex, vertex + 3));
    EXPECT_EQ(fields[2].bytes, std::vector<uint8_t>(fragment, fragment + 2));
}

TEST_F(Stage3DMetricTest, TextureUploadSources) {
    // A 4 x 2 bgra source with 20 bytes per line, for a 4 x 4 texture.
    std::vector<uint8_t> source(40);
    // Each byte holds its own offset, so the expected lists below can be read as positions in the
    // source.
    for (std::size_t index = 0; index < source.size(); ++index) source[index] = static_cast<uint8_t>(index);
    struct SourceCase {
        const char* name;
        // The mip level halves the 4 x 4 texture, so level 1 is 2 x 2 and narrower than the
        // 4-pixel source.
        uint32_t format, width, height, mipLevel;
        std::vector<uint8_t> expected;
        uint32_t bytesPerLine, recordedWidth, recordedHeight;
    };
    const std::vector<uint8_t> whole(source.begin(), source.begin() + 40);
    // A row has 4 x 4 = 16 pixel bytes and 4 of padding. Level 0 keeps all 40 bytes, padding
    // included, and the line length of 20. Level 1 takes 2 pixels from each of 2 rows, offsets 0
    // to 7 and 20 to 27, packed at 2 x 4 = 8 bytes per line. The block formats record 20 x 2 / 4 =
    // 10 bytes but keep the line length and the size.
    const SourceCase cases[] = {
        {"level 0: the whole source", 1, 4, 2, 0, whole, 20, 4, 2},
        {"a source wider than level 1: its part", 1, 4, 2, 1,
         {0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22, 23, 24, 25, 26, 27}, 8, 2, 2},
        {"compressed: rows of blocks", 6, 4, 2, 0, std::vector<uint8_t>(source.begin(), source.begin() + 10), 20, 4, 2},
        {"Y/Co/Cg blocks: rows of blocks too", 14, 4, 2, 0, std::vector<uint8_t>(source.begin(), source.begin() + 10), 20,
         4, 2},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 20 is the source's bytes per line and the pair 4, 4 is the texture's size at level
        // 0; the source's own size comes from the case.
        const TextureUploadRecordSource recorded =
            textureUploadRecordSource(source.data(), 20, c.format, c.width, c.height, 4, 4, c.mipLevel);
        EXPECT_EQ(recorded.bytes, c.expected);
        EXPECT_EQ(recorded.bytesPerLine, c.bytesPerLine);
        EXPECT_EQ(recorded.width, c.recordedWidth);
        EXPECT_EQ(recorded.height, c.recordedHeight);
    }
}

TEST_F(Stage3DMetricTest, ResourceValuesAndPresent) {
    stage3dtest::ScriptHandles handles;
    stage3dtest::RecordingContext3D context(handles);
    context.setTelemetry(recorder_.get());
    ASSERT_TRUE(context.configureBackBuffer(64, 64, 0, false, {}));
    (void)context.newTexture(4, 4, 12);  // compressedSRGB: 8 + 4 bytes
    (void)context.newIndexBuffer(3);
    context.writeResourceMetrics();
    // The first report sends every value, in the table's order.
    ASSERT_EQ(recorder_->values.size(), 19u);
    EXPECT_EQ(recorder_->values[0].first, ".3d.resource.drawCalls");
    EXPECT_EQ(recorder_->values[1], (std::pair<std::string, double>{".3d.resource.count.texture", 1}));
    EXPECT_EQ(recorder_->values[2], (std::pair<std::string, double>{".3d.resource.mem.texture", 12}));
    // Three indices of 2 bytes each.
    EXPECT_EQ(recorder_->values[8], (std::pair<std::string, double>{".3d.resource.mem.indexbuffer", 6}));
    // The one compressed texture is counted twice: its 12 bytes appear in the texture total above
    // and again in the compressed part.
    EXPECT_EQ(recorder_->values[12], (std::pair<std::string, double>{".3d.resource.mem.texture.compressed", 12}));
    EXPECT_EQ(recorder_->values[18].first, ".3d.resource.mem.rectangletexture.compressed");
    // Unchanged counters send only what changed.
    recorder_->values.clear();
    (void)context.newVertexBuffer(2, 2);
    context.writeResourceMetrics();
    // The recorder still holds the values of the first report, so the other seventeen are filtered
    // out. The new buffer has 2 vertices of 2 four-byte values, 16 bytes.
    ASSERT_EQ(recorder_->values.size(), 2u);
    EXPECT_EQ(recorder_->values[0], (std::pair<std::string, double>{".3d.resource.count.vertexbuffer", 1}));
    EXPECT_EQ(recorder_->values[1], (std::pair<std::string, double>{".3d.resource.mem.vertexbuffer", 16}));
    // A shown present writes its number before counting it, while the stream is connected.
    recorder_->values.clear();
    stage3dtest::RecordingErrorTarget toplevel;
    bool firstAfterGap = false;
    for (int frame = 0; frame < 2; ++frame) {
        context.clear(0, context3d::kClearColor, false, 0, 0, 0, 1, 1);
        ASSERT_TRUE(context.present(false, &toplevel, firstAfterGap));
    }
    EXPECT_EQ(recorder_->values, (std::vector<std::pair<std::string, double>>{{".rend.tarnbolt.present", 0},
                                                                             {".rend.tarnbolt.present", 1}}));
    // Without 3D capture the resource values stay home.
    recorder_->values.clear();
    // The stream stays connected here, so it is the capture switch alone that closes the gate.
    recorder_->capture3D = false;
    context.writeResourceMetrics();
    EXPECT_TRUE(recorder_->values.empty());
}

}  // namespace
}  // namespace lumio
