// The natives of lumio.media::InputMediaStream (its byte order, object encoding, open, close and the
// move of announced bytes into its read buffer) and of lumio.media::MediaPromise (what its creator gave).
#include <string_view>

#include "api_glue.h"
#include "api/media/InputMediaStreamObject.h"
#include "api/media/MediaPromiseObject.h"
#include "player/vm/NativeBinding.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Raises an ArgumentError that names the refused argument. It never returns, so a setter may store
// its value right after the check without an else.
[[noreturn]] void throwNotAccepted(MethodEnv* env, const char* name) {
    env->toplevel()->errorClassById(BuiltinClassId::ArgumentError)
        .throwError(ErrorId::ParameterNotAccepted, env->core()->newStringLatin1(name));
}

// Null for an empty field.
String* promiseText(MethodEnv* env, const std::string& text) {
    // A field that was never set and one set to empty text look the same to script: both read as
    // null.
    return text.empty() ? nullptr : env->core()->newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

ScriptObject* MediaPromiseObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MediaPromiseObject(instances, classObject->prototypePtr());
}

bool MediaPromiseObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The stream is traced on the first step only; the base class gets each cursor, 0 included,
    // and its answer is passed on unchanged.
    if (cursor == 0) stream_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

void MediaPromiseObject::setFile(std::string uri, std::string mediaType, std::string relativePath) {
    // Only the three texts are replaced; a stream set earlier stays.
    uri_ = std::move(uri);
    mediaType_ = std::move(mediaType);
    relativePath_ = std::move(relativePath);
}

void MediaPromiseObject::setStream(ScriptObject* stream, std::string mediaType) {
    // The media type is stored even when the cast gives null, so a promise can have a type and no
    // stream.
    stream_ = dynamic_cast<InputMediaStreamObject*>(stream);
    mediaType_ = std::move(mediaType);
}

void InputMediaStream_open(MethodEnv* /*env*/, InputMediaStreamObject* self) { self->open(); }

void InputMediaStream_close(MethodEnv* /*env*/, InputMediaStreamObject* self) { self->close(); }

String* InputMediaStream_get_endian(MethodEnv* env, InputMediaStreamObject* self) {
    // Only 1 reads as little endian; any other stored value reads as big endian.
    return env->core()->newStringLatin1(self->endian() == 1 ? "littleEndian" : "bigEndian");
}

void InputMediaStream_set_endian(MethodEnv* env, InputMediaStreamObject* self, String* value) {
    lumio::native::checkNull(*env->toplevel(), value, "endian");
    const StringUtf8Buffer text(value);
    // The view points into text's buffer, so text must outlive the comparisons below.
    const std::string_view name(text.data(), static_cast<std::size_t>(text.length()));
    // The match is exact and case matters: "LittleEndian" is refused, and the byte order set
    // before stays.
    if (name == "bigEndian") {
        self->setEndian(0);
    } else if (name == "littleEndian") {
        self->setEndian(1);
    } else {
        throwNotAccepted(env, "type");
    }
}

uint32_t InputMediaStream_get_objectEncoding(MethodEnv* /*env*/, InputMediaStreamObject* self) { return self->objectEncoding(); }

void InputMediaStream_set_objectEncoding(MethodEnv* env, InputMediaStreamObject* self, uint32_t value) {
    // Only 0 and 3 pass. A value such as 1 throws here, before the setter runs, so the old
    // encoding is kept.
    if (value != 0 && value != 3) throwNotAccepted(env, "objectEncoding");
    self->setObjectEncoding(value);
}

void InputMediaStream__takeBytes(MethodEnv* env, InputMediaStreamObject* self, Atom into) {
    // An argument that is no ByteArray is ignored without an error, and the stream is not asked
    // for its bytes at all.
    if (ByteArrayObject* array = ByteArrayObject::fromAtom(into)) self->takeBytes(*env->toplevel(), array->array());
}

String* MediaPromise_getURI(MethodEnv* env, MediaPromiseObject* self) { return promiseText(env, self->uri()); }

String* MediaPromise_get_mediaType(MethodEnv* env, MediaPromiseObject* self) { return promiseText(env, self->mediaType()); }

String* MediaPromise_get_relativePath(MethodEnv* env, MediaPromiseObject* self) { return promiseText(env, self->relativePath()); }

Atom MediaPromise_getMediaStreamObject(MethodEnv* /*env*/, MediaPromiseObject* self) {
    InputMediaStreamObject* stream = self->stream();
    // A promise over a file has no stream, and toAtom must not be called on null, so script gets
    // the null object.
    return stream != nullptr ? stream->toAtom() : kNullObjectAtom;
}

}  // namespace vexcore
