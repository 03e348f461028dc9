/*
 * Turns a launch, or a URL opened later, into the reason and arguments of an invoke event, with an
 * opened URL winning over a notification and a notification over plain arguments.
 */
#include "shell/ios/LaunchInvoke.h"

#include <algorithm>

namespace ios {

LaunchInvoke urlInvokeFor(const std::string& url, const std::optional<std::string>& sourceApp,
                          const std::optional<std::string>& annotation, int32_t apiVersion) {
    if (apiVersion < kInvokeReasonApiVersion) return {"", {url}, std::nullopt};
    return {"openUrl", {url, sourceApp, annotation}, std::nullopt};
}

LaunchInvoke launchInvokeFor(const CTAppDescriptor::LaunchParameters& launch, int32_t apiVersion) {
    if (launch.urlToOpen) {
        LaunchInvoke invoke = urlInvokeFor(*launch.urlToOpen, launch.sourceApp, launch.annotation, apiVersion);
        // Content of the older generations learns of its URL at a standard start.
        if (invoke.reason.empty()) invoke.reason = "standard";
        return invoke;
    }
    // Below the reason version a payload is passed over and the launch counts as a standard one.
    if (launch.notificationPayload && apiVersion >= kInvokeReasonApiVersion) {
        return {"notification", {}, launch.notificationPayload};
    }
    LaunchInvoke invoke{"standard", {}, std::nullopt};
    const auto separator = std::find(launch.args.begin(), launch.args.end(), "--");
    // From "app", "--", "a", "b" the arguments are "a" and "b"; without a "--" the list stays
    // empty.
    if (separator != launch.args.end()) invoke.arguments.assign(separator + 1, launch.args.end());
    return invoke;
}

std::vector<std::string> launchArguments(const std::vector<std::string>& processArguments,
                                         const std::vector<std::string>& queuedFiles) {
    std::vector<std::string> arguments;
    if (!queuedFiles.empty()) {
        if (!processArguments.empty()) arguments.push_back(processArguments.front());
        arguments.insert(arguments.end(), queuedFiles.begin(), queuedFiles.end());
    } else {
        arguments = processArguments;
    }
    // Only the second place is looked at, and the size test keeps an empty list or a lone program
    // name from being read past its end.
    if (arguments.size() > 1 && arguments[1] == "-RegisterForSystemEvents") arguments.erase(arguments.begin() + 1);
    return arguments;
}

}  // namespace ios
