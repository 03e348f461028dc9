#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityHost.h"

namespace lumio::testing {

// A player's side of the security code for the tests: the application root ("app:/" unless a test
// moves it), the application, switches the tests turn, and the security reports it was sent.
class SecurityTestHost final : public SecurityHost {
public:
    [[nodiscard]] std::string_view applicationRootURL() const override { return root; }
    [[nodiscard]] bool localSecurityEnforced() const override { return enforced; }
    [[nodiscard]] bool isTrustedLocalPath(std::string_view url) const override { return url.starts_with("file:///trusted/"); }
    [[nodiscard]] int32_t localSandboxDefault() const override { return sandboxDefault; }
    [[nodiscard]] int32_t networkingMode() const override { return networking; }
    void reportSecurityError(int32_t code, std::string_view, std::string_view) override { reports.push_back(code); }
    [[nodiscard]] PolicyFileManager* policyFileManager() const override { return manager; }
    [[nodiscard]] bool isShutdownPending() const override { return shuttingDown; }
    [[nodiscard]] ApplicationIdentity applicationIdentity() const override { return application; }
    [[nodiscard]] INet* network() override { return net; }

    std::string root = "app:/";
    bool enforced = true;
    bool shuttingDown = false;
    ApplicationIdentity application;
    int32_t sandboxDefault = 0;
    int32_t networking = kNetworkingAll;
    std::vector<int32_t> reports;
    PolicyFileManager* manager = nullptr;
    INet* net = nullptr;
};

}  // namespace lumio::testing
