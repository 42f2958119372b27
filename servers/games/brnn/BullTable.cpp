/*
 * Connects the bull game to the account store, the stake journal and the servers' clock. BullTable
 * makes a game over its wallet and sender and hands it the players' requests, while the game's
 * coin changes come back through BullWallet, singly with add or for a round with settle. What the
 * game refuses leaves here as BadRequest.
 */
#include "servers/games/brnn/BullTable.h"

#include "engine/base/Log.h"
#include "servers/Router.h"
#include "servers/Tasks.h"

namespace servers {

bool BullWallet::add(std::int64_t userId, std::int64_t delta) {
    try {
        return store_.adjust(userId, [delta](Account& a) {
            // A loss greater than the balance stops at zero: a score of 30 with a delta of -50
            // becomes 0.
            a.score = std::max<std::int64_t>(0, a.score + delta);
            return true;
        }) != nullptr;
    } catch (const StoreError& e) {
        HC_LOG(Error) << "bull: coins of user " << userId << " not kept: " << e.what();
        return false;
    }
}

bool BullWallet::settle(std::int64_t round, const std::vector<bull::Payout>& payouts) {
    std::vector<StakeJournal::Payout> paid;
    paid.reserve(payouts.size());
    for (const auto& payout : payouts) {
        StakeJournal::Payout entry{payout.userId, payout.credit, nullptr};
        // Payouts marked as played carry the task progress along with the credit; for the others
        // the hook stays null.
        if (payout.played) entry.also = [](Account& account) { addTaskProgress(account, TaskId::BullRounds, 1); };
        paid.push_back(std::move(entry));
    }
    return journal_.settle(round, paid);
}

BullTable::BullTable(GameServices& services, bull::BullSettings settings)
    : TableHost(services, "brnn", GamesOf::AllRooms), settings_(settings) {
    // The seed has to be settled before a game is made, since makeGame passes settings_ on.
    if (settings_.seed == 0) settings_.seed = services.seed;
    gameAt(0);  // the rounds run from the start
    startTicking();
}

std::unique_ptr<bull::BullGame> BullTable::makeGame(const Room*) {
    auto game = std::make_unique<bull::BullGame>(settings_, wallet_, sender());
    game->start(services_.clock());
    return game;
}

void BullTable::message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                        const std::string& body) {
    if (main != 150)
        throw BadRequest("the bull table takes no (" + std::to_string(main) + ", " + std::to_string(sub) +
                         ")");
    try {
        gameOf(player)->request(player.userId, sub, body);
    } catch (const bull::Refused& e) {
        throw BadRequest(std::string("bull: ") + e.what());
    }
}

GameFactory bullTableFactory(bull::BullSettings settings) {
    return [settings](GameServices& services) { return std::make_shared<BullTable>(services, settings); };
}

}  // namespace servers
