#pragma once

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"
#include "services/misc/MicrophoneProvider.h"

namespace lumio::media {
class MicrophoneInstance;
}

namespace vexcore {

// The native half of lumio.media::Microphone: the player's microphone instance it stands for (none for a
// Microphone made with `new`, which reads as zero, false or null), and the byte array its "sampleData"
// events reuse. The instance belongs to the player's microphone manager; the natives check that it is
// still one of the player's before using it.
class MicrophoneObject final : public EventDispatcherObject, public lumio::MicrophoneScriptInstance {
public:
    MicrophoneObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] lumio::media::MicrophoneInstance* instance() const { return instance_; }
    void setInstance(lumio::media::MicrophoneInstance* instance) { instance_ = instance; }
    // The byte array of the "sampleData" events, made on first use.
    [[nodiscard]] ScriptObject* sampleBytes();

    // Adding or removing a "sampleData" listener starts or stops the capture of samples.
    void listenerAdded(String* type) override;
    void listenerRemoved(String* type) override;

private:
    void sampleListenersChanged(String* type);

    lumio::media::MicrophoneInstance* instance_ = nullptr;
    pelgc::GCMember<ScriptObject> sampleBytes_;
};

}  // namespace vexcore
