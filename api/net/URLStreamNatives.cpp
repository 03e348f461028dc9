// The native members of lumio.net::URLStream, over URLStreamObject.
#include <string>
#include <utility>

#include "api_glue.h"
#include "net/security/SandboxTypes.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/PlayerVmCore.h"
#include "api/net/ScriptUrlRequest.h"
#include "api/net/URLStreamObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Throws the null-parameter TypeError for anything that is not an object. When reading the request
// yields nothing, the call ends before URLStreamObject::load, so a load already under way keeps
// running.
void URLStream__load(MethodEnv* env, URLStreamObject* self, Atom request) {
    Toplevel& toplevel = *env->toplevel();
    if (!isObjectAtom(request)) toplevel.throwTypeErrorNullParameter("request");
    std::optional<lumio::ScriptUrlRequest> read =
        lumio::readPermittedScriptUrlRequest(env, request, lumio::kRequestData, "URLStream.load");
    if (read) self->load(read->url, std::move(read->network), read->digest);
}

// Connected turns true when the stream opens and false on a stop or a stream error; closing
// outside that span raises an IOError instead of being ignored.
void URLStream__close(MethodEnv* env, URLStreamObject* self) {
    if (!self->connected()) {
        env->toplevel()->throwIOError(lumio::playerError(lumio::PlayerError::URLStreamObjectDoesNot));
    }
    self->stop();
}

// A value that is not a byte array is passed over, and the waiting bytes stay queued for a later
// call.
void URLStream__takeBytes(MethodEnv* /*env*/, URLStreamObject* self, Atom into) {
    if (ByteArrayObject* array = ByteArrayObject::fromAtom(into)) self->takeBytes(array->array());
}

bool URLStream_get_connected(MethodEnv* /*env*/, URLStreamObject* self) { return self->connected(); }

}  // namespace vexcore
