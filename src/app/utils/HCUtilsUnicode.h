#pragma once
// UTF-8 text to "\uXXXX" escapes and back, and the top-level error handler of the client.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class HCUtilsUnicode {
public:
    // One "\u" and four lower-case hex digits per character of one to three bytes. Nothing (false) when a
    // byte cannot start such a character (a four-byte character among them) or a character is cut short.
    static std::optional<std::string> utf8_to_unicode(std::string_view text);
    static std::optional<std::string> utf8_to_unicode(const std::string& text) {
        return utf8_to_unicode(std::string_view(text));
    }
    static std::optional<std::string> utf8_to_unicode(const char* text) {
        return utf8_to_unicode(std::string_view(text));
    }
    // A text gives its escapes or false; anything else comes back unchanged.
    static nlohmann::ordered_json utf8_to_unicode(const nlohmann::ordered_json& value);

    // "\u" and four hex digits become that character; every other byte is taken as a code of its own,
    // so a raw byte from 128 up becomes a two-byte character.
    static std::string unicode_to_utf8(std::string_view text);
    static std::string unicode_to_utf8(const std::string& text) {
        return unicode_to_utf8(std::string_view(text));
    }
    static std::string unicode_to_utf8(const char* text) { return unicode_to_utf8(std::string_view(text)); }
    // A text gives its decoded text; anything else comes back unchanged.
    static nlohmann::ordered_json unicode_to_utf8(const nlohmann::ordered_json& value);
};
