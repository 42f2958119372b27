/*
 * Turns UTF-8 bytes into four-digit escapes and escapes back into UTF-8, one character at a time
 * over a moving index. Encoding gives up on the whole text at the first byte it cannot use, while
 * decoding never fails and passes what is no escape through byte by byte. The JSON forms wrap the
 * text forms and leave values that are not strings alone.
 */
#include "app/utils/HCUtilsUnicode.h"

#include <cstdio>

#include "engine/base/Log.h"

namespace {

unsigned byteAt(std::string_view text, std::size_t i) {
    // Plain char may be signed; this step makes byte 0xE4 read as 228, not as a negative number.
    return static_cast<unsigned char>(text[i]);
}

void appendEscape(std::string& out, unsigned code) {
    // Six characters and the end mark; three-byte input reaches at most 0xFFFF, so four digits
    // suffice.
    char escape[7];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    out += escape;
}

std::optional<unsigned> hexValue(std::string_view digits) {
    unsigned value = 0;
    for (char c : digits) {
        value *= 16;
        if (c >= '0' && c <= '9')
            value += static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value += static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value += static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::optional<std::string> HCUtilsUnicode::utf8_to_unicode(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned lead = byteAt(text, i);
        unsigned code = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else {
            return std::nullopt;
        }
        // Checked before the reads below, which go up to two bytes past the lead.
        if (i + length > text.size()) return std::nullopt;
        // The bytes after a lead are taken as continuation bytes without a check.
        if (length == 2) code = (lead & 0x1F) * 64 + (byteAt(text, i + 1) & 0x3F);
        // Bytes E4 B8 AD give 4 * 4096 + 56 * 64 + 45 = 20013, written as 4e2d.
        if (length == 3) {
            code = (lead & 0x0F) * 4096 + (byteAt(text, i + 1) & 0x3F) * 64 + (byteAt(text, i + 2) & 0x3F);
        }
        appendEscape(out, code);
        i += length;
    }
    return out;
}

nlohmann::ordered_json HCUtilsUnicode::utf8_to_unicode(const nlohmann::ordered_json& value) {
    if (!value.is_string()) return value;
    auto escaped = utf8_to_unicode(value.get_ref<const std::string&>());
    if (!escaped) return false;
    return *escaped;
}

std::string HCUtilsUnicode::unicode_to_utf8(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\\' && i + 6 <= text.size() && text[i + 1] == 'u') {
            // Without four hex digits the backslash is copied as it is and the scan goes on at the
            // "u".
            if (auto code = hexValue(text.substr(i + 2, 4))) {
                appendUtf8(out, *code);
                i += 6;
                continue;
            }
        }
        appendUtf8(out, byteAt(text, i));
        ++i;
    }
    return out;
}

nlohmann::ordered_json HCUtilsUnicode::unicode_to_utf8(const nlohmann::ordered_json& value) {
    if (!value.is_string()) return value;
    return unicode_to_utf8(value.get_ref<const std::string&>());
}

