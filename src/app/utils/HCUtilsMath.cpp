/*
 * Computes shifts modulo 2^32 - 1 and converts between numbers, colours and their texts. The
 * functions share no state, and the parsers return nothing for malformed text instead of a partial
 * value.
 */
#include "app/utils/HCUtilsMath.h"

#include <array>

namespace {

constexpr std::int64_t kModulus = HCMathBit::unsigned_int_max;

// Floored modulo, so a negative value still gives a result in [0, modulus).
std::int64_t floorMod(std::int64_t v, std::int64_t m) {
    // C++ gives the remainder the sign of v, so -1 leaves -1, and adding m makes it 4294967294.
    const std::int64_t r = v % m;
    return r < 0 ? r + m : r;
}

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

std::int64_t HCMathBit::lShiftOp(std::int64_t v, int n) {
    // 2^32 is 1 modulo 2^32 - 1, so only n mod 32 doublings matter; each stays below 2^33.
    std::int64_t x = floorMod(v, kModulus);
    for (int i = 0; i < (n > 0 ? n % 32 : 0); ++i)
        x = (x * 2) % kModulus;
    return x;
}

std::int64_t HCMathBit::rShiftOp(std::int64_t v, int n) {
    if (n < 0) n = 0;
    // An arithmetic shift floors negative values, as the division does.
    const std::int64_t shifted = n >= 63 ? (v < 0 ? -1 : 0) : (v >> n);
    // For v = -5 and n = 1 the shift gives -3, which becomes 4294967292.
    return floorMod(shifted, kModulus);
}

std::optional<std::int64_t> HCUtilsMath::bin2dec(std::string_view text) {
    // 63 binary digits reach at most 2^63 - 1, the largest value the result can hold.
    if (text.empty() || text.size() > 63) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c != '0' && c != '1') return std::nullopt;
        value = value * 2 + (c - '0');
    }
    return value;
}

std::string HCUtilsMath::dec2bin(std::uint64_t value) {
    if (value == 0) return "0";
    std::string digits;
    for (; value > 0; value /= 2)
        digits.insert(digits.begin(), static_cast<char>('0' + value % 2));
    return digits;
}

std::optional<HCRGB> HCUtilsMath::HEXConvertToRGB(std::string_view text) {
    if (text.size() < 6) return std::nullopt;
    // Anything before the last six characters is dropped unchecked.
    const std::string_view hex = text.substr(text.size() - 6);
    std::array<std::uint8_t, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const auto high = hexDigit(hex[2 * i]);
        const auto low = hexDigit(hex[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        // "88" gives 8 * 16 + 8 = 136.
        channels[i] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return HCRGB{channels[0], channels[1], channels[2]};
}

std::string HCUtilsMath::RGBConvertToHEX(const HCRGB& color) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t channel : {color.r, color.g, color.b}) {
        // Two digits are written even for small channels, so 5 becomes "05".
        text += kDigits[channel / 16];
        text += kDigits[channel % 16];
    }
    return text;
}
