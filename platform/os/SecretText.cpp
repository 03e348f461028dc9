/*
 * Wipes the bytes before clear, while size still counts them all.
 */
#include "platform/os/SecretText.h"

#include <openssl/crypto.h>

namespace platform {

void wipeSecretText(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

}  // namespace platform
