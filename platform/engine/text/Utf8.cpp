/*
 * Converts between UTF-8 bytes and code points for layout and drawing. next() is the reading step
 * that decode() repeats, and prefixLength() walks by the same rules without building code points,
 * so both count a text alike. Malformed input does not stop the walk: a bad byte counts as one
 * code point and reading resumes at the byte after it.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

// Requires i < text.size() and moves it by at least one byte, so loops over it end. The bytes C3
// A9 give 3, then 3 * 64 + 0x29 = 0xE9.
char32_t next(std::string_view text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= text.size();
    if (extra < 0 || truncated) {
        ++i;
        return 0xFFFD;  // a broken byte shows as a replacement mark, never ends the text
    }
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((cc & 0xC0) != 0x80) {
            // Skips only the lead byte, so E2 41 42 reads as a replacement mark, then A and B.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out.push_back(next(text, i));
    return out;
}

// Returns a byte offset: for "né!" and a limit of 2 it is 3. The length rules must stay in step
// with next().
std::size_t prefixLength(std::string_view text, std::size_t maxCodePoints) {
    std::size_t i = 0;
    for (std::size_t count = 0; count < maxCodePoints && i < text.size(); ++count) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 1;
        if (i + length > text.size()) length = 1;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        i += length;
    }
    return i;
}

// The ranges choose one to four bytes; 0x20AC falls in the third and becomes E2 82 AC.
std::string encode(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string encode(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
    std::string s;
    for (std::size_t i = begin; i < end && i < cps.size(); ++i)
        s += encode(cps[i]);
    return s;
}

}  // namespace engine::utf8
