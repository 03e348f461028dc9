#pragma once

#include <cstdint>
#include <string>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class SecurityContext;

// The operations of the legacy SharedObject class (class 2106), by method index: flush, close, getSize
// and clear on a shared object; getLocal on a new plain object, which becomes the shared object; the
// live object of a name found again; the store of a site measured and emptied by privileged content.
namespace legacy_shared_object {
inline constexpr int64_t kFlush = 2;
inline constexpr int64_t kClose = 3;
inline constexpr int64_t kGetSize = 4;
inline constexpr int64_t kClear = 6;
inline constexpr int64_t kFindLocal = 202;
inline constexpr int64_t kGetLocal = 204;
inline constexpr int64_t kDeleteAll = 206;
inline constexpr int64_t kGetDiskUsage = 207;
}  // namespace legacy_shared_object

// Local objects only: the operations of objects kept in step with a server answer undefined.
void legacySharedObjectNative(NativeCallRecord* call);

// What the global SharedObject of the context answers when its method of the name (deleteAll or
// getDiskUsage) is called with the URL inside the context, as the newer scripts' class asks it; NaN
// when the answer is no number (the method is missing, replaced, or refuses the caller).
[[nodiscard]] double askLegacySharedObjectClass(LegacyRuntime& runtime, SecurityContext& context, const char* method,
                                                const std::string& url);

}  // namespace lumio
