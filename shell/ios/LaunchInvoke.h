#pragma once

#include "shell/ios/CTAppDescriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ios {

// Why content was started and with what: the reason ("standard", "openUrl", "notification") and the
// arguments of the invoke event (a null argument is absent; a notification's payload is one object).
struct LaunchInvoke {
    std::string reason;
    std::vector<std::optional<std::string>> arguments;
    std::optional<std::map<std::string, std::string>> payload;
    bool operator==(const LaunchInvoke&) const = default;
};

// The API version from which invokes carry their reason and URL invokes their source and annotation.
inline constexpr int32_t kInvokeReasonApiVersion = 25;

// The launch invoke for the launch parameters at an API version: an opened URL ("openUrl" with the URL,
// source and annotation; "standard" with the URL alone below the reason version), else a notification
// payload from the reason version on, else "standard" with the arguments after the first "--".
[[nodiscard]] LaunchInvoke launchInvokeFor(const CTAppDescriptor::LaunchParameters& launch, int32_t apiVersion);

// The invoke of a URL opened while the application runs: "openUrl" with the URL, source and annotation,
// or below the reason version the URL alone and no reason.
[[nodiscard]] LaunchInvoke urlInvokeFor(const std::string& url, const std::optional<std::string>& sourceApp,
                                        const std::optional<std::string>& annotation, int32_t apiVersion);

// The launch arguments: the program and the files queued before start when there are any, else every
// process argument; a "-RegisterForSystemEvents" in second place is dropped.
[[nodiscard]] std::vector<std::string> launchArguments(const std::vector<std::string>& processArguments,
                                                       const std::vector<std::string>& queuedFiles);

}  // namespace ios
