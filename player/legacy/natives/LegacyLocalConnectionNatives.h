#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of the legacy LocalConnection class (class 2200), by method index.
namespace legacy_local_connection {
inline constexpr int64_t kConnect = 0;
inline constexpr int64_t kSend = 1;
inline constexpr int64_t kClose = 2;
inline constexpr int64_t kDomain = 3;
inline constexpr int64_t kIsPerUserGet = 4;
inline constexpr int64_t kIsPerUserSet = 5;
inline constexpr int64_t kConstructor = 6;
// The console message a change of isPerUser after the channel was chosen reports.
inline constexpr int32_t kPerUserLockedMessage = 102;
}  // namespace legacy_local_connection

// The constructor turns a plain object into a LocalConnection object; connect registers it under a
// listening name with the player's channel, send queues a message for another listener, close
// unregisters it; domain and isPerUser tell what the object uses. Messages arrive and "onStatus" hears
// of sends at the player's network phase.
void localConnectionNative(NativeCallRecord* call);

}  // namespace lumio
