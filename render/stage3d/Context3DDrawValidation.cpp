/*
 * Decides whether the pending command may run, checking the render state against the resources it
 * binds and raising a numbered error for the first rule broken, or refusing silently when no
 * toplevel is given. validateDraw runs the groups in a fixed order: targets, clears, program and
 * indices, outputs and samplers, shared textures, streams, scissor. Later groups dereference what
 * earlier ones proved present. A draw that passes is remembered, and a silent check of a matching
 * draw then looks again just at facts that can change without a state setter. Two things are
 * written along the way: sampler filter bits and each texture's firstSampler mark.
 */
#include "render/stage3d/Context3DCore.h"

#include "base/errors/PlayerErrorTable.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace lumio {

namespace {

using DrawErrorClass = Stage3DErrorTarget::ErrorClass;

// Raises a draw-time error through the toplevel when there is one; always false.
bool refuseDraw(Stage3DErrorTarget* toplevel, PlayerError id, std::initializer_list<int64_t> arguments = {},
                DrawErrorClass errorClass = DrawErrorClass::Error) {
    // A silent check leaves here before any message text is built, so it does no string work and
    // the caller learns of the refusal from the false alone.
    if (toplevel == nullptr) return false;
    std::vector<std::string> texts;
    for (const int64_t argument : arguments) texts.push_back(std::to_string(argument));
    toplevel->raiseError(errorClass, static_cast<int32_t>(id), texts);
    return false;
}

// Sampler word bits the binding comparisons look at.
constexpr uint64_t kDrawBitsFrom24 = ~uint64_t{0xFFFFFF};
// Covers bits 24 to 59, so unlike the mask above it ignores the top four bits. It serves the
// comparisons between a fragment and a vertex declaration, while the wider mask compares two words
// of the same program. Both leave out the low 24 bits, which hold the sampler number and so differ
// between slots.
constexpr uint64_t kDrawBits24To59 = uint64_t{0x0FFFFFFFFF000000};
constexpr uint64_t kDrawSamplerNumberBits = 0xFFFF;

// No later render-to-texture slot holds the same texture surface as `slot`.
bool uniqueRenderTarget(const Context3DState& state, uint32_t slot) {
    const RenderToTextureSlot& binding = state.renderToTexture[slot];
    // Looking at later slots is enough: checkRenderTargets calls this for each slot in use in
    // ascending order, so a clash with an earlier slot was already found from that slot. The slot
    // passed in must hold a texture, otherwise two empty slots could compare as equal.
    for (uint32_t later = slot + 1; later < context3d::kRenderToTextureSlots; ++later) {
        const RenderToTextureSlot& other = state.renderToTexture[later];
        if (other.texture.get() == binding.texture.get() && other.surfaceSelector == binding.surfaceSelector) return false;
    }
    return true;
}

// Validity alone is not enough, as a valid texture of another context must be refused too. Null is
// accepted as input and answers false, so callers may dereference the texture once this has
// returned true.
bool textureUsable(const TextureResourceBase* texture, const Context3DCore* core) {
    return texture != nullptr && texture->belongsTo(core) && texture->isValid();
}

// The error a texture bound to a declared sampler raises for levels it lacks, or none.
std::optional<PlayerError> missingSampledLevelsError(SamplerWord word, const TextureResourceBase& texture) {
    // A streaming texture without mip filtering gets its own error when its base level is missing.
    // Passing this line does not finish the check: with a lod bias other than 0, baseLevelSuffices
    // is false and the next line still demands the complete set of levels.
    if (texture.streamingLevels() != 0 && word.mipFilter() == context3d::kMipNone && !texture.isComplete(true))
        return PlayerError::IncompleteStreamingTextureBase;
    if (!texture.isComplete(Context3DCore::baseLevelSuffices(word))) return PlayerError::TextureSamplerBindsIncomplete;
    return std::nullopt;
}

// A stream buffer refusal: the error and the class it is raised as.
struct StreamBufferRefusal {
    PlayerError id;
    DrawErrorClass errorClass = DrawErrorClass::Error;
};

// The refusal a stream's buffer earns for this draw's indices and instances, or none.
std::optional<StreamBufferRefusal> streamBufferError(const VertexBufferResource& buffer,
                                                     const IndexBufferResource& indices, uint32_t numInstances,
                                                     const Context3DCore* core) {
    if (!buffer.belongsTo(core) || !buffer.isValid()) return StreamBufferRefusal{PlayerError::StreamInvalid};
    // Zero instances per element marks a buffer read by vertex index. The highest index must be
    // below the vertex count: with a highest index of 3, four vertices pass and three are refused.
    // For a per-instance buffer the product must reach the instance count: 2 instances per element
    // and 3 elements feed 6 instances, and a draw of 7 is refused. The product is taken in 64 bits
    // so that it cannot wrap to a small number.
    if (buffer.instancesPerElement() == 0) {
        if (buffer.numVertices() <= indices.highestIndex())
            return StreamBufferRefusal{PlayerError::StreamDoesNotEnough, DrawErrorClass::RangeError};
    } else if (uint64_t{buffer.instancesPerElement()} * buffer.numVertices() < numInstances) {
        return StreamBufferRefusal{PlayerError::VertexBufferStreamDoes};
    }
    // Tested after the size, so a buffer that is both too small and not fully uploaded reports the
    // size error.
    if (!buffer.tracker.fullyUploaded()) return StreamBufferRefusal{PlayerError::StreamInvalid};
    return std::nullopt;
}

}  // namespace

// ---- Render targets and clears -------------------------------------------------------------------------

bool Context3DCore::checkRenderTargets(const Context3DState& state, Stage3DErrorTarget* toplevel) const {
    // 1. A configured back buffer.
    if (state.backBuffer.width == 0 || state.backBuffer.height == 0)
        return refuseDraw(toplevel, PlayerError::BackBufferNotConfigured);
    // 2. Every render-to-texture slot in use, in order.
    const RenderToTextureSlot& first = state.renderToTexture[0];
    for (uint32_t slot = 0; slot < context3d::kRenderToTextureSlots; ++slot) {
        const RenderToTextureSlot& binding = state.renderToTexture[slot];
        // Empty slots are skipped, so with all slots empty the loop does nothing and the back
        // buffer is the target. The back buffer must still be configured when rendering goes to
        // textures, because that test comes before the loop.
        if (!binding.texture) continue;
        const TextureResourceBase& texture = *binding.texture;
        if (!textureFormatInfo(texture.declaredFormat()).renderable)
            return refuseDraw(toplevel, PlayerError::RenderingCompressedTexturesNot);
        if (slot == 0) {
            // Slot 0 may not share its texture surface with another slot either.
            if (!uniqueRenderTarget(state, slot)) return refuseDraw(toplevel, PlayerError::WhenRenderingMultipleTexturesSame);
            continue;
        }
        if (profile_ < context3d::kProfileStandardConstrained)
            return refuseDraw(toplevel, contentVersion_ < 30 ? PlayerError::CallRequiresContext3DCreated
                                                             : PlayerError::CallRequiresContext3DCreatedStandard);
        // Slots after the first cannot be used alone, since slot 0 is the reference for the
        // settings compared below. This test also keeps the dereferences of first.texture valid.
        if (!first.texture) return refuseDraw(toplevel, PlayerError::WhenRenderingMultipleTextures);
        const TargetDescriptor& a = binding.target;
        const TargetDescriptor& b = first.target;
        // Formats need not be identical: what has to match is the bytes per block, together with
        // size, depth and stencil, antialiasing, both scales and the render-to-texture hint.
        // Without a match in all of these the slots cannot be drawn to together.
        const bool sameSettings = a.width == b.width && a.height == b.height &&
                                  a.depthAndStencil == b.depthAndStencil && a.antiAlias == b.antiAlias &&
                                  a.contentsScale == b.contentsScale && a.zoomScale == b.zoomScale &&
                                  textureFormatInfo(texture.declaredFormat()).bytesPerBlock ==
                                      textureFormatInfo(first.texture->declaredFormat()).bytesPerBlock &&
                                  texture.optimizeForRenderToTexture() == first.texture->optimizeForRenderToTexture();
        if (!sameSettings) return refuseDraw(toplevel, PlayerError::WhenRenderingMultipleTexturesAll);
        if (!uniqueRenderTarget(state, slot)) return refuseDraw(toplevel, PlayerError::WhenRenderingMultipleTexturesSame);
    }
    return true;
}

bool Context3DCore::checkCleared(const Context3DState& state, Stage3DErrorTarget* toplevel) const {
    uint32_t required = 0;
    uint32_t cleared = 0;
    if (!state.renderToTexture[0].texture) {
        // The back buffer: colour, and depth and stencil when it has them.
        required = state.backBuffer.depthAndStencil ? context3d::kClearAll : context3d::kClearColor;
        cleared = backBufferClearedMask_;
    } else if (behaviour_.clearBeforeFirstDraw) {
        // Textures: each must have been cleared once or hold uploaded contents.
        for (const RenderToTextureSlot& binding : state.renderToTexture) {
            // Either condition is enough. A texture never cleared still passes if its base level
            // is complete, since its pixels are then defined. This looks at every slot, and the
            // cleared masks play no part in this mode.
            if (binding.texture && !binding.texture->everCleared && !binding.texture->isComplete(true))
                return refuseDraw(toplevel, PlayerError::BuffersNeedClearedBefore);
        }
        return true;
    } else {
        // Below the standardConstrained profile nothing is required, so required stays 0 and the
        // test at the end passes whatever the mask holds.
        if (profile_ >= context3d::kProfileStandardConstrained)
            required = state.renderToTexture[0].target.depthAndStencil ? context3d::kClearAll : context3d::kClearColor;
        cleared = renderTargetClearedMask_;
    }
    // What remains are the buffers required but not yet cleared. If colour, depth and stencil are
    // required and just colour was cleared, the depth and stencil bits survive and the draw is
    // refused. Extra cleared bits do no harm.
    if ((required & ~cleared) != 0) return refuseDraw(toplevel, PlayerError::AllBuffersNeedCleared);
    return true;
}

bool Context3DCore::prepareReadback(Stage3DErrorTarget* toplevel) {
    // The editable state is null while a command executes, so the check falls back to the
    // context's own state rather than dereferencing null.
    const Context3DState& state = editableState_ != nullptr ? *editableState_ : state_;
    return checkRenderTargets(state, toplevel) && checkCleared(state, toplevel);
}

// ---- Program and indices -------------------------------------------------------------------------------

bool Context3DCore::checkProgramAndIndices(const Context3DState& state, Stage3DErrorTarget* toplevel) const {
    // The program and index buffer are proven non-null here, and the output, sampler and stream
    // checks dereference both without testing again. This group therefore has to run before them.
    const ProgramResource* program = state.program.get();
    if (program == nullptr || !program->belongsTo(this) || !program->isValid())
        return refuseDraw(toplevel, PlayerError::NoValidProgramSet);
    const IndexBufferResource* indices = state.indexBuffer.get();
    if (indices == nullptr || !indices->belongsTo(this) || !indices->isValid())
        return refuseDraw(toplevel, PlayerError::NoValidIndexBuffer);
    // Counts read as unsigned stay below 2^24.
    constexpr uint32_t kCountLimit = uint32_t{1} << 24;
    // The cast also catches negative counts: -1 becomes 4294967295, far above the limit of
    // 16777216. From here on both values are known to be zero or more.
    if (static_cast<uint32_t>(state.numTriangles) >= kCountLimit || static_cast<uint32_t>(state.firstIndex) >= kCountLimit)
        return refuseDraw(toplevel, PlayerError::SanityCheckParametersFailed, {state.numTriangles, state.firstIndex});
    if (!indices->tracker.fullyUploaded()) return refuseDraw(toplevel, PlayerError::NoValidIndexBuffer);
    // End is one past the last index read: 4 triangles from index 6 give 6 + 12 = 18, so a buffer
    // of 18 indices passes and one of 17 is refused. Zero triangles pass as long as the first
    // index is not beyond the buffer's end.
    const int64_t end = int64_t{state.firstIndex} + int64_t{state.numTriangles} * 3;
    if (end < 0 || end > int64_t{indices->numIndices()})
        return refuseDraw(toplevel, PlayerError::NotEnoughIndicesBuffer,
                          {state.numTriangles, state.firstIndex, indices->numIndices()}, DrawErrorClass::RangeError);
    return true;
}

// ---- Outputs and samplers ------------------------------------------------------------------------------

namespace {

// Raised means an error has already gone out through the toplevel, so the caller must refuse
// without raising another. Mismatch means nothing was reported and the caller chooses what to
// raise. Both count as a failed binding.
enum class SamplerBinding { Matches, Mismatch, Raised };

}  // namespace

// The sampler binding rules; `raised` tells the caller that an error of its own was raised.
static SamplerBinding classifySamplerBinding(const Context3DCore& core, SamplerWord word,
                                             const TextureResourceBase* texture, Stage3DErrorTarget* toplevel) {
    const auto raise = [toplevel](PlayerError id, std::initializer_list<int64_t> arguments = {}) {
        // The comma discards refuseDraw's false and yields the enum value. Without a toplevel
        // nothing was raised, so the answer is Mismatch, and the caller's own refusal then stays
        // silent as well.
        return refuseDraw(toplevel, id, arguments), toplevel != nullptr ? SamplerBinding::Raised : SamplerBinding::Mismatch;
    };
    const int64_t sampler = word.number();
    // 1. A slot the program does not declare.
    if (!word.declared()) return SamplerBinding::Matches;
    // 2. A usable texture.
    if (!textureUsable(texture, &core)) return raise(PlayerError::SamplerBindsUndefinedTexture, {sampler});
    // 3. The rules of its kind.
    const bool clamped = word.wrap() == 0;
    // Both parts are needed: a word with mip filtering off but a lod bias set still counts as
    // mipped, and rectangle and video textures refuse it.
    const bool unmipped = word.mipFilter() == context3d::kMipNone && word.lodBias() == 0;
    switch (texture->kind()) {
    case ResourceKind::Texture:
        if (word.dimension() != 0) return raise(PlayerError::TextureSamplerDimensionsMismatch);
        break;
    case ResourceKind::CubeTexture:
        if (word.dimension() != context3d::kDimensionCube) return raise(PlayerError::TextureSamplerDimensionsMismatch);
        if (!clamped) return raise(PlayerError::RectangleCubeTexturesRequire);
        break;
    case ResourceKind::RectangleTexture:
        if (word.dimension() != 0) return raise(PlayerError::TextureSamplerDimensionsMismatch);
        if (!unmipped) return raise(PlayerError::RectangleTexturesDisableMip);
        if (!clamped) return raise(PlayerError::RectangleCubeTexturesRequire);
        break;
    case ResourceKind::VideoTexture:
        // Unlike the other kinds, a video texture with the wrong dimension raises nothing here. In
        // a draw check the caller then reports the general sampler format error with the sampler
        // number.
        if (word.dimension() != 0) return SamplerBinding::Mismatch;
        if (!unmipped) return raise(PlayerError::VideoTexturesDisableMip);
        if (!clamped) return raise(PlayerError::RectangleCubeTexturesRequire);
        break;
    default:
        return SamplerBinding::Mismatch;
    }
    // 4. The read mode the program declares must be the texture's.
    if (!core.behaviour().readModeCheck || word.format() == textureFormatInfo(texture->declaredFormat()).readFormat)
        return SamplerBinding::Matches;
    // With the readModeError switch off the binding still fails; it merely comes back as Mismatch,
    // so checkOutputsAndSamplers raises its general format error in place of this one. Turning off
    // readModeCheck is what lets differing read modes through.
    if (toplevel != nullptr && core.behaviour().readModeError) return raise(PlayerError::SamplerBindsTextureDoes, {sampler});
    return SamplerBinding::Mismatch;
}

bool Context3DCore::checkSamplerBinding(SamplerWord word, const TextureResourceBase* texture,
                                        Stage3DErrorTarget* toplevel) const {
    return classifySamplerBinding(*this, word, texture, toplevel) == SamplerBinding::Matches;
}

bool Context3DCore::checkOutputsAndSamplers(Context3DState& state, Stage3DErrorTarget* toplevel) const {
    const VoreUsage& fragment = state.program->fragmentUsage();
    const VoreUsage& vertex = state.program->vertexUsage();
    // Render-to-texture slots against the fragment outputs.
    for (uint32_t slot = 0; slot < context3d::kRenderToTextureSlots; ++slot) {
        const TextureResourceBase* target = state.renderToTexture[slot].texture.get();
        const bool written = fragment.outputs[slot] != 0;
        if (target == nullptr) {
            // An empty slot 0 stands for the back buffer, so writing output 0 is fine there. Any
            // other output written needs a texture in its slot, and the reverse holds below: a
            // bound target the program does not write is refused too.
            if (slot >= 1 && written) return refuseDraw(toplevel, PlayerError::AllAssignedRenderTargets);
            continue;
        }
        if (target->streamingLevels() != 0) return refuseDraw(toplevel, PlayerError::RenderingStreamingTexturesNot);
        if (!written) return refuseDraw(toplevel, PlayerError::AllAssignedRenderTargets);
        // A texture cannot be read and rendered to in the same draw, so each target is looked up
        // among all the sampler slots.
        for (uint32_t sampler = 0; sampler < context3d::kSamplerCount; ++sampler) {
            if (state.textures[sampler].get() == target)
                return refuseDraw(toplevel, PlayerError::SamplerBindsTextureAlso, {sampler});
        }
    }
    // A depth output needs a target with depth.
    const TargetDescriptor& target = state.renderToTexture[0].texture ? state.renderToTexture[0].target : state.backBuffer;
    if (fragment.depthOutput != 0 && !target.depthAndStencil)
        return refuseDraw(toplevel, PlayerError::DepthOutputFragmentProgram);
    // Bound textures must be valid and sampled.
    for (uint32_t sampler = 0; sampler < context3d::kSamplerCount; ++sampler) {
        const TextureResourceBase* texture = state.textures[sampler].get();
        if (texture == nullptr) continue;
        if (!textureUsable(texture, this)) return refuseDraw(toplevel, PlayerError::SamplerBindsInvalidTexture, {sampler});
        const bool sampledByVertex =
            sampler < context3d::kVertexSamplerCount && SamplerWord{vertex.vertexSamplers[sampler]}.declared();
        // A bound texture must be sampled by at least one of the two programs. Slots from
        // kVertexSamplerCount up can be satisfied by the fragment program alone.
        if (!fragment.usesSampler(sampler) && !sampledByVertex)
            return refuseDraw(toplevel, PlayerError::TextureBoundSamplerBut, {sampler});
    }
    // Each binding against its texture: the vertex samplers, then the fragment samplers.
    const auto checkBinding = [&](SamplerWord word, TextureResourceBase* texture, uint32_t sampler) {
        switch (classifySamplerBinding(*this, word, texture, toplevel)) {
        case SamplerBinding::Raised: return false;
        case SamplerBinding::Mismatch: return refuseDraw(toplevel, PlayerError::SamplerFormatDoesNot, {sampler});
        case SamplerBinding::Matches: break;
        }
        // A declared sampler without a texture was already refused by the classification, so a
        // null texture here belongs to an undeclared slot. Undeclared slots are not tested for
        // missing levels, as nothing samples through them.
        if (texture == nullptr || !word.declared()) return true;
        if (const std::optional<PlayerError> missing = missingSampledLevelsError(word, *texture))
            return refuseDraw(toplevel, *missing);
        return true;
    };
    for (uint32_t sampler = 0; sampler < context3d::kVertexSamplerCount; ++sampler) {
        if (!checkBinding(state.vertexSamplers[sampler], state.vertexTextures[sampler].get(), sampler)) return false;
    }
    for (uint32_t sampler = 0; sampler < context3d::kSamplerCount; ++sampler) {
        // Taken by reference because the filter fallback below is written back into the state. The
        // binding is checked first with the word as declared; checkSharedTextures and the
        // remembered draw then see the rewritten word. The state generation does not change with
        // this rewrite.
        SamplerWord& word = state.samplers[sampler];
        TextureResourceBase* texture = state.textures[sampler].get();
        if (!checkBinding(word, texture, sampler)) return false;
        // Anisotropic filtering needs mip maps: without them it falls back to linear.
        if (word.mipFilter() == context3d::kMipNone && word.filter() >= 2 && word.filter() <= 5)
            word.bits = (word.bits & ~(uint64_t{0xF} << samplerbits::kFilterShift)) |
                        (uint64_t{context3d::kFilterLinear} << samplerbits::kFilterShift);
        // Clears the mark left in the texture by an earlier draw. checkSharedTextures depends on
        // it: a stale mark would make it compare against a slot that may no longer hold this
        // texture. The whole loop must finish before that check starts.
        if (texture != nullptr) texture->firstSampler = -1;
    }
    return true;
}

bool Context3DCore::checkSharedTextures(const Context3DState& state, Stage3DErrorTarget* toplevel) const {
    const auto vertexWord = [&state](uint32_t sampler) {
        return sampler < context3d::kVertexSamplerCount ? state.vertexSamplers[sampler].bits : 0;
    };
    // The same texture on several fragment samplers: the samplers must agree.
    for (uint32_t sampler = 0; sampler < context3d::kSamplerCount; ++sampler) {
        TextureResourceBase* texture = state.textures[sampler].get();
        if (texture == nullptr) continue;
        // The first slot holding a texture records itself, and later slots are compared with that
        // one. For a texture on slots 1, 3 and 5, slot 1 sets the mark, then 3 and 5 are each
        // compared with 1, and a disagreement on slot 3 reports the pair 3 and 1.
        if (texture->firstSampler < 0) {
            texture->firstSampler = static_cast<int32_t>(sampler);
            continue;
        }
        const auto earlier = static_cast<uint32_t>(texture->firstSampler);
        const SamplerWord here = state.samplers[sampler];
        const SamplerWord there = state.samplers[earlier];
        bool agree = true;
        // Exclusive or leaves a one in each bit where the words differ, and the mask keeps the
        // bits that matter. A slot the fragment program does not declare is represented by its
        // vertex word, so the choice of words and mask follows which of the two slots the fragment
        // program declares.
        if (here.declared() && there.declared()) {
            agree = ((here.bits ^ there.bits) & kDrawBitsFrom24) == 0;
        } else if (here.declared()) {
            agree = ((here.bits ^ vertexWord(earlier)) & kDrawBits24To59) == 0;
        } else if (there.declared()) {
            agree = ((there.bits ^ vertexWord(sampler)) & kDrawBits24To59) == 0;
        } else {
            agree = ((vertexWord(sampler) ^ vertexWord(earlier)) & kDrawBitsFrom24) == 0;
        }
        if (!agree) return refuseDraw(toplevel, PlayerError::TextureBoundMultipleSamplers, {sampler, earlier});
    }
    // A texture sampled by both programs through the same slot: the two declarations must agree.
    for (uint32_t sampler = 0; sampler < context3d::kVertexSamplerCount; ++sampler) {
        if (!state.vertexTextures[sampler]) continue;
        const SamplerWord fragmentWord = state.samplers[sampler];
        const SamplerWord vertexSampler = state.vertexSamplers[sampler];
        if (!fragmentWord.declared() || !vertexSampler.declared()) continue;
        // Here both words describe the same slot, so the sampler number is compared as well. Bits
        // 16 to 23 and 60 to 63 may differ.
        if (((fragmentWord.bits ^ vertexSampler.bits) & (kDrawSamplerNumberBits | kDrawBits24To59)) != 0)
            return refuseDraw(toplevel, PlayerError::TextureBoundMultipleSamplers, {sampler, sampler});
    }
    return true;
}

// ---- Streams and scissor -------------------------------------------------------------------------------

bool Context3DCore::checkStreams(const Context3DState& state, Stage3DErrorTarget* toplevel) const {
    const VoreUsage& vertex = state.program->vertexUsage();
    const IndexBufferResource& indices = *state.indexBuffer;
    // The first stream in use feeds vertices, never instances.
    for (uint32_t stream = 0; stream < context3d::kStreamCount; ++stream) {
        const VertexStreamSlot& slot = state.streams[stream];
        // Streams without a format are passed over, and the loop stops at the first one that has a
        // format. Per-instance buffers are thus accepted on later streams, as long as an earlier
        // one supplies vertices.
        if (slot.format == 0) continue;
        if (slot.buffer && slot.buffer->instancesPerElement() != 0)
            return refuseDraw(toplevel, PlayerError::VertexBufferStreamInstances, {stream});
        break;
    }
    for (uint32_t stream = 0; stream < context3d::kStreamCount; ++stream) {
        const VertexStreamSlot& slot = state.streams[stream];
        const bool read = vertex.attributes[stream] != 0;
        const VertexBufferResource* buffer = slot.buffer.get();
        if (buffer == nullptr) {
            if (read && !hasDefaultAttribute(stream))
                return refuseDraw(toplevel, PlayerError::StreamReadCurrentVertex, {stream});
            continue;
        }
        // Strict in both directions: a stream the program reads needs a buffer unless the back end
        // supplies a default, and a buffer the program does not read is refused.
        if (!read) return refuseDraw(toplevel, PlayerError::StreamSetButNot, {stream});
        const std::optional<StreamBufferRefusal> refusal = streamBufferError(*buffer, indices, state.numInstances, this);
        if (refusal) return refuseDraw(toplevel, refusal->id, {stream}, refusal->errorClass);
        // The attribute has to end within one vertex. With 5 words per vertex, 20 bytes, an 8-byte
        // format at offset 12 ends at 20 and passes; at offset 16 it ends at 24 and is refused.
        const int64_t end = int64_t{slot.byteOffset} + vertexFormatBytes(slot.format);
        if (slot.byteOffset < 0 || end > int64_t{buffer->data32PerVertex()} * 4)
            return refuseDraw(toplevel, PlayerError::StreamVertexOffsetOut, {stream}, DrawErrorClass::RangeError);
    }
    return true;
}

bool Context3DCore::checkScissor(const Context3DState& state, Stage3DErrorTarget* toplevel) const {
    // A rectangle without area counts as no scissor at all and passes.
    if (state.scissorWidth < 1 || state.scissorHeight < 1) return true;
    const TargetDescriptor& target = state.currentTarget;
    // Summed in 64 bits, since a large position plus a large width could overflow 32. The edges
    // are exclusive: x = -10 with width 10 gives right = 0 and misses the target, while width 11
    // overlaps by one column and passes.
    const int64_t right = int64_t{state.scissorX} + state.scissorWidth;
    const int64_t bottom = int64_t{state.scissorY} + state.scissorHeight;
    if (right > 0 && state.scissorX < target.width && bottom > 0 && state.scissorY < target.height) return true;
    return refuseDraw(toplevel, PlayerError::ScissorRectangleSetBut);
}

// ---- The remembered draw -------------------------------------------------------------------------------

void Context3DCore::rememberValidatedDraw(const Context3DState& state) {
    ValidatedDraw& draw = validatedDraw_;
    // The assignment also resets the lists and their counts, so nothing of the previous draw
    // survives. The pointers stored are plain ones, and validatedDrawStillHolds follows them only
    // after the state generation has matched.
    draw = ValidatedDraw{stateGeneration_, state.program.get(), state.program->usageVersion(), state.numInstances,
                         state.instanced};
    for (uint32_t sampler = 0; sampler < context3d::kSamplerCount; ++sampler) {
        const TextureResourceBase* texture = state.textures[sampler].get();
        if (texture == nullptr) continue;
        const SamplerWord word = state.samplers[sampler];
        // Recorded even when the fragment program does not declare the slot, because the texture
        // must still be usable; the last field then merely switches off the test for missing
        // levels. The array has room for all fragment and vertex samplers together, so the count
        // cannot run past it.
        draw.textures[draw.textureCount++] = BoundTexture{texture, word, word.declared()};
        draw.samplesVideo = draw.samplesVideo || texture->kind() == ResourceKind::VideoTexture;
    }
    for (uint32_t sampler = 0; sampler < context3d::kVertexSamplerCount; ++sampler) {
        const TextureResourceBase* texture = state.vertexTextures[sampler].get();
        const SamplerWord word = state.vertexSamplers[sampler];
        if (texture != nullptr && word.declared()) draw.textures[draw.textureCount++] = BoundTexture{texture, word, true};
    }
    // A buffer's answer depends on the buffer alone: each is checked once.
    for (const VertexStreamSlot& slot : state.streams) {
        const VertexBufferResource* buffer = slot.buffer.get();
        const auto end = draw.buffers.begin() + draw.bufferCount;
        if (buffer != nullptr && std::find(draw.buffers.begin(), end, buffer) == end) draw.buffers[draw.bufferCount++] = buffer;
    }
}

bool Context3DCore::validatedDrawStillHolds(const Context3DState& state) const {
    const ValidatedDraw& last = validatedDraw_;
    const ProgramResource* program = state.program.get();
    // The usage version catches a program uploaded again under the same pointer. Triangle count
    // and first index are not part of the match, which is why checkProgramAndIndices runs again
    // below. A forgotten draw has generation 0 and no program, so it does not match.
    if (last.stateGeneration != stateGeneration_ || program == nullptr || last.program != program ||
        last.usageVersion != program->usageVersion() || last.numInstances != state.numInstances ||
        last.instanced != state.instanced)
        return false;
    // The state is as it was; what follows are the facts uploads, clears and disposal change.
    if (!checkCleared(state, nullptr) || !checkProgramAndIndices(state, nullptr)) return false;
    for (uint32_t entry = 0; entry < last.textureCount; ++entry) {
        const BoundTexture& bound = last.textures[entry];
        if (!textureUsable(bound.texture, this)) return false;
        if (bound.sampled && missingSampledLevelsError(bound.word, *bound.texture)) return false;
    }
    for (uint32_t entry = 0; entry < last.bufferCount; ++entry) {
        // Repeated because the highest index may have changed with an upload even though the
        // buffers are the same. The index buffer can be dereferenced here since
        // checkProgramAndIndices has just accepted it.
        if (streamBufferError(*last.buffers[entry], *state.indexBuffer, state.numInstances, this)) return false;
    }
    return true;
}

bool Context3DCore::lastValidatedDrawSamplesVideo() const {
    // After a failed draw check the remembered generation is 0 while the counter starts at 1, so
    // the answer is true until another draw passes.
    return validatedDraw_.stateGeneration != stateGeneration_ || validatedDraw_.samplesVideo;
}

// ---- The whole check -----------------------------------------------------------------------------------

bool Context3DCore::validateDraw(Context3DState& state, Stage3DErrorTarget* toplevel) {
    // A silent check of a draw like the last one that passed checks again only its resources.
    if (toplevel == nullptr && state.commandKind == CommandKind::Draw && validatedDrawStillHolds(state)) return true;
    if (!checkRenderTargets(state, toplevel)) return false;
    // A clear needs nothing more.
    if (state.commandKind == CommandKind::Clear) return true;
    if (state.commandKind != CommandKind::Draw) return false;
    // The order matters beyond which error comes first: the program check guards the dereferences
    // in the groups after it, and the sampler check resets the marks that checkSharedTextures
    // uses.
    const bool valid = checkCleared(state, toplevel) && checkProgramAndIndices(state, toplevel) &&
                       checkOutputsAndSamplers(state, toplevel) && checkSharedTextures(state, toplevel) &&
                       checkStreams(state, toplevel) && checkScissor(state, toplevel);
    if (valid) {
        // Also done when a toplevel was given, so the silent check that execute has to make for
        // the same draw can take the short way.
        rememberValidatedDraw(state);
    } else {
        // Forgetting the earlier draw forces the next silent check through all groups. A clear
        // returns before this point, so a clear between two draws leaves the remembered one in
        // place.
        validatedDraw_ = ValidatedDraw{};
    }
    return valid;
}

}  // namespace lumio
