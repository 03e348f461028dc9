/*
 * Turns one X.509 certificate, given as DER bytes or as an OpenSSL object, into a plain record
 * that owns copies of its fields. fromDer parses the bytes and passes the object to fromX509,
 * which reads it part by part through the helpers above it and encodes it again at the end. The
 * serial number, the validity times and the encoding are required: if one cannot be read, there is
 * no result. Algorithms, names and unique identifiers are left empty instead.
 */
#include "platform/os/TlsCertificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/objects.h>

#include <ctime>
#include <memory>

namespace platform {

namespace {

// These deleters let unique_ptr release the OpenSSL objects on every early return.
struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct BignumFree {
    void operator()(BIGNUM* number) const { BN_free(number); }
};

// A null string stands for an absent field. For a bit string, the count of unused bits in the last
// byte is not carried over.
std::vector<uint8_t> bytesOf(const ASN1_STRING* string) {
    if (string == nullptr) return {};
    const uint8_t* data = ASN1_STRING_get0_data(string);
    return std::vector<uint8_t>(data, data + ASN1_STRING_length(string));
}

std::string objectText(const ASN1_OBJECT* object) {
    char text[128];
    // The final 1 asks for digits even where the library knows a name, as in 1.2.840.113549.1.1.11
    // for SHA-256 with RSA. The result is the length the whole text needs, so 128 or more means
    // the buffer holds a cut identifier; that gives an empty string rather than a wrong one.
    int length = OBJ_obj2txt(text, sizeof text, object, 1);
    return length > 0 && static_cast<size_t>(length) < sizeof text ? std::string(text, static_cast<size_t>(length))
                                                                    : std::string();
}

// The encoded form of an algorithm's parameters; empty when the algorithm has none.
std::vector<uint8_t> parameterBytes(const X509_ALGOR* algorithm) {
    const ASN1_OBJECT* object = nullptr;
    int type = V_ASN1_UNDEF;
    const void* value = nullptr;
    X509_ALGOR_get0(&object, &type, &value, algorithm);
    // Only parameters that are left out count as none. An explicit NULL, usual with RSA, has its
    // own type and comes out as the two bytes 05 00.
    if (type == V_ASN1_UNDEF) return {};
    ASN1_TYPE* parameter = ASN1_TYPE_new();
    if (parameter == nullptr) return {};
    std::vector<uint8_t> bytes;
    // The set takes a copy of the value, so that the algorithm keeps its own.
    if (ASN1_TYPE_set1(parameter, type, value) == 1) {
        int length = i2d_ASN1_TYPE(parameter, nullptr);
        if (length > 0) {
            bytes.resize(static_cast<size_t>(length));
            // The encoder moves the pointer it is given past the bytes written, so it gets a
            // separate cursor. The earlier call with a null pointer only measured.
            uint8_t* cursor = bytes.data();
            if (i2d_ASN1_TYPE(parameter, &cursor) != length) bytes.clear();
        }
    }
    ASN1_TYPE_free(parameter);
    return bytes;
}

std::string namePart(const X509_NAME* name, int nid) {
    // The search begins after index -1, so it finds the first matching entry; a name with two
    // organizational units shows the one encoded first.
    int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0) return {};
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    // Entries may be stored in several string types; the conversion yields UTF-8 in a buffer the
    // library allocates, which has to be freed here. A negative length means there is no buffer.
    int length = ASN1_STRING_to_UTF8(&utf8, value);
    if (length < 0) return {};
    std::string text(reinterpret_cast<const char*>(utf8), static_cast<size_t>(length));
    OPENSSL_free(utf8);
    return text;
}

TlsCertificateName nameOf(const X509_NAME* name) {
    TlsCertificateName result;
    if (name == nullptr) return result;
    std::unique_ptr<BIO, BioFree> text(BIO_new(BIO_s_mem()));
    // Without the ESC_MSB flag, bytes above 127 stay as UTF-8 instead of turning into hexadecimal
    // escapes, so accented letters remain readable.
    if (text && X509_NAME_print_ex(text.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) >= 0) {
        char* data = nullptr;
        // The data pointer refers to memory of the BIO, so the text is copied before the BIO goes.
        long length = BIO_get_mem_data(text.get(), &data);
        if (length > 0) result.text.assign(data, static_cast<size_t>(length));
    }
    result.commonName = namePart(name, NID_commonName);
    result.organization = namePart(name, NID_organizationName);
    result.organizationalUnit = namePart(name, NID_organizationalUnitName);
    result.locality = namePart(name, NID_localityName);
    result.stateOrProvince = namePart(name, NID_stateOrProvinceName);
    result.country = namePart(name, NID_countryName);
    return result;
}

std::optional<int64_t> secondsOf(const ASN1_TIME* time) {
    std::tm parts{};
    // The null test matters: ASN1_TIME_to_tm takes a null time to mean the current time, which
    // would make a missing date look valid.
    if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1) return std::nullopt;
    // timegm reads the parts as UTC; mktime would shift them by the local time zone.
    return static_cast<int64_t>(timegm(&parts));
}

}  // namespace

std::optional<TlsCertificate> TlsCertificate::fromDer(std::span<const uint8_t> der) {
    const uint8_t* cursor = der.data();
    std::unique_ptr<X509, X509Free> certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
    // Bytes after the certificate mean the input was not one certificate.
    if (!certificate || cursor != der.data() + der.size()) return std::nullopt;
    return fromX509(certificate.get());
}

std::optional<TlsCertificate> TlsCertificate::fromX509(X509* certificate) {
    if (certificate == nullptr) return std::nullopt;
    TlsCertificate result;
    // The encoding counts versions from 0, so a stored 2 is version 3.
    result.version = static_cast<int32_t>(X509_get_version(certificate)) + 1;

    std::unique_ptr<BIGNUM, BignumFree> serial(ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificate), nullptr));
    if (!serial) return std::nullopt;
    // A serial number of 256 gives the bytes 01 00. Zero needs no bytes and gives an empty vector,
    // and a minus sign is lost.
    result.serialNumber.resize(static_cast<size_t>(BN_num_bytes(serial.get())));
    BN_bn2bin(serial.get(), result.serialNumber.data());

    // This is the algorithm named inside the signed part of the certificate, not the copy that
    // stands next to the signature.
    const X509_ALGOR* signature = X509_get0_tbs_sigalg(certificate);
    const ASN1_OBJECT* signatureObject = nullptr;
    X509_ALGOR_get0(&signatureObject, nullptr, nullptr, signature);
    result.signatureAlgorithm = objectText(signatureObject);
    result.signatureAlgorithmParameters = parameterBytes(signature);

    X509_ALGOR* keyAlgorithm = nullptr;
    const ASN1_OBJECT* keyObject = nullptr;
    // The algorithm returned still belongs to the certificate and must not be freed. If the key
    // cannot be read, both key fields stay empty and the rest is still reported.
    if (X509_PUBKEY_get0_param(nullptr, nullptr, nullptr, &keyAlgorithm, X509_get_X509_PUBKEY(certificate)) == 1 &&
        keyAlgorithm != nullptr) {
        X509_ALGOR_get0(&keyObject, nullptr, nullptr, keyAlgorithm);
        result.subjectPublicKeyAlgorithm = objectText(keyObject);
        result.subjectPublicKeyAlgorithmParameters = parameterBytes(keyAlgorithm);
    }

    result.issuer = nameOf(X509_get_issuer_name(certificate));
    result.subject = nameOf(X509_get_subject_name(certificate));
    std::optional<int64_t> notBefore = secondsOf(X509_get0_notBefore(certificate));
    std::optional<int64_t> notAfter = secondsOf(X509_get0_notAfter(certificate));
    if (!notBefore || !notAfter) return std::nullopt;
    result.validNotBefore = *notBefore;
    result.validNotAfter = *notAfter;

    const ASN1_BIT_STRING* issuerId = nullptr;
    const ASN1_BIT_STRING* subjectId = nullptr;
    X509_get0_uids(certificate, &issuerId, &subjectId);
    result.issuerUniqueId = bytesOf(issuerId);
    result.subjectUniqueId = bytesOf(subjectId);

    int length = i2d_X509(certificate, nullptr);
    if (length <= 0) return std::nullopt;
    result.encoded.resize(static_cast<size_t>(length));
    uint8_t* cursor = result.encoded.data();
    if (i2d_X509(certificate, &cursor) != length) return std::nullopt;
    return result;
}

}  // namespace platform
