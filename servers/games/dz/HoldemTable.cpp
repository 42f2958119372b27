#include "servers/games/dz/HoldemTable.h"

#include "engine/base/Log.h"
#include "servers/Router.h"

namespace servers {

namespace {

// How often the tables look at the clock in wall time; the seat pushes go out once a tick.
constexpr auto kTickerPeriod = std::chrono::milliseconds(50);

}  // namespace

std::int64_t HoldemTable::StoreWallet::coins(std::int64_t userId) const {
    const auto account = store_.find(userId);
    return account ? account->score : 0;
}

bool HoldemTable::StoreWallet::stake(std::int64_t round, std::int64_t userId, int chair, std::int64_t amount) {
    return journal_.stake(round, userId, chair, amount);
}

bool HoldemTable::StoreWallet::settle(std::int64_t round, std::int64_t userId, std::int64_t credit) {
    return journal_.settle(round, {{userId, credit, nullptr}});
}

bool HoldemTable::StoreWallet::spend(std::int64_t userId, std::int64_t amount) {
    if (amount < 0) return false;
    bool spent = false;
    try {
        // Checked and taken on the coins as they are, with no other write in between.
        store_.update(userId, [amount, &spent](Account& a) {
            if (a.score < amount) return false;
            a.score -= amount;
            spent = true;
            return true;
        });
    } catch (const StoreError& e) {
        HC_LOG(Error) << "holdem: coins of user " << userId << " not kept: " << e.what();
        return false;
    }
    return spent;
}

HoldemTable::HoldemTable(GameServices& services, holdem::HoldemSettings settings)
    : services_(services), settings_(settings), wallet_(services.store), ticker_(services.strand) {
    if (settings_.seed == 0) settings_.seed = services.seed;
    arm();
}

HoldemTable::~HoldemTable() {
    ticker_.cancel();
}

void HoldemTable::arm() {
    ticker_.expires_after(kTickerPeriod);
    ticker_.async_wait([this](const std::error_code& error) {
        if (error) return;
        SendGathering gathering;  // the tick's pushes go out together
        tick();
        arm();
    });
}

holdem::HoldemGame& HoldemTable::gameOf(const Room& room) {
    auto& game = games_[room.serverId];
    if (!game) {
        holdem::HoldemSettings settings = settings_;
        if (settings.seed != 0) settings.seed += static_cast<std::uint64_t>(room.serverId);
        game = std::make_unique<holdem::HoldemGame>(
            settings, room.baseBet, wallet_, [this](std::int64_t userId, MessagePair pair, const std::string& body) {
                if (auto it = players_.find(userId); it != players_.end()) it->second.send(pair.first, pair.second, body);
            });
        game->start(services_.clock());
    }
    return *game;
}

void HoldemTable::tick() {
    std::vector<std::pair<int, Job>> jobs;
    {
        std::lock_guard lock(jobsMutex_);
        jobs.swap(jobs_);
    }
    for (auto& [serverId, job] : jobs) {
        if (const Room* room = services_.rooms.find(RoomTable::gameTypeIdOf("texas"), serverId)) job(gameOf(*room));
    }
    const auto now = services_.clock();
    for (auto& [serverId, game] : games_) game->advance(now);
}

void HoldemTable::post(int serverId, Job job) {
    std::lock_guard lock(jobsMutex_);
    jobs_.emplace_back(serverId, std::move(job));
}

void HoldemTable::playerEntered(const GamePlayer& player) {
    const auto account = services_.store.find(player.userId);
    if (!account || !player.room) return;
    players_[player.userId] = player;
    holdem::HoldemGame& game = gameOf(*player.room);
    game.advance(services_.clock());
    game.enter(player.userId, {account->nickName, account->faceId, account->gender});
}

void HoldemTable::message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub, const std::string& body) {
    if (!player.room || (main != 150 && main != 151))
        throw BadRequest("the hold'em table takes no (" + std::to_string(main) + ", " + std::to_string(sub) + ")");
    try {
        gameOf(*player.room).request(player.userId, main, sub, body);
    } catch (const holdem::Refused& e) {
        throw BadRequest(std::string("holdem: ") + e.what());
    }
}

void HoldemTable::playerLeft(const GamePlayer& player) {
    if (player.room) gameOf(*player.room).leave(player.userId);
    players_.erase(player.userId);
}

GameFactory holdemTableFactory(holdem::HoldemSettings settings) {
    return [settings](GameServices& services) { return std::make_shared<HoldemTable>(services, settings); };
}

}  // namespace servers
