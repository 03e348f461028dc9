#include "render/stage3d/DisposedContext3D.h"

namespace lumio {

namespace {

// Inert resources: every upload succeeds and nothing is stored.
class InertTexture final : public TextureResource {
public:
    using TextureResource::TextureResource;
    bool uploadFromMemory(const TextureUploadSource&, bool) override { return true; }
    bool ensureCreated(bool, bool) override { return true; }
};

class InertCubeTexture final : public CubeTextureResource {
public:
    using CubeTextureResource::CubeTextureResource;
    bool uploadFromMemory(const TextureUploadSource&, bool) override { return true; }
    bool ensureCreated(bool, bool) override { return true; }
};

class InertProgram final : public ProgramResource {
public:
    using ProgramResource::ProgramResource;
    bool isValid() const override { return true; }
    bool upload(const uint8_t*, std::size_t, const uint8_t*, std::size_t, Stage3DErrorTarget*, VoreErrorSink&) override {
        return true;
    }
};

class InertIndexBuffer final : public IndexBufferResource {
public:
    using IndexBufferResource::IndexBufferResource;
    bool uploadIndices16(const uint16_t*, uint32_t, uint32_t) override { return true; }
    bool uploadIndices32(const uint32_t*, uint32_t, uint32_t) override { return true; }
};

class InertVertexBuffer final : public VertexBufferResource {
public:
    using VertexBufferResource::VertexBufferResource;
    bool uploadBytes(const uint8_t*, uint32_t, uint32_t, uint32_t) override { return true; }
    bool uploadNumbers(const double*, uint32_t, uint32_t) override { return true; }
};

// Registers a new resource with its core and hands it out.
template <typename Resource>
Resource* registeredWith(Context3DCore& core, Resource* resource) {
    core.registerResource(resource);
    return resource;
}

}  // namespace

TextureResource* DisposedContext3D::createTextureBackend(uint32_t width, uint32_t height, uint32_t format,
                                                         bool optimizeForRenderToTexture, uint32_t streamingLevels) {
    return registeredWith(*this, new InertTexture(this, width, height, format, optimizeForRenderToTexture, streamingLevels));
}

CubeTextureResource* DisposedContext3D::createCubeTextureBackend(uint32_t size, uint32_t format,
                                                                 bool optimizeForRenderToTexture,
                                                                 uint32_t streamingLevels) {
    return registeredWith(*this, new InertCubeTexture(this, size, format, optimizeForRenderToTexture, streamingLevels));
}

ProgramResource* DisposedContext3D::createProgramBackend() { return registeredWith(*this, new InertProgram(this)); }

IndexBufferResource* DisposedContext3D::createIndexBufferBackend(uint32_t numIndices, BufferUsage usage) {
    return registeredWith(*this, new InertIndexBuffer(this, numIndices, usage));
}

VertexBufferResource* DisposedContext3D::createVertexBufferBackend(uint32_t numVertices, uint32_t data32PerVertex,
                                                                   BufferUsage usage, uint32_t instancesPerElement) {
    return registeredWith(*this, new InertVertexBuffer(this, numVertices, data32PerVertex, usage, instancesPerElement));
}

}  // namespace lumio
