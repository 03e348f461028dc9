#include "net/security/NetSettings.h"

#include <algorithm>

#include "platform/os/AsciiCase.h"
#include "platform/os/PlayerNetworkSettings.h"

namespace lumio {

void NetSettings::setById(int32_t id, std::string& value) {
    switch (id) {
        case kTrustAnchorsFile:
            std::swap(trustAnchorsFile_, value);
            return;
        case kUserAgent:
            std::swap(userAgent_, value);
            return;
        case kHeaderFields: {
            const auto fields = headerFieldsWithValues(value);
            value = headerFields();
            fields_.clear();
            for (const auto& [name, text] : fields) setByName(name, text);
            return;
        }
        default:
            return;
    }
}

void NetSettings::setByName(std::string_view name, std::string_view value) {
    const auto found = std::find_if(fields_.begin(), fields_.end(),
                                    [name](const auto& field) { return platform::asciiEqualsNoCase(field.first, name); });
    if (value.empty()) {
        if (found != fields_.end()) fields_.erase(found);
    } else if (found != fields_.end()) {
        found->second = value;
    } else {
        fields_.emplace_back(name, value);
    }
}

std::string NetSettings::headerFields() const {
    std::string text;
    for (const auto& [name, value] : fields_) text += name + ": " + value + "\r\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> headerFieldsWithValues(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> fields;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(text.find_first_not_of("\r\n", end), text.size()));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::size_t start = line.find_first_not_of(" \t", colon + 1);
        if (start != std::string_view::npos) fields.emplace_back(line.substr(0, colon), line.substr(start));
    }
    return fields;
}

std::string PlayerNet::currentValue() const { return platform::tlsTrustAnchorsFromEnvironment(); }

}  // namespace lumio
