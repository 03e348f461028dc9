#include "api/media/InputMediaStreamObject.h"

#include <algorithm>
#include <cstring>

#include "media/mediastream/InputMediaStreamReader.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/NetworkASync.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::media {

// A stream's receiver of its reader's notifications: each posts one message, delivered on the player's
// thread to the stream (when it still has one).
class MediaStreamReceiver final : public NetworkASync {
public:
    MediaStreamReceiver(CorePlayer& player, std::unique_ptr<MediaSource> source, vexcore::InputMediaStreamObject& stream)
        : NetworkASync(player.globals().asyncManager(), &player), stream_(&stream),
          reader_(std::move(source), [this] {
              postMessage(std::make_unique<Notice>());
              setDone(true);
          }) {}

    [[nodiscard]] InputMediaStreamReader& reader() { return reader_; }
    // The receiver is busy from the moment its reader is to announce a step until it did, so that a
    // frame on virtual time waits for the step as it would have taken place on a device.
    void expectStep() { setDone(false); }
    [[nodiscard]] vexcore::InputMediaStreamObject* stream() const { return stream_; }
    // The stream was collected: nothing is delivered any more and the run stops.
    void forgetStream() {
        stream_ = nullptr;
        reader_.close();
    }
    // Closed by the registry (the player shuts down) while the stream still holds it: the stream lets
    // go of it, as the registry deletes it.
    void close() override {
        if (stream_ != nullptr) stream_->receiverClosed();
        forgetStream();
    }

private:
    class Notice final : public NetworkASyncMessageImpl {
    public:
        void deliver(NetworkASync& receiver) override {
            auto& own = static_cast<MediaStreamReceiver&>(receiver);
            if (own.stream_ != nullptr) own.stream_->deliverEvents();
        }
    };

    vexcore::InputMediaStreamObject* stream_;
    // Last: its thread ends before the rest goes.
    InputMediaStreamReader reader_;
};

}  // namespace lumio::media

namespace vexcore {

using lumio::media::InputMediaStreamReader;
using lumio::media::MediaStreamEvents;

ScriptObject* InputMediaStreamObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) InputMediaStreamObject(instances, classObject->prototypePtr());
}

InputMediaStreamObject::~InputMediaStreamObject() {
    if (receiver_ == nullptr) return;
    receiver_->forgetStream();
    receiver_->destroy();
}

void InputMediaStreamObject::attachSource(lumio::CorePlayer& player, std::unique_ptr<lumio::media::MediaSource> source) {
    if (receiver_ != nullptr) {
        receiver_->forgetStream();
        receiver_->destroy();
    }
    // The registry owns the receiver from here on.
    receiver_ = new lumio::media::MediaStreamReceiver(player, std::move(source), *this);
}

void InputMediaStreamObject::receiverClosed() {
    receiver_ = nullptr;
}

void InputMediaStreamObject::open() {
    if (receiver_ == nullptr) return;
    receiver_->expectStep();
    receiver_->reader().start();
    if (receiver_->reader().stopped()) {
        receiver_->setDone(true);
    } else {
        static_cast<lumio::PlayerVmCore&>(*core()).pinnedObjects().pin(this);
    }
}

void InputMediaStreamObject::close() {
    if (receiver_ != nullptr) receiver_->reader().close();
}

void InputMediaStreamObject::takeBytes(Toplevel& toplevel, ByteArray& into) {
    if (receiver_ == nullptr || !receiver_->reader().isLoaded()) {
        toplevel.errorClassById(BuiltinClassId::IOError).throwError(lumio::playerError(lumio::PlayerError::URLStreamObjectDoesNot));
    }
    into.setEndian(endian_);
    into.setObjectEncoding(objectEncoding_);
    InputMediaStreamReader& reader = receiver_->reader();
    const uint32_t available = reader.bytesAvailable();
    if (available == 0) return;
    if (into.position() >= into.length()) {
        into.setLength(0);
        into.setPosition(0);
    }
    const uint32_t start = into.length();
    const uint32_t count = std::min(available, UINT32_MAX - start);
    into.setLength(start + count);
    if (!reader.read(into.dataForWrite() + start, count)) into.setLength(start);
}

void InputMediaStreamObject::deliverEvents() {
    if (receiver_ == nullptr) return;
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    InputMediaStreamReader& reader = receiver_->reader();
    const MediaStreamEvents events = reader.takeEvents();
    vm.runEngineWork(std::nullopt, ".player.mediastream", this, [&] {
        if (events.ioError) {
            (void)dispatchIOErrorEvent(vm.constantString(lumio::ConstantString::IoError), false, false,
                                       static_cast<int32_t>(lumio::PlayerError::StreamError), "");
        }
        if (events.progress) {
            (void)dispatchProgressEvent(vm.constantString(lumio::ConstantString::Progress), false, false, events.bytesLoaded,
                                        events.bytesTotal);
        }
        if (events.complete) (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::Complete), false, false);
        if (events.close) (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::Close), false, false);
    });
    const bool ended = events.ioError || events.complete || events.close;
    // Marked before the reader may go on, so that its next announcement always ends the busy time.
    if (!ended && receiver_ != nullptr) receiver_->expectStep();
    reader.eventsDispatched();
    // An ended run no longer holds the stream.
    if (ended) vm.pinnedObjects().unpin(this);
}

}  // namespace vexcore
