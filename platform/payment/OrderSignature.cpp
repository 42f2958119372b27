/*
 * Signs an order's fields with a keyed hash and compares signatures.
 */
#include "payment/OrderSignature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace payment {

std::string orderSignature(std::string_view secret, std::string_view orderId, std::string_view userId,
                           std::string_view item, std::string_view amount) {
    std::string message;
    // The separators keep field boundaries in the signed bytes: "12", "3" and "1", "23" differ.
    // Fields are signed as text, so "5" and "5.0" differ too.
    message.append(orderId).append(1, '\n').append(userId).append(1, '\n').append(item).append(1, '\n').append(amount);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so 32 digest bytes become 64 lowercase digits.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15]);
    }
    return hex;
}

bool signatureMatches(std::string_view expected, std::string_view given) {
    // The sizes must agree first, because the comparison reads expected.size() bytes from both.
    return !expected.empty() && given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

}  // namespace payment
