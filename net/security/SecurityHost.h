#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/NetworkingModes.h"

namespace lumio {

class INet;
class PolicyFileManager;
class SecurityContext;

// What the security code asks of its player: the process settings the sandbox decisions read and the
// player state the URL checks read. Reports go to a connected debugger; the defaults are those of a
// player without one.
class SecurityHost {
public:
    // The application the player runs; empty identifiers outside an application.
    struct ApplicationIdentity {
        std::string id;
        std::string publisherId;
        // Whether shared-object names carry the identifier: a compatibility switch of the running
        // content, which no content version of this player sets, so the player answers false.
        bool idInSharedObjectNames = false;
    };

    // The URL text of the application root: content under it runs in the application context.
    [[nodiscard]] virtual std::string_view applicationRootURL() const = 0;
    [[nodiscard]] virtual bool localSecurityEnforced() const { return true; }
    // Whether a local file URL lies in one of the configuration's trusted locations.
    [[nodiscard]] virtual bool isTrustedLocalPath(std::string_view) const { return false; }
    // The local sandbox default: 3 makes local content of version 7 and below trusted.
    [[nodiscard]] virtual int32_t localSandboxDefault() const { return 0; }
    // The content's allowNetworking mode (one of kNetworkingModeNames).
    [[nodiscard]] virtual int32_t networkingMode() const { return kNetworkingAll; }
    // Whether the context is trusted or the application's, or a user event is being handled.
    [[nodiscard]] virtual bool isUserInitiated(const SecurityContext& context) const;
    // Whether the text starts with the name of a mounted volume.
    [[nodiscard]] virtual bool isMountedVolumePath(std::string_view) const { return false; }
    [[nodiscard]] virtual bool isShutdownPending() const { return false; }
    [[nodiscard]] virtual ApplicationIdentity applicationIdentity() const { return {}; }
    // The player's policy file manager, which decides checks that need a cross-domain policy; none
    // where no policy file can be fetched.
    [[nodiscard]] virtual PolicyFileManager* policyFileManager() const { return nullptr; }
    // The player's network interface, whose settings the network context keeps in step; none where
    // the player makes no network requests of its own.
    [[nodiscard]] virtual INet* network() { return nullptr; }
    // A security error for a connected debugger (none here: dropped).
    virtual void reportSecurityError(int32_t code, std::string_view url, std::string_view otherUrl);

protected:
    ~SecurityHost() = default;
};

}  // namespace lumio
