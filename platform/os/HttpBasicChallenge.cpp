#include "platform/os/HttpBasicChallenge.h"

#include <algorithm>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/os/AsciiCase.h"

namespace platform {

namespace {

bool isChallengeSpace(char c) { return c == ' ' || c == '\t'; }

// The realm parameter's value when the text (what follows the scheme's name) starts with one: a quoted
// string with its escapes undone, or a plain token; "" otherwise.
std::string realmParameter(std::string_view text) {
    while (!text.empty() && isChallengeSpace(text.front())) text.remove_prefix(1);
    constexpr std::string_view kName = "realm";
    if (!asciiStartsWithNoCase(text, kName)) return {};
    text.remove_prefix(kName.size());
    while (!text.empty() && isChallengeSpace(text.front())) text.remove_prefix(1);
    if (text.empty() || text.front() != '=') return {};
    text.remove_prefix(1);
    while (!text.empty() && isChallengeSpace(text.front())) text.remove_prefix(1);
    std::string realm;
    if (!text.empty() && text.front() == '"') {
        for (std::size_t at = 1; at < text.size() && text[at] != '"'; ++at) {
            if (text[at] == '\\' && at + 1 < text.size()) ++at;
            realm += text[at];
        }
        return realm;
    }
    const std::size_t end = std::min(text.find_first_of(", \t"), text.size());
    return std::string(text.substr(0, end));
}

// The first comma of field from at on that is not inside a quoted string (whose backslash escapes
// are skipped with it); npos when there is none.
std::size_t commaOutsideQuotes(std::string_view field, std::size_t at) {
    bool quoted = false;
    for (; at < field.size(); ++at) {
        if (quoted && field[at] == '\\') {
            ++at;
        } else if (field[at] == '"') {
            quoted = !quoted;
        } else if (!quoted && field[at] == ',') {
            return at;
        }
    }
    return std::string_view::npos;
}

// Where field offers a Basic challenge, the text after the scheme's name: the scheme starts the field
// or follows a comma outside quoted strings, and is a word of its own.
std::optional<std::string_view> basicChallengeIn(std::string_view field) {
    constexpr std::string_view kScheme = "Basic";
    for (std::size_t start = 0; start <= field.size();) {
        std::size_t at = start;
        while (at < field.size() && (isChallengeSpace(field[at]) || field[at] == ',')) ++at;
        std::string_view rest = field.substr(at);
        if (asciiStartsWithNoCase(rest, kScheme) &&
            (rest.size() == kScheme.size() || isChallengeSpace(rest[kScheme.size()]) || rest[kScheme.size()] == ',')) {
            return rest.substr(kScheme.size());
        }
        const std::size_t comma = commaOutsideQuotes(field, at);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> basicChallengeRealm(const HttpResponseReader::Response& head) {
    for (const auto& [name, value] : head.headers) {
        if (!asciiEqualsNoCase(name, "WWW-Authenticate")) continue;
        if (std::optional<std::string_view> challenge = basicChallengeIn(value)) return realmParameter(*challenge);
    }
    return std::nullopt;
}

std::optional<std::string> basicAuthorizationField(std::string_view user, std::string_view password) {
    if (user.find(':') != std::string_view::npos || asciiHoldsControlByte(user) || asciiHoldsControlByte(password)) {
        return std::nullopt;
    }
    std::vector<unsigned char> pair(user.begin(), user.end());
    pair.push_back(':');
    pair.insert(pair.end(), password.begin(), password.end());
    std::vector<unsigned char> encoded(4 * ((pair.size() + 2) / 3) + 1);
    const int length = EVP_EncodeBlock(encoded.data(), pair.data(), static_cast<int>(pair.size()));
    constexpr std::string_view kPrefix = "Authorization: Basic ";
    // Made at its full size, so that no growth leaves a copy of the encoded login behind.
    std::string field;
    field.reserve(kPrefix.size() + static_cast<std::size_t>(length) + 1);
    field.append(kPrefix);
    field.append(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(length));
    field += '\n';
    // The password leaves no copy but the field itself.
    OPENSSL_cleanse(pair.data(), pair.size());
    OPENSSL_cleanse(encoded.data(), encoded.size());
    return field;
}

}  // namespace platform
