#pragma once
// The main screen's score in groups of four digits ("SHZ_yuanBao", a bitmap font at (255, 30) in the
// layout), with the coin burst that a credit plays on it.
#include <cstdint>
#include <memory>

namespace engine {
class Node;
namespace ui {
class TextBMFont;
}
}  // namespace engine

class SHZScoreLabel {
public:
    static constexpr const char* kName = "SHZ_yuanBao";
    static constexpr const char* kFont = "Games/SHZ/MainGameScene/Sources/Fnt/shz_number_shz.fnt";
    static constexpr const char* kBurst = "Games/SHZ/MainGameScene/Sources/Plist/shz_FJ.plist";
    static constexpr const char* kSweep = "Games/SHZ/MainGameScene/Sources/Plist/shz_jinbitexiao.plist";

    // The label made on the layout (once a showing) with this score.
    void made(engine::Node& layout, std::int64_t score);
    void scoreChanged(std::int64_t score);
    // A credit: the label grows and shrinks back while the coins burst and sweep across it.
    void credited(std::int64_t score);
    void forget() { label.reset(); }

    std::shared_ptr<engine::ui::TextBMFont> label;
};
