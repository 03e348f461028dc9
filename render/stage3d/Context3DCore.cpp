/*
 * Holds the render state of a context: setters check their arguments and write into state_, which
 * a later clear or draw hands to the back end whole. Setters for bindings, back buffer and scissor
 * first call noteValidatedStateChange; those for blend factors, masks, depth, stencil and
 * constants do not. state_.currentTarget follows render-to-texture slot 0 and falls back to the
 * back buffer when that slot is emptied. Programs and setSamplerStateAt write the same sampler
 * words, so the order of those calls decides the result. Resources are tracked in plain pointer
 * lists, and teardown must run destroyContents, flushRenderTargetCache and destroyBase in that
 * order.
 */
#include "render/stage3d/Context3DCore.h"

#include "vm/core/ErrorId.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace lumio {

namespace {

// Back-buffer sizes never exceed this, whatever the device says.
constexpr int32_t kBackBufferSizeCeiling = 16384;
// The two maximum setters raise smaller values to this floor, while configureBackBuffer refuses
// them: 31 becomes 32 in the former and fails in the latter.
constexpr int32_t kBackBufferSizeFloor = 32;

// Returns false in both cases so that a setter can return the call directly. Without a toplevel
// the failure is reported by the result alone.
bool raiseIndexOutOfBounds(Stage3DErrorTarget* toplevel) {
    if (toplevel != nullptr)
        toplevel->raiseError(Stage3DErrorTarget::ErrorClass::RangeError,
                             static_cast<int32_t>(vexcore::ErrorId::IndexOutOfBounds), {});
    return false;
}

}  // namespace

// editableState_ points at this object's own state_, so it holds only while the object stays at
// its address. submitCommand sets it to null while a command executes and restores it afterwards.
Context3DCore::Context3DCore(int32_t profile, uint32_t lmvVersionCeiling)
    : profile_(profile), lmvVersionCeiling_(lmvVersionCeiling), editableState_(&state_) {
    // Booking limits per kind: count, bytes (kinds 0 and 3 are never made).
    static constexpr struct {
        uint32_t count;
        uint64_t bytes;
    } kLimits[context3d::kKindCount] = {
        {0, 0}, {4096, 536870912}, {4096, 268435456}, {0, 0}, {4096, 16777216},
        {4096, 134217728}, {4096, 268435456}, {4096, 536870912}, {4, 4},
    };
    // The row number is the ResourceKind code, so rows must keep that order: row 4 allows 4096
    // programs in 16777216 bytes (16 MiB), and row 8 allows 4 video textures in 4 bytes.
    for (uint32_t kind = 0; kind < context3d::kKindCount; ++kind) {
        booking_[kind].countLimit = kLimits[kind].count;
        booking_[kind].memoryLimit = kLimits[kind].bytes;
    }
}

// The contents go before the render target cache and the back buffer target, so resources are
// waited for and orphaned while those still exist.
Context3DCore::~Context3DCore() {
    // Back ends run these from their destructors; they are idempotent, so a core whose back end
    // did not is still torn down whole.
    destroyContents();
    flushRenderTargetCache();
    destroyBase();
}

// Shows nothing by itself: it requests a sweep of the render target cache and answers true, which
// present() passes on as its own result. flushRenderTargetCache withdraws the request.
bool Context3DCore::presentBackBuffer() {
    sweepRenderTargets_ = true;
    return true;
}

// Replaces the six flags on each call, so a bit absent from the new word turns its flag off again.
// A word with only bit 39 set leaves resetClearOnConfigure as the single active flag.
void Context3DCore::applyBehaviourFlags(uint64_t compatibilityWord) {
    noteValidatedStateChange();
    const auto bit = [compatibilityWord](uint32_t index) { return ((compatibilityWord >> index) & 1) != 0; };
    behaviour_.readModeCheck = bit(37);
    behaviour_.textureUploadSwitch = bit(38);
    behaviour_.resetClearOnConfigure = bit(39);
    behaviour_.readModeError = bit(40);
    behaviour_.unmaskedStencilReference = bit(41);
    behaviour_.clearBeforeFirstDraw = bit(44);
}

// ---- Resources -------------------------------------------------------------------------------------------

uint32_t Context3DCore::nextStamp() {
    // Stamps are never 0 or 0xFFFFFFFF.
    lastStamp_ = stampAfter(lastStamp_);
    return lastStamp_;
}

// The list does not own its entries, and its order matters because orphanResources works from the
// back.
void Context3DCore::registerResource(Context3DResource* resource) {
    if (resources_.capacity() < 16) resources_.reserve(16);
    resources_.push_back(resource);
}

// A pointer that is not listed is ignored, which covers resources orphanResources has already
// taken out. Erasing in place keeps the registration order of the rest.
void Context3DCore::unregisterResource(Context3DResource* resource) {
    const auto found = std::find(resources_.begin(), resources_.end(), resource);
    if (found != resources_.end()) resources_.erase(found);
}

// With force false, deleteIfUnused may keep an entry for a later sweep, as present() does once per
// call; destroyContents passes true.
void Context3DCore::sweepDeferredResources(bool force) {
    for (std::size_t index = 0; index < deferred_.size();) {
        if (deferred_[index]->deleteIfUnused(force)) {
            // The last entry fills the gap, and the index stays so that this entry is tested too:
            // when A goes from A, B, C the list becomes C, B and C is next. The order of the list
            // is not kept.
            deferred_[index] = deferred_.back();
            deferred_.pop_back();
        } else {
            ++index;
        }
    }
}

// ---- Back buffer -----------------------------------------------------------------------------------------

int32_t Context3DCore::maxBackBufferWidth() const {
    // A stored 0 means no maximum was set, and the device limit capped at 16384 applies. A set
    // maximum is returned as stored, since the setter has clamped it already.
    return maxBackBufferWidth_ != 0 ? maxBackBufferWidth_ : std::min(maxBackBufferSize(), kBackBufferSizeCeiling);
}

int32_t Context3DCore::maxBackBufferHeight() const {
    return maxBackBufferHeight_ != 0 ? maxBackBufferHeight_ : std::min(maxBackBufferSize(), kBackBufferSizeCeiling);
}

// With a device limit of 8192, 20000 is stored as 8192 and 10 as 32. Passing 0 also stores 32, so
// it does not bring back the unset state that maxBackBufferWidth looks for.
void Context3DCore::setMaxBackBufferWidth(int32_t value) {
    maxBackBufferWidth_ = value < kBackBufferSizeFloor
                              ? kBackBufferSizeFloor
                              : std::min(value, std::min(maxBackBufferSize(), kBackBufferSizeCeiling));
}

// Clamps as the width setter does, but on its own: the two maxima may differ.
void Context3DCore::setMaxBackBufferHeight(int32_t value) {
    maxBackBufferHeight_ = value < kBackBufferSizeFloor
                               ? kBackBufferSizeFloor
                               : std::min(value, std::min(maxBackBufferSize(), kBackBufferSizeCeiling));
}

// Both ends count as in range, so 32 and the maximum itself pass; a negative width fails at the
// floor.
bool Context3DCore::widthInRange(int32_t width) const {
    return width >= kBackBufferSizeFloor && width <= maxBackBufferWidth();
}

bool Context3DCore::heightInRange(int32_t height) const {
    return height >= kBackBufferSizeFloor && height <= maxBackBufferHeight();
}

bool Context3DCore::configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil,
                                        const BackBufferScale& scale) {
    noteValidatedStateChange();
    TargetDescriptor& backBuffer = state_.backBuffer;
    // Sizes compare as unsigned numbers, so negative ones are refused.
    const auto unsignedWidth = static_cast<uint32_t>(width);
    // A height of -1 becomes 4294967295, far above the 16384 ceiling, so the upper bound test
    // catches it.
    const auto unsignedHeight = static_cast<uint32_t>(height);
    const auto maxWidth = static_cast<uint32_t>(maxBackBufferWidth());
    const auto maxHeight = static_cast<uint32_t>(maxBackBufferHeight());
    // 1. The same configuration (a different scale alone does not count) changes nothing.
    if (unsignedWidth <= maxWidth && unsignedHeight <= maxHeight && width == backBuffer.width &&
        height == backBuffer.height && antiAlias == backBuffer.antiAlias &&
        enableDepthAndStencil == backBuffer.depthAndStencil)
        return true;
    // 2. Unconfigured from here on, until the new configuration is accepted.
    backBuffer = TargetDescriptor{};
    // 3. Refuse sizes out of range and anti-aliasing above 8.
    if (unsignedWidth < kBackBufferSizeFloor || unsignedWidth > maxWidth) return false;
    if (unsignedHeight < kBackBufferSizeFloor || unsignedHeight > maxHeight) return false;
    // The cast refuses negative levels as well, and what remains, 0 to 8, fits the uint8_t field
    // it is stored in.
    if (static_cast<uint32_t>(antiAlias) > 8) return false;
    // 4. A reconfigured back buffer must be cleared again.
    if (behaviour_.resetClearOnConfigure) backBufferClearedMask_ = 0;
    // 5. Store it.
    backBuffer.width = width;
    backBuffer.height = height;
    backBuffer.antiAlias = static_cast<uint8_t>(antiAlias);
    backBuffer.depthAndStencil = enableDepthAndStencil;
    backBuffer.contentsScale = scale.contentsScale;
    backBuffer.zoomScale = scale.zoomScale;
    // 6. It is the current target unless a texture is.
    if (!state_.renderToTexture[0].texture) state_.currentTarget = backBuffer;
    return true;
}

// ---- Render to texture ---------------------------------------------------------------------------------

uint32_t Context3DCore::renderTargetSlotsInPlay() const {
    // Profiles with codes below 3, the disposed code -1 included, use slot 0 alone. This bounds
    // the slots that emptyRenderToTextureSlot marks as rendered.
    return profile_ < context3d::kProfileStandardConstrained ? 1 : context3d::kRenderToTextureSlots;
}

// The marking must precede the reset, or the texture leaving the slot would miss its own mark. It
// covers the other bound slots in play too, not just the one being emptied.
void Context3DCore::emptyRenderToTextureSlot(uint32_t slot) {
    noteValidatedStateChange();
    // Textures rendered into since the last binding change now have defined contents.
    if (renderTargetClearedMask_ != 0) {
        for (uint32_t index = 0; index < renderTargetSlotsInPlay(); ++index) {
            const RenderToTextureSlot& bound = state_.renderToTexture[index];
            if (bound.texture) bound.texture->markRendered(bound.surfaceSelector);
        }
        // Zeroing the mask makes the marking happen once per round of clears: when present()
        // empties several slots in turn, the first one marks them all and the rest only let go.
        renderTargetClearedMask_ = 0;
    }
    state_.renderToTexture[slot].texture.reset();
    // Only slot 0 decides the current target. The old size and surface selector stay in the slot,
    // but the same-binding test in setRenderToTexture looks at the texture first and so disregards
    // them.
    if (slot == 0) state_.currentTarget = state_.backBuffer;
}

// Binding null empties the slot and succeeds, even if it was empty already. A refusal in steps 1
// or 2 leaves the earlier binding in place; a refusal in step 6 comes after step 4 and leaves the
// slot empty.
bool Context3DCore::setRenderToTexture(TextureResourceBase* texture, bool enableDepthAndStencil,
                                       uint32_t surfaceSelector, uint32_t antiAlias, uint32_t slot) {
    noteValidatedStateChange();
    // 1. Four slots.
    if (slot >= context3d::kRenderToTextureSlots) return false;
    RenderToTextureSlot& binding = state_.renderToTexture[slot];
    // 2. A renderable texture must have storage and belong to this context.
    if (texture != nullptr && textureFormatInfo(texture->storageFormat()).renderable) {
        if (!texture->ensureCreated(true, false) || !texture->belongsTo(this) || !texture->isValid()) return false;
    }
    // 3. The same binding is kept.
    const uint8_t antiAliasLevel = static_cast<uint8_t>(antiAlias);
    if (binding.texture && binding.texture.get() == texture && binding.target.depthAndStencil == enableDepthAndStencil &&
        binding.surfaceSelector == surfaceSelector && binding.target.antiAlias == antiAliasLevel &&
        binding.target.contentsScale == 1.0f && binding.target.zoomScale == 1.0f)
        return true;
    // 4. Another texture leaves the slot.
    if (binding.texture) emptyRenderToTextureSlot(slot);
    // 5. Nothing to bind.
    if (texture == nullptr) return true;
    // 6. The size by kind.
    switch (texture->kind()) {
    case ResourceKind::Texture:
    case ResourceKind::RectangleTexture:
    case ResourceKind::CubeTexture:
        binding.target.width = static_cast<int32_t>(texture->width());
        // Cube faces are square, so the width serves as the height too.
        binding.target.height = static_cast<int32_t>(texture->kind() == ResourceKind::CubeTexture ? texture->width()
                                                                                                   : texture->height());
        break;
    default:
        return false;
    }
    if (binding.target.width == 0 && binding.target.height == 0) return false;
    // 7. Bind it.
    binding.texture.assign(texture);
    binding.surfaceSelector = surfaceSelector;
    binding.target.antiAlias = antiAliasLevel;
    binding.target.depthAndStencil = enableDepthAndStencil;
    // Textures are rendered at scale 1, unlike the back buffer, which takes its scales from the
    // caller. The same-binding test in step 3 expects exactly these values.
    binding.target.contentsScale = 1.0f;
    binding.target.zoomScale = 1.0f;
    if (slot == 0) state_.currentTarget = binding.target;
    return true;
}

// ---- Streams, textures, samplers ----------------------------------------------------------------------

bool Context3DCore::setVertexBufferAt(uint32_t index, VertexBufferResource* buffer, int32_t bufferOffset,
                                      uint32_t format, Stage3DErrorTarget* toplevel) {
    // Noted before the index check, so a refused call counts as a change as well.
    noteValidatedStateChange();
    if (index >= context3d::kStreamCount) return raiseIndexOutOfBounds(toplevel);
    VertexStreamSlot& stream = state_.streams[index];
    // The offset comes in 32-bit words and is kept in bytes: 3 becomes 12. Multiplying as unsigned
    // makes a huge offset wrap, where a signed overflow would be undefined.
    stream.byteOffset = static_cast<int32_t>(static_cast<uint32_t>(bufferOffset) * 4);
    // Without a buffer the format is 0, for which vertexFormatBytes answers 0 bytes, so an old
    // format does not linger in an emptied stream.
    stream.format = buffer != nullptr ? format : 0;
    stream.buffer.assign(buffer);
    return true;
}

// On the enhanced profile, sampler 2 is written to both arrays and sampler 5 only to textures. On
// lower profiles vertexTextures is left as it was.
bool Context3DCore::setTextureAt(uint32_t sampler, TextureResourceBase* texture, Stage3DErrorTarget* toplevel) {
    noteValidatedStateChange();
    if (sampler >= context3d::kSamplerCount) return raiseIndexOutOfBounds(toplevel);
    state_.textures[sampler].assign(texture);
    // Only the enhanced profile samples in vertex programs.
    if (sampler < context3d::kVertexSamplerCount && profile_ >= context3d::kProfileEnhanced)
        state_.vertexTextures[sampler].assign(texture);
    return true;
}

// Writes wrap, filter and mip filter into a sampler word, leaving every other field.
static SamplerWord withSamplerState(SamplerWord word, uint32_t wrap, uint32_t filter, uint32_t mipFilter) {
    using namespace samplerbits;
    // Bits 52 to 63 are cleared first because the fields are then put in with OR. Wrap 1, mip
    // filter 2 and filter 1 give 0x121 in those twelve bits; the 0xF masks keep a larger value
    // from spilling into the next field.
    uint64_t bits = word.bits & ~kStateSettingsMask;
    bits |= uint64_t{wrap & 0xF} << kWrapShift;
    bits |= uint64_t{filter & 0xF} << kFilterShift;
    bits |= uint64_t{mipFilter & 0xF} << kMipFilterShift;
    return SamplerWord{bits};
}

// The settings last until a setProgram call whose program declares this sampler without the ignore
// flag, which replaces the whole word.
bool Context3DCore::setSamplerStateAt(uint32_t sampler, uint32_t wrap, uint32_t filter, uint32_t mipFilter,
                                      Stage3DErrorTarget* toplevel) {
    noteValidatedStateChange();
    if (sampler >= context3d::kSamplerCount) return raiseIndexOutOfBounds(toplevel);
    state_.samplers[sampler] = withSamplerState(state_.samplers[sampler], wrap, filter, mipFilter);
    if (sampler < context3d::kVertexSamplerCount && profile_ >= context3d::kProfileEnhanced)
        state_.vertexSamplers[sampler] = withSamplerState(state_.vertexSamplers[sampler], wrap, filter, mipFilter);
    return true;
}

// ---- Program -------------------------------------------------------------------------------------------

void Context3DCore::mergeSamplers(const VoreUsage& usage, SamplerWord* words, uint32_t count) {
    using namespace samplerbits;
    // The count chooses the stage: 16 reads the fragment declarations, and the other count in use,
    // 4, reads the vertex ones. Were the two slot counts ever equal, this test could not tell the
    // stages apart.
    const uint64_t* declared = count == context3d::kSamplerCount ? usage.textureSamplers.data() : usage.vertexSamplers.data();
    for (uint32_t index = 0; index < count; ++index) {
        const SamplerWord descriptor{declared[index]};
        uint64_t& bits = words[index].bits;
        // If a slot holds 0x121 in its top twelve bits and the program declares it with the ignore
        // flag, those bits stay and the lower 52 come from the program.
        if (!descriptor.declared()) {
            // Undeclared: only the register type goes; the other settings stay for a later program.
            bits &= ~kRegisterTypeMask;
        } else if (descriptor.special() & context3d::kSamplerIgnoreSettings) {
            // The program leaves wrap and filters to setSamplerStateAt.
            bits = (bits & kStateSettingsMask) | (descriptor.bits & ~kStateSettingsMask);
        } else {
            // Wrap and filters set earlier are overwritten here, so a script that wants its own
            // must call setSamplerStateAt after setProgram.
            bits = descriptor.bits;
        }
    }
}

// Merging again for the program already bound lets programUploaded bring in new declarations.
// Unbinding with null returns early and leaves the sampler words as they are.
bool Context3DCore::setProgram(ProgramResource* program) {
    noteValidatedStateChange();
    // 1. Bind a different program; the same one is merged again unless it is none.
    if (program != state_.program.get()) {
        state_.program.assign(program);
        if (program == nullptr) return true;
        // Runs only when a different, non-null program was bound, and after the assignment, so the
        // hook finds the new program in the state.
        onProgramChanged();
    } else if (program == nullptr) {
        return true;
    }
    // 2-3. The program's sampler declarations win over earlier sampler states.
    mergeSamplers(program->fragmentUsage(), state_.samplers.data(), context3d::kSamplerCount);
    mergeSamplers(program->vertexUsage(), state_.vertexSamplers.data(), context3d::kVertexSamplerCount);
    return true;
}

// A program that is not bound needs nothing now, since setProgram merges its samplers when it is
// bound. For the bound one, setProgram takes the same-program path and does not call
// onProgramChanged.
void Context3DCore::programUploaded(ProgramResource* program) {
    if (program != nullptr && program == state_.program.get()) setProgram(program);
}

// ---- Constants -----------------------------------------------------------------------------------------

template <typename Value>
bool Context3DCore::setProgramConstants(uint32_t bank, int32_t firstRegister, const Value* values,
                                        int32_t numRegisters, Stage3DErrorTarget* toplevel) {
    // 1. The bank and its size.
    float* registers = nullptr;
    // The 64-bit size and sum keep the range test from overflowing when the first register is near
    // the int32_t limit. In bank 0, with 250 registers, first 248 with count 2 passes and with
    // count 3 is refused.
    int64_t size = 0;
    if (bank == 0) {
        // The bank is addressed as one flat run of floats from its first register on, so register
        // 5 starts at float 20.
        registers = state_.vertexConstants.front().data();
        size = context3d::kVertexConstantRegisters;
    } else if (bank == 1) {
        registers = state_.fragmentConstants.front().data();
        size = context3d::kFragmentConstantRegisters;
    } else {
        return false;
    }
    // An unknown bank or null values fail quietly, without a script error; only a bad register
    // range raises one.
    if (values == nullptr) return false;
    // 2. The registers must lie in the bank.
    if (firstRegister < 0 || numRegisters < 0 || int64_t{firstRegister} + numRegisters > size)
        return raiseIndexOutOfBounds(toplevel);
    // 3. Four values per register, as 32-bit floats.
    float* target = registers + std::size_t(firstRegister) * 4;
    const std::size_t count = std::size_t(numRegisters) * 4;
    if constexpr (std::is_same_v<Value, float>) {
        // Floats are copied bit for bit, while doubles need the loop that narrows them one at a
        // time. A count of 0 changes nothing and succeeds.
        std::memcpy(target, values, count * sizeof(float));
    } else {
        for (std::size_t index = 0; index < count; ++index) target[index] = static_cast<float>(values[index]);
    }
    return true;
}

// This wrapper and the next instantiate the template for double and float where its body is
// visible, giving callers two plain entry points.
bool Context3DCore::setProgramConstantsFromDoubles(uint32_t bank, int32_t firstRegister, const double* values,
                                                   int32_t numRegisters, Stage3DErrorTarget* toplevel) {
    return setProgramConstants(bank, firstRegister, values, numRegisters, toplevel);
}

bool Context3DCore::setProgramConstantsFromFloats(uint32_t bank, int32_t firstRegister, const float* values,
                                                  int32_t numRegisters, Stage3DErrorTarget* toplevel) {
    return setProgramConstants(bank, firstRegister, values, numRegisters, toplevel);
}

// ---- Fixed-function state ------------------------------------------------------------------------------

void Context3DCore::setBlendFactors(uint32_t source, uint32_t destination) {
    state_.blendSource = source;
    state_.blendDestination = destination;
}

void Context3DCore::setColorMask(bool red, bool green, bool blue, bool alpha) {
    // Only the colour bits are replaced: red and alpha give 9, and with depth writing already on
    // the mask becomes 0x19.
    const uint32_t colours = (red ? 1u : 0u) | (green ? 2u : 0u) | (blue ? 4u : 0u) | (alpha ? 8u : 0u);
    state_.writeMask = (state_.writeMask & context3d::kWriteDepth) | colours;
}

void Context3DCore::setDepthTest(bool depthMask, uint32_t compare) {
    // The mirror of setColorMask: bit 0x10 changes and the colour bits stay. If neither setter
    // leaves a bit, commandHasNoEffect can skip draws that use no stencil either.
    state_.writeMask = (state_.writeMask & ~context3d::kWriteDepth) | (depthMask ? context3d::kWriteDepth : 0);
    state_.depthCompare = compare;
}

bool Context3DCore::setStencilActions(uint32_t face, uint32_t compare, uint32_t actionOnDepthFail,
                                      uint32_t actionOnDepthPassStencilFail, uint32_t actionOnBothPass) {
    if (face == context3d::kFaceNone) return false;
    const StencilSettings settings{compare, actionOnDepthFail, actionOnDepthPassStencilFail, actionOnBothPass};
    // Front-and-back stores identical settings in both faces, which stencilFacesInUse then
    // recognises as equal and treats as one.
    if (face == context3d::kFaceBack || face == context3d::kFaceFrontAndBack) state_.backStencil = settings;
    if (face == context3d::kFaceFront || face == context3d::kFaceFrontAndBack) state_.frontStencil = settings;
    return true;
}

void Context3DCore::setStencilReferenceValue(uint32_t reference, uint32_t readMask, uint32_t writeMask) {
    state_.stencilWriteMask = static_cast<uint8_t>(writeMask);
    state_.stencilReadMask = static_cast<uint8_t>(readMask);
    // With reference 0xFF and read mask 0x0F the stored value is 0x0F, or 0xFF when the behaviour
    // flag asks for the unmasked one. The masking happens here, so a later mask needs a new call
    // with the full reference.
    state_.stencilReference =
        static_cast<uint8_t>(behaviour_.unmaskedStencilReference ? reference : (reference & readMask));
}

// The rectangle is stored as given and is not clipped to the current target here.
void Context3DCore::setScissorRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    noteValidatedStateChange();
    state_.scissorX = x;
    state_.scissorY = y;
    state_.scissorWidth = width;
    state_.scissorHeight = height;
}

// ---- Destruction ---------------------------------------------------------------------------------------

void Context3DState::releaseReferences() {
    // Only references go; sizes, formats, sampler words and constants keep their values. A texture
    // bound for both stages is held in textures and vertexTextures, so both arrays must be
    // emptied.
    program.reset();
    indexBuffer.reset();
    for (VertexStreamSlot& stream : streams) stream.buffer.reset();
    for (auto& texture : textures) texture.reset();
    for (auto& texture : vertexTextures) texture.reset();
    for (RenderToTextureSlot& slot : renderToTexture) slot.texture.reset();
}

// A second run meets empty lists and empty references, so nothing is released twice. Waiting comes
// first because the later steps may free the resources the writers use.
void Context3DCore::destroyContents() {
    noteValidatedStateChange();
    // 0. No worker thread writes into a resource any more.
    for (Context3DResource* resource : resources_) resource->waitForWriters();
    // 1. The state's references.
    state_.releaseReferences();
    // 2. Deferred resources go whether or not a render target still uses them.
    sweepDeferredResources(true);
    // 3. Every live resource loses its owner; its script object keeps it.
    orphanResources();
    // 4. The lists.
    resources_.clear();
    // orphanResources has already emptied the list; this asks for its storage to be given back
    // too.
    resources_.shrink_to_fit();
    deferred_.clear();
    deferred_.shrink_to_fit();
}

void Context3DCore::orphanResources() {
    // Last registered first; orphaning does not unregister, so the list is emptied here.
    while (!resources_.empty()) {
        Context3DResource* resource = resources_.back();
        // The pointer leaves the list before orphan() runs, so the loop moves on without touching
        // that resource again.
        resources_.pop_back();
        resource->orphan();
    }
}

// The entry number and attached slots are reset together with the cache, or they would go on
// describing targets that are gone. The pending sweep is dropped because nothing is left to sweep.
void Context3DCore::flushRenderTargetCache() {
    renderTargets_.clear();
    currentEntry_ = -1;
    sweepRenderTargets_ = false;
    attached_.fill(AttachedSlot{});
}

// Last step of the teardown; a repeated call finds the target already released.
void Context3DCore::destroyBase() { backBufferTarget_.reset(); }

}  // namespace lumio
