/*
 * Opens a font file held in memory and turns its glyphs into edges, point lists or coverage
 * bitmaps. open builds a source, a face on it and a scaler on the face, and the destructor takes
 * them down in reverse. drawGlyph and glyphOutline share walkOutline, each with a visitor of its
 * own that converts the points and closes the contours. Outlines and coverage land in path_ and
 * coverage_, which the next call of the same kind overwrites, so one object serves one glyph at a
 * time.
 */
#include "player/movie/fonts/EmbeddedFontOutlines.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "display/drawing/EdgeBuilder.h"
#include "base/geom/QuadCurve.h"
#include "player/movie/fonts/FontData.h"
#include "text/classic/FontHash.h"
#include "text/classic/GlyphOutline.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/MemoryFontSource.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio {

namespace {

// Outlines are loaded at 1024 pixels to the em, y flipped (fonts run y up, movies y down).
constexpr int32_t kOutlineScale = 1024 << 16;
// The scaler's outline mode that cuts cubic curves into quadratic ones.
constexpr uint32_t kQuadraticOutlines = 1;
constexpr uintptr_t kEmbeddedFontIdentifier = 0x4654;

// A 16.16 outline coordinate as twips: ((v >> 8) · 20 + 128) >> 8.
int32_t outlineTwips(int32_t v) { return static_cast<int32_t>(((int64_t{v} >> 8) * 20 + 128) >> 8); }

}  // namespace

// The allocator is kept by reference and used again in the destructor, so it must outlive the
// object.
EmbeddedFontOutlines::EmbeddedFontOutlines(fonts::FontAllocator& allocator) : allocator_(allocator) {}

std::unique_ptr<EmbeddedFontOutlines> EmbeddedFontOutlines::openCharacterFont(fonts::FontAllocator& allocator,
                                                                               const FontData& font) {
    // Two bytes at least, so that the search for the name's end has a byte to look at.
    if (!font.embedded || font.glyphData == nullptr || font.glyphLength < 2) return nullptr;
    // The flags byte, then the name up to its terminating zero, then the font file.
    const uint8_t* at = font.glyphData + 1;
    const uint8_t* end = font.glyphData + font.glyphLength;
    const auto* zero = static_cast<const uint8_t*>(std::memchr(at, 0, static_cast<size_t>(end - at)));
    // A zero in the last byte leaves no font file behind it. With a one-letter name the flags, the
    // letter and the zero fill bytes 0 to 2 and the file starts at byte 3.
    if (zero == nullptr || zero + 1 >= end) return nullptr;
    return open(allocator, zero + 1, static_cast<size_t>(end - (zero + 1)));
}

std::unique_ptr<EmbeddedFontOutlines> EmbeddedFontOutlines::open(fonts::FontAllocator& allocator, const uint8_t* bytes,
                                                                 size_t length, uint32_t faceIndex) {
    // The constructor is private, out of reach of make_unique. From here on an early return
    // destroys the half-built object, and the destructor frees just the parts that were made.
    std::unique_ptr<EmbeddedFontOutlines> outlines(new EmbeddedFontOutlines(allocator));
    fonts::FontStatus status = 0;
    uint32_t faces = 0;
    outlines->source_ = fonts::MemoryFontSource::create(allocator, &status, bytes, length, kEmbeddedFontIdentifier, &faces);
    if (outlines->source_ == nullptr || status != 0) return nullptr;
    outlines->face_ = fonts::createFace(allocator, &status, outlines->source_, faceIndex, nullptr);
    if (outlines->face_ == nullptr || status != 0) return nullptr;
    outlines->scaler_ = fonts::GlyphScaler::create(allocator, &status, *outlines->face_, allocator, 1, 0);
    if (outlines->scaler_ == nullptr || status != 0) return nullptr;
    // Set once, before an outline is loaded, because both visitors take lines and quadratic curves
    // but have no cubic form.
    outlines->scaler_->setOutlineMode(&status, kQuadraticOutlines);
    if (status != 0) return nullptr;
    outlines->path_ = std::make_unique<fonts::GlyphPath>();
    outlines->coverage_ = std::make_unique<fonts::GlyphBitmapResult>();
    // A collection's faces share the file: the index tells their glyph images apart (a file's only
    // face keeps the file's hash).
    constexpr uint32_t kFaceIndexMix = 0x9E3779B1;
    // Index 0 makes the product 0 and leaves the hash as it is; index 1 mixes in 0x9E3779B1 and
    // index 2 the product wrapped to 32 bits, 0x3C6EF362.
    outlines->dataHash_ = classic::fontDataHash(std::span<const uint8_t>(bytes, length)) ^ (faceIndex * kFaceIndexMix);
    return outlines;
}

EmbeddedFontOutlines::~EmbeddedFontOutlines() {
    // The buffers inside the two results go back to the allocator while the structs still exist;
    // the unique_ptrs delete the structs after this body. Both are null when open failed early.
    if (path_) allocator_.release(path_->data);
    if (coverage_) allocator_.release(coverage_->pixels);
    if (scaler_ != nullptr) fonts::GlyphScaler::destroy(scaler_);
    if (face_ != nullptr) fonts::destroyFace(face_);
    if (source_ != nullptr) source_->release();
}

uint16_t EmbeddedFontOutlines::glyphIndex(uint32_t code) {
    fonts::FontStatus status = 0;
    const uint16_t glyph = fonts::glyphForCode(&status, *face_, code);
    // Glyph 0 is by convention the font's picture for a missing character, so it counts as no
    // glyph and callers have one value to test.
    return status != 0 || glyph == 0 ? kMissingGlyph : glyph;
}

// The path is a flat run of integers, a segment kind followed by its points as x, y pairs: a move
// or line takes 3 integers, a quadratic 5. The engine runs once, before the first visitor call, so
// on false the visitor has seen nothing.
template <typename Visitor>
bool EmbeddedFontOutlines::walkOutline(uint32_t glyph, int32_t yScale, Visitor& visitor) {
    fonts::FontStatus status = 0;
    fonts::GlyphTransform transform;
    transform.a = kOutlineScale;
    transform.d = yScale;
    scaler_->glyphOutline(&status, glyph, transform, *path_);
    if (status != 0) return false;
    const int32_t* at = path_->data;
    const int32_t* end = path_->data + path_->intCount;
    while (at < end) {
        const auto kind = static_cast<fonts::SegmentKind>(*at++);
        const int points = kind == fonts::SegmentKind::Quadratic ? 2 : kind == fonts::SegmentKind::Cubic ? 3 : 1;
        // A segment cut short ends the walk before its points are read; the contour so far is
        // still closed and the result is true.
        if (end - at < points * 2) break;
        switch (kind) {
            case fonts::SegmentKind::Move:
                // The old contour is closed while the visitor still holds its start point. The
                // first move also lands here, so close must bear being called with nothing open.
                visitor.close();
                visitor.move(at);
                break;
            case fonts::SegmentKind::Line:
                visitor.line(at);
                break;
            case fonts::SegmentKind::Quadratic:
                visitor.quad(at, at + 2);
                break;
            case fonts::SegmentKind::Cubic:
                // The quadratic outline mode leaves none; a stray one is drawn by its chord.
                visitor.line(at + 4);
                break;
        }
        at += points * 2;
    }
    visitor.close();
    return true;
}

bool EmbeddedFontOutlines::drawGlyph(uint32_t glyph, const MATRIX& matrix, EdgeBuilder& builder) {
    struct EdgeVisitor {
        EdgeVisitor(const MATRIX& m, EdgeBuilder& b) : matrix(m), builder(b) {}
        const MATRIX& matrix;
        EdgeBuilder& builder;
        SPOINT start, current;
        bool open = false;

        // Converted to whole twips first, then put through the matrix: 512.0 in 16.16 becomes
        // 10240 twips, half of kEmTwips.
        SPOINT point(const int32_t* p) const { return matrix.transformPoint({outlineTwips(p[0]), outlineTwips(p[1])}); }
        void close() {
            // Start and end are compared after the transform, so a contour that already meets
            // itself gets no zero-length edge.
            if (open && !(current == start)) builder.addCurve(curveFromLine(current, start));
            open = false;
        }
        void move(const int32_t* p) {
            start = current = point(p);
            open = true;
        }
        void line(const int32_t* p) {
            const SPOINT to = point(p);
            builder.addCurve(curveFromLine(current, to));
            current = to;
        }
        void quad(const int32_t* c, const int32_t* p) {
            const SPOINT control = point(c), to = point(p);
            builder.addCurve(makeCurve(current, control, to));
            current = to;
        }
    } visitor(matrix, builder);
    // The negative scale turns the font's upward y into the movie's downward y before the matrix
    // applies.
    return walkOutline(glyph, -kOutlineScale, visitor);
}

const fonts::GlyphBitmapResult* EmbeddedFontOutlines::glyphCoverage(uint32_t glyph,
                                                                   const fonts::GlyphTransform& transform) {
    fonts::FontStatus status = 0;
    scaler_->glyphBitmap(&status, glyph, transform, *coverage_);
    return status == 0 ? coverage_.get() : nullptr;
}

bool EmbeddedFontOutlines::glyphOutline(uint32_t glyph, classic::GlyphOutline& out) {
    // Emptied first, since cover takes an empty point list as the sign of the first point and
    // contourCount only grows.
    out = {};
    struct OutlineVisitor {
        explicit OutlineVisitor(classic::GlyphOutline& o) : out(o) {}
        classic::GlyphOutline& out;
        float startX = 0, startY = 0;

        static float unit(int32_t v) { return static_cast<float>(v) * (1.0f / 65536); }
        // Must run before its point is added, or the box would start from 0 instead of the first
        // point. Control points count too, so the box can be larger than the curve.
        void cover(float x, float y) {
            if (out.points.empty()) {
                out.xmin = out.xmax = x;
                out.ymin = out.ymax = y;
            }
            out.xmin = std::min(out.xmin, x);
            out.xmax = std::max(out.xmax, x);
            out.ymin = std::min(out.ymin, y);
            out.ymax = std::max(out.ymax, y);
        }
        // Each contour is closed by a line back to its start, as the edges close it.
        void close() {
            if (out.points.empty()) return;
            const classic::OutlinePoint& last = out.points.back();
            if (last.x != startX || last.y != startY) out.points.push_back({classic::OutlineCommand::LineTo, startX, startY});
        }
        void move(const int32_t* p) {
            const float x = unit(p[0]), y = unit(p[1]);
            cover(x, y);
            out.points.push_back({classic::OutlineCommand::MoveTo, x, y});
            startX = x;
            startY = y;
            ++out.contourCount;
        }
        void line(const int32_t* p) {
            const float x = unit(p[0]), y = unit(p[1]);
            cover(x, y);
            out.points.push_back({classic::OutlineCommand::LineTo, x, y});
        }
        void quad(const int32_t* c, const int32_t* p) {
            const float cx = unit(c[0]), cy = unit(c[1]), x = unit(p[0]), y = unit(p[1]);
            cover(cx, cy);
            cover(x, y);
            out.points.push_back({classic::OutlineCommand::QuadTo, x, y, cx, cy});
        }
    } visitor(out);
    if (!walkOutline(glyph, kOutlineScale, visitor)) return false;
    out.emSize = 1024;
    out.characterCode = glyph;
    // A glyph without contours, such as a space, gives false here although the engine succeeded,
    // where drawGlyph gives true. A lone move is refused as well, having one point.
    return out.contourCount > 0 && out.points.size() >= 2;
}

}  // namespace lumio
