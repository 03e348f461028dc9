#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "render/stage3d/UploadWorkerContext.h"

namespace lumio {

class BackgroundThreadManager;
class BitmapSurface;
class Context3DGL;
class FramebufferGL;

// The GPU lock that Stage3D shares with the display renderer, with the record of who used the GL
// context last: a guard compares it with itself to learn whether another user left GL state behind.
struct Stage3DGPULock {
    std::recursive_mutex mutex;
    int32_t lastKind = 0;
    const void* lastUser = nullptr;
};

// What a Stage3D GL context needs of the view host that owns the GL context: making it current
// under the shared lock, the view it may draw into, presenting and reading back a frame.
class Stage3DHost {
public:
    virtual ~Stage3DHost() = default;

    // False while the application runs in the background: no GL call may be issued.
    [[nodiscard]] virtual bool applicationActive() const { return true; }
    // Called when a refused guard finds a running script: raises the background-use error.
    virtual void raiseBackgroundError() {}
    [[nodiscard]] virtual bool hasContext() const = 0;
    [[nodiscard]] virtual Stage3DGPULock& gpuLock() = 0;
    // Makes the GL context current; stateChanged tells the display renderer its GL state is stale.
    [[nodiscard]] virtual bool makeCurrent(bool stateChanged) = 0;
    // The guarded scope ends (called only after a successful makeCurrent).
    virtual void endScope() {}
    virtual void releaseCurrent() {}
    [[nodiscard]] virtual bool isContextLost() const = 0;
    // The OpenGL ES major version of the context.
    [[nodiscard]] virtual int32_t apiMajor() const = 0;

    // Whether the back buffer is drawn straight into the host's view framebuffer. A host that does
    // not keeps the back buffer in a framebuffer object of the context and is given it to show.
    [[nodiscard]] virtual bool drawsIntoView() const { return false; }
    [[nodiscard]] virtual bool requiresPowerOfTwo() const { return false; }

    virtual void attachContext(Context3DGL& /*context*/) {}
    virtual void detachContext(Context3DGL& /*context*/) {}
    // Shows the back buffer's frame (the context's hostOperation).
    [[nodiscard]] virtual bool presentFrame(FramebufferGL& backBuffer, int32_t stage) = 0;
    // A context for one upload worker thread in the share group of the host's; null when the host
    // cannot make one.
    [[nodiscard]] virtual std::unique_ptr<UploadWorkerContext> createWorkerContext() { return nullptr; }
    // The player's background workers that encode block textures from uncompressed uploads in bands;
    // null encodes them on the uploading thread.
    [[nodiscard]] virtual BackgroundThreadManager* backgroundWorkers() const { return nullptr; }
    // Reads the back buffer into the bitmap: locks it and calls the back buffer's readPixels.
    [[nodiscard]] virtual bool readBack(FramebufferGL& backBuffer, BitmapSurface& bitmap);
};

}  // namespace lumio
