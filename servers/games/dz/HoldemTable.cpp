/*
 * Joins the hold'em game to the game port: each room's game gets its own seed, the shared wallet
 * and the servers' clock. Logins first bring the game up to the present, and frames go to the game
 * of the player's room. A refused frame leaves here as BadRequest.
 */
#include "servers/games/dz/HoldemTable.h"

#include "engine/base/Log.h"
#include "servers/Router.h"

namespace servers {

bool HoldemWallet::spend(std::int64_t userId, std::int64_t amount) {
    // A negative amount would pass the balance check below and add coins.
    if (amount < 0) return false;
    bool spent = false;
    try {
        // Checked and taken on the coins as they are, with no other write in between.
        store_.adjust(userId, [amount, &spent](Account& a) {
            // Equality passes: 100 coins cover a spend of 100 and leave 0, but not 101.
            if (a.score < amount) return false;
            a.score -= amount;
            spent = true;
            return true;
        });
    } catch (const StoreError& e) {
        HC_LOG(Error) << "holdem: coins of user " << userId << " not kept: " << e.what();
        // The lambda may already have set spent before the store failed, so its value cannot be
        // returned here.
        return false;
    }
    return spent;
}

HoldemTable::HoldemTable(GameServices& services, holdem::HoldemSettings settings)
    : TableHost(services, "texas", GamesOf::EachRoom), settings_(settings) {
    if (settings_.seed == 0) settings_.seed = services.seed;
    startTicking();
}

std::unique_ptr<holdem::HoldemGame> HoldemTable::makeGame(const Room* room) {
    holdem::HoldemSettings settings = settings_;
    // Seed 7 gives rooms 1 and 2 seeds 8 and 9; zero stays zero, so the game still picks its own.
    if (settings.seed != 0) settings.seed += static_cast<std::uint64_t>(room->serverId);
    auto game = std::make_unique<holdem::HoldemGame>(settings, room->baseBet, wallet_, sender());
    game->start(services_.clock());
    return game;
}

void HoldemTable::enter(holdem::HoldemGame& game, const GamePlayer& player, const Account& account) {
    // Overdue steps run first, so the newcomer's snapshot shows the current phase.
    game.advance(services_.clock());
    game.enter(player.userId, {account.nickName, account.faceId, account.gender});
}

void HoldemTable::message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub, const std::string& body) {
    holdem::HoldemGame* game = main == 150 || main == 151 ? gameOf(player) : nullptr;
    if (!game)
        throw BadRequest("the hold'em table takes no (" + std::to_string(main) + ", " + std::to_string(sub) + ")");
    try {
        game->request(player.userId, main, sub, body);
    } catch (const holdem::Refused& e) {
        throw BadRequest(std::string("holdem: ") + e.what());
    }
}

GameFactory holdemTableFactory(holdem::HoldemSettings settings) {
    return [settings](GameServices& services) { return std::make_shared<HoldemTable>(services, settings); };
}

}  // namespace servers
