#pragma once

#include <utility>

#include "player/core/ApiClassTable.h"
#include "player/events/EventDispatcherObject.h"
#include "player/vm/PlayerVmCore.h"
#include "render/stage3d/BufferResources.h"
#include "render/stage3d/ProgramResource.h"
#include "render/stage3d/TextureResources.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// A script object that holds one core resource of a context (a buffer or a program): one counted
// reference, dropped by dispose or, for an object never disposed, when the collector frees it. A
// resource whose context was disposed stays referenced but has no owner any more.
template <typename Derived, typename Resource, typename Base = ScriptObject>
class Stage3DResourceObject : public Base {
public:
    Stage3DResourceObject(DispatchTable* vtable, ScriptObject* delegate) : Base(vtable, delegate) {}
    ~Stage3DResourceObject() override {
        if (resource_ != nullptr) resource_->releaseReference();
    }

    static ScriptObject* createInstance(ClassClosure* classObject) {
        DispatchTable* instances = classObject->instanceTable();
        return new (classObject->gc(), instances->traits()) Derived(instances, classObject->prototypePtr());
    }
    // A new object of the class (constructed natively, as scripts cannot) holding the resource.
    [[nodiscard]] static Derived* create(Toplevel& toplevel, lumio::ApiClass type, Resource* resource) {
        auto& core = static_cast<lumio::PlayerVmCore&>(*toplevel.core());
        ClassClosure* closure = core.apiClasses().get(type);
        Atom receiver[] = {closure->toAtom()};
        auto* object = static_cast<Derived*>(atomObject(closure->constructNative(&createInstance, 0, receiver)));
        object->resource_ = resource;
        return object;
    }

    // Null after dispose.
    [[nodiscard]] Resource* resource() const { return resource_; }
    void dispose() {
        if (resource_ == nullptr) return;
        resource_->prepareForWrite();
        std::exchange(resource_, nullptr)->releaseReference();
    }

private:
    Resource* resource_ = nullptr;
};

// The native objects behind lumio.display3D::IndexBuffer3D, VertexBuffer3D and Program3D.
class IndexBuffer3DObject final : public Stage3DResourceObject<IndexBuffer3DObject, lumio::IndexBufferResource> {
public:
    using Stage3DResourceObject::Stage3DResourceObject;
};
class VertexBuffer3DObject final : public Stage3DResourceObject<VertexBuffer3DObject, lumio::VertexBufferResource> {
public:
    using Stage3DResourceObject::Stage3DResourceObject;
};
class Program3DObject final : public Stage3DResourceObject<Program3DObject, lumio::ProgramResource> {
public:
    using Stage3DResourceObject::Stage3DResourceObject;
};

// The native object behind lumio.display3D.textures::TextureBase: an event dispatcher (textures
// announce finished uploads) whose dispose reaches the texture kind's own.
class TextureBase3DObject : public EventDispatcherObject {
public:
    TextureBase3DObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject) {
        DispatchTable* instances = classObject->instanceTable();
        return new (classObject->gc(), instances->traits())
            TextureBase3DObject(instances, classObject->prototypePtr());
    }
    // A TextureBase made by a script holds no texture.
    virtual void disposeTexture() {}
};

// A texture kind's object: its resource and the TextureBase behaviour.
template <typename Derived, typename Resource>
class Texture3DHolder : public Stage3DResourceObject<Derived, Resource, TextureBase3DObject> {
public:
    using Stage3DResourceObject<Derived, Resource, TextureBase3DObject>::Stage3DResourceObject;
    void disposeTexture() override { this->dispose(); }
};

// The native objects behind Texture, CubeTexture, RectangleTexture and VideoTexture.
class Texture3DObject final : public Texture3DHolder<Texture3DObject, lumio::TextureResource> {
public:
    using Texture3DHolder::Texture3DHolder;
};
class TextureCube3DObject final : public Texture3DHolder<TextureCube3DObject, lumio::CubeTextureResource> {
public:
    using Texture3DHolder::Texture3DHolder;
};
class TextureRectangle3DObject final
    : public Texture3DHolder<TextureRectangle3DObject, lumio::RectangleTextureResource> {
public:
    using Texture3DHolder::Texture3DHolder;
};
class TextureVideo3DObject final : public Texture3DHolder<TextureVideo3DObject, lumio::VideoTextureResource> {
public:
    using Texture3DHolder::Texture3DHolder;
};

}  // namespace vexcore
