#pragma once

#include "player/events/EventDispatcherObject.h"
#include "services/filesystem/SyncFileIOStream.h"

namespace vexcore {

class Toplevel;

// The native object behind lumio.filesystem::FileStream: an event dispatcher with its stream, which
// keeps the byte order and object encoding across opens and closes the file when the object goes.
class FileStreamObject final : public EventDispatcherObject {
public:
    FileStreamObject(DispatchTable* vtable, ScriptObject* delegate, Toplevel& toplevel)
        : EventDispatcherObject(vtable, delegate), stream_(toplevel) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] SyncFileIOStream& stream() { return stream_; }

private:
    SyncFileIOStream stream_;
};

}  // namespace vexcore
