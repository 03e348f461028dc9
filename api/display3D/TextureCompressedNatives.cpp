// The compressed uploads of lumio.display3D.textures: a ZUD container at a byte array's offset, read
// for the GPU encoding the device takes (or decoded in software when it takes none of the file's)
// and uploaded level by level, each upload written to telemetry. The asynchronous form parses a copy
// of the container on the texture's worker thread; the frame step that reports its outcome uploads it.
#include <algorithm>
#include <bit>
#include <memory>
#include <type_traits>
#include <vector>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "api/display3D/AsyncTextureUpload.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display3D/Texture3DObject.h"
#include "api/display3D/TextureCube3DObject.h"
#include "api/display3D/TextureUploadRecords.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "render/stage3d/Context3DCore.h"
#include "render/stage3d/MetricRecord.h"
#include "render/stage3d/TextureUploadConversion.h"
#include "render/stage3d/zud/ZudPvrHeader.h"
#include "render/stage3d/zud/ZudReader.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::Stage3DErrorTarget;
using lumio::ZudReader;
using lumio::ZudTarget;
using Outcome = AsyncTextureUpload;

// The block encodings a texture's compressed kind names (opaque bits low, alpha bits high).
constexpr uint32_t kKindDxt = 0x11, kKindEtc1 = 0x22, kKindPvrtc = 0x44, kKindEtc2 = 0x88;

uint32_t containerBigEndian(const uint8_t* p, int32_t bytes) {
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

// The parsed output header's flags word (little-endian at byte 16): the pixel type of the parse's
// target with the cube map and luma-chroma flags, which the reader keeps only there.
uint32_t zudOutputFlags(const ZudReader& reader) {
    const uint8_t* word = reader.output() + 16;
    return word[0] | uint32_t{word[1]} << 8 | uint32_t{word[2]} << 16 | uint32_t{word[3]} << 24;
}

// The container at the offset: its header checked against the byte array and the LMV version
// ceiling (3669, 3677). Answers the container's bytes (its header and its length field's bytes) and
// sets its version.
uint64_t checkZudContainer(Toplevel& toplevel, ByteArrayObject& bytes, uint32_t offset, uint32_t ceiling,
                           uint8_t& version) {
    lumio::ToplevelStage3DErrors errors(toplevel);
    const uint64_t length = bytes.array().length();
    const uint8_t* data = bytes.array().data();
    if (offset > static_cast<uint32_t>(INT32_MAX) || length < uint64_t{offset} + 6) {
        errors.raise(Stage3DErrorTarget::ErrorClass::RangeError, PlayerError::BadInputSize);
    }
    const uint8_t* header = data + offset;
    if (header[0] != 'Z' || header[1] != 'U' || header[2] != 'D') {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureDecodingFailedInternal);
    }
    uint64_t containerBytes = 0;
    if (header[6] == 0xff) {
        // The second layout: its version byte and a 32-bit length.
        if (ceiling < 30 || length < uint64_t{offset} + 12)
            errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureDecodingFailedInternal);
        version = header[7];
        if (version > 2 && ceiling < 46)
            errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureDecodingFailedInternal);
        containerBytes = 12 + uint64_t{containerBigEndian(header + 8, 4)};
        if (offset + containerBytes > 0xffffffffu)
            errors.raise(Stage3DErrorTarget::ErrorClass::RangeError, PlayerError::TextureDecodingFailedInternal);
    } else {
        version = 0;
        containerBytes = 6 + uint64_t{containerBigEndian(header + 3, 3)};
    }
    if (length < offset + containerBytes)
        errors.raise(Stage3DErrorTarget::ErrorClass::RangeError, PlayerError::BadInputSize);
    return containerBytes;
}

bool anyLevelPresent(const ZudReader& reader) {
    for (int32_t level = 0; level < reader.levelCount(); ++level) {
        if (!reader.levelAbsent(level)) return true;
    }
    return false;
}

// Whether a parse for the target succeeds with at least one level present.
bool encodingYields(ZudReader& reader, ZudTarget target) { return reader.parse(target) && anyLevelPresent(reader); }

// The target of a texture whose GPU storage exists: the encoding it holds.
ZudTarget zudTargetOfKind(uint32_t kind, bool pvrtcAllowed) {
    if (kind & kKindDxt) return ZudTarget::dxt;
    if (kind & kKindEtc1) return ZudTarget::etc1;
    if (kind & kKindPvrtc) return pvrtcAllowed ? ZudTarget::pvrtc : ZudTarget::decodeAny;
    if (kind & kKindEtc2) return ZudTarget::etc2;
    return ZudTarget::decodeAny;
}

bool isOpaqueBlockTextureFormat(uint32_t format) { return format == 6 || format == 12; }
bool isAlphaBlockTextureFormat(uint32_t format) { return format == 8 || format == 13 || format == 14 || format == 15; }

// What the encoding choice reads of the texture and its device, taken on the main thread at the call
// so that an asynchronous parse reads nothing of the texture from its worker.
struct ZudTextureState {
    bool storageExists = false;  // the texture's GPU storage exists: it keeps its encoding
    uint32_t compressedKind = 0;
    uint32_t declaredFormat = 0;
    uint32_t deviceFormats = 0;  // the block encodings the device takes
    bool readModeCheck = false;
    bool square = false;  // PVRTC may be chosen (cube textures always; textures when square)
    bool cube = false;
};

ZudTextureState zudTextureState(const lumio::TextureResourceBase& texture, bool cube) {
    const lumio::Context3DCore& core = *texture.owner();
    ZudTextureState state;
    state.storageExists = texture.gpuStorageExists();
    state.compressedKind = texture.compressedKind();
    state.declaredFormat = texture.declaredFormat();
    state.deviceFormats = core.compressedFormats();
    state.readModeCheck = core.behaviour().readModeCheck;
    state.square = cube || texture.width() == texture.height();
    state.cube = cube;
    return state;
}

// What the choice does to the texture, applied on the main thread whatever the read's outcome (before
// the levels are uploaded): the block encoding it is given, and whether it is stored as plain bgra.
struct ZudTextureChoice {
    bool setsKind = false;
    uint32_t compressedKind = 0;
    bool plainBgra = false;

    void applyTo(lumio::TextureResourceBase& texture) const {
        if (plainBgra) texture.storeAsPlainBgra();
        if (setsKind) texture.setCompressedKind(compressedKind);
    }
};

// Reads the container for the first encoding the device takes (the texture's own when its storage
// exists), else decodes it in software. Answers kDone with the reader parsed and the choice made, or
// the refusal. A cube with alpha also tries PVRTC after an ETC1 parse that succeeded without levels.
int32_t readZudContainer(const ZudTextureState& state, ZudReader& reader, const uint8_t* container,
                         uint64_t containerBytes, uint8_t version, ZudTextureChoice& choice) {
    // The format code from the header (0 when the container ends before it); codes the version does
    // not have cannot be read.
    const size_t formatOffset = version != 0 ? 12 : 6;
    const uint32_t code = formatOffset < containerBytes ? container[formatOffset] & 0x7fu : 0;
    if (code > (version < 3 ? 11u : 13u)) return Outcome::kDisposed;
    // A texture whose GPU storage exists keeps the encoding it was made with.
    if (state.storageExists) {
        const ZudTarget target = state.cube && (state.compressedKind & kKindPvrtc)
                                     ? ZudTarget::pvrtc
                                     : zudTargetOfKind(state.compressedKind, state.square);
        return reader.parse(target) ? Outcome::kDone : Outcome::kDisposed;
    }
    if (state.readModeCheck && !lumio::zudFormatMatches(state.declaredFormat, code)) return Outcome::kFormatRefused;
    const bool alpha = isAlphaBlockTextureFormat(state.declaredFormat);
    if (!alpha && !isOpaqueBlockTextureFormat(state.declaredFormat))
        return reader.parse(ZudTarget::decodeAny) ? Outcome::kDone : Outcome::kDisposed;
    // The device's encodings in order of preference; the first that encodingYields is the texture's.
    const uint32_t supported = state.deviceFormats & (alpha ? 0xf0u : 0x0fu);
    uint32_t chosen = 0;
    if ((supported & kKindEtc2) && encodingYields(reader, ZudTarget::etc2)) {
        chosen = supported & kKindEtc2;
    } else if ((supported & kKindDxt) && encodingYields(reader, ZudTarget::dxt)) {
        chosen = supported & kKindDxt;
    } else {
        const bool etc1Tried = (supported & kKindEtc1) != 0;
        bool etc1Parsed = false;
        if (etc1Tried) {
            etc1Parsed = reader.parse(ZudTarget::etc1);
            if (etc1Parsed && anyLevelPresent(reader)) chosen = supported & kKindEtc1;
        }
        const bool pvrtcTried = state.square && (!alpha || state.cube || !etc1Tried || !etc1Parsed);
        if (chosen == 0 && pvrtcTried && (supported & kKindPvrtc) && encodingYields(reader, ZudTarget::pvrtc)) {
            chosen = supported & kKindPvrtc;
        }
    }
    if (chosen != 0) {
        choice.setsKind = true;
        choice.compressedKind = chosen;
        return Outcome::kDone;
    }
    // None: the pixels decoded in software, stored as plain pixels (bgra for a cube, whatever its
    // colour space, even when the decode then fails; the plain format of the same colour space for a
    // texture).
    choice.plainBgra = state.cube;
    if (!reader.parse(ZudTarget::decodeAny)) return Outcome::kDisposed;
    choice.setsKind = true;
    return Outcome::kDone;
}

// How the levels of the parsed output go to the texture, by the output's pixel type: the source
// format, and the bytes of a pixel or (for block types) of a block. False for a pair the texture does
// not take.
struct ZudLevelLayout {
    uint32_t sourceFormat = 0;
    uint32_t unitBytes = 0;
    bool blocks = false;

    // A level's row bytes: a row of blocks, or of pixels.
    [[nodiscard]] uint32_t rowBytes(uint32_t width) const {
        return unitBytes * std::max(1u, blocks ? width / 4 : width);
    }
};

bool zudLevelLayout(const lumio::TextureResourceBase& texture, uint32_t flags, ZudLevelLayout& layout) {
    const uint32_t linear = lumio::textureFormatInfo(texture.storageFormat()).linearFormat;
    const uint32_t pixelType = flags & 0xff;
    switch (pixelType) {
        case 0x10: layout = {10, 2, false}; return linear == 10;
        case 0x13: layout = {9, 2, false}; return linear == 9;
        case 0x12:
        case 0x15: layout = {1, 4, false}; return linear == 1;
        case 0x19:
        case 0x20:
        case 0x24:
        case 0x36:
        case 0x37:
        case 0x38: {
            layout = {linear, pixelType == 0x24 || pixelType == 0x38 ? 16u : 8u, true};
            if (flags & lumio::kZudPvrLumaChroma) return linear == 14 && pixelType != 0x20;
            if (pixelType == 0x24) return linear == 8;
            if (pixelType == 0x20) return linear == 6;
            return linear == 6 || linear == 8;
        }
        default: return false;
    }
}

// The telemetry records of one container's upload: its begin and end, and one a level (a cube's with
// the side it went to).
struct ZudUploadMetrics {
    lumio::Stage3DMetric begin;
    lumio::Stage3DMetric level;
    lumio::Stage3DMetric end;
    bool withSide;
};
constexpr ZudUploadMetrics kTextureUploadMetrics{lumio::Stage3DMetric::Texture3D_beginFullUpload,
                                                 lumio::Stage3DMetric::Texture3D_upload,
                                                 lumio::Stage3DMetric::Texture3D_endFullUpload, false};
constexpr ZudUploadMetrics kCubeUploadMetrics{lumio::Stage3DMetric::CubeTexture3D_beginFullUpload,
                                              lumio::Stage3DMetric::CubeTexture3D_upload,
                                              lumio::Stage3DMetric::CubeTexture3D_endFullUpload, true};

void writeZudUploadMark(const lumio::TextureResourceBase& texture, lumio::Stage3DMetric metric) {
    lumio::writeStage3DMetric(texture.owner()->telemetry(), metric, [&](lumio::MetricRecord& r) { r.id(&texture); });
}

// Uploads every present level of the parsed output's face into the texture (side `side` of a cube),
// each with its record; `setLevel` names the level before each upload. kTooManyLevels when the output
// has more levels than the texture.
template <typename SetLevel>
int32_t uploadZudLevels(lumio::TextureResourceBase& texture, const ZudReader& reader, int32_t face, uint32_t side,
                        uint32_t levelCount, const ZudLevelLayout& layout, const ZudUploadMetrics& metrics,
                        SetLevel setLevel) {
    uint32_t width = 1u << reader.log2Width(), height = 1u << reader.log2Height();
    const auto outputLevels = static_cast<uint32_t>(reader.levelCount());
    const bool uploadSwitch = texture.owner()->behaviour().textureUploadSwitch;
    for (uint32_t level = 0; level < outputLevels; ++level) {
        if (level > levelCount || (level == levelCount && uploadSwitch)) return Outcome::kTooManyLevels;
        if (!reader.levelAbsent(static_cast<int32_t>(level))) {
            setLevel(level);
            lumio::TextureUploadSource source;
            source.data = reader.levelData(static_cast<int32_t>(level), face);
            source.rowBytes = layout.rowBytes(width);
            source.sourceFormat = layout.sourceFormat;
            source.width = std::max(1u, width);
            source.height = std::max(1u, height);
            (void)texture.uploadFromMemory(source, false);
            lumio::writeTextureLevelUploadRecord(texture, metrics.level, source, level, metrics.withSide, side);
        }
        width /= 2;
        height /= 2;
    }
    return Outcome::kDone;
}

int32_t uploadZudContainer(lumio::TextureResource& texture, ZudReader& reader) {
    const uint32_t width = 1u << reader.log2Width(), height = 1u << reader.log2Height();
    const uint32_t flags = zudOutputFlags(reader);
    if (width != texture.width() || height != texture.height()) return Outcome::kSizeMismatch;
    ZudLevelLayout layout;
    if ((flags & lumio::kZudPvrCubeMap) || !zudLevelLayout(texture, flags, layout)) {
        return Outcome::kFormatRefused;
    }
    texture.prepareForWrite();
    texture.touch();
    writeZudUploadMark(texture, kTextureUploadMetrics.begin);
    const auto levelCount = static_cast<uint32_t>(std::bit_width(texture.width() | texture.height()));
    const int32_t outcome = uploadZudLevels(texture, reader, 0, 0, levelCount, layout, kTextureUploadMetrics,
                                            [&](uint32_t level) { texture.uploadLevel = level; });
    if (outcome == Outcome::kDone) writeZudUploadMark(texture, kTextureUploadMetrics.end);
    return outcome;
}

int32_t uploadZudContainer(lumio::CubeTextureResource& texture, ZudReader& reader) {
    const uint32_t width = 1u << reader.log2Width(), height = 1u << reader.log2Height();
    const uint32_t flags = zudOutputFlags(reader);
    if (height != width) return Outcome::kNotSquare;
    if (width != texture.width()) return Outcome::kSizeMismatch;
    ZudLevelLayout layout;
    if (!(flags & lumio::kZudPvrCubeMap) || !zudLevelLayout(texture, flags, layout)) {
        return Outcome::kFormatRefused;
    }
    texture.prepareForWrite();
    texture.touch();
    writeZudUploadMark(texture, kCubeUploadMetrics.begin);
    const auto levelCount = static_cast<uint32_t>(std::bit_width(texture.width()));
    // The container's faces in order go to the cube's sides 1, 0, 3, 2, 5, 4.
    constexpr uint32_t kSideOfFace[6] = {1, 0, 3, 2, 5, 4};
    for (int32_t face = 0; face < 6; ++face) {
        const uint32_t side = kSideOfFace[face];
        const int32_t outcome =
            uploadZudLevels(texture, reader, face, side, levelCount, layout, kCubeUploadMetrics, [&](uint32_t level) {
                texture.uploadLevel = level;
                texture.uploadFace = side;
            });
        if (outcome != Outcome::kDone) return outcome;
    }
    writeZudUploadMark(texture, kCubeUploadMetrics.end);
    return Outcome::kDone;
}

// A container read and uploaded: at the call, or (asynchronously) parsed on the texture's worker
// thread from a copy of its bytes and uploaded at the frame step that reports it. The parse reads only
// the copy and the texture's state taken at the call; the texture itself is written on the main thread.
template <typename Resource>
class ZudContainerUpload final : public AsyncUploadParse {
public:
    ZudContainerUpload(Resource& texture, const lumio::ZudReaderOwner& owner, const uint8_t* container,
                       uint64_t containerBytes, uint8_t version, bool cube)
        : texture_(texture), owner_(owner), version_(version), state_(zudTextureState(texture, cube)),
          container_(container), containerBytes_(containerBytes) {}

    // Makes the container the upload's own copy, for a parse after the call.
    void keepCopy() {
        copy_.assign(container_, container_ + containerBytes_);
        container_ = copy_.data();
    }

    int32_t parseOnWorker() override {
        reader_ = std::make_unique<ZudReader>(owner_, container_, containerBytes_, state_.readModeCheck);
        parsed_ = readZudContainer(state_, *reader_, container_, containerBytes_, version_, choice_);
        return parsed_;
    }

    int32_t uploadParsed() override {
        if (texture_.owner() == nullptr) return Outcome::kDisposed;
        choice_.applyTo(texture_);
        return parsed_ == Outcome::kDone ? uploadZudContainer(texture_, *reader_) : parsed_;
    }

private:
    Resource& texture_;
    const lumio::ZudReaderOwner owner_;
    const uint8_t version_;
    const ZudTextureState state_;
    const uint8_t* container_;
    const uint64_t containerBytes_;
    std::vector<uint8_t> copy_;
    std::unique_ptr<ZudReader> reader_;
    ZudTextureChoice choice_;
    int32_t parsed_ = Outcome::kFailed;
};

// What the reader of a container uploaded into `core` works with: the context's version ceiling, and
// the player's worker pool for a packed set's images and streams (a VM without a player decodes them
// on the reading thread; the output is the same either way).
lumio::ZudReaderOwner zudReaderOwnerFor(MethodEnv* env, const lumio::Context3DCore& core) {
    lumio::ZudReaderOwner owner;
    owner.lmvVersionCeiling = core.lmvVersionCeiling();
    lumio::CorePlayer* player = static_cast<lumio::PlayerVmCore&>(*env->core()).owner().player();
    if (player != nullptr) owner.workers = &player->globals().workerPool();
    return owner;
}

// The native of both kinds: the checks, then the container read and uploaded with its refusal raised,
// or (asynchronously) a copy handed to the texture's worker, the outcome reported at a frame step.
template <typename Object>
void uploadCompressedTexture(MethodEnv* env, Object& self, Atom data, uint32_t offset, bool async) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    if (bytes == nullptr) lumio::native::checkNull(toplevel, nullptr, "data");
    auto* texture = self.resource();
    if (texture == nullptr) return;
    self.stopAsyncWork();
    lumio::ToplevelStage3DErrors errors(toplevel);
    lumio::Context3DCore* core = texture->owner();
    if (core == nullptr) errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::ObjectDisposedEarlierCall);
    uint8_t version = 0;
    const uint64_t containerBytes = checkZudContainer(toplevel, *bytes, offset, core->lmvVersionCeiling(), version);
    const lumio::ZudReaderOwner owner = zudReaderOwnerFor(env, *core);
    constexpr bool kCube = std::is_same_v<Object, TextureCube3DObject>;
    using Resource = std::remove_pointer_t<decltype(texture)>;
    auto upload = std::make_unique<ZudContainerUpload<Resource>>(*texture, owner, bytes->array().data() + offset,
                                                                containerBytes, version, kCube);
    if (async) {
        upload->keepCopy();
        return self.startAsyncParse(*texture, std::move(upload));
    }
    (void)upload->parseOnWorker();
    const int32_t outcome = upload->uploadParsed();
    if (outcome != Outcome::kDone)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, *Outcome::errorIdOf(outcome));
}

}  // namespace

void Texture_uploadCompressedTextureFromByteArray(MethodEnv* env, Texture3DObject* self, Atom data, uint32_t offset,
                                                  bool async) {
    uploadCompressedTexture(env, *self, data, offset, async);
}

void CubeTexture_uploadCompressedTextureFromByteArray(MethodEnv* env, TextureCube3DObject* self, Atom data,
                                                      uint32_t offset, bool async) {
    uploadCompressedTexture(env, *self, data, offset, async);
}

}  // namespace vexcore
