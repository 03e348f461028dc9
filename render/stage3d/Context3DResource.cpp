#include "render/stage3d/Context3DResource.h"

#include "render/stage3d/Context3DCore.h"

namespace lumio {

Context3DResource::Context3DResource(Context3DCore* owner)
    : stamp_(owner != nullptr ? owner->nextStamp() : 0), owner_(owner) {}

Context3DResource::~Context3DResource() {
    if (owner_ != nullptr) owner_->unregisterResource(this);
}

void Context3DResource::orphan() { owner_ = nullptr; }

void Context3DResource::touch() { stamp_ = owner_ != nullptr ? owner_->nextStamp() : 0; }

void Context3DResource::releaseReference() {
    if (--referenceCount_ == 0) release();
}

void Context3DResource::release() {
    // A cached render target still has it attached: the owner deletes it once no target does.
    if (owner_ != nullptr && pendingUses_ > 0) {
        owner_->deferDeletion(this);
        return;
    }
    delete this;
}

bool Context3DResource::deleteIfUnused(bool force) {
    if (!force && pendingUses_ != 0) return false;
    delete this;
    return true;
}

}  // namespace lumio
