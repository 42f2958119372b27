/*
 * Runs a betting game in rounds between four areas and a banker, who is a player from a queue or
 * the system. advance() drives it: when a step is due, step() acts for the current phase, moves on
 * and sets the next time, and flushPushes() then sends the seat and count changes gathered
 * meanwhile. Players' messages come in through request() and work on the same members, seats,
 * queue and area totals. Bots are members with coins of their own, while players' coins stay in
 * the wallet. advance() does nothing until start() or forcePhase() has set the game running.
 */
#include "servers/games/brnn/BullGame.h"

#include <algorithm>
#include <numeric>

#include "brnn_message.pb.h"
#include "brnn_message_pairs.h"
#include "engine/base/Log.h"

namespace servers::bull {

using namespace msgpairs;
namespace pb = brnn::message;

namespace {

constexpr const char* kSystemBankerName = "萌萌哒庄家";
constexpr std::size_t kRecordsKept = 10;

// Bots' names and the seats they start in.
constexpr std::array<const char*, 12> kBotNames{"牛气冲天", "小财神", "金牌庄家", "幸运星", "老王", "阿珍",
                                                "大富翁",   "好运来", "牛魔王",   "一路发", "黑马", "小辣椒"};
constexpr std::array<int, 6> kBotSeats{1, 3, 5, 0, 2, 4};

template <class Message>
std::string bytesOf(const Message& message) {
    return message.SerializeAsString();
}

std::int64_t sum(const std::array<std::int64_t, 4>& values) {
    return std::accumulate(values.begin(), values.end(), std::int64_t{0});
}

// The areas go in by position, 0 to 3. Where a message also carries a total, the caller appends it
// as the fifth value.
template <class List>
void addFour(List* list, const std::array<std::int64_t, 4>& values) {
    for (auto v : values)
        list->Add(v);
}

void fillHand(pb::BRNNHandInfo& info, const Hand& hand, int winRate) {
    info.set_oxnum(oxOf(hand));
    info.set_winrate(winRate);
    for (int card : hand)
        info.add_cards(card);
}

}  // namespace

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Free:
            return "free";
        case Phase::Started:
            return "started";
        case Phase::Betting:
            return "betting";
        case Phase::Closed:
            return "closed";
        case Phase::Dealt:
            return "dealt";
        case Phase::Settled:
            return "settled";
    }
    return "?";
}

BullGame::BullGame(BullSettings settings, Wallet& wallet, Send send)
    : settings_(settings),
      wallet_(wallet),
      send_(std::move(send)),
      random_(settings.seed ? settings.seed : std::random_device{}()),
      prizePool_(settings.prizePoolStart) {
    // There are at most as many bots as names, twelve. They get the ids -1 downwards; 0 is left
    // out because it marks an empty seat.
    const int bots = std::min<int>(settings_.seatedBots + settings_.standingBots, kBotNames.size());
    std::uniform_int_distribution<std::int64_t> coins(8, 60);
    std::uniform_int_distribution<int> face(1, 4);
    for (int i = 0; i < bots; ++i) {
        Member bot;
        bot.id = -(i + 1);
        bot.bot = true;
        bot.profile = {kBotNames[i], face(random_), i % 2 ? 2 : 1};
        bot.botCoins = coins(random_) * 100000;
        members_[bot.id] = bot;
        if (i < std::min(settings_.seatedBots, 6)) seats_[kBotSeats[i]] = bot.id;
    }
    // The starting seats count as already told, so the first flush does not announce them;
    // snapshots and the round's start message carry them.
    toldSeats_ = seats_;
}

void BullGame::start(TimePoint now) {
    running_ = true;
    now_ = now;
    phase_ = Phase::Free;
    next_ = now + std::chrono::duration_cast<TimePoint::duration>(Seconds(settings_.freeSeconds));
}

void BullGame::advance(TimePoint now) {
    if (!running_) return;
    // A clock that leapt far ahead (a machine woken from sleep) restarts the schedule instead of
    // playing every missed round at once.
    if (now - next_ > std::chrono::minutes(10)) next_ = now;
    now_ = now;
    // Each step is given its scheduled time and not the current one, so late ticks add no drift: a
    // broadcast due at 10.00 s and run at 10.04 s sets the next for 11.00 s. After a short stall
    // the missed steps run one after another.
    while (next_ <= now)
        step(next_);
    flushPushes();
}

void BullGame::forcePhase(Phase phase, TimePoint now) {
    running_ = true;
    // Round by round, as the loop would go, so every message of the way is sent.
    now_ = now;
    // Steps only go forward, into the following round if the wanted phase has passed. The guard
    // ends the loop after 64 steps, and each second of betting takes one of them.
    for (int guard = 0; phase_ != phase && guard < 64; ++guard)
        step(now);
    flushPushes();
}

// The action runs before phase_ moves on, and some actions depend on that: broadcast() still sees
// Betting, which lets the bots' last bets pass betVerdict().
void BullGame::step(TimePoint at) {
    auto after = [at](double seconds) {
        return at + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
    };
    switch (phase_) {
        case Phase::Free:
            gameStart();
            phase_ = Phase::Started;
            next_ = after(settings_.startSeconds);
            break;
        case Phase::Started:
            openBetting(at);
            phase_ = Phase::Betting;
            next_ = after(1);
            break;
        case Phase::Betting:
            broadcast();
            // With betSeconds at 15 the phase has broadcasts 1 to 15, one a second, and the 15th,
            // marked as the last, also closes the betting.
            if (broadcasts_ >= settings_.betSeconds) {
                closeBetting();
                phase_ = Phase::Closed;
                next_ = after(settings_.closeSeconds);
            } else {
                next_ = after(1);
            }
            break;
        case Phase::Closed:
            showHands();
            phase_ = Phase::Dealt;
            next_ = after(settings_.dealSeconds);
            break;
        case Phase::Dealt:
            settle();
            phase_ = Phase::Settled;
            next_ = after(settings_.settleSeconds);
            break;
        case Phase::Settled:
            endRound();
            phase_ = Phase::Free;
            next_ = after(settings_.freeSeconds);
            break;
    }
}

// ---- the round ------------------------------------------------------------------------------------

void BullGame::gameStart() {
    // Members who left during the last round were kept for its settlement and go now. This must
    // precede the banker check, which relies on find() to miss a banker who has gone.
    for (auto it = members_.begin(); it != members_.end();) {
        if (!it->second.present) {
            it = members_.erase(it);
            continue;
        }
        it->second.bets = {};
        it->second.sawHands = false;
        it->second.lastResult = {};
        it->second.lastTotal = 0;
        ++it;
    }
    areaTotal_ = {};
    broadcasts_ = 0;
    round_ = wallet_.newRound();

    bool changed = false;
    if (banker_) {
        const Member* banker = find(*banker_);
        // bankerRoundsPlayed_ already counts the round just played: with bankerRounds at 10 it
        // reaches 10 in the tenth round, and the start after that releases the bank. Too few coins
        // or a wish to leave end it sooner.
        if (bankerLeaving_ || bankerRoundsPlayed_ >= settings_.bankerRounds || !banker ||
            coinsOf(*banker) < settings_.bankerScoreLimit) {
            banker_.reset();
            changed = true;
        }
    }
    bankerLeaving_ = false;
    // The queue is worked from the front, and an entry that lacks the coins by now is dropped, not
    // put back. If none qualifies, the system holds the bank.
    while (!banker_ && !queue_.empty()) {
        const auto id = queue_.front();
        queue_.pop_front();
        const Member* next = find(id);
        if (next && next->present && coinsOf(*next) >= settings_.bankerScoreLimit) {
            banker_ = id;
            bankerRoundsPlayed_ = 0;
            changed = true;
        }
    }
    if (banker_) ++bankerRoundsPlayed_;
    if (changed) bankerChanged();

    // The message is built anew for each member because the score in it is his own.
    for (const auto& [id, member] : members_) {
        pb::ServerMessageGameStart start;
        start.set_score(coinsOf(member));
        start.set_currentplayercount(standCount());
        start.set_issystembanker(!banker_);
        if (banker_) fillBanker(*start.mutable_bankerinfo());
        for (int seat = 0; seat < 6; ++seat) {
            if (const Member* sitter = find(seats_[seat])) {
                auto* info = start.add_honoredsimpleinfo();
                info->set_honoredsiteid(seat);
                fillPlayer(*info->mutable_playerinfo(), *sitter);
            }
        }
        sendTo(member, BRNNMsgDefine::ServerMessageGameStart_150_100, bytesOf(start));
    }
}

void BullGame::openBetting(TimePoint at) {
    betOpened_ = at;
    broadcasts_ = 0;
    sendAll(ServerMessageStartAddBet_150_101, {});
}

void BullGame::broadcast() {
    // Bots bet first, so their chips are part of the totals sent in this same broadcast.
    botsBet();
    ++broadcasts_;
    pb::ServerMessageOutGivingBetInfo info;
    info.set_islast(broadcasts_ >= settings_.betSeconds);
    addFour(info.mutable_betscore(), areaTotal_);
    for (int seat = 0; seat < 6; ++seat) {
        const Member* sitter = find(seats_[seat]);
        if (!sitter) continue;
        auto* bet = info.add_honoredbetinfo();
        bet->set_honoredsiteid(seat);
        addFour(bet->mutable_betscore(), sitter->bets);
        bet->add_betscore(sum(sitter->bets));
    }
    sendAll(BRNNMsgDefine::ServerMessageOutGivingBetInfo_150_102, bytesOf(info));
}

void BullGame::closeBetting() {
    if (!scripted_.empty()) {
        hands_ = scripted_.front();
        scripted_.pop_front();
    } else {
        hands_ = deal(random_);
    }
    const Hand& banker = hands_[4];
    // hands_[0] to hands_[3] are the areas, hands_[4] is the banker's. A winning area earns by its
    // own hand, a losing one pays by the banker's: with multiples of 3 for the area and 2 for the
    // banker the rate is 3 or -2. Whatever does not beat the banker loses.
    for (int area = 0; area < 4; ++area) {
        winRate_[area] =
            beats(hands_[area], banker) ? multipleOf(oxOf(hands_[area])) : -multipleOf(oxOf(banker));
    }
    winRate_[4] = 0;
}

void BullGame::showHands() {
    pb::ServerMessageSendCardsInfo cards;
    for (int h = 0; h < 5; ++h)
        fillHand(*cards.add_cards(), hands_[h], winRate_[h]);
    const auto body = bytesOf(cards);
    for (const auto& [id, member] : members_) {
        if (!member.sawHands) sendTo(member, BRNNMsgDefine::ServerMessageSendCardsInfo_150_103, body);
    }
}

void BullGame::settle() {
    std::array<std::int64_t, 4> bankerResult{};
    std::map<std::int64_t, Payout> payouts;  // the players', paid in one go
    for (auto& [id, member] : members_) {
        std::int64_t credit = 0;
        for (int area = 0; area < 4; ++area) {
            // At rate 3 a bet of 100 gives a result of 300 and a credit of 400; at rate -3 the
            // result is -300 and the credit -200, which takes the part of the loss beyond the
            // stake. The banker's result is the exact opposite, with the bots' bets included.
            member.lastResult[area] = member.bets[area] * winRate_[area];
            bankerResult[area] -= member.lastResult[area];
            // The stake was taken when the bet was placed: it comes back with the result.
            credit += member.bets[area] + member.lastResult[area];
        }
        member.lastTotal = sum(member.lastResult);
        if (member.bot) {
            member.botCoins += credit;
        } else if (credit != 0 || sum(member.bets) > 0) {
            // A loss at rate -1 nets a credit of 0 (100 back, 100 lost) but is still listed, so
            // that the round's settlement covers that bet as well.
            payouts[id] = {id, credit, sum(member.bets) > 0};
        }
    }
    const std::int64_t bankerTotal = sum(bankerResult);
    if (banker_) {
        // A banker who has left stays in members_ until the next start, so his bank wins or pays
        // all the same.
        if (Member* banker = find(*banker_)) {
            if (banker->bot) {
                banker->botCoins += bankerTotal;
            } else {
                auto& payout = payouts[banker->id];
                payout.userId = banker->id;
                payout.credit += bankerTotal;
            }
        }
    }
    std::vector<Payout> paid;
    for (const auto& [id, payout] : payouts)
        paid.push_back(payout);
    if (!paid.empty() && !wallet_.settle(round_, paid)) {
        HC_LOG(Error) << "bull: the results of the round could not be kept";
    }
    // A hundredth of the banker's win is added to the pool, rounded down: 12,345 adds 123. It is
    // not taken from the banker's coins, and a loss leaves the pool as it is.
    if (bankerTotal > 0) prizePool_ += bankerTotal / 100;

    records_.push_back({winRate_[0] > 0, winRate_[1] > 0, winRate_[2] > 0, winRate_[3] > 0});
    while (records_.size() > kRecordsKept)
        records_.pop_front();

    std::vector<const Member*> winners;
    for (const auto& [id, member] : members_) {
        if (member.lastTotal > 0) winners.push_back(&member);
    }
    // Equal totals are ordered by the lower id, which puts bots, with their negative ids, first
    // and keeps the order fixed.
    std::sort(winners.begin(), winners.end(), [](const Member* a, const Member* b) {
        return a->lastTotal != b->lastTotal ? a->lastTotal > b->lastTotal : a->id < b->id;
    });
    if (winners.size() > 3) winners.resize(3);

    // Built after the payout, because coinsOf() reads the coins as they are now and the scores
    // sent are to include the round's result.
    pb::ServerMessageSettlementResult common;
    addFour(common.mutable_bankerwinlostscore(), bankerResult);
    common.add_bankerwinlostscore(bankerTotal);
    common.set_prizepoolscore(prizePool_);
    for (const Member* winner : winners) {
        auto* info = common.add_infos();
        info->set_winlostscore(winner->lastTotal);
        fillPlayer(*info->mutable_playerinfo(), *winner);
    }
    for (int seat = 0; seat < 6; ++seat) {
        const Member* sitter = find(seats_[seat]);
        if (!sitter) continue;
        auto* result = common.add_honoredssettlement();
        result->set_honoredsiteid(seat);
        addFour(result->mutable_areawinlost(), sitter->lastResult);
        result->add_areawinlost(sitter->lastTotal);
        result->set_score(coinsOf(*sitter));
    }
    for (const auto& [id, member] : members_) {
        if (member.bot || !member.present) continue;
        pb::ServerMessageSettlementResult mine = common;
        addFour(mine.mutable_playerwinlostscore(), member.lastResult);
        mine.add_playerwinlostscore(member.lastTotal);
        mine.set_score(coinsOf(member));
        sendTo(member, BRNNMsgDefine::ServerMessageSettlementResult_150_104, bytesOf(mine));
    }

    // A seated player left without the coins a seat needs stands up.
    bool stood = false;
    // Done after the messages, so the settlement still shows him in his seat. No exception is
    // named, as he has to be told as well; flushPushes() does that. Bots are passed over because
    // topUpBots() refills them.
    for (int seat = 0; seat < 6; ++seat) {
        const Member* sitter = find(seats_[seat]);
        if (sitter && !sitter->bot && coinsOf(*sitter) < settings_.seatScoreLimit) {
            standUp(seat, std::nullopt);
            stood = true;
        }
    }
    if (stood) countChanged_ = true;
    topUpBots();
}

void BullGame::endRound() {
    sendAll(ServerMessageGameEnd_150_105, {});
    if (bankerLeaving_) releaseBank();
}

// Hands the bank back to the system and tells the table at once. The queue is not looked at before
// the next gameStart().
void BullGame::releaseBank() {
    bankerLeaving_ = false;
    if (!banker_) return;
    banker_.reset();
    bankerRoundsPlayed_ = 0;
    bankerChanged();
}

// ---- requests -------------------------------------------------------------------------------------

void BullGame::enter(std::int64_t userId, const Profile& profile) {
    // A player who comes back within the round gets his old entry with its bets, and setting
    // present again keeps gameStart() from dropping him.
    Member& member = members_[userId];
    member.id = userId;
    member.profile = profile;
    member.bot = false;
    member.present = true;
    sendSnapshot(member);
    countChanged_ = true;
}

void BullGame::leave(std::int64_t userId) {
    Member* member = find(userId);
    if (!member || member->bot || !member->present) return;
    if (const int seat = seatOf(userId); seat >= 0) standUp(seat, userId);
    queue_.erase(std::remove(queue_.begin(), queue_.end(), userId), queue_.end());
    if (isBanker(*member)) bankerLeaving_ = true;
    // In Free and Settled the bets still noted have been paid already, so only the phases between
    // can hold a player back. Erasing him there would leave his stakes without a payout. A banker
    // is kept in any phase.
    const bool betsInPlay = sum(member->bets) > 0 && phase_ != Phase::Free && phase_ != Phase::Settled;
    if (betsInPlay || isBanker(*member)) {
        member->present = false;  // settled with the round, dropped at the next start
    } else {
        members_.erase(userId);
    }
    countChanged_ = true;
}

// A window of one second opens with the first request after the last one ran out; with a limit of
// 2 the third request inside it is refused. now_ is the time of the table's last tick, not of the
// request, so requests between two ticks share one time.
bool BullGame::withinLimit(Member& member, RequestLimit& limit, int perSecond) const {
    if (now_ - limit.windowStart >= std::chrono::seconds(1)) {
        limit.windowStart = now_;
        limit.count = 0;
    }
    if (limit.count >= perSecond) {
        HC_LOG(Info) << "bull: a request of user " << member.id << " refused: over its rate";
        return false;
    }
    ++limit.count;
    return true;
}

void BullGame::flushPushes() {
    // Comparing with what was last told sends only the net change: a seat taken and left again
    // between two flushes causes no push, and one that changed hands is reported free first, then
    // taken.
    for (int seat = 0; seat < 6; ++seat) {
        if (seats_[seat] == toldSeats_[seat]) continue;
        if (toldSeats_[seat] != 0) {
            pb::ServerMessageOutGivingGiveUpHonoredSite freed;
            freed.set_honoredsiteid(seat);
            // The one who stood up of his own accord has his answer; the push would tell him he was made to.
            if (quietFor_[seat]) {
                sendOthers(quietFor_[seat], BRNNMsgDefine::ServerMessageOutGivingGiveUpHonoredSite_150_107,
                           bytesOf(freed));
            } else {
                sendAll(BRNNMsgDefine::ServerMessageOutGivingGiveUpHonoredSite_150_107, bytesOf(freed));
            }
        }
        if (const Member* sitter = find(seats_[seat])) {
            pb::ServerMessageOutGivingHonoredSite taken;
            taken.set_honoredsiteid(seat);
            fillPlayer(*taken.mutable_playerinfo(), *sitter);
            sendAll(BRNNMsgDefine::ServerMessageOutGivingHonoredSite_150_106, bytesOf(taken));
        }
        toldSeats_[seat] = seats_[seat];
    }
    quietFor_ = {};
    if (countChanged_) {
        countChanged_ = false;
        // countChanged_ only says the count may differ. When one standing player left and another
        // came in, the number is the same and nothing is sent.
        const int now = standCount();
        if (now != toldCount_) {
            toldCount_ = now;
            pb::ServerMessagePlayerCountChange count;
            count.set_currentplayercount(now);
            sendAll(BRNNMsgDefine::ServerMessagePlayerCountChange_150_109, bytesOf(count));
        }
    }
}

// Malformed requests throw Refused, while a request the rules turn down gets a normal answer with
// an error code. The sub number is also the key for forced codes and dropped answers.
void BullGame::request(std::int64_t userId, std::uint16_t sub, const std::string& body) {
    Member* member = find(userId);
    if (!member || !member->present) throw Refused("not at the bull table");
    switch (sub) {
        case 1:
            addBet(*member, body);
            break;
        case 2:
            takeSeat(*member, body);
            break;
        case 3:
            leaveSeat(*member, body);
            break;
        case 4:
            sendRecords(*member);
            break;
        case 5:
            callBanker(*member);
            break;
        case 6:
            giveUpBanker(*member);
            break;
        case 7:
            sendBankers(*member, BRNNMsgDefine::ServerMessageReplyBankersInfo_150_7, std::nullopt);
            break;
        case 8:
            sendStandPlayers(*member);
            break;
        default:
            throw Refused("no bull request " + std::to_string(sub));
    }
}

// A code of 0 or more replaces the checks of that request until a negative code lifts it again.
void BullGame::forceCode(std::uint16_t sub, int code) {
    if (code < 0) {
        forcedCodes_.erase(sub);
    } else {
        forcedCodes_[sub] = code;
    }
}

std::optional<int> BullGame::forced(std::uint16_t sub) const {
    auto it = forcedCodes_.find(sub);
    if (it == forcedCodes_.end()) return std::nullopt;
    return it->second;
}

namespace {

// "0" to "3" and nothing else: no sign, no space, no second digit.
std::optional<int> parseArea(const std::string& text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '3') return std::nullopt;
    return text[0] - '0';
}

}  // namespace

// Returns 0 or the code of the first rule that fails, so the order decides what the client is
// told: a player short of coins who bets after closing hears 2, not 1. Bots are held to the same
// rules through botsBet().
int BullGame::betVerdict(const Member& member, int area, std::int64_t amount) const {
    if (phase_ != Phase::Betting) return 2;
    const std::int64_t coins = coinsOf(member);
    if (coins < amount) return 1;
    if (banker_) {
        const Member* banker = find(*banker_);
        const std::int64_t cover = banker ? coinsOf(*banker) : 0;
        // A player's bank must cover the highest multiple on all areas together: if that multiple
        // were 10, with 900 already bet, a further 100 would need 10,000 coins in the bank.
        if ((sum(areaTotal_) + amount) * kMaxMultiple > cover) return 3;
    } else if (areaTotal_[area] + amount > settings_.systemAreaLimit) {
        return 3;
    }
    const std::int64_t staked = sum(member.bets);
    if (isBanker(member) || staked + amount > settings_.playerBetLimit) return 4;
    // A loss can cost the stake times the highest multiple: the coins before this round must cover it.
    if ((staked + amount) * kMaxMultiple > coins + staked) return 5;
    return 0;
}

void BullGame::addBet(Member& member, const std::string& body) {
    pb::ClientMessageRequestAddBet request;
    if (!request.ParseFromString(body)) throw Refused("undecodable bet");
    const auto area = parseArea(request.betarea());
    if (!area) throw Refused("bet on no area");
    const std::int64_t amount = request.singlescore();
    if (std::find(kChips.begin(), kChips.end(), amount) == kChips.end()) throw Refused("bet of no chip");

    // A forced code stands in for the verdict, but even a forced 0 still has to get its stake from
    // the wallet.
    int code = forced(1).value_or(betVerdict(member, *area, amount));
    // The stake is booked before the tallies change, so one the wallet refuses leaves the bets and
    // the area totals as they were.
    if (code == 0 && !wallet_.stake(round_, member.id, *area, amount)) code = 4;
    pb::ServerMessageReplyAddBet reply;
    reply.set_errorcode(code);
    if (code == 0) {
        member.bets[*area] += amount;
        areaTotal_[*area] += amount;
        reply.set_singlescore(amount);
        reply.set_betarea(*area);
        reply.set_scorecumulative(sum(member.bets));
    }
    addFour(reply.mutable_totalbetscore(), areaTotal_);
    // this-> is needed because the local variable reply hides the method.
    this->reply(member, 1, BRNNMsgDefine::ServerMessageReplyAddBet_150_1, bytesOf(reply));
}

void BullGame::takeSeat(Member& member, const std::string& body) {
    pb::ClientMessageRequestHonoredSite request;
    if (!request.ParseFromString(body)) throw Refused("undecodable seat request");
    const int seat = request.honoredsiteid();
    if (seat < 0 || seat > 5) throw Refused("no such seat");
    int code = 0;
    // The rate check comes first and counts the request even if a later check refuses it; a forced
    // code skips the count along with the checks.
    if (auto f = forced(2)) {
        code = *f;
    } else if (!withinLimit(member, member.seatRequests, settings_.seatRequestsPerSecond)) {
        code = 4;
    } else if (seats_[seat] != 0) {
        code = 1;
    } else if (coinsOf(member) < settings_.seatScoreLimit) {
        code = 2;
    } else if (seatOf(member.id) >= 0) {
        code = 3;
    } else if (isBanker(member)) {
        code = 4;
    }
    pb::ServerMessageReplyHonoredSite reply;
    reply.set_errorcode(code);
    reply.set_honoredsiteid(seat);
    if (code == 0) seats_[seat] = member.id;
    this->reply(member, 2, BRNNMsgDefine::ServerMessageReplyHonoredSite_150_2, bytesOf(reply));
    if (code == 0) countChanged_ = true;  // the others hear of it with the tick's pushes
}

void BullGame::leaveSeat(Member& member, const std::string& body) {
    pb::ClientMessageRequestGiveupHonoredSite request;
    if (!request.ParseFromString(body)) throw Refused("undecodable stand-up");
    const int seat = seatOf(member.id);
    pb::ServerMessageReplyGiveupHonoredSite reply;
    // The answer names the seat he really holds, whatever the request said. The request's number
    // is only echoed when he has no seat.
    reply.set_honoredsiteid(seat >= 0 ? seat : request.honoredsiteid());
    // The answer goes first: the seat's own player must not take the push for a forced stand-up.
    this->reply(member, 3, BRNNMsgDefine::ServerMessageReplyGiveupHonoredSite_150_3, bytesOf(reply));
    if (seat < 0) return;
    standUp(seat, member.id);
    countChanged_ = true;
}

void BullGame::sendRecords(Member& member) {
    pb::ServerMessageReplyRecords records;
    for (const auto& round : records_) {
        auto* item = records.add_items();
        item->set_tian(round[0]);
        item->set_di(round[1]);
        item->set_xuan(round[2]);
        item->set_huang(round[3]);
    }
    reply(member, 4, BRNNMsgDefine::ServerMessageReplyRecords_150_4, bytesOf(records));
}

void BullGame::callBanker(Member& member) {
    int code = 0;
    const bool queued = std::find(queue_.begin(), queue_.end(), member.id) != queue_.end();
    if (auto f = forced(5)) {
        code = *f;
    } else if (!withinLimit(member, member.bankerRequests, settings_.bankerRequestsPerSecond)) {
        code = 4;
    } else if (queued || isBanker(member)) {
        code = 3;
    } else if (coinsOf(member) < settings_.bankerScoreLimit) {
        code = 2;
    } else if (queue_.size() >= settings_.bankerQueueLimit) {
        code = 1;
    }
    // He is queued before the answer is made, so the list in it already includes him. The bank
    // itself is handed over only in gameStart().
    if (code == 0) queue_.push_back(member.id);
    sendBankers(member, BRNNMsgDefine::ServerMessageReplyCallBanker_150_5, code);
}

void BullGame::giveUpBanker(Member& member) {
    // 1 is the answer to a player who is neither queued nor banker, and to one over his rate,
    // which is counted together with his calls for the bank.
    int code = 1;
    if (auto f = forced(6)) {
        code = *f;
    } else if (!withinLimit(member, member.bankerRequests, settings_.bankerRequestsPerSecond)) {
        code = 1;
    } else if (auto it = std::find(queue_.begin(), queue_.end(), member.id); it != queue_.end()) {
        queue_.erase(it);
        code = 0;
    } else if (isBanker(member)) {
        // Between rounds the bank goes at once; during a round it goes when the round ends.
        bankerLeaving_ = true;
        if (phase_ == Phase::Free) releaseBank();
        code = 0;
    }
    pb::ServerMessageReplyGiveupBanker reply;
    reply.set_errorcode(code);
    this->reply(member, 6, BRNNMsgDefine::ServerMessageReplyGiveupBanker_150_6, bytesOf(reply));
}

void BullGame::sendBankers(Member& member, MessagePair pair, std::optional<int> errorCode) {
    // Generic because the two answers are separate message types filled in the same way. The
    // banker comes first, then the queue in its order.
    auto fill = [this](auto& message) {
        message.set_issystembanker(!banker_);
        std::vector<std::int64_t> ids;
        if (banker_) ids.push_back(*banker_);
        ids.insert(ids.end(), queue_.begin(), queue_.end());
        for (auto id : ids) {
            if (const Member* m = find(id)) fillPlayer(*message.add_bankersinfo(), *m);
        }
    };
    if (errorCode) {
        pb::ServerMessageReplyCallBanker reply;
        reply.set_errorcode(*errorCode);
        fill(reply);
        this->reply(member, pair.second, pair, bytesOf(reply));
    } else {
        pb::ServerMessageReplyBankersInfo reply;
        fill(reply);
        this->reply(member, pair.second, pair, bytesOf(reply));
    }
}

void BullGame::sendStandPlayers(Member& member) {
    pb::ServerMessageAllPlayerInfo players;
    for (const auto& [id, m] : members_) {
        if (m.present && seatOf(id) < 0) fillPlayer(*players.add_playersinfo(), m);
    }
    reply(member, 8, BRNNMsgDefine::ServerMessageAllPlayerInfo_150_8, bytesOf(players));
}

// ---- snapshots ------------------------------------------------------------------------------------

void BullGame::fillPlayer(pb::BRNNPlayerInfo& info, const Member& member) const {
    // Clients see each bot as user 0, so the negative ids stay inside the table.
    info.set_userid(member.bot ? 0 : member.id);
    info.set_nickname(member.profile.nickName);
    info.set_faceid(member.profile.faceId);
    info.set_gender(member.profile.gender);
    info.set_score(coinsOf(member));
}

void BullGame::fillBanker(pb::BRNNBankerInfo& info) const {
    auto* base = info.mutable_baseinfo();
    const Member* banker = banker_ ? find(*banker_) : nullptr;
    if (banker) {
        fillPlayer(*base, *banker);
        return;
    }
    // The system's score is a setting shown to the clients and not a purse: no settlement changes
    // it.
    base->set_userid(0);
    base->set_nickname(kSystemBankerName);
    base->set_faceid(0);
    base->set_score(settings_.systemBankerScore);
}

template <class Snapshot>
void BullGame::fillCommon(Snapshot& snapshot, const Member& member) const {
    snapshot.set_honoredseatscoreminlimit(settings_.seatScoreLimit);
    snapshot.set_issystembanker(!banker_);
    snapshot.set_gameintervaltime(static_cast<int>(settings_.freeSeconds));
    snapshot.set_totalbettime(settings_.betSeconds);
    for (int seat = 0; seat < 6; ++seat) {
        if (const Member* sitter = find(seats_[seat])) {
            auto* info = snapshot.add_honoredinfo();
            info->set_honoredsiteid(seat);
            fillPlayer(*info->mutable_playerinfo(), *sitter);
        }
    }
    snapshot.set_currentplayercount(standCount());
    fillBanker(*snapshot.mutable_bankerinfo());
    fillPlayer(*snapshot.mutable_selfinfo(), member);
    snapshot.set_prizepoolscore(prizePool_);
}

// The snapshot is the phase as the table acts on it: before betting opens (even after the round's start)
// it is the free one, since a bet would be refused; once the hands are dealt it shows them, and the
// deal's push does not come again.
void BullGame::sendSnapshot(Member& member) {
    switch (phase_) {
        case Phase::Free:
        case Phase::Started: {
            pb::ServerScenceMessageFree free;
            fillCommon(free, member);
            sendTo(member, BRNNMsgDefine::ServerScenceMessageFree_150_151, bytesOf(free));
            break;
        }
        case Phase::Betting: {
            pb::ServerScenceMessageAddBet betting;
            fillCommon(betting, member);
            // Seconds are counted in broadcasts: with betSeconds at 15 and 4 broadcasts sent, 11
            // remain.
            const int left = settings_.betSeconds - broadcasts_;
            betting.set_bettimeremaining(std::max(left, 1));
            addFour(betting.mutable_totalbetinfo(), areaTotal_);
            sendTo(member, BRNNMsgDefine::ServerScenceMessageAddBet_150_152, bytesOf(betting));
            break;
        }
        case Phase::Closed:
        case Phase::Dealt: {
            pb::ServerScenceMessageSendCard dealing;
            fillCommon(dealing, member);
            addFour(dealing.mutable_totalbetinfo(), areaTotal_);
            for (int h = 0; h < 5; ++h)
                fillHand(*dealing.add_cards(), hands_[h], winRate_[h]);
            sendTo(member, BRNNMsgDefine::ServerScenceMessageSendCard_150_153, bytesOf(dealing));
            member.sawHands = true;
            break;
        }
        case Phase::Settled: {
            pb::ServerScenceMessageSettlement settled;
            fillCommon(settled, member);
            addFour(settled.mutable_totalbetinfo(), areaTotal_);
            // This snapshot lists the banker first.
            for (int h : {4, 0, 1, 2, 3})
                fillHand(*settled.add_cards(), hands_[h], winRate_[h]);
            sendTo(member, BRNNMsgDefine::ServerScenceMessageSettlement_150_154, bytesOf(settled));
            break;
        }
    }
}

// ---- coins, seats, bots ---------------------------------------------------------------------------

std::int64_t BullGame::coinsOf(const Member& member) const {
    return member.bot ? member.botCoins : wallet_.coins(member.id);
}

int BullGame::seatOf(std::int64_t id) const {
    // An empty seat holds 0, so an id of 0 must not match one.
    for (int seat = 0; seat < 6; ++seat) {
        if (id != 0 && seats_[seat] == id) return seat;
    }
    return -1;
}

int BullGame::standCount() const {
    int count = 0;
    for (const auto& [id, member] : members_) {
        if (member.present && seatOf(id) < 0) ++count;
    }
    return count;
}

BullGame::Member* BullGame::find(std::int64_t id) {
    auto it = members_.find(id);
    // 0 marks an empty seat and gives null, which lets callers pass in a seat's value without
    // testing it first.
    return it == members_.end() || id == 0 ? nullptr : &it->second;
}

const BullGame::Member* BullGame::find(std::int64_t id) const {
    auto it = members_.find(id);
    return it == members_.end() || id == 0 ? nullptr : &it->second;
}

// Only notes the change; flushPushes() sends it. except names the player who is to get no push,
// and is left out when he is made to stand up.
void BullGame::standUp(int seat, std::optional<std::int64_t> except) {
    seats_[seat] = 0;
    quietFor_[seat] = except.value_or(0);
}

void BullGame::bankerChanged() {
    // Tells only whether the system holds the bank; who a new banker is follows in the round's
    // start message.
    pb::ServerMessageChangeBanker change;
    change.set_issystembanker(!banker_);
    sendAll(BRNNMsgDefine::ServerMessageChangeBanker_150_108, bytesOf(change));
}

void BullGame::botsBet() {
    std::bernoulli_distribution bets(0.45);
    // The weights pick the first four chips 40, 35, 20 and 5 times in 100 and the fifth never. A
    // bet the rules refuse is dropped for this broadcast, with no smaller one tried.
    std::discrete_distribution<int> chip({40, 35, 20, 5, 0});
    std::uniform_int_distribution<int> area(0, 3);
    for (auto& [id, member] : members_) {
        if (!member.bot || !bets(random_)) continue;
        const int a = area(random_);
        const std::int64_t amount = kChips[chip(random_)];
        if (betVerdict(member, a, amount) != 0) continue;
        // Bots' stakes come straight out of their own coins, past the wallet; settle() credits
        // them there by the same reckoning as for players.
        member.botCoins -= amount;
        member.bets[a] += amount;
        areaTotal_[a] += amount;
    }
}

void BullGame::topUpBots() {
    for (auto& [id, member] : members_) {
        // A bot below 300,000 is set to 3,000,000, so the bots do not run dry over many rounds.
        if (member.bot && member.botCoins < 300000) member.botCoins = 3000000;
    }
}

// ---- sending --------------------------------------------------------------------------------------

void BullGame::sendTo(const Member& member, MessagePair pair, const std::string& body) const {
    // Every message passes this check: bots have nobody to send to, and a player who has left may
    // stay in members_ until the next round starts.
    if (member.bot || !member.present) return;
    send_(member.id, pair, body);
}

void BullGame::sendAll(MessagePair pair, const std::string& body) const {
    for (const auto& [id, member] : members_)
        sendTo(member, pair, body);
}

void BullGame::sendOthers(std::int64_t except, MessagePair pair, const std::string& body) const {
    for (const auto& [id, member] : members_) {
        if (id != except) sendTo(member, pair, body);
    }
}

void BullGame::reply(const Member& member, std::uint16_t sub, MessagePair pair, const std::string& body) {
    // erase() tells whether the sub was marked and clears the mark, so the answer after this one
    // goes out again. Pushes do not come through here and cannot be dropped this way.
    if (dropped_.erase(sub)) {
        HC_LOG(Info) << "bull: the answer on (150, " << sub << ") is dropped as asked";
        return;
    }
    sendTo(member, pair, body);
}

}  // namespace servers::bull
