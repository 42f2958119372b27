#pragma once
// Salted password hashes (PBKDF2-HMAC-SHA256); passwords are never stored in the clear.
#include <string>
#include <string_view>

namespace servers {

struct PasswordHash {
    std::string salt;  // hex
    std::string hash;  // hex

    static PasswordHash make(std::string_view password);
    bool matches(std::string_view password) const;
    bool empty() const { return hash.empty(); }
};

}  // namespace servers
