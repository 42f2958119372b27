#include "servers/games/vuda/FishTable.h"

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "servers/Router.h"

namespace servers {

FishTable::FishTable(GameServices& services, fish::FishSettings settings)
    : TableHost(services, "by", GamesOf::AllRooms), settings_(std::move(settings)) {
    if (settings_.seed == 0) settings_.seed = services.seed;
    gameAt(0);  // the fish swim from the start
    startTicking();
}

std::unique_ptr<fish::FishGame> FishTable::makeGame(const Room*) {
    auto game = std::make_unique<fish::FishGame>(settings_, wallet_, sender());
    game->start(services_.clock());
    return game;
}

void FishTable::message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                        const std::string& body) {
    if (main != 150)
        throw BadRequest("the fishing table takes no (" + std::to_string(main) + ", " + std::to_string(sub) +
                         ")");
    try {
        gameOf(player)->request(player.userId, sub, body);
    } catch (const fish::Refused& e) {
        throw BadRequest(std::string("fish: ") + e.what());
    }
}

void FishTable::enter(fish::FishGame& game, const GamePlayer& player, const Account& account) {
    game.enter(player.userId, {account.nickName, account.faceId, account.gender,
                               player.room ? player.room->baseBet : 10});
}

void FishTable::coinsChanged(const GamePlayer& player) {
    if (fish::FishGame* game = gameOf(player)) game->coinsChanged(player.userId);
}

fish::FishSettings fish::FishSettings::fromEnvironment() {
    FishSettings settings;
    settings.pathFolder = defaultPathFolder();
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
    // HALL_FISH_TROOP: a scene troop that many seconds after the first player sits.
    if (const char* troop = std::getenv("HALL_FISH_TROOP"); troop && *troop) {
        char* end = nullptr;
        const double seconds = std::strtod(troop, &end);
        if (end && *end == 0 && seconds >= 0 && seconds <= 3600) settings.troopAfterEntry = seconds;
    }
    // HALL_FISH_SPAWN: "off" spawns no fish, so that no bullet meets one.
    if (const char* spawn = std::getenv("HALL_FISH_SPAWN"); spawn && std::string(spawn) == "off")
        settings.maxFish = 0;
    // HALL_FISH_SHOWCASE=1: every special kind swims in and the user's shots catch them in turn.
    if (const char* showcase = std::getenv("HALL_FISH_SHOWCASE"); showcase && std::string(showcase) == "1")
        settings.showcase = true;
    return settings;
}

GameFactory fishTableFactory(fish::FishSettings settings) {
    return [settings](GameServices& services) { return std::make_shared<FishTable>(services, settings); };
}

}  // namespace servers
