#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"

namespace lumio {
class PlayerVmCore;
class RefCountedBlock;
class ScriptPlayer;
class SecurityContext;
}  // namespace lumio

namespace vexcore {

// The native object behind lumio.display::LoaderInfo: what is known of one loaded movie or image. A
// Loader's contentLoaderInfo and the root display object of a movie have one. The movie is kept
// through its counted handle, which outlives it; the content's script object is kept when the movie
// goes. Scripts cannot construct the class: the natives make its objects with create.
class LoaderInfoObject final : public EventDispatcherObject {
public:
    // The MIME type of the content, by content kind of the load; None until it is known.
    enum class ContentType : uint8_t { None, Movie, Jpeg, Png, Gif, JpegXr, Zud };
    // Content of this version and later honours a LoaderContext's parameters and requested parent.
    static constexpr int32_t kFirstVersionWithContextParameters = 11;

    LoaderInfoObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    // Releases the movie handle.
    ~LoaderInfoObject() override;

    // A new object, its shared-events dispatcher made; null when the core has no LoaderInfo class.
    [[nodiscard]] static LoaderInfoObject* create(lumio::PlayerVmCore& core);
    [[nodiscard]] static LoaderInfoObject* fromObject(ScriptObject* object) {
        return dynamic_cast<LoaderInfoObject*>(object);
    }
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // ---- Operations of the Loader and the loading pipeline ------------------------------------------------

    // Clears the properties, the content and the movie handle (the parent bridge and the bridge owners
    // stay).
    void reset();
    // Takes a movie handle (counted), the Loader, the content and the application domain; clears the
    // uncaught-error dispatcher, both bridges and the bytes; when ready, fills the properties.
    void attach(lumio::RefCountedBlock* handle, ScriptObject* loader, ScriptObject* content, ScriptObject* domain,
                bool ready);
    // Replaces the movie handle: the old one is released, the new one counted.
    void setMovieHandle(lumio::RefCountedBlock* handle);
    // The content has been constructed: ready, and with a movie its properties are filled and "init"
    // is dispatched.
    void init();

    // The described movie: the handle's while it lives. Once it is gone the handle is released, the
    // content taken from the Loader and the Loader link dropped.
    [[nodiscard]] lumio::ScriptPlayer* movie();
    [[nodiscard]] ScriptObject* loader() const { return loader_.get(); }
    [[nodiscard]] ScriptObject* content() const { return content_.get(); }
    void setContent(ScriptObject* content) { content_ = content; }
    [[nodiscard]] ScriptObject* applicationDomain() const { return applicationDomain_.get(); }
    void setApplicationDomain(ScriptObject* domain) { applicationDomain_ = domain; }
    // The parameters object of the LoaderContext of the load (null when none was given).
    [[nodiscard]] ScriptObject* contextParameters() const { return contextParameters_.get(); }
    void setContextParameters(ScriptObject* parameters) { contextParameters_ = parameters; }
    [[nodiscard]] ScriptObject* sharedEvents() const { return sharedEvents_.get(); }
    [[nodiscard]] ScriptObject* uncaughtErrorEvents() const { return uncaughtErrorEvents_.get(); }
    void setUncaughtErrorEvents(ScriptObject* events) { uncaughtErrorEvents_ = events; }
    [[nodiscard]] ScriptObject* bytes() const { return bytes_.get(); }
    void setBytes(ScriptObject* bytes) { bytes_ = bytes; }

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] bool isLmv() const { return isLmv_; }
    [[nodiscard]] double width() const { return width_; }
    [[nodiscard]] double height() const { return height_; }
    [[nodiscard]] int32_t lmvVersion() const { return lmvVersion_; }
    [[nodiscard]] int32_t scriptVersion() const { return scriptVersion_; }
    [[nodiscard]] double frameRate() const { return frameRate_; }
    [[nodiscard]] ContentType contentType() const { return contentType_; }

    // A sandbox bridge value: null when unset, with the flag that hides it from other sandboxes and
    // the context that set it.
    struct Bridge {
        pelgc::GCMember<ScriptObject> value;
        bool hidden = false;
        lumio::SecurityContext* owner = nullptr;
    };
    [[nodiscard]] Bridge& parentBridge() { return parentBridge_; }
    [[nodiscard]] Bridge& childBridge() { return childBridge_; }

private:
    // The LMV properties of a movie, or an image's kind and size (images only with a Loader).
    void fillProperties();
    void releaseMovieHandle();

    lumio::RefCountedBlock* movieHandle_ = nullptr;
    pelgc::GCMember<ScriptObject> loader_;
    pelgc::GCMember<ScriptObject> content_;
    pelgc::GCMember<ScriptObject> applicationDomain_;
    pelgc::GCMember<ScriptObject> contextParameters_;
    pelgc::GCMember<ScriptObject> sharedEvents_;
    pelgc::GCMember<ScriptObject> uncaughtErrorEvents_;
    pelgc::GCMember<ScriptObject> bytes_;
    Bridge parentBridge_;
    Bridge childBridge_;
    double width_ = 0;
    double height_ = 0;
    double frameRate_ = 0;
    int32_t lmvVersion_ = 0;
    int32_t scriptVersion_ = 0;
    ContentType contentType_ = ContentType::None;
    bool ready_ = false;
    bool isLmv_ = false;
};

}  // namespace vexcore
