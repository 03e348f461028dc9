#pragma once

#include "render/stage3d/Context3DCodes.h"

#include <cstdint>
#include <utility>

namespace lumio {

class Context3DCore;

// The common base of a context's GPU resources: a stamp that changes with the contents, a
// reference count (the script object's reference plus one per state slot that binds it), the
// owning core (none once the context died) and the number of cached render targets that still
// have it attached. The back end derives its GPU objects from the kind classes and registers
// each new resource with its core.
class Context3DResource {
public:
    explicit Context3DResource(Context3DCore* owner);
    Context3DResource(const Context3DResource&) = delete;
    Context3DResource& operator=(const Context3DResource&) = delete;

    // Frees what the back end holds and forgets the owner; the resource refuses work from then on.
    virtual void orphan();
    // Returns once no other thread writes the resource (an upload worker of a texture).
    virtual void waitForWriters() {}
    // Unregisters the resource from its owner's list while it still has one.
    virtual ~Context3DResource();
    [[nodiscard]] virtual ResourceKind kind() const = 0;
    [[nodiscard]] virtual bool isValid() const = 0;

    [[nodiscard]] uint32_t stamp() const { return stamp_; }
    [[nodiscard]] uint32_t referenceCount() const { return referenceCount_; }
    [[nodiscard]] Context3DCore* owner() const { return owner_; }
    [[nodiscard]] uint32_t pendingUses() const { return pendingUses_; }
    [[nodiscard]] bool belongsTo(const Context3DCore* core) const { return core != nullptr && owner_ == core; }

    // A new stamp from the owner (0 without one): called whenever the contents change.
    void touch();
    // Called before contents change; commands execute at once, so nothing waits.
    void prepareForWrite() {}

    void retain() { ++referenceCount_; }
    // Drops one reference; the last one releases the resource.
    void releaseReference();
    // With an owner and pending uses the resource waits on the owner's deferred list; otherwise it
    // is deleted.
    void release();

    void beginUse() { ++pendingUses_; }
    void endUse() { --pendingUses_; }
    // Deletes the resource when forced or unused; the answer says whether it was deleted.
    [[nodiscard]] bool deleteIfUnused(bool force);

private:
    uint32_t stamp_ = 0;
    uint32_t referenceCount_ = 1;
    Context3DCore* owner_;
    uint32_t pendingUses_ = 0;
};

// A counted reference held by a state slot: taking a resource retains it, dropping it releases it.
template <typename Resource>
class ResourceRef {
public:
    ResourceRef() = default;
    ResourceRef(const ResourceRef&) = delete;
    ResourceRef& operator=(const ResourceRef&) = delete;
    ~ResourceRef() { reset(); }

    // Retains the new resource before releasing the old one, so rebinding the same one is safe.
    void assign(Resource* resource) {
        if (resource != nullptr) resource->retain();
        Resource* old = std::exchange(resource_, resource);
        if (old != nullptr) old->releaseReference();
    }
    void reset() { assign(nullptr); }

    [[nodiscard]] Resource* get() const { return resource_; }
    [[nodiscard]] Resource* operator->() const { return resource_; }
    [[nodiscard]] Resource& operator*() const { return *resource_; }
    [[nodiscard]] explicit operator bool() const { return resource_ != nullptr; }

private:
    Resource* resource_ = nullptr;
};

}  // namespace lumio
