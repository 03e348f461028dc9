/*
 * Builds the OpenSSL client context and ties a connection to the server it must reach.
 * createTlsClientContext demands a verified chain, then sets trust, protocol floor and ciphers,
 * and drops the context if one of these fails. The context knows nothing of the host:
 * setTlsPeerName adds that check to each connection and has to run before the handshake.
 */
#include "platform/os/TlsClientContext.h"

#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <string>

namespace platform {

namespace {

// This list governs the suites up to TLS 1.2; OpenSSL configures those of TLS 1.3 separately.
constexpr const char* kCipherList = "DEFAULT:!aNULL:!eNULL:!EXPORT:!LOW:!DES:!IDEA:!RC2:!RC4";

bool isIpLiteral(const std::string& host) {
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), bytes) == 1 || inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

}  // namespace

TlsClientContext createTlsClientContext(const PlayerNetworkSettings& settings) {
    TlsClientContext result;
    result.context.reset(SSL_CTX_new(TLS_client_method()));
    SSL_CTX* context = result.context.get();
    if (context == nullptr) {
        result.failure = TlsHandshakeResult::contextFailed;
        return result;
    }
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    bool trustLoaded = settings.tlsTrustAnchorsFile.empty()
                           ? SSL_CTX_set_default_verify_paths(context) == 1
                           : SSL_CTX_load_verify_locations(context, settings.tlsTrustAnchorsFile.c_str(), nullptr) == 1;
    // Never lower the floor the system library sets; raise it to TLS 1.0 where it is lower.
    int minimum = SSL_CTX_get_min_proto_version(context);
    // A minimum of 0 means no floor is configured, so TLS 1.0 is set. A configured TLS 1.2
    // compares higher and is kept.
    bool floorSet =
        (minimum != 0 && minimum >= TLS1_VERSION) || SSL_CTX_set_min_proto_version(context, TLS1_VERSION) == 1;
    bool ciphersSet = SSL_CTX_set_cipher_list(context, kCipherList) == 1;
    if (!trustLoaded || !floorSet || !ciphersSet) {
        result.context.reset();
        result.failure = TlsHandshakeResult::setupRefused;
    }
    return result;
}

bool prepareTlsLibrary() { return OPENSSL_init_ssl(0, nullptr) == 1; }

bool setTlsPeerName(SSL* connection, std::string_view host) {
    // inet_pton does not accept brackets, so "[::1]" must become "::1" to be recognized as an
    // address.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // A zero byte inside the host would end the C string early, and a shorter name than the one
    // given would be verified.
    if (host.empty() || host.find('\0') != std::string_view::npos) return false;
    std::string name(host);
    if (isIpLiteral(name)) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(connection), name.c_str()) == 1;
    return SSL_set_tlsext_host_name(connection, name.c_str()) == 1 && SSL_set1_host(connection, name.c_str()) == 1;
}

}  // namespace platform
