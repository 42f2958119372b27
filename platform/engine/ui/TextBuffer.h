#pragma once
// The text being edited in a field: code points, an optional maximum length (in code points) and the
// password mask, one mask character per code point.
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class TextBuffer {
public:
    static constexpr const char* kDefaultMask = "\u25CF";  // ●

    const std::string& text() const { return text_; }
    // Cut to the maximum length.
    void setText(std::string_view utf8);
    // What may be taken of `utf8` is appended; the number of code points added.
    std::size_t insert(std::string_view utf8);
    // False when empty.
    bool deleteBackward();
    std::size_t length() const { return points_; }

    // 0 (or less): no limit.
    void setMaxLength(int maxLength);
    int maxLength() const { return maxLength_; }

    void setMasked(bool on) { masked_ = on; }
    bool isMasked() const { return masked_; }
    void setMask(std::string mask) { mask_ = std::move(mask); }
    const std::string& mask() const { return mask_; }
    // The text as it shows: itself, or the mask repeated.
    std::string shown() const;

private:
    std::size_t room() const;
    std::string text_;
    std::size_t points_ = 0;
    int maxLength_ = 0;
    bool masked_ = false;
    std::string mask_ = kDefaultMask;
};

}  // namespace engine::ui
