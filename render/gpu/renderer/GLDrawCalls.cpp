// The renderer's draw calls: vertex arrays handed to GL through the attribute cache, buffer
// objects of meshes, and the flush of deferred clears before every draw.
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/renderer/GLBuffer.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/ProgramSnippets.h"

#include <array>

namespace lumio {

bool GLBuffer::uploadVertices(int32_t count, int32_t components, int32_t bytesPerComponent, const void* data) {
    if (name_ == 0) name_ = renderer_.takeBufferName();
    if (name_ == 0) return false;
    bind();
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * components * bytesPerComponent, data,
                    GL_STATIC_DRAW);
    unbind();
    count_ = count;
    components_ = components;
    return renderer_.drainGLErrors() != 0x505;
}

bool GLBuffer::uploadIndices(int32_t count, const uint16_t* data) {
    if (name_ == 0) name_ = renderer_.takeBufferName();
    if (name_ == 0) return false;
    bind();
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 2, data, GL_STATIC_DRAW);
    unbind();
    count_ = count;
    components_ = 1;
    return renderer_.drainGLErrors() != 0x505;
}

void GLBuffer::bind() const { gl().BindBuffer(target(), name_); }
void GLBuffer::unbind() const { gl().BindBuffer(target(), 0); }

void GLBuffer::release() {
    renderer_.returnBufferName(name_);
    name_ = 0;
    count_ = 0;
}

std::unique_ptr<GPUBuffer> GLRenderInterface::createBuffer(GPUBuffer::Kind kind) {
    return std::make_unique<GLBuffer>(*this, kind);
}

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

void GLRenderInterface::clearAttributeCache() { attributes_ = {}; }

bool GLRenderInterface::prepareDraw() {
    if (targets_.empty() || clipEmpty()) return false;
    flushClears();
    return true;
}

bool GLRenderInterface::drawQuad(float x0, float y0, float x1, float y1) {
    if (!prepareDraw()) return true;
    const std::array<float, 8> corners{x0, y0, x1, y0, x0, y1, x1, y1};
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 0, corners.data());
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The array lives on the stack: forget the pointer so that the next draw sets it again.
    attributes_[ProgramLocations::kPosition].pointer = nullptr;
    return true;
}

bool GLRenderInterface::drawUnitQuad() { return drawQuad(0.0f, 0.0f, 1.0f, 1.0f); }

bool GLRenderInterface::drawTriangles(const float* positions, const float* normals, const uint16_t* indices,
                                      int32_t indexCount) {
    if (!prepareDraw()) return true;
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    if (normals != nullptr) setAttribute(ProgramLocations::kNormal, 2, GL_FLOAT, GL_FALSE, 0, normals);
    gl().DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    if (normals != nullptr) disableAttribute(ProgramLocations::kNormal);
    return true;
}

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
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    auto& i = static_cast<GLBuffer&>(indices);
    i.bind();
    api.DrawElements(GL_TRIANGLES, i.elementCount(), GL_UNSIGNED_SHORT, nullptr);
    i.unbind();
    if (normals != nullptr) api.DisableVertexAttribArray(ProgramLocations::kNormal);
    if (ids != nullptr) api.DisableVertexAttribArray(ProgramLocations::kJoinId);
    clearAttributeCache();
    attributes_[ProgramLocations::kPosition].enabled = true;
    return true;
}

bool GLRenderInterface::drawLineList(const float* positions, const uint16_t* indices, int32_t indexCount) {
    if (!prepareDraw()) return true;
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    gl().DrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
    return true;
}

bool GLRenderInterface::drawUvtTriangles(const float* vertices, int32_t vertexCount, const uint16_t* indices,
                                         int32_t indexCount, int32_t culling) {
    if (!prepareDraw()) return true;
    GLDispatch& api = gl();
    setAttribute(ProgramLocations::kPosition, 2, GL_FLOAT, GL_FALSE, 20, vertices);
    setAttribute(ProgramLocations::kUvt, 3, GL_FLOAT, GL_FALSE, 20, vertices + 2);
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
    setAttribute(ProgramLocations::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
    gl().DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    disableAttribute(ProgramLocations::kTexCoord);
    disableAttribute(ProgramLocations::kColor);
    return true;
}

bool GLRenderInterface::fillRect(const SRECT& rect, uint32_t argb) {
    GPURenderParams colour;
    colour.setColor(argb);
    colour.translucent = 0;
    const GPURenderRecord identity;
    if (!setupFill(identity, nullptr, 0, colour, nullptr, 0, nullptr)) return false;
    const auto s = static_cast<float>(renderScale_);
    return drawQuad(static_cast<float>(rect.xmin) * s, static_cast<float>(rect.ymin) * s,
                    static_cast<float>(rect.xmax) * s, static_cast<float>(rect.ymax) * s);
}

}  // namespace lumio
