#pragma once

#include "render/stage3d/Context3DCore.h"

namespace lumio {

// The core a disposed Context3D object keeps: profile -1, no device. Commands succeed and draw
// nothing; resources it makes are inert (they keep their sizes, accept every upload and hold no
// storage); the state setters work as in any core, so calls the script object still lets through
// have no visible effect.
class DisposedContext3D final : public Context3DCore {
public:
    DisposedContext3D() : Context3DCore(context3d::kProfileDisposed, 0) {}

    [[nodiscard]] bool initialize() override { return true; }
    void setReadBackRect(int32_t, int32_t, int32_t, int32_t) override {}
    void setReadBackOffset(int32_t, int32_t) override {}
    [[nodiscard]] bool execute() override { return true; }
    [[nodiscard]] TextureResource* createTextureBackend(uint32_t width, uint32_t height, uint32_t format,
                                                        bool optimizeForRenderToTexture, uint32_t streamingLevels) override;
    [[nodiscard]] CubeTextureResource* createCubeTextureBackend(uint32_t size, uint32_t format,
                                                                bool optimizeForRenderToTexture,
                                                                uint32_t streamingLevels) override;
    [[nodiscard]] RectangleTextureResource* createRectangleTextureBackend(uint32_t, uint32_t, uint32_t, bool) override {
        return nullptr;
    }
    [[nodiscard]] ProgramResource* createProgramBackend() override;
    [[nodiscard]] IndexBufferResource* createIndexBufferBackend(uint32_t numIndices, BufferUsage usage) override;
    [[nodiscard]] VertexBufferResource* createVertexBufferBackend(uint32_t numVertices, uint32_t data32PerVertex,
                                                                  BufferUsage usage, uint32_t instancesPerElement) override;
    [[nodiscard]] bool hostOperation(int32_t) override { return false; }
    [[nodiscard]] bool readBackToBitmap(BitmapSurface&) override { return false; }
    [[nodiscard]] int32_t backendKind() const override { return 23; }
    void appendDriverInfo(std::string&) const override {}
    [[nodiscard]] bool isContextLost() const override { return false; }
    [[nodiscard]] uint32_t compressedFormats() const override { return 0; }
};

}  // namespace lumio
