/*
 * Turns a password and a random salt into a PBKDF2 hash, and checks a later password by deriving
 * it again with the stored salt. make() and matches() share derive(), so both use the same
 * parameters. A failure of the random source or of the derivation throws.
 */
#include "servers/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace servers {
namespace {

// Neither this count nor kHashBytes is kept with a hash, so changing either makes existing hashes
// stop matching.
constexpr int kIterations = 10000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string toHex(const unsigned char* bytes, std::size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0xf]);
    }
    return out;
}

std::string derive(std::string_view password, const std::string& saltHex) {
    std::array<unsigned char, kHashBytes> out{};
    // The salt goes in as its hex characters, 32 for a salt from make(), not as the bytes they
    // spell; decoding it first would give other hashes.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(saltHex.data()),
                          static_cast<int>(saltHex.size()), kIterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return toHex(out.data(), out.size());
}

}  // namespace

PasswordHash PasswordHash::make(std::string_view password) {
    std::array<unsigned char, kSaltBytes> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("no random salt");
    PasswordHash result;
    result.salt = toHex(salt.data(), salt.size());
    result.hash = derive(password, result.salt);
    return result;
}

bool PasswordHash::matches(std::string_view password) const {
    if (hash.empty()) return false;
    const auto candidate = derive(password, salt);
    // The sizes are compared first because CRYPTO_memcmp() reads hash.size() bytes from both
    // sides. Its time does not depend on where they differ.
    return candidate.size() == hash.size() && CRYPTO_memcmp(candidate.data(), hash.data(), hash.size()) == 0;
}

}  // namespace servers
