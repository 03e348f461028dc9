#pragma once

#include <string>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/MediaPromiseFields.h"

namespace vexcore {

class InputMediaStreamObject;

// The native half of lumio.media::MediaPromise: what its creator gave it, a file (URI, media type,
// relative path) or a picture's stream (media type and stream). Script never changes it; the event
// model fills it when it creates the promise for a MediaEvent.
class MediaPromiseObject final : public EventDispatcherObject, public lumio::MediaPromiseFields {
public:
    MediaPromiseObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    void setFile(std::string uri, std::string mediaType, std::string relativePath) override;
    // A stream that is no InputMediaStream is kept as null.
    void setStream(ScriptObject* stream, std::string mediaType) override;

    [[nodiscard]] const std::string& uri() const { return uri_; }
    [[nodiscard]] const std::string& mediaType() const { return mediaType_; }
    [[nodiscard]] const std::string& relativePath() const { return relativePath_; }
    [[nodiscard]] InputMediaStreamObject* stream() const { return stream_.get(); }

private:
    std::string uri_;
    std::string mediaType_;
    std::string relativePath_;
    pelgc::GCMember<InputMediaStreamObject> stream_;
};

}  // namespace vexcore
