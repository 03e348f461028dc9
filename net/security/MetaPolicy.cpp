/*
 * Turns meta-policy values into text and reads a response's meta-policy header back into values,
 * both through one table that pairs them. The reader cuts the header at commas, trims spaces and
 * turns each token into a flag or a policy value. It logs nothing: the flags in the result leave
 * the reporting to the caller.
 */
#include "net/security/MetaPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace lumio {

namespace {

constexpr std::array<std::pair<MetaPolicy, const char*>, 5> kMetaPolicyTexts = {{
    {MetaPolicy::kAll, "all"},
    {MetaPolicy::kByContentType, "by-content-type"},
    {MetaPolicy::kByFtpFilename, "by-ftp-filename"},
    {MetaPolicy::kMasterOnly, "master-only"},
    {MetaPolicy::kNone, "none"},
}};

// Only token is lowered, so text must already be lower case. The sizes are compared first because
// std::equal reads as many characters of text as token has.
bool metaTokenIs(std::string_view token, std::string_view text) {
    return token.size() == text.size() && std::equal(token.begin(), token.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

std::string_view trimmedMetaToken(std::string_view token) {
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    return token;
}

}  // namespace

const char* metaPolicyText(MetaPolicy policy) {
    for (const auto& [value, text] : kMetaPolicyTexts) {
        if (value == policy) return text;
    }
    return "";
}

MetaPolicyHeader readMetaPolicyHeader(std::string_view value) {
    MetaPolicyHeader header;
    std::string_view rest = value;
    for (bool more = true; more;) {
        const std::size_t comma = rest.find(',');
        more = comma != std::string_view::npos;
        const std::string_view token = trimmedMetaToken(rest.substr(0, comma));
        rest.remove_prefix(more ? comma + 1 : rest.size());
        // Empty tokens, as in "all,,none" or an empty header, are skipped without counting as
        // unknown.
        if (token.empty()) continue;
        if (metaTokenIs(token, "none-this-response")) {
            header.notThisResponse = true;
            continue;
        }
        const auto* known = std::find_if(kMetaPolicyTexts.begin(), kMetaPolicyTexts.end(),
                                         [token](const auto& entry) { return metaTokenIs(token, entry.second); });
        if (known == kMetaPolicyTexts.end()) {
            header.unknownToken = true;
            continue;
        }
        if (known->first == MetaPolicy::kByFtpFilename) {
            header.ftpValue = true;
            continue;
        }
        // With "master-only, all" the first token stores 4; the second is 1, which sets conflict,
        // and the maximum keeps 4. This relies on the enum rising with strictness.
        if (header.value && *header.value != known->first) header.conflict = true;
        header.value = std::max(header.value.value_or(known->first), known->first);
    }
    return header;
}

}  // namespace lumio
