/*
 * Folds OpenSSL's certificate verification codes into the few outcomes that TlsHandshakeResult can
 * report. The mapping keeps no state, and a code without a case of its own gives the general
 * failure; this includes X509_V_OK, so the result cannot be used to detect success.
 */
#include "platform/os/TlsHandshakeResult.h"

#include <openssl/x509_vfy.h>

namespace platform {

TlsHandshakeResult handshakeResultForVerifyError(long verifyError) {
    switch (verifyError) {
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return TlsHandshakeResult::certificateExpired;
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return TlsHandshakeResult::certificateNotYetValid;
        // The two codes match the two checks setTlsPeerName can set up, by DNS name or by IP
        // address.
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            return TlsHandshakeResult::hostNameMismatch;
        // In this group the chain does not lead to a trusted root: it ends in an unknown
        // self-signed certificate, or an issuer cannot be found.
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        case X509_V_ERR_CERT_UNTRUSTED:
            return TlsHandshakeResult::untrustedRoot;
        case X509_V_ERR_CERT_REVOKED:
            return TlsHandshakeResult::certificateRevoked;
        case X509_V_ERR_CERT_REJECTED:
        case X509_V_ERR_INVALID_PURPOSE:
        case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
        case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
        case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
        // Key size is judged by whose key it is: a small key of the server's own certificate lands
        // here, that of an authority counts as a chain fault below.
        case X509_V_ERR_EE_KEY_TOO_SMALL:
        case X509_V_ERR_CA_MD_TOO_WEAK:
            return TlsHandshakeResult::badCertificate;
        case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        case X509_V_ERR_CERT_CHAIN_TOO_LONG:
        case X509_V_ERR_INVALID_CA:
        case X509_V_ERR_PATH_LENGTH_EXCEEDED:
        case X509_V_ERR_CA_KEY_TOO_SMALL:
            return TlsHandshakeResult::invalidChain;
        default:
            return TlsHandshakeResult::failed;
    }
}

}  // namespace platform
