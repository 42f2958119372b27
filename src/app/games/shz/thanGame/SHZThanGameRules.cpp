/*
 * Maps dice, calls and outcomes to results, animations and positions, without keeping state
 * between calls.
 */
#include "app/games/shz/thanGame/SHZThanGameRules.h"

#include <algorithm>

namespace SHZThanGameRules {

int outcomeOf(int left, int right) {
    const int sum = left + right;
    return sum < 7 ? kSmall : sum == 7 ? kDraw : kBig;
}

std::optional<DiceReply> diceReply(int left, int right, std::int64_t win) {
    if (left < 1 || left > 6 || right < 1 || right > 6) return std::nullopt;
    // Dice 3 and 4 with a win of -5 give {3, 4, 0}, while a die of 0 or 7 rejects the whole reply.
    return DiceReply{left, right, std::max<std::int64_t>(win, 0)};
}

Mood moodAfter(int call, int outcome) {
    // A lost call is tested first, so the two cases below are reached only when the call was
    // right.
    if (call != outcome) return {"shz_Second_heguan_kaixin", 7, 0.15, 411, true};
    if (call == kDraw) return {"shz_Second_heguan_nu", 26, 0.1, 416, false};
    return {"shz_Second_heguan_ku", 26, 0.1, 416, false};
}

Mood shake() {
    return {"shz_Second_heguan_yao", 28, 0.1, 416, false};
}

Mood idle() {
    return {"shz_Second_heguan_mo", 8, 0.2, 405, true};
}

Flash flashOf(int call, int left, int right) {
    // A won draw means a sum of 7, which is odd, so a pair is impossible and needs no case here.
    if (call == kDraw) return {"Second_MFlashgold", "shz_Second_Mgold", 10};
    const int frames = left == right ? 17 : 10;
    if (call == kSmall) return {"Second_LFlashgold", "shz_Second_Lgold", frames};
    return {"Second_RFlashgold", "shz_Second_Rgold", frames};
}

std::vector<int> notesAfter(std::vector<int> notes, int outcome) {
    // Trims to the newest eleven before adding: twelve notes lose one, fifteen would lose four,
    // and the result holds twelve either way.
    if (notes.size() >= kHistory) notes.erase(notes.begin(), notes.end() - static_cast<std::ptrdiff_t>(kHistory - 1));
    notes.push_back(outcome);
    return notes;
}

float plateX(std::size_t i) {
    // Plates stand 79 apart: plate 1 at 214, plate 12 at 1083.
    return 135.0f + 79.0f * static_cast<float>(i);
}

std::string plateImage(int outcome, bool flash) {
    const char* area = outcome == kSmall ? "Xiao" : outcome == kDraw ? "He" : "Da";
    return std::string("shz_Second_jilu") + area + (flash ? "Flash" : "Normal");
}

float markerX(int outcome) {
    return outcome == kSmall ? 210.0f : outcome == kDraw ? 533.0f : 825.0f;
}

float coinX(int call) {
    return call == kSmall ? 200.0f : call == kDraw ? 533.0f : 865.0f;
}

}  // namespace SHZThanGameRules
