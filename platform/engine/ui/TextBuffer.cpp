/*
 * Edits UTF-8 text while points_ counts its code points, so limits and masks never work in bytes.
 * Text enters through insert, which filters it and stops when room is used up.
 */
#include "engine/ui/TextBuffer.h"

#include "engine/text/Utf8.h"

namespace engine::ui {

std::size_t TextBuffer::room() const {
    if (maxLength_ <= 0) return static_cast<std::size_t>(-1);
    const auto limit = static_cast<std::size_t>(maxLength_);
    return points_ >= limit ? 0 : limit - points_;
}

void TextBuffer::setText(std::string_view utf8) {
    text_.clear();
    points_ = 0;
    insert(utf8);
}

std::size_t TextBuffer::insert(std::string_view utf8) {
    const std::vector<char32_t> cps = utf8::decode(utf8);
    std::size_t taken = 0;
    for (char32_t cp : cps) {
        if (room() == 0) break;
        // Skipped characters use no room: with two places left, "a\nbc" adds a and b and returns
        // 2.
        if (cp < 0x20 || cp == 0x7F) continue;  // control characters are not text
        text_ += utf8::encode(cp);
        ++points_;
        ++taken;
    }
    return taken;
}

bool TextBuffer::deleteBackward() {
    if (text_.empty()) return false;
    std::size_t cut = text_.size() - 1;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte "é" goes as a
    // whole.
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80)
        --cut;
    text_.erase(cut);
    --points_;
    return true;
}

void TextBuffer::setMaxLength(int maxLength) {
    maxLength_ = maxLength;
    // Passes a copy, as setText clears text_ before reading its argument.
    if (maxLength_ > 0 && points_ > static_cast<std::size_t>(maxLength_)) setText(std::string(text_));
}

std::string TextBuffer::shown() const {
    if (!masked_) return text_;
    std::string out;
    for (std::size_t i = 0; i < points_; ++i)
        out += mask_;
    return out;
}

}  // namespace engine::ui
