#include "render/stage3d/Context3DCore.h"
#include "render/stage3d/Stage3DTelemetry.h"

#include "base/errors/PlayerErrorTable.h"

namespace lumio {

// ---- Commands ------------------------------------------------------------------------------------------

bool Context3DCore::clear(uint32_t stencil, uint32_t mask, bool synchronous, float red, float green, float blue,
                          float alpha, float depth) {
    // 1. The clear command and its values.
    state_.commandKind = CommandKind::Clear;
    state_.clearRed = red;
    state_.clearGreen = green;
    state_.clearBlue = blue;
    state_.clearAlpha = alpha;
    state_.clearDepth = depth;
    state_.clearStencil = static_cast<uint8_t>(stencil);
    state_.clearMask = static_cast<uint8_t>(mask);
    // 2. A clear draws no indices.
    state_.indexBuffer.reset();
    // 3. Bound render targets have been cleared.
    for (RenderToTextureSlot& slot : state_.renderToTexture) {
        if (!slot.texture) continue;
        slot.texture->everCleared = true;
        slot.texture->clearedSinceRender = true;
    }
    // 4. Run it.
    return submitCommand(synchronous);
}

bool Context3DCore::drawTriangles(IndexBufferResource* indexBuffer, int32_t numTriangles, int32_t firstIndex,
                                  bool synchronous, uint32_t numInstances, bool instanced) {
    // 1. The draw command.
    state_.instanced = instanced;
    state_.numInstances = numInstances;
    state_.commandKind = CommandKind::Draw;
    // 2. Nothing to draw from.
    if (indexBuffer == nullptr) {
        state_.indexBuffer.reset();
        return false;
    }
    // 3. -1 triangles: every whole triangle of the buffer.
    state_.indexBuffer.assign(indexBuffer);
    if (numTriangles == -1) numTriangles = static_cast<int32_t>(indexBuffer->numIndices() / 3);
    state_.firstIndex = firstIndex;
    state_.numTriangles = numTriangles;
    // 4. Run it where the device can draw.
    if (!canDraw()) return false;
    return submitCommand(synchronous);
}

bool Context3DCore::submitCommand(bool /*synchronous*/) {
    // The back end sees the state as submitted while it executes; setters see it again afterwards,
    // also when a script error leaves execute.
    struct SubmissionScope {
        Context3DCore& core;
        explicit SubmissionScope(Context3DCore& owner) : core(owner) {
            core.submittedState_ = &core.state_;
            core.editableState_ = nullptr;
        }
        ~SubmissionScope() {
            core.editableState_ = &core.state_;
            core.submittedState_ = nullptr;
        }
        SubmissionScope(const SubmissionScope&) = delete;
        SubmissionScope& operator=(const SubmissionScope&) = delete;
    } scope(*this);
    return execute();
}

bool Context3DCore::countDrawCall() {
    if (drawCallCount_ >= maxDrawCalls_) return false;
    ++drawCallCount_;
    return true;
}

void Context3DCore::noteCleared(const Context3DState& state) {
    if (state.renderToTexture[0].texture)
        renderTargetClearedMask_ |= state.clearMask;
    else
        backBufferClearedMask_ |= state.clearMask;
}

void Context3DCore::updateVideoTextures(bool& stateChanged) {
    if (!lastValidatedDrawSamplesVideo()) return;
    const Context3DState* state = submittedState_ != nullptr ? submittedState_ : &state_;
    for (const auto& texture : state->textures) {
        if (texture && texture->kind() == ResourceKind::VideoTexture)
            static_cast<VideoTextureResource*>(texture.get())->latchFrame(stateChanged);
    }
}

// ---- What a command changes --------------------------------------------------------------------------

bool Context3DCore::baseLevelSuffices(SamplerWord word) {
    return word.mipFilter() == context3d::kMipNone && word.lodBias() == 0 && word.dimension() != context3d::kDimensionCube;
}

uint32_t Context3DCore::stencilFacesInUse(const Context3DState& state) {
    if (!state.currentTarget.depthAndStencil) return 0;
    const StencilSettings& front = state.frontStencil;
    const StencilSettings& back = state.backStencil;
    if (front == back) return front.anySet() ? 1 : 0;
    // A culled face's settings never apply.
    if (state.cullFace == context3d::kFaceFront) return back.anySet() ? 1 : 0;
    if (state.cullFace == context3d::kFaceBack) return front.anySet() ? 2 : 0;
    return 3;
}

bool Context3DCore::commandHasNoEffect(const Context3DState& state) {
    if (state.commandKind == CommandKind::Clear) return state.clearMask == 0;
    if (state.commandKind != CommandKind::Draw) return false;
    if (state.cullFace == context3d::kFaceFrontAndBack) return true;
    if (state.writeMask == 0 && stencilFacesInUse(state) == 0) return true;
    return state.numTriangles == 0;
}

// ---- Present -------------------------------------------------------------------------------------------

bool Context3DCore::present(bool errorChecking, Stage3DErrorTarget* toplevel, bool& firstFrameAfterGap) {
    // 1. Only a script call presents.
    if (toplevel == nullptr) return false;
    // 2. Back to the back buffer.
    for (uint32_t slot = 0; slot < context3d::kRenderToTextureSlots; ++slot)
        (void)setRenderToTexture(nullptr, false, 0, 0, slot);
    // 3. Deferred resources no render target uses any more.
    sweepDeferredResources(false);
    // 4. A frame whose colour was not cleared is never shown; its counters stay.
    if ((backBufferClearedMask_ & context3d::kClearColor) == 0) {
        shownLastFrame_ = false;
        firstFrameAfterGap = false;
        if (errorChecking)
            toplevel->raiseError(Stage3DErrorTarget::ErrorClass::Error,
                                 static_cast<int32_t>(PlayerError::AllBuffersNeedCleared), {});
        return false;
    }
    // 5. The first frame after frames that were not shown.
    firstFrameAfterGap = !shownLastFrame_;
    shownLastFrame_ = true;
    // 6. The frame number goes to the telemetry before it counts.
    if (telemetry_ != nullptr && telemetry_->connected()) telemetry_->writeValue(".rend.tarnbolt.present", presentCount_);
    ++presentCount_;
    // 7. Show it and start the next frame's counters.
    const bool shown = presentBackBuffer();
    drawCallCount_ = 0;
    backBufferClearedMask_ = 0;
    renderTargetClearedMask_ = 0;
    return shown;
}

}  // namespace lumio
