#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexcore {
class EventDispatcherObject;
}

namespace lumio {

class PlayerVmCore;

// A notifier as the registry knows it.
class RemoteNotifierMember {
public:
    [[nodiscard]] virtual vexcore::EventDispatcherObject& notifierDispatcher() = 0;
    // The registry goes (its core is torn down) while the notifier is still in it.
    virtual void registryGone() = 0;

protected:
    ~RemoteNotifierMember() = default;
};

// The remote notifiers of one player that listen for "token", "notification" or "status", in the order
// they started listening. The list holds plain references: a notifier takes itself out when its last
// such listener goes, and as it is destroyed. The platform's answers reach every member, each dispatch
// on its own (a listener's error is reported and the walk goes on); the caller is inside a player entry.
class RemoteNotifierRegistry {
public:
    using Payload = std::vector<std::pair<std::string, std::string>>;

    RemoteNotifierRegistry() = default;
    // Tells the members still listed that it goes.
    ~RemoteNotifierRegistry();
    RemoteNotifierRegistry(const RemoteNotifierRegistry&) = delete;
    RemoteNotifierRegistry& operator=(const RemoteNotifierRegistry&) = delete;

    void add(RemoteNotifierMember* notifier) { members_.push_back(notifier); }
    // Takes out the first entry of the notifier.
    void remove(RemoteNotifierMember* notifier);
    [[nodiscard]] bool empty() const { return members_.empty(); }
    [[nodiscard]] size_t size() const { return members_.size(); }

    // RemoteNotificationEvent "token" with tokenId = the token's text.
    void deliverToken(PlayerVmCore& core, std::string_view token);
    // RemoteNotificationEvent "notification" whose data is a new Object with one public property, of the
    // value's text, per payload key, in payload order.
    void deliverNotification(PlayerVmCore& core, const Payload& payload);
    // StatusEvent "status" with code "Error: " and the error's text, level "error".
    void deliverFailure(PlayerVmCore& core, std::string_view error);

private:
    [[nodiscard]] std::vector<vexcore::EventDispatcherObject*> dispatchers() const;

    std::vector<RemoteNotifierMember*> members_;
};

}  // namespace lumio
