#pragma once

#include <cstddef>
#include <vector>

namespace lumio {

class GPUResourceOwner;

// A GL resource of a display context. When the GL context is lost the owner releases every
// registered resource (its GL objects go, its CPU-side state stays); when the context returns the
// owner restores them. A context that can no longer be made current is not called at all: the
// resource forgets its GL names instead (they mean nothing, or another context's objects, in
// whatever context is current). Registers itself for its whole life.
class GPUResourceLink {
public:
    explicit GPUResourceLink(GPUResourceOwner& owner);
    virtual ~GPUResourceLink();
    GPUResourceLink(const GPUResourceLink&) = delete;
    GPUResourceLink& operator=(const GPUResourceLink&) = delete;

    virtual void release() = 0;
    // As release, but makes no GL call: the names are dropped, not deleted.
    virtual void forget() = 0;
    [[nodiscard]] virtual bool restore() = 0;
    [[nodiscard]] virtual size_t sizeInBytes() const { return 0; }

private:
    GPUResourceOwner& owner_;
};

// The registry of a display context's GL resources.
class GPUResourceOwner {
public:
    GPUResourceOwner() = default;
    GPUResourceOwner(const GPUResourceOwner&) = delete;
    GPUResourceOwner& operator=(const GPUResourceOwner&) = delete;

    void releaseLinks();
    // Every resource forgets its GL names (the context cannot be made current).
    void forgetLinks();
    // True only when every resource restored.
    [[nodiscard]] bool restoreLinks();
    [[nodiscard]] size_t totalResourceSize() const;
    [[nodiscard]] size_t linkCount() const { return links_.size(); }

private:
    friend class GPUResourceLink;
    std::vector<GPUResourceLink*> links_;
};

}  // namespace lumio
