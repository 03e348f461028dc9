#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ios {

// The base of every application descriptor namespace URI.
inline constexpr std::string_view kDescriptorNamespaceBase = "http://ns.qorvane.com/nimbra/application";

// The namespace URI of a descriptor version ("2.7" gives the base + "/2.7").
[[nodiscard]] std::string descriptorNamespaceURI(std::string_view version);
// The newest recognised namespace: what a movie without a bundle is described with.
[[nodiscard]] std::string newestDescriptorNamespaceURI();
// The API version of the first recognised namespace equal to the URI, else 1.
[[nodiscard]] int32_t apiVersionOfDescriptorNamespace(std::string_view uri);
[[nodiscard]] bool isRecognisedDescriptorNamespace(std::string_view uri);

}  // namespace ios
