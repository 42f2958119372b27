#include "servers/games/vuda/FishTable.h"

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "servers/Router.h"

namespace servers {

namespace {

// How often the table looks at the clock in wall time; the pushes of its changes go out once a tick.
constexpr auto kTickerPeriod = std::chrono::milliseconds(50);

fish::FishSettings seeded(fish::FishSettings settings, std::uint64_t seed) {
    if (settings.seed == 0) settings.seed = seed;
    return settings;
}

}  // namespace

std::int64_t FishTable::StoreWallet::coins(std::int64_t userId) const {
    const auto account = store_.find(userId);
    return account ? account->score : 0;
}

bool FishTable::StoreWallet::stake(std::int64_t round, std::int64_t userId, int chair, std::int64_t amount) {
    return journal_.stake(round, userId, chair, amount);
}

bool FishTable::StoreWallet::settle(std::int64_t round, std::int64_t userId, std::int64_t credit) {
    return journal_.settle(round, {{userId, credit, nullptr}});
}

FishTable::FishTable(GameServices& services, fish::FishSettings settings)
    : services_(services),
      wallet_(services.store),
      game_(seeded(std::move(settings), services.seed), wallet_,
            [this](std::int64_t userId, MessagePair pair, const std::string& body) {
                send(userId, pair, body);
            }),
      ticker_(services.strand) {
    game_.start(services_.clock());
    arm();
}

FishTable::~FishTable() {
    ticker_.cancel();
}

void FishTable::arm() {
    ticker_.expires_after(kTickerPeriod);
    ticker_.async_wait([this](const std::error_code& error) {
        if (error) return;
        SendGathering gathering;  // the tick's pushes go out together
        tick();
        arm();
    });
}

void FishTable::tick() {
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

void FishTable::post(Job job) {
    std::lock_guard lock(jobsMutex_);
    jobs_.push_back(std::move(job));
}

void FishTable::send(std::int64_t userId, MessagePair pair, const std::string& body) {
    auto it = players_.find(userId);
    if (it != players_.end()) it->second.send(pair.first, pair.second, body);
}

void FishTable::playerEntered(const GamePlayer& player) {
    const auto account = services_.store.find(player.userId);
    if (!account) return;
    players_[player.userId] = player;
    game_.enter(player.userId, {account->nickName, account->faceId, account->gender});
}

void FishTable::message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                        const std::string& body) {
    if (main != 150)
        throw BadRequest("the fishing table takes no (" + std::to_string(main) + ", " + std::to_string(sub) +
                         ")");
    try {
        game_.request(player.userId, sub, body);
    } catch (const fish::Refused& e) {
        throw BadRequest(std::string("fish: ") + e.what());
    }
}

void FishTable::playerLeft(const GamePlayer& player) {
    game_.leave(player.userId);
    players_.erase(player.userId);
}

fish::FishSettings fish::FishSettings::fromEnvironment() {
    FishSettings settings;
    // HALL_FISH_CHAIR: the chair a newcomer takes when it is free (0-3).
    if (const char* chair = std::getenv("HALL_FISH_CHAIR"); chair && *chair) {
        const std::string text = chair;
        if (text.size() == 1 && text[0] >= '0' && text[0] <= '3') settings.forcedChair = text[0] - '0';
    }
    // HALL_FISH_CATCH: "always" or "never" instead of the odds of each kind.
    if (const char* catches = std::getenv("HALL_FISH_CATCH"); catches && *catches) {
        const std::string text = catches;
        if (text == "always") settings.forcedCatch = true;
        if (text == "never") settings.forcedCatch = false;
    }
    return settings;
}

GameFactory fishTableFactory(fish::FishSettings settings) {
    return [settings](GameServices& services) { return std::make_shared<FishTable>(services, settings); };
}

}  // namespace servers
