// The native of the package function generateRandomBytes: bytes from the platform's secure random source.

#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "platform/os/SecureRandomSource.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Hands back a new byte array filled with count random bytes, written by the secure source
// straight into the array's own storage. A count of 0 answers null, and a count above 1024 raises
// an error before any array is made, so 1024 passes and 1025 does not.
Atom Global_lumio_crypto_generateRandomBytes(MethodEnv* env, ScriptObject* /*global*/, uint32_t count) {
    constexpr uint32_t kMaxRandomBytes = 1024;
    Toplevel& toplevel = *env->toplevel();
    if (count == 0) return kNullObjectAtom;
    if (count > kMaxRandomBytes) toplevel.throwError(ErrorId::InvalidParameter);
    ByteArrayObject* bytes = ByteArrayClass::newByteArray(toplevel);
    ByteArray& array = bytes->array();
    // The length comes first: the source writes count bytes through the pointer, so the storage
    // must already be that long.
    array.setLength(count);
    switch (platform::SecureRandomSource().getRandomBytes(array.dataForWrite(), count)) {
        case platform::SecureRandomSource::Result::kSuccess:
            return bytes->toAtom();
        case platform::SecureRandomSource::Result::kNullBuffer:
            toplevel.throwError(ErrorId::InvalidParameter);
        case platform::SecureRandomSource::Result::kFailed:
            break;
    }
    toplevel.throwError(lumio::playerError(lumio::PlayerError::RequestedOperationFailedComplete));
}

}  // namespace vexcore
