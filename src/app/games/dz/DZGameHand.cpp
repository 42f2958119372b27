// The hold'em table's hand, from the deal to the clean-up after the showdown: blinds and dealer button,
// hole and board cards, the turn, bets and all-ins, folds, pools, the showdown and tips.
#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/games/dz/DZGameView.h"
#include "app/games/dz/DZRules.h"
#include "app/games/dz/dzutils/DZEffect.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "layout/Timeline.h"

namespace {

using Json = nlohmann::ordered_json;

// Opacity of a seat without a part in the hand, about half of 255. The deal gives it to seated
// players who are not dealt in, and a fold gives it to the player who folded.
constexpr std::uint8_t kDimmed = 128;
// Only the start of a path: the callers add a series, a number and ".png", so action picture 5
// ends in "1_5.png".
constexpr const char* kStatePicture = "DZ/Source/Image/youxineitishizi";

// Amounts and chairs are read as 64-bit, so a chip count above about 2.1 billion is not cut.
std::int64_t integer(const Json& record, const char* key, std::int64_t fallback = 0) {
    return HCFields::integer<std::int64_t>(record, key, fallback);
}

const Json& listOf(const Json& record, const char* key) {
    return HCFields::field(record, key);
}

// The cast gives null for a null node as well as for a node that is not a Text, so callers can
// pass the result of a lookup unchecked.
void writeText(const engine::NodePtr& node, const std::string& text) {
    if (auto ui = std::dynamic_pointer_cast<engine::ui::Text>(node)) ui->setString(text);
}

std::string amountText(std::int64_t n) {
    return HCUtilsAide::numberToKW(n);
}

const std::string& text(const char* key) {
    return services().Language().text(key);
}

void play(const char* sound) {
    services().HCUtilsSound().playSound(std::string("DZ/Sound/") + sound);
}

// The voice of an action follows the local user's gender, whoever acted.
void voice(const char* action) {
    // Only the value 1 selects the man's recording; a profile without a gender falls back to 0 and
    // gets the woman's.
    const bool man = HCFields::integer<int>(session().HCUserInfo, "Gender", 0) == 1;
    play((std::string(man ? "man-" : "woman-") + action).c_str());
}

// The seat's state picture shown at its own size, its name hidden.
void showState(const MPlayerPtr& seat, const std::string& picture) {
    // Picture and name take turns on the seat: this hides the name, and cleanAllPlayerEverRound
    // hides the picture and writes the name again.
    if (!seat) return;
    if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(seat->imgState)) {
        image->loadTexture(picture);
    }
    if (seat->imgState) seat->imgState->setVisible(true);
    if (seat->txtName) seat->txtName->setVisible(false);
}

// Numbers used in this code: 1 fold, 2 check, 3 raise, 4 call, 5 on turn, 6 all-in.
std::string actionPicture(int n) {
    return std::string(kStatePicture) + "1_" + std::to_string(n) + ".png";
}

// Types 1-3: series 1, pictures 7-9; types 4-10: series 2, pictures 1-7.
std::string handTypePicture(int type) {
    // Type 3 gives 9 and stays in series 1 as "1_9"; type 4 gives 10 and becomes "2_1". The range
    // is not checked here, so the caller must pass 1 to 10, as gameEnd does.
    const int n = 6 + type;
    return n > 9 ? std::string(kStatePicture) + "2_" + std::to_string(n - 9) + ".png"
                 : std::string(kStatePicture) + "1_" + std::to_string(n) + ".png";
}

}  // namespace

void DZGameView::addSeatBet(const MPlayerPtr& seat, std::int64_t amount) {
    if (!seat) return;
    // The bet node goes into the seat's user data before the effect call, which itself gets only
    // the seat and the amount.
    seat->userData()["addScore"] = seat->addScore;
    DZEffect::addScoreEffect(seat, amount);
}

// Draws a new hand from one record: seats first, then the user's two cards or the waiting text,
// then the controls, the turn, the blinds, the bets and the dealer button. Until the seats have
// turned, the record is only put aside.
void DZGameView::initHandCardRefresh(const DZTableState::HandRecord& start) {
    if (!start) return;
    if (!roundDone_) {
        // Drawn once the seats have turned; it replaces an earlier snapshot.
        earlySnapshot_ = start;
        return;
    }
    const Json& record = *start;
    const int c = myChair();
    // poolInfo keeps the old value of a pool that a message does not mention, so both are zeroed
    // here or the last hand's pools could show up again.
    BottomPoolScore = 0;
    MainPoolScore = 0;
    // firstAdd stays true until the first bet or the first board cards of the hand; addScoreBack
    // and refreshPublicCard set it to false.
    if (controls) controls->raisePanel({.hasPucliCard = false, .firstAdd = true});
    isPlayNow = false;

    const auto plays = DZRules::perChairFlags(listOf(record, "PlayStatus"));
    // Without this check a record that has no UserScore list would overwrite the scores already
    // known for the seats.
    const bool withScores = listOf(record, "UserScore").is_array() && !listOf(record, "UserScore").empty();
    const auto scores = DZRules::perChair(listOf(record, "UserScore"));
    for (std::size_t i = 0; i < plays.size(); ++i) {
        const MPlayerPtr& seat = allPlayer[i];
        if (!seat) continue;
        if (plays[i]) {
            // Full opacity also undoes the dimming that a fold in the previous hand left on the
            // seat.
            seat->setOpacity(255);
            if (withScores && inRoomData[i].is_object()) inRoomData[i]["Score"] = scores[i];
            // One playing seat is enough, whoever sits there: the flag tells that a hand is
            // running.
            isPlayNow = true;
        } else if (!seat->isEmpty) {
            // Seated but not dealt in. An empty chair keeps the look it has.
            seat->setOpacity(kDimmed);
        }
    }
    if (me) setOnePlayerTextName(me, HCFields::shown(GameUserInfoBack(), "UserID"));

    // The shared record itself is kept, not a copy. Later bets and folds clear PlayStatus flags in
    // it, and refreshPublicCard reads the hole cards back from it.
    GameHandCardBack = start;
    // Slots 0 and 1 hold the user's hole cards, slots 2 to 6 the board.
    currCard.fill(nullptr);
    if (ImgTrunLight) ImgTrunLight->setVisible(true);

    const auto hand = DZRules::firstOf(listOf(record, "HandCardData"), 2);
    DZEffect& effect = DZEffect::instance();
    const engine::SpritePtr first = effect.packetCard(static_cast<int>(hand[0]), true);
    const std::int64_t addLess = integer(record, "AddLessScore");
    const std::int64_t betMax = integer(record, "BetMaxScore");
    // No sprite for the first card means the user was dealt nothing and watches this hand, so the
    // waiting text appears and the action controls are not set up.
    if (!first) {
        setText("DZ_txtStatus", text("waitGameEnd"));
        if (auto status = node("DZ_txtStatus")) status->setVisible(true);
        setBackView(std::nullopt);
    } else {
        play("fapai-shoupai");
        if (auto status = node("DZ_txtStatus")) status->setVisible(false);
        setBackView(std::string(kRoomList));
        if (circleCard) circleCard->setVisible(true);
        const engine::SpritePtr second = effect.packetCard(static_cast<int>(hand[1]), true);
        currCard[0] = first;
        currCard[1] = second;
        setCardType({static_cast<int>(hand[0]), static_cast<int>(hand[1])}, {});
        // Cards of an earlier hand may still hang under these names. They go first, so that a name
        // always leads to the current card.
        if (circleCard) {
            circleCard->removeChildByName("tempCard1");
            circleCard->removeChildByName("tempCard2");
            const float h = circleCard->contentSize().height;
            const float w = first->contentSize().width;
            first->setAnchorPoint({0, 0});
            circleCard->addChild(first, 0, "tempCard1");
            DZEffect::headCardEffect(first, {-2, h - 10});
            if (second) {
                second->setAnchorPoint({0, 0});
                circleCard->addChild(second, 0, "tempCard2");
                // The second card lands a third of a card width plus 7 to the right, so it
                // overlaps the first: with a width of 90 it goes to x = 37, while the first lies
                // at -2.
                DZEffect::headCardEffect(second, {w / 3 + 7, h - 10});
            }
        }
        // With nothing to pay the button offers a check; otherwise its title carries the amount to
        // call.
        setFollowTitle(addLess > 0 ? callTitle(addLess) : text("lookcard"));
        if (controls) {
            controls->raisePanel({.realValueMax = betMax,
                                  .realValueMin = integer(record, "BetMinScore"),
                                  .poolValue = integer(record, "BottomPoolScore"),
                                  .addScoreValue = 0,
                                  .realValue = 0,
                                  .AddLessScore = addLess});
            // A call of 500 against a maximum bet of 300 would take everything the user may bet,
            // so all-in replaces the call. The panel gets its limits first and trunAround comes
            // last, when both are in place.
            if (addLess >= betMax) controls->mustAllIn();
            controls->trunAround();
        }
    }

    const std::int64_t pot = integer(record, "BottomPoolScore");
    if (auto label = node("DZ_txtPool")) {
        label->setVisible(pot > 0);
        writeText(label, text("bottomPool") + ":" + amountText(pot));
    }
    // A record without CurrentUser falls back to kChairs, one past the last chair, which stands
    // for nobody's turn.
    const std::int64_t current = integer(record, "CurrentUser", DZRules::kChairs);
    if (current < DZRules::kChairs) turnOtherPlayer(seatOf(current));

    // chair() filters out numbers that are no seat, so the value can be used as an index into
    // plays. The blind's label takes the place of the name until the clean-up writes the user id
    // again.
    if (const auto big = DZRules::chair(integer(record, "BigBlindUser", -1)); big && plays[static_cast<std::size_t>(*big)])
        setOnePlayerTextName(seatOf(*big), text("BBlind"));
    if (const auto small = DZRules::chair(integer(record, "SmallBlindUser", -1));
        small && plays[static_cast<std::size_t>(*small)])
        setOnePlayerTextName(seatOf(*small), text("SBlind"));

    // BetScore wins if it is a list with entries; otherwise the bets come from TableScore.
    const bool ownBets = listOf(record, "BetScore").is_array() && !listOf(record, "BetScore").empty();
    const auto bets = DZRules::perChair(listOf(record, ownBets ? "BetScore" : "TableScore"));
    for (std::size_t i = 0; i < bets.size(); ++i) {
        if (bets[i] > 0) addSeatBet(allPlayer[i], bets[i]);
    }
    checkBringScore(listOf(record, "UserTakeScore"));

    if (const auto dealer = DZRules::chair(integer(record, "DUser", -1))) {
        // The second argument is the dealer's place counted from the user's chair: dealer 5 and
        // own chair 3 give 2. Adding kChairs keeps the remainder from going negative when the
        // dealer has the lower number, and a watcher without a chair counts from chair 0.
        if (const auto& seat = allPlayer[static_cast<std::size_t>(*dealer)])
            seat->isDuser(true, (*dealer - std::max(0, c) + DZRules::kChairs) % DZRules::kChairs);
    }

    // The user's call amount by blind, kept in the model's latest hand record for the controls.
    std::int64_t myCall = 2 * session().HCBaseBet.value_or(0);
    std::string autoTitle;
    // The test for c >= 0 matters because both the chair of a watcher and a missing blind read as
    // -1 and would match. The big blind owes nothing and may check, the small blind owes
    // AddLessScore, and the others owe twice the base bet, 200 at a base bet of 100.
    if (c >= 0 && c == integer(record, "BigBlindUser", -1)) {
        myCall = 0;
        autoTitle = text("lookcard");
    } else if (c >= 0 && c == integer(record, "SmallBlindUser", -1)) {
        myCall = addLess;
        autoTitle = callTitle(myCall);
    } else {
        autoTitle = callTitle(myCall);
    }
    setAutoLookCardFllowTitle(autoTitle);
    if (const auto& latest = table().previous2AddScoreData[1]) (*latest)["AddLessScore"] = myCall;
}

// Moves the light and the countdown to a seat and tells whether it is the user's own. A null seat
// changes nothing and gives false.
bool DZGameView::turnOtherPlayer(const MPlayerPtr& seat) {
    if (!seat) return false;
    if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(seat->imgState))
        image->loadTexture(actionPicture(5));
    DZEffect& effect = DZEffect::instance();
    effect.trunLightRota(ImgTrunLight, seat);
    // Must run before progessCircle: it stops the running countdown and would stop the new one
    // too.
    cleanAllPlayerCircle();
    effect.progessCircle(seat);
    if (seat == me) {
        play("on turn");
        return true;
    }
    return false;
}

void DZGameView::cleanAllPlayerCircle() {
    DZEffect::instance().progessCircleStop();
    for (int i = 0; i < maxUser; ++i)
        cleanOnePlayer(i, false);
}

// Draws one finished action: pools and chips first, then the controls for whoever is next, and
// last the actor's chips and state picture. The model has already stored the record when this
// runs.
void DZGameView::addScoreBack(const DZTableState::HandRecord& action) {
    if (!action) return;
    const Json& record = *action;
    if (controls) {
        // An open raise panel still has the limits from before this action, so it closes first.
        controls->hideRaisePanel();
        controls->raisePanel({.firstAdd = false});
    }
    // Comes early because the raise panel below is given BottomPoolScore, which this call brings
    // up to date.
    poolInfo(record);
    const std::int64_t actor = integer(record, "BetScoreUser", -1);
    // A check puts in no chips, so nothing is added to the seat's bet.
    if (const std::int64_t count = integer(record, "BetScoreCount"); count > 0) addSeatBet(seatOf(actor), count);
    if (GameHandCardBack) {
        const auto allIn = DZRules::perChairFlags(listOf(record, "ShowHand"));
        // operator[] creates the entry as null if the record has none; the next step turns that
        // into a list.
        Json& status = (*GameHandCardBack)["PlayStatus"];
        // The list is then filled up with false to the number of chairs, so that status[i] exists
        // for each all-in flag.
        if (!status.is_array()) status = Json::array();
        while (status.size() < allIn.size()) status.push_back(false);
        for (std::size_t i = 0; i < allIn.size(); ++i) {
            // A player who is all-in has no more decisions in this hand, so the chair no longer
            // counts as playing.
            if (allIn[i]) status[i] = false;
        }
    }
    DZEffect::instance().progessCircleStop();

    const int c = myChair();
    // What follows needs a user with a chair and a player record; for a watcher the pools, chips
    // and flags above are all that changes. The chair is tested first because -1 must not be used
    // as an index.
    if (c < 0 || table().playUserList[static_cast<std::size_t>(c)].is_null()) return;
    canLookCard = false;
    isMustAllIN = false;
    const std::int64_t current = integer(record, "CurrentUser", DZRules::kChairs);
    const std::int64_t addLess = integer(record, "AddLessScore");
    const std::int64_t betMax = integer(record, "BetMaxScore");
    if (current < DZRules::kChairs) {
        // Sorts the next call: 0 can be checked, 300 against a maximum of 300 forces all-in, and
        // 200 against 300 is an ordinary call that leaves both flags false.
        if (addLess < 1) {
            canLookCard = true;
        } else if (addLess >= betMax) {
            isMustAllIN = true;
        }
        // A 150/104 before any hand message of the visit has nothing to compare with.
        const auto& previous = table().previous2AddScoreData[0];
        // A changed call amount, say 600 after 200, reaches the automatic toggles before
        // trunAround may act on them.
        if (previous && integer(*previous, "AddLessScore") != addLess && controls) controls->btnAutoClick(4);
        // True means an automatic choice has already answered for the user, so no buttons or
        // titles are set up for this turn.
        const bool acted = controls ? controls->trunAround() : false;
        if (!acted) {
            const std::string title = canLookCard ? text("lookcard") : callTitle(addLess);
            // A current user of -1 is treated as the user's own turn, here and in
            // refreshPublicCard.
            if (current == -1 || current == c) {
                if (isMustAllIN) {
                    if (controls) controls->mustAllIn();
                } else {
                    setFollowTitle(title);
                }
                if (controls)
                    controls->raisePanel({.realValueMax = betMax,
                                          .realValueMin = integer(record, "BetMinScore"),
                                          .poolValue = BottomPoolScore,
                                          .realValue = 0,
                                          .AddLessScore = addLess});
            } else {
                // While someone else is on turn, the title goes to the automatic button, so the
                // user sees what the choice would cost.
                setAutoLookCardFllowTitle(title);
            }
        }
        turnOtherPlayer(seatOf(current));
    }
    play(actor == c && isMustAllIN ? "allin" : "raisecall");
    const auto statuses = DZRules::perChair(listOf(record, "BetStatus"));
    if (const auto who = DZRules::chair(actor); who && statuses[static_cast<std::size_t>(*who)] != 0) {
        // In this message UserTakeScore is a single number, the actor's remaining chips, whereas
        // the deal and the showdown pass a field of that name to checkBringScore. The seat record,
        // reportedChips and the label take the same value so that they agree.
        const std::int64_t chips = integer(record, "UserTakeScore");
        Json& seatRecord = inRoomData[static_cast<std::size_t>(*who)];
        if (seatRecord.is_object()) seatRecord["takeScore"] = chips;
        reportedChips[static_cast<std::size_t>(*who)] = chips;
        setOnePlayerTxtScore(allPlayer[static_cast<std::size_t>(*who)], chips);
        getStatus(listOf(record, "BetStatus"), *who);
    }
}

// Turns a chair's BetStatus into picture and sound: 1 all-in, 2 check, 3 call, 4 raise. A check
// has a knock instead of a voice, and other codes leave the seat as it is.
void DZGameView::getStatus(const Json& statusList, int chair) {
    const MPlayerPtr seat = seatOf(chair);
    if (!seat) return;
    const std::int64_t code = DZRules::perChair(statusList)[static_cast<std::size_t>(chair)];
    switch (code) {
        case 1: showState(seat, actionPicture(6)); voice("allin"); break;
        case 2: showState(seat, actionPicture(2)); play("dongdong"); break;
        case 3: showState(seat, actionPicture(4)); voice("call"); break;
        case 4: showState(seat, actionPicture(3)); voice("raise"); break;
        default: break;
    }
}

// Updates only the pools the message mentions; an absent key keeps the last known amount, so
// messages of different kinds can share this method.
void DZGameView::poolInfo(const Json& message) {
    if (message.contains("BottomPoolScore")) BottomPoolScore = integer(message, "BottomPoolScore");
    if (message.contains("MainPoolScore")) MainPoolScore = integer(message, "MainPoolScore");
    const engine::NodePtr pot = node("DZ_txtPool");
    const engine::NodePtr main = node("DZ_txtPool1");
    if (pot) {
        pot->setVisible(BottomPoolScore > 0);
        writeText(pot, text("bottomPool") + ":" + amountText(BottomPoolScore));
    }
    if (main) main->setVisible(MainPoolScore > 0);
    if (main && MainPoolScore > 0)
        DZEffect::addScoreEffect(main, std::nullopt, MainPoolScore, text("mainPool") + ":");
    if (message.contains("SidePoolScore")) {
        const auto sides = DZRules::sidePools(listOf(message, "SidePoolScore"));
        for (std::size_t i = 0; i < DZRules::kSidePools; ++i) {
            const engine::NodePtr label = node("txtSide" + std::to_string(i));
            if (!label) continue;
            // With two side pools the labels txtSide0 and txtSide1 are shown and the later ones
            // hidden. A message without SidePoolScore leaves all of them untouched.
            label->setVisible(i < sides.size());
            if (i < sides.size()) DZEffect::addScoreEffect(label, std::nullopt, sides[i]);
        }
    }
}

// Opens a new betting round. The board is rebuilt from the whole list in the message rather than
// extended, so it comes out right even if an earlier board message was not drawn.
void DZGameView::refreshPublicCard(const Json& board) {
    play("collect");
    poolInfo(board);
    // The bets of the finished round are now part of the pools, so the chips in front of the seats
    // go.
    clearAllPlayerAddScore();
    if (controls) controls->raisePanel({.hasPucliCard = true, .firstAdd = false});
    // Starts at 2 to leave the user's hole cards in slots 0 and 1 alone.
    for (std::size_t i = 2; i < currCard.size(); ++i) {
        if (currCard[i]) currCard[i]->removeFromParent();
        currCard[i] = nullptr;
    }
    if (pubCard) pubCard->removeAllChildren();
    const std::vector<int> cards = DZRules::boardCards(listOf(board, "PublicCardData"));
    DZEffect& effect = DZEffect::instance();
    for (std::size_t k = 0; k < cards.size() && k < 5; ++k) {
        engine::SpritePtr face = effect.packetCard(cards[k]);
        // Stops at the first card without a picture, so the board slots fill from the left without
        // gaps.
        if (!face) break;
        if (pubCard) pubCard->addChild(face);
        currCard[2 + k] = face;
    }
    // The effect gets all slots, hole cards included, and slots without a card are null.
    DZEffect::publicCardEffect(std::vector<engine::NodePtr>(currCard.begin(), currCard.end()), pubCard);
    // Five cards or more are the river, four the turn, and fewer the flop, which shares its sound
    // with the deal.
    play(cards.size() >= 5 ? "fapai-hepai" : cards.size() == 4 ? "fapai-zhuanpa" : "fapai-shoupai");

    const std::int64_t current = integer(board, "CurrentUser", DZRules::kChairs);
    const int c = myChair();
    // Panel status 1 is the user's turn, 2 waiting for another player, and 0 no action: the user
    // is not playing or nobody is on turn.
    if (myChairPlays() && current < DZRules::kChairs) {
        turnOtherPlayer(seatOf(current));
        if (current == c || current == -1) {
            controlPanelStatus(1);
            // Nobody has bet yet in the new round, so the amount to call starts at 0.
            if (controls)
                controls->raisePanel({.realValueMax = integer(board, "BetMaxScore"),
                                      .realValueMin = integer(board, "BetMinScore"),
                                      .realValue = 0,
                                      .AddLessScore = 0});
        } else {
            controlPanelStatus(2);
        }
    } else {
        controlPanelStatus(0);
    }
    // The board message has no hole cards, so they come from the record kept at the deal. Without
    // such a record both read as 0 and the hand type text is emptied below.
    const auto hand = GameHandCardBack ? DZRules::firstOf(listOf(*GameHandCardBack, "HandCardData"), 2)
                                       : std::vector<std::int64_t>{0, 0};
    if (hand[0] > 0) {
        setCardType({static_cast<int>(hand[0]), static_cast<int>(hand[1])}, cards);
    } else {
        writeText(cardTypeText, "");
    }
}

// Names the best hand from the hole cards and whatever board there is, which is empty at the deal.
// If maxCard finds no answer, type 0 is used.
void DZGameView::setCardType(const std::vector<int>& hand, const std::vector<int>& board) {
    const std::optional<std::string> answer = DZCardType::maxCard(hand, board);
    const int type = answer ? DZCardType::typeOf(*answer) : 0;
    writeText(cardTypeText, DZCardType::getCardTypeName(type).name);
}

void DZGameView::userGiveUpBack(const Json& fold) {
    const std::int64_t chair = integer(fold, "GiveupUser", -1);
    const MPlayerPtr seat = seatOf(chair);
    // This test also protects the index below: a chair that has no seat ends here, before the
    // number becomes unsigned.
    if (!seat) return;
    showState(seat, actionPicture(1));
    seat->setOpacity(kDimmed);
    const auto c = static_cast<std::size_t>(chair);
    if (GameHandCardBack) {
        Json& status = (*GameHandCardBack)["PlayStatus"];
        // Changes the record kept at the deal, so later reads see the chair as out of the hand.
        if (status.is_array() && c < status.size()) status[c] = false;
    }
    Json& record = inRoomData[c];
    // Score holds what is left outside the table stake: a UserScore of 5000 with 2000 taken to the
    // table gives 3000.
    if (record.is_object()) record["Score"] = integer(fold, "UserScore") - integer(record, "takeScore");
    DZEffect::instance().progessCircleStop();
    if (chair == myChair()) {
        isPlayNow = false;
        controlPanelStatus(0);
        const std::int64_t score = integer(record, "Score");
        // The user cannot take more to the table than the score that remains, so the upper limit
        // may only go down here.
        maxTake = std::min(maxTake, score);
        setText("DZ_txtUserScore", amountText(score));
        setText("DZ_txtStatus", text("waitGameEnd"));
        if (auto status = node("DZ_txtStatus")) status->setVisible(true);
        setBackView(std::nullopt);
    }
    play("fold");
}

// Shows a tip flying from the seat to the dealer's picture and books it with the same subtraction
// as a fold.
void DZGameView::gameReward(const Json& tip) {
    const std::int64_t chair = integer(tip, "ChairID", -1);
    const MPlayerPtr seat = seatOf(chair);
    if (!seat) return;
    DZEffect::instance().getScoreEffect(getResourceNode(), seat, node("DZ_imgGirl"));
    Json& record = inRoomData[static_cast<std::size_t>(chair)];
    if (record.is_object()) record["Score"] = integer(tip, "UserScore") - integer(record, "takeScore");
    if (chair == myChair()) {
        const std::int64_t score = integer(record, "Score");
        maxTake = std::min(maxTake, score);
        // A lower limit above the new upper one would leave no valid range: 2000 against 1500 goes
        // back to 0.
        if (minTake < 0 || minTake > maxTake) minTake = 0;
        setText("DZ_txtUserScore", amountText(score));
    }
}

// Plays the showdown in order: stop the turn and the controls, settle pools and scores, mark the
// winners, lift the user's best cards, then show the other hands. The table stays like this until
// victoryShowEnd.
void DZGameView::gameEnd(const Json& showdown) {
    setBackView(std::nullopt);
    DZEffect& effect = DZEffect::instance();
    effect.progessCircleStop();
    controlPanelStatus(0);
    // Clears the automatic toggles, so that a choice made in this hand does not act in the next.
    if (controls) controls->btnAutoClick(0);
    if (ImgTrunLight) ImgTrunLight->setVisible(false);
    isPlayNow = false;
    poolInfo(showdown);

    const int c = myChair();
    const auto scores = DZRules::perChair(listOf(showdown, "UserScore"));
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (inRoomData[i].is_object()) inRoomData[i]["Score"] = scores[i];
    }
    // The session's score follows the result, since code outside the table reads the user from
    // there.
    if (c >= 0 && session().HCUserInfo.is_object())
        session().HCUserInfo["Score"] = scores[static_cast<std::size_t>(c)];
    const std::int64_t coins = c >= 0 ? scores[static_cast<std::size_t>(c)] : 0;
    // Relief is asked for below two fifths of the base bet: at a base bet of 100 the limit is 40,
    // so 39 coins ask and 40 do not. An unknown base bet gives a limit of 0, which a score of zero
    // or more does not fall below.
    if (2 * session().HCBaseBet.value_or(0) / 5 > coins) {
        if (auto m = model()) m->sendGameMsg(CommonMsgDefine::CallReplyCharityInfo_151_16);
    }

    const int winnerType = static_cast<int>(integer(showdown, "WinnerType"));
    bool iWon = false;
    // The winners are a list under MainPool, and each entry again has its own ChairID.
    const Json& winners = listOf(HCFields::field(showdown, "MainPool"), "ChairID");
    if (winners.is_array()) {
        for (const Json& entry : winners) {
            const auto chair = DZRules::chair(HCFields::integerOf<std::int64_t>(entry, "ChairID", -1));
            if (!chair) continue;
            const MPlayerPtr& seat = allPlayer[static_cast<std::size_t>(*chair)];
            if (!seat) continue;
            if (*chair == c) iWon = true;
            seat->isVectory(true);
            if (seat->vectoryAnimation) {
                seat->vectoryAnimation->setTimeSpeed(0.2f);
                seat->vectoryAnimation->gotoFrameAndPlay(0, 22, true);
            }
            effect.getScoreEffect(getResourceNode(), node("DZ_txtPool"), seat);
            // Type 0 has no hand to show, so the user id appears instead. The test for 1 to 10
            // keeps handTypePicture within the pictures it can name.
            if (winnerType == 0) {
                setOnePlayerTextName(seat, HCFields::shown(inRoomData[static_cast<std::size_t>(*chair)], "UserID"));
            } else if (winnerType >= 1 && winnerType <= 10) {
                if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(seat->imgState))
                    image->loadTexture(handTypePicture(winnerType));
                if (seat->txtName) seat->txtName->setVisible(false);
            }
        }
    }
    if (iWon) play("shengli-addchip");
    if (winnerType > 4) play("teshupaixing");
    const DZCardType::TypeName named = DZCardType::getCardTypeName(winnerType);
    // Not every hand type has a banner; without one no animation runs.
    if (named.banner)
        services().HCUtilsView().runAnimationFun(node("DZ_WinShow"), "DZ.Source.Effect.dzpk_" + *named.banner,
                                                 {250, 100}, 20, false);
    if (iWon) writeText(cardTypeText, named.name);
    checkBringScore(listOf(showdown, "UserTakeScore"));

    // The user's best five lifted.
    const Json& last = listOf(showdown, "LastCards");
    // A first hole card in currCard tells that the user was dealt in; a watcher has nothing to
    // lift.
    if (c >= 0 && last.is_array() && !last.empty() && currCard[0]) {
        const auto best = DZRules::firstOf(last, DZRules::kLastCards);
        for (int k = 0; k < 5; ++k) {
            // LastCards is one flat list with five places per chair, so chair 2 reads entries 10
            // to 14.
            const std::int64_t card = best[static_cast<std::size_t>(5 * c + k)];
            for (const auto& face : currCard) {
                if (!face) continue;
                const auto it = face->userData().find(DZEffect::kCardNum);
                // The pointer form of any_cast gives null for a value of another type instead of
                // throwing, so such a sprite is simply passed over.
                const int* num = it == face->userData().end() ? nullptr : std::any_cast<int>(&it->second);
                // A 0 is an empty place and must not match a sprite. The loop ends at the first
                // match, so each listed card lifts one sprite by 10.
                if (num && *num == card && card != 0) {
                    face->setPositionY(face->positionY() + 10);
                    break;
                }
            }
        }
    }
    // The shown hands.
    const auto shownCards = DZRules::firstOf(listOf(showdown, "HandCardData"), DZRules::kShownCards);
    for (int i = 0; i < maxUser; ++i) {
        // Two places per chair: chair 3 has entries 6 and 7. A first card of 0 or less means that
        // this hand is not shown.
        const std::int64_t one = shownCards[static_cast<std::size_t>(2 * i)];
        if (one <= 0) continue;
        // The user's own cards already lie open in circleCard, so only the sound is played.
        if (i == c) {
            play("jiesuan");
            continue;
        }
        const MPlayerPtr& seat = allPlayer[static_cast<std::size_t>(i)];
        if (!seat || !seat->handCard) continue;
        const std::int64_t two = shownCards[static_cast<std::size_t>(2 * i + 1)];
        const engine::Vec2 places[2] = {{-27, -3}, {2, -3}};
        const std::int64_t bytes[2] = {one, two};
        for (int k = 0; k < 2; ++k) {
            const std::string name = "tempCard" + std::to_string(k + 1);
            // Removing the old card of that name first keeps a second showdown from stacking cards
            // on the seat.
            seat->handCard->removeChildByName(name);
            engine::SpritePtr face = effect.packetCard(static_cast<int>(bytes[k]), true);
            if (!face) continue;
            face->setAnchorPoint({0, 0});
            seat->handCard->addChild(face, 0, name);
            DZEffect::headCardEffect(face, places[k]);
        }
    }
}

// Ends the showdown: the table is cleaned before the server is told that the user is ready, so the
// next deal starts on an empty table. The other players' open cards are removed here, as the round
// clean-up does not touch handCard.
void DZGameView::victoryShowEnd() {
    cleanMeEverRound();
    if (auto m = model()) m->gameReadly();
    for (const auto& seat : allPlayer) {
        if (!seat || !seat->handCard) continue;
        seat->handCard->removeChildByName("tempCard1");
        seat->handCard->removeChildByName("tempCard2");
    }
}

// Brings the user's side back to its state between hands and then cleans the other seats, the bets
// and the board. The flags go too, because canLookCard and isMustAllIN describe a call that is
// over.
void DZGameView::cleanMeEverRound() {
    if (circleCard) {
        circleCard->removeChildByName("tempCard1");
        circleCard->removeChildByName("tempCard2");
        circleCard->setVisible(false);
    }
    if (me) {
        me->isDuser(false);
        if (me->imgState) me->imgState->setVisible(false);
    }
    writeText(cardTypeText, "");
    if (controls) controls->btnAutoClick(0);
    isMustAllIN = false;
    canLookCard = false;
    cleanAllPlayerEverRound();
    clearAllPlayerAddScore();
    // Only the board slots are emptied. The hole card sprites left the screen above, and their
    // slots are reset by the next deal.
    for (std::size_t i = 2; i < currCard.size(); ++i) {
        if (currCard[i]) currCard[i]->removeFromParent();
        currCard[i] = nullptr;
    }
    if (pubCard) pubCard->removeAllChildren();
    if (auto raise = node("DZ_btnAddScore")) raise->setVisible(true);
}

void DZGameView::cleanAllPlayerEverRound() {
    for (std::size_t i = 0; i < allPlayer.size(); ++i) {
        const MPlayerPtr& seat = allPlayer[i];
        if (!seat) continue;
        seat->isDuser(false);
        seat->isVectory(false);
        if (seat->imgState) seat->imgState->setVisible(false);
        // Writes the user id over a blind label. A seat without a record keeps its text.
        if (inRoomData[i].is_object()) setOnePlayerTextName(seat, HCFields::shown(inRoomData[i], "UserID"));
    }
    cleanSideInfo();
}

void DZGameView::cleanSideInfo() {
    // Every pool label empties its chips too, so each hand starts clean.
    auto empty = [](const engine::NodePtr& label) {
        if (!label) return;
        label->setVisible(false);
        // The stored amount and number list go together with the chips, so the data on the node
        // does not speak of chips that are no longer there.
        if (auto chips = label->getChildByName("addScore")) {
            chips->removeAllChildren();
            chips->userData().erase(DZEffect::kChipValue);
            chips->userData().erase(DZEffect::kNumList);
        }
        writeText(label->getChildByName("txtAddScore"), "");
    };
    for (std::size_t i = 0; i < DZRules::kSidePools; ++i)
        empty(node("txtSide" + std::to_string(i)));
    empty(node("DZ_txtPool1"));
    // The bottom pool is a plain text without chips, and poolInfo rewrites it before showing it,
    // so hiding is enough.
    if (auto pot = node("DZ_txtPool")) pot->setVisible(false);
    BottomPoolScore = 0;
    MainPoolScore = 0;
}

// Besides the bets this also takes back each seat's disconnect mark and stops the countdown, so a
// caller that wants a countdown must start it afterwards, as refreshPublicCard does.
void DZGameView::clearAllPlayerAddScore() {
    DZEffect::instance().progessCircleStop();
    for (const auto& seat : allPlayer) {
        clearOnePlayerAddScore(seat);
        playerDisconnect(seat, false);
    }
}

void DZGameView::clearOnePlayerAddScore(const MPlayerPtr& seat) {
    if (!seat || !seat->addScore) return;
    const engine::NodePtr& spot = seat->addScore;
    if (auto chips = spot->getChildByName("addScore")) {
        chips->removeAllChildren();
        // Transparent itself; chips stacked on it later do not inherit it.
        chips->setCascadeOpacityEnabled(false);
        chips->setOpacity(0);
        // The explicit type matters: the value sits in a std::any, and reading it as a 64-bit
        // number fails if a plain int was stored.
        chips->userData()[DZEffect::kChipValue] = std::int64_t{0};
        chips->userData().erase(DZEffect::kNumList);
    }
    writeText(spot->getChildByName("txtAddScore"), "");
    if (auto bg = spot->getChildByName("bg")) bg->setVisible(false);
}
