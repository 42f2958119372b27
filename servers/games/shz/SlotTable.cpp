/*
 * Runs the slot for seated players, turning each request into a drawn result, a journal movement
 * and a reply. A spin stakes and settles its bet, then stakes the win again as the seat's pending
 * win; a double-up or a Mary turn settles that pending win at its new amount and holds it back
 * anew. The seat's pendingRound and pendingWin are therefore changed together, and only after the
 * journal has accepted a settlement. Remaining Mary games live outside the seat, by user id, so
 * they outlast a visit. Results come from the queued knobs first and from the seeded generator
 * otherwise.
 */
#include "servers/games/shz/SlotTable.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "game_server_message.pb.h"
#include "servers/Router.h"
#include "servers/Tasks.h"
#include "shared_message_pairs.h"
#include "shz_message.pb.h"
#include "shz_message_pairs.h"

namespace servers {

using namespace msgpairs;

namespace {

namespace pb = shz::message;

// Stake slots of the journal: the spin's bet, and the win waiting to be paid.
constexpr int kBetArea = 0;
constexpr int kPendingArea = 1;

void sendTo(const GamePlayer& player, Pair pair, const google::protobuf::MessageLite& message) {
    std::string bytes;
    message.SerializeToString(&bytes);
    player.send(pair.first, pair.second, bytes);
}

// A refused spin is answered without symbols, which the client ignores.
void refuse(const GamePlayer& player) {
    sendTo(player, ShzMsgDefine::ServerMsgScene1Result_150_1, pb::ServerMsgScene1Result{});
}

}  // namespace

void SlotKnobs::queueBoard(const slot::Board& board) {
    std::lock_guard lock(mutex_);
    boards_.push_back(board);
}

// Takes the oldest queued board, or none when the queue is empty, which tells draw to use the
// generator. Look and removal share one lock, so two threads cannot take the same board.
std::optional<slot::Board> SlotKnobs::nextBoard() {
    std::lock_guard lock(mutex_);
    if (boards_.empty()) return std::nullopt;
    // Copied before pop_front, which destroys the element.
    const slot::Board board = boards_.front();
    boards_.pop_front();
    return board;
}

void SlotKnobs::queueDice(int left, int right) {
    std::lock_guard lock(mutex_);
    dice_.emplace_back(left, right);
}

std::optional<std::pair<int, int>> SlotKnobs::nextDice() {
    std::lock_guard lock(mutex_);
    if (dice_.empty()) return std::nullopt;
    const auto dice = dice_.front();
    dice_.pop_front();
    return dice;
}

void SlotKnobs::queueMaryTurn(const slot::MaryTurn& turn) {
    std::lock_guard lock(mutex_);
    mary_.push_back(turn);
}

std::optional<slot::MaryTurn> SlotKnobs::nextMaryTurn() {
    std::lock_guard lock(mutex_);
    if (mary_.empty()) return std::nullopt;
    const slot::MaryTurn turn = mary_.front();
    mary_.pop_front();
    return turn;
}

namespace {

// Numbers split by ',' each within [low, high], exactly `count` of them; none otherwise.
std::optional<std::vector<int>> numbersOf(const std::string& text, std::size_t count, int low, int high) {
    std::vector<int> numbers;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        int value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // The number has to fill its item completely, so "3x", " 3" and an empty item all fail,
        // and one bad item rejects the whole text.
        if (error != std::errc() || end != item.data() + item.size() || value < low || value > high) return std::nullopt;
        numbers.push_back(value);
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

}  // namespace

SlotSettings SlotSettings::fromEnvironment() {
    SlotSettings settings;
    const char* set = std::getenv("HALL_SLOT_BOARDS");
    const char* dice = std::getenv("HALL_SLOT_DICE");
    const char* mary = std::getenv("HALL_SLOT_MARY");
    const auto unset = [](const char* value) { return !value || !*value; };
    // Without any of the three variables knobs stays null, and the table's draws go straight to
    // the generator.
    if (unset(set) && unset(dice) && unset(mary)) return settings;
    settings.knobs = std::make_shared<SlotKnobs>();
    // A string stream cannot be built from a null pointer, so an unset variable is read as empty
    // text and yields no throws.
    std::stringstream throws(dice ? dice : "");
    std::string pair;
    while (std::getline(throws, pair, '/')) {
        // An empty piece, as between the slashes of "1,2//3,4", has no numbers and is skipped with
        // a warning like a malformed one.
        const auto numbers = numbersOf(pair, 2, 1, 6);
        if (!numbers) {
            HC_LOG(Warn) << "slot table: the throw \"" << pair << "\" of HALL_SLOT_DICE is skipped";
            continue;
        }
        settings.knobs->queueDice((*numbers)[0], (*numbers)[1]);
    }
    std::stringstream turns(mary ? mary : "");
    std::string turn;
    while (std::getline(turns, turn, '/')) {
        const auto numbers = numbersOf(turn, 5, 1, 10);
        if (!numbers) {
            HC_LOG(Warn) << "slot table: the Mary turn \"" << turn << "\" of HALL_SLOT_MARY is skipped";
            continue;
        }
        settings.knobs->queueMaryTurn({{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]}, (*numbers)[4]});
    }
    std::stringstream boards(set ? set : "");
    std::string text;
    while (std::getline(boards, text, '/')) {
        const auto numbers = numbersOf(text, slot::Board{}.size(), 1, 10);
        if (!numbers) {
            HC_LOG(Warn) << "slot table: the board \"" << text << "\" of HALL_SLOT_BOARDS is skipped";
            continue;
        }
        slot::Board board{};
        // numbersOf has already checked that there are exactly as many numbers as windows, so the
        // copy fills the board and cannot run past it.
        std::copy(numbers->begin(), numbers->end(), board.begin());
        settings.knobs->queueBoard(board);
    }
    return settings;
}

// The generator takes the first seed that is not 0: the slot's own, then the services', then a
// random one. It reads settings_, not the parameter, which has been moved from by then; this
// relies on settings_ being declared before random_.
SlotTable::SlotTable(GameServices& services, SlotSettings settings)
    : services_(services),
      settings_(std::move(settings)),
      journal_(services.store, "shz"),
      random_(settings_.seed != 0 ? settings_.seed : services.seed != 0 ? services.seed : std::random_device{}()) {}

// Seats the player with no pending win and sends the player list, followed by the game scene if
// Mary games are left from earlier. A user without an account gets no seat, so message will reject
// that user's requests.
void SlotTable::playerEntered(const GamePlayer& player) {
    const auto account = services_.store.find(player.userId);
    if (!account) return;
    seats_[player.userId] = Seat{player, 0, 0};
    const auto mary = mary_.find(player.userId);
    const bool maryLeft = mary != mary_.end() && mary->second.games > 0;

    game::message::ServerMessageAllPlayersInfo players;
    // The type is 1 when a scene message with the remaining Mary games follows, 0 when this list
    // is all the player gets.
    players.set_sitdowntype(maryLeft ? 1 : 0);
    auto* me = players.add_playerinfos();
    me->set_userid(account->userId);
    me->set_chairid(0);
    me->set_nickname(account->nickName);
    me->set_score(account->score);
    me->set_faceid(account->faceId);
    me->set_gender(account->gender);
    me->set_diamond(account->diamond);
    me->set_level(account->level);
    me->set_lottery(account->lottery);
    me->set_experience(account->experience);
    me->set_viplevel(account->vipLevel);
    me->set_mobilephone(account->phone);
    sendTo(player, GameMsgDefine::ServerMessageAllPlayersInfo_151_2, players);
    if (!maryLeft) return;
    pb::ServerMsgGameScene scene;
    scene.set_boundsgametimes(mary->second.games);
    scene.set_scenewinscore(0);
    scene.set_betscore(mary->second.bet);
    sendTo(player, ShzMsgDefine::ServerMsgGameScene_150_100, scene);
}

void SlotTable::message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub, const std::string& body) {
    auto seat = seats_.find(player.userId);
    // The handlers work on the seat by reference, so a frame from a player without one is rejected
    // before any of them runs.
    if (seat == seats_.end()) throw BadRequest("shz: no seat for this player");
    if (Pair{main, sub} == ShzMsgDefine::ClientMsgScene1Start_150_1) {
        spin(seat->second, body);
        return;
    }
    if (Pair{main, sub} == ShzMsgDefine::ClientMsgScene2Start_150_2) {
        doubleUp(seat->second, body);
        return;
    }
    if (Pair{main, sub} == ShzMsgDefine::CallServerMsgScene3Result_150_3) {
        maryTurn(seat->second);
        return;
    }
    throw BadRequest("shz: the slot takes no (" + std::to_string(main) + ", " + std::to_string(sub) + ")");
}

void SlotTable::playerLeft(const GamePlayer& player) {
    auto seat = seats_.find(player.userId);
    if (seat == seats_.end()) return;
    // The win is credited while the seat still holds its round number. The Mary games are left in
    // mary_ on purpose, for playerEntered to find.
    creditPending(seat->second);
    seats_.erase(seat);
}

void SlotTable::creditPending(Seat& seat) {
    if (seat.pendingRound == 0) return;
    // The seat's fields are cleared only after the journal has settled. On failure they stay as
    // they are, so the next spin tries the same round again.
    if (!journal_.settle(seat.pendingRound, {{seat.player.userId, seat.pendingWin, nullptr}})) {
        HC_LOG(Error) << "shz: the pending win of user " << seat.player.userId << " stays journaled";
        return;
    }
    seat.pendingRound = 0;
    seat.pendingWin = 0;
}

slot::Board SlotTable::draw() {
    if (settings_.knobs) {
        // A queued board uses up no random numbers, so the generator's sequence goes on unchanged
        // after it.
        if (auto board = settings_.knobs->nextBoard()) return *board;
    }
    std::uniform_int_distribution<int> symbol(1, 10);
    slot::Board board{};
    for (int& window : board)
        window = symbol(random_);
    return board;
}

void SlotTable::reply(const Seat& seat, const slot::Board& board, std::int64_t win, int maryGames) {
    pb::ServerMsgScene1Result result;
    for (int symbol : board)
        result.add_icons(symbol - 1);
    result.set_scenewinscore(win);
    result.set_boundsgametimes(maryGames);
    sendTo(seat.player, ShzMsgDefine::ServerMsgScene1Result_150_1, result);
}

void SlotTable::spin(Seat& seat, const std::string& body) {
    const auto request = parseBody<pb::ClientMsgScene1Start>(body);
    const std::int64_t userId = seat.player.userId;
    // The last win is credited before the account is looked up, so it counts towards the coins
    // this bet may use. This happens even if the spin is then refused, and a double-up is no
    // longer possible afterwards.
    creditPending(seat);
    const auto account = services_.store.find(userId);
    // A seat without a room gives level 0, for which perLineBetOf returns none, so the spin is
    // refused.
    const int level = seat.player.room ? seat.player.room->level : 0;
    const std::optional<std::int64_t> perLine = slot::perLineBetOf(request.betscore(), level);
    if (!account || !perLine || request.betscore() > account->score) {
        HC_LOG(Info) << "shz: a spin of " << request.betscore() << " by user " << userId << " refused";
        refuse(seat.player);
        return;
    }
    const std::int64_t round = journal_.newRound();
    // The bet is staked before anything is drawn, so a spin that cannot be paid for uses up no
    // board.
    if (!journal_.stake(round, userId, kBetArea, request.betscore())) {
        refuse(seat.player);
        return;
    }
    const slot::Board board = draw();
    const slot::SpinOutcome outcome = slot::payout(board, *perLine);
    // The bet is spent and the spin counted; the win is paid in and then held back as pending.
    if (!journal_.settle(round, {{userId, outcome.win,
                                  [](Account& a) { addTaskProgress(a, TaskId::SlotSpins, 1); }}})) {
        // The bet goes back and the player sees a refusal; the drawn board is dropped, along with
        // its win and any Mary games.
        journal_.refund(round);
        refuse(seat.player);
        return;
    }
    if (outcome.win > 0) {
        const std::int64_t pending = journal_.newRound();
        // If holding the win back fails, it simply stays in the account, where the settlement has
        // put it. The seat then has no pending win, so there is nothing to double.
        if (journal_.stake(pending, userId, kPendingArea, outcome.win)) {
            seat.pendingRound = pending;
            seat.pendingWin = outcome.win;
        }
    }
    if (outcome.maryGames > 0) {
        MaryLeft& mary = mary_[userId];
        // Games add up over spins, but only one bet is kept, the latest: 2 games left from a bet
        // of 900 plus 1 from a bet of 90 are 3 games at 90.
        mary.games += outcome.maryGames;
        mary.bet = request.betscore();
    }
    reply(seat, board, outcome.win, outcome.maryGames);
}

GameFactory slotTableFactory(SlotSettings settings) {
    // Each table gets its own copy of the settings, but the copies share one knobs object, so a
    // queued result goes to whichever table asks first.
    return [settings](GameServices& services) { return std::make_shared<SlotTable>(services, settings); };
}

std::pair<int, int> SlotTable::throwDice() {
    if (settings_.knobs) {
        if (auto dice = settings_.knobs->nextDice()) return *dice;
    }
    std::uniform_int_distribution<int> die(1, 6);
    const int left = die(random_);
    return {left, die(random_)};
}

void SlotTable::doubleUp(Seat& seat, const std::string& body) {
    const auto request = parseBody<pb::ClientMsgScene2Start>(body);
    const std::int64_t userId = seat.player.userId;
    const int call = request.type();
    // The call is 0 for a sum below seven, 1 for seven and 2 for above. Without a pending win
    // there is nothing to throw for, and no dice are used up.
    if (call < 0 || call > 2 || seat.pendingRound == 0 || seat.pendingWin <= 0) {
        HC_LOG(Info) << "shz: a double-up call " << call << " by user " << userId << " refused";
        sendTo(seat.player, ShzMsgDefine::ServerMsgScene2Result_150_2, pb::ServerMsgScene2Result{});
        return;
    }
    const auto [left, right] = throwDice();
    const int sum = left + right;
    const int outcome = sum < 7 ? 0 : sum == 7 ? 1 : 2;
    const std::int64_t stake = seat.pendingWin;
    // With 100 pending and dice 3 and 4, call 1 makes 600 and calls 0 and 2 make 0.
    const std::int64_t won = call != outcome ? 0 : call == 1 ? stake * 6 : stake * 2;
    // The pending win is settled with its new amount, which is then held back as the pending win.
    if (!journal_.settle(seat.pendingRound, {{userId, won, nullptr}})) {
        HC_LOG(Error) << "shz: the double-up of user " << userId << " could not be settled";
        sendTo(seat.player, ShzMsgDefine::ServerMsgScene2Result_150_2, pb::ServerMsgScene2Result{});
        return;
    }
    seat.pendingRound = 0;
    seat.pendingWin = 0;
    if (won > 0) {
        const std::int64_t pending = journal_.newRound();
        if (journal_.stake(pending, userId, kPendingArea, won)) {
            seat.pendingRound = pending;
            seat.pendingWin = won;
        }
    }
    pb::ServerMsgScene2Result result;
    result.set_dicepoint1(left);
    result.set_dicepoint2(right);
    // Shows what is held back now, which is 0 after a loss and also when a win could not be staked
    // again and stayed in the account.
    result.set_scenewinscore(seat.pendingWin);
    sendTo(seat.player, ShzMsgDefine::ServerMsgScene2Result_150_2, result);
}

slot::MaryTurn SlotTable::drawMaryTurn() {
    if (settings_.knobs) {
        if (auto turn = settings_.knobs->nextMaryTurn()) return *turn;
    }
    std::uniform_int_distribution<int> symbol(1, 10);
    slot::MaryTurn turn;
    for (int& window : turn.centre)
        window = symbol(random_);
    turn.ring = symbol(random_);
    return turn;
}

void SlotTable::maryTurn(Seat& seat) {
    const std::int64_t userId = seat.player.userId;
    const auto mary = mary_.find(userId);
    if (mary == mary_.end() || mary->second.games <= 0) {
        HC_LOG(Info) << "shz: a Mary turn by user " << userId << " without Mary games refused";
        sendTo(seat.player, ShzMsgDefine::ServerMsgScene3Result_150_3, pb::ServerMsgScene3Result{});
        return;
    }
    const slot::MaryTurn turn = drawMaryTurn();
    // The stored bet is the spin's total. It divides by the nine lines without remainder because
    // perLineBetOf accepted it.
    const std::int64_t won = slot::maryTurnWin(turn, mary->second.bet / slot::kLines);
    if (won > 0) {
        // With 200 pending and 300 won the old round is settled at 500 and 500 is staked anew, so
        // a later double-up plays for the whole sum. A turn that wins nothing leaves the pending
        // win and its round alone.
        const std::int64_t total = seat.pendingWin + won;
        // The total is paid in with its new part and held back again as the pending win.
        const std::int64_t round = seat.pendingRound != 0 ? seat.pendingRound : journal_.newRound();
        if (!journal_.settle(round, {{userId, total, nullptr}})) {
            HC_LOG(Error) << "shz: the Mary turn of user " << userId << " could not be settled";
            sendTo(seat.player, ShzMsgDefine::ServerMsgScene3Result_150_3, pb::ServerMsgScene3Result{});
            // Leaves before the count of games is touched, so a turn that could not be paid costs
            // none, even on an exit.
            return;
        }
        seat.pendingRound = 0;
        seat.pendingWin = 0;
        const std::int64_t pending = journal_.newRound();
        if (journal_.stake(pending, userId, kPendingArea, total)) {
            seat.pendingRound = pending;
            seat.pendingWin = total;
        }
    }
    // Only the exit symbol uses up a game; on another ring symbol the && stops before the
    // decrement. The iterator is invalid once the entry is erased, so nothing after this line may
    // use it.
    if (turn.ring == slot::kMaryExit && --mary->second.games <= 0) mary_.erase(mary);
    pb::ServerMsgScene3Result result;
    for (int symbol : turn.centre)
        result.add_centericons(symbol - 1);
    result.set_rollicon(turn.ring - 1);
    result.set_scenewinscore(seat.pendingWin);
    sendTo(seat.player, ShzMsgDefine::ServerMsgScene3Result_150_3, result);
}

}  // namespace servers
