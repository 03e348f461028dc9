// Fill set-up of the renderer: the program of a draw's key, every uniform it reads, the texture
// and ramp bindings, and the texture-copy set-up.
#include "render/gpu/GPUMatrix.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/gl/ShaderSource.h"
#include "render/gpu/renderer/GLRenderInterface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace lumio {

namespace {

using Mat4 = std::array<float, 16>;  // column major

Mat4 identityMat4() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// A 2D affine matrix (x' = a·x + c·y + tx, y' = b·x + d·y + ty) as a mat4.
Mat4 affineMat4(float a, float b, float c, float d, float tx, float ty) {
    return {a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
}

// The translation is cast as it stands, with no scaling of its own, so it stays in the units the
// matrix already uses.
Mat4 matrixMat4(const MATRIX& m) {
    const MATRIX::FloatLinear l = m.linearAsFloat();
    return affineMat4(l.a, l.b, l.c, l.d, static_cast<float>(m.tx), static_cast<float>(m.ty));
}

// The affine inverse; b = c = 0 inverts by reciprocals, a singular matrix gives the identity.
GPUMatrix invertAffine(GPUMatrix m) {
    m.invert();
    return m;
}

// m1 then m2 as affine float matrices.
GPUMatrix concatAffine(const GPUMatrix& first, const GPUMatrix& then) {
    // Positions are row vectors, so the translation of the first matrix also passes through the
    // second. With a = 2, tx = 10 first and a = 3, tx = 1 second, a becomes 6 and tx becomes 10 ·
    // 3 + 1 = 31. Swapping the arguments gives a different result.
    GPUMatrix r;
    r.a = first.a * then.a + first.b * then.c;
    r.b = first.a * then.b + first.b * then.d;
    r.c = first.c * then.a + first.d * then.c;
    r.d = first.c * then.b + first.d * then.d;
    r.tx = first.tx * then.a + first.ty * then.c + then.tx;
    r.ty = first.tx * then.b + first.ty * then.d + then.ty;
    return r;
}

GPUMatrix floatMatrixOf(const std::array<float, 6>& m) { return GPUMatrix{m[0], m[1], m[2], m[3], m[4], m[5]}; }

// A texture larger than its content scales the coordinates to the content.
void scaleToContent(Mat4& m, const GPUTextureSource& source, uint32_t flags) {
    if ((flags & GPUTextureFlags::kLargerThanContent) == 0) return;
    // The half texel keeps coordinate 1 on the centre of the last content texel, so linear
    // filtering doesn't mix in texels beyond the content. With 100 content texels in a width of
    // 128, sx is 99.5 / 128, about 0.777.
    const float sx = (static_cast<float>(source.contentWidth()) - 0.5f) / static_cast<float>(source.width());
    const float sy = (static_cast<float>(source.contentHeight()) - 0.5f) / static_cast<float>(source.height());
    // Scaling the first two rows in all four columns scales the finished coordinates, translation
    // included, as if the scale were applied after the matrix.
    for (int col = 0; col < 4; ++col) {
        m[static_cast<size_t>(col * 4)] *= sx;
        m[static_cast<size_t>(col * 4 + 1)] *= sy;
    }
}

// The bitmap's unit square: the fill matrix with its columns scaled by the texture size.
GPUMatrix bitmapUnitSquare(const GPUBitmapParams& fill, const GPUTextureSource& source) {
    // Only the linear part is scaled; the translation already lies in the space the fill matrix
    // maps to. Afterwards (1, 1) lands where the bitmap's pixel (width, height) did, so the
    // inverse of the result yields coordinates from 0 to 1.
    GPUMatrix t = floatMatrixOf(fill.matrix);
    const auto w = static_cast<float>(source.width());
    const auto h = static_cast<float>(source.height());
    t.a *= w;
    t.b *= w;
    t.c *= h;
    t.d *= h;
    return t;
}

bool transformPresent(const ColorTransform& ct) { return ct.flags != 0; }

// The YUV-to-RGB matrix of a colour space, column major (columns Y, Cb, Cr).
std::array<float, 9> yuvToRgbMatrix(uint32_t flags) {
    // Video-range luma spans 219 of 255 steps, and 255 / 219 = 1.164383 stretches it to the full
    // range. It works with the offset in setupBitmap: luma 235 / 255 less 0.0625 is about 0.859,
    // and times 1.164383 gives about 1.
    const float y = (flags & GPUTextureFlags::kFullRange) != 0 ? 1.0f : 1.164383f;
    struct Coefficients {
        float rCr, gCb, gCr, bCb;
    };
    // These coefficients hold when no colour-space flag is set. The flags are tested in order, so
    // BT.709 wins if several are present.
    Coefficients k{1.596027f, -0.391762f, -0.812967f, 2.01723f};
    if ((flags & GPUTextureFlags::kBT709) != 0) {
        k = {1.792741f, -0.213249f, -0.532909f, 2.112402f};
    } else if ((flags & GPUTextureFlags::kSMPTE240M) != 0) {
        k = {1.794107f, -0.257984f, -0.542583f, 2.078705f};
    } else if ((flags & GPUTextureFlags::kFCC) != 0) {
        k = {1.59375f, -0.377792f, -0.810381f, 2.026339f};
    }
    // The shader multiplies the row vector (Y, Cb, Cr) by the matrix: column i gives output i.
    return {y, 0.0f, k.rCr, y, k.gCb, k.gCr, y, k.bCb, 0.0f};
}

}  // namespace

// Resolves the blend of a fill, or gives no value when the draw can't show, which setupFill turns
// into false. A blend that resolves to 0 is raised to 1 if the fill is translucent or its
// transform can lower alpha, since 0 would write such a colour unblended.
std::optional<uint8_t> GLRenderInterface::fillBlend(const GPURenderRecord& record, const GPURenderParams& fill,
                                                   uint8_t blendMode) {
    const ColorTransform& ct = record.colorTransform;
    const bool hasTransform = transformPresent(ct);
    const bool needsBlend =
        fill.translucent != 0 || (hasTransform && (ct.channels.alpha.multiply < 256 || ct.channels.alpha.add < 0));
    uint8_t blend = resolveBlend(&record.blendStack, blendMode);
    if (blend == 0) blend = needsBlend ? 1 : 0;
    // A multiplier of 256 stands for 1, so a sum of zero or less leaves even an opaque colour with
    // no alpha: 128 with an add of -200 gives -72. Only blend 1 drops the draw; other modes go on.
    if (hasTransform && blend == 1 && ct.channels.alpha.multiply + ct.channels.alpha.add <= 0) return std::nullopt;
    return blend;
}

// Maps object-space positions to texture coordinates by inverting the bitmap's unit square. For a
// texture 200 wide and a fill matrix with a = 20, the square is 4000 wide, so object x = 4000
// reaches 1 before the content scale is applied.
std::array<float, 16> GLRenderInterface::objectTextureMatrix(const GPUBitmapParams& fill, GPUTextureSource& source) const {
    const GPUMatrix inverse = invertAffine(bitmapUnitSquare(fill, source));
    Mat4 textureMatrix = affineMat4(inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty);
    scaleToContent(textureMatrix, source, source.flags(*this));
    return textureMatrix;
}

// Finds the program of a key in the cache, or assembles, links and stores it. A failure returns
// null and isn't stored, so the next draw with the same key tries again. The pointer returned
// belongs to the cache.
GLShaderProgram* GLRenderInterface::programFor(const ProgramKey& key) {
    if (ProgramCache::Entry* entry = programs_.find(key)) return entry->program.get();
    ShaderSource source;
    if (!assembleProgram(source, key, programOptions_)) return nullptr;
    if (programTextHook_) {
        // Trailing terminators are dropped because the texts go back through c_str(), which stops
        // at the first one; anything added behind a terminator would be lost.
        auto withoutTerminator = [](std::string text) {
            while (!text.empty() && text.back() == '\0') text.pop_back();
            return text;
        };
        std::string vertex = withoutTerminator(source.stageText(ShaderSource::kVertexStage));
        std::string fragment = withoutTerminator(source.stageText(ShaderSource::kFragmentStage));
        programTextHook_(vertex, fragment);
        source.setCompleteSource(ShaderSource::kVertexStage, vertex.c_str());
        source.setCompleteSource(ShaderSource::kFragmentStage, fragment.c_str());
    }
    std::unique_ptr<GLShaderProgram> program = source.link();
    // Linking binds the new program.
    currentProgram_ = nullptr;
    // The remembered program has been cleared before this test, so even after a failed link the
    // next useProgram binds anew instead of trusting a stale binding.
    if (!program) return nullptr;
    // The raw pointer is taken first because the insert moves ownership into the cache and leaves
    // the local pointer empty.
    GLShaderProgram* raw = program.get();
    programs_.insert(std::move(program), key, 1);
    return raw;
}

// Skips the bind when the program is already current. The uniform setters below write through
// currentProgram_, so this has to run before them, and code that binds a program elsewhere has to
// reset currentProgram_.
void GLRenderInterface::useProgram(GLShaderProgram* program) {
    if (program != currentProgram_) {
        program->use();
        currentProgram_ = program;
    }
}

// Maps world positions to clip space, with renderScale_ world units to a pixel. For a target 200
// wide and a scale of 20, x = 0 gives -1 and x = 4000 gives 4000 · 2 / 4000 - 1 = 1. It reads the
// top target, so targets_ must not be empty.
void GLRenderInterface::setViewUniform() {
    const GPURenderTarget& target = *targets_.back().target;
    const auto s = static_cast<float>(renderScale_);
    const auto w = static_cast<float>(target.width());
    const auto h = static_cast<float>(target.height());
    std::array<float, 4> view{2.0f / (w * s), 2.0f / (h * s), -1.0f, -1.0f};
    // Flipping needs both changes: the negated scale turns y around, and the offset of 1 puts y =
    // 0 at clip position 1 and the target's full height at -1.
    if (upsideDown_) {
        view[1] = -view[1];
        view[3] = 1.0f;
    }
    currentProgram_->setUniform4fv("u_viewTransform", view.data(), 1);
}

void GLRenderInterface::setModelUniforms(const MATRIX& matrix) {
    const MATRIX::FloatLinear l = matrix.linearAsFloat();
    const std::array<float, 4> model{l.a, l.b, l.c, l.d};
    const std::array<float, 4> offset{static_cast<float>(matrix.tx), static_cast<float>(matrix.ty), 0.0f, 1.0f};
    currentProgram_->setUniform4fv("u_modelTransform", model.data(), 1);
    currentProgram_->setUniform4fv("u_modelOffset", offset.data(), 1);
}

// Sends the transform as factors, where 256 means 1 and an add of 128 means 0.5. alphaOnly must
// agree with the kAlphaOnlyTransform flag of the bound program's key, because the two cases write
// different uniforms.
void GLRenderInterface::setColorTransformUniforms(const ColorTransform& ct, bool alphaOnly) {
    const auto& ch = ct.channels;
    if (alphaOnly) {
        currentProgram_->setUniform1f("u_alpha_scale", static_cast<float>(ch.alpha.multiply) / 256.0f);
        return;
    }
    std::array<float, 4> scale{1, 1, 1, 1};
    std::array<float, 4> bias{0, 0, 0, 0};
    // A transform without flags sends scale 1 and bias 0, whatever its channels hold.
    if (ct.flags != 0) {
        scale = {ch.red.multiply / 256.0f, ch.green.multiply / 256.0f, ch.blue.multiply / 256.0f,
                 ch.alpha.multiply / 256.0f};
        bias = {ch.red.add / 256.0f, ch.green.add / 256.0f, ch.blue.add / 256.0f, ch.alpha.add / 256.0f};
    }
    currentProgram_->setUniform4fv("u_ct_scale", scale.data(), 1);
    currentProgram_->setUniform4fv("u_ct_bias", bias.data(), 1);
}

void GLRenderInterface::setScale9Uniforms(const GPUScale9Record& s9, const MATRIX* mapping) {
    const std::array<float, 4> inner{static_cast<float>(s9.inner.xmin), static_cast<float>(s9.inner.ymin),
                                     static_cast<float>(s9.inner.xmax), static_cast<float>(s9.inner.ymax)};
    currentProgram_->setUniform4fv("s9_inner", inner.data(), 1);
    // The nine slice matrices are packed back to back, 144 floats, so that one call fills the
    // whole uniform array; slice i starts at float 16 · i.
    std::array<float, 16 * 9> slices{};
    for (size_t i = 0; i < 9; ++i) {
        const Mat4 m = matrixMat4(s9.slices[i]);
        std::copy(m.begin(), m.end(), slices.begin() + static_cast<ptrdiff_t>(16 * i));
    }
    currentProgram_->setUniformMatrix4fv("s9_slice", slices.data(), 9);
    const Mat4 toRoot = matrixMat4(s9.toRoot);
    const Mat4 composite = matrixMat4(s9.composite);
    currentProgram_->setUniformMatrix4fv("s9_toRoot", toRoot.data(), 1);
    currentProgram_->setUniformMatrix4fv("s9_composite", composite.data(), 1);
    // The mapping is optional and has its own key flag, so s9_mapping is written only when the
    // caller passes one.
    if (mapping != nullptr) {
        const Mat4 m = matrixMat4(*mapping);
        currentProgram_->setUniformMatrix4fv("s9_mapping", m.data(), 1);
    }
}

// Turns the line width into a GL line width for geometry kinds below 3, or into stroke uniforms
// for the others. The factor says how far the model matrix scales the width, and scaleMode chooses
// which axes count.
void GLRenderInterface::setStrokeUniforms(const GPULineParams& line, int32_t geometryKind, const MATRIX& model) {
    const MATRIX::FloatLinear l = model.linearAsFloat();
    const auto s = static_cast<float>(renderScale_);
    float factor = 0.0f;
    switch (line.scaleMode) {
        case 2: factor = l.a + l.c; break;
        case 4: factor = l.b + l.d; break;
        // This mode ignores the matrix, so the width doesn't change as the object is scaled; with
        // a render scale of 20 the factor is 1.
        case 6: factor = s * 0.05f; break;
        // For a uniform scale the formula gives that scale back: with a = d = 3 and b = c = 0 it
        // is sqrt(2 · (9 + 9)) · 0.5 = 3.
        default: factor = std::sqrt(2.0f * ((l.b + l.d) * (l.b + l.d) + (l.a + l.c) * (l.a + l.c))) * 0.5f; break;
    }
    if (geometryKind < 3) {
        // Dividing by the render scale turns world units into pixels, and a thinner line is raised
        // to one pixel. A width of 40 with factor 1 and scale 20 gives 2 pixels.
        gl().LineWidth(std::max(factor * line.width / s, 1.0f));
        return;
    }
    // The four values are the inverse of the matrix's linear part. With a = 2, d = 4 and no shear,
    // det is 8 and they are 0.5, 0, 0 and 0.25.
    const float det = l.a * l.d - l.b * l.c;
    const std::array<float, 4> normal{l.d / det, -l.b / det, -l.c / det, l.a / det};
    currentProgram_->setUniform4fv("u_normalMatrix", normal.data(), 1);
    // The floor of half the render scale is half a pixel to each side, so a thin stroke still
    // covers about one pixel in width.
    currentProgram_->setUniform1f("u_halfStrokeWidth", std::max(factor * line.width * 0.5f, s * 0.5f));
    if (geometryKind == 4) currentProgram_->setUniform1f("u_miterLimit", line.miterLimit);
}

// Prepares GL state for one fill: settles the blend, builds the key, binds the program, then
// writes transforms and colour source. The order matters, since each uniform goes to the program
// bound at that moment. False means that the set-up stopped and nothing should be drawn from it.
bool GLRenderInterface::setupFill(const GPURenderRecord& record, const GPUScale9Record* scale9, int32_t geometryKind,
                                  GPURenderParams& requested, const GPULineParams* line, uint8_t blendMode,
                                  const MATRIX* mapping) {
    if (targets_.empty()) return false;
    // An empty clip counts as success, yet no program is bound and no uniform is written.
    if (clipEmpty()) return true;
    // Edges drawn by a fill program are anti-aliased by the target's samples alone.
    noteUnshadedEdges();
    GPURenderParams* fill = &requested;
    uint8_t blend = 0;
    const ColorTransform& ct = record.colorTransform;
    bool hasTransform = transformPresent(ct);
    // Batches still pending belong to earlier draws, so they go out before this one changes
    // program, uniforms and blend.
    flushBatches();
    if (drawingMask_) {
        // Masks draw coverage with the renderer's own solid record.
        if (drawingMask_ && geometryKind >= 2) return false;
        // A mask ignores the requested fill, its blend and its colour transform. Since blend stays
        // 0, the key and the state set at the end are those of an unblended fill.
        fill = &maskFill_;
        hasTransform = false;
    } else {
        const std::optional<uint8_t> resolved = fillBlend(record, *fill, blendMode);
        if (!resolved) return false;
        blend = *resolved;
    }
    // The program key.
    ProgramKey key;
    key.owner = this;
    key.kindWord = ProgramKey::makeKindWord(static_cast<uint32_t>(fill->kind) + 1, 0);
    // Geometry kind fills the high four bits and gradient type the low four: kind 3 with gradient
    // type 2 gives 0x32.
    key.types = static_cast<uint8_t>(geometryKind << 4);
    uint32_t solidColour = fill->color;
    bool alphaOnly = false;
    GPUTextureSource* source = nullptr;
    if (fill->kind == GPUFillKind::Gradient) {
        key.types |= static_cast<uint8_t>(static_cast<GPUGradientParams*>(fill)->gradientType & 0xF);
    } else if (fill->kind == GPUFillKind::Bitmap) {
        auto* bitmap = static_cast<GPUBitmapParams*>(fill);
        source = bitmap->textureSource;
        if (source == nullptr) return false;
        if (bitmap->matrixIs3D != 0) key.flags |= ProgramKey::kProjectiveCoords;
        if (bitmap->uvtCoords != 0) key.flags |= ProgramKey::kUvtAttribute;
        if (bitmap->repeat == 1) key.flags |= ProgramKey::kShaderRepeat;
        const uint32_t f = source->flags(*this);
        if ((f & GPUTextureFlags::kSwapRedBlue) != 0) key.flags |= ProgramKey::kSwapRedBlue;
        if ((f & GPUTextureFlags::kYuvOpaque) != 0) key.flags |= ProgramKey::kYuvOpaque;
        if ((f & GPUTextureFlags::kYuvWithAlpha) != 0) key.flags |= ProgramKey::kYuvWithAlpha;
        if ((f & GPUTextureFlags::kFullRange) != 0) key.flags |= ProgramKey::kYuvFullRange;
        // Each fill kind takes the colour transform in its own place: a bitmap in the shader,
        // hence these key flags, a gradient baked into its ramp, and a solid colour right here on
        // the CPU. Applying it in a second place would transform the colour twice.
        if (hasTransform) {
            key.flags |= ProgramKey::kColorTransform;
            alphaOnly = alphaOnlyTransform(ct);
            if (alphaOnly) key.flags |= ProgramKey::kColorTransform | ProgramKey::kAlphaOnlyTransform;
        }
    } else {
        if (hasTransform) solidColour = ct.applyToColor(solidColour);
        // With blend 1 a colour without alpha leaves the target as it is, so the draw is dropped.
        // The test follows the transform because that can take the alpha away or bring it back.
        if (blend == 1 && (solidColour >> 24) == 0) return false;
    }
    if (scale9 != nullptr) key.flags |= ProgramKey::kScale9;
    if (mapping != nullptr) key.flags |= ProgramKey::kScale9Mapping;
    key.blend = blend;
    // The key must be complete by now, because a feature added to it later would leave a program
    // without the matching uniforms.
    GLShaderProgram* program = programFor(key);
    if (program == nullptr) return false;
    useProgram(program);
    // Transforms.
    setViewUniform();
    // With scale-9 the slice matrices place the vertices, so the model uniforms aren't written.
    if (scale9 == nullptr) setModelUniforms(record.matrix);
    currentProgram_->setUniform1f("u_screenDepth", targets_.back().screenDepth);
    if (scale9 != nullptr) setScale9Uniforms(*scale9, mapping);
    if (geometryKind >= 2 && line != nullptr)
        setStrokeUniforms(*line, geometryKind, strokeWidthMatrix(record.matrix, scale9, line->scaleMode));
    // Strokes and scale-9 shapes look up their fill by world position, so the set-up functions
    // join the model matrix to the fill matrix before inverting.
    const bool worldSpace = geometryKind >= 2 || scale9 != nullptr;
    // The colour source.
    if (fill->kind == GPUFillKind::Gradient) {
        if (!setupGradient(*fill, hasTransform ? &ct : nullptr, record.matrix, worldSpace)) return false;
    } else if (fill->kind == GPUFillKind::Bitmap) {
        if (!setupBitmap(*fill, record.matrix, worldSpace, hasTransform, ct, alphaOnly)) return false;
    } else {
        // The factor is 1 / 255, and the colour is premultiplied by its alpha. 0x80FF0000 gives
        // alpha 128 / 255, about 0.502, and a colour of (0.502, 0, 0, 0.502).
        const float alpha = static_cast<float>(solidColour >> 24) * 0.003921569f;
        const std::array<float, 4> colour{static_cast<float>((solidColour >> 16) & 0xff) * alpha * 0.003921569f,
                                          static_cast<float>((solidColour >> 8) & 0xff) * alpha * 0.003921569f,
                                          static_cast<float>(solidColour & 0xff) * alpha * 0.003921569f, alpha};
        currentProgram_->setUniform4fv("u_solidColor", colour.data(), 1);
    }
    // The blend is applied once nothing can fail any more, so a draw given up earlier leaves the
    // blend state alone.
    blend_.apply(blend);
    return true;
}

// Writes the bitmap's uniforms to the current program and binds its texture. The caller must have
// bound a program whose key matches the source's flags, and p.textureSource must not be null.
bool GLRenderInterface::setupBitmap(GPURenderParams& fill, const MATRIX& model, bool worldSpace, bool hasTransform,
                                    const ColorTransform& transform, bool alphaOnly) {
    auto& p = static_cast<GPUBitmapParams&>(fill);
    GPUTextureSource& source = *p.textureSource;
    const uint32_t f = source.flags(*this);
    if (hasTransform) setColorTransformUniforms(transform, alphaOnly);
    Mat4 textureMatrix = identityMat4();
    int32_t levelShift = 0;
    if (p.matrixIs3D != 0 || p.uvtCoords != 0) {
        std::copy(p.matrix3D.begin(), p.matrix3D.end(), textureMatrix.begin());
        scaleToContent(textureMatrix, source, f);
    } else {
        // Picks a mip level from the joint scale of fill and model matrix. The terms are squared,
        // so m grows with the square of the scale.
        if ((f & GPUTextureFlags::kMipmapped) != 0) {
            const MATRIX::FloatLinear ml = model.linearAsFloat();
            const float pa = p.matrix[0], pb = p.matrix[1], pc = p.matrix[2], pd = p.matrix[3];
            const float u = (pa * ml.a + pc * ml.b) * (pa * ml.a + pc * ml.b);
            const float v = (pb * ml.c + pd * ml.d) * (pb * ml.c + pd * ml.d);
            const float wv = (pa * ml.c + pc * ml.d) * (pa * ml.c + pc * ml.d);
            const float z = (pb * ml.a + pd * ml.b) * (pb * ml.a + pd * ml.b);
            const float m = std::max(u, v) + std::max(wv, z);
            int32_t bits = 0;
            std::memcpy(&bits, &m, sizeof(bits));
            // The exponent of m serves as a cheap log2: 1065353216 is the bit pattern of 1.0f, and
            // shifting by 24 rather than 23 halves the exponent, which undoes the squaring. A
            // scale of 1/4 gives m = 1/16, a difference of 4 · 2^23, and so level 2 when
            // scaleShift_ is 0.
            levelShift = (scaleShift_ * (1 << 24) + 1065353216 - (bits & 0x7fffffff)) >> 24;
        }
        if ((f & (GPUTextureFlags::kYuvOpaque | GPUTextureFlags::kYuvWithAlpha)) != 0) {
            // The offsets centre both chroma channels on zero and, for video range, move black
            // from 16 / 256 down to 0 before the matrix is applied.
            const std::array<float, 3> offset = (f & GPUTextureFlags::kFullRange) != 0
                                                    ? std::array<float, 3>{0.0f, -0.5f, -0.5f}
                                                    : std::array<float, 3>{-0.0625f, -0.5f, -0.5f};
            currentProgram_->setUniform3fv("u_yuvoffset", offset.data(), 1);
            const std::array<float, 9> toRgb = yuvToRgbMatrix(f);
            currentProgram_->setUniformMatrix3fv("u_yuvtorgb", toRgb.data(), 1);
        }
        // matrix3D doubles as the store of the object-space matrix. Nothing here compares it with
        // the fill matrix or the source's size, so whoever changes those must clear
        // textureMatrixCached.
        if (!worldSpace && p.textureMatrixCached != 0) {
            std::copy(p.matrix3D.begin(), p.matrix3D.end(), textureMatrix.begin());
        } else if (worldSpace) {
            // The bitmap's unit square carried into the world.
            const GPUMatrix inverse =
                invertAffine(concatAffine(bitmapUnitSquare(p, source), GPUMatrix::fromMATRIX(model)));
            // This result depends on the model matrix of the draw, so it isn't kept in the fill.
            textureMatrix = affineMat4(inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty);
        } else {
            textureMatrix = objectTextureMatrix(p, source);
            std::copy(textureMatrix.begin(), textureMatrix.end(), p.matrix3D.begin());
            p.textureMatrixCached = 1;
        }
    }
    currentProgram_->setUniformMatrix4fv("u_textureMatrix", textureMatrix.data(), 1);
    return source.bind(*this, 0, levelShift, p.smooth != 0 ? 2 : 3);
}

bool GLRenderInterface::setupGradient(GPURenderParams& fill, const ColorTransform* transform, const MATRIX& model,
                                      bool worldSpace) {
    auto& p = static_cast<GPUGradientParams&>(fill);
    if (p.gradientType == 2) {
        const float x = p.focalRatio;
        currentProgram_->setUniform1f("u_focal", x);
        // Computed once here instead of for each fragment; a focal ratio of 0.5 gives 0.75.
        currentProgram_->setUniform1f("u_focalDenom", 1.0f - x * x);
    }
    GPUMatrix g = floatMatrixOf(p.matrix);
    if (worldSpace) g = concatAffine(g, GPUMatrix::fromMATRIX(model));
    if (g.b == 0.0f || g.c == 0.0f) {
        if (p.gradientType == 0 && g.d == 0.0f) g.d = 1.0f;
        if (p.gradientType != 0) {
            if (g.a == 0.0f) g.a = 0.000001f;
            if (g.d == 0.0f) g.d = 0.000001f;
        }
    }
    const GPUMatrix inverse = invertAffine(g);
    const Mat4 textureMatrix = affineMat4(inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty);
    currentProgram_->setUniformMatrix4fv("u_textureMatrix", textureMatrix.data(), 1);
    GLGradientRamp& ramp = ramps_.find(p, transform);
    // The unit is chosen first because the cache binds on whichever unit is active.
    gl().ActiveTexture(GL_TEXTURE0);
    if (!ramps_.bind(ramp)) return false;
    // Spread isn't part of the ramp's key, so gradients that differ only in spread share one
    // texture. The wrap modes are therefore set again at each draw, after the bind, as they apply
    // to the bound texture.
    const GLint wrap = p.spread == 2 ? GL_MIRRORED_REPEAT : p.spread == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return true;
}

bool GLRenderInterface::drawTexture(GPUTextureSource& source, const SRECT& dest, const SRECT& r,
                                    const GPURenderRecord* record, uint8_t blendMode) {
    return drawTextureQuads(source, dest, r, record, blendMode, ProgramKey::kSingleQuadVariant);
}

bool GLRenderInterface::drawTextureBatch(GPUTextureSource& source, const SRECT& r, const GPURenderRecord* record,
                                         uint8_t blendMode) {
    // The same rectangle serves as source and destination, so texels keep their positions.
    return drawTextureQuads(source, r, r, record, blendMode, ProgramKey::kBatchedQuadsVariant);
}

// One texture copy: a single quad from r of the source to dest, or the batched quads (whose
// texture matrix also scales a texture larger than its content down to the content), or a single
// quad blended with the backdrop's copy, which replaces what lies below it.
bool GLRenderInterface::drawTextureQuads(GPUTextureSource& source, const SRECT& dest, const SRECT& r,
                                         const GPURenderRecord* record, uint8_t blendMode, uint32_t variant) {
    const bool batched = variant == ProgramKey::kBatchedQuadsVariant;
    if (targets_.empty()) return false;
    flushBatches();
    if (clipEmpty()) return true;
    bool hasTransform = false;
    bool alphaOnly = false;
    uint8_t blend = blendMode;
    // Without a record the blend mode is used as passed and no colour transform applies.
    if (record != nullptr) {
        hasTransform = transformPresent(record->colorTransform);
        alphaOnly = hasTransform && alphaOnlyTransform(record->colorTransform);
        blend = resolveBlend(&record->blendStack, blendMode);
    }
    ProgramKey key;
    key.owner = this;
    key.kindWord = ProgramKey::makeKindWord(ProgramKey::kTextureCopyKind, variant);
    key.flags = hasTransform ? (alphaOnly ? ProgramKey::kColorTransform | ProgramKey::kAlphaOnlyTransform
                                          : ProgramKey::kColorTransform)
                             : 0;
    key.blend = blend;
    GLShaderProgram* program = programFor(key);
    if (program == nullptr) return false;
    useProgram(program);
    const auto w = static_cast<float>(source.width());
    const auto h = static_cast<float>(source.height());
    Mat4 tm = identityMat4();
    // The quad's corners run from 0 to 1, and this maps them onto r. For a source 200 wide and r
    // from 50 to 150, the scale is 0.5 and the offset 0.25, so the right edge samples at 0.75.
    tm[0] = static_cast<float>(r.xmax - r.xmin) / w;
    tm[5] = static_cast<float>(r.ymax - r.ymin) / h;
    tm[12] = static_cast<float>(r.xmin) / w;
    tm[13] = static_cast<float>(r.ymin) / h;
    if (upsideDown_) {
        tm[5] = -tm[5];
        tm[13] = 1.0f - static_cast<float>(r.ymin) / h;
        // A single quad also skips the rows beyond the content. With a height of 128, 100 content
        // rows and r from 0 to 100, the offset is 1 - 28 / 128 = 0.78125, and v runs from there
        // down to 0.
        if (!batched) tm[13] -= (h - static_cast<float>(source.contentHeight())) / h;
    }
    if (batched && (source.flags(*this) & GPUTextureFlags::kLargerThanContent) != 0) {
        const float sx = (static_cast<float>(source.contentWidth()) - 0.5f) / w;
        const float sy = (static_cast<float>(source.contentHeight()) - 0.5f) / h;
        // The same scale as in scaleToContent; four products are enough because the other entries
        // of the first two rows are zero.
        tm[0] *= sx;
        tm[12] *= sx;
        tm[5] *= sy;
        tm[13] *= sy;
    }
    currentProgram_->setUniformMatrix4fv("u_textureMatrix", tm.data(), 1);
    const GPURenderTarget& target = *targets_.back().target;
    const auto wt = static_cast<float>(target.width());
    const auto ht = static_cast<float>(target.height());
    // Unlike setViewUniform this leaves renderScale_ out, so dest is measured in target pixels.
    const std::array<float, 4> view = upsideDown_ ? std::array<float, 4>{2.0f / wt, -2.0f / ht, -1.0f, 1.0f}
                                                  : std::array<float, 4>{2.0f / wt, 2.0f / ht, -1.0f, -1.0f};
    currentProgram_->setUniform4fv("u_viewTransform", view.data(), 1);
    const std::array<float, 4> model{static_cast<float>(dest.xmax - dest.xmin), 0.0f, 0.0f,
                                     static_cast<float>(dest.ymax - dest.ymin)};
    const std::array<float, 4> offset{static_cast<float>(dest.xmin), static_cast<float>(dest.ymin), 0.0f, 1.0f};
    currentProgram_->setUniform4fv("u_modelTransform", model.data(), 1);
    currentProgram_->setUniform4fv("u_modelOffset", offset.data(), 1);
    currentProgram_->setUniform1f("u_screenDepth", targets_.back().screenDepth);
    if (variant == ProgramKey::kBackdropBlendVariant) {
        const std::array<float, 2> scale = backdrop_.pixelScale();
        currentProgram_->setUniform2fv("u_backdropScale", scale.data(), 1);
        backdrop_.bind(1);
        // The shader has already mixed in the backdrop, and a GL blend on top would apply the mode
        // twice.
        blend_.apply(0);
    } else {
        blend_.apply(blend);
    }
    // hasTransform can be true only when a record was passed, so the pointer isn't null here.
    if (hasTransform) setColorTransformUniforms(record->colorTransform, alphaOnly);
    return source.bind(*this, 0, 0, 1);
}

// Sets up glyph drawing from an alpha texture with the blend current in the renderer. As in
// setupFill, an empty clip returns true with nothing bound.
bool GLRenderInterface::beginAlphaMaskDraw(const MATRIX& matrix, GPUTextureSource& source) {
    if (targets_.empty()) return false;
    flushBatches();
    if (clipEmpty()) return true;
    // Glyph quads carry their coverage in their texels; turned, their own edges want samples.
    const MATRIX::FloatLinear turn = matrix.linearAsFloat();
    if (turn.b != 0.0f || turn.c != 0.0f) noteUnshadedEdges();
    ProgramKey key;
    key.owner = this;
    key.kindWord = ProgramKey::makeKindWord(ProgramKey::kAlphaMaskTextKind, 0);
    key.blend = currentBlend_;
    GLShaderProgram* program = programFor(key);
    if (program == nullptr) return false;
    useProgram(program);
    setViewUniform();
    setModelUniforms(matrix);
    currentProgram_->setUniform1f("u_screenDepth", targets_.back().screenDepth);
    // Texel coordinates of the source into 0 to 1, sampled nearest.
    GPUBitmapParams texels;
    // The parameters are local, so the matrix that setupBitmap caches in them is dropped
    // afterwards and worked out anew for each call.
    texels.textureSource = &source;
    const ColorTransform none;
    if (!setupBitmap(texels, matrix, false, false, none, false)) return false;
    blend_.apply(currentBlend_);
    return true;
}

}  // namespace lumio
