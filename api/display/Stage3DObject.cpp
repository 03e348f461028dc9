/*
 * Takes one Stage3D plane from a script's request for a context to frames shown on the stage. The
 * request methods check their arguments, store the wish and set requestPending_;
 * processPendingRequest later reads those fields, asks the view for a core, wraps it in context_
 * and fires the create event, or ends in failRequest. Changes of position, visibility, back buffer
 * and disposal meet in updateBounds, which recomputes bounds_, redraws what changed and places the
 * plane. Until processPendingRequest first sets viewPort_, bounds_ is kept but nothing is drawn or
 * placed. The natives at the end forward script calls here.
 */
#include "api/display/Stage3DObject.h"

#include "api_glue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/display3D/Context3DObject.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display3D/Stage3DRequestRules.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "render/stage3d/Context3DCore.h"
#include "render/stage3d/MetricRecord.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::Stage3DErrorTarget;

// Positions outside this range are refused (2006).
constexpr double kStage3DLowestPosition = -8192;
constexpr double kStage3DHighestPosition = 8191;
// The compatibility switch under which a baselineConstrained plane is clipped to the view instead of
// being refused outside it.
constexpr uint32_t kConstrainedPlaneClippingBit = 42;

}  // namespace

ScriptObject* Stage3DObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) Stage3DObject(instances, classObject->prototypePtr());
}

// Builds the object through the class closure, with createInstance as the allocator, which is what
// makes the cast to Stage3DObject valid. The plane index and versions are stored only after
// construction, so code run by the constructor still sees the defaults.
Stage3DObject* Stage3DObject::create(Toplevel& toplevel, int32_t planeIndex,
                                     const lumio::Stage3DPlayerVersions& versions) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*toplevel.core());
    ClassClosure* closure = core.apiClasses().get(lumio::ApiClass::Stage3D);
    Atom receiver[] = {closure->toAtom()};
    auto* object = static_cast<Stage3DObject*>(atomObject(closure->constructNative(&createInstance, 0, receiver)));
    object->planeIndex_ = planeIndex;
    object->versions_ = versions;
    return object;
}

// The object's own member is traced once, at cursor 0; every cursor value is also handed to the
// base class. viewPort_ and telemetry_ are plain pointers the collector does not follow, so their
// owners must outlive this object or clear them through detachViewPort and setTelemetry.
bool Stage3DObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) context_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

// The listener check and the dispatch both take the name from here, so a listener that lets a
// request through is registered for the very event that is sent.
String* Stage3DObject::createEventType() {
    return core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Context3DCreate));
}

bool Stage3DObject::hasCreateListener() { return hasListener(createEventType(), false); }

// All checks come before the first write, so a refused call leaves an earlier pending request and
// the current context as they were.
void Stage3DObject::requestContext3D(Toplevel& toplevel, String* renderMode, String* profile) {
    lumio::ToplevelStage3DErrors errors(toplevel);
    // A request without a listener could never be answered.
    if (!hasCreateListener())
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::YouAddEventListener);
    const int32_t mode = lumio::native::checkEnumValue(toplevel, lumio::stage3d::kRenderModeNames, "renderMode", renderMode);
    // A null profile asks for the baseline profile.
    int32_t requested = 1;
    if (profile != nullptr) {
        requested = lumio::native::checkEnumValue(toplevel, lumio::stage3d::kProfileNames, "profile", profile);
        if (!lumio::stage3d::profileAllowedUnder(requested, versions_.lmvVersionCeiling)) {
            errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, ErrorId::ParameterNotAccepted, {"profile"});
        }
    }
    // The flags are compared by pointer, not by content: a repeated request matches only when it
    // runs under the same flags object.
    const void* compatibility = toplevel.core()->currentCompatibilityFlags();
    if (requestPending_) {
        // The same request again in one frame is accepted; a different one is refused.
        if (mode != requestedRenderMode_ || requested != requestedProfile_ || compatibility != requestCompatibility_) {
            errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::CouldNotCreateRenderer);
        }
    } else {
        requestedRenderMode_ = mode;
        requestedProfile_ = requested;
        requestCompatibility_ = compatibility;
        requestPending_ = true;
        dropContext();
    }
    // A zero mask marks a request for a single profile. An accepted matching request has at least
    // one bit set and leaves requestedProfile_ at -1 instead.
    deferredCount_ = 0;
    profileMask_ = 0;
    // Every accepted call is recorded, the same request again too.
    lumio::writeStage3DMetric(telemetry_, lumio::Stage3DMetric::Stage3D_requestContext3D, [&](lumio::MetricRecord& r) {
        r.unsignedInteger(static_cast<uint32_t>(mode)).unsignedInteger(static_cast<uint32_t>(requested));
    });
}

// Unlike requestContext3D, this refuses any call while a request is pending, even one with the
// same list.
void Stage3DObject::requestContext3DMatchingProfiles(Toplevel& toplevel, Atom profiles) {
    lumio::ToplevelStage3DErrors errors(toplevel);
    // These two are written even when the call is refused below.
    requestedRenderMode_ = lumio::stage3d::kRenderModeAuto;
    requestedProfile_ = -1;
    if (requestPending_)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::CouldNotCreateRenderer);
    if (!hasCreateListener())
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::YouAddEventListener);
    // Only a Vector of objects passes; null, a primitive or another kind of object ends up as a
    // null list and is refused.
    auto* list = isObjectAtom(profiles) ? dynamic_cast<ObjectVectorObject*>(atomObject(profiles)) : nullptr;
    if (list == nullptr)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, ErrorId::InvalidArgument, {"profiles"});
    // Each usable profile sets the bit of its table value, so values 1 and 3 give binary 1010,
    // which is 10. Order and duplicates make no difference. An empty list leaves 0 and is refused
    // just like a list of disallowed profiles.
    uint32_t mask = 0;
    for (uint32_t index = 0; index < list->getLength(); ++index) {
        const Atom entry = list->entryAt(index);
        String* name = isStringAtom(entry) ? atomString(entry) : nullptr;
        const int32_t profile = lumio::native::checkEnumValue(toplevel, lumio::stage3d::kProfileNames, "profile", name);
        // A profile the movie may not use is passed over.
        if (lumio::stage3d::profileAllowedUnder(profile, versions_.lmvVersionCeiling)) mask |= 1u << profile;
    }
    profileMask_ = mask;
    if (mask == 0)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, ErrorId::ParameterNotAccepted, {"profiles"});
    requestCompatibility_ = toplevel.core()->currentCompatibilityFlags();
    requestPending_ = true;
    dropContext();
    deferredCount_ = 0;
}

// The field is a reference to x_ or y_, so both axes share these rules. Both limits are accepted:
// 8191 passes and 8191.5 is refused. NaN needs its own test because every comparison with it is
// false. The field is stored before the constrained check, so error 3723 leaves the plane at the
// new position.
void Stage3DObject::setPosition(Toplevel& toplevel, double& field, double value) {
    if (value == field) return;
    if (std::isnan(value) || value > kStage3DHighestPosition || value < kStage3DLowestPosition) {
        lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::ArgumentError,
                                                     ErrorId::IndexOutOfBounds);
    }
    field = value;
    updateBounds();
    checkConstrainedBounds(toplevel);
}

void Stage3DObject::setVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    updateBounds();
}

bool Stage3DObject::contextLive() const {
    const Context3DObject* context = context_.get();
    return context != nullptr && !context->disposed() && context->backBufferConfigured();
}

// contextLive must come first, as it rules out the null context that the second half would
// dereference.
bool Stage3DObject::hasPresentedContext() const {
    return contextLive() && context_.get()->context3DCore().presentCount() > 0;
}

void Stage3DObject::updateBounds() {
    // A hidden plane or one without a live context collapses to its corner.
    std::array<double, 4> next{x_, y_, x_, y_};
    if (visible_ && contextLive()) {
        const lumio::Context3DCore& core = context_.get()->context3DCore();
        // A back buffer scaled otherwise than the stage is shown at the stage's scale.
        double factor = 1;
        // The factor turns back buffer pixels into stage size. With a shown product of 2 against
        // an own product of 1, a buffer 400 wide at x 10 ends at 10 + 2 * 400 = 810. Without a
        // view the factor stays 1.
        const lumio::BackBufferScale& own = context_.get()->backBufferScale();
        if (viewPort_ != nullptr) {
            const lumio::ContentsScale shown = viewPort_->contentsScale();
            if (own.contentsScale != shown.x || own.zoomScale != shown.y) factor = shown.product / own.product;
        }
        next[2] = x_ + factor * core.backBufferWidth();
        next[3] = y_ + factor * core.backBufferHeight();
        if (core.profile() == lumio::context3d::kProfileBaselineConstrained &&
            ((compatibilityWord_ >> kConstrainedPlaneClippingBit) & 1) != 0 && viewPort_ != nullptr) {
            next = clippedToView(next, viewPort_->viewRect());
        }
    }
    // deviceRect reads bounds_, so the first call redraws the area being left and the second the
    // area being entered.
    if (next != bounds_) {
        invalidateArea();
        bounds_ = next;
        invalidateArea();
    }
    // Runs even when the rectangle is unchanged, because the view or the back buffer size handed
    // to placePlane may have changed without moving the bounds.
    updatePlane();
}

// With a view of 0, 0, 80, 100, bounds of -10, 20, 90, 120 become 0, 20, 80, 100. Halves round
// away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
std::array<double, 4> Stage3DObject::clippedToView(const std::array<double, 4>& bounds, const lumio::SRECT& view) {
    std::array<double, 4> rounded;
    for (size_t i = 0; i < rounded.size(); ++i) rounded[i] = static_cast<double>(std::llround(bounds[i]));
    const bool inside = rounded[0] >= view.xmin && rounded[2] <= view.xmax && rounded[1] >= view.ymin &&
                        rounded[3] <= view.ymax;
    if (inside) return rounded;
    const std::array<double, 4> meet{std::max<double>(rounded[0], view.xmin), std::max<double>(rounded[1], view.ymin),
                                     std::min<double>(rounded[2], view.xmax), std::min<double>(rounded[3], view.ymax)};
    const bool planeEmpty = rounded[2] <= rounded[0] || rounded[3] <= rounded[1];
    const bool viewEmpty = view.isEmpty() || view.xmax <= view.xmin || view.ymax <= view.ymin;
    // The comparison of the meeting edges is strict: a plane that only touches the view's edge
    // yields a rectangle of zero width or height, not the nowhere value. invalidateArea skips such
    // a rectangle if it has no area on the device either.
    if (planeEmpty || viewEmpty || meet[2] < meet[0] || meet[3] < meet[1]) {
        constexpr double kNowhere = lumio::SRECT::kEmpty;
        return {kNowhere, kNowhere, kNowhere, kNowhere};
    }
    return meet;
}

// Works on the bounds updateBounds has just stored, so it must run after it. With the clipping
// switch on, those bounds are already cut to the view; the error is for planes left unclipped.
void Stage3DObject::checkConstrainedBounds(Toplevel& toplevel) {
    const Context3DObject* context = context_.get();
    if (context == nullptr || viewPort_ == nullptr || !visible_) return;
    if (context->context3DCore().profile() != lumio::context3d::kProfileBaselineConstrained) return;
    const std::array<double, 4>& b = bounds_;
    // A plane clipped away entirely lies nowhere: nothing to check.
    if (b[0] == lumio::SRECT::kEmpty || b[0] > b[2] || b[1] > b[3]) return;
    const lumio::SRECT view = viewPort_->viewRect();
    const auto rounded = [](double value) { return std::llround(value); };
    if (rounded(b[0]) >= view.xmin && rounded(b[2]) <= view.xmax && rounded(b[1]) >= view.ymin &&
        rounded(b[3]) <= view.ymax) {
        return;
    }
    // The test rounds but the message truncates, so an edge at 99.6 is tested as 100 and reported
    // as 99.
    const auto truncated = [](double value) { return std::to_string(static_cast<int64_t>(value)); };
    lumio::ToplevelStage3DErrors(toplevel).raise(
        Stage3DErrorTarget::ErrorClass::Error, PlayerError::InvalidContext3DBoundsContext3D,
        {truncated(b[0]), truncated(b[1]), truncated(b[2]), truncated(b[3]), std::to_string(view.xmin),
         std::to_string(view.ymin), std::to_string(view.xmax), std::to_string(view.ymax)});
}

lumio::SRECT Stage3DObject::deviceRect() const {
    if (viewPort_ == nullptr) return lumio::SRECT{};
    return viewPort_->deviceRect(bounds_);
}

void Stage3DObject::invalidateArea() {
    const lumio::SRECT rect = deviceRect();
    if (viewPort_ == nullptr || rect.isEmpty() || rect.xmin >= rect.xmax || rect.ymin >= rect.ymax) return;
    viewPort_->invalidateDeviceRect(rect);
}

// A context that is disposed or has no back buffer still gets its plane placed, at the collapsed
// rectangle. This is how a plane is taken off the view, and it needs context_ to be set.
void Stage3DObject::updatePlane() {
    if (viewPort_ == nullptr || context_.get() == nullptr) return;
    const lumio::Context3DCore& core = context_.get()->context3DCore();
    viewPort_->placePlane(planeIndex_, deviceRect(), core.backBufferWidth(), core.backBufferHeight());
}

void Stage3DObject::onBackBufferConfigured() {
    updateBounds();
    checkConstrainedBounds(scriptToplevel());
    // Redraws even when the new back buffer has the old size, in which case updateBounds found no
    // change and redrew nothing.
    invalidateArea();
}

void Stage3DObject::onPresent(lumio::Context3DCore& core) {
    if (context_.get() == nullptr || core.backBufferWidth() == 0 || core.backBufferHeight() == 0) return;
    if (!visible_) return;
    // The back end shows the frame in the view's plane itself; when it starts to, the stage is drawn
    // again with the plane's area left out.
    const bool wasDirect = presentsDirect_;
    presentsDirect_ = core.hostOperation(planeIndex_);
    // presentsDirect_ is not reset when the context changes, so the flag alone could skip the
    // redraw for a new context. Requiring a present count above 1 makes its first frame redraw the
    // stage.
    if (presentsDirect_ && wasDirect && core.presentCount() > 1) return;
    invalidateArea();
}

// context_ is cleared here whatever dispose does, so the object is already without a context when
// the request that called this returns.
void Stage3DObject::dropContext() {
    Context3DObject* context = context_.get();
    if (context == nullptr) return;
    context->dispose(scriptToplevel(), true);
    context_ = nullptr;
}

void Stage3DObject::processPendingRequest(lumio::Stage3DViewPort& view) {
    // Stored before the pending test, so an idle step also refreshes the view that later moves and
    // redraws use.
    viewPort_ = &view;
    if (!requestPending_) {
        // A live context reports the asynchronous uploads that have ended.
        if (Context3DObject* context = context_.get()) context->pollAsyncUploads();
        return;
    }
    viewRenderMode_ = view.renderMode();
    // A view that draws on the CPU can only offer a software context.
    if (!view.gpuAvailable()) requestedRenderMode_ = lumio::stage3d::kRenderModeSoftware;
    // Only GPU and direct views keep the render mode that was asked for; in any other view the
    // request becomes a software one.
    if (viewRenderMode_ != lumio::viewmode::kGpu && viewRenderMode_ != lumio::viewmode::kDirect) {
        requestedRenderMode_ = lumio::stage3d::kRenderModeSoftware;
    }
    bool deferred = false;
    std::unique_ptr<lumio::Context3DCore> made =
        view.createContext3D(requestedRenderMode_, requestedProfile_, profileMask_, planeIndex_, deferred);
    // A deferred answer leaves requestPending_ set, so the next step asks again with the same
    // values. deferredCount_ counts such answers in a row and returns to 0 once the view decides.
    if (deferred) {
        ++deferredCount_;
        return;
    }
    deferredCount_ = 0;
    // The core is still owned by the local pointer here, so either failing return destroys it and
    // context_ stays untouched.
    if (made == nullptr || !made->initialize()) return failRequest();
    // The view chose among the accepted profiles; a core outside them is refused.
    if (lumio::stage3d::narrowProfile(profileMask_, made->profile()) != made->profile()) return failRequest();
    made->setContentVersion(static_cast<uint32_t>(versions_.contentVersion));
    made->setTelemetry(telemetry_);
    context_ = Context3DObject::create(scriptToplevel(), this, std::move(made), compatibilityWord_);
    // Cleared before the event goes out: a listener may request another context at once, and
    // clearing afterwards would lose that request. context_ is set earlier still, so the listener
    // can read the new context.
    requestPending_ = false;
    (void)dispatchSimpleEvent(createEventType(), false, false);
    // The listener may have configured the back buffer, or dropped the context again, so the
    // rectangle is worked out only now; updateBounds copes with a null context.
    updateBounds();
    invalidateArea();
}

// The request ends before the error event is sent, so a listener can ask again from its handler
// and have that request served by a later step.
void Stage3DObject::failRequest() {
    requestPending_ = false;
    auto& core = static_cast<lumio::PlayerVmCore&>(*this->core());
    (void)dispatchErrorEventById(core.constantString(lumio::ConstantString::Error), false, false,
                                 static_cast<int32_t>(PlayerError::Context3DNotAvailable));
}

void Stage3DObject::onContextDisposed(bool recreate) {
    // The plane is hidden while the context is still known, then the context is forgotten.
    updateBounds();
    context_ = nullptr;
    // Only the flag is set; the render mode, profile and mask still hold the last request and are
    // used again. Without a listener nobody could receive the new context, so none is asked for.
    if (recreate && hasCreateListener()) requestPending_ = true;
}

// ---- Natives of lumio.display::Stage3D --------------------------------------------------------------

double Stage3D_get_x(MethodEnv* /*env*/, Stage3DObject* self) { return self->x(); }
// Position errors are raised in the toplevel of the object itself, which the setters pass along.
void Stage3D_set_x(MethodEnv* /*env*/, Stage3DObject* self, double value) { self->setX(self->scriptToplevel(), value); }
double Stage3D_get_y(MethodEnv* /*env*/, Stage3DObject* self) { return self->y(); }
void Stage3D_set_y(MethodEnv* /*env*/, Stage3DObject* self, double value) { self->setY(self->scriptToplevel(), value); }
bool Stage3D_get_visible(MethodEnv* /*env*/, Stage3DObject* self) { return self->visible(); }
void Stage3D_set_visible(MethodEnv* /*env*/, Stage3DObject* self, bool value) { self->setVisible(value); }

// Script reads null from the moment a request drops the old context until a frame step has made
// the new one.
Atom Stage3D_get_context3D(MethodEnv* /*env*/, Stage3DObject* self) {
    Context3DObject* context = self->context();
    return context != nullptr ? context->toAtom() : kNullObjectAtom;
}

void Stage3D_requestContext3D(MethodEnv* /*env*/, Stage3DObject* self, String* context3DRenderMode, String* profile) {
    self->requestContext3D(self->scriptToplevel(), context3DRenderMode, profile);
}

// The argument stays an untyped atom because requestContext3DMatchingProfiles checks its type and
// raises the error itself.
void Stage3D_requestContext3DMatchingProfiles(MethodEnv* /*env*/, Stage3DObject* self, Atom profiles) {
    self->requestContext3DMatchingProfiles(self->scriptToplevel(), profiles);
}

}  // namespace vexcore
