/*
 * Lets tests run Context3DCore without a GPU by overriding its back-end hooks with versions that
 * check, count and log. A test makes resources through the new... helpers, which reserve the
 * booking, create the object through the matching back-end hook, register it with the core and
 * hand its script reference to ScriptHandles. execute() then validates the submitted state,
 * acquires a render target if the command needs one, and appends the outcome to executed. Render
 * targets write to the context's targetLog, so configuring and attaching can be checked in order.
 * The ScriptHandles object has to outlive the context that uses it.
 */
#pragma once

// A back end that records instead of drawing: each execute with the outcome of its checks, the
// render targets with their configurations and attachments, and resources whose uploads keep the
// core's bookkeeping (levels, trackers, index ranges, program validation) without GPU storage.
#include "render/stage3d/Context3DCore.h"
#include "tests/render/stage3d/Stage3DTestSupport.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lumio::stage3dtest {

// A render target that logs what the core asks of it.
class RecordingRenderTarget final : public Context3DRenderTarget {
public:
    // The log belongs to the context and is shared by the targets it makes, so entries of
    // different targets stand in one sequence.
    explicit RecordingRenderTarget(std::vector<std::string>& log) : log_(log) {}

    bool matchesConfiguration(const RenderTargetConfiguration& wanted) const override {
        // Nothing matches until a configure has succeeded, even if the stored values are equal.
        return configured && configuration == wanted;
    }
    bool configure(const RenderTargetConfiguration& wanted, bool useHostView) override {
        // The wanted values are stored even when failConfigure makes the call fail. configured is
        // then false, so the next comparison still reports a mismatch.
        configuration = wanted;
        configured = !failConfigure;
        // A 64x48 target with a host view is logged as "configure 64x48 host".
        log_.push_back("configure " + std::to_string(wanted.width) + "x" + std::to_string(wanted.height) +
                       (useHostView ? " host" : ""));
        return configured;
    }
    // Slot 0 has its own pair of calls and log words, so "attach0" can be told from "attach" with
    // slot 0.
    void attachColor0(TextureResourceBase* texture, uint32_t surface) override { note("attach0", texture, surface, 0); }
    void detachColor0(TextureResourceBase* texture, uint32_t surface) override { note("detach0", texture, surface, 0); }
    void attachColor(TextureResourceBase* texture, uint32_t surface, uint32_t slot) override {
        note("attach", texture, surface, slot);
    }
    void detachColor(TextureResourceBase* texture, uint32_t surface, uint32_t slot) override {
        note("detach", texture, surface, slot);
    }

    RenderTargetConfiguration configuration;
    bool configured = false;
    bool failConfigure = false;

private:
    void note(const char* what, TextureResourceBase* texture, uint32_t surface, uint32_t slot) {
        // The width is the only trace of the texture: surface 3 of an 8 wide texture on slot 1
        // reads "attach 8 s3 k1". Textures that a test wants to tell apart need different widths,
        // and the pointer must not be null.
        log_.push_back(std::string(what) + " " + std::to_string(texture->width()) + " s" + std::to_string(surface) +
                       " k" + std::to_string(slot));
    }

    std::vector<std::string>& log_;
};

class RecordingTexture final : public TextureResource {
public:
    using TextureResource::TextureResource;
    // The pixels are ignored and the call always succeeds; only the core's record of uploaded
    // levels and the resource's touch() are kept up.
    bool uploadFromMemory(const TextureUploadSource&, bool) override {
        levelUploaded();
        touch();
        return true;
    }
    // Setting failCreate makes both this and prepareWorkerUpload fail, which is how a test
    // imitates a texture that can't be created.
    bool ensureCreated(bool, bool) override { return !failCreate; }
    bool prepareWorkerUpload() override { return !failCreate; }
    // A worker's upload: what reached it, and from which thread.
    bool uploadOnWorker(const TextureUploadSource& source) override {
        // Keeping the thread id lets a test check that the upload ran somewhere other than on its
        // own thread.
        workerThread = std::this_thread::get_id();
        // The bytes are copied because the source may not outlive the call. The cast comes before
        // the multiplication, so the product is computed as size_t. The copy is made even when the
        // upload is then refused.
        workerBytes.assign(source.data, source.data + static_cast<size_t>(source.rowBytes) * source.height);
        return !refuseWorkerUpload;
    }
    bool failCreate = false;
    bool refuseWorkerUpload = false;
    std::thread::id workerThread;
    std::vector<uint8_t> workerBytes;
};

class RecordingCubeTexture final : public CubeTextureResource {
public:
    using CubeTextureResource::CubeTextureResource;
    bool uploadFromMemory(const TextureUploadSource&, bool) override {
        levelUploaded();
        touch();
        return true;
    }
    bool ensureCreated(bool, bool) override { return true; }
};

class RecordingRectangleTexture final : public RectangleTextureResource {
public:
    using RectangleTextureResource::RectangleTextureResource;
    bool uploadFromMemory(const TextureUploadSource&, bool) override {
        // A rectangle texture tracks one flag here instead of a set of levels, so an upload just
        // clears it.
        notUploaded = false;
        touch();
        return true;
    }
    bool ensureCreated(bool, bool) override { return true; }
};

class RecordingVideoTexture final : public VideoTextureResource {
public:
    using VideoTextureResource::VideoTextureResource;
    // Uploads from memory are refused for video; a frame arrives through latchFrame instead.
    bool uploadFromMemory(const TextureUploadSource&, bool) override { return false; }
    bool ensureCreated(bool, bool) override { return true; }
    // Every latch counts, succeeds and reports a state change, whether or not a new frame could
    // exist.
    bool latchFrame(bool& stateChanged) override {
        ++latched;
        stateChanged = true;
        return true;
    }
    int latched = 0;
};

class RecordingProgram final : public ProgramResource {
public:
    using ProgramResource::ProgramResource;
    // False until an upload has linked, and false again after a later upload that fails, because
    // linked_ takes each new result.
    bool isValid() const override { return linked_; }
    bool upload(const uint8_t* vertexBytes, std::size_t vertexLength, const uint8_t* fragmentBytes,
                std::size_t fragmentLength, Stage3DErrorTarget* toplevel, VoreErrorSink& sink) override {
        // A program without an owner is validated at level 1.
        const uint32_t level = owner() != nullptr ? owner()->profileLevel() : 1;
        // validateAndLink takes the fragment code first while upload receives the vertex code
        // first. Both pairs have the same types, so swapped arguments would still compile.
        linked_ = validateAndLink(fragmentBytes, fragmentLength, vertexBytes, vertexLength, level, toplevel, sink);
        return linked_;
    }

private:
    bool linked_ = false;
};

class RecordingIndexBuffer final : public IndexBufferResource {
public:
    using IndexBufferResource::IndexBufferResource;
    bool uploadIndices16(const uint16_t* source, uint32_t startIndex, uint32_t count) override {
        // The sum is made in 64 bits: a start of 0xFFFFFFFF plus 2 would wrap to 1 in 32 bits and
        // pass. A range that ends exactly at numIndices() is accepted.
        if (uint64_t{startIndex} + count > numIndices()) return false;
        // The range is marked first and the indices are scanned only if the tracker accepted it;
        // the upload succeeds only when both do.
        return tracker.markUploaded(startIndex, count) && scanIndices16(source, nullptr, count);
    }
    bool uploadIndices32(const uint32_t* source, uint32_t startIndex, uint32_t count) override {
        if (uint64_t{startIndex} + count > numIndices()) return false;
        return tracker.markUploaded(startIndex, count) && scanIndices32(source, nullptr, count);
    }
};

class RecordingVertexBuffer final : public VertexBufferResource {
public:
    using VertexBufferResource::VertexBufferResource;
    bool uploadBytes(const uint8_t*, uint32_t, uint32_t startVertex, uint32_t count) override {
        // The source pointer is never read, so null is accepted here, and the tracker alone
        // decides the result.
        return tracker.markUploaded(startVertex, count);
    }
    bool uploadNumbers(const double*, uint32_t startVertex, uint32_t count) override {
        return tracker.markUploaded(startVertex, count);
    }
};

// The references the script objects hold: released when the handles go (after the context, whose
// destruction orphans what they still hold), or one by one as a dispose does.
class ScriptHandles {
public:
    ScriptHandles() = default;
    // Each entry stands for one reference to release, so a copied object would release the same
    // references twice.
    ScriptHandles(const ScriptHandles&) = delete;
    ScriptHandles& operator=(const ScriptHandles&) = delete;
    ~ScriptHandles() {
        for (Context3DResource* resource : held_) resource->releaseReference();
    }
    template <typename Resource>
    Resource* hold(Resource* resource) {
        // No reference is added: the handle takes over the one the resource was created with. Null
        // passes straight through, so a refused creation can be handed on.
        if (resource != nullptr) held_.push_back(resource);
        return resource;
    }
    void dispose(Context3DResource* resource) {
        // The entry goes before the reference does; otherwise the destructor would release the
        // resource a second time.
        std::erase(held_, resource);
        resource->releaseReference();
    }

private:
    std::vector<Context3DResource*> held_;
};

// One execute as the back end saw it.
struct ExecutedCommand {
    CommandKind kind;
    bool validated;
    // Worked out only for a validated command, so false can also mean that validation failed.
    bool noEffect;
    bool targetChanged;
    // Null when the command was invalid, had no effect or got no target. The record does not own
    // it.
    Context3DRenderTarget* target;
};

class RecordingContext3D final : public Context3DCore {
public:
    explicit RecordingContext3D(ScriptHandles& handles, int32_t profile = context3d::kProfileStandard,
                                uint32_t lmvVersionCeiling = 40)
        : Context3DCore(profile, lmvVersionCeiling), handles_(handles) {
        // This runs in the constructor body because createRenderTarget uses targetLog and
        // renderTargetsMade, which must be initialized first. The back buffer therefore already
        // counts as one target made.
        setBackBufferTarget(createRenderTarget(true));
    }
    ~RecordingContext3D() override {
        // The teardown is done here because the overrides and members of this class are gone once
        // the base destructor runs. Resources still held by script handles are orphaned, not
        // deleted, so the handles can release them later.
        destroyContents();
        orphanResources();
        flushRenderTargetCache();
        destroyBase();
    }

    void setReadBackRect(int32_t, int32_t, int32_t, int32_t) override {}
    void setReadBackOffset(int32_t, int32_t) override {}
    bool execute() override {
        // Thrown before anything is recorded, so executed does not grow for this call.
        if (throwFromExecute) throw std::runtime_error("script error in the back end");
        Context3DState& state = *submittedState();
        // The record starts with every outcome negative, and each step below runs only if the one
        // before allowed it.
        ExecutedCommand command{state.commandKind, false, false, false, nullptr};
        command.validated = validateDraw(state, nullptr);
        if (command.validated) command.noEffect = commandHasNoEffect(state);
        if (command.validated && !command.noEffect) {
            // Invalid commands and those without effect never get here, so they leave no configure
            // or attach entries in targetLog.
            command.target = acquireRenderTarget(command.targetChanged);
            if (command.target != nullptr) {
                bool stateChanged = false;
                // A clear is noted so that the core knows what was cleared; other commands update
                // the video textures. The stateChanged result is not used.
                if (state.commandKind == CommandKind::Clear)
                    noteCleared(state);
                else
                    updateVideoTextures(stateChanged);
            }
        }
        // Failed commands are recorded too, so a test can see how far each one got.
        executed.push_back(command);
        // A valid command without effect counts as success although it has no target; a valid
        // command that needed a target and got none is a failure.
        return command.validated && (command.noEffect || command.target != nullptr);
    }
    TextureResource* createTextureBackend(uint32_t width, uint32_t height, uint32_t format, bool optimize,
                                          uint32_t streamingLevels) override {
        return registered(new RecordingTexture(this, width, height, format, optimize, streamingLevels));
    }
    CubeTextureResource* createCubeTextureBackend(uint32_t size, uint32_t format, bool optimize,
                                                  uint32_t streamingLevels) override {
        return registered(new RecordingCubeTexture(this, size, format, optimize, streamingLevels));
    }
    RectangleTextureResource* createRectangleTextureBackend(uint32_t width, uint32_t height, uint32_t format,
                                                            bool optimize) override {
        return registered(new RecordingRectangleTexture(this, width, height, format, optimize));
    }
    VideoTextureResource* createVideoTextureBackend() override { return registered(new RecordingVideoTexture(this)); }
    ProgramResource* createProgramBackend() override { return registered(new RecordingProgram(this)); }
    IndexBufferResource* createIndexBufferBackend(uint32_t numIndices, BufferUsage usage) override {
        return registered(new RecordingIndexBuffer(this, numIndices, usage));
    }
    VertexBufferResource* createVertexBufferBackend(uint32_t numVertices, uint32_t data32PerVertex, BufferUsage usage,
                                                    uint32_t instancesPerElement) override {
        return registered(new RecordingVertexBuffer(this, numVertices, data32PerVertex, usage, instancesPerElement));
    }
    bool hostOperation(int32_t) override { return true; }
    bool readBackToBitmap(BitmapSurface&) override { return false; }
    int32_t backendKind() const override { return 2; }
    void appendDriverInfo(std::string& text) const override { text += "recording"; }
    bool isContextLost() const override { return false; }
    int32_t maxBackBufferSize() const override { return deviceMaxBackBuffer; }
    uint32_t compressedFormats() const override { return 0; }
    std::unique_ptr<Context3DRenderTarget> createRenderTarget(bool) override {
        ++renderTargetsMade;
        return std::make_unique<RecordingRenderTarget>(targetLog);
    }
    bool presentBackBuffer() override {
        // The count goes up before the core decides, so it includes calls the core turns down.
        ++presented;
        return Context3DCore::presentBackBuffer();
    }

    // ---- What the script object does around the core ----------------------------------------------
    // Books, creates and resets a 2D texture; none when the booking is refused.
    RecordingTexture* newTexture(uint32_t width, uint32_t height, uint32_t format = 1, uint32_t streamingLevels = 0,
                                 bool optimize = false) {
        const uint64_t bytes = textureBytes(width, height, format, false);
        // The booking is reserved before the object exists, so a refusal returns null with nothing
        // to undo.
        if (!reserveResource(ResourceKind::Texture, bytes)) return nullptr;
        // The cast holds because this class's own createTextureBackend makes a RecordingTexture.
        auto* texture = static_cast<RecordingTexture*>(createTextureBackend(width, height, format, optimize, streamingLevels));
        bookCompressedOf(*texture, bytes);
        texture->resetLevels();
        return handles_.hold(texture);
    }
    RecordingCubeTexture* newCubeTexture(uint32_t size, uint32_t format = 1) {
        // A cube has six square faces, so it books six times the bytes of one.
        const uint64_t bytes = 6 * textureBytes(size, size, format, false);
        if (!reserveResource(ResourceKind::CubeTexture, bytes)) return nullptr;
        auto* texture = static_cast<RecordingCubeTexture*>(createCubeTextureBackend(size, format, false, 0));
        bookCompressedOf(*texture, bytes);
        texture->resetLevels();
        return handles_.hold(texture);
    }
    RecordingRectangleTexture* newRectangleTexture(uint32_t width, uint32_t height, uint32_t format = 1) {
        const uint64_t bytes = textureBytes(width, height, format, true);
        if (!reserveResource(ResourceKind::RectangleTexture, bytes)) return nullptr;
        auto* texture = static_cast<RecordingRectangleTexture*>(createRectangleTextureBackend(width, height, format, false));
        bookCompressedOf(*texture, bytes);
        return handles_.hold(texture);
    }
    RecordingVideoTexture* newVideoTexture() {
        if (!reserveResource(ResourceKind::VideoTexture, 1)) return nullptr;
        auto* texture = static_cast<RecordingVideoTexture*>(createVideoTextureBackend());
        // The booking stored on the texture has to match the 1 reserved above.
        texture->setBooking(1);
        return handles_.hold(texture);
    }
    RecordingIndexBuffer* newIndexBuffer(uint32_t numIndices) {
        // Two bytes are booked for each index, so 6 indices book 12 bytes.
        if (!reserveResource(ResourceKind::IndexBuffer, uint64_t{numIndices} * 2)) return nullptr;
        auto* buffer = static_cast<RecordingIndexBuffer*>(createIndexBufferBackend(numIndices, BufferUsage::StaticDraw));
        buffer->tracker.reset(numIndices);
        return handles_.hold(buffer);
    }
    RecordingVertexBuffer* newVertexBuffer(uint32_t numVertices, uint32_t data32PerVertex, uint32_t instancesPerElement = 0) {
        // Each vertex has data32PerVertex values of four bytes: 3 vertices of 5 values book 60
        // bytes. Widening the first factor keeps the product in 64 bits.
        if (!reserveResource(ResourceKind::VertexBuffer, uint64_t{numVertices} * data32PerVertex * 4)) return nullptr;
        auto* buffer = static_cast<RecordingVertexBuffer*>(
            createVertexBufferBackend(numVertices, data32PerVertex, BufferUsage::StaticDraw, instancesPerElement));
        // The tracker has to know the buffer's size before the first upload marks a range in it.
        buffer->tracker.reset(numVertices);
        return handles_.hold(buffer);
    }
    // A program assembled from text and uploaded; a failure to link fails the test.
    RecordingProgram* newProgram(const std::string& vertexSource, const std::string& fragmentSource, uint32_t version = 1) {
        if (!reserveResource(ResourceKind::Program, 1)) return nullptr;
        // The program is held before assembly and upload, so its reference is released at the end
        // even if one of them fails.
        auto* program = handles_.hold(static_cast<RecordingProgram*>(createProgramBackend()));
        const std::vector<uint8_t> vertex = assembleOrFail("vertex", vertexSource, version, true);
        const std::vector<uint8_t> fragment = assembleOrFail("fragment", fragmentSource, version, true);
        // ASSERT works only in functions that return void, so this is an EXPECT: after a failed
        // link the test goes on and receives an invalid program.
        EXPECT_TRUE(uploadProgram(*program, vertex.data(), vertex.size(), fragment.data(), fragment.size(), nullptr))
            << vertexSource << "\n" << fragmentSource;
        return program;
    }

    std::vector<ExecutedCommand> executed;
    std::vector<std::string> targetLog;
    int renderTargetsMade = 0;
    int presented = 0;
    // maxBackBufferSize() reads this at each call, so a test can change it after construction.
    int32_t deviceMaxBackBuffer = 4096;
    bool throwFromExecute = false;

private:
    ScriptHandles& handles_;

    template <typename Resource>
    Resource* registered(Resource* resource) {
        // Registers with the core and returns the same pointer with its own type, so the create
        // functions need no cast.
        registerResource(resource);
        return resource;
    }
    void bookCompressedOf(TextureResourceBase& texture, uint64_t bytes) {
        texture.setBooking(bytes);
        // A negative result means there is no compressed share to book. It has to be tested before
        // the cast, which would turn it into a large unsigned number.
        const int32_t subKind = compressedSubKind(texture.kind(), texture.declaredFormat());
        if (subKind >= 0) bookCompressed(static_cast<uint32_t>(subKind), bytes);
    }
};

// Uploads every index of a buffer from a list.
inline void uploadIndices(IndexBufferResource& buffer, const std::vector<uint16_t>& indices) {
    // The upload starts at index 0 and fails the test if the list is longer than the buffer; a
    // shorter list fills only the beginning.
    EXPECT_TRUE(buffer.uploadIndices16(indices.data(), 0, static_cast<uint32_t>(indices.size())));
}

// Uploads every vertex of a buffer (the contents play no part in the checks).
inline void uploadAllVertices(VertexBufferResource& buffer) {
    // Passing null works because the recording buffer never reads the bytes.
    EXPECT_TRUE(buffer.uploadBytes(nullptr, buffer.data32PerVertex() * 4, 0, buffer.numVertices()));
}

// Uploads every level of a 2D texture.
inline void uploadAllLevels(RecordingTexture& texture) {
    for (uint32_t level = 0; level < mipLevelCount(texture.width(), texture.height(), 0); ++level) {
        // uploadFromMemory has no level parameter, so the level is chosen through this field
        // before each call. The texture is left set to its last level.
        texture.uploadLevel = level;
        EXPECT_TRUE(texture.uploadFromMemory({}, false));
    }
}

}  // namespace lumio::stage3dtest
