/*
 * Runs a texture's asynchronous uploads and turns their results into script events. Each start
 * stores a new job in asyncUpload_ and then lists the texture at its Context3D, so at most one job
 * is held at a time. The outcome stays in the job until reportAsyncOutcome finds it ready, drops
 * the job and dispatches textureReady or an error event. An upload that cannot start goes the same
 * way, with its outcome already set.
 */
#include "api/display3D/TextureBase3DObject.h"

#include "api/display3D/AsyncTextureUpload.h"
#include "api/display3D/Context3DObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"

namespace vexcore {

TextureBase3DObject::TextureBase3DObject(DispatchTable* vtable, ScriptObject* delegate)
    : EventDispatcherObject(vtable, delegate) {}

TextureBase3DObject::~TextureBase3DObject() = default;

bool TextureBase3DObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // Both references are traced at the first step alone; later cursors only continue the base
    // class's tracing.
    if (cursor == 0) {
        nextPendingUpload.trace(gc);
        owningContext_.trace(gc);
    }
    return EventDispatcherObject::trace(gc, cursor);
}

namespace {

// The player whose background jobs an upload of `core` counts in (none for a VM without a player).
const lumio::CorePlayer* uploadPlayerOf(VmCore& core) {
    return static_cast<lumio::PlayerVmCore&>(core).owner().player();
}

}  // namespace

void TextureBase3DObject::stopAsyncWork() {
    if (asyncUpload_ != nullptr) asyncUpload_->wait();
}

void TextureBase3DObject::startAsyncUpload(lumio::TextureResourceBase& resource, std::vector<uint8_t> rows,
                                           const lumio::TextureUploadSource& layout, AsyncTextureUploadRecord record) {
    // The main thread makes the storage and marks the level; the worker only writes pixels.
    resource.prepareForWrite();
    resource.touch();
    // A failed preparation reaches the script as an event, like a failure on the worker, not as an
    // exception from the call.
    if (!resource.prepareWorkerUpload()) return endAsyncUploadAtOnce(AsyncTextureUpload::kFailed);
    asyncUpload_ = std::make_unique<AsyncTextureUpload>(uploadPlayerOf(*core()));
    asyncUpload_->start(resource, resource.owner()->createUploadWorkerContext(), std::move(rows), layout,
                        resource.owner()->behaviour().readModeCheck, record);
    listForReport();
}

void TextureBase3DObject::startAsyncParse(lumio::TextureResourceBase& resource, std::unique_ptr<AsyncUploadParse> parse) {
    asyncUpload_ = std::make_unique<AsyncTextureUpload>(uploadPlayerOf(*core()));
    asyncUpload_->startParse(resource, std::move(parse));
    listForReport();
}

void TextureBase3DObject::endAsyncUploadAtOnce(int32_t outcome) {
    asyncUpload_ = std::make_unique<AsyncTextureUpload>();
    asyncUpload_->finishWithout(outcome);
    listForReport();
}

bool TextureBase3DObject::asyncOutcomeReady() {
    return asyncUpload_ != nullptr && asyncUpload_->outcome() != AsyncTextureUpload::kInProgress;
}

void TextureBase3DObject::reportAsyncOutcome() {
    if (!asyncOutcomeReady()) return;
    const std::optional<lumio::PlayerError> errorId = AsyncTextureUpload::errorIdOf(asyncUpload_->outcome());
    // The error id is read first because the job holds the outcome. The job is dropped before the
    // dispatch, since a handler may start another upload, which a later reset would destroy.
    asyncUpload_.reset();
    if (!errorId) {
        (void)dispatchSimpleEvent(
            core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::TextureReady)), false,
            false);
        return;
    }
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    (void)dispatchErrorEventById(vm.constantString(lumio::ConstantString::Error), false, false,
                                 static_cast<int32_t>(*errorId));
}

void TextureBase3DObject::listForReport() {
    // A texture with no owning context is not listed. The cast is unchecked, so setOwningContext
    // must be given a Context3DObject.
    if (auto* context = static_cast<Context3DObject*>(owningContext_.get())) context->listPendingUpload(*this);
}

void TextureBase3DObject::disposeAsyncUpload() {
    if (asyncUpload_ != nullptr) asyncUpload_->markDisposed();
}

}  // namespace vexcore
