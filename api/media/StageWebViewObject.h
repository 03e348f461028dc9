#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"
#include "api/display/SpriteObject.h"
#include "api/media/PlatformWebView.h"

namespace lumio {
class WebViewLaterTurn;
}  // namespace lumio

namespace vexcore {

// The native half of lumio.media::StageWebView: the platform's web view behind it, the hidden sprite
// that stands for the view in the display list's focus and keyboard handling, and the state of its
// disposal. The view's reports come back through the client operations, each one an entry into
// script that does nothing once the object is disposed.
class StageWebViewObject final : public EventDispatcherObject, public lumio::CoreWebViewClient {
public:
    StageWebViewObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    ~StageWebViewObject() override;
    // IllegalOperationError 3731 in a worker's player, SecurityError 3205 outside application content.
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    void init(bool preferNative, bool mediaPlaybackRequiresUserAction);
    // The platform view of a live object; ArgumentError 2004 without one or once disposed.
    lumio::PlatformWebView& checked(Toplevel& toplevel);
    [[nodiscard]] ScriptObject* sprite() const { return impl_.get(); }
    [[nodiscard]] lumio::PlatformWebView* platform() const { return platform_.get(); }

    // Marks the object disposed; the platform view is released on a later turn, never inside a call
    // that one of its own reports may have made.
    void dispose();
    void finishDispose();

    bool onLocationChanging(const std::string& url) override;
    void onLocationChange() override;
    void onError(const std::string& message, int32_t code) override;
    void onComplete() override;
    void onFocusIn(int32_t direction) override;
    void onFocusOut(int32_t direction) override;

private:
    // Runs body as the player's entry into script, unless the object is disposed.
    template <typename Body>
    void report(const Body& body);

    std::unique_ptr<lumio::PlatformWebView> platform_;
    pelgc::GCMember<ScriptObject> impl_;
    lumio::WebViewLaterTurn* pendingRelease_ = nullptr;
    bool disposed_ = false;
};

// The native half of lumio.media::StageWebViewImpl: a sprite that knows the web view it serves.
class StageWebViewImplObject final : public SpriteObject {
public:
    StageWebViewImplObject(DispatchTable* vtable, ScriptObject* delegate) : SpriteObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    void setOwner(StageWebViewObject* owner) { owner_ = owner; }
    [[nodiscard]] StageWebViewObject* owner() const { return static_cast<StageWebViewObject*>(owner_.get()); }

private:
    pelgc::GCMember<ScriptObject> owner_;
};

}  // namespace vexcore
