/*
 * Plays the server's part of the table inside the program. Requests enter at `sendGameMsg`, which
 * moves the game on and queues the answers; after a short wait these reach the listeners
 * registered for their entries. Calling and playing both turn on `waitPlayerID`, the seat whose
 * move is awaited, or "Null" when none is. Robots move within the same chain of calls, until the
 * user is to act or the game ends, so the hands and the turn kept here can be several moves ahead
 * of what the listeners have been told.
 */
#include "app/games/ddz/types/DDZOfflineModel.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/core/HCRandom.h"
#include "app/games/ddz/proto/DDZMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/base/Log.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr double kReplyDelay = 0.2;
// The seat names double as user ids. The deal fills its places in this order.
const std::array<const char*, 3> kSeats{"User", "Left", "Right"};

// For the log only: "304_102" for `OUT_POKER`, or the entry's name when it has no command pair.
std::string pairName(const MessageEntry& entry) {
    if (!entry.hasPair()) return entry.name;
    return std::to_string(*entry.mainCommand) + "_" + std::to_string(*entry.subCommand);
}

Json seatRecord(const char* seat, int chair, const char* nickname, int gender, int status) {
    return {{"userid", seat},  {"chairid", chair},     {"nickname", nickname}, {"gender", gender},
            {"score", "5000"}, {"userstatus", status}, {"faceid", 0}};
}

Json listOf(const std::vector<int>& cards) {
    Json list = Json::array();
    for (int n : cards)
        list.push_back(n);
    return list;
}

// Takes out one match for each listed card; a card that is not in the hand is passed over.
void takeOut(std::vector<int>& hand, const std::vector<int>& cards) {
    for (int card : cards) {
        const auto found = std::find(hand.begin(), hand.end(), card);
        if (found != hand.end()) hand.erase(found);
    }
}

}  // namespace

const ModelClass& DDZOfflineModel::modelClass() {
    static const ModelClass cls = ModelClass::declare<DDZOfflineModel, DDZModel>("DDZOfflineModel");
    return cls;
}

HC_REGISTER_MODEL("app.games.ddz.types.DDZOfflineModel", DDZOfflineModel);

std::optional<std::uint32_t> DDZOfflineModel::dealSeed() {
    const char* set = std::getenv(kSeedSetting);
    if (!set || !*set) return std::nullopt;
    const std::string text = set;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `from_chars` stops at the first character that does not fit, so the end is checked too:
    // "12x" is refused, as are "-1" and " 5". 4294967296 overflows and gives an error.
    if (error != std::errc() || end != text.data() + text.size()) {
        HC_LOG(Warn) << "landlord: " << kSeedSetting << " is no whole number from 0 to 4294967295; not used";
        return std::nullopt;
    }
    return value;
}

void DDZOfflineModel::loadGameConfig() {
    if (const auto seed = dealSeed()) {
        HC_LOG(Info) << "landlord: the offline deals are seeded with " << *seed;
        HCRandom::seed(*seed);
    }
    gameInfo().configGrabLandlord = true;
    // Besides emptying the hands, this creates the three entries. `handleOut` and `handlePass`
    // test for them to tell a seat from "Null".
    for (const char* seat : kSeats)
        offlinePokers[seat].clear();
    offlinePrompt["Left"] = DDZPrompt();
    offlinePrompt["Right"] = DDZPrompt();
    DDZModel::loadGameConfig();
}

void DDZOfflineModel::sendLoginMsg() {
    // The offline login is this one ready message; `sendGameMsg` answers it with the three seats
    // and the table's settings.
    sendGameMsg(GameMsgDefine::ServerMessagePlayerReady_151_4, Json(DDZMsgBody::empty()));
}

bool DDZOfflineModel::playerIsUser(const Json& record) const {
    return HCFields::text(record, "userid") == "User";
}

DDZPlayer* DDZOfflineModel::playerByChairID(const Json& chair) {
    // The messages made here name a player by id ("Left") where a chair might be expected, so the
    // lookup goes by id.
    return state().playerByID(chair);
}

std::string DDZOfflineModel::randomPlayerID() {
    return kSeats[static_cast<std::size_t>(HCRandom::between(0, 2))];
}

// The turn runs User, Right, Left and back to User.
std::string DDZOfflineModel::nextPlayerID(const std::string& seat) {
    if (seat == "User") return "Right";
    if (seat == "Right") return "Left";
    return "User";
}

void DDZOfflineModel::updatePokers(const std::string& seat) {
    DDZPrompt::sortPokers(offlinePokers[seat]);
}

// --- replies

void DDZOfflineModel::offlineReceive(const MessageEntry& entry, Json record) {
    HC_LOG(Info) << "Message Receive: " << pairName(entry);
    // The model may be gone when the wait ends, so the callback holds it weakly. The entry is kept
    // as a bare pointer and must therefore outlive the wait, as the static entries do. All replies
    // wait equally long, so they arrive in order only if waits end in the order they began.
    std::weak_ptr<ModelBase> self = weak_from_this();
    const MessageEntry* key = &entry;
    services().HCUtilsCoroutine().wait(kReplyDelay, [self, key, record = std::move(record)](const std::any&) {
        if (auto model = std::dynamic_pointer_cast<DDZOfflineModel>(self.lock()))
            model->_offlineReceive(*key, record);
    });
}

void DDZOfflineModel::_offlineReceive(const MessageEntry& entry, const Json& record) {
    const NetCallbackEntry* listener = findNetListener(entry);
    // With no listener at the moment of delivery the reply is dropped; it is not kept for later.
    if (!listener || !listener->func) return;
    // A listener registered without parameters of its own gets a weak pointer to this model.
    const std::any params = listener->params.has_value() ? listener->params : std::any(weak_from_this());
    listener->func(params,
                   NetMessage::decoded(entry.mainCommand.value_or(0), entry.subCommand.value_or(0), record));
}

// --- requests

void DDZOfflineModel::sendGameMsg(const MessageEntry& entry, const Json& body) {
    HC_LOG(Info) << "Message SendTo Server: " << pairName(entry);
    // A string body is already JSON text and is used as it is; `dump` would wrap it in quotes a
    // second time and the parse below would yield a string instead of the fields.
    const std::string text = body.is_string() ? body.get<std::string>() : body.dump();
    Json request;
    try {
        request = Json::parse(text);
    } catch (const std::exception& error) {
        // Text that does not parse ends here: the game state is unchanged and no reply is sent.
        HC_LOG(Error) << "Socket decode error: " << error.what();
        return;
    }
    // The entries are told apart by address, so a copy of one would match no branch.
    if (&entry == &GameMsgDefine::ServerMessagePlayerReady_151_4) {
        // The chairs 0, 1 and 2 are Left, User and Right, the order in which `GAME_OVER` lists its
        // scores and hands.
        offlineReceive(DDZMsgDefine::PLAYER_COME, seatRecord("User", 1, "Player", 1, 2));
        offlineReceive(DDZMsgDefine::PLAYER_COME, seatRecord("Left", 0, "LeftRobot", 0, 3));
        offlineReceive(DDZMsgDefine::PLAYER_COME, seatRecord("Right", 2, "RightRobot", 1, 3));
        offlineReceive(DDZMsgDefine::CHECKIN, {{"cellscore", "1"},
                                               {"ratio", 1},
                                               {"autoready", false},
                                               {"cost", 0},
                                               {"top", 0},
                                               {"timecallscore", 15},
                                               {"timeheadoutcard", 15},
                                               {"timeoutcard", 15},
                                               {"timestartgame", 15}});
    } else if (&entry == &DDZMsgDefine::PLAYER_READY) {
        newDeal();
    } else if (&entry == &DDZMsgDefine::CALL_SCORE) {
        handleCall(HCFields::integer<int>(request, "usercallscore"));
    } else if (&entry == &DDZMsgDefine::OUT_POKER) {
        std::vector<int> cards;
        for (const Json& n : HCFields::list(request, "carddata"))
            cards.push_back(HCFields::integerOf<int>(n, "carddata", -1));
        handleOut(std::move(cards));
    } else if (&entry == &DDZMsgDefine::PASS_POKER) {
        handlePass();
    }
}

// Starts a round from nothing: clears the last one, draws the first caller, deals, then announces
// the cards before the caller. `handleCall` comes back here when nobody wants to be landlord.
void DDZOfflineModel::newDeal() {
    landlordPlayerID.clear();
    pokersLandlord.clear();
    lastPlayerID.clear();
    grabTimes = 0;
    grabScore = 0;
    waitPlayerID = randomPlayerID();
    for (const char* seat : kSeats)
        offlinePokers[seat].clear();
    // Each card goes to one of the places still open, the three hands and the bottom, with a chance in
    // proportion to the room left there: every split of the deck is as likely as any other. (Drawing a
    // seat and giving the bottom only what a full hand refuses would fill the bottom from the last cards,
    // nearly always spades and jokers.)
    for (int card = 0; card < 54; ++card) {
        // The cards still to deal, 54 - `card`, are exactly as many as the open places, so each
        // value of `slot` is one place. For card 0, slot 20 passes the User's 17 places and
        // becomes 3, which is Left's; slots 51 to 53 pass all three hands and mean the bottom. A
        // full hand has room 0 and can take nothing.
        int slot = HCRandom::between(0, 53 - card);
        bool placed = false;
        for (const char* seat : kSeats) {
            std::vector<int>& hand = offlinePokers[seat];
            const int room = 17 - static_cast<int>(hand.size());
            if (slot < room) {
                hand.push_back(card);
                placed = true;
                break;
            }
            slot -= room;
        }
        if (!placed) pokersLandlord.push_back(card);
    }
    offlineReceive(DDZMsgDefine::DEAL, {{"carddata", listOf(offlinePokers["User"])}});
    offlineReceive(DDZMsgDefine::START_CALL, {{"uid", waitPlayerID}});
    // The robot calls at once; for the user the round rests until a `CALL_SCORE` request arrives.
    if (isRobot(waitPlayerID)) robotCall();
}

void DDZOfflineModel::robotCall() {
    handleCall(HCRandom::between(0, 1));
}

// Handles one call by the awaited seat. The last seat to call 1 is the candidate for landlord, and
// calling ends when the turn would come back to the candidate or after four calls. If User calls 1
// and Right and Left call 0, it ends after three, since User is next. If all three call 1, Left is
// the candidate and User gets a fourth and last call.
void DDZOfflineModel::handleCall(int score) {
    const std::string caller = waitPlayerID;
    const std::string next = nextPlayerID(caller);
    grabTimes += 1;
    grabScore += score;
    if (score == 1) landlordPlayerID = caller;
    const bool over = landlordPlayerID == next || grabTimes >= 4;
    if (over) {
        // No seat is awaited now, and the reply below carries "Null" as the current user.
        waitPlayerID = "Null";
        grabTimes = 4;
    } else {
        waitPlayerID = next;
    }
    offlineReceive(DDZMsgDefine::CALL_SCORE, {{"callscoreuser", caller},
                                              {"currentuser", waitPlayerID},
                                              {"currentscore", grabScore},
                                              {"usercallscore", score}});
    // Four calls without a 1: the last call is still reported, then the cards are dealt anew.
    if (over && landlordPlayerID.empty()) {
        newDeal();
        return;
    }
    if (over) {
        waitPlayerID = landlordPlayerID;
        std::vector<int>& landlordHand = offlinePokers[landlordPlayerID];
        // The bottom cards must join the hand before the robots' hands are sorted and given to
        // their prompts, or a robot landlord would plan with 17 cards instead of 20.
        landlordHand.insert(landlordHand.end(), pokersLandlord.begin(), pokersLandlord.end());
        for (const char* robot : {"Left", "Right"}) {
            updatePokers(robot);
            offlinePrompt[robot].init(offlinePokers[robot]);
        }
        std::vector<int> bottom = pokersLandlord;
        // Queued before the open hands and before a robot landlord's first play, so the listeners
        // hear who is landlord first.
        offlineReceive(
            DDZMsgDefine::START_GAME,
            {{"currentuser", landlordPlayerID}, {"currentscore", grabScore}, {"carddata", listOf(bottom)}});
        for (const char* robot : {"Left", "Right"})
            offlineReceive(DDZMsgDefine::SHOWDOWN, {{"uid", robot}, {"card", listOf(offlinePokers[robot])}});
        if (isRobot(landlordPlayerID)) robotLead(landlordPlayerID);
        return;
    }
    if (isRobot(next)) robotCall();
}

void DDZOfflineModel::handleOut(std::vector<int> cards) {
    const std::string player = waitPlayerID;
    // The cards are played for the awaited seat, whoever that is. After the end of a game this is
    // "Null", which has no hand, and the play is ignored.
    if (!offlinePokers.contains(player)) return;
    waitPlayerID = nextPlayerID(player);
    lastPlayerID = player;
    std::vector<int>& hand = offlinePokers[player];
    takeOut(hand, cards);
    if (isRobot(player)) updatePokers(player);
    // An empty hand ends the game, so the reply names "Null" in place of a next player.
    const bool out = hand.empty();
    offlineReceive(DDZMsgDefine::OUT_POKER, {{"outcarduser", player},
                                             {"currentuser", out ? std::string("Null") : waitPlayerID},
                                             {"carddata", listOf(cards)}});
    if (out) {
        // The user also wins when the other farmer goes out: with Left as landlord, Right's last
        // card counts for the user and Left's does not. With the user as landlord only the user's
        // own last card does.
        const bool userWins = player == "User" || (player != landlordPlayerID && landlordPlayerID != "User");
        waitPlayerID = "Null";
        offlineReceive(
            DDZMsgDefine::GAME_OVER,
            {{"gamescore", {0, userWins ? 1 : 0, 0}},
             // The user's cards left too: the hand row empties at the end, and they show at the seat.
             {"carddata",
              {listOf(offlinePokers["Left"]), listOf(offlinePokers["User"]), listOf(offlinePokers["Right"])}},
             {"task", Json::object()}});
        // Puts both robots back to the status 3 they arrived with; the user's status is not sent.
        for (const char* robot : {"Left", "Right"})
            offlineReceive(DDZMsgDefine::PLAYER_STATUS, {{"userid", robot}, {"userstatus", 3}});
        return;
    }
    // A copy of its own for `getPokersType`; the prompts below get the list as that call leaves
    // it.
    std::vector<int> played = cards;
    const DDZPokersType kind = DDZPrompt::getPokersType(played);
    // The robot's prompt must know the hand without the cards just played. The play itself is
    // loaded only for the other seats, as nobody answers their own.
    if (isRobot(player)) offlinePrompt[player].init(hand);
    for (const char* robot : {"Left", "Right"}) {
        if (player != robot) offlinePrompt[robot].loadPlayPoker(played, kind.type);
    }
    // From here robots call `handleOut` or `handlePass` in turn, each inside the last, until the
    // user is awaited or a hand is empty.
    if (isRobot(waitPlayerID)) robotFollow(waitPlayerID);
}

void DDZOfflineModel::handlePass() {
    const std::string passer = waitPlayerID;
    if (!offlinePokers.contains(passer)) return;
    waitPlayerID = nextPlayerID(passer);
    offlineReceive(DDZMsgDefine::PASS_POKER, {{"passcarduser", passer}, {"currentuser", waitPlayerID}});
    if (!isRobot(waitPlayerID)) return;
    // If the turn is back at the seat that played last, both others have passed and it leads
    // freely. Right plays, Left and User pass: Right leads. If User plays and Right passes, Left
    // still has to answer User's play.
    if (lastPlayerID != waitPlayerID) {
        robotFollow(waitPlayerID);
    } else {
        robotLead(waitPlayerID);
    }
}

void DDZOfflineModel::robotFollow(const std::string& robot) {
    // Answers the play `handleOut` loaded into this prompt; a pass in between leaves it loaded. An
    // empty answer means a pass.
    std::vector<int> answer = offlinePrompt[robot].tip();
    if (answer.empty()) {
        handlePass();
    } else {
        handleOut(std::move(answer));
    }
}

void DDZOfflineModel::robotLead(const std::string& robot) {
    handleOut(tipPlay(robot));
}

// Chooses a lead. A hand that forms one play goes out whole; otherwise the prompt is asked to beat
// made-up plays of one kind after another, and the first answer that is no bomb or rocket is led.
std::vector<int> DDZOfflineModel::tipPlay(const std::string& robot) {
    std::vector<int> hand = offlinePokers[robot];
    if (hand.empty()) return {};
    // Works on the local copy, so the robot's stored hand stays as it is.
    if (DDZPrompt::judgePokers(hand).ok) return hand;
    DDZPrompt& prompt = offlinePrompt[robot];
    prompt.init(offlinePokers[robot]);
    struct Virtual {
        int type;
        std::vector<int> cards;
    };
    // The made-up plays reach down to -1, below the dealt numbers 0 to 53, to be easy to beat. The
    // order sets the preference: runs of pairs and straights first, then triples with and without
    // extra cards, then a pair, and a single card last.
    const Virtual plays[] = {{DDZPromptType::PokerTypeStaight_Dui, {1, 1, 0, 0, -1, -1}},
                             {DDZPromptType::PokerTypeStaight, {3, 2, 1, 0, -1}},
                             {DDZPromptType::PokerTypeSan_Dui, {-1, -1, -1, 1, 1}},
                             {DDZPromptType::PokerTypeSan_Dan, {-1, -1, -1, 1}},
                             {DDZPromptType::PokerTypeSan, {-1, -1, -1}},
                             {DDZPromptType::PokerTypeDui, {-1, -1}},
                             {DDZPromptType::PokerTypeDan, {-1}}};
    std::vector<int> lowestBomb;
    for (const Virtual& play : plays) {
        prompt.loadPlayPoker(play.cards, play.type);
        std::vector<int> answer = prompt.tip();
        if (answer.empty()) continue;
        std::vector<int> shape = answer;
        const int type = DDZPrompt::getPokersType(shape).type;
        // An answer of the bomb stage is a bomb or the rocket: never led unless it is the whole hand.
        if (type == DDZPromptType::PokerTypeBomb || type == DDZPromptType::PokerTypeRocket) {
            // Only the first such answer is kept, and the search goes on: a bomb offered against
            // the straight does not stop a plain pair from being found later.
            if (lowestBomb.empty()) lowestBomb = answer;
            continue;
        }
        return answer;
    }
    // Only bombs left that are no hand together (three fours, say): the lowest bomb goes first.
    if (!lowestBomb.empty()) return lowestBomb;
    // Reached when no made-up play got an answer. The hand was found not empty at the top, so
    // there is a last card to lead.
    return {hand.back()};
}
