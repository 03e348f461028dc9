// The natives of lumio.display3D.textures: the synchronous uploads from byte arrays, checked against
// the texture's level before the back end sees the bytes, and dispose.
#include <algorithm>
#include <bit>

#include "api_glue.h"
#include "player/stage3d/Stage3DErrors.h"
#include "player/stage3d/Texture3DObject.h"
#include "player/stage3d/TextureCube3DObject.h"
#include "player/vm/NativeBinding.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

using lumio::Stage3DErrorTarget;

// Formats whose texels come from block-compressed data; byte uploads of them carry bgra pixels.
bool isCompressedTextureFormat(uint32_t format) { return format == 6 || format == 8 || format == 12 || format == 13; }

// A mip level below the level count, or equal to it while the older upload behaviour is on.
bool textureMipLevelValid(const lumio::Context3DCore& core, uint32_t levelCount, uint32_t mipLevel) {
    return mipLevel < levelCount || (mipLevel == levelCount && !core.behaviour().textureUploadSwitch);
}

// The byte-array upload both texture kinds share once the level's size is known: `prepareLevel`
// sets the level (and side) on the resource just before the bytes go.
template <typename Resource, typename PrepareLevel>
void uploadTextureBytes(Toplevel& toplevel, Resource& texture, ByteArrayObject& bytes, uint32_t offset,
                        uint32_t levelWidth, uint32_t levelHeight, PrepareLevel prepareLevel) {
    lumio::ToplevelStage3DErrors errors(toplevel);
    const uint32_t declared = texture.declaredFormat();
    const uint32_t sourceFormat = isCompressedTextureFormat(declared) ? 1 : declared;
    const uint32_t bytesPerPixel = lumio::textureFormatInfo(sourceFormat).bytesPerBlock;
    const uint32_t length = bytes.array().length();
    if (offset >= length || length - offset < bytesPerPixel * levelWidth * levelHeight) {
        errors.raise(Stage3DErrorTarget::ErrorClass::RangeError, 3669);
    }
    texture.prepareForWrite();
    texture.touch();
    prepareLevel();
    lumio::TextureUploadSource source;
    source.data = bytes.array().data() + offset;
    source.rowBytes = bytesPerPixel * levelWidth;
    source.sourceFormat = sourceFormat;
    source.width = levelWidth;
    source.height = levelHeight;
    const bool uploaded = texture.uploadFromMemory(source, false);
    if (!uploaded && texture.owner()->behaviour().readModeCheck) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, 3675);
    }
}

// The checks before a byte-array upload: null data, a disposed texture (no effect), a compressed
// format refused under the older behaviour, a disposed context. Answers the resource, or null.
template <typename Object>
auto* checkTextureUpload(Toplevel& toplevel, Object& self, ByteArrayObject* bytes) {
    lumio::native::checkNull(toplevel, bytes, "data");
    auto* texture = self.resource();
    if (texture == nullptr) return texture;
    lumio::ToplevelStage3DErrors errors(toplevel);
    lumio::Context3DCore* core = texture->owner();
    if (core != nullptr && isCompressedTextureFormat(texture->storageFormat()) && !core->behaviour().readModeCheck) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, 3675);
    }
    if (core == nullptr) errors.raise(Stage3DErrorTarget::ErrorClass::Error, 3694);
    return texture;
}

}  // namespace

// TextureBase objects made by scripts hold no texture; the texture kinds are made by their context.
ClassClosure* TextureBase_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &TextureBase3DObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

void TextureBase_dispose(MethodEnv* /*env*/, TextureBase3DObject* self) { self->disposeTexture(); }

void Texture_uploadFromByteArray(MethodEnv* env, Texture3DObject* self, Atom data, uint32_t byteArrayOffset,
                                 uint32_t miplevel) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::TextureResource* texture = checkTextureUpload(toplevel, *self, bytes);
    if (texture == nullptr) return;
    const uint32_t levelCount = static_cast<uint32_t>(std::bit_width(texture->width() | texture->height()));
    if (!textureMipLevelValid(*texture->owner(), levelCount, miplevel)) {
        lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::ArgumentError, 3674);
    }
    const uint32_t levelWidth = std::max(1u, texture->width() >> std::min(miplevel, 31u));
    const uint32_t levelHeight = std::max(1u, texture->height() >> std::min(miplevel, 31u));
    uploadTextureBytes(toplevel, *texture, *bytes, byteArrayOffset, levelWidth, levelHeight,
                       [&] { texture->uploadLevel = miplevel; });
}

void CubeTexture_uploadFromByteArray(MethodEnv* env, TextureCube3DObject* self, Atom data, uint32_t byteArrayOffset,
                                     uint32_t side, uint32_t miplevel) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::CubeTextureResource* texture = checkTextureUpload(toplevel, *self, bytes);
    if (texture == nullptr) return;
    lumio::ToplevelStage3DErrors errors(toplevel);
    if (side > 5) errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, 3673);
    const uint32_t levelCount = static_cast<uint32_t>(std::bit_width(texture->width()));
    if (!textureMipLevelValid(*texture->owner(), levelCount, miplevel)) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, 3674);
    }
    // A cube's level size has no lower bound of 1.
    const uint32_t levelSize = texture->width() >> std::min(miplevel, 31u);
    uploadTextureBytes(toplevel, *texture, *bytes, byteArrayOffset, levelSize, levelSize, [&] {
        texture->uploadLevel = miplevel;
        texture->uploadFace = side;
    });
}

}  // namespace vexcore
