#pragma once

#include "render/gpu/GPURenderCache.h"
#include "render/gpu/tess/GPUMorphShape.h"
#include "render/gpu/tess/GPUShape.h"

#include <memory>
#include <utility>

namespace lumio {

// The render objects of one display character as a render cache entry: drawn in the order they
// were appended, the cache charged with the sum of their byte sizes (appended before the list is
// inserted). Object is GPUShape or GPUMorphShape, linked through their next pointers.
template <typename Object>
class GPURenderObjectList final : public GPURenderCacheEntry {
public:
    GPURenderObjectList() = default;
    ~GPURenderObjectList() override {
        while (first_ != nullptr) delete std::exchange(first_, first_->next);
    }

    void append(std::unique_ptr<Object> object) {
        setCost(cost() + static_cast<int32_t>(object->byteSize()));
        Object* added = object.release();
        if (last_ != nullptr) last_->next = added;
        else first_ = added;
        last_ = added;
    }
    // Draws every object (extra is the morph ratio for morph shapes), then counts as a use of the
    // cache. False when an object could not be drawn.
    template <typename... Extra>
    bool draw(IGPURenderInterface& renderer, const GPURenderRecord& record, const GPUScale9Record* scale9,
              Extra... extra) {
        bool drawn = true;
        for (Object* object = first_; object != nullptr; object = object->next) {
            drawn = object->draw(renderer, record, scale9, extra...) && drawn;
        }
        if (cache() != nullptr) cache()->touch(*this);
        return drawn;
    }
    [[nodiscard]] Object* first() const { return first_; }

private:
    Object* first_ = nullptr;
    Object* last_ = nullptr;
};

using GPURenderList = GPURenderObjectList<GPUShape>;
// Morph shapes, drawn at a ratio from 0 to 1.
using GPUMorphRenderList = GPURenderObjectList<GPUMorphShape>;

}  // namespace lumio
