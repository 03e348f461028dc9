// A cross-domain policy document read with the VM's XML scanner.
#include "net/security/PolicyFile.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "net/url/UrlHost.h"
#include "net/url/UrlText.h"
#include "platform/os/AsciiCase.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/xml/XMLScanner.h"

namespace lumio {

namespace {

constexpr std::string_view kPolicyRootName = "cross-domain-policy";

std::string policyTextUtf8(vexcore::String* text) {
    if (text == nullptr) return {};
    const vexcore::StringUtf8Buffer utf8(text);
    return std::string(utf8.data(), static_cast<std::size_t>(utf8.length()));
}

// The colon is part of each match, so "https:" is not taken for "http:" and the order of the tests
// does not matter.
PolicyKind policyKindOfURL(std::string_view url) {
    if (platform::asciiStartsWithNoCase(url, "http:")) return PolicyKind::kHttp;
    if (platform::asciiStartsWithNoCase(url, "https:")) return PolicyKind::kHttps;
    if (platform::asciiStartsWithNoCase(url, "ftp:")) return PolicyKind::kFtp;
    return PolicyKind::kOther;
}

// The prefix a URL policy covers: its URL up to the last '/' of its path, or its authority and "/".
std::string policyDirectoryOf(std::string_view url) {
    // coversURL decodes its target in the same way, so the prefix and the target are compared
    // alike.
    const std::string decoded = decodeDotAndSlashEscapes(url);
    std::string_view text = decoded;
    // A missing mark gives npos, the largest value, so the minimum picks whichever mark comes
    // first, or keeps the whole text.
    text = text.substr(0, std::min(text.find('?'), text.find('#')));
    const std::size_t marker = text.find("://");
    const std::size_t pathStart = marker == std::string_view::npos ? 0 : text.find('/', marker + 3);
    if (pathStart == std::string_view::npos) return std::string(text) + "/";
    return std::string(text.substr(0, text.rfind('/') + 1));
}

// A text token before the root that is only a byte-order mark and white space.
bool isPolicyByteOrderMark(vexcore::String* text) {
    if (text == nullptr || text->length() == 0) return false;
    const char16_t first = text->codeUnitAt(0);
    // 0xFFFE is the mark as it reads with its two bytes swapped.
    if (first != 0xFEFF && first != 0xFFFE) return false;
    for (int32_t i = 1; i < text->length(); ++i) {
        const char16_t c = text->codeUnitAt(i);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

// Where the walk of a document is.
enum class PolicyWalk { kBeforeRoot, kInRoot, kAfterRoot };

}  // namespace

// kind_ reads url before url_ takes its text over. Members initialise in declaration order, so
// kind_ has to be declared ahead of url_.
PolicyFile::PolicyFile(std::string url, bool master)
    : kind_(policyKindOfURL(url)), master_(master), url_(std::move(url)), rules_(kind_) {
    setFinalURL(url_);
}

// A socket policy is the master one just when its port is 843. Both prefixes are set whatever tls
// says, so the file covers the host's xmlsocket and tlssocket URLs alike; only url_ tells which
// connection it came from.
PolicyFile::PolicyFile(std::string_view host, int32_t port, bool tls, bool localAddress)
    : kind_(PolicyKind::kSocket),
      master_(port == 843),
      overTls_(tls),
      host_(host),
      url_(std::string(tls ? "tlssocket://" : "xmlsocket://") + std::string(host) + ":" + std::to_string(port)),
      finalUrl_(url_),
      directory_("xmlsocket://" + host_),
      secondPrefix_("tlssocket://" + host_),
      rules_(PolicyKind::kSocket, port, localAddress) {}

// The kind, the covered directory and the rules follow the final URL, while url_ keeps the first
// one for the log messages. The rule set is replaced, so this has to be called before parse. A
// socket policy keeps the prefixes its constructor gave it.
void PolicyFile::setFinalURL(std::string finalUrl) {
    if (isSocket()) return;
    finalUrl_ = std::move(finalUrl);
    kind_ = policyKindOfURL(finalUrl_);
    directory_ = policyDirectoryOf(finalUrl_);
    rules_ = PolicyRules(kind_);
}

void PolicyFile::note(PolicyLogLevel level, PolicyMessage message, std::vector<std::string> arguments) {
    log_.push_back({level, message, std::move(arguments)});
}

// names and values run in parallel, and the first of two equal names wins. A refused rule does not
// fail the document: it becomes a log entry, and parse goes on.
void PolicyFile::addRule(PolicyRuleKind kind, std::string_view element, const std::vector<std::string>& names,
                         const std::vector<std::string>& values) {
    auto attribute = [&](std::string_view name) -> std::optional<std::string_view> {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return values[i];
        }
        return std::nullopt;
    };
    // Notes pile up in rules_ over the whole document, so only those past this count belong to the
    // new rule; starting from zero would log earlier ones again.
    const std::size_t notesBefore = rules_.notes().size();
    (void)rules_.addRule(kind, attribute("domain"), attribute("secure"),
                         kind == PolicyRuleKind::kHeaders ? attribute("headers") : std::nullopt,
                         isSocket() ? attribute("to-ports") : std::nullopt);
    const std::vector<PolicyRules::Note>& notes = rules_.notes();
    for (std::size_t i = notesBefore; i < notes.size(); ++i) {
        switch (notes[i].note) {
            case PolicyRuleNote::kRefusedRule:
                note(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_FILE_BAD_ALLOW,
                     {std::string(element), notes[i].text, url_});
                break;
            case PolicyRuleNote::kPortDropped:
                note(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_FILE_BAD_PORT_SPEC,
                     {notes[i].text, url_});
                break;
            case PolicyRuleNote::kSecureIgnored:
                note(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_BAD_SECURE_ATTR, {url_});
                break;
            case PolicyRuleNote::kSocketSecureIgnored:
                note(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_SOCK_SECURE_ATTR, {url_, host_});
                break;
        }
    }
}

// Walks the scanner's tokens from before the root to after it and adds rules as they come. On
// failure the rules are cleared, but log entries stay, as does a value that a site-control element
// has already put into host.
bool PolicyFile::parse(vexcore::VmCore& core, vexcore::String* text, HostMetaPolicy& host) {
    vexcore::XMLScanner scanner(core, text, false);
    scanner.ignoreWhitespace = true;
    vexcore::XMLScanTag tag(core.gc());
    PolicyWalk walk = PolicyWalk::kBeforeRoot;
    bool byteOrderMarkSkipped = false;
    bool siteControlSeen = false;
    // The elements open inside the root; a rule element must close before anything else comes, and
    // an unknown one is skipped with all it holds.
    std::vector<std::string> open;
    bool inRuleElement = false;
    const auto fail = [this] {
        rules_.clear();
        return false;
    };
    for (;;) {
        const vexcore::XMLScanResult result = scanner.getNext(tag);
        if (result == vexcore::XMLScanResult::kEnd) break;
        if (result != vexcore::XMLScanResult::kToken) return fail();
        switch (tag.type) {
            case vexcore::XMLTokenType::kText:
            case vexcore::XMLTokenType::kCData:
                // One byte-order mark before the root is allowed. Other text or CDATA fails the
                // document wherever it stands, inside an unknown element too.
                if (walk == PolicyWalk::kBeforeRoot && !byteOrderMarkSkipped && tag.type == vexcore::XMLTokenType::kText &&
                    isPolicyByteOrderMark(tag.text)) {
                    byteOrderMarkSkipped = true;
                    continue;
                }
                return fail();
            case vexcore::XMLTokenType::kXmlDeclaration:
            case vexcore::XMLTokenType::kDocType:
                if (walk != PolicyWalk::kBeforeRoot) return fail();
                continue;
            case vexcore::XMLTokenType::kElementTag:
                break;
            default:
                // Other tokens are skipped wherever they stand, even after the root.
                continue;
        }
        const std::string name = policyTextUtf8(tag.text);
        if (walk == PolicyWalk::kAfterRoot) return fail();
        if (walk == PolicyWalk::kBeforeRoot) {
            if (name != kPolicyRootName) return fail();
            // A root written as an empty tag is a complete document without rules.
            walk = tag.empty ? PolicyWalk::kAfterRoot : PolicyWalk::kInRoot;
            continue;
        }
        // The scanner reports a closing tag as an element whose name starts with '/'. When nothing
        // is open inside the root, only the root itself can close.
        if (name.starts_with('/')) {
            const std::string_view closed = std::string_view(name).substr(1);
            if (open.empty()) {
                if (closed != kPolicyRootName) return fail();
                walk = PolicyWalk::kAfterRoot;
                continue;
            }
            if (open.back() != closed) return fail();
            open.pop_back();
            // A rule element holds no other element, so while this flag is set the element closing
            // here is the rule element itself.
            inRuleElement = false;
            continue;
        }
        if (inRuleElement) return fail();
        // Inside an unknown element, children are tracked only for their nesting. An
        // allow-access-from in there adds no rule, as its attributes are never read.
        if (!open.empty()) {
            if (!tag.empty) open.push_back(name);
            continue;
        }
        std::vector<std::string> names;
        std::vector<std::string> values;
        for (uint32_t i = 0; i < tag.attributeCount(); ++i) {
            names.push_back(policyTextUtf8(tag.attributeName(i)));
            values.push_back(policyTextUtf8(tag.attributeValue(i)));
        }
        if (name == "site-control") {
            // Must be written as an empty tag and may come only once;
            // "<site-control></site-control>" fails the document. Without the attribute it has no
            // effect but still counts as seen.
            if (!tag.empty || siteControlSeen) return fail();
            siteControlSeen = true;
            const auto value = std::find(names.begin(), names.end(), "permitted-cross-domain-policies");
            if (value != names.end()) applySiteControl(values[static_cast<std::size_t>(value - names.begin())], host);
            continue;
        }
        const bool rule = name == "allow-access-from" || name == "allow-http-request-headers-from";
        if (rule) {
            addRule(name == "allow-access-from" ? PolicyRuleKind::kAccess : PolicyRuleKind::kHeaders, name, names,
                    values);
        } else if (name == "tls-required" && isSocket() && !overTls_) {
            // On a plain socket this element ends the parse with no rules, and the flag tells this
            // failure from a malformed document. Over TLS, or in a URL policy, the element has no
            // effect.
            wantsTls_ = true;
            return fail();
        }
        if (!tag.empty) {
            open.push_back(name);
            inRuleElement = rule || name == "tls-required";
        }
    }
    // Reached when the text ends; an empty text or a root left open fails here.
    if (walk != PolicyWalk::kAfterRoot) return fail();
    return true;
}

// Scans from the start on each call and answers false only once a complete first tag has another
// name: "<cross-dom" still gives true, "<html>" gives false. Anything before that tag is ignored
// here and left to parse.
bool PolicyFile::checkRootElement(vexcore::VmCore& core, vexcore::String* textSoFar) {
    vexcore::XMLScanner scanner(core, textSoFar, false);
    scanner.ignoreWhitespace = true;
    vexcore::XMLScanTag tag(core.gc());
    for (;;) {
        const vexcore::XMLScanResult result = scanner.getNext(tag);
        // An unfinished construct: the first element is not complete yet.
        if (result != vexcore::XMLScanResult::kToken) return true;
        if (tag.type != vexcore::XMLTokenType::kElementTag) continue;
        // The scanner reads a tag only once its '>' arrived.
        return policyTextUtf8(tag.text) == kPolicyRootName;
    }
}

// Values are compared exactly, so "ALL" is unknown. A value that does not suit the kind of
// document is logged and changes nothing.
void PolicyFile::applySiteControl(std::string_view value, HostMetaPolicy& host) {
    if (!master_) {
        note(PolicyLogLevel::kWarning, PolicyMessage::IDS_CONSOLE_POLICY_FILE_SITE_NONMASTER, {url_});
        return;
    }
    const bool web = kind_ == PolicyKind::kHttp || kind_ == PolicyKind::kHttps;
    std::optional<MetaPolicy> accepted;
    if (value == "all") {
        accepted = MetaPolicy::kAll;
    } else if (value == "master-only") {
        accepted = MetaPolicy::kMasterOnly;
    } else if (value == "none") {
        accepted = MetaPolicy::kNone;
    } else if (value == "by-content-type") {
        if (web) accepted = MetaPolicy::kByContentType;
        else note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_BAD_BY_TYPE, {url_});
    } else if (value == "by-ftp-filename") {
        if (kind_ == PolicyKind::kFtp) accepted = MetaPolicy::kByFtpFilename;
        else note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_BAD_BY_FTP, {url_});
    } else if (value == "none-this-response") {
        note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_BAD_THIS_RESPONSE, {url_});
    } else {
        note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_FILE_UNKNOWN, {std::string(value), url_});
    }
    if (!accepted) return;
    // The file only fills an empty place. If a header said "master-only" and the file says "all",
    // the header's value stays and the difference is logged; a value from another source stays
    // without a message.
    if (!host.value) {
        host = {accepted, MetaPolicySource::kMasterFile};
    } else if (host.source == MetaPolicySource::kHeader && *host.value != *accepted) {
        note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_FILE_PREV,
             {std::string(value), url_, metaPolicyText(*host.value)});
    }
}

bool PolicyFile::readMetaPolicyHeader(std::string_view value, HostMetaPolicy& host) {
    // The qualifier is needed: unqualified, the name would find this member function instead of
    // the free one.
    const MetaPolicyHeader header = lumio::readMetaPolicyHeader(value);
    if (header.conflict) note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_HDR_CONFLICT, {url_});
    if (header.ftpValue) note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_HDR_FTP, {url_});
    if (header.unknownToken) {
        note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_HDR_UNKNOWN, {std::string(value), url_});
    }
    if (header.value) {
        // Compared before host is overwritten, since the message quotes the earlier value.
        if (host.value && *host.value != *header.value) {
            note(PolicyLogLevel::kError, PolicyMessage::IDS_CONSOLE_META_POLICY_HDR_PREV,
                 {metaPolicyText(*header.value), url_, metaPolicyText(*host.value)});
        }
        // Among headers the strictest value stays: after "master-only" (4), a later "all" (1)
        // changes nothing. A value from any other source gives way to the header, even a stricter
        // one.
        const bool earlierStricter =
            host.value && host.source == MetaPolicySource::kHeader && *host.value > *header.value;
        if (!earlierStricter) host = {header.value, MetaPolicySource::kHeader};
    }
    // Says only whether this response is ruled out as a policy file; a value given in the same
    // header has been applied to host by now.
    return header.notThisResponse;
}

bool PolicyFile::coversURL(std::string_view url) const {
    // Dot segments go first, so that "/x/../y" does not count as lying under "/x/". If they cannot
    // be resolved, the URL is not covered.
    const std::optional<std::string> withoutDots = removeDotSegments(decodeDotAndSlashEscapes(url));
    if (!withoutDots) return false;
    std::string target = stripDefaultPort(*withoutDots) + "/";
    canonicalizeUrlHost(target);
    const auto under = [&target](const std::string& prefix) {
        // An empty prefix must cover nothing: it would match the start of any target, and back()
        // would have no character to read.
        if (prefix.empty() || !platform::asciiStartsWithNoCase(target, prefix)) return false;
        // A socket policy names a whole host: the next character must end the host name, so that a
        // policy of a.lan does not cover a.lan.other.net.
        return prefix.back() == '/' || target[prefix.size()] == ':' || target[prefix.size()] == '/';
    };
    return under(directory_) || under(secondPrefix_);
}

}  // namespace lumio
