/*
 * Names the kind of a set of cards and searches the user's hand for plays that beat the last one.
 * init indexes the hand by card value, loadPlayPoker records the play to beat, and each tip call
 * then offers the next answer, going on from where the last call stopped. The search keeps its
 * place in shared fields, so init and loadPlayPoker must come before tip. Answers are collected as
 * positions in the sorted hand, counted from 1, and turned into card numbers at the end.
 * judgeUserPokers checks a selection against the same recorded play without moving the search.
 */
#include "app/games/ddz/modules/base/DDZPrompt.h"

#include <algorithm>
#include <cstddef>

#include "app/games/ddz/modules/base/DDZPoker.h"
#include "engine/base/Log.h"

using namespace DDZPromptType;

namespace {

constexpr int kTwo = 12;  // the "2": never part of a straight, a straight of pairs or a plane

// Strongest first: the jokers by their numbers above every suited card, suited cards by value; ties by
// falling number, so a sort is the same every time.
int strength(int n) {
    // A value below 13 maps to itself and the jokers keep their numbers, so one order sorts card
    // numbers and the values made by getPokerValues alike.
    return n >= 52 ? n : n % 13;
}

int countOf(const std::vector<int>& values, int value) {
    return static_cast<int>(std::count(values.begin(), values.end(), value));
}

}  // namespace

// --- hand rules

bool DDZPrompt::sortPokers(int a, int b) {
    const int sa = strength(a), sb = strength(b);
    return sa != sb ? sa > sb : a > b;
}

void DDZPrompt::sortPokers(std::vector<int>& cards) {
    std::sort(cards.begin(), cards.end(), [](int a, int b) { return sortPokers(a, b); });
}

std::vector<int> DDZPrompt::getPokerValues(const std::vector<int>& cards) {
    std::vector<int> values;
    values.reserve(cards.size());
    for (int card : cards)
        values.push_back(DDZPoker::getPokerValue(card));
    // The cards may come in any order: {3, 16, 53} becomes {53, 3, 3}. The rules below count on
    // equal values lying side by side, highest first.
    sortPokers(values);
    return values;
}

DDZPrompt::MainAndRest DDZPrompt::getPlayMainCard(const std::vector<int>& values) {
    MainAndRest split;
    // A four goes whole into main, not as a triple and a spare card. {9, 7, 7, 7} splits into main
    // {7, 7, 7} and rest {9}; both lists keep the falling order.
    for (int value : values)
        (countOf(values, value) >= 3 ? split.main : split.rest).push_back(value);
    return split;
}

int DDZPrompt::getMainMaxValue(const std::vector<int>& values) {
    const std::vector<int> main = getPlayMainCard(values).main;
    if (main.size() == 8) return std::max(main.front(), main.back());
    return main.empty() ? -1 : main.front();
}

bool DDZPrompt::isStraight(const std::vector<int>& c) {
    // The highest value comes first, so this one test keeps the "2" and the jokers out of the
    // whole run. The length is not checked here; getPokersType asks only for counts of five or
    // more.
    if (c.empty() || c[0] >= kTwo) return false;
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
        if (c[i] != c[i + 1] + 1) return false;
    return true;
}

bool DDZPrompt::isStraightDouble(const std::vector<int>& c) {
    if (c.empty() || c[0] >= kTwo) return false;
    for (std::size_t i = 0; i < c.size(); i += 2) {
        if (i + 1 >= c.size() || c[i] != c[i + 1]) return false;
        if (i > 0 && c[i] != c[i - 1] - 1) return false;
    }
    return true;
}

bool DDZPrompt::isPlane(const std::vector<int>& c) {
    if (c.empty() || c[0] >= kTwo) return false;
    for (std::size_t i = 0; i < c.size(); i += 3) {
        // In a sorted list, equal first and third cards mean that all three are equal.
        if (i + 2 >= c.size() || c[i] != c[i + 2]) return false;
        if (i > 0 && c[i] != c[i - 1] - 1) return false;
    }
    return true;
}

bool DDZPrompt::isPlaneSingle(const std::vector<int>& c) {
    const MainAndRest split = getPlayMainCard(c);
    // One single for each triple: {9, 6, 6, 6, 5, 5, 5, 3} has six main cards and two others, and
    // 6 == 3 * 2.
    if (split.main.size() != 3 * split.rest.size() || !isPlane(split.main)) return false;
    // The singles must differ from each other, so a pair cannot serve as two singles.
    for (std::size_t i = 0; i + 1 < split.rest.size(); ++i)
        if (split.rest[i] == split.rest[i + 1]) return false;
    return true;
}

bool DDZPrompt::isPlaneDouble(const std::vector<int>& c) {
    const MainAndRest split = getPlayMainCard(c);
    if (2 * split.main.size() != 3 * split.rest.size() || !isPlane(split.main)) return false;
    for (std::size_t i = 0; i < split.rest.size(); i += 2)
        if (i + 1 >= split.rest.size() || split.rest[i] != split.rest[i + 1]) return false;
    return true;
}

bool DDZPrompt::isBombDan(const std::vector<int>& c) {
    // Main is made of triples and fours, so four cards there can only be one four. The other two
    // of the six cards may be a pair or two singles.
    return getPlayMainCard(c).main.size() == 4;
}

bool DDZPrompt::isBombDouble(const std::vector<int>& c) {
    if (c.size() != 8) return false;
    if (c[0] != c[1] || c[2] != c[3] || c[4] != c[5] || c[6] != c[7]) return false;
    // Among four sorted pairs the four can start at the first, second or third pair. In {9, 9, 7,
    // 7, 7, 7, 3, 3} it is c[2] == c[5] that holds.
    return c[0] == c[3] || c[2] == c[5] || c[4] == c[7];
}

DDZPokersType DDZPrompt::getPokersType(std::vector<int>& cards) {
    // Sorts the caller's vector in place, so a selection comes back strongest first.
    sortPokers(cards);
    const std::vector<int> c = getPokerValues(cards);
    const int first = c.empty() ? -1 : c[0];
    auto mainMax = [&c] { return getMainMaxValue(c); };
    auto straight = [&]() -> DDZPokersType {
        if (isStraight(c)) return {PokerTypeStaight, first};
        return {};
    };
    auto pairs = [&]() -> DDZPokersType {
        if (isStraightDouble(c)) return {PokerTypeStaight_Dui, first};
        return {};
    };
    auto plane = [&]() -> DDZPokersType {
        if (isPlane(c)) return {PokerTypeFeiji, first};
        return {};
    };
    auto planeSingles = [&]() -> DDZPokersType {
        if (isPlaneSingle(c)) return {PokerTypeFeiji_Dan, mainMax()};
        return {};
    };
    auto planePairs = [&]() -> DDZPokersType {
        if (isPlaneDouble(c)) return {PokerTypeFeiji_Dui, mainMax()};
        return {};
    };
    // The tests of one count in order; the first that holds names the hand.
    auto firstOf = [](std::initializer_list<DDZPokersType> tries) {
        for (const DDZPokersType& found : tries)
            if (found.type != PokerTypeNone) return found;
        return DDZPokersType{};
    };

    switch (c.size()) {
        case 1:
            return {PokerTypeDan, first};
        case 2:
            if (c[0] == c[1]) return {PokerTypeDui, first};
            if (c[0] == 53 && c[1] == 52) return {PokerTypeRocket, 53};
            return {};
        case 3:
            if (c[0] == c[2]) return {PokerTypeSan, first};
            return {};
        case 4:
            // The four is tested first, because it would also pass as three with one. In {9, 5, 5,
            // 5} and {9, 9, 9, 5} alike, c[1] belongs to the triple.
            if (c[0] == c[3]) return {PokerTypeBomb, first};
            if (c[0] == c[2] || c[1] == c[3]) return {PokerTypeSan_Dan, c[1]};
            return {};
        case 5:
            if (isStraight(c)) return {PokerTypeStaight, first};
            if ((c[0] == c[2] && c[3] == c[4]) || (c[0] == c[1] && c[2] == c[4]))
                return {PokerTypeSan_Dui, c[2]};
            return {};
        case 6:
            return firstOf({straight(), pairs(), plane(),
                            isBombDan(c) ? DDZPokersType{PokerTypeBomb_Dan, mainMax()} : DDZPokersType{}});
        case 7:
        case 11:
            return straight();
        case 8:
            return firstOf({straight(), pairs(), planeSingles(),
                            isBombDouble(c) ? DDZPokersType{PokerTypeBomb_Dui, mainMax()} : DDZPokersType{}});
        case 9:
            return firstOf({straight(), plane()});
        case 10:
            return firstOf({straight(), pairs(), planePairs()});
        case 12:
            return firstOf({straight(), pairs(), plane(), planeSingles()});
        case 14:
            return pairs();
        case 15:
            return firstOf({plane(), planePairs()});
        case 16:
            return firstOf({pairs(), planeSingles()});
        case 18:
            return firstOf({pairs(), plane()});
        case 20:
            return firstOf({pairs(), planeSingles(), planePairs()});
        default:
            return {};
    }
}

DDZJudgement DDZPrompt::judgePokers(std::vector<int>& cards) {
    const DDZPokersType found = getPokersType(cards);
    return {found.type != PokerTypeNone, found.type, found.mainValue};
}

// --- the hand

void DDZPrompt::init(const std::vector<int>& cards) {
    pokerNumbers = cards;
    pokerValues = getPokerValues(cards);
    // The values were sorted apart from the numbers, so each position is compared. For {3, 16, 12}
    // the values are {12, 3, 3}, the first comparison fails, and the copy is sorted to {12, 16,
    // 3}.
    for (std::size_t i = 0; i < pokerNumbers.size(); ++i) {
        if (DDZPoker::getPokerValue(pokerNumbers[i]) == pokerValues[i]) continue;
        // A position must name a card of the same value in both lists.
        HC_LOG(Error) << "ddz: the prompt's hand is not sorted strongest first; sorting its copy";
        sortPokers(pokerNumbers);
        break;
    }

    danMap.clear();
    duiMap.clear();
    sanMap.clear();
    bombMap.clear();
    staighMap.clear();
    rockMap.clear();
    for (std::size_t start = 0; start < pokerValues.size();) {
        std::size_t end = start;
        // Positions count from 1, because end is raised before it is stored. A hand with values
        // {52, 7, 7, 3} puts 52 at {1}, 7 at {2, 3} and 3 at {4}.
        std::vector<int> positions;
        while (end < pokerValues.size() && pokerValues[end] == pokerValues[start])
            positions.push_back(static_cast<int>(++end));
        addToUserPokerTypeDict(pokerValues[start], positions);
        start = end;
    }
    if (danMap.count(52) && danMap.count(53)) rockMap = {danMap[52].front(), danMap[53].front()};
}

void DDZPrompt::addToUserPokerTypeDict(int value, const std::vector<int>& positions) {
    // A value enters at most one of these four maps, by its exact count, which lets the search use
    // lone cards before it breaks up pairs or triples. staighMap gets every value, since a run may
    // take cards from larger groups.
    switch (positions.size()) {
        case 1:
            danMap[value] = positions;
            break;
        case 2:
            duiMap[value] = positions;
            break;
        case 3:
            sanMap[value] = positions;
            break;
        case 4:
            bombMap[value] = positions;
            break;
        default:
            break;
    }
    staighMap[value] = positions;
}

int DDZPrompt::getPokerValueCount(int value) const {
    const auto found = staighMap.find(value);
    return found == staighMap.end() ? 0 : static_cast<int>(found->second.size());
}

// --- the play to beat

void DDZPrompt::tipClear() {
    showPokerValue.clear();
    resetCursor();
    promptBombValue = -1;
    promptBig = false;
}

void DDZPrompt::loadMainPokerValue(const std::vector<int>& values) {
    if (values.empty()) return;
    mainMin = std::min(values.front(), values.back());
    mainMax = std::max(values.front(), values.back());
}

// cards has to be a copy: haveBigPoker passes showPokerValue itself, which tipClear empties at
// once. Values pass through getPokerValues unchanged, so card numbers and values can both be
// loaded.
void DDZPrompt::loadPlayPoker(std::vector<int> cards, int type) {
    tipClear();
    showPokerValue = getPokerValues(cards);
    showType = type;
    promptDeputyType = -1;
    const int count = static_cast<int>(showPokerValue.size());
    const int first = showPokerValue.empty() ? -1 : showPokerValue.front();
    switch (type) {
        case PokerTypeDan:
        case PokerTypeDui:
        case PokerTypeSan:
            mainMax = first;
            promptMainType = type;
            break;
        case PokerTypeSan_Dan:
        case PokerTypeSan_Dui:
            mainMax = getMainMaxValue(showPokerValue);
            promptMainType = PokerTypeSan;
            promptDeputyType = type == PokerTypeSan_Dan ? PokerTypeDan : PokerTypeDui;
            break;
        case PokerTypeStaight:
        case PokerTypeStaight_Dui:
        case PokerTypeFeiji:
            loadMainPokerValue(showPokerValue);
            mainLen = type == PokerTypeStaight ? count : type == PokerTypeStaight_Dui ? count / 2 : count / 3;
            promptMainType = type;
            break;
        case PokerTypeFeiji_Dan:
        case PokerTypeFeiji_Dui: {
            const std::vector<int> triples = getPlayMainCard(showPokerValue).main;
            loadMainPokerValue(triples);
            mainLen = static_cast<int>(triples.size()) / 3;
            promptMainType = PokerTypeFeiji;
            promptDeputyType = type == PokerTypeFeiji_Dan ? PokerTypeDan : PokerTypeDui;
            break;
        }
        case PokerTypeBomb_Dan:
        case PokerTypeBomb_Dui:
            // promptBombValue stays at the -1 set by tipClear, so any four beats a four with
            // attached cards, even a lower one.
            mainMax = getMainMaxValue(showPokerValue);
            promptMainType = PokerTypeBomb;
            break;
        case PokerTypeBomb:
            mainMax = first;
            promptMainType = PokerTypeBomb;
            // A plain bomb is beaten only by a higher four or the rocket, so the bomb search
            // starts above it.
            promptBombValue = first;
            break;
        case PokerTypeRocket:
            promptMainType = PokerTypeRocket;
            break;
        default:
            promptMainType = PokerTypeNone;
            break;
    }
}

DDZJudgement DDZPrompt::judgeUserPokers(std::vector<int>& selected) {
    const DDZJudgement found = judgePokers(selected);
    // Nothing to beat means a free lead, and the judgement of the cards alone stands.
    if (showPokerValue.empty()) return found;
    if (!found.ok || showType == PokerTypeRocket) return {};
    if (found.type == showType) {
        // A higher main value is not enough: six cards in a row do not beat a run of five, so the
        // counts must match too.
        const bool beats = mainMax < found.mainValue && selected.size() == showPokerValue.size();
        return beats ? found : DDZJudgement{};
    }
    if (found.type == PokerTypeBomb || found.type == PokerTypeRocket) return found;
    return {};
}

// --- the search

std::vector<int> DDZPrompt::tip() {
    promptPoker.clear();
    // doTip still reads promptBig as the last call left it, and the new result is stored only
    // after the search. That is how startOver knows whether an answer was offered before.
    promptBig = doTip();
    std::vector<int> answer;
    if (!promptBig) {
        promptPoker.clear();
        return answer;
    }
    for (int position : promptPoker)
        answer.push_back(pokerNumbers[static_cast<std::size_t>(position - 1)]);
    return answer;
}

bool DDZPrompt::haveBigPoker() {
    tip();
    const bool big = promptBig;
    // Loading the same play again takes back the step that tip made, so the next tip offers the
    // first answer. It also clears promptBig, which is why the result is copied before.
    loadPlayPoker(showPokerValue, showType);
    return big;
}

bool DDZPrompt::doTip() {
    if (showPokerValue.empty()) return false;  // a free lead has nothing to beat
    switch (showType) {
        case PokerTypeDan:
            return cardTip(PokerTypeDan, 1);
        case PokerTypeDui:
            return cardTip(PokerTypeDui, 2);
        case PokerTypeSan:
            return cardTip(PokerTypeSan, 3);
        case PokerTypeSan_Dan:
            return sanDeputyTip(1);
        case PokerTypeSan_Dui:
            return sanDeputyTip(2);
        case PokerTypeStaight:
            return staightTip(1);
        case PokerTypeStaight_Dui:
            return staightTip(2);
        case PokerTypeFeiji:
            return staightTip(3);
        case PokerTypeFeiji_Dan:
            return planeDeputyTip(1);
        case PokerTypeFeiji_Dui:
            return planeDeputyTip(2);
        case PokerTypeBomb_Dan:
        case PokerTypeBomb_Dui:
            return bombTip(-1);
        case PokerTypeBomb:
            return bombTip(mainMax);
        default:
            return false;  // nothing beats the rocket
    }
}

bool DDZPrompt::startOver(int firstStage, int bombStart, bool& startedOver) {
    // Refused when the last call found nothing or when this call has already gone round once.
    // Without the second test a stage loop that finds no answer could run for ever.
    if (!promptBig || startedOver) return false;
    startedOver = true;
    promptMainType = firstStage;
    resetCursor();
    promptBombValue = bombStart;
    return true;
}

// Goes through the kinds from small groups to large ones and takes n cards of the first group that
// fits. With hand values {12, 9, 9, 7} against a single 5, successive tips give 7, then 12, then
// one 9 from the pair, and after the last stage startOver brings back 7.
bool DDZPrompt::cardTip(int type, int n) {
    bool startedOver = false;
    while (true) {
        bool found = false;
        switch (promptMainType) {
            case PokerTypeDan:
                found = seachCard(danMap, n);
                break;
            case PokerTypeDui:
                found = seachCard(duiMap, n);
                break;
            case PokerTypeSan:
                found = seachCard(sanMap, n);
                break;
            case PokerTypeBomb:
                found = seachBomb();
                break;
            default:
                if (!startOver(type, -1, startedOver)) return false;
                continue;
        }
        if (found) return true;
        // single -> pair -> triple -> bomb -> end
        promptMainType = promptMainType == PokerTypeDan   ? PokerTypeDui
                         : promptMainType == PokerTypeDui ? PokerTypeSan
                         : promptMainType == PokerTypeSan ? PokerTypeBomb
                                                          : TipPokerTypeEnd;
        resetCursor();
    }
}

bool DDZPrompt::sanDeputyTip(int n) {
    bool startedOver = false;
    while (true) {
        if (promptMainType == PokerTypeSan) {
            // Only sanMap is searched, so a four is not broken up for its triple. The triple is
            // already in promptPoker when the attached cards are looked for, so a failure has to
            // clear it.
            if (seachCard(sanMap, 3) && deputyCardTip(n)) return true;
            // A triple without attached cards ends the triples at once.
            promptPoker.clear();
            promptMainType = PokerTypeBomb;
            resetCursor();
        } else if (promptMainType == PokerTypeBomb) {
            if (seachBomb()) return true;
            promptMainType = TipPokerTypeEnd;
            resetCursor();
        } else if (!startOver(PokerTypeSan, -1, startedOver)) {
            return false;
        }
    }
}

bool DDZPrompt::staightTip(int n) {
    const int run = n == 1 ? PokerTypeStaight : n == 2 ? PokerTypeStaight_Dui : PokerTypeFeiji;
    bool startedOver = false;
    while (true) {
        if (promptMainType == run) {
            if (seachStaight(n)) return true;
            promptMainType = PokerTypeBomb;
            resetCursor();
        } else if (promptMainType == PokerTypeBomb) {
            if (seachBomb()) return true;
            promptMainType = TipPokerTypeEnd;
            resetCursor();
        } else if (!startOver(run, -1, startedOver)) {
            return false;
        }
    }
}

bool DDZPrompt::planeDeputyTip(int n) {
    bool startedOver = false;
    while (true) {
        if (promptMainType == PokerTypeFeiji) {
            if (seachStaight(3)) {
                for (int i = 0; i < mainLen; ++i)
                    if (!deputyCardTip(n)) break;
                // A missing attached card shows up as a short answer. Against two triples with
                // singles the answer needs 6 + 2 = 8 cards.
                if (promptPoker.size() == showPokerValue.size()) return true;
            }
            promptPoker.clear();
            promptMainType = PokerTypeBomb;
            resetCursor();
        } else if (promptMainType == PokerTypeBomb) {
            if (seachBomb()) return true;
            promptMainType = TipPokerTypeEnd;
            resetCursor();
        } else if (!startOver(PokerTypeFeiji, -1, startedOver)) {
            return false;
        }
    }
}

bool DDZPrompt::bombTip(int start) {
    if (seachBomb()) return true;
    // The search wraps round only after an earlier success. With fours of 7 and 9 and no rocket
    // against a bomb of 5, the tips run 7, 9, 7.
    if (!promptBig) return false;
    promptBombValue = start;
    return seachBomb();
}

bool DDZPrompt::deputyCardTip(int n) {
    while (true) {
        const PositionMap* map = promptDeputyType == PokerTypeDan   ? &danMap
                                 : promptDeputyType == PokerTypeDui ? &duiMap
                                 : promptDeputyType == PokerTypeSan ? &sanMap
                                                                    : nullptr;
        if (!map) return false;
        // Attached cards need not beat anything, so this search uses neither mainMax nor the main
        // cursor. Fours are not in the chain and stay whole.
        if (seachCard(*map, n, true)) return true;
        // single -> pair -> triple -> used up; the kind stays there until the next play is loaded
        promptDeputyType = promptDeputyType == PokerTypeDan   ? PokerTypeDui
                           : promptDeputyType == PokerTypeDui ? PokerTypeSan
                                                              : TipPokerTypeEnd;
    }
}

bool DDZPrompt::inAnswer(int position) const {
    return std::find(promptPoker.begin(), promptPoker.end(), position) != promptPoker.end();
}

void DDZPrompt::addToAnswer(const std::vector<int>& positions, int n) {
    // Cards are taken from the front of a group, so a group is in use exactly when its first
    // position is in the answer; seachCard relies on this.
    for (int i = 0; i < n && i < static_cast<int>(positions.size()); ++i)
        promptPoker.push_back(positions[static_cast<std::size_t>(i)]);
}

bool DDZPrompt::seachCard(const PositionMap& map, int n, bool deputy) {
    for (const auto& [value, positions] : map) {
        if (static_cast<int>(positions.size()) < n || inAnswer(positions.front())) continue;
        if (!deputy) {
            // The next higher value: above the play to beat and above the group offered last.
            if (positions.front() >= promptMainIndex || value <= mainMax) continue;
            // Higher values have lower positions, since the hand is sorted strongest first: after
            // a group at position 4, only groups in front of it are left.
            promptMainIndex = positions.front();
        }
        addToAnswer(positions, n);
        return true;
    }
    return false;
}

bool DDZPrompt::seachBomb() {
    for (const auto& [value, positions] : bombMap) {
        if (value <= promptBombValue) continue;
        promptBombValue = value;
        addToAnswer(positions, 4);
        return true;
    }
    // The rocket comes after the fours, and the marker keeps the next call from offering it again
    // at once.
    if (rockMap.size() == 2 && promptBombValue != TipPokerTypeRocket) {
        promptBombValue = TipPokerTypeRocket;
        addToAnswer(rockMap, 2);
        return true;
    }
    return false;
}

bool DDZPrompt::seachStaight(int n) {
    for (const auto& [start, positions] : staighMap) {
        // A higher run of the same length needs only a higher lowest value. Against {7, 6, 5, 4,
        // 3}, hand values 9 down to 4 give first 4 to 8 and then 5 to 9.
        if (start <= mainMin || positions.front() >= promptMainIndex) continue;
        promptMainIndex = positions.front();
        bool complete = true;
        for (int step = 0; step < mainLen && complete; ++step) {
            const auto group = staighMap.find(start + step);
            // The "2" follows the A in value, 12 after 11, so it has to be shut out explicitly or
            // a run could go on past the A.
            complete = start + step != kTwo && group != staighMap.end() &&
                       static_cast<int>(group->second.size()) >= n;
            if (complete) addToAnswer(group->second, n);
        }
        if (complete && mainLen > 0) return true;
        promptPoker.clear();
    }
    return false;
}
