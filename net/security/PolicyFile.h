#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/security/MetaPolicy.h"
#include "net/security/PolicyLog.h"
#include "net/security/PolicyRules.h"

namespace vexcore {
class String;
class VmCore;
}  // namespace vexcore

namespace lumio {

// One cross-domain policy document: where it came from, the prefix of the URLs it covers and the
// rules it grants. Reading it may set its host's meta-policy and leaves its messages in log().
class PolicyFile {
public:
    // A URL policy from its URL (host canonicalised).
    explicit PolicyFile(std::string url, bool master = false);
    // A socket policy of a host served from a port; "xmlsocket://" or "tlssocket://" by tls.
    // localAddress: whether the peer's address is loopback, link-local or on a local network.
    PolicyFile(std::string_view host, int32_t port, bool tls, bool localAddress);

    [[nodiscard]] PolicyKind protocolKind() const { return kind_; }
    [[nodiscard]] bool isSocket() const { return kind_ == PolicyKind::kSocket; }
    [[nodiscard]] bool isMaster() const { return master_; }
    [[nodiscard]] const std::string& url() const { return url_; }
    [[nodiscard]] const std::string& finalURL() const { return finalUrl_; }
    [[nodiscard]] const std::string& directory() const { return directory_; }
    // Records where the policy was read after redirects: its kind and directory follow that URL.
    void setFinalURL(std::string finalUrl);

    // Reads the document; on failure no rule is kept. The host's URL or socket meta-policy record is
    // the one a site-control element of a master policy updates.
    bool parse(vexcore::VmCore& core, vexcore::String* text, HostMetaPolicy& host);
    // False only when the first element of a partial text is complete and is not the policy root.
    [[nodiscard]] static bool checkRootElement(vexcore::VmCore& core, vexcore::String* textSoFar);
    // A site-control value: only a master may carry one; an accepted one is stored in the host's record
    // when none is known, and one from a header that differs stays.
    void applySiteControl(std::string_view value, HostMetaPolicy& host);
    // Reads a response's meta-policy header into the host's URL meta-policy record: a value found is
    // kept unless an earlier header gave a more restrictive one. True when the header says that this
    // response is no policy file.
    bool readMetaPolicyHeader(std::string_view value, HostMetaPolicy& host);
    // Whether the URL lies under the policy's directory (socket policies: the host of either scheme).
    [[nodiscard]] bool coversURL(std::string_view url) const;

    [[nodiscard]] bool matches(PolicyRuleKind kind, std::string_view requester, bool insecureCaller,
                               const std::vector<std::string>* headerNames, int32_t port) const {
        return rules_.matches(kind, requester, insecureCaller, headerNames, port);
    }
    [[nodiscard]] const PolicyRules& rules() const { return rules_; }
    // A policy read over "xmlsocket://" asked for the same policy over "tlssocket://".
    [[nodiscard]] bool wantsTlsSocket() const { return wantsTls_; }
    [[nodiscard]] std::vector<PolicyLogEntry>& log() { return log_; }

private:
    // Adds an element's rule, logging the notes the rules left.
    void addRule(PolicyRuleKind kind, std::string_view element, const std::vector<std::string>& names,
                 const std::vector<std::string>& values);
    void note(PolicyLogLevel level, PolicyMessage message, std::vector<std::string> arguments);

    PolicyKind kind_;
    bool master_;
    bool overTls_ = false;
    std::string host_;
    std::string url_;
    std::string finalUrl_;
    std::string directory_;
    std::string secondPrefix_;
    PolicyRules rules_;
    bool wantsTls_ = false;
    std::vector<PolicyLogEntry> log_;
};

}  // namespace lumio
