#pragma once

namespace lumio {

// A GPU context of its own for one texture-upload worker thread, in the share group of the context
// whose textures it writes. Made on the main thread; the worker makes it current, uploads, and
// releases it before it ends.
class UploadWorkerContext {
public:
    virtual ~UploadWorkerContext() = default;
    // Makes the context current on the calling thread.
    [[nodiscard]] virtual bool makeCurrent() = 0;
    // Leaves the calling thread without a current context.
    virtual void releaseCurrent() = 0;
};

}  // namespace lumio
