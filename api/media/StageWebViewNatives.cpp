// The natives of lumio.media::StageWebView and of its sprite, lumio.media::StageWebViewImpl. The
// script half places the sprite on a stage; this half checks every argument, hands the calls to the
// platform's web view and turns its reports into the object's events.
#include <cmath>
#include <optional>
#include <string>

#include "api_glue.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "api/display/BitmapDataObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/media/StageWebViewObject.h"
#include "api/media/WebViewLaterTurn.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Web views need the application API level 69 to let media play without a user's action.
constexpr int32_t kWebViewMediaPlaybackApiVersion = 69;
// Viewport sides and corners stay within the stage's coordinate range.
constexpr double kWebViewMaxCoordinate = 8191;
// The range is lopsided: a corner may be -8192 but not 8192, and a side must be below 8192. The
// largest right or bottom edge is therefore about 8191 + 8192 = 16383, far inside int32_t.
constexpr double kWebViewMinCoordinate = -8192;
constexpr double kWebViewMaxSide = 8192;

// The cast is unchecked, so callers must already be on a player's core. The isSupported getter
// can't assume that and uses dynamic_cast instead.
lumio::PlayerVmCore& webViewVm(VmCore* core) { return static_cast<lumio::PlayerVmCore&>(*core); }

// An absent text becomes null in script, while a present but empty one still goes through
// newStringUTF8, so the two cases stay distinct.
String* webViewString(VmCore& core, const std::optional<std::string>& text) {
    return text ? core.newStringUTF8(text->data(), static_cast<int32_t>(text->size())) : nullptr;
}

// The bytes are copied out with their explicit length, so the result outlives the temporary buffer
// and isn't cut at an embedded zero byte.
std::string webViewUtf8(String* text) {
    const StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<std::size_t>(utf8.length())};
}

// Any value other than Top or Bottom, including one outside the enumeration, is reported as None.
String* webViewDirectionName(lumio::PlayerVmCore& vm, int32_t direction) {
    switch (static_cast<lumio::WebFocusDirection>(direction)) {
        case lumio::WebFocusDirection::Top: return vm.constantString(lumio::ConstantString::Top);
        case lumio::WebFocusDirection::Bottom: return vm.constantString(lumio::ConstantString::Bottom);
        default: return vm.constantString(lumio::ConstantString::None);
    }
}

}  // namespace

// ---- StageWebViewObject -----------------------------------------------------------------------------

StageWebViewObject::~StageWebViewObject() {
    // Covers an object collected without a release, and one whose dispose() had no player to
    // schedule with. After finishDispose() platform_ is already null and nothing is left to do
    // here.
    if (platform_) platform_->dispose();
    platform_.reset();
}

ScriptObject* StageWebViewObject::createInstance(ClassClosure* classObject) {
    auto& toplevel = static_cast<Toplevel&>(classObject->toplevel());
    // Both checks come before the allocation, so a refused construction leaves no object behind.
    lumio::native::checkMainPlayerOnly(toplevel);
    lumio::native::checkApplicationContent(toplevel);
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) StageWebViewObject(instances, classObject->prototypePtr());
}

bool StageWebViewObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The member is visited only on the first step; later cursor values belong to the base class's
    // own tracing.
    if (cursor == 0) impl_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

// Builds the sprite first and links the pair both ways, then asks the factory for the platform
// view. The sprite exists even when no platform view can be made.
void StageWebViewObject::init(bool preferNative, bool mediaPlaybackRequiresUserAction) {
    lumio::PlayerVmCore& vm = webViewVm(core());
    ClassClosure* implClass = vm.apiClasses().get(lumio::ApiClass::StageWebViewImpl);
    // Slot 0 holds the receiver, and the count of 0 passed to construct() covers only the
    // arguments after it.
    Atom receiver[1] = {implClass->toAtom()};
    auto* sprite = static_cast<StageWebViewImplObject*>(atomObject(implClass->construct(0, receiver)));
    sprite->setOwner(this);
    impl_ = sprite;
    lumio::CorePlayer* player = vm.owner().player();
    const lumio::WebViewFactory factory = lumio::webViewFactory();
    // platform_ stays null here, and from then on checked() throws for this object just as it does
    // for a disposed one.
    if (player == nullptr || factory == nullptr) return;
    // Older content can't opt out: at API level 68 a false argument is turned into true, at 69 it
    // is passed on as given.
    if (vm.owner().apiVersion() < kWebViewMediaPlaybackApiVersion) mediaPlaybackRequiresUserAction = true;
    platform_ = factory(*player, *this, preferNative, mediaPlaybackRequiresUserAction);
}

// The gate that the natives pass before they touch the view. Both conditions are needed: between
// dispose() and finishDispose() the platform view still exists, but script must no longer reach
// it. The reference must not be kept across turns, since finishDispose() destroys the view.
lumio::PlatformWebView& StageWebViewObject::checked(Toplevel& toplevel) {
    if (!platform_ || disposed_) toplevel.throwArgumentError(ErrorId::InvalidParameter);
    return *platform_;
}

void StageWebViewObject::dispose() {
    // Set before anything else, so that reports are dropped and checked() refuses at once, even
    // though the platform view lives on until the later turn.
    disposed_ = true;
    lumio::CorePlayer* player = webViewVm(core()).owner().player();
    // A release already under way is not scheduled twice. Without a player there is no later turn
    // to wait for, and the destructor lets the platform view go.
    if (pendingRelease_ != nullptr || player == nullptr) return;
    // The callback below holds a bare this, so the object is pinned until finishDispose() has run;
    // otherwise it could be collected while the release is pending.
    webViewVm(core()).pinnedObjects().pin(this);
    // The player's receiver registry owns the release from here on.
    pendingRelease_ = new lumio::WebViewLaterTurn(*player, [this](bool /*arrived*/) { finishDispose(); });
}

// Runs for either value of the callback's argument, so the pin is given back in both cases.
void StageWebViewObject::finishDispose() {
    pendingRelease_ = nullptr;
    if (platform_) {
        // Reports the view makes while it shuts down reach no script, because disposed_ is already
        // true.
        platform_->dispose();
        platform_.reset();
    }
    // The sprite may outlive this object's use of it. With its owner cleared, a late focus-out
    // finds no view to call.
    if (auto* sprite = static_cast<StageWebViewImplObject*>(impl_.get())) sprite->setOwner(nullptr);
    impl_ = nullptr;
    // Must stay last: after the unpin nothing here keeps the object alive, so no member may be
    // touched.
    webViewVm(core()).pinnedObjects().unpin(this);
}

// The bodies capture their caller's locals by reference and may not run at all, so a caller that
// needs a result must give it a default first. A listener may release the object inside body; the
// platform view that made the report still exists when the call returns to it.
template <typename Body>
void StageWebViewObject::report(const Body& body) {
    if (disposed_) return;
    webViewVm(core()).runEngineWork(std::nullopt, ".player.webview", this, body);
}

bool StageWebViewObject::onLocationChanging(const std::string& url) {
    // A disposed object dispatches nothing and so never blocks the navigation.
    bool prevented = false;
    report([&] {
        lumio::PlayerVmCore& vm = webViewVm(core());
        prevented = dispatchLocationChangeEvent(vm.constantString(lumio::ConstantString::LocationChanging), false,
                                                true, webViewString(vm, url));
    });
    return prevented;
}

void StageWebViewObject::onLocationChange() {
    report([&] {
        lumio::PlayerVmCore& vm = webViewVm(core());
        // The report carries no address, so it is read from the view at dispatch time; listeners
        // get null when there is no view or it has no location.
        String* location = platform_ ? webViewString(vm, platform_->location()) : nullptr;
        (void)dispatchLocationChangeEvent(vm.constantString(lumio::ConstantString::LocationChange), false, false,
                                          location);
    });
}

// A code of 0 is replaced by kWebViewLoadFailed; other codes reach the listeners unchanged.
void StageWebViewObject::onError(const std::string& message, int32_t code) {
    report([&] {
        lumio::PlayerVmCore& vm = webViewVm(core());
        (void)dispatchErrorEvent(vm.constantString(lumio::ConstantString::Error), false, false,
                                 webViewString(vm, message), code == 0 ? lumio::kWebViewLoadFailed : code);
    });
}

void StageWebViewObject::onComplete() {
    report([&] {
        (void)dispatchSimpleEvent(webViewVm(core()).constantString(lumio::ConstantString::Complete), false, false);
    });
}

// The platform's number reaches script as a direction name, the inverse of the mapping in
// StageWebView_assignFocus.
void StageWebViewObject::onFocusIn(int32_t direction) {
    report([&] {
        lumio::PlayerVmCore& vm = webViewVm(core());
        (void)dispatchUnrelatedFocusEvent(vm.constantString(lumio::ConstantString::FocusIn), false, false,
                                          webViewDirectionName(vm, direction), false);
    });
}

void StageWebViewObject::onFocusOut(int32_t direction) {
    report([&] {
        lumio::PlayerVmCore& vm = webViewVm(core());
        (void)dispatchUnrelatedFocusEvent(vm.constantString(lumio::ConstantString::FocusOut), false, false,
                                          webViewDirectionName(vm, direction), false);
    });
}

// ---- StageWebViewImplObject -------------------------------------------------------------------------

ScriptObject* StageWebViewImplObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) StageWebViewImplObject(instances, classObject->prototypePtr());
}

bool StageWebViewImplObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // Sprite and web view refer to each other through traced members, so each keeps the other
    // alive while either is reachable.
    if (cursor == 0) owner_.trace(gc);
    return SpriteObject::trace(gc, cursor);
}

// ---- Natives ------------------------------------------------------------------------------------------

bool StageWebView_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) {
    // This is asked without an instance, so a core that isn't a player's gives false rather than
    // an error.
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return vm != nullptr && vm->isMainPlayerCore();
}

void StageWebView_init(MethodEnv* /*env*/, StageWebViewObject* self, bool preferNative, bool mediaPlaybackRequiresUserAction) {
    self->init(preferNative, mediaPlaybackRequiresUserAction);
}

// Hands out the sprite only while the view is usable. It can't be null past the check: impl_ is
// cleared only in finishDispose(), when disposed_ is already set.
Atom StageWebView_checkedSprite(MethodEnv* env, StageWebViewObject* self) {
    (void)self->checked(*env->toplevel());
    return self->sprite()->toAtom();
}

void StageWebView_attachToWindow(MethodEnv* env, StageWebViewObject* self) { self->checked(*env->toplevel()).attachToWindow(); }

void StageWebView_detachFromWindow(MethodEnv* env, StageWebViewObject* self) {
    self->checked(*env->toplevel()).detachFromWindow();
}

// The check makes a second release throw. It also keeps dispose() from scheduling again once
// finishDispose() has cleared pendingRelease_.
void StageWebView_release(MethodEnv* env, StageWebViewObject* self) {
    (void)self->checked(*env->toplevel());
    self->dispose();
}

void StageWebView_loadURL(MethodEnv* env, StageWebViewObject* self, String* url) {
    // Null is tested before the state of the view, so a null url on a released object is reported
    // as the null argument.
    lumio::native::checkNull(*env->toplevel(), url, "url");
    self->checked(*env->toplevel()).loadURL(webViewUtf8(url));
}

void StageWebView_loadString(MethodEnv* env, StageWebViewObject* self, String* text, String* mimeType) {
    lumio::native::checkNull(*env->toplevel(), text, "text");
    lumio::native::checkNull(*env->toplevel(), mimeType, "mimeType");
    self->checked(*env->toplevel()).loadString(webViewUtf8(text), webViewUtf8(mimeType));
}

void StageWebView_stop(MethodEnv* env, StageWebViewObject* self) { self->checked(*env->toplevel()).stop(); }

void StageWebView_reload(MethodEnv* env, StageWebViewObject* self) { self->checked(*env->toplevel()).reload(); }

void StageWebView_historyBack(MethodEnv* env, StageWebViewObject* self) { self->checked(*env->toplevel()).historyBack(); }

void StageWebView_historyForward(MethodEnv* env, StageWebViewObject* self) {
    self->checked(*env->toplevel()).historyForward();
}

String* StageWebView_get_location(MethodEnv* env, StageWebViewObject* self) {
    return webViewString(*env->core(), self->checked(*env->toplevel()).location());
}

String* StageWebView_get_title(MethodEnv* env, StageWebViewObject* self) {
    return webViewString(*env->core(), self->checked(*env->toplevel()).title());
}

bool StageWebView_get_isHistoryBackEnabled(MethodEnv* env, StageWebViewObject* self) {
    return self->checked(*env->toplevel()).isHistoryBackEnabled();
}

bool StageWebView_get_isHistoryForwardEnabled(MethodEnv* env, StageWebViewObject* self) {
    return self->checked(*env->toplevel()).isHistoryForwardEnabled();
}

void StageWebView_setViewPortValues(MethodEnv* env, StageWebViewObject* self, bool isSet, double x, double y, double width,
                                    double height) {
    Toplevel& toplevel = *env->toplevel();
    lumio::PlatformWebView& platform = self->checked(toplevel);
    lumio::WebViewport viewport;
    if (isSet) {
        // This must precede the range test: comparisons with NaN are false, so NaN would pass it
        // and reach the integer casts, where the result is undefined.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) {
            toplevel.throwArgumentError(ErrorId::InvalidParameter);
        }
        // The limits apply to the values before rounding: x = 8191 passes, while 8191.2 is refused
        // although it would round to 8191.
        if (height >= kWebViewMaxSide || width >= kWebViewMaxSide || y > kWebViewMaxCoordinate ||
            x < kWebViewMinCoordinate || x > kWebViewMaxCoordinate || y < kWebViewMinCoordinate) {
            toplevel.throwArgumentError(ErrorId::IndexOutOfBounds);
        }
        // Halves go to the even neighbour (the default rounding mode).
        const auto left = static_cast<int32_t>(std::nearbyint(x));
        const auto top = static_cast<int32_t>(std::nearbyint(y));
        const auto across = static_cast<int32_t>(std::nearbyint(width));
        const auto down = static_cast<int32_t>(std::nearbyint(height));
        // Tested after rounding, so a width of -0.4 becomes 0 and is accepted, while -0.6 becomes
        // -1 and is refused. A side of zero is allowed.
        if (across < 0 || down < 0) toplevel.throwArgumentError(ErrorId::InvalidParameter);
        // Stored as edges in the order left, right, top, bottom. For x 10.5, y 20, width 100.5 and
        // height 50 the rounded values are 10, 20, 100 and 50, giving {10, 110, 20, 70}.
        viewport = {left, left + across, top, top + down};
    }
    // An unchanged viewport is not sent again. With isSet false the four numbers are ignored and
    // the default viewport is compared and passed on.
    if (viewport != platform.viewport()) platform.setViewport(viewport);
}

Atom StageWebView_get_viewPort(MethodEnv* env, StageWebViewObject* self) {
    const lumio::WebViewport& viewport = self->checked(*env->toplevel()).viewport();
    if (viewport.isNone()) return kNullObjectAtom;
    // Script reads back the rounded integers, not the numbers it set: edges {10, 110, 20, 70} give
    // x 10, y 20, width 100, height 50.
    return lumio::native::newRectangle(*env->toplevel(), viewport.xmin, viewport.ymin, viewport.xmax - viewport.xmin,
                                       viewport.ymax - viewport.ymin)
        ->toAtom();
}

void StageWebView_assignFocus(MethodEnv* env, StageWebViewObject* self, String* direction) {
    Toplevel& toplevel = *env->toplevel();
    lumio::PlatformWebView& platform = self->checked(toplevel);
    lumio::native::checkNull(toplevel, direction, "direction");
    auto* sprite = DisplayObjectObject::fromObject(self->sprite());
    const bool onStage = sprite != nullptr && DisplayObject_get_stage(env, sprite) != kNullObjectAtom;
    // Returns before the direction is looked at, so an unknown name throws only when the sprite is
    // on a stage and the viewport has an area. A null direction has thrown by then in either case.
    if (!onStage || !platform.viewport().hasArea()) return;
    lumio::PlayerVmCore& vm = webViewVm(env->core());
    lumio::WebFocusDirection code = lumio::WebFocusDirection::None;
    if (direction->equals(vm.constantString(lumio::ConstantString::Bottom))) {
        code = lumio::WebFocusDirection::Bottom;
    } else if (direction->equals(vm.constantString(lumio::ConstantString::Top))) {
        code = lumio::WebFocusDirection::Top;
    } else if (!direction->equals(vm.constantString(lumio::ConstantString::None))) {
        toplevel.throwArgumentError(ErrorId::InvalidParameter);
    }
    platform.assignFocus(static_cast<int32_t>(code));
}

void StageWebView_drawViewPortToBitmapData(MethodEnv* env, StageWebViewObject* self, Atom bitmap) {
    Toplevel& toplevel = *env->toplevel();
    // A value that is no BitmapData object is turned into null and so gets the same error as null
    // itself, before the view is checked.
    BitmapDataObject* target = isObjectAtom(bitmap) ? BitmapDataObject::fromObject(atomObject(bitmap)) : nullptr;
    lumio::native::checkNull(toplevel, target, "bitmap");
    lumio::PlatformWebView& platform = self->checked(toplevel);
    const lumio::WebViewport& viewport = platform.viewport();
    // The sizes must match exactly, as nothing is scaled here: a viewport of {10, 110, 20, 70}
    // needs a bitmap of 100 by 50.
    if (target->width() != viewport.xmax - viewport.xmin || target->height() != viewport.ymax - viewport.ymin) {
        toplevel.throwArgumentError(ErrorId::InvalidParameter);
    }
    // Whether anything was drawn is not reported to the script.
    (void)platform.drawViewPortToBitmapData(target->checkValid(toplevel, true));
}

bool StageWebView_get_mediaPlaybackRequiresUserAction(MethodEnv* env, StageWebViewObject* self) {
    return self->checked(*env->toplevel()).getMediaPlaybackRequiresUserAction();
}

// The value goes to the platform as given; the API level rule in init() applies only at creation.
void StageWebView_set_mediaPlaybackRequiresUserAction(MethodEnv* env, StageWebViewObject* self, bool value) {
    self->checked(*env->toplevel()).setMediaPlaybackRequiresUserAction(value);
}

void StageWebViewImpl_onNativeFocusOut(MethodEnv* /*env*/, StageWebViewImplObject* self) {
    StageWebViewObject* owner = self->owner();
    // Unlike the other natives this doesn't go through checked(): a focus change may arrive when
    // the owner or its view is gone, and is then ignored instead of throwing.
    lumio::PlatformWebView* platform = owner != nullptr ? owner->platform() : nullptr;
    if (platform != nullptr) platform->nativeFocusOut();
}

}  // namespace vexcore
