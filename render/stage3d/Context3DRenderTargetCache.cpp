/*
 * Picks the framebuffer for the next submission: a cached offscreen target when render-to-texture
 * slot 0 holds a texture, the back buffer otherwise. acquireRenderTarget compares the state's
 * slots with attached_, the record of what the current entry has attached, and from that decides
 * whether to detach, attach or keep things as they are. Its steps run in a fixed order: detach,
 * sweep, then bind. currentEntry_ is an index into renderTargets_, or -1 when no entry is current,
 * so whatever moves or drops entries must keep it in step.
 */
#include "render/stage3d/Context3DCore.h"

namespace lumio {

namespace {

// Bind and Rebind both end in an attachment, but Rebind first detaches what is there. Leave and
// BackBuffer both end at the back buffer; Leave means textures were still attached from before.
enum class RenderTargetMode { BackBuffer, Leave, Bind, Rebind, Unchanged };

}  // namespace

// Ends the use of the current entry, which stays in the cache for later. Without a current entry
// the textures are still marked dirty and their uses ended.
void Context3DCore::detachAttachedSlots(uint32_t slotsInPlay) {
    Context3DRenderTarget* target = currentEntry_ >= 0 ? renderTargets_[currentEntry_].target.get() : nullptr;
    for (uint32_t slot = 0; slot < slotsInPlay; ++slot) {
        AttachedSlot& copy = attached_[slot];
        TextureResourceBase* texture = copy.texture;
        if (texture == nullptr) continue;
        // What was rendered into needs its mip levels made again before it is sampled.
        if (texture->kind() == ResourceKind::Texture) static_cast<TextureResource*>(texture)->mipmapsDirty = true;
        // One bit per cube face: selector 3 sets bit 3, value 8. The bound keeps the shift below
        // the width of the 32-bit mask, past which it would be undefined.
        if (texture->kind() == ResourceKind::CubeTexture && copy.surfaceSelector < 32)
            static_cast<CubeTextureResource*>(texture)->facesDirty |= uint32_t{1} << copy.surfaceSelector;
        if (target != nullptr) {
            if (slot == 0)
                target->detachColor0(texture, copy.surfaceSelector);
            else
                target->detachColor(texture, copy.surfaceSelector, slot);
        }
        // Comes after the detach because a pending use is what defers the deletion of a released
        // texture that still has its owner. It pairs with beginUse in bindRenderTargetEntry.
        texture->endUse();
        copy = AttachedSlot{};
    }
    currentEntry_ = -1;
}

// Must not run between choosing an entry and attaching to it, since it moves entries. Running
// before the bind also frees places for new targets.
void Context3DCore::sweepRenderTargetCache() {
    // Entries not used since the last sweep go; the last entry takes each freed place. The entry in
    // use now stays whatever its flag says, and is followed when it moves.
    for (std::size_t index = renderTargets_.size(); index-- > 0;) {
        if (renderTargets_[index].inUse || static_cast<int32_t>(index) == currentEntry_) continue;
        const std::size_t last = renderTargets_.size() - 1;
        if (index != last) {
            // With four entries, entry 1 unused and entry 3 current, entry 3 moves to place 1 and
            // currentEntry_ becomes 1. Walking downwards means the moved entry has already been
            // checked and kept.
            renderTargets_[index] = std::move(renderTargets_[last]);
            if (currentEntry_ == static_cast<int32_t>(last)) currentEntry_ = static_cast<int32_t>(index);
        }
        renderTargets_.pop_back();
    }
    // Starts a new period: an entry must be bound again, or be the current one, to outlast the
    // next sweep.
    for (RenderTargetEntry& entry : renderTargets_) entry.inUse = false;
    sweepRenderTargets_ = false;
}

// Expects slot 0 to hold a texture and attached_ to be empty, as its copies are overwritten
// without an endUse. Returns null when a target cannot be created or configured.
Context3DRenderTarget* Context3DCore::bindRenderTargetEntry(Context3DState& state, uint32_t slotsInPlay) {
    for (uint32_t slot = 0; slot < slotsInPlay; ++slot) {
        const RenderToTextureSlot& binding = state.renderToTexture[slot];
        TextureResourceBase* texture = binding.texture.get();
        if (texture == nullptr) continue;
        // attached_ holds a plain pointer, not a counted reference; this pending use makes
        // release() defer deletion while the texture has an owner.
        texture->beginUse();
        attached_[slot] = AttachedSlot{texture, texture->stamp(), binding.surfaceSelector, binding.target.depthAndStencil,
                                       binding.target.antiAlias};
        // Slot 0 alone chooses the entry, so it has to come first; later slots attach to whatever
        // it picked.
        if (slot == 0) {
            const RenderTargetConfiguration configuration{binding.target.width,
                                                          binding.target.height,
                                                          binding.target.antiAlias,
                                                          binding.target.depthAndStencil,
                                                          texture->storageFormat(),
                                                          texture->optimizeForRenderToTexture()};
            // A cached target of the same configuration, else a new one, else the last one reused.
            currentEntry_ = -1;
            for (std::size_t index = 0; index < renderTargets_.size(); ++index) {
                if (renderTargets_[index].target->matchesConfiguration(configuration)) {
                    currentEntry_ = static_cast<int32_t>(index);
                    break;
                }
            }
            if (currentEntry_ < 0) {
                if (renderTargets_.size() < context3d::kRenderTargetCacheSize) {
                    std::unique_ptr<Context3DRenderTarget> created = createRenderTarget(false);
                    if (created == nullptr) return nullptr;
                    renderTargets_.push_back(RenderTargetEntry{std::move(created), false});
                    currentEntry_ = static_cast<int32_t>(renderTargets_.size() - 1);
                } else {
                    // The cache is full, so the last place is given the new configuration instead
                    // of growing the list.
                    currentEntry_ = static_cast<int32_t>(context3d::kRenderTargetCacheSize - 1);
                }
                // Reached for new and reused targets alike; a target found by its configuration
                // skips it.
                if (!renderTargets_[currentEntry_].target->configure(configuration, false)) return nullptr;
            }
            renderTargets_[currentEntry_].inUse = true;
            renderTargets_[currentEntry_].target->attachColor0(texture, binding.surfaceSelector);
        } else if (currentEntry_ >= 0) {
            renderTargets_[currentEntry_].target->attachColor(texture, binding.surfaceSelector, slot);
        }
    }
    return currentEntry_ >= 0 ? renderTargets_[currentEntry_].target.get() : nullptr;
}

Context3DRenderTarget* Context3DCore::acquireRenderTarget(bool& changed) {
    Context3DState& state = submittedState_ != nullptr ? *submittedState_ : state_;
    const uint32_t slotsInPlay = renderTargetSlotsInPlay();
    // Stays true unless the same slots are still attached, or the back buffer was already the
    // target and its configuration still matches.
    changed = true;
    // 1. The mode, from the slots against what the current entry has attached.
    bool anyAttached = false;
    for (const AttachedSlot& copy : attached_) anyAttached = anyAttached || copy.texture != nullptr;
    RenderTargetMode mode = RenderTargetMode::Unchanged;
    // Slot 0 decides: textures in later slots alone still lead to the back buffer.
    if (!state.renderToTexture[0].texture) {
        mode = anyAttached ? RenderTargetMode::Leave : RenderTargetMode::BackBuffer;
    } else {
        if (profile_ >= context3d::kProfileStandardConstrained) {
            bool multiple = false;
            for (uint32_t slot = 1; slot < slotsInPlay; ++slot) multiple = multiple || state.renderToTexture[slot].texture;
            // Multiple render targets are never anti-aliased.
            if (multiple) {
                // Written into the state itself, before the comparison below and the bind read it.
                // If slot 0 asks for 4 and slot 1 is also bound, both the lookup and attached_ see
                // 0.
                for (RenderToTextureSlot& binding : state.renderToTexture) {
                    if (binding.texture) binding.target.antiAlias = 0;
                }
            }
        }
        if (!anyAttached) {
            mode = RenderTargetMode::Bind;
        } else {
            // Textures are compared by stamp, not by pointer, so an attached texture given a new
            // stamp by touch() is bound again. One mismatch in any slot in play is enough.
            for (uint32_t slot = 0; slot < slotsInPlay; ++slot) {
                const AttachedSlot& copy = attached_[slot];
                const RenderToTextureSlot& binding = state.renderToTexture[slot];
                // A slot bound or emptied since the attachment is a change, as is any other setting.
                const bool matches =
                    copy.texture == nullptr
                        ? !binding.texture
                        : binding.texture && binding.texture->stamp() == copy.textureStamp &&
                              binding.target.depthAndStencil == copy.depthAndStencil &&
                              binding.target.antiAlias == copy.antiAlias && binding.surfaceSelector == copy.surfaceSelector;
                if (!matches) mode = RenderTargetMode::Rebind;
            }
        }
    }
    // 2. Leaving the current entry detaches its textures.
    if (mode == RenderTargetMode::Rebind || mode == RenderTargetMode::Leave) detachAttachedSlots(slotsInPlay);
    // 3. After a present, targets unused since the previous sweep go.
    if (sweepRenderTargets_) sweepRenderTargetCache();
    // 4. Attach the slots to a cached target.
    if (mode == RenderTargetMode::Bind || mode == RenderTargetMode::Rebind) return bindRenderTargetEntry(state, slotsInPlay);
    // 5. The same binding as before.
    if (mode == RenderTargetMode::Unchanged) {
        changed = false;
        return currentEntry_ >= 0 ? renderTargets_[currentEntry_].target.get() : nullptr;
    }
    // 6. The back buffer, configured as the state says.
    Context3DRenderTarget* backBuffer = backBufferTarget_.get();
    if (backBuffer == nullptr) return nullptr;
    const TargetDescriptor& descriptor = state.backBuffer;
    const RenderTargetConfiguration configuration{descriptor.width, descriptor.height, descriptor.antiAlias,
                                                  descriptor.depthAndStencil, 1, false};
    // Going from 800 by 600 to 1024 by 768 fails the match, so the back buffer is configured again
    // and marked as awaiting its first clear.
    if (!backBuffer->matchesConfiguration(configuration)) {
        if (!backBuffer->configure(configuration, true)) return nullptr;
        backBuffer->needsFirstClear = true;
    } else if (mode == RenderTargetMode::BackBuffer) {
        // After Leave, changed remains true even when the configuration matches, because the
        // previous target was an offscreen one.
        changed = false;
    }
    return backBuffer;
}

}  // namespace lumio

