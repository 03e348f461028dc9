/*
 * Carries out the commands of a script-visible 3D context and turns refusals into script errors.
 * The work is done by the core in core_, which is an inert one until create hands over the real
 * one and again after dispose, so calls always have a core to go to. In clear and drawTriangles
 * errorChecking_ decides whether a refusal is raised or dropped, while configureBackBuffer raises
 * regardless. A device lost during present ends in the same dispose that script can call. Textures
 * with news wait in a list linked through the textures themselves, which pollAsyncUploads empties
 * of finished entries.
 */
#include "api/display3D/Context3DObject.h"

#include <algorithm>
#include <cmath>

#include "player/core/ApiClassTable.h"
#include "api/display3D/BackBufferScaling.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display/Stage3DObject.h"
#include "api/display3D/IndexBuffer3DObject.h"
#include "api/display3D/TextureBase3DObject.h"
#include "platform/gc/GCRoot.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "render/stage3d/DisposedContext3D.h"
#include "vm/core/ClassClosure.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::Stage3DErrorTarget;

// Used only in the error text. The range itself is tested by the core, so changing this number
// alone changes the message and not the limit.
constexpr int32_t kContext3DSmallestBackBuffer = 32;

}  // namespace

Context3DObject::Context3DObject(DispatchTable* vtable, ScriptObject* delegate)
    : EventDispatcherObject(vtable, delegate), core_(std::make_unique<lumio::DisposedContext3D>()) {}

Context3DObject::~Context3DObject() = default;

// The object is allocated from the collector with the class's instance traits, so it is not
// deleted by hand.
ScriptObject* Context3DObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) Context3DObject(instances, classObject->prototypePtr());
}

Context3DObject* Context3DObject::create(Toplevel& toplevel, Stage3DObject* stage3D,
                                         std::unique_ptr<lumio::Context3DCore> core, uint64_t compatibilityWord) {
    auto& playerCore = static_cast<lumio::PlayerVmCore&>(*toplevel.core());
    ClassClosure* closure = playerCore.apiClasses().get(lumio::ApiClass::Context3D);
    Atom receiver[] = {closure->toAtom()};
    // The cast holds because createInstance, passed in the same call, makes nothing but a
    // Context3DObject.
    auto* object = static_cast<Context3DObject*>(atomObject(closure->constructNative(&createInstance, 0, receiver)));
    // The flags must be set before the move on the next line, which leaves the local pointer null.
    core->applyBehaviourFlags(compatibilityWord);
    object->core_ = std::move(core);
    object->stage3D_ = stage3D;
    return object;
}

// The object's own references are traced in the first step only, the base class in each one. A new
// collected member has to be added here, or the collector will not see it.
bool Context3DObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        stage3D_.trace(gc);
        firstPendingUpload_.trace(gc);
    }
    return EventDispatcherObject::trace(gc, cursor);
}

// Raises whatever errorChecking_ says. Callers that should stay silent test the switch first.
void Context3DObject::checkNotDisposed(Toplevel& toplevel) const {
    if (disposed_)
        lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::Error,
                                                     PlayerError::ObjectDisposedEarlierCall);
}

int32_t Context3DObject::contentVersion() const { return stage3D_ ? stage3D_->versions().contentVersion : 33; }

void Context3DObject::configureBackBuffer(Toplevel& toplevel, int32_t width, int32_t height, int32_t antiAlias,
                                          bool enableDepthAndStencil, bool wantsBestResolution,
                                          bool wantsBestResolutionOnBrowserZoom) {
    checkNotDisposed(toplevel);
    const int32_t limitedAntiAlias = std::clamp(antiAlias, 0, 8);
    // The window's scale factors are known once the Stage3D's view has served it.
    const lumio::Stage3DViewPort* view = stage3D_ ? stage3D_->viewPort() : nullptr;
    // Without a view the default scale is only a placeholder: the call below then passes null
    // instead of its address.
    const lumio::ContentsScale window = view != nullptr ? view->contentsScale() : lumio::ContentsScale{};
    const lumio::ScaledBackBuffer scaled =
        lumio::scaleBackBuffer(width, height, core_->maxBackBufferWidth(), core_->maxBackBufferHeight(),
                               wantsBestResolution, wantsBestResolutionOnBrowserZoom, view != nullptr ? &window : nullptr);
    // The scale and the three flags are stored before any error is raised, so they describe the
    // latest request even when it is refused. The size getters then report 0.
    backBufferScale_ = scaled.scale;
    backBufferConfigured_ = core_->configureBackBuffer(scaled.width, scaled.height, limitedAntiAlias,
                                                       enableDepthAndStencil, scaled.scale);
    widthAccepted_ = core_->widthInRange(scaled.width);
    heightAccepted_ = core_->heightInRange(scaled.height);
    lumio::ToplevelStage3DErrors errors(toplevel);
    // From version 30 on, a size out of range gets a message with the limits, width before height.
    // Older content falls through to the general error below.
    if (contentVersion() >= 30) {
        const std::string smallest = std::to_string(kContext3DSmallestBackBuffer);
        if (!widthAccepted_) {
            errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::RequestedWidthBackbufferNot,
                         {smallest, std::to_string(core_->maxBackBufferWidth())});
        }
        if (!heightAccepted_) {
            errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::RequestedHeightBackbufferNot,
                         {smallest, std::to_string(core_->maxBackBufferHeight())});
        }
    }
    // Also reached by newer content when both sizes are in range but the core still refused the
    // request.
    if (!backBufferConfigured_) errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::BadInputSize);
    if (stage3D_) stage3D_->onBackBufferConfigured();
}

void Context3DObject::clear(Toplevel& toplevel, double red, double green, double blue, double alpha, double depth,
                            uint32_t stencil, uint32_t mask) {
    if (disposed_) {
        if (errorChecking_) checkNotDisposed(toplevel);
        return;
    }
    // Depth is limited to [0, 1] (NaN clears to the far plane), stencil to a byte.
    const double limitedDepth = std::isnan(depth) ? 1.0 : depth <= 0 ? 0.0 : std::min(depth, 1.0);
    // A stencil value of 300 becomes 255 instead of wrapping round to 44.
    const uint32_t limitedStencil = std::min<uint32_t>(stencil, 255);
    const bool cleared = core_->clear(limitedStencil, mask, errorChecking_, static_cast<float>(red),
                                      static_cast<float>(green), static_cast<float>(blue), static_cast<float>(alpha),
                                      static_cast<float>(limitedDepth));
    if (!errorChecking_ || cleared) return;
    lumio::ToplevelStage3DErrors errors(toplevel);
    // Validation gets the error target so that it can raise a more exact reason first. The general
    // failure follows if it finds none or the core has no editable state.
    if (lumio::Context3DState* state = core_->editableState()) (void)core_->validateDraw(*state, &errors);
    errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::RequestedStage3DOperationFailed);
}

void Context3DObject::present(Toplevel& toplevel) {
    if (disposed_) {
        if (errorChecking_) checkNotDisposed(toplevel);
        return;
    }
    core_->writeResourceMetrics();
    lumio::ToplevelStage3DErrors errors(toplevel);
    bool firstFrameAfterGap = false;
    const bool shown = core_->present(errorChecking_, &errors, firstFrameAfterGap);
    // A lost device takes the context with it; the Stage3D asks for a new one.
    if (stage3D_ && core_->isContextLost()) {
        // dispose clears stage3D_ and replaces the core, so the method must return here and not go
        // on to report a presented frame.
        dispose(toplevel, true);
        return;
    }
    if (shown && stage3D_) stage3D_->onPresent(*core_);
}

void Context3DObject::drawTriangles(Toplevel& toplevel, IndexBuffer3DObject* indexBuffer, int32_t firstIndex,
                                    int32_t numTriangles, uint32_t numInstances, bool instanced) {
    if (disposed_) {
        if (errorChecking_) checkNotDisposed(toplevel);
        return;
    }
    // Checked after the disposed test, so on a disposed context without error checking a null
    // buffer is ignored too.
    lumio::native::checkNull(toplevel, indexBuffer, "indexBuffer");
    lumio::ToplevelStage3DErrors errors(toplevel);
    // The call is counted before it is drawn, so a draw that the core then refuses has used up its
    // place.
    if (!core_->countDrawCall()) {
        if (errorChecking_) errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::TooManyDrawCalls);
        return;
    }
    // The core takes the triangle count before the first index, the reverse of this method's
    // order. Both are int32_t, so a swap would compile.
    const bool drawn = core_->drawTriangles(indexBuffer->resource(), numTriangles, firstIndex, errorChecking_,
                                            numInstances, instanced);
    if (!errorChecking_ || drawn) return;
    // The draw state explains the refusal; a state that passes leaves the generic failure.
    if (lumio::Context3DState* state = core_->editableState()) (void)core_->validateDraw(*state, &errors);
    errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::RequestedStage3DOperationFailed);
}

void Context3DObject::dispose(Toplevel& /*toplevel*/, bool recreate) {
    disposed_ = true;
    // The core finishes its pending commands as it goes; an inert core takes its place.
    core_ = std::make_unique<lumio::DisposedContext3D>();
    (void)core_->initialize();
    // The link is cleared before the owner is told, so a dispose called again from inside that
    // notification finds no owner and does not report twice.
    if (Stage3DObject* owner = stage3D_.get()) {
        stage3D_ = nullptr;
        owner->onContextDisposed(recreate);
    }
}

void Context3DObject::listPendingUpload(TextureBase3DObject& texture) {
    // A second entry would overwrite links in the chain. The flag is cleared again when the
    // texture is taken off the list.
    if (texture.listedForUpload) return;
    texture.listedForUpload = true;
    // Reports go out in the order the uploads started.
    auto* last = static_cast<TextureBase3DObject*>(firstPendingUpload_.get());
    if (last == nullptr) {
        firstPendingUpload_ = &texture;
        return;
    }
    while (last->nextPendingUpload.get() != nullptr) last = last->nextPendingUpload.get();
    last->nextPendingUpload = &texture;
}

// Unfinished textures keep their place. With A, B and C listed and only B ready, previous is A, A
// is linked to C, and B is returned.
TextureBase3DObject* Context3DObject::takeFinishedUpload() {
    TextureBase3DObject* previous = nullptr;
    for (auto* texture = static_cast<TextureBase3DObject*>(firstPendingUpload_.get()); texture != nullptr;
         texture = texture->nextPendingUpload.get()) {
        if (!texture->asyncOutcomeReady()) {
            previous = texture;
            continue;
        }
        TextureBase3DObject* next = texture->nextPendingUpload.get();
        if (previous == nullptr) {
            firstPendingUpload_ = next;
        } else {
            previous->nextPendingUpload = next;
        }
        // The link and flag are reset so that the texture can be appended again later; a stale
        // link would drag old entries back in behind it.
        texture->nextPendingUpload = nullptr;
        texture->listedForUpload = false;
        return texture;
    }
    return nullptr;
}

void Context3DObject::pollAsyncUploads() {
    // A report runs script, which may start uploads or end others: the list is walked afresh each time.
    while (TextureBase3DObject* finished = takeFinishedUpload()) {
        // The texture is off the list by now, so this root keeps it alive while its report runs
        // script.
        const pelgc::GCRoot held(gc(), &finished, sizeof finished);
        finished->reportAsyncOutcome();
    }
}

const std::string& Context3DObject::driverInfo() {
    // State 1 stands for the live text, 2 for the disposed one, and 0 means none built yet. The
    // text is rebuilt only when the state changes, so repeated reads cost one comparison.
    const int32_t wanted = disposed_ ? 2 : 1;
    if (driverInfoState_ == wanted) return driverInfoText_;
    driverInfoState_ = wanted;
    driverInfoText_.clear();
    if (disposed_) {
        driverInfoText_ = "Disposed";
        return driverInfoText_;
    }
    core_->appendDriverInfo(driverInfoText_);
    if (stage3D_) driverInfoText_ += driverInfoSuffix(stage3D_->viewRenderMode(), core_->profile());
    return driverInfoText_;
}

// The profile number is the index into the table, so the order of the entries matters. Mode 2 with
// profile 4 gives " (Standard)", while profile 1, or one outside 0 to 6, adds nothing. Modes 0, 1,
// 4 and 5 ignore the profile.
const char* Context3DObject::driverInfoSuffix(int32_t viewRenderMode, int32_t profile) {
    static constexpr const char* kSuffixByProfile[] = {" (Baseline Constrained)", "", " (Baseline Extended)",
                                                       " (Standard Constrained)", " (Standard)",
                                                       " (Standard Extended)", " (Enhanced)"};
    switch (viewRenderMode) {
        case 0: case 1: case 4: case 5: return " (Embedded)";
        case 2: case 3: return profile >= 0 && profile <= 6 ? kSuffixByProfile[profile] : "";
        default: return "";
    }
}

}  // namespace vexcore
