/*
 * Decides whether a nickname may be used, in two separate steps. checkNickName() decodes the text
 * into code points and judges its form: emptiness, width and characters. isRestrictedNickName()
 * and readsAsGuestName() judge what it says, on the text folded by comparableNickName() and then
 * on that text in simplified Chinese. The converter behind simplifier() is the one shared state,
 * built at first use; without it the second look repeats the first.
 */
#include "servers/NickName.h"

#include <opencc/opencc.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/base/Log.h"

namespace servers {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::vector<char32_t>> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs a sequence of this length. The check after decoding
        // uses it to refuse overlong forms: C0 80 decodes to 0, below its least of 0x80.
        char32_t least = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            extra = 1, cp = lead & 0x1f, least = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2, cp = lead & 0x0f, least = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3, cp = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        // The last byte of the sequence must lie inside the text: a three-byte lead at index 0 of
        // a two-byte text gives 0 + 2 >= 2 and is refused before the loop can read past the end.
        if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3f);
        }
        if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return std::nullopt;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Tells a blank name, which is Failed, from one with a space among other characters, which
// allowed() refuses as Special.
bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x00a0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200a) ||
           cp == 0x202f || cp == 0x205f;
}

// Letters and digits of the scripts players write names in; everything else (controls, format and
// direction characters, punctuation, symbols, emoji, other scripts) is refused.
bool allowed(char32_t cp) {
    if (cp < 0x80) return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    return (cp >= 0x4e00 && cp <= 0x9fff) ||  // CJK unified ideographs
           (cp >= 0x3400 && cp <= 0x4dbf) ||  // extension A
           (cp >= 0xf900 && cp <= 0xfaff) ||  // compatibility ideographs
           (cp >= 0x3041 && cp <= 0x3096) ||  // hiragana
           (cp >= 0x30a1 && cp <= 0x30fa) ||  // katakana
           (cp >= 0xac00 && cp <= 0xd7a3) ||  // hangul syllables
           (cp >= 0xff10 && cp <= 0xff19) ||  // full-width digits
           (cp >= 0xff21 && cp <= 0xff3a) || (cp >= 0xff41 && cp <= 0xff5a);  // full-width letters
}

// These are searched for in case-folded text, so a Latin entry must be lower case here. A
// simplified entry also catches its traditional form through the converter.
const std::array<const char*, 5> kRestrictedWords{"管理员", "客服", "系统", "官方", "admin"};
constexpr std::string_view kGuestPrefix = "游客";

// Traditional to simplified Chinese; loaded once, shared under a lock (a converter is not thread-safe).
class Simplifier {
public:
    Simplifier() : converter_(opencc_open("t2s.json")) {
        if (!ready()) {
            HC_LOG(Error) << "nickname: no simplified-Chinese converter: " << opencc_error();
        }
    }
    ~Simplifier() {
        if (ready()) opencc_close(converter_);
    }
    // Gives back the text unchanged when the converter did not load or the conversion fails, so
    // callers still have something to compare.
    std::string simplify(const std::string& text) {
        if (!ready() || text.empty()) return text;
        std::lock_guard lock(mutex_);
        char* converted = opencc_convert_utf8(converter_, text.data(), text.size());
        if (!converted) return text;
        std::string out(converted);
        opencc_convert_utf8_free(converted);
        return out;
    }

private:
    // opencc_open() reports failure as -1 cast to the handle type, not as null.
    bool ready() const { return converter_ != reinterpret_cast<opencc_t>(-1); }
    opencc_t converter_;
    std::mutex mutex_;
};

Simplifier& simplifier() {
    static Simplifier instance;
    return instance;
}

bool holdsRestrictedWord(const std::string& text) {
    for (const char* word : kRestrictedWords) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

bool isGuestPattern(const std::string& text) {
    // At least one digit must follow the prefix: 游客7 matches, while 游客 alone and 游客7a do not.
    // Full-width digits have become ASCII ones by the folding before this.
    if (text.size() <= kGuestPrefix.size() || text.compare(0, kGuestPrefix.size(), kGuestPrefix) != 0) return false;
    for (std::size_t i = kGuestPrefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

}  // namespace

std::string comparableNickName(std::string_view name) {
    // fromUTF8() would turn malformed bytes into replacement characters, so such text is turned
    // away first.
    if (!codePoints(name)) return {};
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) return std::string(name);
    const auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    const auto folded = normalizer->normalize(text, status);
    if (U_FAILURE(status)) return std::string(name);
    std::string out;
    folded.toUTF8String(out);
    return out;
}

bool isRestrictedNickName(std::string_view name) {
    const auto comparable = comparableNickName(name);
    return holdsRestrictedWord(comparable) || holdsRestrictedWord(simplifier().simplify(comparable));
}

bool readsAsGuestName(std::string_view name) {
    const auto comparable = comparableNickName(name);
    return isGuestPattern(comparable) || isGuestPattern(simplifier().simplify(comparable));
}

// Works on bytes, not code points: 张三ab is 2 + 2 + 1 + 1 = 6, while a two-byte character on its
// own counts 1 + 1 and a four-byte one 2 + 1.
int nickNameWidth(std::string_view name) {
    auto high = [&name](std::size_t i) { return static_cast<unsigned char>(name[i]) >= 0x80; };
    int width = 0;
    std::size_t i = 0;
    while (i < name.size()) {
        if (i + 2 < name.size() && high(i) && high(i + 1) && high(i + 2)) {
            width += 2;
            i += 3;
        } else {
            width += 1;
            i += 1;
        }
    }
    return width;
}

int checkNickName(std::string_view name) {
    const auto points = codePoints(name);
    if (!points) return NickNameCode::Special;
    bool onlySpaces = true;
    for (char32_t cp : *points)
        onlySpaces = onlySpaces && isSpace(cp);
    // An empty name leaves onlySpaces true and fails here too. The width is tested before the
    // characters, so a name wrong in both ways gives Failed. Six three-byte characters reach 12
    // and pass; seven give 14.
    if (onlySpaces || nickNameWidth(name) > kNickNameMaxWidth) return NickNameCode::Failed;
    for (char32_t cp : *points) {
        if (!allowed(cp)) return NickNameCode::Special;
    }
    return NickNameCode::Ok;
}

}  // namespace servers
