#pragma once

#include "player/events/EventDispatcherObject.h"
#include "player/stage3d/Stage3DResourceObject.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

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


}  // namespace vexcore
