#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ios {

// The runtime version the native application reports, and its patch level.
inline constexpr std::string_view kRuntimeVersion = "33.1.1.86";
inline constexpr int32_t kRuntimePatchLevel = 86;

// Whether code of a sandbox may touch a privileged property: "runtime" code always; "application" code
// the file, network, HTML, window and screen properties. Anything else is decided by the creator realm
// (trustCreatorRealm and the same realm), and refused with a SecurityError naming the property.
[[nodiscard]] bool sandboxAllowsProperty(std::string_view sandbox, std::string_view property);

// Whether a URL is an application URL: "app:/" or "app-storage:/", the scheme in any case.
[[nodiscard]] bool isApplicationURL(std::string_view url);

// Resolves a relative URL against an application URL base: against the scheme when the URL starts
// with "/", else against the base's directory; the query stays at the end. normalise is the file
// object's reading of the URL (absent when it refuses it). Absent without an application base or when
// the URL has a scheme of its own.
template <typename Normalise>
[[nodiscard]] std::optional<std::string> resolveApplicationURL(std::string_view url, std::string_view base,
                                                                Normalise&& normalise) {
    if (base.empty() || !isApplicationURL(base) || url.find(':') != std::string_view::npos) return std::nullopt;
    const size_t cut = url.starts_with('/') ? base.find(':') : base.rfind('/');
    const std::string_view prefix = base.substr(0, cut + 1);
    const size_t query = url.find('?');
    const std::string_view path = url.substr(0, query);
    const std::string_view queryText = query == std::string_view::npos ? std::string_view{} : url.substr(query);
    std::optional<std::string> normalised = normalise(std::string(prefix) + std::string(path));
    if (!normalised) return std::nullopt;
    return *normalised + std::string(queryText);
}

// The identity checks of the derived identity name: an application id of 1 to 212 characters from
// letters, digits, "." and "-"; a publisher id empty or 40 hexadecimal digits followed by ".1".
[[nodiscard]] bool isWellFormedApplicationId(std::string_view id);
[[nodiscard]] bool isWellFormedPublisherId(std::string_view id);
// The derivation's outcome: -1 bad application id, -2 bad publisher id, -4 no room for the output, and
// -3 for well-formed input, since this configuration derives no name.
[[nodiscard]] int32_t deriveIdentityName(std::string_view applicationId, std::string_view publisherId,
                                         size_t outputCapacity);
// The name derived from the identity: never one in this configuration.
[[nodiscard]] std::optional<std::string> identityDerivedName(std::string_view applicationId,
                                                             std::string_view publisherId);

// The runtime's support directory below the user's application support directory.
[[nodiscard]] std::string runtimeSupportDirectory(std::string_view applicationSupportDirectory);

}  // namespace ios
