#pragma once

#include <cstdint>
#include <string_view>

#include "net/security/NetSettings.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityHost.h"

namespace lumio {

class CorePlayer;

// A player's security context table over the player's side of the security code. The application's
// own files are under "app:/", so content loaded from there runs in the application context; the
// application's identity and the shutdown state come from the player (none without one); the other
// answers are those of a player without configuration files or a debugger. Its network settings are
// kept here with its contexts.
class PlayerSecurityContexts final : private SecurityHost {
public:
    PlayerSecurityContexts() : table_(*this) {}

    [[nodiscard]] SecurityContextTable& table() { return table_; }
    // The manager that decides the checks needing a cross-domain policy (none: they are refused).
    void setPolicyFileManager(PolicyFileManager* manager) { policyFiles_ = manager; }
    void setPlayer(CorePlayer* player) { player_ = player; }
    // The content's allowNetworking mode ("all" until set).
    void setNetworkingMode(int32_t mode) { networkingMode_ = mode; }

private:
    [[nodiscard]] std::string_view applicationRootURL() const override { return "app:/"; }
    [[nodiscard]] PolicyFileManager* policyFileManager() const override { return policyFiles_; }
    [[nodiscard]] bool isShutdownPending() const override;
    [[nodiscard]] ApplicationIdentity applicationIdentity() const override;
    [[nodiscard]] INet* network() override { return &network_; }
    [[nodiscard]] int32_t networkingMode() const override { return networkingMode_; }

    PlayerNet network_;
    SecurityContextTable table_;
    PolicyFileManager* policyFiles_ = nullptr;
    CorePlayer* player_ = nullptr;
    int32_t networkingMode_ = kNetworkingAll;
};

}  // namespace lumio
