#pragma once

#include <cstdint>
#include <string>

#include "api/events/EventDispatcherObject.h"

namespace lumio {
class CorePlayer;
enum class PlayerError : int32_t;
}

namespace lumio::media {
class CameraUIPicker;
}

namespace vexcore {

// The native half of lumio.media::CameraUI. A launch opens the host's picker, which answers on a later
// turn with the file the device profile names (a picture as a stream, a video as a file) or a
// cancellation; one picker is open at a time in the whole process. The object stays alive while its
// picker is open, so that the answer reaches its listeners.
class CameraUIObject final : public EventDispatcherObject {
public:
    CameraUIObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    ~CameraUIObject() override;
    // IllegalOperationError 3731 in a worker's player, SecurityError 3205 outside application content.
    static ScriptObject* createInstance(ClassClosure* classObject);

    // "image" or "video": the "unavailable" error without a camera, "busy" while a picker is open, else
    // the picker opens.
    void launch(lumio::CorePlayer& player, std::string mediaType);
    // Called by the picker on the player's thread.
    void pickerAnswered();
    // Called by the picker when the registry closed it unanswered.
    void pickerClosed();

private:
    void dispatchCameraError(const char* text, lumio::PlayerError errorId);

    std::string mediaType_;
    // Owned by the player's receiver registry; cleared when it answered or this object goes.
    lumio::media::CameraUIPicker* picker_ = nullptr;
};

}  // namespace vexcore
