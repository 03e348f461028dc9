/*
 * Holds the settings for network requests and swaps them by id, handing the former text back
 * through the same argument. Header fields are the exception: they are kept as name and value
 * pairs, parsed on the way in and joined into lines on the way out.
 */
#include "net/security/NetSettings.h"

#include <algorithm>

#include "net/url/HttpHeaders.h"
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
            const HttpHeaders headers(value.c_str(), static_cast<int>(HttpHeaders::Kind::kVerbatim));
            const auto fields = headers.fieldsWithValues();
            // The order matters: the new fields are parsed before value is overwritten, and the
            // old ones are written out before they are cleared.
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
        // A replaced field keeps its place and its first spelling: setting "accept" after "Accept"
        // changes only the text.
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

std::string PlayerNet::currentValue() const { return platform::tlsTrustAnchorsFromEnvironment(); }

}  // namespace lumio
