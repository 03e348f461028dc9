#include "shell/ios/DescriptorNamespaces.h"

#include <array>

namespace ios {

namespace {

struct DescriptorNamespace {
    std::string_view version;
    int32_t apiVersion;
};

constexpr std::array kNamespaces{
#define DESCRIPTOR_NAMESPACE(version, api) DescriptorNamespace{version, api},
#include "shell/ios/DescriptorNamespaces.def"
#undef DESCRIPTOR_NAMESPACE
};
static_assert(kNamespaces.size() == 42);

const DescriptorNamespace* find(std::string_view uri) {
    if (!uri.starts_with(kDescriptorNamespaceBase) || uri.size() <= kDescriptorNamespaceBase.size() ||
        uri[kDescriptorNamespaceBase.size()] != '/') {
        return nullptr;
    }
    const std::string_view version = uri.substr(kDescriptorNamespaceBase.size() + 1);
    for (const DescriptorNamespace& entry : kNamespaces) {
        if (entry.version == version) return &entry;
    }
    return nullptr;
}

}  // namespace

std::string descriptorNamespaceURI(std::string_view version) {
    // Appended in place: GCC 12 at -O2 warns falsely (-Warray-bounds) on the temporaries of a chain
    // of operator+ over a string built from a view, depending on what else the unit inlines.
    std::string uri(kDescriptorNamespaceBase);
    uri += '/';
    uri += version;
    return uri;
}

std::string newestDescriptorNamespaceURI() { return descriptorNamespaceURI(kNamespaces.back().version); }

int32_t apiVersionOfDescriptorNamespace(std::string_view uri) {
    const DescriptorNamespace* entry = find(uri);
    return entry != nullptr ? entry->apiVersion : 1;
}

bool isRecognisedDescriptorNamespace(std::string_view uri) { return find(uri) != nullptr; }

}  // namespace ios
