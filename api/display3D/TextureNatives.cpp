// The natives of lumio.display3D.textures: the uploads from byte arrays and BitmapData, checked
// against the texture's level before the back end sees the pixels (the asynchronous ones copy their
// source for a worker thread), and dispose.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "api_glue.h"
#include "api/display3D/AsyncTextureUpload.h"
#include "api/display3D/Stage3DBitmapPixels.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display3D/Texture3DObject.h"
#include "api/display3D/TextureCube3DObject.h"
#include "api/display3D/TextureRectangle3DObject.h"
#include "api/display3D/TextureUploadRecords.h"
#include "player/vm/NativeBinding.h"
#include "render/stage3d/Context3DCore.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::Stage3DErrorTarget;

// Formats whose texels come from block-compressed data.
bool isCompressedTextureFormat(uint32_t format) { return format == 6 || format == 8 || format == 12 || format == 13; }

// The source format of a texture's byte uploads: compressed formats take bgra rows.
uint32_t byteUploadSourceFormat(uint32_t declaredFormat) {
    return isCompressedTextureFormat(declaredFormat) ? 1 : declaredFormat;
}

// A mip level below the level count, or equal to it while the older upload behaviour is on.
bool textureMipLevelValid(const lumio::Context3DCore& core, uint32_t levelCount, uint32_t mipLevel) {
    return mipLevel < levelCount || (mipLevel == levelCount && !core.behaviour().textureUploadSwitch);
}

// The telemetry record of an upload into the level (and side) the resource was prepared for.
void writeTextureUploadRecord(const lumio::TextureResource& texture, const lumio::TextureUploadSource& source) {
    lumio::writeTextureLevelUploadRecord(texture, lumio::Stage3DMetric::Texture3D_upload, source, texture.uploadLevel,
                                         false, 0);
}
void writeTextureUploadRecord(const lumio::CubeTextureResource& texture, const lumio::TextureUploadSource& source) {
    lumio::writeTextureLevelUploadRecord(texture, lumio::Stage3DMetric::CubeTexture3D_upload, source,
                                         texture.uploadLevel, true, texture.uploadFace);
}
void writeTextureUploadRecord(const lumio::RectangleTextureResource& texture, const lumio::TextureUploadSource& source) {
    lumio::writeRectangleUploadRecord(texture, source);
}

// The record of an asynchronous upload into a texture of the kind, written when its outcome is read.
template <typename Resource>
void writeAsyncUploadRecord(const lumio::TextureResourceBase& texture, const lumio::TextureUploadSource& source) {
    writeTextureUploadRecord(static_cast<const Resource&>(texture), source);
}

// Writes a source into the level (and side) `prepareLevel` sets on the resource just before the
// pixels go, then its record; a refused upload in newer content raises 3675 (older content passes
// silently).
template <typename Resource, typename PrepareLevel>
void uploadTextureSource(Toplevel& toplevel, Resource& texture, const lumio::TextureUploadSource& source,
                         PrepareLevel prepareLevel) {
    texture.prepareForWrite();
    texture.touch();
    prepareLevel();
    const bool uploaded = texture.uploadFromMemory(source, false);
    writeTextureUploadRecord(texture, source);
    if (!uploaded && texture.owner()->behaviour().readModeCheck) {
        lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::ArgumentError,
                                                     PlayerError::TextureFormatMismatch);
    }
}

// A byte-array upload once the level's size is known: the bytes after the offset must cover the
// level in the texture's pixel format (3669).
template <typename Resource, typename PrepareLevel>
void uploadTextureBytes(Toplevel& toplevel, Resource& texture, ByteArrayObject& bytes, uint32_t offset,
                        uint32_t levelWidth, uint32_t levelHeight, PrepareLevel prepareLevel) {
    const uint32_t sourceFormat = byteUploadSourceFormat(texture.declaredFormat());
    const uint32_t bytesPerPixel = lumio::textureFormatInfo(sourceFormat).bytesPerBlock;
    const uint64_t needed = uint64_t{bytesPerPixel} * levelWidth * levelHeight;
    lumio::TextureUploadSource source;
    source.data = lumio::byteArrayRange(toplevel, bytes, offset, needed);
    source.rowBytes = bytesPerPixel * levelWidth;
    source.sourceFormat = sourceFormat;
    source.width = levelWidth;
    source.height = levelHeight;
    uploadTextureSource(toplevel, texture, source, prepareLevel);
}

// A BitmapData upload: its pixels as bgra rows at their own size (a size that does not fit the
// level makes the back end refuse); a BitmapData without pixels raises 2015.
template <typename Resource, typename PrepareLevel>
void uploadTextureBitmap(Toplevel& toplevel, Resource& texture, Atom bitmap, PrepareLevel prepareLevel) {
    Stage3DBitmapPixels pixels;
    if (!readStage3DBitmapPixels(bitmap, pixels)) {
        lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::ArgumentError,
                                                     PlayerError::InvalidBitmapData);
    }
    lumio::TextureUploadSource source;
    source.data = pixels.rows;
    source.rowBytes = pixels.rowBytes;
    source.sourceFormat = 1;
    source.width = pixels.width;
    source.height = pixels.height;
    uploadTextureSource(toplevel, texture, source, prepareLevel);
}

// The checks before an upload: a null source (2007 naming it), a disposed texture (no effect), a
// compressed format refused under the older behaviour (3675), a disposed context (3694). Answers the
// resource, or null.
template <typename Object>
auto* checkTextureUpload(Toplevel& toplevel, Object& self, bool sourceIsNull, const char* sourceName) {
    if (sourceIsNull) lumio::native::checkNull(toplevel, nullptr, sourceName);
    auto* texture = self.resource();
    if (texture == nullptr) return texture;
    lumio::ToplevelStage3DErrors errors(toplevel);
    lumio::Context3DCore* core = texture->owner();
    if (core != nullptr && isCompressedTextureFormat(texture->storageFormat()) && !core->behaviour().readModeCheck) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureFormatMismatch);
    }
    // A running asynchronous upload ends first.
    self.stopAsyncWork();
    if (core == nullptr) errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::ObjectDisposedEarlierCall);
    return texture;
}

// The level of a Texture a script names: 3674 past the last level.
void checkTextureLevel(Toplevel& toplevel, const lumio::TextureResource& texture, uint32_t miplevel) {
    const uint32_t levelCount = static_cast<uint32_t>(std::bit_width(texture.width() | texture.height()));
    if (!textureMipLevelValid(*texture.owner(), levelCount, miplevel)) {
        lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::ArgumentError,
                                                     PlayerError::MiplevelTooLarge);
    }
}

// The side and level of a CubeTexture a script names: 3673 for a side past 5, 3674 past the last level.
void checkCubeSideAndLevel(Toplevel& toplevel, const lumio::CubeTextureResource& texture, uint32_t side,
                           uint32_t miplevel) {
    lumio::ToplevelStage3DErrors errors(toplevel);
    if (side > 5) errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::CubeSide05);
    const uint32_t levelCount = static_cast<uint32_t>(std::bit_width(texture.width()));
    if (!textureMipLevelValid(*texture.owner(), levelCount, miplevel)) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::MiplevelTooLarge);
    }
}

// The checks of the asynchronous forms: mip level 0 only (3791, before anything else), then those of
// every upload.
template <typename Object>
auto* checkAsyncUpload(Toplevel& toplevel, Object& self, uint32_t miplevel, bool sourceIsNull, const char* sourceName) {
    lumio::ToplevelStage3DErrors errors(toplevel);
    if (miplevel != 0)
        errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::AsynchronousUploadAvailableMiplevel);
    return checkTextureUpload(toplevel, self, sourceIsNull, sourceName);
}

// The layout of rows of the texture's full size at `bytesPerPixel`.
lumio::TextureUploadSource asyncUploadLayout(uint32_t sourceFormat, uint32_t bytesPerPixel, uint32_t width,
                                             uint32_t height) {
    lumio::TextureUploadSource layout;
    layout.rowBytes = bytesPerPixel * width;
    layout.sourceFormat = sourceFormat;
    layout.width = width;
    layout.height = height;
    return layout;
}

// A copy of a byte array's bytes from the offset, checked to cover the level (3669).
std::vector<uint8_t> copyAsyncUploadBytes(Toplevel& toplevel, ByteArrayObject& bytes, uint32_t offset, uint64_t needed) {
    const uint8_t* data = lumio::byteArrayRange(toplevel, bytes, offset, needed);
    return std::vector<uint8_t>(data, data + needed);
}

// Starts the upload of a copy of a BitmapData's pixels (bgra rows); a BitmapData without pixels ends
// the upload at once, reported with ErrorEvent 2015.
template <typename Resource>
void startAsyncBitmapUpload(TextureBase3DObject& self, Resource& texture, Atom source) {
    Stage3DBitmapPixels pixels;
    if (!readStage3DBitmapPixels(source, pixels)) return self.endAsyncUploadAtOnce(AsyncTextureUpload::kInvalidBitmap);
    // The worker takes a copy in tight rows: the bitmap may change before it runs.
    const size_t rowBytes = size_t{4} * pixels.width;
    std::vector<uint8_t> rows(rowBytes * pixels.height);
    for (uint32_t y = 0; y < pixels.height; ++y) {
        std::memcpy(rows.data() + y * rowBytes, pixels.rows + size_t{y} * pixels.rowBytes, rowBytes);
    }
    self.startAsyncUpload(texture, std::move(rows), asyncUploadLayout(1, 4, pixels.width, pixels.height),
                          &writeAsyncUploadRecord<Resource>);
}

}  // namespace

void TextureBase_dispose(MethodEnv* /*env*/, TextureBase3DObject* self) { self->disposeTexture(); }

void Texture_uploadFromBitmapData(MethodEnv* env, Texture3DObject* self, Atom source, uint32_t miplevel) {
    Toplevel& toplevel = *env->toplevel();
    lumio::TextureResource* texture = checkTextureUpload(toplevel, *self, isNullOrUndefinedAtom(source), "source");
    if (texture == nullptr) return;
    checkTextureLevel(toplevel, *texture, miplevel);
    uploadTextureBitmap(toplevel, *texture, source, [&] { texture->uploadLevel = miplevel; });
}

void Texture_uploadFromByteArray(MethodEnv* env, Texture3DObject* self, Atom data, uint32_t byteArrayOffset,
                                 uint32_t miplevel) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::TextureResource* texture = checkTextureUpload(toplevel, *self, bytes == nullptr, "data");
    if (texture == nullptr) return;
    checkTextureLevel(toplevel, *texture, miplevel);
    const uint32_t levelWidth = std::max(1u, texture->width() >> std::min(miplevel, 31u));
    const uint32_t levelHeight = std::max(1u, texture->height() >> std::min(miplevel, 31u));
    uploadTextureBytes(toplevel, *texture, *bytes, byteArrayOffset, levelWidth, levelHeight,
                       [&] { texture->uploadLevel = miplevel; });
}

void CubeTexture_uploadFromBitmapData(MethodEnv* env, TextureCube3DObject* self, Atom source, uint32_t side,
                                      uint32_t miplevel) {
    Toplevel& toplevel = *env->toplevel();
    lumio::CubeTextureResource* texture = checkTextureUpload(toplevel, *self, isNullOrUndefinedAtom(source), "source");
    if (texture == nullptr) return;
    checkCubeSideAndLevel(toplevel, *texture, side, miplevel);
    uploadTextureBitmap(toplevel, *texture, source, [&] {
        texture->uploadLevel = miplevel;
        texture->uploadFace = side;
    });
}

void CubeTexture_uploadFromByteArray(MethodEnv* env, TextureCube3DObject* self, Atom data, uint32_t byteArrayOffset,
                                     uint32_t side, uint32_t miplevel) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::CubeTextureResource* texture = checkTextureUpload(toplevel, *self, bytes == nullptr, "data");
    if (texture == nullptr) return;
    checkCubeSideAndLevel(toplevel, *texture, side, miplevel);
    // A cube's level size has no lower bound of 1.
    const uint32_t levelSize = texture->width() >> std::min(miplevel, 31u);
    uploadTextureBytes(toplevel, *texture, *bytes, byteArrayOffset, levelSize, levelSize, [&] {
        texture->uploadLevel = miplevel;
        texture->uploadFace = side;
    });
}

void RectangleTexture_uploadFromBitmapData(MethodEnv* env, TextureRectangle3DObject* self, Atom source) {
    Toplevel& toplevel = *env->toplevel();
    lumio::RectangleTextureResource* texture =
        checkTextureUpload(toplevel, *self, isNullOrUndefinedAtom(source), "source");
    if (texture == nullptr) return;
    uploadTextureBitmap(toplevel, *texture, source, [] {});
}

void RectangleTexture_uploadFromByteArray(MethodEnv* env, TextureRectangle3DObject* self, Atom data,
                                          uint32_t byteArrayOffset) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::RectangleTextureResource* texture = checkTextureUpload(toplevel, *self, bytes == nullptr, "data");
    if (texture == nullptr) return;
    uploadTextureBytes(toplevel, *texture, *bytes, byteArrayOffset, texture->width(), texture->height(), [] {});
}

// ---- Asynchronous uploads -------------------------------------------------------------------------------

void Texture_uploadFromBitmapDataAsync(MethodEnv* env, Texture3DObject* self, Atom source, uint32_t miplevel) {
    Toplevel& toplevel = *env->toplevel();
    lumio::TextureResource* texture = checkAsyncUpload(toplevel, *self, miplevel, isNullOrUndefinedAtom(source), "source");
    if (texture == nullptr) return;
    texture->uploadLevel = 0;
    startAsyncBitmapUpload(*self, *texture, source);
}

void Texture_uploadFromByteArrayAsync(MethodEnv* env, Texture3DObject* self, Atom data, uint32_t byteArrayOffset,
                                      uint32_t miplevel) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::TextureResource* texture = checkAsyncUpload(toplevel, *self, miplevel, bytes == nullptr, "data");
    if (texture == nullptr) return;
    const uint32_t format = byteUploadSourceFormat(texture->declaredFormat());
    const uint32_t bytesPerPixel = lumio::textureFormatInfo(format).bytesPerBlock;
    const uint32_t width = std::max(1u, texture->width()), height = std::max(1u, texture->height());
    std::vector<uint8_t> rows =
        copyAsyncUploadBytes(toplevel, *bytes, byteArrayOffset, uint64_t{bytesPerPixel} * width * height);
    texture->uploadLevel = 0;
    self->startAsyncUpload(*texture, std::move(rows), asyncUploadLayout(format, bytesPerPixel, width, height),
                           &writeAsyncUploadRecord<lumio::TextureResource>);
}

void RectangleTexture_uploadFromBitmapDataAsync(MethodEnv* env, TextureRectangle3DObject* self, Atom source) {
    Toplevel& toplevel = *env->toplevel();
    lumio::RectangleTextureResource* texture =
        checkAsyncUpload(toplevel, *self, 0, isNullOrUndefinedAtom(source), "source");
    if (texture == nullptr) return;
    startAsyncBitmapUpload(*self, *texture, source);
}

void RectangleTexture_uploadFromByteArrayAsync(MethodEnv* env, TextureRectangle3DObject* self, Atom data,
                                               uint32_t byteArrayOffset) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::RectangleTextureResource* texture = checkAsyncUpload(toplevel, *self, 0, bytes == nullptr, "data");
    if (texture == nullptr) return;
    const uint32_t format = texture->declaredFormat();
    const uint32_t bytesPerPixel = lumio::textureFormatInfo(format).bytesPerBlock;
    std::vector<uint8_t> rows = copyAsyncUploadBytes(toplevel, *bytes, byteArrayOffset,
                                                     uint64_t{bytesPerPixel} * texture->width() * texture->height());
    self->startAsyncUpload(*texture, std::move(rows),
                           asyncUploadLayout(format, bytesPerPixel, texture->width(), texture->height()),
                           &writeAsyncUploadRecord<lumio::RectangleTextureResource>);
}

}  // namespace vexcore
