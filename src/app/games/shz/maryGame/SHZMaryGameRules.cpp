/*
 * Computes a Mary turn from reply to result: turnOf validates the reply, landing and schedule fix
 * the light's path, inCircles walks it one timer call at a time, and judge reads off the wins.
 * Only inCircles changes the state it is given. Symbols, positions and windows count from 1, while
 * _beforePoint and the table indexes count from 0.
 */
#include "app/games/shz/maryGame/SHZMaryGameRules.h"

#include <algorithm>

#include "app/games/shz/other/SHZGameNumber.h"

namespace SHZMaryGameRules {

int landing(int symbol, int draw) {
    if (symbol < 1 || symbol > 10 || draw < 1 || draw > 4) return 0;
    return SHZGameNumber::_icon24()[static_cast<std::size_t>(symbol - 1)][static_cast<std::size_t>(draw - 1)];
}

std::vector<int> schedule(int landing, int beforePoint, int runLaps) {
    // From index 20 to position 5, back is 4 and the quick part is 16 + 5 + 4 - 1 = 24 steps; with
    // the eight slow ones that makes 32, and (20 + 32) mod 24 = 4 is position 5. The 16 and the
    // eight slow steps make up one full lap, so changing either alone moves the landing.
    const int back = ((kRing - beforePoint) % kRing + kRing) % kRing;
    std::vector<int> steps(SHZGameNumber::_speeds_front.begin(), SHZGameNumber::_speeds_front.end());
    steps.insert(steps.end(), static_cast<std::size_t>(std::max(runLaps + landing + back - 1, 0)), 1);
    steps.insert(steps.end(), SHZGameNumber::_speeds_back.begin(), SHZGameNumber::_speeds_back.end());
    return steps;
}

SHZMaryTick inCircles(SHZMaryGameState& state) {
    SHZMaryTick tick;
    const int k = state._countRvery;
    const int n = static_cast<int>(state._speeds.size());
    // The counters are left alone here, so further calls keep reporting the end until a new turn
    // is set up.
    if (k >= n) {
        tick.turnEnded = true;
        return tick;
    }
    if (state._countTiming < state._speeds[static_cast<std::size_t>(k)]) {
        ++state._countTiming;
        return tick;
    }
    if (k == 1) {
        tick.sound = SHZMaryCue::Start;
    } else if (k == 4) {
        tick.sound = SHZMaryCue::Loop;
    } else if (k >= n - 4) {
        tick.sound = SHZMaryCue::Stop;
    }
    // In a 32-step schedule this is k = 24, four steps before the Stop cues begin at k = 28.
    tick.centreStops = k == n - 8;
    ++state._countRvery;
    ++state._countTotal;
    // After 24 steps q is 0: position 24 fades and position 1 lights.
    const int q = state._countTotal % kRing;
    tick.stepped = true;
    tick.faded = q == 0 ? kRing : q;
    tick.lit = q + 1;
    state._countTiming = 0;
    return tick;
}

std::vector<int> ringMatches(int ring, const std::array<int, 4>& centre) {
    std::vector<int> windows;
    if (ring == kExit) return windows;
    for (int w = 0; w < 4; ++w) {
        if (centre[static_cast<std::size_t>(w)] == ring) windows.push_back(w + 1);
    }
    return windows;
}

std::optional<CentreRun> centreRun(const std::array<int, 4>& symbols) {
    int left = 1;
    while (left < 4 && symbols[static_cast<std::size_t>(left)] == symbols[0]) ++left;
    int right = 1;
    while (right < 4 && symbols[static_cast<std::size_t>(3 - right)] == symbols[3]) ++right;
    // Four equal symbols are caught here, so a run returned further down is exactly three long. 5,
    // 5, 5, 2 gives windows 1-3 and plate 9; 2, 5, 5, 5 gives windows 4, 3, 2 and plate 11.
    if (left >= 3) {
        CentreRun run{{}, left == 4 ? 10 : 9};
        for (int w = 1; w <= left; ++w)
            run.windows.push_back(w);
        return run;
    }
    if (right >= 3) {
        CentreRun run{{}, 11};
        for (int w = 4; w > 4 - right; --w)
            run.windows.push_back(w);
        return run;
    }
    return std::nullopt;
}

SHZMaryJudgement judge(const SHZMaryGameState& state) {
    std::array<int, 4> centre{};
    for (std::size_t i = 0; i < centre.size() && i < state._rollingResultAry.size(); ++i)
        centre[i] = state._rollingResultAry[i];
    SHZMaryJudgement judged;
    judged.exit = state._rotateResult == kExit;
    judged.landing = state._beforePoint + 1;
    judged.ringWindows = ringMatches(state._rotateResult, centre);
    // Symbol 10 still wins on matching windows but has no plate, so ringPlate stays 0.
    if (!judged.ringWindows.empty() && state._rotateResult >= 1 && state._rotateResult <= kRingPlates)
        judged.ringPlate = state._rotateResult;
    judged.run = centreRun(centre);
    return judged;
}

std::optional<Turn> turnOf(const nlohmann::ordered_json& centerIcons, const nlohmann::ordered_json& rollIcon) {
    const auto symbolOf = [](const nlohmann::ordered_json& value) -> std::optional<int> {
        // A fraction type such as 3.0 or a quoted number is refused; a wire value of 8 becomes 9,
        // the exit.
        if (!value.is_number_integer()) return std::nullopt;
        const auto id = value.get<std::int64_t>();
        if (id < 0 || id > 9) return std::nullopt;
        return static_cast<int>(id) + 1;
    };
    if (!centerIcons.is_array() || centerIcons.size() != 4) return std::nullopt;
    Turn turn;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto symbol = symbolOf(centerIcons[i]);
        if (!symbol) return std::nullopt;
        turn.centre[i] = *symbol;
    }
    const auto ring = symbolOf(rollIcon);
    if (!ring) return std::nullopt;
    turn.ring = *ring;
    return turn;
}

}  // namespace SHZMaryGameRules
