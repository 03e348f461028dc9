#pragma once

#include "render/stage3d/BufferResources.h"
#include "render/stage3d/Context3DCodes.h"
#include "render/stage3d/Context3DRenderTarget.h"
#include "render/stage3d/Context3DState.h"
#include "render/stage3d/ProgramResource.h"
#include "render/stage3d/Stage3DErrorTarget.h"
#include "render/stage3d/TextureResources.h"
#include "render/stage3d/UploadWorkerContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumio {

class BitmapSurface;
class Stage3DTelemetry;

// The behaviour switches of a context; all on at construction, then taken from the requesting
// code's compatibility word.
struct Context3DBehaviourFlags {
    bool readModeCheck = true;
    bool textureUploadSwitch = true;
    bool resetClearOnConfigure = true;
    bool readModeError = true;
    bool unmaskedStencilReference = true;
    bool clearBeforeFirstDraw = true;
};

// The script object's scale record of the back buffer: contents scale, zoom scale, their product.
struct BackBufferScale {
    float contentsScale = 1.0f;
    float zoomScale = 1.0f;
    float product = 1.0f;
};

// The platform-independent half of one Stage3D context: the render state, the booking of GPU
// resources against per-kind limits, the live resources, the cache of offscreen render targets, and
// the commands (clear, draw, present) with their checks. It makes no GPU calls: a back end derives
// from it and implements the virtual operations. Every operation runs on the player's main thread.
//
// Errors: operations that take a toplevel raise their numbered script error through it; without one
// they refuse silently by returning false.
class Context3DCore {
public:
    Context3DCore(int32_t profile, uint32_t lmvVersionCeiling);
    Context3DCore(const Context3DCore&) = delete;
    Context3DCore& operator=(const Context3DCore&) = delete;
    virtual ~Context3DCore();

    // ---- Back-end operations ------------------------------------------------------------------------
    // Prepares the device for the profile; false makes the context unusable.
    [[nodiscard]] virtual bool initialize() { return true; }
    // Shows the back buffer; the core's part marks the render-target cache for its sweep.
    virtual bool presentBackBuffer();
    virtual void setReadBackRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void setReadBackOffset(int32_t x, int32_t y) = 0;
    // Performs the command of the submitted state. Contract: validateDraw(submitted, none) first and
    // false when it fails; true without GPU work when commandHasNoEffect; else acquireRenderTarget,
    // then the clear (and noteCleared) or the draw (after updateVideoTextures).
    [[nodiscard]] virtual bool execute() = 0;
    [[nodiscard]] virtual TextureResource* createTextureBackend(uint32_t width, uint32_t height, uint32_t format,
                                                                bool optimizeForRenderToTexture,
                                                                uint32_t streamingLevels) = 0;
    [[nodiscard]] virtual CubeTextureResource* createCubeTextureBackend(uint32_t size, uint32_t format,
                                                                        bool optimizeForRenderToTexture,
                                                                        uint32_t streamingLevels) = 0;
    [[nodiscard]] virtual RectangleTextureResource* createRectangleTextureBackend(uint32_t width, uint32_t height,
                                                                                  uint32_t format,
                                                                                  bool optimizeForRenderToTexture) = 0;
    [[nodiscard]] virtual VideoTextureResource* createVideoTextureBackend() { return nullptr; }
    [[nodiscard]] virtual ProgramResource* createProgramBackend() = 0;
    [[nodiscard]] virtual IndexBufferResource* createIndexBufferBackend(uint32_t numIndices, BufferUsage usage) = 0;
    [[nodiscard]] virtual VertexBufferResource* createVertexBufferBackend(uint32_t numVertices, uint32_t data32PerVertex,
                                                                          BufferUsage usage,
                                                                          uint32_t instancesPerElement) = 0;
    // Whether this context's frames reach the given stage directly (true) or must be read back.
    [[nodiscard]] virtual bool hostOperation(int32_t stage) = 0;
    [[nodiscard]] virtual bool readBackToBitmap(BitmapSurface& surface) = 0;
    // 2 for OpenGL ES.
    [[nodiscard]] virtual int32_t backendKind() const = 0;
    virtual void appendDriverInfo(std::string& text) const = 0;
    [[nodiscard]] virtual bool isContextLost() const = 0;
    // A context of its own for an upload worker, sharing this context's objects; null when the back
    // end has none (the worker's upload then fails).
    [[nodiscard]] virtual std::unique_ptr<UploadWorkerContext> createUploadWorkerContext() { return nullptr; }
    // The device's largest back-buffer dimension.
    [[nodiscard]] virtual int32_t maxBackBufferSize() const { return 2048; }
    // 2048 below the baselineExtended profile, else 4096.
    [[nodiscard]] int32_t maxTextureSize() const { return maxTextureSizeOf(profile_); }
    [[nodiscard]] static int32_t maxTextureSizeOf(int32_t profile) {
        return profile < context3d::kProfileBaselineExtended ? 2048 : 4096;
    }
    // The block formats the device decodes, as a bit mask.
    [[nodiscard]] virtual uint32_t compressedFormats() const = 0;
    [[nodiscard]] virtual std::unique_ptr<Context3DRenderTarget> createRenderTarget(bool /*isBackBufferRole*/) {
        return nullptr;
    }
    // False turns drawTriangles into a no-op.
    [[nodiscard]] virtual bool canDraw() const { return true; }
    // True lets a vertex program read an unset stream.
    [[nodiscard]] virtual bool hasDefaultAttribute(uint32_t /*stream*/) const { return false; }
    virtual void onProgramChanged() {}

    // ---- Creation-time settings ---------------------------------------------------------------------
    // Takes bits 37, 38, 39, 40, 41 and 44 of the compatibility word into the behaviour switches.
    void applyBehaviourFlags(uint64_t compatibilityWord);
    [[nodiscard]] const Context3DBehaviourFlags& behaviour() const { return behaviour_; }
    void setTextureEncoder(void* handle) { textureEncoder_ = handle; }
    [[nodiscard]] void* textureEncoder() const { return textureEncoder_; }
    // The content version of the movie that owns the context (for the wording of profile errors).
    void setContentVersion(uint32_t version) {
        contentVersion_ = version;
        noteValidatedStateChange();
    }
    // The player's telemetry; none writes nothing.
    void setTelemetry(Stage3DTelemetry* telemetry) { telemetry_ = telemetry; }
    [[nodiscard]] Stage3DTelemetry* telemetry() const { return telemetry_; }

    [[nodiscard]] int32_t profile() const { return profile_; }
    [[nodiscard]] uint32_t profileLevel() const { return profileLevelOf(profile_); }
    [[nodiscard]] uint32_t lmvVersionCeiling() const { return lmvVersionCeiling_; }

    // ---- Resources ----------------------------------------------------------------------------------
    // Stamps run 1 .. 0xFFFFFFFE and wrap to 1.
    [[nodiscard]] uint32_t nextStamp();
    [[nodiscard]] static uint32_t stampAfter(uint32_t stamp) { return stamp >= 0xFFFFFFFEu ? 1 : stamp + 1; }
    void registerResource(Context3DResource* resource);
    void unregisterResource(Context3DResource* resource);
    [[nodiscard]] const std::vector<Context3DResource*>& resources() const { return resources_; }
    void deferDeletion(Context3DResource* resource) { deferred_.push_back(resource); }
    [[nodiscard]] const std::vector<Context3DResource*>& deferredResources() const { return deferred_; }
    // Deletes the deferred resources no render target uses any more (all when forced).
    void sweepDeferredResources(bool force);

    // Booking against the per-kind limits (skipped from LMV version ceiling 77 on).
    [[nodiscard]] bool reserveResource(ResourceKind kind, uint64_t bytes);
    void releaseResourceBooking(ResourceKind kind, uint64_t bytes);
    // Memory a resource holds beyond what it booked when made, added to (or, negative, taken from)
    // its kind's booked memory: counted, never refused.
    void changeBookedMemory(ResourceKind kind, int64_t bytes);
    void bookCompressed(uint32_t subKind, uint64_t bytes);
    void unbookCompressed(uint32_t subKind, uint64_t bytes);
    // The bytes of a texture of the format, with half as much again for its mip levels.
    [[nodiscard]] static uint64_t textureBytes(uint32_t width, uint32_t height, uint32_t format, bool withoutMipLevels);
    // The compressed sub-counter a texture of `kind` and `format` books in, or -1.
    [[nodiscard]] static int32_t compressedSubKind(ResourceKind kind, uint32_t format);
    // The booked bytes of kinds 0 to 7 (video textures excluded).
    [[nodiscard]] double totalResourceMemory() const;
    [[nodiscard]] uint64_t bookedMemory(ResourceKind kind) const { return booking_[kindIndex(kind)].bookedMemory; }
    [[nodiscard]] uint32_t bookedCount(ResourceKind kind) const { return booking_[kindIndex(kind)].bookedCount; }
    [[nodiscard]] uint64_t compressedMemory(uint32_t subKind) const { return compressed_[subKind].memory; }
    [[nodiscard]] uint32_t compressedCount(uint32_t subKind) const { return compressed_[subKind].count; }
    // Writes the booking counters through the telemetry's change filter (3D capture on only).
    void writeResourceMetrics();

    // ---- State --------------------------------------------------------------------------------------
    [[nodiscard]] bool configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil,
                                           const BackBufferScale& scale);
    void setMaxBackBufferWidth(int32_t value);
    void setMaxBackBufferHeight(int32_t value);
    [[nodiscard]] int32_t maxBackBufferWidth() const;
    [[nodiscard]] int32_t maxBackBufferHeight() const;
    [[nodiscard]] bool widthInRange(int32_t width) const;
    [[nodiscard]] bool heightInRange(int32_t height) const;
    [[nodiscard]] int32_t backBufferWidth() const { return state_.backBuffer.width; }
    [[nodiscard]] int32_t backBufferHeight() const { return state_.backBuffer.height; }

    [[nodiscard]] bool setRenderToTexture(TextureResourceBase* texture, bool enableDepthAndStencil,
                                          uint32_t surfaceSelector, uint32_t antiAlias, uint32_t slot);
    [[nodiscard]] bool setVertexBufferAt(uint32_t index, VertexBufferResource* buffer, int32_t bufferOffset, uint32_t format,
                                         Stage3DErrorTarget* toplevel);
    [[nodiscard]] bool setTextureAt(uint32_t sampler, TextureResourceBase* texture, Stage3DErrorTarget* toplevel);
    [[nodiscard]] bool setSamplerStateAt(uint32_t sampler, uint32_t wrap, uint32_t filter, uint32_t mipFilter,
                                         Stage3DErrorTarget* toplevel);
    bool setProgram(ProgramResource* program);
    // The program's sampler declarations may have changed: a bound program is bound again.
    void programUploaded(ProgramResource* program);
    // Bank 0 vertex (250 registers), bank 1 fragment (200).
    [[nodiscard]] bool setProgramConstantsFromDoubles(uint32_t bank, int32_t firstRegister, const double* values,
                                                      int32_t numRegisters, Stage3DErrorTarget* toplevel);
    [[nodiscard]] bool setProgramConstantsFromFloats(uint32_t bank, int32_t firstRegister, const float* values,
                                                     int32_t numRegisters, Stage3DErrorTarget* toplevel);
    void setBlendFactors(uint32_t source, uint32_t destination);
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    void setDepthTest(bool depthMask, uint32_t compare);
    void setCulling(uint32_t face) { state_.cullFace = face; }
    void setFillMode(uint32_t mode) { state_.fillMode = mode; }
    bool setStencilActions(uint32_t face, uint32_t compare, uint32_t actionOnDepthFail,
                           uint32_t actionOnDepthPassStencilFail, uint32_t actionOnBothPass);
    void setStencilReferenceValue(uint32_t reference, uint32_t readMask, uint32_t writeMask);
    void setScissorRectangle(int32_t x, int32_t y, int32_t width, int32_t height);

    // The state setters work on; none while a command executes.
    [[nodiscard]] Context3DState* editableState() { return editableState_; }
    // The state a command executes; none outside execution.
    [[nodiscard]] Context3DState* submittedState() { return submittedState_; }
    [[nodiscard]] const Context3DState& state() const { return state_; }

    // ---- Commands -----------------------------------------------------------------------------------
    // stencil arrives limited to 255 and depth to [0, 1].
    bool clear(uint32_t stencil, uint32_t mask, bool synchronous, float red, float green, float blue, float alpha,
               float depth);
    bool drawTriangles(IndexBufferResource* indexBuffer, int32_t numTriangles, int32_t firstIndex, bool synchronous,
                       uint32_t numInstances, bool instanced);
    bool submitCommand(bool synchronous);
    // Counts a draw against the per-frame limit; false once the limit is reached.
    [[nodiscard]] bool countDrawCall();
    void resetDrawCallCount() { drawCallCount_ = 0; }
    [[nodiscard]] uint32_t drawCallCount() const { return drawCallCount_; }

    [[nodiscard]] bool validateDraw(Context3DState& state, Stage3DErrorTarget* toplevel);
    [[nodiscard]] bool checkRenderTargets(const Context3DState& state, Stage3DErrorTarget* toplevel) const;
    [[nodiscard]] bool checkCleared(const Context3DState& state, Stage3DErrorTarget* toplevel) const;
    // The first two groups of checks on the editable state (before a read-back).
    [[nodiscard]] bool prepareReadback(Stage3DErrorTarget* toplevel);
    [[nodiscard]] bool checkSamplerBinding(SamplerWord word, const TextureResourceBase* texture,
                                           Stage3DErrorTarget* toplevel) const;
    // True when the mip filter is none, the bias 0 and the dimension not cube.
    [[nodiscard]] static bool baseLevelSuffices(SamplerWord word);
    [[nodiscard]] static bool commandHasNoEffect(const Context3DState& state);
    // 0 none, 1 front, 2 back, 3 both faces' stencil settings take effect.
    [[nodiscard]] static uint32_t stencilFacesInUse(const Context3DState& state);

    // The render target for the submitted state (none on failure); `changed` says whether the
    // binding differs from the previous command's.
    [[nodiscard]] Context3DRenderTarget* acquireRenderTarget(bool& changed);
    void noteCleared(const Context3DState& state);
    // Every fragment video texture of the draw just validated latches its next frame.
    void updateVideoTextures(bool& stateChanged);
    bool present(bool errorChecking, Stage3DErrorTarget* toplevel, bool& firstFrameAfterGap);

    [[nodiscard]] uint32_t presentCount() const { return presentCount_; }
    [[nodiscard]] uint32_t backBufferClearedMask() const { return backBufferClearedMask_; }
    [[nodiscard]] uint32_t renderTargetClearedMask() const { return renderTargetClearedMask_; }
    [[nodiscard]] bool shownLastFrame() const { return shownLastFrame_; }
    [[nodiscard]] Context3DRenderTarget* backBufferTarget() const { return backBufferTarget_.get(); }
    [[nodiscard]] uint32_t renderTargetCount() const { return static_cast<uint32_t>(renderTargets_.size()); }
    [[nodiscard]] Context3DRenderTarget* cachedRenderTarget(uint32_t entry) const {
        return renderTargets_[entry].target.get();
    }
    [[nodiscard]] int32_t currentRenderTargetEntry() const { return currentEntry_; }

    // ---- Destruction (the back end's destructor calls these in order) --------------------------------
    void destroyContents();
    void orphanResources();
    void flushRenderTargetCache();
    void destroyBase();

protected:
    // Changes with every setter of state that validateDraw reads (the bound resources among them).
    [[nodiscard]] uint64_t stateGeneration() const { return stateGeneration_; }
    // False only when the draw validated last binds no video texture and the state is unchanged since:
    // after a change it answers true, as the state may bind one now.
    [[nodiscard]] bool lastValidatedDrawSamplesVideo() const;
    // A context made with kProfileAutomatic takes the profile its back end found for the device.
    void chooseProfile(int32_t profile) {
        profile_ = profile;
        noteValidatedStateChange();
    }
    // The back end makes the back buffer's target at construction.
    void setBackBufferTarget(std::unique_ptr<Context3DRenderTarget> target) { backBufferTarget_ = std::move(target); }

private:
    struct Booking {
        uint64_t memoryLimit = 0;
        uint32_t countLimit = 0;
        uint64_t bookedMemory = 0;
        uint32_t bookedCount = 0;
    };
    struct CompressedBooking {
        uint64_t memory = 0;
        uint32_t count = 0;
    };
    struct RenderTargetEntry {
        std::unique_ptr<Context3DRenderTarget> target;
        bool inUse = false;
    };
    // The attached copy of a render-to-texture slot: what the current cache entry holds.
    struct AttachedSlot {
        TextureResourceBase* texture = nullptr;
        uint32_t textureStamp = 0;
        uint32_t surfaceSelector = 0;
        bool depthAndStencil = false;
        uint8_t antiAlias = 0;
    };

    // A texture the remembered draw binds, and the sampler word whose levels it must have when a
    // program declares that sampler.
    struct BoundTexture {
        const TextureResourceBase* texture = nullptr;
        SamplerWord word{};
        bool sampled = false;
    };
    // The last draw that passed every check, and what its checks read beyond its resources' own
    // facts: a draw with the same state generation and program usage checks again only what its
    // resources may have changed since (uploads, levels, disposal), over the lists of the resources
    // it binds (the slots cannot change without a new state generation).
    struct ValidatedDraw {
        uint64_t stateGeneration = 0;
        const ProgramResource* program = nullptr;
        uint32_t usageVersion = 0;
        uint32_t numInstances = 0;
        bool instanced = false;
        bool samplesVideo = false;
        uint32_t textureCount = 0;
        std::array<BoundTexture, context3d::kSamplerCount + context3d::kVertexSamplerCount> textures{};
        uint32_t bufferCount = 0;
        std::array<const VertexBufferResource*, context3d::kStreamCount> buffers{};
    };

    [[nodiscard]] static uint32_t kindIndex(ResourceKind kind) { return static_cast<uint32_t>(kind); }
    // Every setter of state that validateDraw reads calls this.
    void noteValidatedStateChange() { ++stateGeneration_; }
    void rememberValidatedDraw(const Context3DState& state);
    [[nodiscard]] bool validatedDrawStillHolds(const Context3DState& state) const;
    // The render-to-texture slots in play: 1 below the standardConstrained profile, else 4.
    [[nodiscard]] uint32_t renderTargetSlotsInPlay() const;
    template <typename Value>
    bool setProgramConstants(uint32_t bank, int32_t firstRegister, const Value* values, int32_t numRegisters,
                             Stage3DErrorTarget* toplevel);
    void mergeSamplers(const VoreUsage& usage, SamplerWord* words, uint32_t count);
    // Render-to-texture slot changes from setRenderToTexture.
    void emptyRenderToTextureSlot(uint32_t slot);
    // The draw-time groups after the clear checks.
    [[nodiscard]] bool checkProgramAndIndices(const Context3DState& state, Stage3DErrorTarget* toplevel) const;
    [[nodiscard]] bool checkOutputsAndSamplers(Context3DState& state, Stage3DErrorTarget* toplevel) const;
    [[nodiscard]] bool checkSharedTextures(const Context3DState& state, Stage3DErrorTarget* toplevel) const;
    [[nodiscard]] bool checkStreams(const Context3DState& state, Stage3DErrorTarget* toplevel) const;
    [[nodiscard]] bool checkScissor(const Context3DState& state, Stage3DErrorTarget* toplevel) const;
    // Render-target cache steps.
    void detachAttachedSlots(uint32_t slotsInPlay);
    void sweepRenderTargetCache();
    [[nodiscard]] Context3DRenderTarget* bindRenderTargetEntry(Context3DState& state, uint32_t slotsInPlay);

    void* textureEncoder_ = nullptr;
    std::array<Booking, context3d::kKindCount> booking_{};
    uint32_t maxDrawCalls_ = context3d::kMaxDrawCalls;
    uint32_t drawCallCount_ = 0;
    std::array<CompressedBooking, 3> compressed_{};
    std::vector<Context3DResource*> resources_;
    uint32_t presentCount_ = 0;
    uint32_t lastStamp_ = 1;
    uint32_t backBufferClearedMask_ = 0;
    uint32_t renderTargetClearedMask_ = 0;
    bool shownLastFrame_ = false;
    int32_t profile_;
    uint32_t lmvVersionCeiling_;
    uint32_t contentVersion_ = 0;
    std::vector<RenderTargetEntry> renderTargets_;
    int32_t currentEntry_ = -1;
    bool sweepRenderTargets_ = false;
    std::array<AttachedSlot, context3d::kRenderToTextureSlots> attached_{};
    std::unique_ptr<Context3DRenderTarget> backBufferTarget_;
    std::vector<Context3DResource*> deferred_;
    Context3DState* editableState_;
    uint64_t stateGeneration_ = 1;
    ValidatedDraw validatedDraw_;
    Context3DState* submittedState_ = nullptr;
    Context3DState state_;
    Context3DBehaviourFlags behaviour_;
    int32_t maxBackBufferWidth_ = 0;
    int32_t maxBackBufferHeight_ = 0;
    Stage3DTelemetry* telemetry_ = nullptr;
};

}  // namespace lumio
