// The renderer's draw calls: vertex arrays handed to GL through the attribute cache, buffer
// objects of meshes, and the flush of deferred clears before every draw.
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/renderer/GLBuffer.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/ProgramSnippets.h"

#include <array>

namespace lumio {

// A null renderer_ means dropGLObjects() was called without a renderer, so there is nothing left
// to unregister from or to return a name to.
GLBuffer::~GLBuffer() {
    if (renderer_ == nullptr) return;
    renderer_->unregisterResource(*this);
    release();
}

// The name goes back through renderer_ while that pointer is still set, and the pointer is cleared
// only afterwards. With a renderer passed in, renderer_ is kept and a later upload takes a new
// name; with null the buffer is detached for good, and both uploads return false from then on.
void GLBuffer::dropGLObjects(IGPURenderInterface* renderer, bool /*mayIssueGLCalls*/) {
    release();
    if (renderer == nullptr) renderer_ = nullptr;
}

// The GL name is taken on the first upload and reused by later ones until release(). The data goes
// to GL_ARRAY_BUFFER while bind() uses target(), so the buffer's kind must map to that target.
// BufferData copies the bytes, so the caller may free them on return.
bool GLBuffer::uploadVertices(int32_t count, int32_t components, int32_t bytesPerComponent, const void* data) {
    if (renderer_ == nullptr) return false;
    if (name_ == 0) name_ = renderer_->takeBufferName();
    if (name_ == 0) return false;
    bind();
    // The cast comes first so that the whole product is computed in GLsizeiptr: 100 vertices of 2
    // components of 4 bytes give 800 bytes.
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * components * bytesPerComponent, data,
                    GL_STATIC_DRAW);
    unbind();
    count_ = count;
    components_ = components;
    // Of the codes drainGLErrors() can return, 0x505 alone makes the upload fail. count_ and
    // components_ are already set by then, so a caller must heed the result before drawing.
    return renderer_->drainGLErrors() != 0x505;
}

// Indices are 16-bit, hence two bytes per element. The stored count is what drawBuffers() later
// passes to DrawElements, so it counts indices, not triangles.
bool GLBuffer::uploadIndices(int32_t count, const uint16_t* data) {
    if (renderer_ == nullptr) return false;
    if (name_ == 0) name_ = renderer_->takeBufferName();
    if (name_ == 0) return false;
    bind();
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 2, data, GL_STATIC_DRAW);
    unbind();
    count_ = count;
    components_ = 1;
    return renderer_->drainGLErrors() != 0x505;
}

void GLBuffer::bind() const { gl().BindBuffer(target(), name_); }
void GLBuffer::unbind() const { gl().BindBuffer(target(), 0); }

// Hands the name back to the renderer instead of deleting it here. Zeroing name_ makes a second
// call harmless and lets the next upload take a fresh name.
void GLBuffer::release() {
    if (renderer_ != nullptr && name_ != 0) renderer_->returnBufferName(name_);
    name_ = 0;
    count_ = 0;
}

// The buffer has no GL name until its first upload. It is registered here and unregistered by its
// destructor.
std::unique_ptr<GPUBuffer> GLRenderInterface::createBuffer(GPUBuffer::Kind kind) {
    auto buffer = std::make_unique<GLBuffer>(*this, kind);
    registerResource(*buffer);
    return buffer;
}

// Sends an attribute to GL only when it differs from the cached entry. A disabled entry is sent in
// full even if all its fields match, so disableAttribute() need not reset the pointer. With client
// arrays GL reads the memory at the draw call, so new contents behind an unchanged pointer need no
// new call.
void GLRenderInterface::setAttribute(GLuint location, GLint components, GLenum type, GLboolean normalised,
                                     GLsizei stride, const void* pointer) {
    AttributeCacheEntry& e = attributes_[location];
    if (e.pointer != pointer || e.components != components || e.type != type || e.normalised != normalised ||
        e.stride != stride || !e.enabled) {
        gl().VertexAttribPointer(location, components, type, normalised, stride, pointer);
        e.pointer = pointer;
        e.components = components;
        e.type = type;
        e.normalised = normalised;
        e.stride = stride;
    }
    if (!e.enabled) {
        gl().EnableVertexAttribArray(location);
        e.enabled = true;
    }
}

void GLRenderInterface::disableAttribute(GLuint location) {
    AttributeCacheEntry& e = attributes_[location];
    if (!e.enabled) return;
    gl().DisableVertexAttribArray(location);
    e.enabled = false;
}

// Forgets what was sent without telling GL, so arrays that GL has enabled stay enabled. The draws
// in this file leave no array but kPosition enabled, which keeps a cleared cache harmless.
void GLRenderInterface::clearAttributeCache() { attributes_ = {}; }

// Returns false when there is no target or the clip is empty; the draw methods then report true,
// since having nothing to draw is not a failure. Call it before setting attributes: flushClears()
// also flushes gathered batches, and their draws set attributes of their own.
bool GLRenderInterface::prepareDraw() {
    if (targets_.empty() || clipEmpty()) return false;
    flushClears();
    return true;
}

// Draws count vertices from tightly packed pairs of floats. Normals are optional, and their array
// is disabled after the draw so that a later draw without normals does not make GL read through an
// old pointer.
void GLRenderInterface::drawStackArrays(GLenum mode, const float* positions, const float* normals, int32_t count) {
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    if (normals != nullptr) setAttribute(ProgramLocations::kNormal, 2, GL_FLOAT, GL_FALSE, 0, normals);
    gl().DrawArrays(mode, 0, count);
    if (normals != nullptr) disableAttribute(ProgramLocations::kNormal);
    // The arrays live on the stack: forget the pointer so that the next draw sets it again.
    attributes_[ProgramLocations::kPosition].pointer = nullptr;
}

bool GLRenderInterface::drawQuad(float x0, float y0, float x1, float y1) {
    if (!prepareDraw()) return true;
    // A strip needs the corners in zigzag order, so that both triangles share the diagonal from
    // (x1, y0) to (x0, y1).
    const std::array<float, 8> corners{x0, y0, x1, y0, x0, y1, x1, y1};
    drawStackArrays(GL_TRIANGLE_STRIP, corners.data(), nullptr, 4);
    return true;
}

bool GLRenderInterface::drawRectOutline(bool hairline, float x0, float y0, float x1, float y1) {
    if (!prepareDraw()) return true;
    if (hairline) {
        // A line loop walks round the rectangle, so the last two corners are swapped compared with
        // the strip in drawQuad().
        const std::array<float, 8> corners{x0, y0, x1, y0, x1, y1, x0, y1};
        drawStackArrays(GL_LINE_LOOP, corners.data(), nullptr, 4);
        return true;
    }
    // Each edge as a strip section: both ends twice, with the edge's normal and its negation; the
    // sections meet at the corners, and the strip closes on its first two vertices.
    const std::array<std::array<float, 6>, 4> edges{{
        {x0, y0, x1, y0, 0.0f, -1.0f},
        {x1, y0, x1, y1, 1.0f, 0.0f},
        {x1, y1, x0, y1, 0.0f, 1.0f},
        {x0, y1, x0, y0, -1.0f, 0.0f},
    }};
    // Four edges with two ends and two signs give 16 vertices; the two closing ones make 18, or 36
    // floats in each array.
    std::array<float, 36> positions{};
    std::array<float, 36> normals{};
    size_t at = 0;
    for (const auto& e : edges) {
        for (int end = 0; end < 2; ++end) {
            for (const float sign : {1.0f, -1.0f}) {
                positions[at] = e[static_cast<size_t>(2 * end)];
                positions[at + 1] = e[static_cast<size_t>(2 * end + 1)];
                normals[at] = e[4] * sign;
                normals[at + 1] = e[5] * sign;
                at += 2;
            }
        }
    }
    // Four floats are two vertices: the start of the first edge with both of its normals.
    for (size_t i = 0; i < 4; ++i) {
        positions[32 + i] = positions[i];
        normals[32 + i] = normals[i];
    }
    drawStackArrays(GL_TRIANGLE_STRIP, positions.data(), normals.data(), 18);
    return true;
}

bool GLRenderInterface::drawLine(float x0, float y0, float x1, float y1, bool hairline) {
    if (!prepareDraw()) return true;
    if (hairline) {
        const std::array<float, 4> ends{x0, y0, x1, y1};
        drawStackArrays(GL_LINES, ends.data(), nullptr, 2);
        return true;
    }
    // The direction turned by 90 degrees; the shader scales it to the half stroke width.
    const float nx = y0 - y1;
    // The normal is not of unit length: a line from (0, 0) to (10, 0) gets (0, 10). Both ends
    // appear twice, with the normal and its negation, so the strip opens to either side of the
    // line.
    const float ny = x1 - x0;
    const std::array<float, 8> positions{x0, y0, x0, y0, x1, y1, x1, y1};
    const std::array<float, 8> normals{nx, ny, -nx, -ny, nx, ny, -nx, -ny};
    drawStackArrays(GL_TRIANGLE_STRIP, positions.data(), normals.data(), 4);
    return true;
}

bool GLRenderInterface::drawUnitQuad() { return drawQuad(0.0f, 0.0f, 1.0f, 1.0f); }

// Both arrays hold two floats per vertex and are read from the caller's memory during
// DrawElements, so they need to live only until this returns. indexCount counts indices, three to
// a triangle.
bool GLRenderInterface::drawTriangles(const float* positions, const float* normals, const uint16_t* indices,
                                      int32_t indexCount) {
    if (!prepareDraw()) return true;
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    if (normals != nullptr) setAttribute(ProgramLocations::kNormal, 2, GL_FLOAT, GL_FALSE, 0, normals);
    gl().DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    if (normals != nullptr) disableAttribute(ProgramLocations::kNormal);
    return true;
}

// Draws from buffer objects and bypasses setAttribute(). VertexAttribPointer records the array
// buffer bound at the time of the call, so a buffer must be bound just before its attribute is
// described, while the index buffer must stay bound during DrawElements.
bool GLRenderInterface::drawBuffers(GPUBuffer& positions, GPUBuffer* normals, GPUBuffer* ids, GPUBuffer& indices) {
    if (!prepareDraw()) return true;
    GLDispatch& api = gl();
    // Attribute pointers are offsets into the bound buffers: the cache cannot know them.
    clearAttributeCache();
    auto& p = static_cast<GLBuffer&>(positions);
    p.bind();
    api.VertexAttribPointer(ProgramLocations::kPosition, p.componentCount(), GL_FLOAT, GL_FALSE, 0, nullptr);
    api.EnableVertexAttribArray(ProgramLocations::kPosition);
    if (normals != nullptr) {
        static_cast<GLBuffer*>(normals)->bind();
        api.VertexAttribPointer(ProgramLocations::kNormal, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        api.EnableVertexAttribArray(ProgramLocations::kNormal);
    }
    if (ids != nullptr) {
        static_cast<GLBuffer*>(ids)->bind();
        api.VertexAttribPointer(ProgramLocations::kJoinId, 1, GL_UNSIGNED_BYTE, GL_FALSE, 0, nullptr);
        api.EnableVertexAttribArray(ProgramLocations::kJoinId);
    }
    // The other draws pass client memory. With a buffer still bound, GL would take those pointers
    // as offsets into it; the index buffer is unbound after the draw for the same reason.
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    auto& i = static_cast<GLBuffer&>(indices);
    i.bind();
    api.DrawElements(GL_TRIANGLES, i.elementCount(), GL_UNSIGNED_SHORT, nullptr);
    i.unbind();
    if (normals != nullptr) api.DisableVertexAttribArray(ProgramLocations::kNormal);
    if (ids != nullptr) api.DisableVertexAttribArray(ProgramLocations::kJoinId);
    clearAttributeCache();
    // GL still has the position array enabled, unlike the normal and id arrays, which were just
    // disabled. The rest of the entry stays at its defaults, so the next draw describes its own
    // array.
    attributes_[ProgramLocations::kPosition].enabled = true;
    return true;
}

bool GLRenderInterface::drawLineList(const float* positions, const uint16_t* indices, int32_t indexCount) {
    if (!prepareDraw()) return true;
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    gl().DrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
    return true;
}

// Vertices are interleaved as two position floats and three more for kUvt, which makes the stride
// 5 * 4 = 20 bytes. Without indices the vertices are drawn in order and vertexCount applies
// instead of indexCount.
bool GLRenderInterface::drawUvtTriangles(const float* vertices, int32_t vertexCount, const uint16_t* indices,
                                         int32_t indexCount, int32_t culling) {
    if (!prepareDraw()) return true;
    GLDispatch& api = gl();
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 20, vertices);
    setAttribute(ProgramLocations::kUvt, 3, GL_FLOAT, GL_FALSE, 20, vertices + 2);
    // A positive value culls back faces and a negative one front faces. Culling is switched off
    // again below, because the other draws do not set it.
    if (culling != 0) {
        api.Enable(GL_CULL_FACE);
        api.CullFace(culling > 0 ? GL_BACK : GL_FRONT);
    }
    if (indices != nullptr) {
        api.DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    } else {
        api.DrawArrays(GL_TRIANGLES, 0, vertexCount);
    }
    if (culling != 0) api.Disable(GL_CULL_FACE);
    disableAttribute(ProgramLocations::kUvt);
    return true;
}

// Takes four floats per vertex in the position attribute, as flushCopyBatch() gathers them. The
// cache compares the component count, so switching between this and the two-float draws sends the
// attribute again.
bool GLRenderInterface::drawPositions4(const float* vertices, int32_t vertexCount) {
    if (!prepareDraw()) return true;
    setAttribute(ProgramLocations::kPosition, 4, GL_FLOAT, GL_FALSE, 0, vertices);
    gl().DrawArrays(GL_TRIANGLES, 0, vertexCount);
    return true;
}

bool GLRenderInterface::drawIndexedTriangles(const float* positions, const float* texCoords, const uint32_t* colours,
                                             int32_t /*vertexCount*/, const uint16_t* indices, int32_t indexCount) {
    if (!prepareDraw()) return true;
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    setAttribute(ProgramLocations::kTexCoord, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    // Normalising turns each byte into 0 to 1. The bytes are read in memory order, so on a
    // little-endian machine the lowest byte of a colour becomes the first component.
    setAttribute(ProgramLocations::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
    gl().DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    disableAttribute(ProgramLocations::kTexCoord);
    disableAttribute(ProgramLocations::kColor);
    return true;
}

bool GLRenderInterface::fillRect(const SRECT& rect, uint32_t argb) {
    GPURenderParams colour;
    colour.setColor(argb);
    // Set after setColor(), so the fill counts as opaque whatever alpha argb carries.
    colour.translucent = 0;
    const GPURenderRecord identity;
    if (!setupFill(identity, nullptr, 0, colour, nullptr, 0, nullptr)) return false;
    // The record carries no transform, so the render scale is applied here: at scale 2 an edge at
    // 10 is drawn at 20.
    const auto s = static_cast<float>(renderScale_);
    return drawQuad(static_cast<float>(rect.xmin) * s, static_cast<float>(rect.ymin) * s,
                    static_cast<float>(rect.xmax) * s, static_cast<float>(rect.ymax) * s);
}

// Draws the content at the origin, scaled. The fill matrix takes texture coordinates to the quad;
// upside down, it negates y and shifts by the scaled height, so row 0 lands on the far edge.
bool GLRenderInterface::drawTextureAtMatrix(GPUTextureSource& source, const GPURenderRecord& record, float scale,
                                            bool upsideDown) {
    GPUBitmapParams fill;
    fill.textureSource = &source;
    fill.smooth = 1;
    fill.translucent = (source.flags(*this) & GPUTextureFlags::kTranslucent) != 0 ? 1 : 0;
    const auto w = static_cast<float>(source.width());
    const auto h = static_cast<float>(source.height());
    float a = scale;
    float d = upsideDown ? -scale : scale;
    float tx = 0.0f;
    float ty = upsideDown ? scale * h : 0.0f;
    // The whole texture is fitted to the content size. With height 64, content height 48 and scale
    // 1, upside down, d goes from -1 to -0.75 and ty from 64 to 48, so row 64 lands at 0 and row 0
    // at 48. The size checks avoid dividing by zero.
    if ((source.flags(*this) & GPUTextureFlags::kLargerThanContent) != 0 && w > 0.0f && h > 0.0f) {
        const float sx = static_cast<float>(source.contentWidth()) / w;
        const float sy = static_cast<float>(source.contentHeight()) / h;
        a *= sx;
        tx *= sx;
        d *= sy;
        ty *= sy;
    }
    fill.setFloatMatrix({a, 0.0f, 0.0f, d, tx, ty});
    if (!setupFill(record, nullptr, 0, fill, nullptr, 0, nullptr)) return false;
    return drawQuad(0.0f, 0.0f, scale * static_cast<float>(source.contentWidth()),
                    scale * static_cast<float>(source.contentHeight()));
}

// Points come as four integers each, of which the first two are used as x and y. Fewer than 3 or
// more than 16 points are refused, the upper limit being the size of the stack array. The polygon
// is drawn as a fan round its first point, so it should be convex.
bool GLRenderInterface::drawTexturedPolygon(GPUTextureSource& source, const GPURenderRecord& record, int32_t count,
                                            const int32_t* points, const std::array<float, 16>& textureMatrix,
                                            bool smooth) {
    constexpr int32_t kMaxPoints = 16;
    if (count < 3 || count > kMaxPoints || points == nullptr) return false;
    GPUBitmapParams fill;
    fill.textureSource = &source;
    fill.smooth = smooth ? 1 : 0;
    fill.translucent = (source.flags(*this) & GPUTextureFlags::kTranslucent) != 0 ? 1 : 0;
    fill.set3DMatrix(textureMatrix);
    // The points are used as they are, so the record's matrix is left out and only its colour
    // transform and blend stack are carried over.
    GPURenderRecord inTarget;
    inTarget.colorTransform = record.colorTransform;
    inTarget.blendStack = record.blendStack;
    if (!setupFill(inTarget, nullptr, 0, fill, nullptr, 0, nullptr)) return false;
    if (!prepareDraw()) return true;
    std::array<float, 2 * kMaxPoints> positions{};
    for (int32_t i = 0; i < count; ++i) {
        positions[static_cast<size_t>(2 * i)] = static_cast<float>(points[4 * i]);
        positions[static_cast<size_t>(2 * i + 1)] = static_cast<float>(points[4 * i + 1]);
    }
    drawStackArrays(GL_TRIANGLE_FAN, positions.data(), nullptr, count);
    return true;
}

}  // namespace lumio
