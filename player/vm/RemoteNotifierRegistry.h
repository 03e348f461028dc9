#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/events/ListedDispatchers.h"

namespace lumio {

class PlayerVmCore;

// The remote notifiers of one player that listen for "token", "notification" or "status", in the order
// they started listening: a notifier takes itself out when its last such listener goes, and as it is
// destroyed. The platform's answers reach every member, each dispatch on its own (a listener's error
// is reported and the walk goes on); the caller is inside a player entry.
class RemoteNotifierRegistry {
public:
    using Payload = std::vector<std::pair<std::string, std::string>>;

    // The remote notifiers, which take themselves out as they go.
    void addListener(ListedDispatcher& listener) { listeners_.add(listener); }
    void removeListener(ListedDispatcher& listener) { listeners_.remove(listener); }
    [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

    // RemoteNotificationEvent "token" with tokenId = the token's text.
    void deliverToken(PlayerVmCore& core, std::string_view token);
    // RemoteNotificationEvent "notification" whose data is a new Object with one public property, of the
    // value's text, per payload key, in payload order.
    void deliverNotification(PlayerVmCore& core, const Payload& payload);
    // StatusEvent "status" with code "Error: " and the error's text, level "error".
    void deliverFailure(PlayerVmCore& core, std::string_view error);

private:
    ListedDispatchers listeners_;
};

}  // namespace lumio
