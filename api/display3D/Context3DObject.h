#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"
#include "render/stage3d/Context3DCore.h"

namespace vexcore {

class ClassClosure;
class IndexBuffer3DObject;
class Stage3DObject;
class TextureBase3DObject;
class Toplevel;

// The native object behind lumio.display3D::Context3D: the context core it owns (an inert
// DisposedContext3D after dispose), the error-checking switch, the state of the back buffer request
// and the cached driver text.
class Context3DObject final : public EventDispatcherObject {
public:
    Context3DObject(DispatchTable* vtable, ScriptObject* delegate);
    ~Context3DObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    // A new Context3D script object over the core, owned by the Stage3D.
    [[nodiscard]] static Context3DObject* create(Toplevel& toplevel, Stage3DObject* stage3D,
                                                 std::unique_ptr<lumio::Context3DCore> core,
                                                 uint64_t compatibilityWord);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] lumio::Context3DCore& context3DCore() const { return *core_; }
    [[nodiscard]] bool disposed() const { return disposed_; }
    [[nodiscard]] bool errorChecking() const { return errorChecking_; }
    void setErrorChecking(bool value) { errorChecking_ = value; }
    [[nodiscard]] bool backBufferConfigured() const { return backBufferConfigured_; }
    [[nodiscard]] Stage3DObject* stage3D() const { return stage3D_.get(); }
    // The content version of the movie the Stage3D belongs to (33 once the context has no Stage3D),
    // for the wording of size and profile errors.
    [[nodiscard]] int32_t contentVersion() const;

    // The requested size is scaled by the window's factors when a best-resolution flag asks for it.
    void configureBackBuffer(Toplevel& toplevel, int32_t width, int32_t height, int32_t antiAlias,
                             bool enableDepthAndStencil, bool wantsBestResolution = false,
                             bool wantsBestResolutionOnBrowserZoom = false);
    // The scale record of the last back buffer configuration (all 1 before the first).
    [[nodiscard]] const lumio::BackBufferScale& backBufferScale() const { return backBufferScale_; }
    void clear(Toplevel& toplevel, double red, double green, double blue, double alpha, double depth,
               uint32_t stencil, uint32_t mask);
    void present(Toplevel& toplevel);
    // Draws from the index buffer (null: 2007); refusals are silent without error checking.
    void drawTriangles(Toplevel& toplevel, IndexBuffer3DObject* indexBuffer, int32_t firstIndex, int32_t numTriangles,
                       uint32_t numInstances, bool instanced);
    void dispose(Toplevel& toplevel, bool recreate);
    [[nodiscard]] const std::string& driverInfo();
    // Lists a texture with something to report: an asynchronous upload's outcome, or a video texture's
    // new frame or rendering state (once, however often it is asked).
    void listPendingUpload(TextureBase3DObject& texture);
    // The frame step's poll: every listed texture whose upload has ended reports its outcome, and
    // every listed video texture its news.
    void pollAsyncUploads();
    // Refuses a call on a disposed context with 3694.
    void checkNotDisposed(Toplevel& toplevel) const;
    // What driverInfo appends to the back end's text for the view's render mode and the profile.
    [[nodiscard]] static const char* driverInfoSuffix(int32_t viewRenderMode, int32_t profile);

private:
    // Unlinks and answers the first listed texture whose upload has an outcome; null when none has.
    [[nodiscard]] TextureBase3DObject* takeFinishedUpload();

    std::unique_ptr<lumio::Context3DCore> core_;
    // The first texture of the list of unreported asynchronous uploads (linked through the textures).
    pelgc::GCMember<EventDispatcherObject> firstPendingUpload_;
    pelgc::GCMember<Stage3DObject> stage3D_;
    lumio::BackBufferScale backBufferScale_;
    std::string driverInfoText_;
    int32_t driverInfoState_ = 0;
    bool disposed_ = false;
    bool errorChecking_ = false;
    bool backBufferConfigured_ = false;
    bool widthAccepted_ = false;
    bool heightAccepted_ = false;
};

}  // namespace vexcore
