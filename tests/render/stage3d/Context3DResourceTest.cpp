// Context3D resources: booking against the per-kind limits and the LMV-version ceiling, texture
// sizes, upload trackers and index ranges, mip levels and streaming, reference counting, orphaning
// when the context dies, the disposed context, and the pixel conversions of uploads.
#include "render/stage3d/Context3DCore.h"
#include "render/stage3d/DisposedContext3D.h"
#include "render/stage3d/TextureBlockCompressor.h"
#include "render/stage3d/TextureUploadConversion.h"
#include "tests/render/stage3d/RecordingContext3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lumio {
namespace {

using stage3dtest::RecordingContext3D;
using stage3dtest::ScriptHandles;

// Gives a test its own handle set and context. The context is built from handles, so handles has
// to be declared first; members are destroyed in reverse order, which takes the context down
// before the handles.
class Context3DResourceTest : public ::testing::Test {
protected:
    ScriptHandles handles;
    // Held by pointer so that a test can destroy the context early with reset() while the handles
    // live on.
    std::unique_ptr<RecordingContext3D> context = std::make_unique<RecordingContext3D>(handles);
};

// The levels add half of the base size, and block formats round each side up to a multiple of 4
// before that. So 2 x 2 in format 6 is one 8-byte block plus 4, giving 12, while 5 x 4 in format 8
// spans two 16-byte blocks, giving 32 without levels.
TEST_F(Context3DResourceTest, TextureBytes) {
    struct BytesCase {
        uint32_t width, height, format;
        bool withoutMipLevels;
        uint64_t bytes;
    };
    const BytesCase cases[] = {
        {256, 256, 1, false, 393216},  // 262144 and half again for the levels
        {256, 256, 1, true, 262144},
        {4, 4, 6, false, 12},          // one DXT1 block
        {2, 2, 6, false, 12},          // rounded up to a block
        {5, 4, 8, true, 32},           // two DXT5 blocks
        {3, 3, 4, true, 144},          // rgbaFloat
        {16, 16, 0, false, 0},         // no format
    };
    for (const BytesCase& c : cases)
        EXPECT_EQ(Context3DCore::textureBytes(c.width, c.height, c.format, c.withoutMipLevels), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
}

TEST_F(Context3DResourceTest, BookingLimitsAndTheVersionCeiling) {
    // Counts: the 4097th texture is refused below ceiling 77 and accepted from it on.
    for (const uint32_t ceiling : {76u, 77u}) {
        // A fresh context per ceiling starts with nothing booked, so the two runs cannot affect
        // each other.
        RecordingContext3D core(handles, context3d::kProfileStandard, ceiling);
        // One byte per booking keeps the byte total tiny, so the refusal that follows can come
        // from the count alone.
        for (int index = 0; index < 4096; ++index) ASSERT_TRUE(core.reserveResource(ResourceKind::Texture, 1));
        EXPECT_EQ(core.reserveResource(ResourceKind::Texture, 1), ceiling >= 77) << ceiling;
        // Bytes: a program booking past 16 MiB.
        EXPECT_TRUE(core.reserveResource(ResourceKind::Program, 16777216 - 1));
        // With 16777215 bytes booked, two more make 16777217, one byte past the limit.
        EXPECT_EQ(core.reserveResource(ResourceKind::Program, 2), ceiling >= 77);
        // Below ceiling 77 this lands on exactly 16777216. It shows that the limit itself is still
        // allowed and that the refused request before it booked nothing.
        EXPECT_TRUE(core.reserveResource(ResourceKind::Program, 1));
    }
    // A fifth video texture is refused, and video textures stay out of the total.
    for (int index = 0; index < 4; ++index) ASSERT_NE(context->newVideoTexture(), nullptr);
    // A refused booking reaches the caller as a null texture.
    EXPECT_EQ(context->newVideoTexture(), nullptr);
    auto* vertices = context->newVertexBuffer(10, 3);
    auto* indices = context->newIndexBuffer(30);
    // 10 vertices of 3 values at 4 bytes are 120, and 30 indices at 2 bytes are 60. The four live
    // video textures add nothing to the sum.
    EXPECT_EQ(context->totalResourceMemory(), 120.0 + 60.0);
    EXPECT_EQ(context->bookedCount(ResourceKind::VideoTexture), 4u);
    // Disposing gives the booking back.
    handles.dispose(vertices);
    handles.dispose(indices);
    EXPECT_EQ(context->totalResourceMemory(), 0.0);
    EXPECT_EQ(context->bookedCount(ResourceKind::VertexBuffer), 0u);
}

TEST_F(Context3DResourceTest, CompressedSubCounters) {
    struct CompressedCase {
        const char* name;
        std::function<TextureResourceBase*(RecordingContext3D&)> make;
        // Index of the sub-counter expected to move, 0 to 2, or -1 when the texture should touch
        // none of them.
        int32_t subKind;
    };
    const CompressedCase cases[] = {
        {"compressedSRGB texture", [](RecordingContext3D& c) { return c.newTexture(8, 8, 12); }, 0},
        {"compressedAlpha cube", [](RecordingContext3D& c) { return c.newCubeTexture(8, 8); }, 1},
        {"compressed rectangle", [](RecordingContext3D& c) { return c.newRectangleTexture(8, 8, 6); }, 2},
        {"compressedSRGB rectangle is not counted", [](RecordingContext3D& c) { return c.newRectangleTexture(8, 8, 12); }, -1},
        {"bgra texture", [](RecordingContext3D& c) { return c.newTexture(8, 8, 1); }, -1},
    };
    for (const CompressedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextureResourceBase* texture = c.make(*context);
        // Read while the handle still keeps the texture alive; after the dispose below the pointer
        // must not be used.
        const uint64_t bytes = texture->bookedBytes();
        for (uint32_t subKind = 0; subKind < 3; ++subKind) {
            // Compared as signed so that -1 matches none of the three counters.
            const bool counted = static_cast<int32_t>(subKind) == c.subKind;
            EXPECT_EQ(context->compressedCount(subKind), counted ? 1u : 0u);
            EXPECT_EQ(context->compressedMemory(subKind), counted ? bytes : 0u);
        }
        // Disposing has to bring the counters back to zero, which also gives the next case a clean
        // start on the same shared context.
        handles.dispose(texture);
        for (uint32_t subKind = 0; subKind < 3; ++subKind) EXPECT_EQ(context->compressedCount(subKind), 0u);
        EXPECT_EQ(context->totalResourceMemory(), 0.0);
    }
}

// The wrapping case matters because 5 + 0xFFFFFFFF is 4 in 32 bits, so a bounds check on the
// wrapped end would let it through. In the last case {2, 3} covers 2 to 5 and swallows the earlier
// 3 to 4, and {8, 2} covers 8 to 10, which leaves 0 to 2 and 5 to 8.
TEST_F(Context3DResourceTest, UploadTrackers) {
    using Range = std::pair<uint32_t, uint32_t>;
    struct TrackerCase {
        const char* name;
        // Uploads are given as start and count but gaps as start and end, with the end excluded,
        // so the same pair means different things in the two lists.
        std::vector<Range> uploads;  // start, count
        // Needs one entry per upload, since the loop below reads it with the same index.
        std::vector<bool> accepted;
        std::vector<Range> missing;  // start, end
    };
    const TrackerCase cases[] = {
        {"the whole buffer", {{0, 10}}, {true}, {}},
        {"an empty range at the end", {{10, 0}}, {true}, {{0, 10}}},
        {"one past the end", {{10, 1}}, {false}, {{0, 10}}},
        {"a range that wraps", {{5, 0xFFFFFFFF}}, {false}, {{0, 10}}},
        {"pieces in any order", {{2, 3}, {0, 2}, {5, 5}}, {true, true, true}, {}},
        {"a hole in the middle", {{3, 1}}, {true}, {{0, 3}, {4, 10}}},
        {"overlapping ends", {{3, 1}, {2, 3}, {8, 2}}, {true, true, true}, {{0, 2}, {5, 8}}},
    };
    for (const TrackerCase& c : cases) {
        SCOPED_TRACE(c.name);
        UploadTracker tracker;
        EXPECT_TRUE(tracker.fullyUploaded());  // never reset
        tracker.reset(10);
        for (std::size_t index = 0; index < c.uploads.size(); ++index)
            EXPECT_EQ(tracker.markUploaded(c.uploads[index].first, c.uploads[index].second), c.accepted[index]);
        std::vector<Range> missing;
        // Turned into pairs so that whole lists can be compared with one equality check. The order
        // counts too: gaps are expected from the lowest start upwards.
        for (const UploadTracker::Range& range : tracker.missingRanges()) missing.emplace_back(range.start, range.end);
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(tracker.fullyUploaded(), c.missing.empty());
    }
}

TEST_F(Context3DResourceTest, IndexRanges) {
    auto* buffer = context->newIndexBuffer(4);
    const uint16_t full[4] = {7, 3, 9, 5};
    uint16_t copied[4] = {};
    // Four values fill the buffer, so this scan sets the range from scratch. It also copies the
    // values to the second argument; the later calls pass null there and get the range alone.
    ASSERT_TRUE(buffer->scanIndices16(full, copied, 4));
    EXPECT_EQ(buffer->lowestIndex(), 3);
    EXPECT_EQ(buffer->highestIndex(), 9);
    EXPECT_EQ(std::vector<uint16_t>(copied, copied + 4), std::vector<uint16_t>(full, full + 4));
    // A partial upload only widens the range.
    const uint32_t wide[2] = {0x10004, 8};  // taken modulo 65536
    // 0x10004 wraps to 4, and both 4 and 8 lie inside 3 to 9, so neither bound moves.
    ASSERT_TRUE(buffer->scanIndices32(wide, nullptr, 2));
    EXPECT_EQ(buffer->lowestIndex(), 3);
    EXPECT_EQ(buffer->highestIndex(), 9);
    const uint32_t low[1] = {0x10001};
    // 0x10001 wraps to 1, which pulls the lower bound down from 3.
    ASSERT_TRUE(buffer->scanIndices32(low, nullptr, 1));
    EXPECT_EQ(buffer->lowestIndex(), 1);
    // A full upload starts afresh; more values than the buffer holds are refused.
    const uint16_t again[4] = {4, 4, 5, 4};
    // The range shrinks from 1 to 9 down to 4 to 5, which shows that a full upload forgets the
    // earlier bounds instead of merging with them.
    ASSERT_TRUE(buffer->scanIndices16(again, nullptr, 4));
    EXPECT_EQ(buffer->lowestIndex(), 4);
    EXPECT_EQ(buffer->highestIndex(), 5);
    const uint16_t tooMany[5] = {};
    EXPECT_FALSE(buffer->scanIndices16(tooMany, nullptr, 5));
}

TEST_F(Context3DResourceTest, MipLevelsAndStreaming) {
    // The longest side decides: 256 halves eight times before it reaches 1, so there are 9 levels.
    EXPECT_EQ(mipLevelCount(256, 64, 0), 9u);
    EXPECT_EQ(mipLevelCount(1, 1, 0), 1u);
    EXPECT_EQ(mipLevelCount(0, 0, 0), 0u);
    // The third size counts as well. 3 x 1 alone would have 2 levels, but 8 gives 8, 4, 2 and 1.
    EXPECT_EQ(mipLevelCount(3, 1, 8), 4u);

    // 8 x 8 with two streaming levels: levels 2 and 3 make it complete except for the base.
    auto* streaming = context->newTexture(8, 8, 1, 2);
    // One bit per missing level, with bit 0 for the 8 x 8 base; four levels give 0xF.
    EXPECT_EQ(streaming->missingLevels(), 0xFu);
    // -1 stands for having no usable base yet, as the levels below the streaming ones have not
    // arrived.
    EXPECT_EQ(streaming->streamingBase(), -1);
    for (uint32_t level : {3u, 2u}) {
        // The upload goes to the level named by this field, so it must be set before the call.
        streaming->uploadLevel = level;
        ASSERT_TRUE(streaming->uploadFromMemory({}, false));
    }
    EXPECT_EQ(streaming->streamingBase(), 2);
    EXPECT_TRUE(streaming->isComplete(false));
    // Passing true asks about level 0 alone, and that level has not been uploaded yet.
    EXPECT_FALSE(streaming->isComplete(true));
    streaming->uploadLevel = 0;
    ASSERT_TRUE(streaming->uploadFromMemory({}, false));
    EXPECT_TRUE(streaming->isComplete(true));
    // The base can move to a finer level only if the chain below it has no gap, so having level 0
    // does not help while level 1 is absent.
    EXPECT_EQ(streaming->streamingBase(), 2);  // level 1 is still missing

    // Without streaming every level is needed; rendering into it defines them all.
    auto* plain = context->newTexture(8, 4);
    // A texture without streaming levels has base 0 from the start, even before anything is
    // uploaded; completeness has to be checked separately.
    EXPECT_EQ(plain->streamingBase(), 0);
    EXPECT_FALSE(plain->isComplete(false));
    plain->markRendered(0);
    EXPECT_TRUE(plain->isComplete(false));

    // Cube faces: every face's levels count; rendering defines one face.
    auto* cube = context->newCubeTexture(4);
    for (uint32_t face = 0; face < 6; ++face) EXPECT_EQ(cube->faceMissingLevels(face), 0x7u);
    for (uint32_t face = 0; face < 5; ++face) cube->markRendered(face);
    // Face 5 is still untouched here. If 6 were clamped or wrapped onto it, the check that follows
    // would find the cube complete.
    cube->markRendered(6);  // not a face
    EXPECT_FALSE(cube->isComplete(true));
    cube->uploadFace = 5;
    cube->uploadLevel = 0;
    ASSERT_TRUE(cube->uploadFromMemory({}, false));
    // The base level of face 5 was the last one lacking. Its two smaller levels do not matter when
    // true is passed.
    EXPECT_TRUE(cube->isComplete(true));
    // The mask joins the gaps of the six faces: faces 0 to 4 have none, and face 5 lacks levels 1
    // and 2, giving 0x2 | 0x4 = 0x6.
    EXPECT_EQ(cube->missingLevels(), 0x6u);

    // Software decoding falls back to the plain format of the same colour space.
    struct KindCase {
        uint32_t format;
        uint32_t storage;
    };
    for (const KindCase c : {KindCase{12, 11}, KindCase{6, 1}, KindCase{13, 11}, KindCase{8, 1}}) {
        auto* texture = context->newTexture(4, 4, c.format);
        texture->setCompressedKind(1);
        EXPECT_EQ(texture->storageFormat(), c.format);
        // Kind 0 changes what is stored but not what was declared, so callers that need the
        // script's format must ask for declaredFormat().
        texture->setCompressedKind(0);
        EXPECT_EQ(texture->storageFormat(), c.storage) << c.format;
        EXPECT_EQ(texture->declaredFormat(), c.format);
    }
}

// The size limits depend on the profile and on the kind of texture, and a compressed rectangle is
// turned down whatever its size. The last case raises deviceMaxBackBuffer on the shared context,
// so cases placed after it would run with the larger value.
TEST_F(Context3DResourceTest, FitsDevice) {
    struct FitCase {
        const char* name;
        std::function<TextureResourceBase*(RecordingContext3D&)> make;
        bool fits;
    };
    const FitCase cases[] = {
        {"4096 texture under standard", [](RecordingContext3D& c) { return c.newTexture(4096, 16); }, true},
        {"4097 texture", [](RecordingContext3D& c) { return c.newTexture(4097, 16); }, false},
        {"1024 cube", [](RecordingContext3D& c) { return c.newCubeTexture(1024); }, true},
        {"2048 cube", [](RecordingContext3D& c) { return c.newCubeTexture(2048); }, false},
        {"compressed rectangle", [](RecordingContext3D& c) { return c.newRectangleTexture(16, 16, 6); }, false},
        {"rectangle as large as the back buffer", [](RecordingContext3D& c) {
             c.deviceMaxBackBuffer = 8192;
             return c.newRectangleTexture(8192, 16);
         }, true},
    };
    for (const FitCase& c : cases) EXPECT_EQ(c.make(*context)->fitsDevice(), c.fits) << c.name;
    RecordingContext3D baseline(handles, context3d::kProfileBaseline);
    // The same 4096 x 16 texture fits under the standard profile, so the profile alone causes the
    // refusal.
    EXPECT_FALSE(baseline.newTexture(4096, 16)->fitsDevice());
}

TEST_F(Context3DResourceTest, StampsChangeWithContents) {
    auto* first = context->newTexture(4, 4);
    auto* second = context->newTexture(4, 4);
    EXPECT_NE(first->stamp(), 0u);
    EXPECT_GT(second->stamp(), first->stamp());
    const uint32_t before = first->stamp();
    ASSERT_TRUE(first->uploadFromMemory({}, false));
    // The new stamp passes that of the other texture, not just its own old one, so stamps are
    // drawn from one rising sequence across resources. Comparing stamps is therefore enough to
    // notice changed contents.
    EXPECT_GT(first->stamp(), second->stamp());
    EXPECT_NE(first->stamp(), before);
}

TEST_F(Context3DResourceTest, DestructionOrphansResources) {
    ASSERT_TRUE(context->configureBackBuffer(64, 64, 0, false, {}));
    auto* texture = context->newTexture(4, 4);
    auto* vertices = context->newVertexBuffer(4, 4);
    auto* program = context->newProgram("mov op, va0", "mov oc, fc0");
    ASSERT_TRUE(context->setTextureAt(0, texture, nullptr));
    ASSERT_TRUE(context->setVertexBufferAt(0, vertices, 0, 64, nullptr));
    ASSERT_TRUE(context->setProgram(program));
    EXPECT_EQ(context->resources().size(), 3u);
    // One reference belongs to the script handle and one to the texture slot it is bound to.
    EXPECT_EQ(texture->referenceCount(), 2u);
    // Disposing a bound resource keeps it alive for the state.
    auto* disposedButBound = context->newIndexBuffer(3);
    (void)context->drawTriangles(disposedButBound, 1, 0, false, 0, false);
    handles.dispose(disposedButBound);
    // The index buffer has lost its handle but is still listed, because the draw left it in the
    // state. With the texture, the vertex buffer and the program that makes four.
    EXPECT_EQ(context->resources().size(), 4u);
    // The context dies: the state lets go, the script objects keep orphans that refuse work.
    context.reset();
    // The disposed index buffer must not appear in this list: the state held its last reference,
    // so its pointer is dead once the context is gone.
    for (Context3DResource* resource : std::initializer_list<Context3DResource*>{texture, vertices, program}) {
        EXPECT_EQ(resource->owner(), nullptr);
        // The state's reference is gone and the script handle's remains, so the object outlives
        // its context.
        EXPECT_EQ(resource->referenceCount(), 1u);
    }
    texture->touch();
    // Live resources get stamps above 0, so an orphan's 0 cannot be mistaken for a real one.
    EXPECT_EQ(texture->stamp(), 0u);
}

TEST_F(Context3DResourceTest, ProgramUploadFailuresAreRaisedOnce) {
    // The backend is created directly below, so the booking is made by hand first. It is the one
    // given back at the end of the test.
    ASSERT_TRUE(context->reserveResource(ResourceKind::Program, 1));
    auto* program = handles.hold(static_cast<stage3dtest::RecordingProgram*>(context->createProgramBackend()));
    // The vertex program writes v1 and the first fragment program reads v0. Both assemble, so the
    // mismatch can show up only when the two are linked.
    const std::vector<uint8_t> vertex = stage3dtest::assembleOrFail("vertex", "mov op, va0\nmov v1, va0");
    const std::vector<uint8_t> fragment = stage3dtest::assembleOrFail("fragment", "mov oc, v0");
    stage3dtest::RecordingErrorTarget toplevel;
    EXPECT_FALSE(uploadProgram(*program, vertex.data(), vertex.size(), fragment.data(), fragment.size(), &toplevel));
    ASSERT_EQ(toplevel.raised.size(), 1u);
    EXPECT_EQ(toplevel.raised[0].id, 3632);
    EXPECT_EQ(toplevel.raised[0].message,
              "VORE linkage: Varying 0 is read in the fragment shader but not written to by the vertex shader.");
    // A bad header names the program it is found in.
    const uint8_t truncated[3] = {0xA0, 1, 0};
    EXPECT_FALSE(uploadProgram(*program, vertex.data(), vertex.size(), truncated, 3, &toplevel));
    // The list grows from one to two, so this failure too is reported once and the earlier error
    // is not raised again.
    ASSERT_EQ(toplevel.raised.size(), 2u);
    EXPECT_EQ(toplevel.raised[1].message, "VORE validation failed: Program size below minimum length for fragment program.");
    EXPECT_FALSE(program->isValid());
    // Success re-binds a bound program, so its new sampler declarations take effect.
    ASSERT_TRUE(context->setProgram(program));
    // Reads v1, which the vertex program does write, so linking succeeds; it samples through fs2
    // to give the state something new to pick up.
    const std::vector<uint8_t> sampling =
        stage3dtest::assembleOrFail("fragment", "tex ft0, v1, fs2 <2d,linear,mipnone,clamp>\nmov oc, ft0");
    EXPECT_TRUE(uploadProgram(*program, vertex.data(), vertex.size(), sampling.data(), sampling.size(), &toplevel));
    // No second setProgram() was made, so the declaration can have reached sampler 2 only through
    // the upload itself.
    EXPECT_TRUE(context->state().samplers[2].declared());
    // Disposing returns the program's booking once.
    EXPECT_EQ(context->bookedCount(ResourceKind::Program), 1u);
    program->releaseProgramBooking();
    // The repeated call must change nothing, since the single booking has already been returned.
    program->releaseProgramBooking();
    EXPECT_EQ(context->bookedCount(ResourceKind::Program), 0u);
}

TEST_F(Context3DResourceTest, DisposedContextAcceptsAndDrawsNothing) {
    DisposedContext3D disposed;
    EXPECT_EQ(disposed.profile(), -1);
    EXPECT_EQ(disposed.backendKind(), 23);
    EXPECT_EQ(disposed.compressedFormats(), 0u);
    EXPECT_EQ(disposed.createRectangleTextureBackend(4, 4, 1, false), nullptr);
    EXPECT_EQ(disposed.createVideoTextureBackend(), nullptr);
    // The backend functions are called without handles, so the test owns the first reference to
    // each object and has to release it itself below.
    TextureResource* texture = disposed.createTextureBackend(16, 8, 1, false, 0);
    EXPECT_EQ(texture->width(), 16u);
    EXPECT_TRUE(texture->uploadFromMemory({}, false));
    ProgramResource* program = disposed.createProgramBackend();
    const uint8_t garbage[3] = {1, 2, 3};
    // Three bytes of nonsense pass, and a null error target is fine here, because the disposed
    // context accepts the code without checking it.
    EXPECT_TRUE(uploadProgram(*program, garbage, 3, garbage, 3, nullptr));
    IndexBufferResource* indices = disposed.createIndexBufferBackend(6, BufferUsage::StaticDraw);
    // The null source shows that the index data is not read.
    EXPECT_TRUE(indices->uploadIndices16(nullptr, 0, 6));
    VertexBufferResource* vertices = disposed.createVertexBufferBackend(3, 2, BufferUsage::DynamicDraw, 0);
    EXPECT_EQ(vertices->data32PerVertex(), 2u);
    ASSERT_TRUE(disposed.setProgram(program));
    EXPECT_TRUE(disposed.clear(0, 7, false, 0, 0, 0, 0, 0));
    EXPECT_TRUE(disposed.drawTriangles(indices, 2, 0, false, 0, false));
    // The refused rectangle and video textures left no entry, so just the four created objects are
    // listed.
    EXPECT_EQ(disposed.resources().size(), 4u);
    // Drops the creation references. The texture and the vertex buffer were never bound and go
    // away, while setProgram() and drawTriangles() left references to the other two.
    for (Context3DResource* resource : std::initializer_list<Context3DResource*>{texture, program, indices, vertices})
        resource->releaseReference();
    // The program and the index buffer stay alive for the state.
    EXPECT_EQ(disposed.resources().size(), 2u);
}

TEST_F(Context3DResourceTest, UploadConversions) {
    // A half has 10 mantissa bits and an exponent bias of 15: 1.0 is 15 << 10 = 0x3C00 and 0.5 is
    // 14 << 10 = 0x3800.
    EXPECT_EQ(halfFromUnit(1.0f), 0x3C00);
    EXPECT_EQ(halfFromUnit(0.5f), 0x3800);
    EXPECT_EQ(halfFromUnit(0.0f), 0);
    auto* texture = context->newTexture(2, 1);
    // Two BGRA pixels: opaque red, and half-grey at half alpha.
    const uint8_t bgra[8] = {0, 0, 255, 255, 128, 128, 128, 128};
    struct ConversionCase {
        uint32_t target;
        std::vector<uint8_t> expected;
    };
    const auto halfBytes = [](std::initializer_list<uint16_t> halves) {
        std::vector<uint8_t> bytes;
        // Low byte first, so 0x3C00 becomes 00 3C.
        for (const uint16_t half : halves) bytes.insert(bytes.end(), {uint8_t(half), uint8_t(half >> 8)});
        return bytes;
    };
    const auto floatBytes = [](std::initializer_list<float> floats) {
        std::vector<uint8_t> bytes;
        for (const float value : floats) {
            uint8_t raw[4];
            std::memcpy(raw, &value, 4);
            bytes.insert(bytes.end(), raw, raw + 4);
        }
        return bytes;
    };
    // Written as a product with the reciprocal because the results are compared byte by byte, and
    // 128 / 255.0f could round to a different last bit.
    const float grey = 128 * (1.0f / 255.0f);
    // In 565 the grey pixel is 128 >> 3 = 16, 128 >> 2 = 32 and 16 again, packed as 0x8000 |
    // 0x0400 | 0x10 = 0x8410. The float targets start with red, so the source's blue-first order
    // has to be reversed; targets with fewer channels drop the rest.
    const ConversionCase cases[] = {
        {9, {0x00, 0xF8, 0x10, 0x84}},  // 565: red, then 0x8410
        {10, {0x00, 0xFF, 0x88, 0x88}},  // 4444: 0xFF00, then 0x8888
        {7, halfBytes({0x3C00, 0, halfFromUnit(grey), halfFromUnit(grey)})},
        {5, floatBytes({1.0f, grey})},
        {3, floatBytes({1.0f, 0.0f, grey, grey})},
        {4, floatBytes({1.0f, 0.0f, 0.0f, 1.0f, grey, grey, grey, grey})},
    };
    for (const ConversionCase& c : cases) {
        uint32_t rowBytes = 0;
        const std::unique_ptr<uint8_t[]> converted = convertForUpload(*texture, bgra, 1, 8, 2, 1, c.target, rowBytes);
        ASSERT_NE(converted, nullptr) << c.target;
        // The image is one row high, so the row size is also the size of the whole result.
        EXPECT_EQ(rowBytes, c.expected.size()) << c.target;
        EXPECT_EQ(std::vector<uint8_t>(converted.get(), converted.get() + rowBytes), c.expected) << c.target;
    }
    // 16-bit sources expand into bgra only.
    const uint8_t packed565[2] = {0x00, 0xF8};
    uint32_t rowBytes = 0;
    auto expanded = convertForUpload(*texture, packed565, 9, 2, 1, 1, 1, rowBytes);
    ASSERT_NE(expanded, nullptr);
    // 0xF800 has its five red bits set. They widen to a full 255, and alpha, which 565 lacks, is
    // filled in as opaque.
    EXPECT_EQ(std::vector<uint8_t>(expanded.get(), expanded.get() + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    const uint8_t packed4444[2] = {0x5A, 0xC3};
    expanded = convertForUpload(*texture, packed4444, 10, 2, 1, 1, 1, rowBytes);
    ASSERT_NE(expanded, nullptr);
    // The value is 0xC35A, holding alpha C, red 3, green 5 and blue A. Each digit moves to the
    // high half of its byte with zeros below, so A becomes A0 and not AA.
    EXPECT_EQ(std::vector<uint8_t>(expanded.get(), expanded.get() + 4), (std::vector<uint8_t>{0xA0, 0x50, 0x30, 0xC0}));
    EXPECT_EQ(convertForUpload(*texture, packed565, 9, 2, 1, 1, 2, rowBytes), nullptr);
    EXPECT_EQ(convertForUpload(*texture, bgra, 1, 8, 2, 1, 11, rowBytes), nullptr);
    // Compressed targets need the texture's payload kind.
    EXPECT_EQ(convertForUpload(*texture, bgra, 1, 8, 2, 1, 6, rowBytes), nullptr);
    texture->setCompressedKind(1);
    const auto blocks = convertForUpload(*texture, bgra, 1, 8, 2, 1, 6, rowBytes);
    ASSERT_NE(blocks, nullptr);
    // The 2 x 1 image is padded to a single 4 x 4 block, and a DXT1 block takes 8 bytes.
    EXPECT_EQ(rowBytes, 8u);
}

TEST_F(Context3DResourceTest, BlockCompression) {
    // A 4 x 4 block: the left half white and opaque, the right half black and transparent.
    uint8_t pixels[4 * 16];
    for (int index = 0; index < 16; ++index) {
        const bool left = index % 4 < 2;
        const uint8_t colour = left ? 255 : 0;
        // The three colour channels are equal, so this block cannot reveal a swap of red and blue;
        // the solid red block further down can.
        pixels[index * 4 + 0] = pixels[index * 4 + 1] = pixels[index * 4 + 2] = colour;
        pixels[index * 4 + 3] = left ? 255 : 0;
    }
    // DXT1: end points white then black, index 0 for white pixels and 1 for black ones.
    std::vector<uint8_t> dxt1;
    ASSERT_TRUE(compressBlocks(pixels, 4, 4, 16, 1, dxt1, nullptr));
    ASSERT_EQ(dxt1.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(dxt1.begin(), dxt1.begin() + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00}));
    for (int index = 0; index < 16; ++index) {
        // Each row has one byte after the end points, with two bits per pixel and the leftmost
        // pixel lowest. The pattern 0, 0, 1, 1 makes every row byte 0x50.
        const uint32_t code = (dxt1[4 + index / 4] >> ((index % 4) * 2)) & 3;
        EXPECT_EQ(code, index % 4 < 2 ? 0u : 1u) << index;
    }
    // DXT5: the alpha end points 255 and 0 with 3-bit codes 0 and 1, then the same colour block.
    std::vector<uint8_t> dxt5;
    ASSERT_TRUE(compressBlocks(pixels, 4, 4, 16, 5, dxt5, nullptr));
    ASSERT_EQ(dxt5.size(), 16u);
    EXPECT_EQ(dxt5[0], 255);
    EXPECT_EQ(dxt5[1], 0);
    uint64_t alphaCodes = 0;
    // The 3-bit codes cross byte borders (pixel 2 uses bits 6 to 8), so the six bytes are joined
    // into one 48-bit value before they are picked apart.
    for (int byte = 0; byte < 6; ++byte) alphaCodes |= uint64_t{dxt5[2 + byte]} << (byte * 8);
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ((alphaCodes >> (index * 3)) & 7, index % 4 < 2 ? 0u : 1u) << index;
    // Equal bytes show that the colour half does not depend on whether alpha is stored beside it.
    EXPECT_EQ(std::vector<uint8_t>(dxt5.begin() + 8, dxt5.end()), dxt1);
    // A solid block (one row, padded to four) has colour0 its colour, colour1 0 and all codes 0; other
    // kinds are refused.
    std::vector<uint8_t> solid;
    // Only the first row is filled and the rest is zero. With a height of 1 those zeros must not
    // be read as pixels, or the block would no longer be solid.
    const uint8_t red[4 * 16] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(compressBlocks(red, 4, 1, 16, 1, solid, nullptr));
    // Red in 565 is 31 << 11 = 0xF800, stored low byte first.
    EXPECT_EQ(solid, (std::vector<uint8_t>{0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0}));
    EXPECT_FALSE(compressBlocks(red, 4, 1, 16, 3, solid, nullptr));
}

TEST_F(Context3DResourceTest, RowHelpersAndZudFormats) {
    // Two rows of two BGRA pixels copied into rows of three, with a zero row after.
    const uint8_t source[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Filled with 0xEE so that padding that was skipped instead of zeroed would show up in the
    // comparison.
    std::vector<uint8_t> target(3 * 12, 0xEE);
    // An 8-byte source row lands in a 12-byte target row. The final true swaps the first and third
    // byte of a pixel, so 1, 2, 3, 4 comes out as 3, 2, 1, 4 with alpha in place.
    copyRows(source, 4, 8, 12, 2, 2, 1, 1, target.data(), true);
    const std::vector<uint8_t> expected = {3, 2, 1, 4, 7, 6, 5, 8, 0, 0, 0, 0, 11, 10, 9, 12, 15, 14, 13, 16, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(target, expected);
    uint8_t rows[12] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    // Three rows of four bytes: the outer two trade places and, the count being odd, the middle
    // one stays.
    flipRowsInPlace(rows, 1, 3, 4);
    EXPECT_EQ(std::vector<uint8_t>(rows, rows + 12), (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));

    struct ZudCase {
        uint32_t textureFormat;
        // Must be listed in ascending order, because the loop below collects the accepted values
        // that way and compares the lists whole.
        std::vector<uint32_t> accepted;
    };
    const ZudCase cases[] = {
        {1, {0, 1}}, {11, {0, 1}}, {6, {2, 3, 12}}, {12, {2, 3, 12}}, {8, {4, 5, 13}}, {13, {4, 5, 13}}, {2, {}}, {14, {}},
    };
    for (const ZudCase& c : cases) {
        std::vector<uint32_t> accepted;
        // Runs past 13, the highest value any case accepts, so that a match beyond the table would
        // be caught as well.
        for (uint32_t payload = 0; payload < 20; ++payload) {
            if (zudFormatMatches(c.textureFormat, payload)) accepted.push_back(payload);
        }
        EXPECT_EQ(accepted, c.accepted) << c.textureFormat;
    }
}

}  // namespace
}  // namespace lumio
