#pragma once

#include "api/events/EventDispatcherObject.h"
#include "api/filesystem/SyncFileIOStream.h"

namespace vexcore {

class AsyncFileIOStream;
class Toplevel;

// The native object behind lumio.filesystem::FileStream: an event dispatcher with its streams. The
// synchronous stream keeps the byte order and object encoding across opens; an asynchronous open
// attaches a stream of its own (with a copy of them) until it finishes, is replaced or the object goes.
class FileStreamObject final : public EventDispatcherObject {
public:
    FileStreamObject(DispatchTable* vtable, ScriptObject* delegate, Toplevel& toplevel)
        : EventDispatcherObject(vtable, delegate), sync_(toplevel) {}
    // Lets an asynchronous stream go: its queued bytes are still written.
    ~FileStreamObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);

    // The stream reads and writes go to: the asynchronous one while attached, else the synchronous one.
    [[nodiscard]] FileIOStream& stream();
    [[nodiscard]] SyncFileIOStream& syncStream() { return sync_; }

    // Before another open: the synchronous file is closed (a failure to write its last bytes is raised),
    // an asynchronous stream let go.
    void releaseStreams();
    void attachAsyncStream(AsyncFileIOStream& stream);
    void asyncStreamDetached() { async_ = nullptr; }

    // The asynchronous stream follows the listeners it reports to.
    void listenerAdded(String* type) override;
    void listenerRemoved(String* type) override;

private:
    SyncFileIOStream sync_;
    AsyncFileIOStream* async_ = nullptr;
};

}  // namespace vexcore
