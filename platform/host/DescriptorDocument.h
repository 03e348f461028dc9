#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// What the host checks of an application descriptor document before the player reads it: well-formed
// XML (declaration, comments, processing instructions, CDATA, balanced elements with quoted attributes)
// whose root element is "application", the root's default namespace, and the text of the root's "id"
// child that tells the player who the application is.
struct DescriptorCheck {
    bool wellFormed = false;
    std::string namespaceURI;  // the root's xmlns attribute, as written
    std::string applicationId;  // the text of <id>, trimmed; empty when absent
    std::string error;         // "line N: what is wrong" when not well formed
};

[[nodiscard]] DescriptorCheck checkDescriptorDocument(std::string_view text);

// The descriptor of a movie that comes without a bundle: an application of the given namespace.
[[nodiscard]] std::string builtInDescriptorDocument(std::string_view namespaceURI, std::string_view movieFileName);

}  // namespace host
