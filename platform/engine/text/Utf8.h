#pragma once
// Just enough UTF-8 for text layout: code points in and out.
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

std::vector<char32_t> decode(std::string_view text);
// The code point starting at `at`, which moves past it; a broken sequence gives U+FFFD and moves one byte.
char32_t next(std::string_view text, std::size_t& at);
std::string encode(char32_t cp);
std::string encode(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end);
// The byte length of the first `maxCodePoints` code points of text (a broken byte counts as one), so a cut
// there never splits a character. Reads no further than it has to.
std::size_t prefixLength(std::string_view text, std::size_t maxCodePoints);
// Ideographs, kana, hangul and full-width forms: each one is a word of its own for wrapping.
inline bool isWide(char32_t cp) {
    return cp >= 0x2E80;
}

}  // namespace engine::utf8
