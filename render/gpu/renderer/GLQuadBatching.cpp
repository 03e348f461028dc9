// Textured quads of the renderer gathered into batches: drawTexturedQuad takes a plain bitmap quad
// into the batch (drawing the batch first when the quad's texture or state differs), flushQuadBatch
// draws the batch by one call.
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/renderer/GLRenderInterface.h"

#include <cmath>

namespace lumio {

bool GLRenderInterface::drawTexturedQuad(const GPURenderRecord& record, GPUBitmapParams& fill, float x0, float y0,
                                         float x1, float y1) {
    // A copy in an atlas page samples the page: texel (u, v) of the copy is the page's texel at the
    // copy's corner plus (u, v), so the fill's matrix moves back by the corner.
    SRECT onPage;
    if (GPUTextureSource* page = fill.textureSource != nullptr && fill.matrixIs3D == 0
                                     ? fill.textureSource->pageOf(onPage)
                                     : nullptr) {
        GPUBitmapParams pageFill = fill;
        std::array<float, 6>& m = pageFill.matrix;
        const auto u = static_cast<float>(onPage.xmin);
        const auto v = static_cast<float>(onPage.ymin);
        m[4] -= m[0] * u + m[2] * v;
        m[5] -= m[1] * u + m[3] * v;
        pageFill.textureSource = page;
        pageFill.textureMatrixCached = 0;
        return drawTexturedQuad(record, pageFill, x0, y0, x1, y1);
    }
    GPUTextureSource* source = fill.textureSource;
    constexpr uint32_t kUnbatchedTextures =
        GPUTextureFlags::kYuvOpaque | GPUTextureFlags::kYuvWithAlpha | GPUTextureFlags::kMipmapped;
    const uint32_t textureFlags = source != nullptr ? source->flags(*this) : 0;
    const bool plain = source != nullptr && !targets_.empty() && !drawingMask_ && !clipEmpty() && fill.matrixIs3D == 0 &&
                       fill.uvtCoords == 0 && fill.repeat == 0 && (textureFlags & kUnbatchedTextures) == 0;
    const std::optional<uint8_t> blend = plain ? fillBlend(record, fill, 0) : std::nullopt;
    // Blends past normal read the target, which quads of the same call may not have reached yet.
    if (!blend || *blend > 1) return IGPURenderInterface::drawTexturedQuad(record, fill, x0, y0, x1, y1);
    const ColorTransform& ct = record.colorTransform;
    GLQuadBatchStyle style;
    style.blend = *blend;
    style.screenDepth = targets_.back().screenDepth;
    if ((textureFlags & GPUTextureFlags::kSwapRedBlue) != 0) style.programFlags |= ProgramKey::kSwapRedBlue;
    if (ct.flags != 0) {
        style.transform = ct;
        style.programFlags |= ProgramKey::kColorTransform;
        if (alphaOnlyTransform(ct)) style.programFlags |= ProgramKey::kAlphaOnlyTransform;
    }
    style.texture = source;
    style.filter = fill.smooth != 0 ? 2 : 3;
    flushSolidBatch();
    // The texture is bound (and uploaded when it must be) as the plain draw binds it, once for the
    // quads of a batch: one that joins the batch finds it bound.
    const bool joins = !quadBatch_.empty() && quadBatch_.takes(style);
    if (!joins) {
        flushQuadBatch();
        if (!source->bind(*this, 0, 0, style.filter)) return false;
    }
    // The corners in world units and their texture coordinates, as the plain fill program's vertex
    // stage computes them from the fill's own coordinates.
    const MATRIX::FloatLinear l = record.matrix.linearAsFloat();
    const auto tx = static_cast<float>(record.matrix.tx);
    const auto ty = static_cast<float>(record.matrix.ty);
    const std::array<float, 16> tm = objectTextureMatrix(fill, *source);
    const std::array<float, 8> local{x0, y0, x1, y0, x0, y1, x1, y1};
    std::array<float, 8> corners{};
    std::array<float, 8> texels{};
    // A quad upright on whole device pixels has no edge inside a pixel; any other wants samples.
    const float pixel = static_cast<float>(renderScale_);
    bool onPixels = l.b == 0.0f && l.c == 0.0f;
    for (size_t at = 0; at < 8; at += 2) {
        const float x = local[at];
        const float y = local[at + 1];
        corners[at] = x * l.a + y * l.c + tx;
        corners[at + 1] = y * l.d + x * l.b + ty;
        texels[at] = tm[0] * x + tm[4] * y + tm[12];
        texels[at + 1] = tm[1] * x + tm[5] * y + tm[13];
        for (size_t k = 0; k < 2; ++k) {
            const float inPixels = corners[at + k] / pixel;
            onPixels = onPixels && std::fabs(inPixels - std::round(inPixels)) < 0.01f;
        }
    }
    if (!onPixels) noteUnshadedEdges();
    quadBatch_.addQuad(style, corners, texels);
    return true;
}

bool GLRenderInterface::beginBatchDraw(uint32_t kind, uint16_t flags, uint8_t blend, float screenDepth) {
    ProgramKey key;
    key.owner = this;
    key.kindWord = ProgramKey::makeKindWord(kind, 0);
    key.flags = flags;
    key.blend = blend;
    GLShaderProgram* program = !targets_.empty() ? programFor(key) : nullptr;
    if (program == nullptr || !prepareDraw()) return false;
    useProgram(program);
    setViewUniform();
    currentProgram_->setUniform1f("u_screenDepth", screenDepth);
    blend_.apply(blend);
    return true;
}

void GLRenderInterface::flushQuadBatch() {
    if (flushingQuads_ || quadBatch_.empty()) return;
    flushingQuads_ = true;
    const GLQuadBatchStyle& style = quadBatch_.style();
    if (beginBatchDraw(ProgramKey::kTextureBatchKind, style.programFlags, style.blend, style.screenDepth)) {
        if ((style.programFlags & ProgramKey::kColorTransform) != 0) {
            setColorTransformUniforms(style.transform, (style.programFlags & ProgramKey::kAlphaOnlyTransform) != 0);
        }
        // The texture was bound when its quads came; it is bound again for the draw.
        (void)style.texture->bind(*this, 0, 0, style.filter);
        constexpr GLsizei kStride = GLQuadBatch::kVertexFloats * sizeof(float);
        const float* vertices = quadBatch_.vertices();
        setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, kStride, vertices);
        setAttribute(ProgramLocations::kTexCoord, 2, GL_FLOAT, GL_FALSE, kStride, vertices + 2);
        gl().DrawElements(GL_TRIANGLES, quadBatch_.indexCount(), GL_UNSIGNED_SHORT, quadBatch_.indices());
        disableAttribute(ProgramLocations::kTexCoord);
        // The vertices are the batch's, cleared next: the next draw sets its own pointer again.
        attributes_[ProgramLocations::kPosition].pointer = nullptr;
    }
    quadBatch_.clear();
    flushingQuads_ = false;
}

}  // namespace lumio
