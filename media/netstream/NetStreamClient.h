#pragma once

#include <string_view>

#include "media/mp4/StreamDataMessage.h"

namespace lumio {

// Who hears a net stream: its status events (a dotted code such as "NetStream.Play.Start" and a
// level, "status" or "error") and its script data messages, which go on to the handlers of the
// stream's client ("onMetaData" and the rest).
class NetStreamClient {
public:
    virtual void streamStatus(std::string_view code, std::string_view level) = 0;
    virtual void streamDataMessage(const media::StreamDataMessage& message) = 0;

protected:
    ~NetStreamClient() = default;
};

}  // namespace lumio
