/*
 * Turns a range of triangles into fill edges and, where a stroke builder is present, closed
 * strokes. The vertices are first mapped into the caller's scratch array; the walk then picks
 * corners from it by index, drops culled triangles and asks the fill source for a fill before the
 * sides are sent. Textured triangles go to the main targets alone, while plain ones are sent again
 * to the second targets when there is a second transform.
 */
#include "display/paths/TriangleEdges.h"

#include "base/geom/QuadCurve.h"
#include "display/paths/TriangleSpans.h"

namespace lumio {

namespace {

// Sends one triangle (device points) to a transform's builders, with the given fill.
void addTriangle(const TrianglePoints& p, RColor* fill, const EdgeTargets& targets) {
    const FloatPoint corners[3] = {{p.x0, p.y0}, {p.x1, p.y1}, {p.x2, p.y2}};
    const QuadCurve sides[3] = {curveFromFloatLine(corners[0], corners[1]), curveFromFloatLine(corners[1], corners[2]),
                                curveFromFloatLine(corners[2], corners[0])};
    if (targets.fill != nullptr) {
        // The fill is set on a copy of the builder, so the caller's style is the same for the next
        // triangle.
        FillEdgeBuilder withFill = *targets.fill;
        withFill.style.fill0 = fill;
        for (const QuadCurve& side : sides) withFill.add(side);
    }
    if (targets.stroke != nullptr) {
        targets.stroke->beginStroke(targets.lineWidth);
        // The third side ends on the first corner, which lets endStroke add a closing join instead
        // of caps unless the line flags forbid closing.
        for (const QuadCurve& side : sides) targets.stroke->addCurve(side);
        targets.stroke->endStroke();
    }
}

TrianglePoints pointsAt(const float* device, uint32_t i0, uint32_t i1, uint32_t i2) {
    return {device[2 * i0], device[2 * i0 + 1], device[2 * i1], device[2 * i1 + 1], device[2 * i2], device[2 * i2 + 1]};
}

}  // namespace

uint32_t buildTriangleEdges(const TriangleEdgeSource& source, const TriangleRange& range, const EdgeTargets& main,
                            const EdgeTargets& second, int32_t& fillId) {
    const TriangleSpans spans(source.store, range);
    const TriangleFillSource::Kind kind = source.fills.currentFill();
    const TriangleTexture texture =
        spans.texture(kind != TriangleFillSource::Kind::None, kind == TriangleFillSource::Kind::Bitmap);
    // Leaves before the scratch array is resized or a fill id is taken.
    if (texture == TriangleTexture::Refused) return 0;
    const bool textured = texture != TriangleTexture::Plain;

    // Every vertex is transformed once: with the second transform alone for a textured range that
    // has one, else with the matrix, and the second transform's copies after them.
    const uint32_t v = spans.vertexCount();
    const bool secondCopies = source.second != nullptr && !textured;
    std::vector<float>& device = source.scratch;
    // Two floats per vertex, doubled when copies follow. With v = 4 and copies the array holds 16
    // floats, and the copy of vertex 1 starts at 2 * (4 + 1) = 10.
    device.resize(static_cast<size_t>(v) * (secondCopies ? 4 : 2));
    const std::span<const float> vertices = spans.vertices();
    for (uint32_t i = 0; i < v; ++i) {
        const float* in = vertices.data() + 2 * i;
        if (textured && source.second != nullptr) {
            source.second->mapPoint(in, &device[2 * i]);
        } else {
            transformPointAsFloat(source.matrix, in, &device[2 * i]);
        }
        if (secondCopies) source.second->mapPoint(in, &device[2 * (v + i)]);
    }

    const size_t stride = texture == TriangleTexture::Stride3 ? 3 : 2;
    const std::span<const float> uvt = spans.uvt();
    const TriangleBitmap bitmap = textured ? source.fills.bitmap() : TriangleBitmap{};
    // A factor of 4 gives 0.25, so a device x of 80 becomes pixel 20. A factor below 1 counts as
    // 1, which keeps zero out of the divisor.
    const float toPixels = 1.0f / static_cast<float>(source.factor < 1 ? 1 : source.factor);
    return spans.forEachTriangle([&](uint32_t i0, uint32_t i1, uint32_t i2) {
        const TrianglePoints p = pointsAt(device.data(), i0, i1, i2);
        // The main points decide for the second copy too. A culled triangle takes no fill but
        // still counts in the returned number, which is of triangles visited.
        if (isCulled(p, static_cast<int32_t>(range.culling))) return;
        if (textured) {
            const uint32_t corners[3] = {i0, i1, i2};
            float u[3], vv[3], w[3];
            for (int k = 0; k < 3; ++k) {
                const float* values = uvt.data() + corners[k] * stride;
                // Stride 3 values (0.5, 1, 0.25) give u = 0.125, v = 0.25 and w = 0.25; with
                // stride 2, w is 1 and u and v stay as stored.
                w[k] = stride == 3 ? values[2] : 1.0f;
                u[k] = values[0] * w[k];
                vv[k] = values[1] * w[k];
            }
            const TrianglePoints pixels{p.x0 * toPixels, p.y0 * toPixels, p.x1 * toPixels,
                                        p.y1 * toPixels, p.x2 * toPixels, p.y2 * toPixels};
            RColor* fill = source.fills.makeTexturedFill(triangleTextureMapping(pixels, u, vv, w, bitmap), fillId);
            addTriangle(p, fill, main);
            return;
        }
        const bool filled = kind != TriangleFillSource::Kind::None;
        // Without a current fill the sides carry a null fill, and a stroke is still built.
        addTriangle(p, filled ? source.fills.makePlainFill(false, fillId) : nullptr, main);
        if (secondCopies) {
            addTriangle(pointsAt(device.data() + 2 * v, i0, i1, i2),
                        filled ? source.fills.makePlainFill(true, fillId) : nullptr, second);
        }
    });
}

}  // namespace lumio
