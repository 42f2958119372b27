#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

struct Breaker {
    const std::vector<char32_t>& cps;
    const AdvanceFn& advance;
    float maxWidth;
    TextLayoutResult& out;

    void emit(std::size_t begin, std::size_t end) {
        while (end > begin && cps[end - 1] == U' ')
            --end;  // trailing spaces take no room
        float w = 0;
        for (std::size_t i = begin; i < end; ++i)
            w += advance(cps[i]);
        out.lines.push_back({utf8::encode(cps, begin, end), w});
        out.widest = std::max(out.widest, w);
    }

    void paragraph(std::size_t begin, std::size_t end) {
        if (maxWidth <= 0) return emit(begin, end);
        std::size_t lineStart = begin;
        float lineWidth = 0;
        std::size_t i = begin;
        while (i < end) {
            // The next unit: a run of narrow non-space characters, one wide character, or one space.
            std::size_t unitEnd = i + 1;
            if (cps[i] != U' ' && !utf8::isWide(cps[i])) {
                while (unitEnd < end && cps[unitEnd] != U' ' && !utf8::isWide(cps[unitEnd]))
                    ++unitEnd;
            }
            float unitWidth = 0;
            for (std::size_t k = i; k < unitEnd; ++k)
                unitWidth += advance(cps[k]);
            if (lineWidth + unitWidth <= maxWidth || cps[i] == U' ') {
                lineWidth += unitWidth;
                i = unitEnd;
                continue;
            }
            if (i > lineStart) {  // the unit starts a new line
                emit(lineStart, i);
                lineStart = i;
                lineWidth = 0;
                continue;
            }
            // A word wider than the area: cut it where it overflows, keeping at least one character.
            std::size_t cut = i;
            float w = 0;
            while (cut < unitEnd && (cut == i || w + advance(cps[cut]) <= maxWidth))
                w += advance(cps[cut++]);
            emit(lineStart, cut);
            lineStart = i = cut;
            lineWidth = 0;
        }
        // Spaces that wrapped to the head of a line are dropped.
        if (lineStart < end || begin == end) emit(lineStart, end);
    }
};

}  // namespace

TextLayoutResult layoutText(std::string_view text, float maxWidth, const AdvanceFn& advance) {
    TextLayoutResult out;
    const auto cps = utf8::decode(text);
    Breaker breaker{cps, advance, maxWidth, out};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            std::size_t end = i;
            if (end > start && cps[end - 1] == U'\r') --end;
            breaker.paragraph(start, end);
            start = i + 1;
        }
    }
    return out;
}

float approximateAdvance(char32_t cp, float fontSize) {
    return utf8::isWide(cp) ? fontSize : fontSize * 0.55f;
}

}  // namespace engine
