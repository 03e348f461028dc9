/*
 * Drives the natives of 3D buffers, programs and textures from script and compares the lines they
 * trace with exact expected text. Most tests open a live "baseline" context and hand a table of
 * steps to runSteps(), where later steps use objects that earlier ones kept by name, so the order
 * of rows matters. What script can't see, such as booked memory, resource counts and telemetry
 * records, is read from the native context afterwards. The asynchronous upload test also polls the
 * context itself, since its outcomes come from worker threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/api/display3D/RecordingStage3DTelemetry.h"
#include "tests/api/display3D/Stage3DNativesFixture.h"

namespace lumio::testing {
namespace {

// One step of a resource script: a call on the context (target empty) or on what an earlier call
// made, and the line it must trace.
struct Resource3DStep {
    // Compared by its first character, so a call on the context needs "" here, not nullptr. Other
    // values are names given through keep by an earlier step.
    const char* target;
    const char* method;
    // The arguments in one string, parted by '|'. A prefix tells how a part is built, as in
    // "uints:0,1,2|0|3" (three values, start 0, count 3), and "made:indices" passes an object kept
    // earlier.
    const char* arguments;
    // The name the new object is kept under for later steps, or nullptr to keep none. It is passed
    // on for context calls alone; a step with a target ignores it.
    const char* keep;
    // The text after "method(arguments): " in the traced line: "done", or the full error text,
    // which must match to the letter.
    const char* outcome;
};

// A ZUD fixture's bytes as the "hex:" argument of the script block.
std::string zudFixtureArgument(const char* name) {
    // A file that can't be opened yields the bare prefix with no error here, so a wrong fixture
    // path shows up later, as a failed expectation in the test that uses it.
    std::string argument = "hex:";
    std::FILE* file = std::fopen((std::filesystem::path(STAGE3D_FIXTURES) / name).c_str(), "rb");
    if (file == nullptr) return argument;
    // Two hex digits and the terminating zero.
    char digits[3];
    // c has to be an int: a 0xff byte arrives as 255 and stays distinct from EOF. Since fgetc()
    // gives 0 to 255, "%02x" prints exactly two digits, for example "0a" for 10.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        argument += digits;
    }
    std::fclose(file);
    return argument;
}

// Adds the table-driven runner to the shared fixture, which supplies the contexts, the script
// calls and the traced lines.
class Resource3DNativesTest : public Stage3DNativesFixture {
protected:
    // Runs the steps in order on one core, so that state carries over from row to row: a buffer
    // disposed in one step is still disposed in the next.
    void runSteps(PlayerVmCore& core, std::initializer_list<Resource3DStep> steps) {
        for (const Resource3DStep& step : steps) {
            if (step.target[0] == '\0') {
                call(core, "callContext", {text(core, step.method), text(core, step.arguments), text(core, step.keep)});
            } else {
                call(core, "callMade", {text(core, step.target), text(core, step.method), text(core, step.arguments)});
            }
            // The lines are taken after every step and compared as a whole list, so a missing line
            // fails as well as an extra one. With empty arguments the expected line reads
            // "createProgram(): done". EXPECT lets the remaining steps run after a mismatch,
            // though a failed creation will then upset the steps that use its object.
            EXPECT_EQ(takeLines(), (std::vector<std::string>{std::string(step.method) + "(" + step.arguments +
                                                             "): " + step.outcome}));
        }
    }
};

TEST_F(Resource3DNativesTest, IndexBuffersCheckTheirSizesAndUploadRanges) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
        // The size limit is probed from both sides: 983039 indices pass, 983040 don't. The kept
        // buffer holds 6 indices, so start 4 with count 3 ends at 7 and fails, while 3 with 3 ends
        // at 6 and passes, as does an empty upload at 6. The value 70000 doesn't fit 16 bits and
        // is still taken. In bytes an index counts 2: six of them from offset 2 would need 14
        // bytes of the 12. Big endian data is accepted here, unlike for programs.
        runSteps(core, {
            {"", "createIndexBuffer", "-1|staticDraw", nullptr, "Error: Error #2004: One of the parameters is invalid."},
            {"", "createIndexBuffer", "0|staticDraw", nullptr, "ArgumentError: Error #3671: Buffer has zero size."},
            {"", "createIndexBuffer", "983040|staticDraw", nullptr, "ArgumentError: Error #3670: Buffer too big."},
            {"", "createIndexBuffer", "983039|staticDraw", nullptr, "done"},
            {"", "createIndexBuffer", "6|dynamicDraw", "indices", "done"},
            {"indices", "uploadFromVector", "null|0|6", nullptr, "TypeError: Error #2007: Parameter data must be non-null."},
            {"indices", "uploadFromVector", "uints:0,1,2|0|-1", nullptr, "RangeError: Error #3669: Bad input size."},
            // Fewer values than the count.
            {"indices", "uploadFromVector", "uints:0,1,2|0|4", nullptr, "RangeError: Error #3669: Bad input size."},
            // Past the end of the buffer, and a start that wraps past 2^32.
            {"indices", "uploadFromVector", "uints:0,1,2|4|3", nullptr, "RangeError: Error #3669: Bad input size."},
            {"indices", "uploadFromVector", "uints:0,1,2|-1|1", nullptr, "RangeError: Error #3669: Bad input size."},
            {"indices", "uploadFromVector", "uints:0,1,70000|3|3", nullptr, "done"},
            {"indices", "uploadFromVector", "uints:|6|0", nullptr, "done"},
            // An empty byte array is refused even for no indices: the offset must lie inside it.
            {"indices", "uploadFromByteArray", "bytes:0|0|0|0", nullptr, "RangeError: Error #3669: Bad input size."},
            {"indices", "uploadFromByteArray", "bytes:12|2|0|6", nullptr, "RangeError: Error #3669: Bad input size."},
            {"indices", "uploadFromByteArray", "bytes:12|-1|0|1", nullptr, "RangeError: Error #3669: Bad input size."},
            {"indices", "uploadFromByteArray", "bigbytes:12|0|0|6", nullptr, "done"},
            {"indices", "dispose", "", nullptr, "done"},
            // A disposed buffer takes uploads silently, after the null check.
            {"indices", "uploadFromVector", "uints:1|0|9", nullptr, "done"},
            {"indices", "uploadFromVector", "null|0|1", nullptr, "TypeError: Error #2007: Parameter data must be non-null."},
            {"indices", "dispose", "", nullptr, "done"},
        });
        (void)stage3D;
    });
}

TEST_F(Resource3DNativesTest, VertexBuffersCheckTheirSizesAndUploadRanges) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        // The first two arguments are the vertex count and the 32-bit values in a vertex. The kept
        // buffer has 4 vertices of 3 values, so 2 vertices take 6 numbers or 24 bytes: from byte
        // offset 4 that needs 28 bytes, which is why 24 fail and 28 pass. Start 3 with count 2
        // ends at 5, past the 4 vertices. As with index buffers, an offset equal to the length is
        // refused even when no vertices are asked for.
        runSteps(core, {
            {"", "createVertexBuffer", "-1|4|staticDraw", nullptr, "Error: Error #2004: One of the parameters is invalid."},
            {"", "createVertexBuffer", "65536|4|staticDraw", nullptr, "ArgumentError: Error #3670: Buffer too big."},
            {"", "createVertexBuffer", "4|65|staticDraw", nullptr, "ArgumentError: Error #3670: Buffer too big."},
            {"", "createVertexBuffer", "4|0|staticDraw", nullptr, "ArgumentError: Error #3671: Buffer has zero size."},
            {"", "createVertexBufferForInstances", "4|3|1|staticDraw", nullptr,
             "Error: Error #3787: This call requires a Context3D that is created with the standard extended profile or "
             "above."},
            {"", "createVertexBuffer", "4|3|staticDraw", "vertices", "done"},
            {"vertices", "uploadFromVector", "numbers:1,2,3|0|2", nullptr, "RangeError: Error #3669: Bad input size."},
            {"vertices", "uploadFromVector", "numbers:1,2,3,4,5,6|3|2", nullptr, "RangeError: Error #3669: Bad input size."},
            {"vertices", "uploadFromVector", "numbers:1,2,3,4,5,6|2|2", nullptr, "done"},
            {"vertices", "uploadFromByteArray", "bytes:24|4|0|2", nullptr, "RangeError: Error #3669: Bad input size."},
            {"vertices", "uploadFromByteArray", "bytes:24|24|0|0", nullptr, "RangeError: Error #3669: Bad input size."},
            {"vertices", "uploadFromByteArray", "bytes:28|4|0|2", nullptr, "done"},
        });
    });
}

// A creation that fails on its usage string must leave the accounting as it was; otherwise
// repeated bad calls would use up the context's budget without making a buffer.
TEST_F(Resource3DNativesTest, ARefusedUsageStringGivesTheBookingBack) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        // Taken before the failing calls, because the check is for no change and not for a total
        // of zero.
        const double before = context(core).context3DCore().totalResourceMemory();
        // The sizes are valid in both rows, so the usage string alone causes the refusal: once as
        // an unknown word, once as null, which gives a different error type.
        runSteps(core, {
            {"", "createIndexBuffer", "6|bogus", nullptr,
             "ArgumentError: Error #2008: Parameter bufferUsage must be one of the accepted values."},
            {"", "createVertexBuffer", "4|3|null", nullptr, "TypeError: Error #2007: Parameter bufferUsage must be non-null."},
        });
        EXPECT_EQ(context(core).context3DCore().totalResourceMemory(), before);
        // The counts are checked besides the bytes, as either could be left behind without the
        // other.
        EXPECT_EQ(context(core).context3DCore().bookedCount(ResourceKind::IndexBuffer), 0u);
        EXPECT_EQ(context(core).context3DCore().bookedCount(ResourceKind::VertexBuffer), 0u);
    });
}

TEST_F(Resource3DNativesTest, ProgramsCheckTheirByteArraysBeforeTheCore) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        // The rows follow the order of the checks: null vertex code, null fragment code, length,
        // then byte order. The row with two empty arrays has a big endian one among them and still
        // gets the length error, which pins that order. In the next row the vertex code is little
        // endian, so it is the fragment code that is refused.
        runSteps(core, {
            {"", "createProgram", "", "program", "done"},
            {"program", "upload", "null|bytes:4", nullptr,
             "TypeError: Error #2007: Parameter source_vertex must be non-null."},
            {"program", "upload", "bytes:4|null", nullptr,
             "TypeError: Error #2007: Parameter source_fragment must be non-null."},
            // Empty programs are refused before the byte order is looked at.
            {"program", "upload", "bigbytes:0|bytes:0", nullptr,
             "ArgumentError: Error #3615: VORE validation failed: Program size below minimum length for  program."},
            {"program", "upload", "bytes:4|bigbytes:4", nullptr,
             "ArgumentError: Error #3612: Programs must be in little endian format."},
            {"program", "dispose", "", nullptr, "done"},
            // A disposed program does not look at its arguments.
            {"program", "upload", "null|null", nullptr, "done"},
        });
    });
}

TEST_F(Resource3DNativesTest, ADisposedContextRefusesCreationAndUploadsIntoItsResources) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        // The three resources are made before the context goes, since creation fails afterwards.
        // Their uploads have valid arguments (3 indices; 3 vertices of 2 values in 24 bytes), so
        // the error can come from the disposed context alone. This differs from a disposed
        // resource on a live context, whose uploads pass silently. Disposing of a resource is
        // still allowed after its context is gone.
        runSteps(core, {
            {"", "createIndexBuffer", "3|staticDraw", "indices", "done"},
            {"", "createVertexBuffer", "3|2|staticDraw", "vertices", "done"},
            {"", "createProgram", "", "program", "done"},
            {"", "dispose", "false", nullptr, "done"},
            {"", "createIndexBuffer", "3|staticDraw", nullptr,
             "Error: Error #3694: The object was disposed by an earlier call of dispose() on it."},
            {"", "createProgram", "", nullptr,
             "Error: Error #3694: The object was disposed by an earlier call of dispose() on it."},
            {"indices", "uploadFromVector", "uints:0,1,2|0|3", nullptr,
             "Error: Error #3694: The object was disposed by an earlier call of dispose() on it."},
            {"vertices", "uploadFromByteArray", "bytes:24|0|0|3", nullptr,
             "Error: Error #3694: The object was disposed by an earlier call of dispose() on it."},
            {"program", "upload", "bytes:4|bytes:4", nullptr,
             "Error: Error #3694: The object was disposed by an earlier call of dispose() on it."},
            {"indices", "dispose", "", nullptr, "done"},
        });
    });
}

TEST_F(Resource3DNativesTest, TexturesCheckFormatSizeProfileAndStreamingInOrder) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        // Several rows break more than one rule or sit just past one, to pin which error wins:
        // "0|16|bogus" has a bad format and a zero size and reports the format. The arguments are
        // width, height, format, render target flag and streaming levels; cube textures have one
        // size and rectangle textures no streaming. Rectangle textures need no powers of two, so 5
        // x 7 passes, and 3000 fails on the size limit.
        runSteps(core, {
            // The format is looked at before the size.
            {"", "createTexture", "0|16|bogus|false|0", nullptr,
             "ArgumentError: Error #2008: Parameter textureFormat must be one of the accepted values."},
            {"", "createTexture", "0|16|bgra|false|0", nullptr, "ArgumentError: Error #3681: Texture size is zero."},
            {"", "createTexture", "12|16|bgra|false|0", nullptr,
             "ArgumentError: Error #3682: Texture size not a power of two."},
            {"", "createTexture", "4096|16|bgra|false|0", nullptr,
             "ArgumentError: Error #3683: Texture too big (max is 2048x2048)."},
            {"", "createTexture", "2|2|compressed|false|0", nullptr,
             "ArgumentError: Error #3745: Compressed texture size is too small. The minimum size for compressed "
             "textures is 4x4."},
            {"", "createTexture", "16|16|rgbaHalfFloat|false|0", nullptr,
             "ArgumentError: Error #3759: The selected texture format is not valid in this profile."},
            {"", "createTexture", "16|16|bgra|false|-1", nullptr, "Error: Error #2004: One of the parameters is invalid."},
            // 16 x 16 has five levels: streaming may leave out four of them at most.
            {"", "createTexture", "16|16|bgra|false|5", nullptr,
             "ArgumentError: Error #3711: The streaming levels is too large."},
            {"", "createTexture", "16|16|bgra|false|4", "texture", "done"},
            {"", "createCubeTexture", "2048|bgra|false|0", nullptr,
             "ArgumentError: Error #3705: Cubemap texture too big (max is 1024x1024)."},
            {"", "createCubeTexture", "16|compressedAlpha|false|0", "cube", "done"},
            {"", "createRectangleTexture", "0|8|bgra|false", nullptr, "ArgumentError: Error #3681: Texture size is zero."},
            {"", "createRectangleTexture", "8|8|compressed|false", nullptr,
             "ArgumentError: Error #3762: This texture format is not supported for rectangle textures."},
            {"", "createRectangleTexture", "3000|8|bgra|false", nullptr,
             "ArgumentError: Error #3766: RectangleTexture too big (max is the larger of 2048x2048 or the size of the "
             "backbuffer)."},
            {"", "createRectangleTexture", "5|7|bgra|true", "rectangle", "done"},
        });
        // One creation of each kind ended in "done" above, so a count of 1 also shows that the
        // refused ones left no booking behind.
        const Context3DCore& context3D = context(core).context3DCore();
        EXPECT_EQ(context3D.bookedCount(ResourceKind::Texture), 1u);
        EXPECT_EQ(context3D.bookedCount(ResourceKind::CubeTexture), 1u);
        EXPECT_EQ(context3D.bookedCount(ResourceKind::RectangleTexture), 1u);
        // The cube's compressed bytes are counted under the cube's compressed counter.
        EXPECT_EQ(context3D.compressedCount(1), 1u);
    });
}

TEST_F(Resource3DNativesTest, TextureByteUploadsMustCoverTheLevel) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        // A bgra texel is 4 bytes: level 0 of 8 x 4 needs 128 bytes and level 1, 4 x 2, needs 32.
        // Offset 4 leaves 124 of 128 bytes, which is too few. The cube of side 16 needs 1024 bytes
        // a face and has levels 0 to 4, so side 5 is the last side accepted and level 5 the first
        // refused. After dispose, one byte for level 0 passes because the size is no longer
        // examined.
        runSteps(core, {
            {"", "createTexture", "8|4|bgra|false|0", "texture", "done"},
            {"texture", "uploadFromByteArray", "null|0|0", nullptr,
             "TypeError: Error #2007: Parameter data must be non-null."},
            {"texture", "uploadFromByteArray", "bytes:128|0|0", nullptr, "done"},
            {"texture", "uploadFromByteArray", "bytes:128|4|0", nullptr, "RangeError: Error #3669: Bad input size."},
            {"texture", "uploadFromByteArray", "bytes:32|0|1", nullptr, "done"},
            // Level 3 of 8 x 4 is 1 x 1; there are four levels.
            {"texture", "uploadFromByteArray", "bytes:4|0|3", nullptr, "done"},
            {"texture", "uploadFromByteArray", "bytes:4|0|4", nullptr, "ArgumentError: Error #3674: Miplevel too large."},
            {"", "createCubeTexture", "16|bgra|false|0", "cube", "done"},
            {"cube", "uploadFromByteArray", "bytes:1024|0|6|0", nullptr,
             "ArgumentError: Error #3673: Cube side must be [0..5]."},
            {"cube", "uploadFromByteArray", "bytes:1024|0|5|0", nullptr, "done"},
            {"cube", "uploadFromByteArray", "bytes:1024|0|5|5", nullptr,
             "ArgumentError: Error #3674: Miplevel too large."},
            {"texture", "dispose", "", nullptr, "done"},
            {"texture", "uploadFromByteArray", "bytes:1|0|0", nullptr, "done"},
        });
        // The texture was disposed of by the script and gave its booking back. The cube is still
        // alive but is counted under its own kind.
        EXPECT_EQ(context(core).context3DCore().bookedCount(ResourceKind::Texture), 0u);
    });
}

// A rectangle texture records each upload with its source rows as given (a refused one none) and its
// dispose; texture and cube uploads record their level (and side); a request records its render mode and profile codes, and contexts made after the stream
// was given record into it too.
TEST_F(Resource3DNativesTest, RectangleUploadsDisposeAndRequestsWriteTheirRecords) {
    withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
        RecordingStage3DTelemetry telemetry(*core.engineToplevel());
        // Set before the request is processed, so that the context made from it inherits the
        // stream.
        stage3D.setTelemetry(&telemetry);
        Stage3DTestView view;
        call(core, "listen", {});
        call(core, "request", {text(core, "opengl"), text(core, "baselineExtended")});
        call(core, "request", {text(core, "opengl"), text(core, "baselineExtended")});
        // The unknown profile makes this request fail, so it adds no record; the two valid ones
        // before it add one each.
        call(core, "request", {text(core, "auto"), text(core, "bogus")});
        // Up to here the requests are only pending. This call makes the context that the rest of
        // the test needs.
        stage3D.processPendingRequest(view);
        ASSERT_NE(stage3D.context(), nullptr);
        EXPECT_EQ(context(core).context3DCore().telemetry(), &telemetry);
        (void)takeLines();
        // 3 x 5 bgra is 60 bytes: 59 is one short, and 64 from offset 4 leaves exactly 60. The
        // second dispose is there to show that it traces "done" but writes no further record.
        runSteps(core, {
            {"", "createRectangleTexture", "3|5|bgra|false", "rectangle", "done"},
            {"rectangle", "uploadFromByteArray", "bytes:59|0", nullptr, "RangeError: Error #3669: Bad input size."},
            {"rectangle", "uploadFromByteArray", "bytes:64|4", nullptr, "done"},
            {"rectangle", "uploadFromBitmapData", "bitmap:3,5", nullptr, "done"},
            {"rectangle", "dispose", "", nullptr, "done"},
            {"rectangle", "dispose", "", nullptr, "done"},
            {"", "createTexture", "8|4|bgra|false|0", "texture", "done"},
            {"texture", "uploadFromByteArray", "bytes:32|0|1", nullptr, "done"},
            {"", "createCubeTexture", "4|bgra|false|0", "cube", "done"},
            {"cube", "uploadFromBitmapData", "bitmap:4,4|5|0", nullptr, "done"},
        });
        using Fields = std::vector<double>;
        std::vector<std::string> names;
        for (const RecordingStage3DTelemetry::Written& record : telemetry.records) names.push_back(record.metric);
        // Seven names in call order: two requests, two rectangle uploads, one dispose, one texture
        // and one cube upload. The refused upload and the repeated dispose are absent.
        EXPECT_EQ(names, (std::vector<std::string>{".3d.ls.Stage3D.requestContext3D", ".3d.ls.Stage3D.requestContext3D",
                                                   ".3d.ls.RectangleTexture.Upload", ".3d.ls.RectangleTexture.Upload",
                                                   ".3d.ls.RectangleTexture.dispose", ".3d.ls.Texture.Upload",
                                                   ".3d.ls.CubeTexture.Upload"}));
        // Fatal on purpose, since the checks below index the records directly.
        ASSERT_EQ(telemetry.records.size(), 7u);
        // opengl (2) and baselineExtended (2).
        EXPECT_EQ(telemetry.records[0].fields, (Fields{2, 2}));
        // Source bytes, bytes a line, bgra, 3 x 5, not inverted; the identity comes first.
        for (size_t upload : {2u, 3u}) {
            const Fields& fields = telemetry.records[upload].fields;
            ASSERT_EQ(fields.size(), 7u);
            // The first field identifies the texture and has no value known beforehand, so the
            // comparison starts at the second. Byte and bitmap uploads must give the same fields:
            // 60 bytes, the 4 skipped by the offset not counted, in lines of 3 * 4 = 12.
            EXPECT_EQ(Fields(fields.begin() + 1, fields.end()), (Fields{60, 12, 1, 3, 5, 0})) << upload;
        }
        // The same identity in the upload and dispose records lets a reader of the stream pair
        // them.
        EXPECT_EQ(telemetry.records[4].fields[0], telemetry.records[2].fields[0]);
        EXPECT_EQ(telemetry.records[4].fields[1], 0) << "disposed by the script";
        // Level 1 of 8 x 4 (4 x 2 bgra, 16 bytes a line, no block encoding, not inverted); the cube's
        // level 0 of side 5.
        const Fields& level = telemetry.records[5].fields;
        // 4 * 2 * 4 = 32 bytes in lines of 16; the last field is the level.
        EXPECT_EQ(Fields(level.begin() + 1, level.end()), (Fields{32, 16, 1, 0, 4, 2, 0, 1}));
        const Fields& side = telemetry.records[6].fields;
        // A cube record has one more field than a texture record: the level, here 0, is followed
        // by the side, here 5.
        EXPECT_EQ(Fields(side.begin() + 1, side.end()), (Fields{64, 16, 1, 0, 4, 4, 0, 0, 5}));
        // The context and the stage each hold a pointer to the local stream, so both are cleared
        // before it goes out of scope.
        context(core).context3DCore().setTelemetry(nullptr);
        stage3D.setTelemetry(nullptr);
    });
}

// An asynchronous compressed upload returns at once; its container is parsed on the texture's worker
// and uploaded by the frame step that reports it ("textureReady", or the refusal as an error event).
// Each upload writes its records: begin, one a present level (a cube's with the side its face went
// to), end; a refused one none. The recording device takes no block encoding: the levels are bgra.
TEST_F(Resource3DNativesTest, AsyncCompressedUploadsReportAtTheFrameStepAndWriteTheirRecords) {
    // The container's hex text is followed by byte offset 0 and true, which asks for the
    // asynchronous path.
    const std::string allSets = zudFixtureArgument("zud_all_sets.zud") + "|0|true";
    const std::string cube = zudFixtureArgument("zud_cube.zud") + "|0|true";
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        RecordingStage3DTelemetry telemetry(*core.engineToplevel());
        context(core).context3DCore().setTelemetry(&telemetry);
        runSteps(core, {
            {"", "createTexture", "16|16|compressed|false|0", "texture", "done"},
            {"", "createTexture", "32|32|compressed|false|0", "large", "done"},
            {"", "createCubeTexture", "4|compressed|false|0", "cube", "done"},
        });
        // The listeners are added before any upload starts, so that no outcome can be missed.
        for (const char* name : {"texture", "large", "cube"}) call(core, "watch", {text(core, name)});
        // The same container goes to "texture" and "large". It holds a 16 x 16 image, so the 32 x
        // 32 texture must refuse it, and the refusal has to come later as an event, because the
        // call itself returns normally.
        for (const auto& [name, arguments] : {std::pair{"texture", &allSets}, {"large", &allSets}, {"cube", &cube}}) {
            call(core, "callMade", {text(core, name), text(core, "uploadCompressedTextureFromByteArray"),
                                    text(core, arguments->c_str())});
        }
        // Three calls returned; no outcome yet.
        const std::vector<std::string> returned = takeLines();
        ASSERT_EQ(returned.size(), 3u);
        // Just the tail is compared, as the line repeats the whole container in hex; the failure
        // message is cut to its last 40 characters for the same reason.
        for (const std::string& line : returned) EXPECT_TRUE(line.ends_with("|0|true): done")) << line.substr(line.size() - 40);
        EXPECT_TRUE(telemetry.records.empty()) << "nothing is uploaded before the frame step";
        std::vector<std::string> outcomes;
        // Parsing time on the workers is unknown, so the frame step is repeated until three
        // outcomes have come. The limit of 1000 rounds with 5 ms of sleep gives up after some five
        // seconds instead of hanging.
        for (int polls = 0; polls < 1000 && outcomes.size() < 3; ++polls) {
            // Polling runs inside a script entry because it dispatches events to script listeners.
            // The result must be "(none)" in every round: a refused upload is reported through its
            // event and doesn't escape from the poll as an error.
            EXPECT_EQ(describe(core, core.runScriptEntry([&] { context(core).pollAsyncUploads(); })), "(none)");
            for (std::string& line : takeLines()) outcomes.push_back(std::move(line));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The workers may finish in any order, so the outcomes are sorted before they are
        // compared.
        std::sort(outcomes.begin(), outcomes.end());
        EXPECT_EQ(outcomes, (std::vector<std::string>{"cube textureReady", "large error 3679", "texture textureReady"}));
        // The two uploads may be reported at different frame steps, in either order: each one's records
        // stay together and in order.
        ASSERT_EQ(telemetry.records.size(), 11u);
        // The first record tells which upload came first. Texture first puts its 3 records at 0
        // and the cube's 8 at 3; cube first puts the cube at 0 and the texture at 8.
        const bool textureFirst = telemetry.records[0].metric.starts_with(".3d.ls.Texture.");
        const size_t textureAt = textureFirst ? 0 : 8;
        const size_t cubeAt = textureFirst ? 3 : 0;
        std::vector<std::string> names;
        // Collected texture first whatever the real order was, so that one expected list serves
        // both cases.
        for (size_t i = 0; i < 3; ++i) names.push_back(telemetry.records[textureAt + i].metric);
        for (size_t i = 0; i < 8; ++i) names.push_back(telemetry.records[cubeAt + i].metric);
        const char* kCubeLevel = ".3d.ls.CubeTexture.Upload";
        EXPECT_EQ(names, (std::vector<std::string>{".3d.ls.Texture.beginFullUpload", ".3d.ls.Texture.Upload",
                                                   ".3d.ls.Texture.endFullUpload", ".3d.ls.CubeTexture.beginFullUpload",
                                                   kCubeLevel, kCubeLevel, kCubeLevel, kCubeLevel, kCubeLevel,
                                                   kCubeLevel, ".3d.ls.CubeTexture.endFullUpload"}));
        // Source bytes, bytes a line, source format bgra, no block encoding, 16 x 16, not inverted, level 0.
        const std::vector<double>& level = telemetry.records[textureAt + 1].fields;
        // The first field is again the texture's identity and is left out.
        EXPECT_EQ(std::vector<double>(level.begin() + 1, level.end()),
                  (std::vector<double>{16 * 16 * 4, 64, 1, 0, 16, 16, 0, 0}));
        for (size_t face = 0; face < 6; ++face) {
            const std::vector<double>& side = telemetry.records[cubeAt + 1 + face].fields;
            // Identity, bytes, bytes a line, format, block encoding, width, height, inverted,
            // level and side make ten, so the side is at index 9.
            ASSERT_EQ(side.size(), 10u);
            // Faces arrive in the container's order, but neighbours in a pair trade places on the
            // cube: face 0 goes to side 1 and face 1 to side 0, and likewise for 2 and 3, 4 and 5.
            EXPECT_EQ(side[9], (std::vector<double>{1, 0, 3, 2, 5, 4})[face]) << "face " << face;
            EXPECT_EQ(side[1], 4 * 4 * 4) << "face " << face;
        }
        // The context outlives the local stream, so its pointer is cleared first.
        context(core).context3DCore().setTelemetry(nullptr);
    }, 50);  // the fixtures' header version needs a ceiling above 45
}

TEST_F(Resource3DNativesTest, DrawStateNativesCheckTheirArguments) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        // A constant register takes four numbers: 7 are too few for a count of 2, but pass with
        // -1, which leaves the count to the vector's length. Eight numbers from register 249 run
        // out of bounds. In the instanced draws a count of -1 is reported before the profile is
        // looked at; with a valid count of 2 the baseline profile is what refuses the call.
        runSteps(core, {
            {"", "createVertexBuffer", "3|4|staticDraw", "vertices", "done"},
            {"", "createIndexBuffer", "3|staticDraw", "indices", "done"},
            // Without a buffer the format is not examined; "rgba" is "bytes4".
            {"", "setVertexBufferAt", "0|null|0|nonsense", nullptr, "done"},
            {"", "setVertexBufferAt", "0|made:vertices|0|rgba", nullptr, "done"},
            {"", "setVertexBufferAt", "0|made:vertices|0|float5", nullptr,
             "ArgumentError: Error #2008: Parameter vertexStreamFormat must be one of the accepted values."},
            {"", "setProgramConstantsFromVector", "vertex|0|numbers:1,2,3,4,5,6,7|2", nullptr,
             "RangeError: Error #3669: Bad input size."},
            {"", "setProgramConstantsFromVector", "geometry|0|numbers:1,2,3,4|1", nullptr,
             "ArgumentError: Error #2008: Parameter programType must be one of the accepted values."},
            {"", "setProgramConstantsFromVector", "fragment|0|numbers:1,2,3,4,5,6,7|-1", nullptr, "done"},
            {"", "setProgramConstantsFromVector", "vertex|249|numbers:1,2,3,4,5,6,7,8|-1", nullptr,
             "RangeError: Error #2006: The supplied index is out of bounds."},
            {"", "drawTriangles", "null", nullptr, "TypeError: Error #2007: Parameter indexBuffer must be non-null."},
            // Without error checking a draw the state refuses passes silently.
            {"", "drawTriangles", "made:indices", nullptr, "done"},
            {"", "drawTrianglesInstanced", "made:indices|-1", nullptr,
             "RangeError: Error #2027: Parameter numInstances must be a non-negative number; got -1."},
            {"", "drawTrianglesInstanced", "made:indices|2", nullptr,
             "Error: Error #3787: This call requires a Context3D that is created with the standard extended profile or "
             "above."},
        });
    });
}

}  // namespace
}  // namespace lumio::testing
