#pragma once

#include <openssl/x509.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A distinguished name of a certificate: the whole name as text (RFC 2253 order and escaping,
// "CN=host,O=Org,C=DE") and the parts the certificate classes show, empty when the name has none.
struct TlsCertificateName {
    std::string text;
    std::string commonName;
    std::string organization;
    std::string organizationalUnit;
    std::string locality;
    std::string stateOrProvince;
    std::string country;
};

// The fields of an X.509 certificate, read from its encoded (DER) form: what the secure-socket and
// certificate classes show of the server's certificate.
struct TlsCertificate {
    // 1, 2 or 3.
    int32_t version = 0;
    // The serial number's magnitude, most significant byte first.
    std::vector<uint8_t> serialNumber;
    // Algorithms as dotted object identifiers; their parameters in their encoded form (empty when absent).
    std::string signatureAlgorithm;
    std::vector<uint8_t> signatureAlgorithmParameters;
    std::string subjectPublicKeyAlgorithm;
    std::vector<uint8_t> subjectPublicKeyAlgorithmParameters;
    TlsCertificateName issuer;
    TlsCertificateName subject;
    // Seconds since 1970-01-01 UTC.
    int64_t validNotBefore = 0;
    int64_t validNotAfter = 0;
    // The optional unique identifiers of version 2 and 3 certificates (empty when absent).
    std::vector<uint8_t> issuerUniqueId;
    std::vector<uint8_t> subjectUniqueId;
    std::vector<uint8_t> encoded;

    // Nothing when the bytes are not one whole certificate.
    [[nodiscard]] static std::optional<TlsCertificate> fromDer(std::span<const uint8_t> der);
    [[nodiscard]] static std::optional<TlsCertificate> fromX509(X509* certificate);
};

}  // namespace platform
