/*
 * Runs one hold'em table as a state machine of three phases, Free, Playing and Shown, each with
 * its own deadline. advance plays the deadlines that have come due, and request handles what
 * players send; both end in act or fold, which lead through afterAction to the next turn, the next
 * street or endHand. hand_ holds the current hand, members_ the people and bots, and chairs_ maps
 * a chair to a member id, 0 meaning empty. Chips are staked in the wallet under a round when taken
 * in and settled when given back, so each change of a player's chips outside a hand has to go
 * through takeIn, giveBack or rebase. Changes of seats are told to the others at the end of
 * advance.
 */
#include "servers/games/dz/HoldemGame.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>

#include "cards/Pots.h"
#include "engine/base/Log.h"
#include "game_server_message.pb.h"
#include "shared_message_pairs.h"
#include "texas_message.pb.h"
#include "texas_message_pairs.h"

namespace servers::holdem {

namespace {

// Empty items between separators are kept, but one after the last separator is not: "a,,b" gives
// three items, "a," gives one and an empty text none.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, by)) parts.push_back(item);
    return parts;
}

// The whole text has to be the number: "12x", a leading space or a value too great for the type
// gives none instead of a partial or wrapped result.
template <class Number>
std::optional<Number> numberOf(const std::string& text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Distinct card bytes in hex, or none.
std::optional<std::vector<cards::CardByte>> deckOf(const std::string& text) {
    std::vector<cards::CardByte> deck;
    for (const std::string& item : split(text, ',')) {
        const auto byte = numberOf<unsigned>(item, 16);
        // The range is tested on the unsigned value before the cast, otherwise 101 in hex would
        // wrap to the card byte 01.
        if (!byte || *byte > 0xFF || !cards::isCard(static_cast<cards::CardByte>(*byte))) return std::nullopt;
        const auto card = static_cast<cards::CardByte>(*byte);
        // One repeated card rejects the whole deck, since startHand takes these cards out of a
        // fresh deck and counts on each being there once.
        if (std::find(deck.begin(), deck.end(), card) != deck.end()) return std::nullopt;
        deck.push_back(card);
    }
    if (deck.empty()) return std::nullopt;
    return deck;
}

// "call" or "call*3" (the move three times in a row).
std::optional<std::vector<BotMove>> movesOf(const std::string& text) {
    static const std::map<std::string, BotMove::Kind> kinds{{"fold", BotMove::Fold},   {"check", BotMove::Check},
                                                          {"call", BotMove::Call},   {"raise", BotMove::Raise},
                                                          {"allin", BotMove::AllIn}};
    // Without a star the position is npos, so substr yields the whole text as the name and the
    // count becomes 1.
    const auto star = text.find('*');
    const auto kind = kinds.find(text.substr(0, star));
    const auto times = star == std::string::npos ? std::optional<int>(1) : numberOf<int>(text.substr(star + 1));
    if (kind == kinds.end() || !times || *times < 1 || *times > 100) return std::nullopt;
    // The amount 0 makes a raise the least one allowed when botTurn plays it.
    return std::vector<BotMove>(static_cast<std::size_t>(*times), BotMove{kind->second, 0});
}

// A variable set to the empty text counts as not set.
const char* setting(const char* name) {
    const char* set = std::getenv(name);
    return set && *set ? set : nullptr;
}

}  // namespace

HoldemSettings HoldemSettings::fromEnvironment() {
    HoldemSettings settings;
    if (const char* start = setting("HALL_HOLDEM_START")) {
        // At most three characters are read, and a value outside 1 to 600 leaves the default
        // standing.
        const auto seconds = std::string(start).size() <= 3 ? numberOf<int>(start) : std::nullopt;
        if (seconds && *seconds >= 1 && *seconds <= 600) settings.startSeconds = *seconds;
    }
    if (const char* decks = setting("HALL_HOLDEM_DECKS")) {
        // A slash parts the decks and a comma the cards. A deck that cannot be read is dropped
        // alone; the ones around it keep their order.
        for (const std::string& text : split(decks, '/')) {
            if (auto deck = deckOf(text)) {
                settings.decks.push_back(std::move(*deck));
            } else {
                HC_LOG(Warn) << "holdem: the deck \"" << text << "\" of HALL_HOLDEM_DECKS is skipped";
            }
        }
    }
    if (const char* bots = setting("HALL_HOLDEM_BOTS")) {
        for (const std::string& text : split(bots, '/')) {
            const auto colon = text.find(':');
            const auto chair = numberOf<int>(text.substr(0, colon));
            std::vector<BotMove> moves;
            // The chair is range-checked here because it becomes the key under which botTurn later
            // looks for its moves.
            bool read = colon != std::string::npos && chair && *chair >= 0 && *chair < kChairs;
            // The range is built once, before the first pass, so read turning false inside the
            // loop does not stop it; it makes the entry be skipped as a whole below. "2:call,jump"
            // therefore adds nothing, not even the call.
            for (const std::string& item : read ? split(text.substr(colon + 1), ',') : std::vector<std::string>{}) {
                const auto some = movesOf(item);
                read = read && some;
                if (some) moves.insert(moves.end(), some->begin(), some->end());
            }
            if (!read || moves.empty()) {
                HC_LOG(Warn) << "holdem: the moves \"" << text << "\" of HALL_HOLDEM_BOTS are skipped";
                continue;
            }
            // A chair named twice gets the second list after the first.
            auto& script = settings.botMoves[*chair];
            script.insert(script.end(), moves.begin(), moves.end());
        }
    }
    if (const char* chips = setting("HALL_HOLDEM_BOT_CHIPS")) {
        for (const std::string& text : split(chips, ',')) {
            const auto amount = numberOf<std::int64_t>(text);
            if (!amount || *amount < 1 || *amount > 1'000'000'000) {
                HC_LOG(Warn) << "holdem: the bot chips of HALL_HOLDEM_BOT_CHIPS end at \"" << text << "\"";
                // Amounts belong to bots by position, so reading stops at the first bad one:
                // skipping it would hand the later amounts to the wrong bots.
                break;
            }
            settings.chipsOfBots.push_back(*amount);
        }
    }
    return settings;
}

using namespace msgpairs;
namespace pb = texas::message;

namespace {

template <class Message>
std::string bytesOf(const Message& message) {
    return message.SerializeAsString();
}

// A body that does not parse ends the request with Refused before any state of the table is
// touched.
template <class Message>
Message parsed(const std::string& body) {
    Message message;
    if (!message.ParseFromString(body)) throw Refused("a body that does not parse");
    return message;
}

// The bots sit here, the first ones first; players take the other chairs.
constexpr std::array<int, 4> kBotChairs{2, 4, 6, 8};

std::vector<cards::CardByte> freshDeck() {
    std::vector<cards::CardByte> deck;
    for (int suit = 0; suit < 4; ++suit) {
        // The suit goes into the high four bits and the rank into the low ones: suit 3 with rank
        // 13 gives 0x3D.
        for (int rank = 1; rank <= 13; ++rank) deck.push_back(static_cast<cards::CardByte>(suit << 4 | rank));
    }
    return deck;
}

}  // namespace

// The base bet is raised to at least 1 so that the blinds are not zero. A seed other than 0 makes
// the shuffles and the bots' rolls repeatable; 0 draws one from the random device.
HoldemGame::HoldemGame(HoldemSettings settings, std::int64_t baseBet, Wallet& wallet, Send send)
    : settings_(settings),
      baseBet_(std::max<std::int64_t>(1, baseBet)),
      wallet_(wallet),
      send_(std::move(send)),
      random_(settings.seed != 0 ? settings.seed : std::random_device{}()) {
    // Outside a hand no chair has the turn. kNobody lies beyond the chairs, which is why tests of
    // the form current < kChairs tell a real turn from none.
    hand_.current = kNobody;
    for (const auto& deck : settings_.decks) stackDeck(deck);
    for (const auto& [chair, moves] : settings_.botMoves) {
        for (const BotMove& move : moves) scriptBot(chair, move);
    }
}

std::int64_t HoldemGame::chipsOfBot(const Member& bot) const {
    // Bot ids count down from -1, so bot -1 reads entry 0 and bot -3 entry 2. Bots beyond the list
    // get botChips, or 200 base bets when that is not positive.
    const auto index = static_cast<std::size_t>(-bot.id - 1);
    if (index < settings_.chipsOfBots.size()) return settings_.chipsOfBots[index];
    return settings_.botChips > 0 ? settings_.botChips : 200 * baseBet_;
}

// Seats the bots once; a later call only moves the clock. Bots have negative ids, which keeps them
// apart from the 0 of an empty chair.
void HoldemGame::start(TimePoint now) {
    now_ = now;
    if (running_) return;
    running_ = true;
    const int bots = std::clamp(settings_.bots, 0, static_cast<int>(kBotChairs.size()));
    for (int i = 0; i < bots; ++i) {
        Member bot;
        bot.id = -(i + 1);
        bot.bot = true;
        bot.ready = true;
        bot.chair = kBotChairs[i];
        bot.profile = {"机器人" + std::to_string(i + 1), 1 + i % 8, 1 + i % 2};
        members_[bot.id] = bot;
        chairs_[bot.chair] = bot.id;
        // The chips go to the copy stored in members_; the local bot is only read for its id here.
        takeIn(members_[bot.id], chipsOfBot(bot));
    }
    // Marks the bots' chairs as already told, so flushPushes does not announce them as newcomers.
    toldChairs_ = chairs_;
}

// ---- the loop --------------------------------------------------------------------------------------

void HoldemGame::advance(TimePoint now) {
    // Each step runs at its own time, so a long jump of the clock plays the steps in between in order.
    for (int guard = 0; guard < 100000; ++guard) {
        // One deadline counts at a time, the one of the current phase. It is read afresh on each
        // pass because a step may change the phase or set a new deadline.
        std::optional<TimePoint> due;
        if (phase_ == Phase::Free) due = startAt_;
        if (phase_ == Phase::Playing) due = turnEnds_;
        if (phase_ == Phase::Shown) due = showEnds_;
        if (!due || *due > now) break;
        // With a turn ending at second 10 and the clock now at 25, the step runs as of 10 and the
        // next turn is timed from 10, not from 25.
        step(*due);
    }
    now_ = now;
    // The countdown starts once enough players are ready and is not restarted while it runs. If
    // they are no longer enough when it ends, step starts no hand and a new countdown can begin
    // here later.
    if (phase_ == Phase::Free && !startAt_ && canStart()) startAt_ = now_ + std::chrono::duration_cast<
        std::chrono::system_clock::duration>(Seconds(settings_.startSeconds));
    // Comes last so that the seat changes of this whole call go out together.
    flushPushes();
}

void HoldemGame::step(TimePoint at) {
    now_ = at;
    switch (phase_) {
        case Phase::Free:
            startAt_.reset();
            if (canStart()) startHand();
            break;
        case Phase::Playing: {
            // The deadline is cleared before the move is played, because the move usually arms the
            // next turn; clearing it afterwards would wipe that one.
            turnEnds_.reset();
            const int chair = hand_.current;
            const Member* member = atChair(chair);
            if (!member) break;
            if (member->bot) {
                botTurn(chair);
            } else {
                timeOut(chair);
            }
            break;
        }
        case Phase::Shown:
            showEnds_.reset();
            showEnd();
            break;
    }
}

bool HoldemGame::canStart() const {
    int ready = 0;
    bool human = false;
    for (const auto& [id, member] : members_) {
        // The same three conditions choose the dealt chairs in startHand; if they differed, a
        // countdown could end in a hand that does not start.
        if (member.chair < 0 || member.chips <= 0 || !member.ready) continue;
        ++ready;
        human = human || !member.bot;
    }
    // Bots do not play among themselves.
    return ready >= 2 && human;
}

// Gives the chair in turn its time, counted from now_, which during a step is the step's own time.
// Without anyone in turn the deadline is removed.
void HoldemGame::armTurn() {
    const Member* member = atChair(hand_.current);
    if (!member) {
        turnEnds_.reset();
        return;
    }
    const double seconds = member->bot ? settings_.botSeconds : settings_.turnSeconds;
    turnEnds_ = now_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(Seconds(seconds));
}

// Sets up a hand: it picks the chairs, moves the button, prepares the deck, deals, posts the
// blinds and tells each player. The order matters, as the blinds decide where dealing begins and
// the posted amounts decide whose turn is announced.
void HoldemGame::startHand() {
    std::vector<int> dealt;
    for (int chair = 0; chair < kChairs; ++chair) {
        const Member* member = atChair(chair);
        if (member && member->chips > 0 && member->ready) dealt.push_back(chair);
    }
    if (dealt.size() < 2) return;
    hand_ = {};
    // The next dealt chair in rising order, wrapping at the end: with chairs 1, 4 and 6 dealt,
    // after 4 comes 6 and after 6 comes 1.
    const auto after = [&dealt](int chair) {
        for (int c : dealt) {
            if (c > chair) return c;
        }
        return dealt.front();
    };
    // lastDealer_ lives outside hand_, which is reset for each hand, so the button can move on
    // from the previous dealer even if that chair is empty now.
    hand_.dealer = after(lastDealer_);
    lastDealer_ = hand_.dealer;
    // Two players: the dealer posts the small blind.
    hand_.small = dealt.size() == 2 ? hand_.dealer : after(hand_.dealer);
    hand_.big = after(hand_.small);

    // A stacked deck is used up by one hand and lies on top, so its cards are dealt first.
    if (!stacked_.empty()) {
        hand_.deck = std::move(stacked_.front());
        stacked_.pop_front();
    }
    // The cards not stacked are shuffled beneath. Taking the stacked ones out first keeps a card
    // from appearing twice in the hand.
    std::vector<cards::CardByte> rest = freshDeck();
    std::erase_if(rest, [this](cards::CardByte card) {
        return std::find(hand_.deck.begin(), hand_.deck.end(), card) != hand_.deck.end();
    });
    std::shuffle(rest.begin(), rest.end(), random_);
    hand_.deck.insert(hand_.deck.end(), rest.begin(), rest.end());

    // Dealing goes round twice, one card at a time. With the order 4, 6, 1 the deck's first three
    // cards are the first hole cards of those chairs and the next three their second ones; a
    // stacked deck has to be laid out accordingly.
    std::vector<int> order;  // from the small blind
    const auto first = std::find(dealt.begin(), dealt.end(), hand_.small);
    order.insert(order.end(), first, dealt.end());
    order.insert(order.end(), dealt.begin(), first);
    std::size_t next = 0;
    for (int round = 0; round < 2; ++round) {
        for (int chair : order) hand_.seats[chair].hole[round] = hand_.deck[next++];
    }
    // What is left is the supply for the board, which nextStreet takes from the front without
    // burning a card.
    hand_.deck.erase(hand_.deck.begin(), hand_.deck.begin() + static_cast<std::ptrdiff_t>(next));
    for (int chair : dealt) hand_.seats[chair].dealt = true;

    const auto post = [this](int chair, std::int64_t blind) {
        Member& member = *atChair(chair);
        // A stack smaller than the blind goes in whole: 15 chips against a blind of 20 post 15 and
        // the seat is all in.
        const std::int64_t put = std::min(blind, member.chips);
        member.chips -= put;
        Seat& seat = hand_.seats[chair];
        seat.street += put;
        seat.committed += put;
        seat.allIn = member.chips == 0;
    };
    post(hand_.small, baseBet_);
    post(hand_.big, 2 * baseBet_);
    hand_.highest = std::max(hand_.seats[hand_.small].street, hand_.seats[hand_.big].street);
    hand_.minRaise = 2 * baseBet_;
    // The search starts after the big blind and posting does not count as having acted, so the big
    // blind still gets a turn when the others only call.
    hand_.current = nextToAct(hand_.big);
    phase_ = Phase::Playing;

    const auto scores = scoresWithChips();
    // Built separately for each player because the hole cards are private: a receiver gets only
    // his own two, or zeros when he is not dealt in.
    for (const auto& [id, member] : members_) {
        if (member.bot) continue;
        pb::GameStartToClient start;
        for (int chair = 0; chair < kChairs; ++chair) {
            const Member* at = atChair(chair);
            start.add_playstatus(hand_.seats[chair].dealt);
            start.add_betscore(hand_.seats[chair].street);
            start.add_usertakescore(at ? at->chips : 0);
            start.add_userscore(hand_.seats[chair].dealt ? scores[chair] : 0);
        }
        const bool mine = member.chair >= 0 && hand_.seats[member.chair].dealt;
        start.add_handcarddata(mine ? hand_.seats[member.chair].hole[0] : 0);
        start.add_handcarddata(mine ? hand_.seats[member.chair].hole[1] : 0);
        start.set_duser(hand_.dealer);
        start.set_smallblinduser(hand_.small);
        start.set_bigblinduser(hand_.big);
        start.set_currentuser(hand_.current);
        // The blinds can put everyone all in, and then there is no turn whose limits could be
        // sent.
        if (hand_.current < kChairs) {
            start.set_addlessscore(toCall(hand_.current));
            start.set_betminscore(minRaiseAmount(hand_.current));
            start.set_betmaxscore(atChair(hand_.current)->chips);
        }
        start.set_bottompoolscore(pot());
        sendTo(member, TexasMsgDefine::GameStartToClient_150_100, bytesOf(start));
    }
    // When the blinds leave nobody with a decision, the board is dealt at once. nextStreet sets
    // its own deadline or ends the hand, so the return keeps armTurn from running after it.
    if (hand_.current >= kChairs || streetClosed()) {
        nextStreet();
        return;
    }
    armTurn();
}

// What the chair has to put in to stay, capped by its chips: with a highest bet of 200, 50 already
// in on this street and 100 chips left, 150 are owed and 100 is the answer.
std::int64_t HoldemGame::toCall(int chair) const {
    const Member* member = atChair(chair);
    if (!member) return 0;
    return std::min(member->chips, std::max<std::int64_t>(0, hand_.highest - hand_.seats[chair].street));
}

// The least amount to put in for a raise, counting the call: with a highest bet of 20, 10 already
// in and a minimum raise of 20 it is 30. The cap at the chips lets a short stack raise all in.
std::int64_t HoldemGame::minRaiseAmount(int chair) const {
    const Member* member = atChair(chair);
    if (!member) return 0;
    const std::int64_t owed = std::max<std::int64_t>(0, hand_.highest - hand_.seats[chair].street);
    return std::min(member->chips, owed + hand_.minRaise);
}

// Looks round the table from the chair after from and comes to from itself last. A negative from
// starts the search at chair 0.
int HoldemGame::nextToAct(int from) const {
    for (int i = 1; i <= kChairs; ++i) {
        const int chair = ((from < 0 ? -1 : from) + i) % kChairs;
        const Seat& seat = hand_.seats[chair];
        if (!seat.dealt || seat.folded || seat.allIn || !atChair(chair)) continue;
        // A seat has to act if it has not done so since the last raise or is still behind the
        // highest bet.
        if (!seat.acted || seat.street < hand_.highest) return chair;
    }
    return kNobody;
}

// Tells whether betting on this street is over. Someone behind the highest bet keeps it open even
// if he is the last with chips: against an all-in of 500 he still has to call or fold, and after
// his call the street is closed.
bool HoldemGame::streetClosed() const {
    int canAct = 0;
    for (const Seat& seat : hand_.seats) canAct += seat.dealt && !seat.folded && !seat.allIn;
    for (int chair = 0; chair < kChairs; ++chair) {
        const Seat& seat = hand_.seats[chair];
        if (!seat.dealt || seat.folded || seat.allIn) continue;
        if (seat.street < hand_.highest) return false;
        // The last one who can act, with the bet matched, has no one left to bet against.
        if (!seat.acted && canAct > 1) return false;
    }
    return true;
}

// Moves the chips for a check, call, raise or all-in and passes the turn on. The callers decide
// whether the move is allowed; here the amount is only kept between 0 and the chips at hand. The
// chair must have a member.
void HoldemGame::act(int chair, int status, std::int64_t amount) {
    Member& member = *atChair(chair);
    Seat& seat = hand_.seats[chair];
    const std::int64_t put = std::clamp<std::int64_t>(amount, 0, member.chips);
    member.chips -= put;
    seat.street += put;
    seat.committed += put;
    seat.acted = true;
    // Spending the last chip makes the move an all-in whatever status was passed.
    if (member.chips == 0) {
        seat.allIn = true;
        status = AllIn;
    }
    seat.status = status;
    if (seat.street > hand_.highest) {
        const std::int64_t raisedBy = seat.street - hand_.highest;
        // Only a full raise changes the minimum. From 100 with a minimum of 100, a bet of 300
        // raises by 200 and makes 200 the new minimum; an all-in to 150 raises by 50 and leaves
        // 100, so the next raise goes to at least 250.
        if (raisedBy >= hand_.minRaise) hand_.minRaise = raisedBy;
        hand_.highest = seat.street;
        // The others have to answer the higher bet, so their earlier actions no longer count.
        for (int other = 0; other < kChairs; ++other) {
            if (other != chair) hand_.seats[other].acted = false;
        }
    }
    afterAction(chair, put);
}

// Chooses what follows a move: the end of the hand when one live seat is left, the next street
// when betting is closed, otherwise the next turn. The move is announced first in each case, so
// clients hear of it before the new cards or the result.
void HoldemGame::afterAction(int actor, std::int64_t put) {
    int live = 0;
    for (const Seat& seat : hand_.seats) live += seat.dealt && !seat.folded;
    if (live <= 1 || streetClosed()) {
        // Cleared before sendAction, which reports hand_.current and would otherwise announce a
        // turn that does not come.
        hand_.current = kNobody;
        sendAction(actor, put);
        if (live <= 1) {
            endHand();
        } else {
            nextStreet();
        }
        return;
    }
    // After a fold the actor is kNobody, and the search goes on from hand_.current, which still
    // names the chair that folded.
    hand_.current = nextToAct(actor < kChairs ? actor : hand_.current);
    sendAction(actor, put);
    armTurn();
}

// Takes a seat out of the hand; its committed chips stay in the pot. It serves the fold request, a
// timeout, the bots and a player who leaves, so it may come out of turn, and a second call for the
// same seat does nothing.
void HoldemGame::fold(int chair) {
    Seat& seat = hand_.seats[chair];
    if (!seat.dealt || seat.folded) return;
    seat.folded = true;
    seat.acted = true;
    const Member* member = atChair(chair);
    pb::GiveUpToClient folded;
    folded.set_giveupuser(chair);
    if (member) folded.set_userscore(member->chips + (member->bot ? 0 : wallet_.coins(member->id)));
    sendAll(TexasMsgDefine::GiveUpToClient_150_102, bytesOf(folded));
    if (chair == hand_.current) {
        // The fold has its own message already, so no actor and no amount are passed on.
        afterAction(kNobody, 0);
        return;
    }
    // A fold out of turn leaves the turn and its deadline with the chair that has them, unless
    // only one live seat remains.
    int live = 0;
    for (const Seat& s : hand_.seats) live += s.dealt && !s.folded;
    if (live <= 1) {
        hand_.current = kNobody;
        turnEnds_.reset();
        sendAction(kNobody, 0);
        endHand();
    }
}

// Opens the next street, or ends the hand when five cards lie on the board. If fewer than two
// seats can still bet, the loop deals the remaining streets one after another, each with its own
// message, and finishes in endHand.
void HoldemGame::nextStreet() {
    turnEnds_.reset();
    int canAct = 0;
    // Counted once before the loop, since dealing cards changes neither folds nor all-ins.
    for (const Seat& seat : hand_.seats) canAct += seat.dealt && !seat.folded && !seat.allIn;
    for (;;) {
        if (hand_.board.size() >= 5) {
            endHand();
            return;
        }
        // Three cards for the flop, then one each for the turn and the river.
        const std::size_t deal = hand_.board.empty() ? 3 : 1;
        for (std::size_t i = 0; i < deal; ++i) {
            hand_.board.push_back(hand_.deck.front());
            hand_.deck.erase(hand_.deck.begin());
        }
        // Only the street's bets start anew; committed keeps growing over the hand, as the pots
        // are built from it.
        for (Seat& seat : hand_.seats) {
            seat.street = 0;
            seat.acted = false;
        }
        hand_.highest = 0;
        hand_.minRaise = 2 * baseBet_;
        // The first turn after the flop, turn or river belongs to the first seat left of the
        // dealer that can act.
        hand_.current = canAct >= 2 ? nextToAct(hand_.dealer) : kNobody;
        pb::SendCardToClient board;
        for (cards::CardByte card : hand_.board) board.add_publiccarddata(card);
        board.set_currentuser(hand_.current);
        if (hand_.current < kChairs) {
            board.set_betminscore(minRaiseAmount(hand_.current));
            board.set_betmaxscore(atChair(hand_.current)->chips);
        }
        board.set_bottompoolscore(pot());
        const auto pools = sidePools();
        board.set_mainpoolscore(pools.empty() ? 0 : pools.front());
        for (std::size_t i = 1; i < pools.size(); ++i) board.add_sidepoolscore(pools[i]);
        sendAll(TexasMsgDefine::SendCardToClient_150_101, bytesOf(board));
        // With one player or none left to bet, the board is dealt to the river without turns.
        if (hand_.current < kChairs) break;
    }
    armTurn();
}

// Includes what folded seats have put in, since their chips are still to be won.
std::int64_t HoldemGame::pot() const {
    std::int64_t total = 0;
    for (const Seat& seat : hand_.seats) total += seat.committed;
    return total;
}

// The main pool first, then the side pools (at most eight: a ninth level joins the last).
std::vector<std::int64_t> HoldemGame::sidePools() const {
    std::array<std::int64_t, kChairs> committed{};
    std::array<bool, kChairs> folded{};
    bool anyLive = false;
    for (int chair = 0; chair < kChairs; ++chair) {
        committed[chair] = hand_.seats[chair].committed;
        folded[chair] = !hand_.seats[chair].dealt || hand_.seats[chair].folded;
        anyLive = anyLive || !folded[chair];
    }
    if (!anyLive) return {};
    // A pool ends only at an all-in level: bets not called yet lie in the pool they were made into.
    const std::vector<cards::Pot> pots = cards::buildPots(committed, folded);
    std::vector<std::int64_t> amounts;
    for (std::size_t k = 0; k < pots.size(); ++k) {
        // The first pot opens the list in any case, so amounts.back() below has something to add
        // to.
        bool allInLevel = k == 0;
        // Looks for a seat that was in the pot before, is missing from this one and is all in.
        // With pots of 150 and 300, such a seat gives a main pool of 150 and a side pool of 300;
        // if the missing seat still has chips and simply has not called yet, the two are told as
        // one pool of 450.
        for (int seat : k == 0 ? std::vector<int>{} : pots[k - 1].seats) {
            const auto& next = pots[k].seats;
            if (std::find(next.begin(), next.end(), seat) == next.end() && hand_.seats[seat].allIn) allInLevel = true;
        }
        if (allInLevel) {
            amounts.push_back(pots[k].amount);
        } else {
            amounts.back() += pots[k].amount;
        }
    }
    // Ten amounts become nine by adding the tenth to the ninth, so the total is unchanged.
    while (amounts.size() > 9) {
        amounts[amounts.size() - 2] += amounts.back();
        amounts.pop_back();
    }
    return amounts;
}

// Pays the pots, announces the result and moves the table to Shown. The chips are paid before the
// message is built, so it carries the new stacks, and the message is built before the bets are
// cleared.
void HoldemGame::endHand() {
    turnEnds_.reset();
    hand_.current = kNobody;
    std::array<std::int64_t, kChairs> committed{};
    std::array<bool, kChairs> folded{};
    std::array<cards::HandValue, kChairs> values{};
    int live = 0;
    for (int chair = 0; chair < kChairs; ++chair) {
        const Seat& seat = hand_.seats[chair];
        committed[chair] = seat.committed;
        folded[chair] = !seat.dealt || seat.folded;
        live += !folded[chair];
    }
    // With a single live hand nothing is compared: the board may have fewer than five cards then,
    // and the winner's hole cards stay hidden.
    const bool shown = live > 1;
    std::array<cards::BestHand, kChairs> best{};
    for (int chair = 0; chair < kChairs; ++chair) {
        if (folded[chair] || !shown) continue;
        std::vector<cards::CardByte> seven(hand_.board.begin(), hand_.board.end());
        seven.push_back(hand_.seats[chair].hole[0]);
        seven.push_back(hand_.seats[chair].hole[1]);
        values[chair] = cards::evaluate(seven);
        best[chair] = cards::bestHand(seven);
    }
    const std::vector<cards::Pot> pots = cards::buildPots(committed, folded);
    std::vector<int> order;  // from the dealer's left
    // The dealer's own chair comes last, as i runs up to the full number of chairs.
    for (int i = 1; i <= kChairs; ++i) order.push_back((hand_.dealer + i) % kChairs);
    const std::vector<std::int64_t> paid = cards::payPots(pots, values, order);

    pb::GameEndToClient end;
    std::int64_t total = 0;
    for (const auto& p : pots) total += p.amount;
    cards::HandValue top{};
    // The winners named are those of the main pool, and equal best hands are all listed. Without a
    // showdown the values are still at their default and equal, so the main pool's remaining seat
    // is the one named.
    for (int chair : pots.empty() ? std::vector<int>{} : pots.front().seats) top = std::max(top, values[chair]);
    for (int chair : pots.empty() ? std::vector<int>{} : pots.front().seats) {
        if (values[chair] == top) end.mutable_mainpool()->add_chairid(chair);
    }
    for (int chair = 0; chair < kChairs; ++chair) {
        if (Member* member = atChair(chair)) member->chips += paid[static_cast<std::size_t>(chair)];
    }
    end.set_winnertype(shown ? static_cast<int>(top.type()) : 0);
    const auto scores = scoresWithChips();
    for (int chair = 0; chair < kChairs; ++chair) {
        const Member* member = atChair(chair);
        end.add_userscore(member ? scores[chair] : 0);
        end.add_usertakescore(member ? member->chips : 0);
        // Each chair adds exactly five best cards and two hole cards, zeros where they are hidden,
        // so that a reader can find a chair's cards by position.
        for (int i = 0; i < 5; ++i) end.add_lastcards(shown && !folded[chair] ? best[chair].cards[i] : 0);
        for (int i = 0; i < 2; ++i) end.add_handcarddata(shown && !folded[chair] ? hand_.seats[chair].hole[i] : 0);
    }
    end.set_bottompoolscore(total);
    end.set_mainpoolscore(pots.empty() ? 0 : pots.front().amount);
    for (std::size_t i = 1; i < pots.size(); ++i) end.add_sidepoolscore(pots[i].amount);
    sendAll(TexasMsgDefine::GameEndToClient_150_103, bytesOf(end));
    // The pots are paid: nothing of the hand lies on the table any more.
    for (Seat& seat : hand_.seats) seat.committed = seat.street = 0;

    // Has to follow the payment, since it settles each player's round with the chips he holds
    // after the hand.
    rebase();
    // People have to announce themselves ready for each hand; bots stay ready.
    for (auto& [id, member] : members_) member.ready = member.bot;
    phase_ = Phase::Shown;
    showEnds_ = now_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(Seconds(settings_.showSeconds));
}

void HoldemGame::showEnd() {
    // The dealer of the finished hand is forgotten here as well; the button moves on from
    // lastDealer_.
    hand_ = {};
    hand_.current = kNobody;
    phase_ = Phase::Free;
    sendAll(GameEndCanReady_150_109, "");
    for (const auto& [id, member] : members_) {
        if (!member.bot) sendPlayers(member, 6);
    }
    // Chairs left without chips take in again from the coins, the bots from the house.
    for (auto& [id, member] : members_) {
        if (member.chair < 0 || member.chips > 0) continue;
        // A player brings in the usual take-in or whatever coins he has left, if fewer. With no
        // coins the amount is 0 and he keeps his chair without chips, which startHand passes over.
        const std::int64_t amount =
            member.bot ? chipsOfBot(member) : std::min(wallet_.coins(id), settings_.takeInBaseBets * baseBet_);
        if (amount > 0 && takeIn(member, amount)) sendTakeIn(member, std::nullopt);
    }
}

// A player who owes nothing checks and keeps his hand; one who faces a bet folds.
void HoldemGame::timeOut(int chair) {
    HC_LOG(Info) << "holdem: chair " << chair << " ran out of time";
    if (toCall(chair) == 0) {
        act(chair, Check, 0);
    } else {
        fold(chair);
    }
}

void HoldemGame::botTurn(int chair) {
    const std::int64_t call = toCall(chair);
    const std::int64_t chips = atChair(chair)->chips;
    BotMove move;
    auto scripted = botMoves_.find(chair);
    // Scripted moves come first, one for each turn of the chair; once they are used up the bot
    // rolls again.
    if (scripted != botMoves_.end() && !scripted->second.empty()) {
        move = scripted->second.front();
        scripted->second.pop_front();
    } else {
        // The roll is 0 to 99. With nothing to call that is 85 percent check and 15 percent raise;
        // facing a bet it is 20 percent fold, 75 percent call and 5 percent raise.
        const int roll = static_cast<int>(random_() % 100);
        if (call == 0) {
            move.kind = roll < 85 ? BotMove::Check : BotMove::Raise;
        } else {
            move.kind = roll < 20 ? BotMove::Fold : roll < 95 ? BotMove::Call : BotMove::Raise;
        }
    }
    switch (move.kind) {
        case BotMove::Fold:
            fold(chair);
            return;
        case BotMove::Check:
            // A scripted check may meet a bet, and then it is played as a fold.
            if (call > 0) {
                fold(chair);
            } else {
                act(chair, Check, 0);
            }
            return;
        case BotMove::Call:
            act(chair, call == 0 ? Check : Call, call);
            return;
        case BotMove::Raise: {
            const std::int64_t least = minRaiseAmount(chair);
            // The bounds are in order because minRaiseAmount is itself capped at the chips. An
            // amount of 0 means the least raise, and one above the stack becomes an all-in.
            act(chair, Raise, std::clamp(move.amount == 0 ? least : move.amount, least, chips));
            return;
        }
        case BotMove::AllIn:
            act(chair, AllIn, chips);
            return;
    }
}

// ---- requests --------------------------------------------------------------------------------------

void HoldemGame::request(std::int64_t userId, std::uint16_t main, std::uint16_t sub, const std::string& body) {
    // Bots are members too but send no requests, so their ids are refused like unknown ones.
    Member* member = find(userId);
    if (!member || member->bot) throw Refused("not at the hold'em table");
    if (main == kMainGameCommon) {
        if (sub == 4) {
            // Only someone with a chair can be ready; a watcher's request leaves him not ready.
            member->ready = member->chair >= 0;
        } else if (sub == 3) {
            reply(*member, sub, GameMsgDefine::ServerMessagePlayerStandUp_151_3, "");
        } else {
            HC_LOG(Info) << "holdem: (151, " << sub << ") has no effect at the table";
        }
        return;
    }
    switch (sub) {
        case 1:
            bet(*member, body);
            return;
        case 2:
            // A requested fold counts only in the sender's own turn; otherwise he is told code 1.
            // Leaving the table is the way to fold out of turn, through leave.
            if (phase_ == Phase::Playing && member->chair == hand_.current && hand_.current < kChairs) {
                fold(member->chair);
            } else {
                pb::BetErrorToClient error;
                error.set_errorcode(1);
                reply(*member, sub, TexasMsgDefine::BetErrorToClient_150_105, bytesOf(error));
            }
            return;
        case 3:
            tip(*member);
            return;
        case 4:
            buySetting(*member, body);
            return;
        case 5:
            buyChips(*member, body);
            return;
        default:
            throw Refused("no such hold'em request: " + std::to_string(sub));
    }
}

// Checks a bet against the turn and returns the status it counts as, or none when it is not
// allowed. It changes nothing; bet passes the result to act.
std::optional<int> HoldemGame::allowed(int chair, int status, std::int64_t amount) const {
    const Member* member = atChair(chair);
    if (!member || amount < 0) return std::nullopt;
    const std::int64_t chips = member->chips;
    const std::int64_t owed = std::max<std::int64_t>(0, hand_.highest - hand_.seats[chair].street);
    // A player short of chips calls with what he has: owing 100 with 80 chips, a call of 80 is
    // accepted and counts as all-in.
    const std::int64_t call = std::min(owed, chips);
    const auto allInOr = [chips](std::int64_t put, int otherwise) { return put == chips ? AllIn : otherwise; };
    switch (status) {
        case Check:
            if (amount == 0 && owed == 0) return Check;
            // A call sent with the check code still counts as the call it is.
            if (amount == call && call > 0) return allInOr(amount, Call);
            return std::nullopt;
        case Call:
            if (owed == 0 && amount == 0) return Check;
            if (amount == call && call > 0) return allInOr(amount, Call);
            return std::nullopt;
        case Raise:
            // The raise must exceed what is owed even when the least raise is capped by the stack.
            // Owing 100 with a minimum raise of 100, a stack of 150 may raise with all 150, while
            // a stack of 80 has to use the call or all-in code.
            if (amount > owed && amount >= minRaiseAmount(chair) && amount <= chips) return allInOr(amount, Raise);
            return std::nullopt;
        case AllIn:
            if (amount == chips && chips > 0) return AllIn;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Answers a bet either by playing it or with an error code. Success has no reply of its own: the
// sender learns of it from the announcement sendAction makes to the whole table.
void HoldemGame::bet(Member& member, const std::string& body) {
    const auto request = parsed<pb::BetScoreToServer>(body);
    const bool turn = phase_ == Phase::Playing && member.chair >= 0 && member.chair == hand_.current;
    std::optional<int> counted;
    int code = 1;  // not the sender's turn
    // A forced code comes before the rules and leaves counted empty, so no chips move even if the
    // bet was good.
    if (auto force = forced(1)) {
        code = *force;
    } else if (turn) {
        counted = allowed(member.chair, request.betstatus(), request.betscore());
        code = 2;  // not an amount the turn allows
    }
    if (counted) {
        act(member.chair, *counted, request.betscore());
        return;
    }
    HC_LOG(Info) << "holdem: a bet of " << request.betscore() << " (" << request.betstatus() << ") of user "
                 << member.id << " refused with " << code;
    pb::BetErrorToClient error;
    error.set_errorcode(code);
    reply(member, 1, TexasMsgDefine::BetErrorToClient_150_105, bytesOf(error));
    // Still the sender's turn: it is announced again, so the controls come back.
    if (turn) {
        pb::BetScoreToClient again;
        // No actor is named, so this repeats the turn without reporting a bet; it goes to the
        // sender alone and his deadline is not extended.
        again.set_betscoreuser(kNobody);
        for (const Seat& seat : hand_.seats) {
            again.add_betstatus(seat.status);
            again.add_showhand(seat.allIn);
        }
        again.set_currentuser(hand_.current);
        again.set_addlessscore(toCall(hand_.current));
        again.set_betminscore(minRaiseAmount(hand_.current));
        again.set_betmaxscore(member.chips);
        again.set_bottompoolscore(pot());
        sendTo(member, TexasMsgDefine::BetScoreToClient_150_104, bytesOf(again));
    }
}

// Tells the whole table what was done and whose turn is next. It reads hand_.current, so callers
// set the next turn, or kNobody, beforehand.
void HoldemGame::sendAction(int actor, std::int64_t put) {
    pb::BetScoreToClient action;
    action.set_betscoreuser(actor < kChairs ? actor : kNobody);
    action.set_betscorecount(put);
    for (const Seat& seat : hand_.seats) {
        action.add_betstatus(seat.status);
        action.add_showhand(seat.allIn);
    }
    const Member* acting = actor < kChairs ? atChair(actor) : nullptr;
    action.set_usertakescore(acting ? acting->chips : 0);
    action.set_currentuser(hand_.current);
    if (hand_.current < kChairs) {
        action.set_addlessscore(toCall(hand_.current));
        action.set_betminscore(minRaiseAmount(hand_.current));
        action.set_betmaxscore(atChair(hand_.current)->chips);
    }
    action.set_bottompoolscore(pot());
    // The pools are worked out after the move's chips are committed, so the first is the main pool
    // including this bet.
    const auto pools = sidePools();
    action.set_mainpoolscore(pools.empty() ? 0 : pools.front());
    for (std::size_t i = 1; i < pools.size(); ++i) action.add_sidepoolscore(pools[i]);
    sendAll(TexasMsgDefine::BetScoreToClient_150_104, bytesOf(action));
}

void HoldemGame::buySetting(Member& member, const std::string& body) {
    const auto setting = parsed<pb::BuyChipsSetting>(body);
    member.buyMax = setting.buymaxchips();
    reply(member, 4, TexasMsgDefine::BuyChipsSetting_150_4, bytesOf(setting));
}

void HoldemGame::buyChips(Member& member, const std::string& body) {
    const auto request = parsed<pb::BuyChipsToServer>(body);
    const std::int64_t amount = request.buychips();
    // Chips may not be added while the buyer holds live cards. Between hands, after folding or
    // when not dealt in, they cannot affect the bets in play.
    const bool between = phase_ != Phase::Playing ||
                         (member.chair >= 0 && (!hand_.seats[member.chair].dealt || hand_.seats[member.chair].folded));
    pb::BuyChipsToClient answer;
    int code = 1;
    if (auto force = forced(5)) {
        code = *force;
    } else if (member.chair >= 0 && between && amount >= 1 && amount <= wallet_.coins(member.id) &&
               member.chips + amount <= settings_.maxTakeBaseBets * baseBet_ && withinLimit(member) &&
               takeIn(member, amount)) {
        code = 0;
    }
    answer.set_code(code);
    if (code == 0) {
        answer.set_chairid(member.chair);
        answer.set_takescore(member.chips);
    }
    reply(member, 5, TexasMsgDefine::BuyChipsToClient_150_5, bytesOf(answer));
    // The buyer applies the answer; a push would count the chips twice.
    if (code == 0) sendTakeIn(member, member.id);
}

// A tip is paid from the coins, not from the chips, so it can be given during a hand without
// changing the bets. One that cannot be paid or comes too fast is ignored without an answer.
void HoldemGame::tip(Member& member) {
    if (member.chair < 0 || !withinLimit(member)) return;
    if (wallet_.coins(member.id) < baseBet_ || !wallet_.spend(member.id, baseBet_)) return;
    house_ += baseBet_;
    pb::RewardDealerToClient tipped;
    tipped.set_chairid(member.chair);
    // Read after the spending, so the score sent is already lower by the tip.
    tipped.set_userscore(wallet_.coins(member.id) + member.chips);
    sendAll(TexasMsgDefine::RewardDealerToClient_150_108, bytesOf(tipped));
}

// ---- players, chips --------------------------------------------------------------------------------

void HoldemGame::enter(std::int64_t userId, const Profile& profile) {
    // Entering again first leaves, which folds a live hand and returns the old chips, so a user
    // holds at most one chair and one open round.
    if (find(userId)) leave(userId);
    Member member;
    member.id = userId;
    member.profile = profile;
    // The requested chair is used up only when it is free; if it is taken, the wish stays for a
    // later entry and this player gets the lowest free chair. With no chair free he remains at -1
    // and watches.
    if (nextChair_ && *nextChair_ >= 0 && *nextChair_ < kChairs && chairs_[*nextChair_] == 0) {
        member.chair = *nextChair_;
        nextChair_.reset();
    } else {
        for (int chair = 0; chair < kChairs && member.chair < 0; ++chair) {
            if (chairs_[chair] == 0) member.chair = chair;
        }
    }
    members_[userId] = member;
    Member& seated = members_[userId];
    if (seated.chair >= 0) {
        chairs_[seated.chair] = userId;
        quietFor_[seated.chair] = userId;  // the list below tells him; the others hear it this tick
    }
    // The list and the snapshot go out before the take-in, so they show the newcomer without
    // chips, and the message below then gives him his stack. The others hear of the chips from
    // flushPushes.
    sendPlayers(seated, 2);
    sendSnapshot(seated);
    const std::int64_t amount = std::min(wallet_.coins(userId), settings_.takeInBaseBets * baseBet_);
    if (seated.chair >= 0 && amount > 0 && takeIn(seated, amount)) {
        pb::UserTakeScore taken;
        taken.set_chairid(seated.chair);
        taken.set_takescore(seated.chips);
        sendTo(seated, TexasMsgDefine::UserTakeScore_150_200, bytesOf(taken));
    }
}

void HoldemGame::leave(std::int64_t userId) {
    Member* member = find(userId);
    if (!member || member->bot) return;
    const int chair = member->chair;
    if (chair >= 0 && phase_ == Phase::Playing && hand_.seats[chair].dealt && !hand_.seats[chair].folded) {
        // Folding comes before the chips are given back, as it may end the hand and settle the
        // rounds. What the leaver has bet stays in the pot; he gets back only the chips in front
        // of him.
        fold(chair);
    }
    member = find(userId);
    if (!member) return;
    giveBack(*member);
    // The chair is freed but toldChairs_ still names him, which is how flushPushes knows to
    // announce the departure.
    if (member->chair >= 0) chairs_[member->chair] = 0;
    members_.erase(userId);
}

// Adds chips against money: a bot's come from house_, a player's are staked in the wallet. It
// returns false with the chips unchanged when the amount is not positive or the stake fails.
bool HoldemGame::takeIn(Member& member, std::int64_t amount) {
    if (amount <= 0) return false;
    if (member.bot) {
        house_ -= amount;
        member.chips += amount;
        return true;
    }
    // Take-ins share one round until it is settled, so buying twice leaves one round to close.
    if (member.round == 0) member.round = wallet_.newRound();
    if (!wallet_.stake(member.round, member.id, member.chair, amount)) return false;
    member.chips += amount;
    return true;
}

// Turns the chips back into money when a member leaves and closes his round. A round of 0 means
// nothing was staked, so there is nothing to settle.
void HoldemGame::giveBack(Member& member) {
    if (member.bot) {
        house_ += member.chips;
    } else if (member.round != 0) {
        wallet_.settle(member.round, member.id, member.chips);
    }
    member.round = 0;
    member.chips = 0;
}

// Closes each player's round with his present chips and stakes the same chips in a new one.
// Someone who took in 2000 and won 300 is settled with 2300 and stakes 2300 again: his coins end
// where they were, and the open round now stands for what he really holds.
void HoldemGame::rebase() {
    for (auto& [id, member] : members_) {
        if (member.bot || member.round == 0) continue;
        const std::int64_t chips = member.chips;
        if (!wallet_.settle(member.round, id, chips)) continue;  // the round stays open for the refund
        member.round = 0;
        member.chips = 0;
        // The chips were set to 0 just above and come back only through a successful stake; if it
        // fails, they stay with the player as coins.
        if (chips > 0) takeIn(member, chips);
    }
}

// A bet moves chips from a stack to the pot, so this sum stays the same during a hand; it changes
// when chips are taken in or given back.
std::int64_t HoldemGame::chipsOnTable() const {
    std::int64_t total = pot();
    for (const auto& [id, member] : members_) total += member.chips;
    return total;
}

// Gives -1 both for someone who is not at the table and for a watcher without a chair.
int HoldemGame::chairOf(std::int64_t userId) const {
    const Member* member = find(userId);
    return member ? member->chair : -1;
}

std::int64_t HoldemGame::chips(int chair) const {
    const Member* member = atChair(chair);
    return member ? member->chips : 0;
}

// ---- messages --------------------------------------------------------------------------------------

void HoldemGame::fillPlayer(game::message::PlayerInfo& info, const Member& member) const {
    info.set_userid(member.id);
    info.set_chairid(member.chair >= 0 ? member.chair : kNobody);
    info.set_nickname(member.profile.nickName);
    // The score here is the coins alone, without the chips on the table; scoresWithChips gives the
    // sum of both.
    info.set_score(member.bot ? 0 : wallet_.coins(member.id));
    info.set_faceid(member.profile.faceId);
    info.set_gender(member.profile.gender);
}

// Lists the seated members, bots included. The sub only selects the message pair, 2 on entering
// and 6 after a hand; the content is built the same way.
void HoldemGame::sendPlayers(const Member& to, std::uint16_t sub) {
    game::message::ServerMessageAllPlayersInfo all;
    all.set_reason(0);
    for (int chair = 0; chair < kChairs; ++chair) {
        if (const Member* member = atChair(chair)) fillPlayer(*all.add_playerinfos(), *member);
    }
    sendTo(to, sub == 2 ? GameMsgDefine::ServerMessageAllPlayersInfo_151_2 : GameMsgDefine::ServerMessageAllPlayersInfo_151_6,
           bytesOf(all));
}

void HoldemGame::sendSnapshot(const Member& to) {
    // Outside a hand there are no turns or bets to show, so the stacks are enough.
    if (phase_ != Phase::Playing) {
        pb::ScenceGameFreeToClient free;
        for (int chair = 0; chair < kChairs; ++chair) free.add_usertakescore(chips(chair));
        sendTo(to, TexasMsgDefine::ScenceGameFreeToClient_150_106, bytesOf(free));
        return;
    }
    pb::ScenceGamePlayToClient play;
    play.set_chairid(to.chair >= 0 ? to.chair : kNobody);
    for (int chair = 0; chair < kChairs; ++chair) {
        // A folded seat is shown as not playing, unlike in the message at the start of a hand,
        // which marks the seats dealt in.
        play.add_playstatus(hand_.seats[chair].dealt && !hand_.seats[chair].folded);
        play.add_usertakescore(chips(chair));
        play.add_tablescore(hand_.seats[chair].street);
    }
    // A newcomer is not dealt in: no hole cards.
    play.add_handcarddata(0);
    play.add_handcarddata(0);
    play.set_duser(hand_.dealer);
    play.set_smallblinduser(hand_.small);
    play.set_bigblinduser(hand_.big);
    play.set_currentuser(hand_.current);
    if (hand_.current < kChairs) {
        play.set_addlessscore(toCall(hand_.current));
        play.set_betminscore(minRaiseAmount(hand_.current));
        play.set_betmaxscore(chips(hand_.current));
    }
    for (cards::CardByte card : hand_.board) play.add_publiccarddata(card);
    play.set_bottompoolscore(pot());
    const auto pools = sidePools();
    play.set_mainpoolscore(pools.empty() ? 0 : pools.front());
    for (std::size_t i = 1; i < pools.size(); ++i) play.add_sidepoolscore(pools[i]);
    sendTo(to, TexasMsgDefine::ScenceGamePlayToClient_150_107, bytesOf(play));
}

// Sends the chair's whole stack, not the amount added, so a receiver replaces the value he has.
// With except set, that member is left out.
void HoldemGame::sendTakeIn(const Member& member, std::optional<std::int64_t> except) {
    pb::UserTakeScore taken;
    taken.set_chairid(member.chair);
    taken.set_takescore(member.chips);
    if (except) {
        sendOthers(*except, TexasMsgDefine::UserTakeScore_150_200, bytesOf(taken));
    } else {
        sendAll(TexasMsgDefine::UserTakeScore_150_200, bytesOf(taken));
    }
}

std::array<std::int64_t, kChairs> HoldemGame::scoresWithChips() const {
    std::array<std::int64_t, kChairs> scores{};
    for (int chair = 0; chair < kChairs; ++chair) {
        if (const Member* member = atChair(chair)) {
            scores[chair] = member->chips + (member->bot ? 0 : wallet_.coins(member->id));
        }
    }
    return scores;
}

// Compares the chairs with what was last told and announces the difference. A player who sits down
// and leaves between two calls is not mentioned, and a chair that changed hands gives a departure
// followed by an arrival.
void HoldemGame::flushPushes() {
    for (int chair = 0; chair < kChairs; ++chair) {
        if (chairs_[chair] == toldChairs_[chair]) continue;
        if (toldChairs_[chair] != 0) {
            game::message::ServerMessageOtherPlayerStandUp left;
            left.set_chairid(chair);
            sendAll(GameMsgDefine::ServerMessageOtherPlayerStandUp_151_8, bytesOf(left));
        }
        if (const Member* sitter = atChair(chair)) {
            game::message::ServerMessageOtherPlayerSitDown sat;
            fillPlayer(*sat.mutable_playerinfos(), *sitter);
            // The newcomer is left out because enter has sent him the list and his chips already.
            sendOthers(quietFor_[chair], GameMsgDefine::ServerMessageOtherPlayerSitDown_151_7, bytesOf(sat));
            if (sitter->chips > 0) sendTakeIn(*sitter, quietFor_[chair]);
        }
        toldChairs_[chair] = chairs_[chair];
    }
    // The exceptions hold for one round of pushes only; kept longer, they would hide a later
    // change from that player.
    quietFor_ = {};
}

HoldemGame::Member* HoldemGame::find(std::int64_t id) {
    auto it = members_.find(id);
    return it == members_.end() ? nullptr : &it->second;
}

const HoldemGame::Member* HoldemGame::find(std::int64_t id) const {
    auto it = members_.find(id);
    return it == members_.end() ? nullptr : &it->second;
}

HoldemGame::Member* HoldemGame::atChair(int chair) {
    // The bounds are tested before the index is used, so callers may pass -1 or kNobody and get
    // null.
    if (chair < 0 || chair >= kChairs || chairs_[chair] == 0) return nullptr;
    return find(chairs_[chair]);
}

const HoldemGame::Member* HoldemGame::atChair(int chair) const {
    if (chair < 0 || chair >= kChairs || chairs_[chair] == 0) return nullptr;
    return find(chairs_[chair]);
}

// Counts requests in windows of one second that begin with the first request after the previous
// window has ended. With a limit of 5, the sixth within a window is refused and not counted. Time
// is now_, the table's clock, which moves with advance.
bool HoldemGame::withinLimit(Member& member) {
    if (now_ - member.requests.windowStart >= std::chrono::seconds(1)) {
        member.requests.windowStart = now_;
        member.requests.count = 0;
    }
    if (member.requests.count >= settings_.requestsPerSecond) {
        HC_LOG(Info) << "holdem: a request of user " << member.id << " refused: over its rate";
        return false;
    }
    ++member.requests.count;
    return true;
}

// A forced code stays in effect for later requests on that sub until a negative code removes it.
void HoldemGame::forceCode(std::uint16_t sub, int code) {
    if (code < 0) {
        forcedCodes_.erase(sub);
    } else {
        forcedCodes_[sub] = code;
    }
}

std::optional<int> HoldemGame::forced(std::uint16_t sub) const {
    auto it = forcedCodes_.find(sub);
    if (it == forcedCodes_.end()) return std::nullopt;
    return it->second;
}

void HoldemGame::sendTo(const Member& member, MessagePair pair, const std::string& body) const {
    // Bots have no one to send to; as the other send methods go through here, they need no test of
    // their own.
    if (member.bot) return;
    send_(member.id, pair, body);
}

void HoldemGame::sendAll(MessagePair pair, const std::string& body) const {
    for (const auto& [id, member] : members_) sendTo(member, pair, body);
}

void HoldemGame::sendOthers(std::int64_t except, MessagePair pair, const std::string& body) const {
    for (const auto& [id, member] : members_) {
        if (id != except) sendTo(member, pair, body);
    }
}

// For direct answers only, so that a dropped one does not affect what is sent to the table as a
// whole.
void HoldemGame::reply(const Member& member, std::uint16_t sub, MessagePair pair, const std::string& body) {
    // The erase both finds the mark and uses it up, so the next answer on this sub is sent again.
    if (dropped_.erase(sub)) {
        HC_LOG(Info) << "holdem: the answer on (150, " << sub << ") is dropped as asked";
        return;
    }
    sendTo(member, pair, body);
}

}  // namespace servers::holdem
