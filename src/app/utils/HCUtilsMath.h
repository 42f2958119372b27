#pragma once
// Bit operations on whole numbers, and conversions between numbers and binary texts and between
// colours and hexadecimal texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A colour of red, green and blue 0-255; converts member for member to the engine's colour.
struct HCRGB {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const HCRGB&) const = default;
};

// The bit operations. The shifts work modulo 2^32 - 1, so a left shift turns the 32 bits of a value
// below that modulus round (the bits pushed out at the top come back at the bottom).
struct HCMathBit {
    static constexpr std::int64_t unsigned_int_max = 4294967295;

    static std::int64_t andOp(std::int64_t a, std::int64_t b) { return a & b; }
    static std::int64_t orOp(std::int64_t a, std::int64_t b) { return a | b; }
    static std::int64_t xorOp(std::int64_t a, std::int64_t b) { return a ^ b; }
    static std::int64_t notOp(std::int64_t a) { return -a - 1; }
    // (v * 2^n) mod (2^32 - 1); a negative count shifts by nothing.
    static std::int64_t lShiftOp(std::int64_t v, int n);
    // floor(v / 2^n) mod (2^32 - 1); a negative count shifts by nothing.
    static std::int64_t rShiftOp(std::int64_t v, int n);
};

class HCUtilsMath {
public:
    static constexpr HCMathBit mathBit{};

    // "1011" -> 11; nothing for "", for a character other than 0 and 1, or for more than 63 digits.
    static std::optional<std::int64_t> bin2dec(std::string_view text);
    // 11 -> "1011", most significant digit first; 0 -> "0".
    static std::string dec2bin(std::uint64_t value);
    // The last six characters read as RRGGBB ("#FF8800" or "FF8800"); nothing when they are not hex.
    static std::optional<HCRGB> HEXConvertToRGB(std::string_view text);
    // Six lower-case hexadecimal digits: "ff8800".
    static std::string RGBConvertToHEX(const HCRGB& color);
};
