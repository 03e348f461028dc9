#include "render/stage3d/gles/TextureGL.h"

#include "render/stage3d/TextureUploadConversion.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/GLContextGuard.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace lumio {

namespace {

Context3DGL* textureContextOf(const Context3DResource& resource) { return static_cast<Context3DGL*>(resource.owner()); }

// A guard for a texture operation, unless the caller already holds one.
void openTextureGuard(std::optional<GLContextGuard>& guard, Context3DGL& context, bool alreadyGuarded) {
    if (!alreadyGuarded) guard.emplace(context.host(), guardkind::kStage3DResource, &context, guardkind::kStage3DDraw, &context);
}

[[nodiscard]] bool textureGuardFailed(const std::optional<GLContextGuard>& guard) { return guard && guard->failed(); }

bool isBlockTextureFormat(uint32_t format) { return textureFormatInfo(format).blockSize == 4; }
uint32_t canonicalTextureFormat(uint32_t format) { return textureFormatInfo(format).linearFormat; }

// Pixels ready for GL: either the caller's bytes or a staging buffer.
struct StagedTexturePixels {
    std::unique_ptr<uint8_t[]> owned;
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;
};

// Turns an upload source into the level's GL bytes for a texture of `glFormat`: rows made tight
// (flipped, cut or padded with zeros to the level size), BGRA swapped to RGBA for RGBA textures,
// other formats converted, and 4444 pixels rotated from ARGB to GL's RGBA nibble order.
bool stageTexturePixels(const TextureResourceBase& texture, const TextureUploadSource& source, uint32_t levelWidth,
                        uint32_t levelHeight, const GLTextureFormat& glFormat, StagedTexturePixels& out) {
    if (isBlockTextureFormat(source.sourceFormat)) {
        out.data = source.data;
        out.bytes = glCompressedLevelBytes(glFormat.internalFormat, levelWidth, levelHeight);
        return out.bytes != 0;
    }
    const uint32_t sourceCanonical = canonicalTextureFormat(source.sourceFormat);
    const uint32_t textureCanonical = canonicalTextureFormat(texture.storageFormat());
    const uint32_t bytesPerPixel = textureFormatInfo(source.sourceFormat).bytesPerBlock;
    if (bytesPerPixel == 0) return false;
    const bool rgbaTexture = textureCanonical == 1 && glFormat.format != kGLBgraExt;
    const bool swap = sourceCanonical == 1 && rgbaTexture;
    uint32_t rowBytes = bytesPerPixel * levelWidth;
    const bool usable = !swap && source.width == levelWidth && source.height == levelHeight && !source.flipRows &&
                        source.rowBytes == rowBytes;
    const uint8_t* pixels = source.data;
    if (!usable) {
        // Only what the source does not cover is zeroed: a whole level is written row by row once.
        out.owned = std::make_unique_for_overwrite<uint8_t[]>(std::size_t{rowBytes} * levelHeight);
        const uint32_t rows = std::min(source.height, levelHeight);
        const uint32_t columns = std::min(source.width, levelWidth);
        for (uint32_t y = 0; y < rows; ++y) {
            const uint32_t sourceRow = source.flipRows ? source.height - 1 - y : y;
            copyRows(source.data + std::size_t{sourceRow} * source.rowBytes, bytesPerPixel, source.rowBytes, rowBytes,
                     columns, 1, levelWidth - columns, 0, out.owned.get() + std::size_t{y} * rowBytes, swap);
        }
        std::memset(out.owned.get() + std::size_t{rows} * rowBytes, 0, std::size_t{levelHeight - rows} * rowBytes);
        pixels = out.owned.get();
    }
    uint32_t rows = levelHeight;
    if (sourceCanonical != textureCanonical) {
        // Only block encoding is worth the background workers (asking for them starts the pool).
        const Context3DGL* context = textureContextOf(texture);
        BackgroundThreadManager* workers = context != nullptr && isBlockTextureFormat(texture.storageFormat())
                                               ? context->host().backgroundWorkers()
                                               : nullptr;
        std::unique_ptr<uint8_t[]> converted = convertForUpload(texture, pixels, source.sourceFormat, rowBytes, levelWidth,
                                                                levelHeight, texture.storageFormat(), rowBytes, workers);
        if (converted == nullptr) return false;
        out.owned = std::move(converted);
        pixels = out.owned.get();
        if (isBlockTextureFormat(texture.storageFormat())) rows = (levelHeight + 3) / 4;
        // Packed sources widen to BGRA; an RGBA texture takes the bytes as RGBA.
        if (rgbaTexture) {
            for (uint32_t at = 0; at + 3 < rowBytes * levelHeight; at += 4) std::swap(out.owned[at], out.owned[at + 2]);
        }
    }
    out.bytes = rowBytes * rows;
    if (textureCanonical == 10) {
        if (out.owned == nullptr) {
            out.owned = std::make_unique<uint8_t[]>(out.bytes);
            std::memcpy(out.owned.get(), pixels, out.bytes);
        }
        for (uint32_t at = 0; at + 1 < out.bytes; at += 2) {
            const uint16_t value = static_cast<uint16_t>(out.owned[at] | out.owned[at + 1] << 8);
            const uint16_t rotated = static_cast<uint16_t>(value << 4 | value >> 12);
            out.owned[at] = static_cast<uint8_t>(rotated);
            out.owned[at + 1] = static_cast<uint8_t>(rotated >> 8);
        }
    }
    out.data = out.owned != nullptr ? out.owned.get() : pixels;
    return true;
}

// Halves 32-bit pixels: each channel of every 2x2 block averaged (sum of four, shifted by 2).
std::vector<uint8_t> halveTexturePixels(const uint8_t* pixels, uint32_t size) {
    const uint32_t half = std::max(1u, size / 2);
    std::vector<uint8_t> out(std::size_t{half} * half * 4);
    for (uint32_t y = 0; y < half; ++y) {
        for (uint32_t x = 0; x < half; ++x) {
            for (uint32_t c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (uint32_t dy = 0; dy < 2; ++dy) {
                    for (uint32_t dx = 0; dx < 2; ++dx) {
                        const uint32_t sx = std::min(size - 1, x * 2 + dx), sy = std::min(size - 1, y * 2 + dy);
                        sum += pixels[(std::size_t{sy} * size + sx) * 4 + c];
                    }
                }
                out[(std::size_t{y} * half + x) * 4 + c] = static_cast<uint8_t>(sum >> 2);
            }
        }
    }
    return out;
}

// Binds `name` on unit 0 for an upload; the shadow forgets what unit 0 held.
// Binds on unit 0 for an upload: through the context's shadow on the main thread, directly in a
// worker's own context (shadowed null), which no shadow describes.
void bindForTextureUpload(Context3DGL* shadowed, GLenum target, GLuint name) {
    GLDispatch& api = gl();
    if (shadowed == nullptr) {
        api.ActiveTexture(GL_TEXTURE0);
        api.BindTexture(target, name);
        return;
    }
    Context3DGLShadow& shadow = shadowed->shadow();
    if (shadow.activeUnit != 0) {
        api.ActiveTexture(GL_TEXTURE0);
        shadow.activeUnit = 0;
    }
    api.BindTexture(target, name);
    shadowed->forgetUnitZero();
}

// The end of an upload: unbound, and on a worker the GPU done with the writes before the outcome is
// published.
void finishTextureUpload(GLenum target, bool onWorker) {
    gl().BindTexture(target, 0);
    if (onWorker) gl().Finish();
}

GLint unpackAlignmentOf(uint32_t format) {
    const uint32_t canonical = canonicalTextureFormat(format);
    return canonical == 9 || canonical == 10 ? 2 : 4;
}

// Writes one level (or cube face) of GL storage: compressed blocks or plain pixels.
void writeTextureLevel(GLenum target, GLint level, const GLTextureFormat& format, bool compressed, uint32_t width,
                       uint32_t height, const uint8_t* data, uint32_t bytes) {
    if (compressed) {
        gl().CompressedTexImage2D(target, level, format.internalFormat, static_cast<GLsizei>(width),
                                  static_cast<GLsizei>(height), 0, static_cast<GLsizei>(bytes), data);
    } else {
        gl().TexImage2D(target, level, static_cast<GLint>(format.internalFormat), static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height), 0, format.format, format.type, data);
    }
}

// Whether a texture keeps its alpha in a texture of its own: ETC1 pairs, and on a device whose
// programs read compressed alpha from a second texture, compressed-alpha textures decoded in software
// into plain pixels (their alpha texture holds the alpha in its green, as an ETC1 alpha half does).
bool splitsAlpha(const TextureResourceBase& texture) {
    if (canonicalTextureFormat(texture.storageFormat()) == 8) return compressedKindSplitsAlpha(texture.compressedKind());
    const Context3DGL* context = textureContextOf(texture);
    const bool decoded = canonicalTextureFormat(texture.declaredFormat()) == 8 && !isBlockTextureFormat(texture.storageFormat());
    return decoded && context != nullptr && compressedKindSplitsAlpha(context->device().compressedFormats);
}

// A compressed-alpha texture decoded in software keeps an alpha texture of plain pixels, which the
// booking of its block format does not hold (an ETC1 pair's alpha blocks are in it): it is booked
// beside the texture, at the plain format's bytes of every face.
void bookDecodedAlphaTexture(TextureResourceBase& texture, uint32_t side, uint32_t height, uint32_t faces) {
    if (!splitsAlpha(texture) || isBlockTextureFormat(texture.storageFormat())) return;
    texture.bookSecondTexture(faces * Context3DCore::textureBytes(side, height, 1, false));
}

// The pixels of a level's alpha texture: the blocks after the colour's `bytes`, or for plain 4-byte
// pixels a copy whose green is their alpha (kept in `scratch`).
const uint8_t* alphaHalfOf(bool compressed, const uint8_t* data, uint32_t bytes, uint32_t width, uint32_t height,
                           std::vector<uint8_t>& scratch) {
    if (compressed) return data + bytes;
    scratch.assign(data, data + std::size_t{width} * height * 4);
    for (std::size_t at = 0; at < scratch.size(); at += 4) scratch[at + 1] = scratch[at + 3];
    return scratch.data();
}

// The GL formats of a texture: the table's row, or a block format from its payload kind (which a
// block texture without one takes from the device's DXT support).
GLTextureFormat chooseTextureFormat(TextureResourceBase& texture, const Context3DGL& context) {
    const uint32_t format = texture.storageFormat();
    // bgra pixels go to GL as they are where the device keeps BGRA textures.
    if (format == 1 && context.device().bgraTextures) return {kGLBgraExt, kGLBgraExt, GL_UNSIGNED_BYTE};
    if (!isBlockTextureFormat(format)) return glTextureFormatOf(format, context.device().apiMajor);
    const bool alpha = canonicalTextureFormat(format) == 8;
    const uint32_t formats = context.device().compressedFormats;
    if (texture.compressedKind() == 0) {
        if (!alpha && (formats & 0x01) != 0) texture.setCompressedKind(0x01);
        if (alpha && (formats & 0x10) != 0) texture.setCompressedKind(0x10);
    }
    return {glCompressedFormatOf(format, texture.compressedKind()), 0, 0};
}

// Defines every level from `size` down to 1x1 of the bound texture (each face of a cube).
void defineTextureLevels(GLenum target, const GLTextureFormat& format, bool compressed, uint32_t width, uint32_t height) {
    std::vector<uint8_t> zeros;
    if (compressed) zeros.assign(glCompressedLevelBytes(format.internalFormat, width, height), 0);
    const uint32_t levels = mipLevelCount(width, height, 0);
    const uint32_t faces = target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t w = std::max(1u, width >> level), h = std::max(1u, height >> level);
        const uint32_t bytes = compressed ? glCompressedLevelBytes(format.internalFormat, w, h) : 0;
        for (uint32_t face = 0; face < faces; ++face) {
            const GLenum faceTarget = faces == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
            writeTextureLevel(faceTarget, static_cast<GLint>(level), format, compressed, w, h,
                              compressed ? zeros.data() : nullptr, bytes);
        }
    }
}

// A streaming texture samples from its first complete level on (ES 3; ES 2 samples the whole chain).
void applyStreamingBase(const TextureResourceBase& texture, const Context3DGL& context, GLenum target) {
    if (texture.streamingLevels() == 0 || texture.streamingBase() < 0 || context.device().apiMajor < 3) return;
    gl().TexParameteri(target, GL_TEXTURE_BASE_LEVEL, texture.streamingBase());
}

// Writes a level of a 2D texture into its colour texture and, for a two-texture layout, the alpha
// half (the blocks after the colour's `bytes`) into its alpha texture, each bound on unit 0 in turn.
void writeTextureLevelPair(const TextureResourceBase& texture, Context3DGL* shadowed, GLuint colour, GLuint alpha,
                           GLint level, const GLTextureFormat& format, uint32_t width, uint32_t height,
                           const uint8_t* data, uint32_t bytes) {
    const bool compressed = isBlockTextureFormat(texture.storageFormat());
    const Context3DGL* context = textureContextOf(texture);
    std::vector<uint8_t> scratch;
    for (const GLuint name : {colour, alpha}) {
        if (name == 0) continue;
        bindForTextureUpload(shadowed, GL_TEXTURE_2D, name);
        writeTextureLevel(GL_TEXTURE_2D, level, format, compressed, width, height,
                          name == colour ? data : alphaHalfOf(compressed, data, bytes, width, height, scratch), bytes);
        if (context != nullptr) applyStreamingBase(texture, *context, GL_TEXTURE_2D);
    }
}

// Deletes one texture name of a record (when GL calls may be made), forgets it in the context's state
// shadow and zeroes it.
void deleteTextureName(Context3DGL* context, bool mayIssueGLCalls, GLuint& name) {
    if (name == 0) return;
    if (mayIssueGLCalls) gl().DeleteTextures(1, &name);
    if (context != nullptr) context->shadow().forgetTextureName(name);
    name = 0;
}

}  // namespace

GLenum glCompressedFormatOf(uint32_t format, uint32_t compressedKind) {
    const uint32_t canonical = canonicalTextureFormat(format);
    const bool srgb = format == 12 || format == 13;
    const uint32_t kind = compressedKind & (canonical == 8 ? 0xF0u : 0x0Fu);
    if ((kind & 0x01) != 0) return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    if ((kind & 0x04) != 0) return GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG;
    if ((kind & 0x10) != 0) return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    if ((kind & 0x40) != 0) return GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG;
    if ((kind & 0x22) != 0) return GL_ETC1_RGB8_OES;
    if ((kind & 0x08) != 0) return srgb ? GL_COMPRESSED_SRGB8_ETC2 : GL_COMPRESSED_RGB8_ETC2;
    if ((kind & 0x80) != 0) return srgb ? GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC : GL_COMPRESSED_RGBA8_ETC2_EAC;
    return 0;
}

uint32_t glCompressedLevelBytes(GLenum internalFormat, uint32_t width, uint32_t height) {
    const bool pvrtc = internalFormat == GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG ||
                       internalFormat == GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG;
    const uint32_t least = pvrtc ? 2 : 1;
    const bool sixteen = internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT ||
                         internalFormat == GL_COMPRESSED_RGBA8_ETC2_EAC ||
                         internalFormat == GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC;
    if (internalFormat == 0) return 0;
    // Block formats with a partial block at the edge still store it whole.
    const uint32_t across = std::max(least, (width + 3) / 4), down = std::max(least, (height + 3) / 4);
    return across * down * (sixteen ? 16 : 8);
}

GLTextureRecord* glTextureRecordOf(TextureResourceBase* texture) {
    if (texture == nullptr) return nullptr;
    switch (texture->kind()) {
        case ResourceKind::Texture: return static_cast<TextureGL*>(texture);
        case ResourceKind::CubeTexture: return static_cast<CubeTextureGL*>(texture);
        case ResourceKind::RectangleTexture: return static_cast<RectangleTextureGL*>(texture);
        case ResourceKind::VideoTexture: return static_cast<VideoTextureGL*>(texture);
        default: return nullptr;
    }
}

void GLTextureRecord::releaseName(Context3DGL* context, bool mayIssueGLCalls) {
    for (GLuint* name : {&name_, &alphaName_}) deleteTextureName(context, mayIssueGLCalls, *name);
    sampledName_ = 0;
    sampledAlphaName_ = 0;
    samplerKnown = false;
}


// ---- 2D textures ----------------------------------------------------------------------------------

TextureGL::TextureGL(Context3DGL* owner, uint32_t width, uint32_t height, uint32_t format, bool optimizeForRenderToTexture,
                     uint32_t streamingLevels)
    : TextureResource(owner, width, height, format, optimizeForRenderToTexture, streamingLevels),
      GLTextureRecord(GL_TEXTURE_2D) {}

TextureGL::~TextureGL() { release(); }

void TextureGL::orphan() {
    release();
    TextureResource::orphan();
}

void TextureGL::release() {
    Context3DGL* context = textureContextOf(*this);
    if (name_ != 0 && context != nullptr) {
        GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
        deleteBaseLevelTextures(context, !guard.failed());
        releaseName(context, !guard.failed());
    }
    baseLevelNames_.fill(0);
    baseLevelAlphaNames_.fill(0);
    name_ = 0;
    alphaName_ = 0;
}

bool TextureGL::keepsBaseLevelTextures() const {
    const Context3DGL* context = textureContextOf(*this);
    return streamingLevels() > 0 && context != nullptr && context->device().apiMajor < 3;
}

void TextureGL::deleteBaseLevelTextures(Context3DGL* context, bool mayIssueGLCalls) {
    for (auto* names : {&baseLevelNames_, &baseLevelAlphaNames_}) {
        for (GLuint& name : *names) deleteTextureName(context, mayIssueGLCalls, name);
    }
    sampledName_ = 0;
    sampledAlphaName_ = 0;
}

void TextureGL::selectSampledTexture(Context3DGL& context) {
    const int32_t base = streamingBase();
    if (!keepsBaseLevelTextures() || base < 0) return;
    const GLuint before = sampledName(), alphaBefore = sampledAlphaName();
    if (base == 0) {
        // The whole chain is there: the texture itself serves from now on.
        deleteBaseLevelTextures(&context, true);
    } else if (static_cast<uint32_t>(base) < baseLevelNames_.size()) {
        sampledName_ = baseLevelNames_[static_cast<uint32_t>(base)];
        sampledAlphaName_ = baseLevelAlphaNames_[static_cast<uint32_t>(base)];
    }
    if (sampledName() != before) {
        context.shadow().forgetTextureName(before);
        context.shadow().forgetTextureName(alphaBefore);
        samplerKnown = false;
    }
}

bool TextureGL::ensureCreated(bool, bool alreadyGuarded) {
    if (name_ != 0) return true;
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr || !fitsDevice()) return false;
    glFormat_ = chooseTextureFormat(*this, *context);
    if (glFormat_.internalFormat == 0) return false;
    resetLevels();
    samplerKnown = false;
    mipmapsDirty = false;
    std::optional<GLContextGuard> guard;
    openTextureGuard(guard, *context, alreadyGuarded);
    if (textureGuardFailed(guard)) return false;
    return createStorage();
}

bool TextureGL::createStorage() {
    Context3DGL& context = *textureContextOf(*this);
    GLDispatch& api = gl();
    while (api.GetError() != GL_NO_ERROR) {
    }
    const bool compressed = isBlockTextureFormat(storageFormat());
    const bool alpha = splitsAlpha(*this);
    // A chain from `width` x `height` down, in a new texture and (with split alpha) its alpha texture.
    const auto defineChain = [&](GLuint& colourName, GLuint& alphaName, uint32_t width, uint32_t height) {
        for (GLuint* name : {&colourName, &alphaName}) {
            if (name == &alphaName && !alpha) break;
            if (*name == 0) api.GenTextures(1, name);
            bindForTextureUpload(&context, GL_TEXTURE_2D, *name);
            defineTextureLevels(GL_TEXTURE_2D, glFormat_, compressed, width, height);
        }
    };
    defineChain(name_, alphaName_, width_, height_);
    if (name_ == 0 || (alpha && alphaName_ == 0)) {
        releaseName(&context, true);
        return false;
    }
    if (keepsBaseLevelTextures()) {
        const uint32_t levels = std::min<uint32_t>(mipLevelCount(width_, height_, 0), baseLevelNames_.size());
        for (uint32_t k = 1; k < levels; ++k) {
            defineChain(baseLevelNames_[k], baseLevelAlphaNames_[k], std::max(1u, width_ >> k),
                        std::max(1u, height_ >> k));
        }
    }
    api.BindTexture(GL_TEXTURE_2D, 0);
    if (api.GetError() == GL_NO_ERROR) {
        bookDecodedAlphaTexture(*this, width_, height_, 1);
        return true;
    }
    deleteBaseLevelTextures(&context, true);
    releaseName(&context, true);
    return false;
}

bool TextureGL::uploadFromMemory(const TextureUploadSource& source, bool alreadyGuarded) {
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr || !ensureCreated(false, alreadyGuarded) || !isValid()) return false;
    std::optional<GLContextGuard> guard;
    openTextureGuard(guard, *context, alreadyGuarded);
    if (textureGuardFailed(guard)) return false;
    return writeCurrentLevel(source, context);
}

bool TextureGL::prepareWorkerUpload() {
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr || !ensureCreated(false, false) || !isValid()) return false;
    // Choosing the sampled texture can delete the base-level textures, a GL call on this thread.
    std::optional<GLContextGuard> guard;
    if (keepsBaseLevelTextures()) openTextureGuard(guard, *context, false);
    if (textureGuardFailed(guard)) return false;
    levelUploaded();
    selectSampledTexture(*context);
    samplerKnown = false;
    mipmapsDirty = false;
    touch();
    return true;
}

bool TextureGL::uploadOnWorker(const TextureUploadSource& source) { return name_ != 0 && writeCurrentLevel(source, nullptr); }

bool TextureGL::writeCurrentLevel(const TextureUploadSource& source, Context3DGL* shadowed) {
    const uint32_t level = uploadLevel;
    if (level >= 32 || ((width_ >> level) == 0 && (height_ >> level) == 0)) return false;
    const uint32_t levelWidth = std::max(1u, width_ >> level), levelHeight = std::max(1u, height_ >> level);
    StagedTexturePixels staged;
    if (!stageTexturePixels(*this, source, levelWidth, levelHeight, glFormat_, staged)) return false;
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentOf(storageFormat()));
    // The level's bookkeeping on the main thread (a worker's upload had it from prepareWorkerUpload).
    if (shadowed != nullptr) levelUploaded();
    writeTextureLevelPair(*this, shadowed, name_, alphaName_, static_cast<GLint>(level), glFormat_, levelWidth,
                          levelHeight, staged.data, staged.bytes);
    if (keepsBaseLevelTextures()) {
        // The level lands in every chain that starts at or above it and is still to be sampled: those
        // up to the streaming base (the base only moves down).
        const int32_t base = streamingBase();
        const uint32_t reach = base >= 1 && static_cast<uint32_t>(base) <= streamingLevels() ? static_cast<uint32_t>(base)
                                                                                          : streamingLevels();
        for (uint32_t k = 1; k <= std::min(level, reach) && k < baseLevelNames_.size(); ++k) {
            if (baseLevelNames_[k] == 0) continue;
            writeTextureLevelPair(*this, shadowed, baseLevelNames_[k], baseLevelAlphaNames_[k],
                                  static_cast<GLint>(level - k), glFormat_, levelWidth, levelHeight, staged.data,
                                  staged.bytes);
        }
        if (shadowed != nullptr) selectSampledTexture(*shadowed);
    }
    finishTextureUpload(GL_TEXTURE_2D, shadowed == nullptr);
    if (shadowed != nullptr) {
        samplerKnown = false;
        mipmapsDirty = false;
        touch();
    }
    return true;
}

// ---- Cube textures --------------------------------------------------------------------------------

CubeTextureGL::CubeTextureGL(Context3DGL* owner, uint32_t size, uint32_t format, bool optimizeForRenderToTexture,
                             uint32_t streamingLevels)
    : CubeTextureResource(owner, size, format, optimizeForRenderToTexture, streamingLevels),
      GLTextureRecord(GL_TEXTURE_CUBE_MAP) {}

CubeTextureGL::~CubeTextureGL() { release(); }

void CubeTextureGL::orphan() {
    release();
    CubeTextureResource::orphan();
}

void CubeTextureGL::release() {
    Context3DGL* context = textureContextOf(*this);
    if (name_ != 0 && context != nullptr) {
        GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
        releaseName(context, !guard.failed());
    }
    name_ = 0;
}

bool CubeTextureGL::ensureCreated(bool, bool) {
    if (name_ != 0) return true;
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr || !fitsDevice()) return false;
    glFormat_ = chooseTextureFormat(*this, *context);
    if (glFormat_.internalFormat == 0) return false;
    resetLevels();
    samplerKnown = false;
    facesDirty = 0;
    // The device's cube limit halves the size; the script keeps seeing the size it asked for.
    levelsDropped_ = 0;
    while ((width_ >> levelsDropped_) > static_cast<uint32_t>(std::max(1, context->device().maxCubeTextureSize))) {
        ++levelsDropped_;
    }
    GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
    if (guard.failed()) return false;
    return createStorage();
}

bool CubeTextureGL::createStorage() {
    Context3DGL& context = *textureContextOf(*this);
    GLDispatch& api = gl();
    while (api.GetError() != GL_NO_ERROR) {
    }
    api.GenTextures(1, &name_);
    if (name_ == 0) return false;
    const bool alpha = splitsAlpha(*this);
    if (alpha) api.GenTextures(1, &alphaName_);
    if (alpha && alphaName_ == 0) {
        releaseName(&context, true);
        return false;
    }
    const uint32_t stored = width_ >> levelsDropped_;
    for (const GLuint name : {name_, alphaName_}) {
        if (name == 0) continue;
        bindForTextureUpload(&context, GL_TEXTURE_CUBE_MAP, name);
        defineTextureLevels(GL_TEXTURE_CUBE_MAP, glFormat_, isBlockTextureFormat(storageFormat()), stored, stored);
    }
    api.BindTexture(GL_TEXTURE_CUBE_MAP, 0);
    if (api.GetError() == GL_NO_ERROR) {
        bookDecodedAlphaTexture(*this, width_, width_, 6);
        return true;
    }
    releaseName(&context, true);
    return false;
}

bool CubeTextureGL::uploadFromMemory(const TextureUploadSource& source, bool) {
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr || !ensureCreated(false, false) || !isValid()) return false;
    const uint32_t level = uploadLevel;
    const uint32_t size = level < 32 ? width_ >> level : 0;
    if (size == 0 || uploadFace > 5) return false;
    const bool compressed = isBlockTextureFormat(storageFormat());
    StagedTexturePixels staged;
    if (!stageTexturePixels(*this, source, size, size, glFormat_, staged)) return false;

    // Where the level lands in the reduced chain: compressed levels shift down by the halvings
    // (those above the chain are dropped), plain levels are halved to fit and keep their number.
    GLint glLevel = static_cast<GLint>(level);
    uint32_t glSize = size;
    std::vector<uint8_t> halved;
    const uint8_t* data = staged.data;
    uint32_t bytes = staged.bytes;
    if (levelsDropped_ > 0) {
        if (compressed) {
            if (level < levelsDropped_) {
                levelUploaded();
                return true;
            }
            glLevel = static_cast<GLint>(level - levelsDropped_);
        } else {
            if ((size >> levelsDropped_) == 0 || textureFormatInfo(storageFormat()).bytesPerBlock != 4) {
                levelUploaded();
                return true;
            }
            halved.assign(data, data + bytes);
            for (uint32_t step = 0; step < levelsDropped_; ++step) {
                halved = halveTexturePixels(halved.data(), glSize);
                glSize /= 2;
            }
            data = halved.data();
            bytes = static_cast<uint32_t>(halved.size());
        }
    }

    GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
    if (guard.failed()) return false;
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentOf(storageFormat()));
    levelUploaded();
    // The alpha half goes to the alpha texture.
    std::vector<uint8_t> scratch;
    for (const GLuint name : {name_, alphaName_}) {
        if (name == 0) continue;
        bindForTextureUpload(context, GL_TEXTURE_CUBE_MAP, name);
        writeTextureLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + uploadFace, glLevel, glFormat_, compressed, glSize, glSize,
                          name == name_ ? data : alphaHalfOf(compressed, data, bytes, glSize, glSize, scratch), bytes);
        gl().TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl().TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        applyStreamingBase(*this, *context, GL_TEXTURE_CUBE_MAP);
    }
    gl().BindTexture(GL_TEXTURE_CUBE_MAP, 0);
    samplerKnown = false;
    facesDirty = 0;
    touch();
    return true;
}

// ---- Rectangle textures ---------------------------------------------------------------------------

RectangleTextureGL::RectangleTextureGL(Context3DGL* owner, uint32_t width, uint32_t height, uint32_t format,
                                       bool optimizeForRenderToTexture)
    : RectangleTextureResource(owner, width, height, format, optimizeForRenderToTexture), GLTextureRecord(GL_TEXTURE_2D) {}

RectangleTextureGL::~RectangleTextureGL() { release(); }

void RectangleTextureGL::orphan() {
    release();
    RectangleTextureResource::orphan();
}

void RectangleTextureGL::release() {
    Context3DGL* context = textureContextOf(*this);
    if (name_ != 0 && context != nullptr) {
        GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
        releaseName(context, !guard.failed());
    }
    name_ = 0;
}

bool RectangleTextureGL::ensureCreated(bool, bool alreadyGuarded) {
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr || !fitsDevice()) return false;
    if (name_ != 0) return true;
    glFormat_ = chooseTextureFormat(*this, *context);
    if (glFormat_.internalFormat == 0) return false;
    samplerKnown = false;
    std::optional<GLContextGuard> guard;
    openTextureGuard(guard, *context, alreadyGuarded);
    if (textureGuardFailed(guard)) return false;
    GLDispatch& api = gl();
    while (api.GetError() != GL_NO_ERROR) {
    }
    api.GenTextures(1, &name_);
    if (name_ == 0) return false;
    bindForTextureUpload(context, GL_TEXTURE_2D, name_);
    writeTextureLevel(GL_TEXTURE_2D, 0, glFormat_, false, width_, height_, nullptr, 0);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.BindTexture(GL_TEXTURE_2D, 0);
    if (api.GetError() == GL_NO_ERROR) return true;
    releaseName(context, true);
    return false;
}

bool RectangleTextureGL::uploadFromMemory(const TextureUploadSource& source, bool alreadyGuarded) {
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr || width_ == 0 || height_ == 0 || isBlockTextureFormat(storageFormat())) return false;
    if (!ensureCreated(false, alreadyGuarded)) return false;
    std::optional<GLContextGuard> guard;
    openTextureGuard(guard, *context, alreadyGuarded);
    if (textureGuardFailed(guard)) return false;
    if (!writePixels(source, context)) return false;
    samplerKnown = false;
    notUploaded = false;
    touch();
    return true;
}

bool RectangleTextureGL::prepareWorkerUpload() {
    if (textureContextOf(*this) == nullptr || width_ == 0 || height_ == 0 || isBlockTextureFormat(storageFormat())) {
        return false;
    }
    if (!ensureCreated(false, false)) return false;
    samplerKnown = false;
    notUploaded = false;
    touch();
    return true;
}

bool RectangleTextureGL::uploadOnWorker(const TextureUploadSource& source) {
    return name_ != 0 && writePixels(source, nullptr);
}

bool RectangleTextureGL::writePixels(const TextureUploadSource& source, Context3DGL* shadowed) {
    StagedTexturePixels staged;
    if (!stageTexturePixels(*this, source, width_, height_, glFormat_, staged)) return false;
    bindForTextureUpload(shadowed, GL_TEXTURE_2D, name_);
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentOf(storageFormat()));
    writeTextureLevel(GL_TEXTURE_2D, 0, glFormat_, false, width_, height_, staged.data, staged.bytes);
    finishTextureUpload(GL_TEXTURE_2D, shadowed == nullptr);
    return true;
}

// ---- Video textures --------------------------------------------------------------------------------

VideoTextureGL::VideoTextureGL(Context3DGL* owner) : VideoTextureResource(owner), GLTextureRecord(GL_TEXTURE_2D) {}

VideoTextureGL::~VideoTextureGL() { release(); }

void VideoTextureGL::orphan() {
    release();
    VideoTextureResource::orphan();
}

void VideoTextureGL::release() {
    Context3DGL* context = textureContextOf(*this);
    if (name_ != 0 && context != nullptr) {
        GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
        releaseName(context, !guard.failed());
    }
    name_ = 0;
    frameShown_ = false;
}

bool VideoTextureGL::ensureCreated(bool, bool alreadyGuarded) {
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr) return false;
    if (name_ != 0) return true;
    glFormat_ = chooseTextureFormat(*this, *context);
    std::optional<GLContextGuard> guard;
    openTextureGuard(guard, *context, alreadyGuarded);
    if (textureGuardFailed(guard)) return false;
    gl().GenTextures(1, &name_);
    samplerKnown = false;
    return name_ != 0;
}

bool VideoTextureGL::latchFrame(bool&) {
    const std::lock_guard lock(frameLock);
    if (!framePending()) return true;
    // Runs inside the draw's guard.
    Context3DGL* context = textureContextOf(*this);
    if (context == nullptr || !ensureCreated(false, true)) return false;
    const std::vector<uint32_t>& words = pendingFramePixels();
    frameTaken();
    const TextureUploadSource source{reinterpret_cast<const uint8_t*>(words.data()), frameWidth() * 4, 1,
                                     frameWidth(), frameHeight(), false};
    StagedTexturePixels staged;
    if (words.empty() || !stageTexturePixels(*this, source, frameWidth(), frameHeight(), glFormat_, staged)) return false;
    bindForTextureUpload(context, GL_TEXTURE_2D, name_);
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A frame of the level's size replaces its pixels in place; another size makes the level anew.
    if (frameShown_ && levelWidth_ == frameWidth() && levelHeight_ == frameHeight()) {
        gl().TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(frameWidth()), static_cast<GLsizei>(frameHeight()),
                           glFormat_.format, glFormat_.type, staged.data);
    } else {
        writeTextureLevel(GL_TEXTURE_2D, 0, glFormat_, false, frameWidth(), frameHeight(), staged.data, staged.bytes);
        levelWidth_ = frameWidth();
        levelHeight_ = frameHeight();
    }
    finishTextureUpload(GL_TEXTURE_2D, false);
    samplerKnown = false;
    frameShown_ = true;
    touch();
    return true;
}

}  // namespace lumio
