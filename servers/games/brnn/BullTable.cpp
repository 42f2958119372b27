#include "servers/games/brnn/BullTable.h"

#include "engine/base/Log.h"
#include "servers/Router.h"
#include "servers/Tasks.h"

namespace servers {

namespace {

// How often the table looks at the clock in wall time; the pushes of its changes go out once a tick.
constexpr auto kTickerPeriod = std::chrono::milliseconds(50);

}  // namespace

std::int64_t BullTable::StoreWallet::coins(std::int64_t userId) const {
    const auto account = store_.find(userId);
    return account ? account->score : 0;
}

bool BullTable::StoreWallet::add(std::int64_t userId, std::int64_t delta) {
    try {
        return store_.update(userId, [delta](Account& a) {
            a.score = std::max<std::int64_t>(0, a.score + delta);
            return true;
        }) != nullptr;
    } catch (const StoreError& e) {
        HC_LOG(Error) << "bull: coins of user " << userId << " not kept: " << e.what();
        return false;
    }
}

namespace {

bull::BullSettings seeded(bull::BullSettings settings, std::uint64_t seed) {
    if (settings.seed == 0) settings.seed = seed;
    return settings;
}

}  // namespace

bool BullTable::StoreWallet::stake(std::int64_t round, std::int64_t userId, int area, std::int64_t amount) {
    return journal_.stake(round, userId, area, amount);
}

bool BullTable::StoreWallet::settle(std::int64_t round, const std::vector<bull::Payout>& payouts) {
    std::vector<StakeJournal::Payout> paid;
    paid.reserve(payouts.size());
    for (const auto& payout : payouts) {
        StakeJournal::Payout entry{payout.userId, payout.credit, nullptr};
        if (payout.played) entry.also = [](Account& account) { addTaskProgress(account, TaskId::BullRounds, 1); };
        paid.push_back(std::move(entry));
    }
    return journal_.settle(round, paid);
}

BullTable::BullTable(GameServices& services, bull::BullSettings settings)
    : services_(services),
      wallet_(services.store),
      game_(seeded(settings, services.seed), wallet_,
            [this](std::int64_t userId, MessagePair pair, const std::string& body) {
                send(userId, pair, body);
            }),
      ticker_(services.strand) {
    game_.start(services_.clock());
    arm();
}

BullTable::~BullTable() {
    ticker_.cancel();
}

void BullTable::arm() {
    ticker_.expires_after(kTickerPeriod);
    ticker_.async_wait([this](const std::error_code& error) {
        if (error) return;
        SendGathering gathering;  // the tick's pushes go out together
        tick();
        arm();
    });
}

void BullTable::tick() {
    std::vector<Job> jobs;
    {
        std::lock_guard lock(jobsMutex_);
        jobs.swap(jobs_);
    }
    const auto now = services_.clock();
    for (auto& job : jobs)
        job(game_, now);
    game_.advance(now);
}

void BullTable::post(Job job) {
    std::lock_guard lock(jobsMutex_);
    jobs_.push_back(std::move(job));
}

void BullTable::send(std::int64_t userId, MessagePair pair, const std::string& body) {
    auto it = players_.find(userId);
    if (it != players_.end()) it->second.send(pair.first, pair.second, body);
}

void BullTable::playerEntered(const GamePlayer& player) {
    const auto account = services_.store.find(player.userId);
    if (!account) return;
    players_[player.userId] = player;
    // Nicknames travel as they were registered; the client shows them as plain text.
    game_.enter(player.userId, {account->nickName, account->faceId, account->gender});
}

void BullTable::message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                        const std::string& body) {
    if (main != 150)
        throw BadRequest("the bull table takes no (" + std::to_string(main) + ", " + std::to_string(sub) +
                         ")");
    try {
        game_.request(player.userId, sub, body);
    } catch (const bull::Refused& e) {
        throw BadRequest(std::string("bull: ") + e.what());
    }
}

void BullTable::playerLeft(const GamePlayer& player) {
    game_.leave(player.userId);
    players_.erase(player.userId);
}

GameFactory bullTableFactory(bull::BullSettings settings) {
    return [settings](GameServices& services) { return std::make_shared<BullTable>(services, settings); };
}

}  // namespace servers
