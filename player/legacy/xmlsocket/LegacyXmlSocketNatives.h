#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of the legacy XMLSocket native class, by index.
enum class LegacyXmlSocketMethod : int32_t {
    kConnect = 0,
    kSend = 1,
    kClose = 2,
};

// The dispatcher of the XMLSocket native class: connect answers a boolean, send and close nothing. A
// receiver that is not an object changes nothing.
void callXmlSocketMethod(NativeCallRecord* call);

}  // namespace lumio
