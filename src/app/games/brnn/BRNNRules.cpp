/*
 * Each handler takes the table's state by value, changes the copy and returns it, so the caller
 * must store the result; countdownTick alone changes the caller's state in place. Where a message
 * also asks for an action, such as standing up or giving up the bank, the answer is a struct
 * carrying the new state and flags for the caller to act on. The entry snapshots for the free and
 * betting phases share sceneCommon, and the bodies' hands go through fillHands. The countdown is
 * set up by whichever handler opens a phase and then used up by countdownTick.
 */
#include "app/games/brnn/BRNNRules.h"

#include "app/games/brnn/BRNNConfig.h"

#include <array>

#include "app/conf/HCTextTable.h"
#include "app/games/brnn/BRNNCards.h"
#include "app/games/brnn/BRNNFields.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/base/Log.h"

namespace BRNNRules {

namespace {

using BRNNFields::field;
using BRNNFields::flag;
using BRNNFields::integer;

// Clamps to a million either way before narrowing, so an oversized number from a body cannot wrap
// when it becomes an int.
int small(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -1000000, 1000000));
}

}  // namespace

std::string avatarOf(int face) {
    return "Modules/Public/Source/Image/Public_touxiangsucai1_" + std::to_string(face) + ".png";
}

int faceOf(const Json& record) {
    std::int64_t face = integer(record, "FaceId");
    if (face <= 0) face = integer(record, "FaceID");
    // Only the faces there are pictures for; a server's odd number shows the first.
    return face > 0 && face < 1000 ? static_cast<int>(face) : 1;
}

int offeredChips(std::int64_t coins) {
    int n = 0;
    for (std::int64_t value : BRNNConfig::addBetArray) {
        // Stops at the first value that is too dear, so the result counts buttons from the left
        // without gaps. A chip of 100 needs 300 coins: 300 passes, 299 ends the count.
        if (coins < 3 * value) break;
        ++n;
    }
    return n;
}

BRNNTableState loginSucceeded(BRNNTableState state, const Json& reply) {
    state.userInfo = reply;
    state.owner_score = integer(reply, "Score");
    const std::int64_t face = integer(reply, "FaceID");
    state.owner_faceId = face > 0 && face < 1000 ? static_cast<int>(face) : 1;
    // At least one button stays enabled even when the coins cover no chip; settlement keeps the
    // same minimum.
    state.enabledButtons = std::max(1, offeredChips(state.owner_score));
    state.defaultBtnIndex = 1;
    state.betNum = BRNNConfig::addBetArray[0];
    return state;
}

BRNNTableState sceneCommon(BRNNTableState state, const Json& snapshot) {
    // The fields read with a third argument keep their carried value when the snapshot lacks them.
    // The banker's record, my record and both coin amounts are replaced without such a fallback.
    state.honoredSeatScoreLimit = integer(snapshot, "HonoredSeatScoreMinLimit", state.honoredSeatScoreLimit);
    state.isSystemBanker = flag(snapshot, "IsSystemBanker", state.isSystemBanker);
    state.betTotalTime = small(integer(snapshot, "TotalBetTime", state.betTotalTime));
    state.bankerInfo = field(snapshot, "BankerInfo");
    state.bankerCurrentScore = integer(field(state.bankerInfo, "BaseInfo"), "Score");
    const Json& self = field(snapshot, "SelfInfo");
    state.userInfo = self;
    state.owner_score = integer(self, "Score");
    state.prizePoolScore = integer(snapshot, "PrizePoolScore");
    return state;
}

BRNNTableState sceneFree(BRNNTableState state, const Json& snapshot) {
    state.isGameFree = true;
    return sceneCommon(std::move(state), snapshot);
}

SceneAddBet sceneAddBet(BRNNTableState state, const Json& snapshot, const HCTextTable& texts) {
    state.isGameFree = false;
    state = sceneCommon(std::move(state), snapshot);
    // One second is taken off before the range check, so 1 to 101 seconds are accepted and stored
    // as 0 to 100. With 15 seconds left downTime becomes 14; with 0 it would be -1 and no
    // countdown starts.
    const std::int64_t left = integer(snapshot, "BetTimeRemaining") - 1;
    if (left < 0 || left > 100) {
        HC_LOG(Warn) << "brnn: betting snapshot with " << left + 1 << " s left starts no countdown";
        state.downTime = 0;
        return {std::move(state), false};
    }
    state.downTime = static_cast<int>(left);
    state.downTipWord = texts.text("pleaseAddBet");
    return {std::move(state), true};
}

BRNNTableState fillHands(BRNNTableState state, const Json& body, HandOrder order) {
    const Json& hands = field(body, "Cards");
    if (!hands.is_array()) return state;
    // Slot i (banker, tian, di, xuan, huang) from the body's hand at these places.
    static constexpr std::array<int, 5> bankerLast{4, 0, 1, 2, 3};
    const std::size_t count = std::min<std::size_t>(hands.size(), 5);
    for (std::size_t slot = 0; slot < count; ++slot) {
        const std::size_t from =
            order == HandOrder::BankerLast ? static_cast<std::size_t>(bankerLast[slot]) : slot;
        // In BankerLast order slot 0 reads place 4, which a list of fewer than five hands does not
        // have. The slot is then skipped and keeps the hand it had.
        if (from >= hands.size()) continue;
        const Json& hand = hands[from];
        const int winRate = small(integer(hand, "WinRate"));
        state.arrayWinRate[slot] = winRate;
        state.loseWinInfo[slot] = winRate;
        state.card_all_ox[slot] = small(integer(hand, "OxNum"));
        HC_LOG(Info) << "brnn: hand " << slot + 1 << " WinRate " << winRate << " OxNum "
                     << state.card_all_ox[slot];
        std::vector<int> cards;
        const Json& bytes = field(hand, "Cards");
        if (bytes.is_array()) {
            for (const Json& byte : bytes) {
                // A hand holds at most five cards; further entries are ignored.
                if (cards.size() == 5) break;
                cards.push_back(small(HCFields::integerOf<std::int64_t>(byte, "Cards")));
            }
        }
        for (int card : cards) {
            HC_LOG(Info) << "发牌 " << slot + 1 << " " << BRNNCards::suitName(BRNNCards::suitOf(card)) << " "
                         << BRNNCards::numberOf(card);
        }
        // Replaces the slot's cards even when the body gave none, so an earlier round's cards do
        // not stay beside the new rates. The move comes after the log loop, which still reads the
        // list.
        state.card_all[slot] = std::move(cards);
    }
    return state;
}

GameStart gameStart(BRNNTableState state, const Json& body) {
    GameStart start;
    state.isGameFree = false;
    state.CurrentStandPlayerCount = small(integer(body, "CurrentPlayerCount"));
    // A body without the flag counts as the system holding the bank.
    state.isSystemBanker = flag(body, "IsSystemBanker", true);
    start.noCoins = integer(body, "Score") <= 0;
    if (!state.isSystemBanker) {
        state.bankerInfo = field(body, "BankerInfo");
        // base, banker and me refer to records inside state, so everything read through them must
        // be finished before state is moved into the result.
        const Json& base = field(state.bankerInfo, "BaseInfo");
        const Json& banker = field(base, "UserID");
        const Json& me = field(state.userInfo, "UserID");
        // Both ids must be integers before they are compared; two JSON nulls are equal and would
        // otherwise make me the banker.
        state.isMyBanker = banker.is_number_integer() && me.is_number_integer() && banker == me;
        state.bankerCurrentScore = integer(base, "Score");
        start.standUp = state.isMyBanker && state.mySeatId >= 0;
    } else {
        // With the system as banker, neither my bank nor an earlier successful application may
        // stay set.
        state.isMyBanker = false;
        state.applyBankerSuccess = false;
    }
    start.stopIdle = state.isMyBanker;
    start.state = std::move(state);
    return start;
}

BRNNTableState startAddBet(BRNNTableState state, const HCTextTable& texts) {
    // The banker does not bet, so his countdown and tip word stay as they were.
    if (state.isMyBanker) return state;
    state.downTime = state.betTotalTime;
    state.downTipWord = texts.text("pleaseAddBet");
    return state;
}

GameEnd gameEnd(BRNNTableState state, const HCTextTable& texts) {
    GameEnd end;
    state.isGameFree = true;
    // An unset optional counts as no wait. The flag is cleared as it is reported, so one wait
    // leads to one give-up request.
    if (state.isWaitGiveUpBanker.value_or(false)) {
        end.giveUpBank = true;
        state.isWaitGiveUpBanker = false;
    }
    state.downTime = 10;
    state.downTipWord = texts.text("haveRest");
    end.state = std::move(state);
    return end;
}

BRNNTableState betBroadcast(BRNNTableState state, const Json& body, bool opensBetting,
                            const HCTextTable& texts) {
    state.isLastAddBet = flag(body, "IsLast");
    if (opensBetting) {
        state.downTime = state.betTotalTime;
        state.downTipWord = texts.text("pleaseAddBet");
    }
    return state;
}

BRNNTableState settlement(BRNNTableState state, const Json& body) {
    // Coins missing from the body keep their old value, and the chip buttons are then counted from
    // the result. A pool amount that was never set falls back to 0.
    state.owner_score = integer(body, "Score", state.owner_score);
    state.prizePoolScore = integer(body, "PrizePoolScore", state.prizePoolScore.value_or(0));
    state.enabledButtons = std::max(1, offeredChips(state.owner_score));
    return state;
}

std::optional<std::string> countdownTick(BRNNTableState& state, const HCTextTable& texts) {
    // Zero is still shown and only a negative value stops, so a downTime of 2 yields texts for 2,
    // 1 and 0 and then none.
    if (state.downTime < 0) return std::nullopt;
    // The banker sees a fixed text without a number, but his ticks are counted down as well, so
    // his countdown also ends. Numbers below 10 get two spaces in front.
    std::string text = state.isMyBanker ? texts.text("currentBanker")
                                        : state.downTipWord + (state.downTime < 10 ? "  " : "") +
                                              std::to_string(state.downTime);
    --state.downTime;
    return text;
}

BRNNTableState viewOpened(BRNNTableState state) {
    state.CurrentStandPlayerCount = 0;
    state.noOperationTimes = BRNNConfig::noOperationSeconds;
    return state;
}

BRNNTableState clearTable(BRNNTableState state) {
    state.scoreArray = {};
    state.otherScoreArray = {};
    state.historyNumberArray = {};
    return state;
}

BRNNTableState closeView(BRNNTableState state) {
    state = clearTable(std::move(state));
    // -1 means no seat; gameStart takes any value from 0 up as seated.
    state.mySeatId = -1;
    state.isMyBanker = false;
    state.applyBankerSuccess = false;
    return state;
}

// A code outside 1 to 9, or one whose text is missing from the table, uses the text of error 9.
// Only the first %s is replaced. It becomes the limit for codes 3 and 4, and is simply removed for
// other codes or when the limit is not given.
std::string loginErrorText(int code, const HCTextTable& texts, std::optional<std::int64_t> minimum,
                           std::optional<std::int64_t> maximum) {
    const std::string key = "loginGameError" + std::to_string(code);
    std::string text =
        code >= 1 && code <= 9 && texts.has(key) ? texts.text(key) : texts.text("loginGameError9");
    const auto at = text.find("%s");
    if (at == std::string::npos) return text;
    const std::optional<std::int64_t> limit = code == 3 ? minimum : code == 4 ? maximum : std::nullopt;
    text.replace(at, 2, limit ? HCUtilsAide::numberToKW(*limit) : std::string());
    return text;
}

}  // namespace BRNNRules
