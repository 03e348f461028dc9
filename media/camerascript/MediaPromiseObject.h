#pragma once

#include <string>

#include "platform/gc/GCMember.h"
#include "player/events/EventDispatcherObject.h"

namespace vexcore {

class InputMediaStreamObject;

// The native half of lumio.media::MediaPromise: what its creator gave it, a file (URI, media type,
// relative path) or a picture's stream (media type and stream). Script never changes it.
class MediaPromiseObject final : public EventDispatcherObject {
public:
    MediaPromiseObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // For the creators: a file result, or a stream result.
    void setFile(std::string uri, std::string mediaType, std::string relativePath);
    void setStream(InputMediaStreamObject& stream, std::string mediaType);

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
