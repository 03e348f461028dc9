#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"
#include "api/display3D/AsyncTextureUpload.h"
#include "api/display3D/Stage3DResourceObject.h"
#include "render/stage3d/TextureResources.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

// The native object behind lumio.display3D.textures::TextureBase: an event dispatcher (textures
// announce finished asynchronous uploads with "textureReady" or an ErrorEvent) whose dispose reaches
// the texture kind's own.
class TextureBase3DObject : public EventDispatcherObject {
public:
    TextureBase3DObject(DispatchTable* vtable, ScriptObject* delegate);
    // Waits for a running upload.
    ~TextureBase3DObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject) {
        DispatchTable* instances = classObject->instanceTable();
        return new (classObject->gc(), instances->traits())
            TextureBase3DObject(instances, classObject->prototypePtr());
    }
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    // A TextureBase made by a script holds no texture.
    virtual void disposeTexture() {}

    // The Context3D object that made the texture: it lists the texture while an asynchronous upload
    // waits to be reported.
    void setOwningContext(EventDispatcherObject* context) { owningContext_ = context; }

    // ---- Asynchronous uploads ---------------------------------------------------------------------
    // Waits for a running upload; every other operation of the texture comes after it.
    void stopAsyncWork();
    // Uploads the rows into the level the resource was prepared for on a worker thread, and lists the
    // texture at its context until the outcome is reported.
    void startAsyncUpload(lumio::TextureResourceBase& resource, std::vector<uint8_t> rows,
                          const lumio::TextureUploadSource& layout, AsyncTextureUploadRecord record);
    // Parses on a worker thread and lists the texture at its context; the poll that finds the parse
    // done runs its main-thread half (the upload) and reports the outcome.
    void startAsyncParse(lumio::TextureResourceBase& resource, std::unique_ptr<AsyncUploadParse> parse);
    // An upload that ended at once with the outcome (an unusable source), reported like any other.
    void endAsyncUploadAtOnce(int32_t outcome);
    // Whether an upload has an outcome to report (a video texture: whether its news are ready).
    [[nodiscard]] virtual bool asyncOutcomeReady();
    // Dispatches the finished upload's outcome: "textureReady", or an ErrorEvent with its error id.
    virtual void reportAsyncOutcome();

    // The next texture in the owning context's list of unreported uploads.
    pelgc::GCMember<TextureBase3DObject> nextPendingUpload;
    bool listedForUpload = false;

protected:
    // The texture is disposed: a pending upload reports the disposal.
    void disposeAsyncUpload();
    // Lists the texture at its context, which reports it at the next frame step.
    void listForReport();

private:
    pelgc::GCMember<EventDispatcherObject> owningContext_;
    std::unique_ptr<AsyncTextureUpload> asyncUpload_;
};

// A texture kind's object: its resource and the TextureBase behaviour.
template <typename Derived, typename Resource>
class Texture3DHolder : public Stage3DResourceObject<Derived, Resource, TextureBase3DObject> {
public:
    using Stage3DResourceObject<Derived, Resource, TextureBase3DObject>::Stage3DResourceObject;
    void disposeTexture() override {
        this->disposeAsyncUpload();
        this->dispose();
    }
};

}  // namespace vexcore
