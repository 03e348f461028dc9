/*
 * Keeps a list of GL resources that add and remove themselves, and passes context loss and return
 * on to them in the order of the list. The owner must outlive its links, since a link's destructor
 * edits the owner's list.
 */
#include "render/gpu/gl/GPUResource.h"

#include <algorithm>

namespace lumio {

GPUResourceLink::GPUResourceLink(GPUResourceOwner& owner) : owner_(owner) { owner_.links_.push_back(this); }

GPUResourceLink::~GPUResourceLink() { std::erase(owner_.links_, this); }

void GPUResourceOwner::releaseLinks() {
    // A copy: a release may not unregister, but keep the walk safe if it does.
    const std::vector<GPUResourceLink*> links = links_;
    for (GPUResourceLink* link : links) link->release();
}

void GPUResourceOwner::forgetLinks() {
    const std::vector<GPUResourceLink*> links = links_;
    for (GPUResourceLink* link : links) link->forget();
}

bool GPUResourceOwner::restoreLinks() {
    bool all = true;
    const std::vector<GPUResourceLink*> links = links_;
    // restore() stands before && so that one failure does not keep the later resources from being
    // restored.
    for (GPUResourceLink* link : links) all = link->restore() && all;
    return all;
}

size_t GPUResourceOwner::totalResourceSize() const {
    size_t total = 0;
    for (const GPUResourceLink* link : links_) total += link->sizeInBytes();
    return total;
}

}  // namespace lumio
