#pragma once

#include <string>

namespace vexcore {
class ScriptObject;
}  // namespace vexcore

namespace lumio {

// What the event model stores into a lumio.media::MediaPromise it creates for a MediaEvent: a file
// (URI, media type, relative path) or a media stream object with its media type. The promise's native
// object implements it; the media library sits above the event model, so the model reaches it only
// through this.
class MediaPromiseFields {
public:
    virtual void setFile(std::string uri, std::string mediaType, std::string relativePath) = 0;
    // stream is the promise's InputMediaStream.
    virtual void setStream(vexcore::ScriptObject* stream, std::string mediaType) = 0;

protected:
    ~MediaPromiseFields() = default;
};

}  // namespace lumio
