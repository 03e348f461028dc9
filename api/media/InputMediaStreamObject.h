#pragma once

#include <cstdint>
#include <memory>

#include "api/events/EventDispatcherObject.h"

namespace lumio {
class CorePlayer;
}

namespace lumio::media {
class MediaSource;
class MediaStreamReceiver;
}  // namespace lumio::media

namespace vexcore {

class ByteArray;
class Toplevel;

// The native half of lumio.media::InputMediaStream: the byte order and object encoding of its reads,
// and, once a creator attached a picture, the receiver whose reader encodes it and announces its bytes.
// While a run is under way the stream is pinned, so that its events reach their listeners.
class InputMediaStreamObject final : public EventDispatcherObject {
public:
    InputMediaStreamObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    ~InputMediaStreamObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    // For the creators of streams (the camera roll, the camera interface): the picture it reads.
    void attachSource(lumio::CorePlayer& player, std::unique_ptr<lumio::media::MediaSource> source);

    void open();
    void close();
    // IOError 2029 unless the picture is encoded; then the announced bytes move to the end of into,
    // which takes the stream's byte order and object encoding.
    void takeBytes(Toplevel& toplevel, ByteArray& into);

    [[nodiscard]] int32_t endian() const { return endian_; }
    void setEndian(int32_t endian) { endian_ = endian; }
    [[nodiscard]] uint32_t objectEncoding() const { return objectEncoding_; }
    void setObjectEncoding(uint32_t encoding) { objectEncoding_ = encoding; }

    // Called by the receiver on the player's thread: dispatches what the reader reports.
    void deliverEvents();
    // Called by the receiver when the registry closed it under the stream.
    void receiverClosed();

private:
    int32_t endian_ = 0;
    uint32_t objectEncoding_ = 3;
    // Owned by the player's receiver registry, which deletes it once it is closed and its thread ended.
    lumio::media::MediaStreamReceiver* receiver_ = nullptr;
};

}  // namespace vexcore
